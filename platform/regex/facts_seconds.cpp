// Second characters by first character: the tree, with its assertions
// standing for nothing (which can only let it match more), tells for each
// ASCII character c what the second character of a match that begins with
// c can be. A keyword list `\b(and|as|assert|...)` can then be passed over
// at "a" unless "n" or "s" follows, without trying its alternatives one by
// one.
#include <algorithm>
#include <array>
#include <bitset>
#include <vector>

#include "platform/regex/facts_reader.h"
#include "platform/regex/walk.h"

namespace platform::regex {
namespace {

// The second characters of matches by their first character, all learnt
// in one walk over the ways a match can begin.
class Seconds {
 public:
  void after(const walk::Cont* k) {
    for (; k && !gaveUp(); k = k->next) {
      if (k->seq) {
        for (std::size_t j = k->at; j < k->seq->size(); ++j) {
          const Node& n = (*k->seq)[j];
          const walk::Cont rest{k->seq, j + 1, nullptr, false, false, k->next};
          node(n, &rest);
          if (!n.empty) return;
        }
      } else if (k->may) {
        // One more repetition that begins here; reached again without a
        // character taken, it adds nothing the outer path does not.
        for (const Node* a : active_)
          if (a == k->again) return;
        const walk::Cont more{nullptr, 0, k->again, false, true, k->next};
        inner(*k->again, &more);
        if (k->must && !k->again->innerEmpty) return;
      }
    }
  }

  bool gaveUp() const { return steps_ > kSteps; }
  // After c (128 for any character outside ASCII): what the second
  // character can be, unless a match may end after c.
  const Facts::CharSet& after(char32_t c) const { return chars_[c]; }
  bool mayEndAfter(char32_t c) const { return endsAfter_.test(c); }

 private:
  static constexpr std::size_t kSteps = 200'000;

  void node(const Node& n, const walk::Cont* rest) {
    if (n.max == 0 || n.nothing()) return;
    const walk::Cont more{nullptr, 0, &n, n.min > 1, n.max > 1, rest};
    inner(n, &more);
  }

  void inner(const Node& n, const walk::Cont* k) {
    ++steps_;
    if (n.kind == Node::kChar) {
      bool end = false;
      const Facts::CharSet next = first(k, end);
      const std::bitset<128>& members = n.InnerFirst();
      walk::WideSet wide;
      walk::AddWideFirst(n, wide);
      const auto add = [&](std::size_t c) {
        if (end) endsAfter_.set(c);
        chars_[c].ascii |= next.ascii;
        chars_[c].wide |= next.wide;
      };
      for (std::size_t c = members._Find_first(); c < 128; c = members._Find_next(c)) add(c);
      if (wide.any()) add(128);
    } else if (n.kind == Node::kGroup && active_.size() < 64) {
      active_.push_back(&n);
      for (const auto& alt : n.alternatives) {
        const walk::Cont a{&alt, 0, nullptr, false, false, k};
        after(&a);
      }
      active_.pop_back();
    } else {
      steps_ = kSteps + 1;  // deeper than read, or opaque
    }
  }

  // What can come first from k on; `end`: the end of the pattern can be
  // reached first.
  Facts::CharSet first(const walk::Cont* k, bool& end) {
    Facts::CharSet out;
    end = walk::FirstOfRest(k, out.ascii, &out.wide, &steps_);
    return out;
  }

  std::array<Facts::CharSet, 129> chars_;
  std::bitset<129> endsAfter_;
  std::size_t steps_ = 0;
  std::vector<const Node*> active_;
};

}  // namespace

// Second characters by first, narrowed by those of a one-character start.
void FactsReader::seconds() {
  auto keep = [&](std::size_t at, const Facts::CharSet& set) {
    for (std::size_t k = 0; k < f_.after_.size(); ++k)
      if (f_.after_[k] == set) return void(f_.afterIndex_[at] = static_cast<uint8_t>(k));
    f_.afterIndex_[at] = static_cast<uint8_t>(f_.after_.size());
    f_.after_.push_back(set);
  };
  const bool read = !t_.refersBack;
  bool emptyMatch = false;
  Seconds seconds;
  if (read) {
    // A match that takes nothing has no first character to go by.
    for (const auto& alt : t_.alternatives)
      emptyMatch =
          emptyMatch || std::all_of(alt.begin(), alt.end(), [](const Node& n) { return n.empty; });
    if (!emptyMatch) {
      for (const auto& alt : t_.alternatives) {
        const walk::Cont k{&alt, 0, nullptr, false, false, nullptr};
        seconds.after(&k);
      }
    }
  }
  // A one-character start's set tells nothing outside ASCII.
  Facts::CharSet start{f_.second_, walk::WideSet().set()};
  for (char32_t c = 0; c < 129; ++c) {
    Facts::CharSet set;
    bool known = false;
    if (read && !emptyMatch && !seconds.gaveUp() && !seconds.mayEndAfter(c)) {
      set = seconds.after(c);
      known = true;
    }
    if (f_.hasSecond_) {
      set = known ? Facts::CharSet{set.ascii & start.ascii, set.wide} : start;
      known = true;
    }
    if (known) keep(c, set);
  }
}

}  // namespace platform::regex
