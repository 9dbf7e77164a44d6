#include "platform/budget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::memory {
namespace {

using namespace std::chrono_literals;

TEST(Budget, AdmitsWhatFitsAndRefusesWhatNeverCan) {
  Budget b(100);
  EXPECT_FALSE(b.Admit(101));
  auto l = b.Admit(60);
  ASSERT_TRUE(l);
  EXPECT_EQ(b.Used(), 60u);
  EXPECT_FALSE(l->Grow(41));
  EXPECT_TRUE(l->Grow(40));
  l->Release(70);
  EXPECT_EQ(l->Bytes(), 30u);
  EXPECT_EQ(b.Used(), 30u);
  Lease moved = std::move(*l);
  l.reset();
  EXPECT_EQ(b.Used(), 30u);
  moved = Lease();
  EXPECT_EQ(b.Used(), 0u);
}

TEST(Budget, WaitersAreAdmittedInTurnAsMemoryIsGivenBack) {
  Budget b(100);
  auto held = b.Admit(90);
  std::vector<int> order;
  std::mutex mu;
  auto admit = [&](int who, std::size_t bytes) {
    auto l = b.Admit(bytes);
    std::lock_guard lock(mu);
    order.push_back(who);
  };
  // 96 and 5 cannot be held at once, so the order recorded is the order admitted.
  std::thread large(admit, 1, 96);
  std::this_thread::sleep_for(50ms);
  // A small one that would fit now waits behind the large one.
  std::thread small(admit, 2, 5);
  std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(order.empty());
  held.reset();
  large.join();
  small.join();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(b.Used(), 0u);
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
