#include "platform/budget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform::memory {
namespace {

using namespace std::chrono_literals;

TEST(Budget, AdmitsWhatFitsAndRefusesWhatNeverCan) {
  Budget b(100);
  EXPECT_FALSE(b.Admit(101));
  // A tenth is kept for small admissions.
  EXPECT_FALSE(b.Admit(91));
  auto l = b.Admit(60);
  ASSERT_TRUE(l);
  EXPECT_EQ(b.Used(), 60u);
  EXPECT_FALSE(l->Grow(31));
  EXPECT_TRUE(l->Grow(30));
  l->Release(70);
  EXPECT_EQ(l->Bytes(), 20u);
  EXPECT_EQ(b.Used(), 20u);
  Lease moved = std::move(*l);
  l.reset();
  EXPECT_EQ(b.Used(), 20u);
  moved = Lease();
  EXPECT_EQ(b.Used(), 0u);
  // What connections hold is kept to half.
  Lease reading = b.Empty();
  EXPECT_FALSE(reading.Grow(51));
  EXPECT_TRUE(reading.Grow(50));
}

// Small admissions (under 1 %) are not kept behind a large one that waits;
// they keep to their tenth meanwhile, so the large one is not kept waiting
// by them for ever.
TEST(Budget, SmallAdmissionsPassALargeOneThatWaits) {
  Budget b(10000);
  auto held = b.Admit(8000);
  std::vector<int> order;
  std::optional<Lease> large;
  b.AdmitLater(5000, [&](std::optional<Lease> l) {
    large = std::move(l);
    order.push_back(1);
  });
  EXPECT_TRUE(order.empty());
  std::vector<Lease> smalls;
  for (int i = 0; i < 20; ++i)
    b.AdmitLater(99, [&](std::optional<Lease> l) {
      smalls.push_back(std::move(*l));
      order.push_back(2);
    });
  // Ten of them fit in the tenth; the others wait.
  EXPECT_EQ(smalls.size(), 10u);
  held.reset();
  ASSERT_TRUE(large);
  EXPECT_EQ(order.front(), 2);
  EXPECT_EQ(smalls.size(), 20u);
  EXPECT_EQ(b.Used(), 5000u + 20 * 99);
}

// A waiter withdrawn is never answered, and what its callback held goes with
// it; a large one withdrawn no longer keeps small ones to their slice.
TEST(Budget, AWithdrawnWaiterIsNeverAnsweredAndLetsOthersGo) {
  Budget b(10000);
  auto held = b.Admit(5000);
  std::vector<Lease> smalls;
  auto small = [&](std::optional<Lease> l) { smalls.push_back(std::move(*l)); };
  for (int i = 0; i < 10; ++i) b.AdmitLater(99, small);
  auto token = std::make_shared<int>(0);
  bool answered = false;
  const Budget::Ticket large =
      b.AdmitLater(5000, [&, token](std::optional<Lease>) { answered = true; });
  ASSERT_NE(large, 0u);
  EXPECT_EQ(token.use_count(), 2);
  // The small ones hold their slice, 1,000, while the large one waits.
  b.AdmitLater(99, small);
  EXPECT_EQ(smalls.size(), 10u);
  EXPECT_TRUE(b.Withdraw(large));
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_EQ(smalls.size(), 11u);
  EXPECT_FALSE(b.Withdraw(large));
  held.reset();
  EXPECT_FALSE(answered);
  EXPECT_EQ(b.Used(), 11u * 99);
  // One answered at once has nothing to withdraw.
  const Budget::Ticket now = b.AdmitLater(10, [](std::optional<Lease>) {});
  EXPECT_EQ(now, 0u);
  EXPECT_FALSE(b.Withdraw(now));
}

// Connections that wait for more, each holding part of a request, can hold
// the connections' half between them: none went on until a time-out. The
// one with the most of its request still to come now gives way at once;
// one waiting for what a reading connection or a render holds waits on.
TEST(Budget, ConnectionsThatCanOnlyGoOnByEachOthersLeavingGiveWay) {
  Budget b(1000);  // connections may hold 500
  Lease reading = b.Empty(), first = b.Empty(), second = b.Empty();
  ASSERT_TRUE(reading.Grow(100));
  ASSERT_TRUE(first.Grow(200));
  ASSERT_TRUE(second.Grow(200));
  std::vector<std::string> answers;
  std::vector<Lease> admitted;
  auto answer = [&](std::string who) {
    return [&, who](std::optional<Lease> l) {
      answers.push_back(who + (l ? " admitted" : " refused"));
      if (l) admitted.push_back(std::move(*l));
    };
  };
  // One that holds nothing is never asked to give way.
  b.AdmitLater(250, Kind::Connection, answer("new"), 0);
  // 150 more for the first, which holds less than half of what
  // connections may: the reader's share may come back.
  b.AdmitLater(150, Kind::Connection, answer("first"), first.Bytes());
  EXPECT_TRUE(answers.empty());
  // With the second waiting too, those that wait hold most of it and none
  // fits: the one with the most of its request to come gives way, the
  // first of those that have as much.
  b.AdmitLater(150, Kind::Connection, answer("second"), second.Bytes());
  EXPECT_EQ(answers, (std::vector<std::string>{"first refused"}));
  first = Lease();
  EXPECT_EQ(answers, (std::vector<std::string>{"first refused", "second admitted"}));
  reading = Lease();
  second = Lease();
  EXPECT_EQ(answers.back(), "new admitted");
  admitted.clear();
  EXPECT_EQ(b.Used(), 0u);
  // Of two that hold as much, the one further from its request's end.
  {
    Budget n(1000);
    Lease other = n.Empty(), nearly = n.Empty(), far = n.Empty();
    ASSERT_TRUE(other.Grow(100) && nearly.Grow(200) && far.Grow(200));
    bool nearlyRefused = false, farRefused = false;
    n.AdmitLater(
        150, Kind::Connection, [&](std::optional<Lease> l) { nearlyRefused = !l; }, 200, 150);
    n.AdmitLater(
        150, Kind::Connection, [&](std::optional<Lease> l) { farRefused = !l; }, 200, 5000);
    EXPECT_FALSE(nearlyRefused);
    EXPECT_TRUE(farRefused);
  }
  // Waiting for what a render holds is no reason to give way.
  Budget r(1000);
  auto render = r.Admit(700);
  Lease part = r.Empty();
  ASSERT_TRUE(part.Grow(200));
  std::optional<std::optional<Lease>> more;
  r.AdmitLater(
      200, Kind::Connection, [&](std::optional<Lease> l) { more = std::move(l); }, 200);
  EXPECT_FALSE(more);
  render.reset();
  ASSERT_TRUE(more && *more);
  EXPECT_EQ(r.Used(), 400u);
}

TEST(Budget, ClosingAnswersEveryWaiter) {
  Budget b(100);
  auto held = b.Admit(90);
  int answered = 0;
  for (std::size_t bytes : {50, 5})
    b.AdmitLater(bytes, [&](std::optional<Lease> l) { answered += !l; });
  EXPECT_EQ(answered, 0);
  std::thread waiting([&] { EXPECT_FALSE(b.Admit(60)); });
  std::this_thread::sleep_for(50ms);
  b.Close();
  waiting.join();
  EXPECT_EQ(answered, 2);
  EXPECT_FALSE(b.Admit(1));
}

TEST(Budget, WaitersAreAdmittedInTurnAsMemoryIsGivenBack) {
  Budget b(100);
  auto held = b.Admit(80);
  std::vector<int> order;
  std::mutex mu;
  auto admit = [&](int who, std::size_t bytes) {
    auto l = b.Admit(bytes);
    std::lock_guard lock(mu);
    order.push_back(who);
  };
  // 86 and 5 cannot be held at once, so the order recorded is the order admitted.
  std::thread large(admit, 1, 86);
  std::this_thread::sleep_for(50ms);
  // One of the same size class that would fit now waits behind the large one.
  std::thread small(admit, 2, 5);
  std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(order.empty());
  held.reset();
  large.join();
  small.join();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(b.Used(), 0u);
}

// Work that holds memory elsewhere while it waits (a render whose body its
// connection holds) goes on past the first in line: the first may be
// waiting for just what it holds. Without that, the two waited for good.
TEST(Budget, WorkThatHoldsMemoryGoesOnPastTheFirstInLine) {
  Budget b(1000);
  Lease body = b.Empty();
  ASSERT_TRUE(body.Grow(300));
  auto running = b.Admit(500);
  ASSERT_TRUE(running);
  // 800 fits once the body is gone; the body's 400 fits beside it only once
  // the running one has ended.
  std::optional<Lease> first, holder;
  b.AdmitLater(800, Kind::Large, [&](std::optional<Lease> l) { first = std::move(l); });
  b.AdmitLater(
      400, Kind::Large, [&](std::optional<Lease> l) { holder = std::move(l); }, body.Bytes());
  EXPECT_FALSE(holder);
  running.reset();
  ASSERT_TRUE(holder);
  EXPECT_FALSE(first);
  holder.reset();
  body = Lease();
  EXPECT_TRUE(first);
  // Now and without waiting, only when none of its size waits.
  first.reset();
  EXPECT_TRUE(b.TryAdmit(500));
  auto big = b.Admit(800);
  std::optional<Lease> queued;
  b.AdmitLater(200, Kind::Large, [&](std::optional<Lease> l) { queued = std::move(l); });
  EXPECT_FALSE(b.TryAdmit(50));
  big.reset();
  EXPECT_TRUE(queued);
}

TEST(Budget, ConcurrentLeasesNeverHoldMoreThanTheBudget) {
  Budget b(1000);
  std::atomic<std::size_t> held = 0, most = 0;
  std::vector<std::thread> ts;
  for (int t = 0; t < 8; ++t)
    ts.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        const std::size_t bytes = 100 + 50 * ((t + i) % 10);
        auto l = b.Admit(bytes);
        std::size_t now = held += bytes;
        if (l->Grow(100)) now = held += 100;
        for (std::size_t m = most; now > m && !most.compare_exchange_weak(m, now);) {
        }
        held -= l->Bytes();
      }
    });
  for (auto& t : ts) t.join();
  EXPECT_LE(most.load(), 1000u);
  EXPECT_EQ(b.Used(), 0u);
}

TEST(Budget, LeaseScopeSetsTheThreadsLease) {
  Budget b(10);
  auto l = b.Admit(1);
  EXPECT_EQ(CurrentLease(), nullptr);
  {
    LeaseScope scope(&*l);
    EXPECT_EQ(CurrentLease(), &*l);
    std::thread([] { EXPECT_EQ(CurrentLease(), nullptr); }).join();
  }
  EXPECT_EQ(CurrentLease(), nullptr);
}

TEST(Budget, LimitsOfTheProcess) {
  const Limits l = ProcessLimits();
  EXPECT_GT(l.Resident, ResidentBytes());
  EXPECT_GT(l.AddressSpace, AddressSpaceBytes());
  EXPECT_GE(Threads(), 1u);
}

}  // namespace
}  // namespace platform::memory
