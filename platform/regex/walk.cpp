/*
 * Works out from a parsed pattern's tree what the rest of a match can begin with, and how long
 * nodes are. Cursor turns its stack of frames into a chain of Cont links, which FirstOfRest reads
 * until one needs a character; WideFirstOf and AddWideFirst recurse through the nodes for
 * characters outside ASCII. These sets are only added to, so callers start with empty ones.
 */
#include "platform/regex/walk.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

namespace platform::regex::walk {

bool FirstOfRest(const Cont* k, std::bitset<128>& first, WideSet* wide, std::size_t* steps) {
  for (; k; k = k->next) {
    if (steps) ++*steps;
    if (k->seq) {
      const bool passed = FirstOf(*k->seq, k->at, first);
      // Runs before the return below, since the sequence that ends the reading still adds its own
      // wide characters.
      if (wide) WideFirstOf(*k->seq, *wide, k->at);
      if (!passed) return false;
    } else if (k->may) {
      first |= k->again->InnerFirst();
      if (wide) AddWideFirst(*k->again, *wide);
      // A needed repetition ends the reading only if its body takes a character: in "(?:ab){2,}c"
      // it leaves just "a", while an optional one adds "c".
      if (k->must && !k->again->innerEmpty) return false;
    }
  }
  return true;
}

bool WideFirstOf(const Sequence& seq, WideSet& wide, std::size_t from) {
  for (std::size_t j = from; j < seq.size(); ++j) {
    const Node& n = seq[j];
    if (n.max > 0) AddWideFirst(n, wide);
    if (n.needs) return false;
  }
  return true;
}

void AddWideFirst(const Node& n, WideSet& wide) {
  const auto partners = [&](const std::bitset<128>& m) {
    if (!n.flags.caseless) return;
    if (m['k'] || m['K']) wide.set(Facts::WideSlot(U'\u212A'));
    if (m['s'] || m['S']) wide.set(Facts::WideSlot(U'\u017F'));
  };
  switch (n.kind) {
    case Node::kChar:
      if (n.isLiteral && n.literal < 128) {
        std::bitset<128> m;
        m.set(n.literal);
        partners(m);
      } else if (n.isLiteral && !n.flags.caseless) {
        wide.set(Facts::WideSlot(n.literal));
      } else if (const std::bitset<128>* m = n.Members(); m && AsciiClass(n)) {
        partners(*m);
      } else {
        // Caseless literals outside ASCII land here too, so the whole set is filled instead of
        // working out their case partners.
        wide.set();
      }
      return;
    case Node::kGroup:
      for (const Sequence& alt : n.alternatives) WideFirstOf(alt, wide);
      return;
    case Node::kLook:
      if (n.needs)
        for (const Sequence& alt : n.alternatives) WideFirstOf(alt, wide);
      return;
    case Node::kOpaque:
      wide.set();
      return;
    case Node::kAnchor:
      return;
  }
}

// Does not move past the node it returns: call skip() before the next call, and never after null,
// when no frame is left.
const Node* Cursor::next(bool enter) {
  for (;;) {
    while (!frames_.empty() && frames_.back().at == frames_.back().seq->size()) frames_.pop_back();
    if (frames_.empty()) return nullptr;
    const Node& n = (*frames_.back().seq)[frames_.back().at];
    if (!enter || !n.transparent()) return &n;
    // Step past the group before entering it, so that its parent resumes behind it once the inner
    // frame is popped.
    ++frames_.back().at;
    frames_.push_back({&n.alternatives[0], 0});
  }
}

bool Cursor::firstOfRest(std::bitset<128>& first, WideSet* wide) const {
  // The frames, innermost first, as the chain of what follows.
  std::vector<Cont> chain(frames_.size());
  // The vector has its full size already, so the pointers to earlier elements stay valid.
  for (std::size_t i = 0; i < frames_.size(); ++i)
    chain[i] = Cont{frames_[i].seq, frames_[i].at, nullptr,
                    false,          false,         i == 0 ? nullptr : &chain[i - 1]};
  return FirstOfRest(chain.empty() ? nullptr : &chain.back(), first, wide);
}

const Sequence& Whole(const Sequence& top, bool* captures) {
  const Sequence* seq = &top;
  while (seq->size() == 1 && (*seq)[0].transparent()) {
    // Only ever set to true, so the caller must initialize it.
    if (captures && (*seq)[0].capturing) *captures = true;
    seq = &(*seq)[0].alternatives[0];
  }
  return *seq;
}

bool AsciiClass(const Node& n) {
  return n.kind == Node::kChar && n.isClass && n.bracket.AsciiLiterals();
}

std::size_t LeastLength(const Node& n) {
  std::size_t inner = 0;
  if (n.kind == Node::kChar) {
    inner = 1;
  } else if (n.kind == Node::kGroup) {
    inner = std::numeric_limits<std::size_t>::max();
    for (const Sequence& alt : n.alternatives) {
      std::size_t sum = 0;
      // Capping each sum at 255 keeps the additions and the product below small.
      for (const Node& m : alt) sum = std::min<std::size_t>(sum + LeastLength(m), 255);
      inner = std::min(inner, sum);
    }
  }
  return std::min<std::size_t>(std::size_t{n.min} * inner, 255);
}

// May return without writing lo and hi, so callers zero them first. Bounded nodes fail too when
// max exceeds 64 or the longest text exceeds 4096.
bool Length(const Node& n, std::size_t& lo, std::size_t& hi) {
  if (n.nothing()) return true;
  if (n.kind == Node::kOpaque || n.max == kMany || n.max > 64) return false;
  std::size_t innerLo = 1, innerHi = 1;
  if (n.kind == Node::kGroup) {
    innerLo = SIZE_MAX, innerHi = 0;
    for (const Sequence& alt : n.alternatives) {
      std::size_t a = 0, b = 0;
      for (const Node& m : alt) {
        std::size_t x = 0, y = 0;
        if (!Length(m, x, y)) return false;
        a += x, b += y;
      }
      innerLo = std::min(innerLo, a), innerHi = std::max(innerHi, b);
    }
  }
  // For "(?:ab|c){2,3}" the inner bounds are 1 and 2, giving 2 and 6.
  lo = innerLo * n.min, hi = innerHi * n.max;
  return hi <= 4096;
}

std::size_t UnboundedIn(const Node& n) {
  std::size_t count = n.max == kMany ? 1 : 0;
  // Nested repetitions count separately: "(?:a*(?:b+)+)" gives 3.
  for (const Sequence& alt : n.alternatives)
    for (const Node& m : alt) count += UnboundedIn(m);
  return count;
}

std::string FlagGroup(const Flags& f) {
  std::string on, off;
  (f.caseless ? on : off) += 'i';
  (f.dotAll ? on : off) += 's';
  (f.multiline ? on : off) += 'm';
  (f.extended ? on : off) += 'x';
  // Flags that are off are named as well, as in "(?i-smx)", so none carries over from the
  // surrounding pattern.
  return "(?" + on + (off.empty() ? "" : "-" + off) + ")";
}

std::string ItemPattern(const Node& n) {
  std::string p = "(?";
  if (n.flags.caseless) p += 'i';
  if (n.flags.dotAll) p += 's';
  p += '-';
  if (!n.flags.caseless) p += 'i';
  if (!n.flags.dotAll) p += 's';
  // With both flags on nothing follows the "-", so it is dropped: "(?is)".
  if (p.back() == '-') p.pop_back();
  p += ")(?:";
  if (n.item.empty()) {
    // Enough for eight hex digits, the four characters around them and the terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "\\x{%x}", static_cast<unsigned>(n.literal));
    p += buf;
  } else {
    p += n.item;
  }
  p += ")";
  return p;
}

}  // namespace platform::regex::walk
