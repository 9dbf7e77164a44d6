// The decision: what a call has learnt of its rules, and where each can
// still match.
#include "platform/regex/outlook.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "platform/regex/pattern.h"
#include "platform/regex/internal.h"
#include "platform/regex/tree.h"

namespace platform::regex {

using internal::invariant;
using internal::kKeptKeys;
using internal::kKeyGroups;

namespace {

// The last j in [from, to) where `maybe` holds and `confirm` agrees; npos
// for none. Read from the end in blocks, each first counted in a loop
// without an exit, which the compiler turns into vector compares: a block
// without a maybe is passed over whole, and only one with a maybe is read
// again one by one. `maybe` must be a cheap test that holds wherever
// confirm does. The blocks grow to their size from a quarter of it, as
// most of what is looked for lies near the end: a short text's lookups
// read little past it.
template <class Maybe, class Confirm>
std::size_t lastWhere(std::size_t from, std::size_t to, const Maybe& maybe,
                      const Confirm& confirm) {
  constexpr std::size_t kBlock = 256;
  for (std::size_t k = to, block = kBlock / 4; k > from; block = std::min(2 * block, kBlock)) {
    const std::size_t start = k - from > block ? k - block : from;
    uint32_t seen = 0;
    for (std::size_t j = start; j < k; ++j) seen += maybe(j);
    if (seen != 0)
      for (std::size_t j = k; j-- > start;)
        if (maybe(j) && confirm(j)) return j;
    k = start;
  }
  return std::u32string_view::npos;
}

}  // namespace

// The openers' groups of the keyed bodies that failed, by rule, with where
// each opener ended; `key` the groups of the opener at hand (openerKey),
// and `size` the length of the keys kept.
struct Outlook::Keyed {
  std::unordered_map<const Facts*, std::unordered_map<std::u32string, std::size_t>> kept;
  std::u32string key;
  std::size_t size = 0;
  Matcher match{kKeyGroups};
};

uint8_t Outlook::ChecksOf(const Facts& f, bool captures) {
  return (f.LineStart() ? kLineStart : 0) | (f.Remembered() ? kMemo : 0) |
         (f.RunFollow() ? kFollow : 0) | (f.LearnsFromFailure() ? kRun : 0) |
         (f.HasTail() ? kTail : 0) | (f.WholeRun() && !captures ? kWhole : 0);
}

bool Outlook::MayStartInList(const Facts& f, std::size_t list) {
  if (list < 128) return f.MayStartWith(static_cast<char32_t>(list));
  if (list == 129) return f.MayStartWith(255);
  // Up to U+00FE: every slot of firstWide_ but its last, which stands for
  // U+00FF on.
  return !f.hasFirst_ || (f.firstWide_ << 1).any();
}

uint8_t Outlook::ChecksIn(const Facts& f, bool captures, std::size_t list,
                          const Facts::CharSet*& second) {
  uint8_t checks = ChecksOf(f, captures);
  // Outside ASCII the lists tell little: the first items are asked.
  if (list >= 128 && f.FirstProbed()) checks |= kWide;
  // The second characters differ with the first.
  second = f.SecondCharsAfter(static_cast<char32_t>(std::min<std::size_t>(list, 128)));
  if (second) checks |= kSecond;
  return checks;
}

Outlook::Outlook() = default;
Outlook::Outlook(std::u32string_view text) : text_(text) {}
Outlook::Outlook(std::u32string_view text, std::size_t classesFrom)
    : text_(text), classesFrom_(classesFrom) {}
Outlook::Outlook(Outlook&&) noexcept = default;
Outlook& Outlook::operator=(Outlook&&) noexcept = default;
Outlook::~Outlook() = default;

// A character outside ASCII is asked of the class itself; where it cannot
// tell (a probe that does not compile), the answer is `unknown`. The probe
// matches one character whatever follows it, so its answer is kept by
// character: a run of 中 costs one probe, not one per character.
bool Outlook::holds(const std::bitset<128>& ascii, const ClassProbe* probe, std::size_t at,
                    bool unknown) {
  const char32_t c = text_[at];
  if (c < 128) return ascii[c];
  if (!probe || !probe->compiled()) return unknown;
  if (!members_) members_ = std::make_unique<std::array<Member, kMembers>>();
  const uint64_t key = (reinterpret_cast<uintptr_t>(probe) >> 4) ^ (uint64_t{c} << 32);
  Member& m = (*members_)[(key * 0x9E3779B97F4A7C15u) >> 54];
  static_assert(kMembers == 1024);
  if (m.probe != probe || m.c != c)
    m = {probe, c, matchEnd(*probe, at) != std::u32string_view::npos};
  return m.holds;
}

// Where the run of ASCII characters that `in` holds ends, from `from` and
// before `to`. A loop this tight reads a run as fast as the engine's own
// code for the class does; a bit set's test costs twice its work.
std::size_t Outlook::asciiRunEnd(const char32_t* text, std::size_t from, std::size_t to,
                                 const std::array<bool, 128>& in) {
  while (from < to && text[from] < 128 && in[text[from]]) ++from;
  return from;
}

bool Outlook::MayStartAt(const Facts& f, std::size_t pos) {
  return text_[pos] < 128 || !f.firstProbe_ || holds(f.first_, f.firstProbe_.get(), pos, true);
}

// Where the part of a pattern matches from `at` to (it is anchored there);
// npos for no match, and where it does not compile.
std::size_t Outlook::matchEnd(const ClassProbe& probe, std::size_t at) {
  const Pattern* p = probe.compiled();
  if (!p) return std::u32string_view::npos;
  if (!probe_) probe_ = std::make_unique<Matcher>(p->CaptureCount());
  if (!probe_->Match(*p, text_, at) || probe_->Start(0) != at) return std::u32string_view::npos;
  return probe_->End(0);
}

bool Outlook::ruledOut(const Facts& f, Memo& memo, std::size_t pos) {
  if (!f.parts_.empty()) return partsRuledOut(f, memo, pos);
  if (!memo.known) {
    // A short text is read from its end at little cost, and short nested
    // calls are many.
    memo.limit = pos + kNearFrom < text_.size() ? nearLimit(f, pos, memo.near) : requiredLimit(f);
    memo.known = true;
  }
  if (pos >= memo.limit && memo.near) exactLimit(f, memo);
  if (pos < memo.limit && pos >= memo.skipEnd) return memo.keyed && keyedOut(f, pos);
  // Where only the body's failure rules a try out, the other alternative
  // may still match there.
  if (f.otherProbe_ && pos < requiredLimit(f))
    return matchEnd(*f.otherProbe_, pos) == std::u32string_view::npos;
  if (!f.escapes_.empty() && pos < memo.limit) return stringRulesOut(f, memo, pos);
  return true;
}

std::size_t Outlook::lastOccurrence(char32_t c) {
  if (!lastChar_) {
    lastChar_ = std::make_unique<std::array<std::size_t, 128>>();
    lastChar_->fill(kUnknown);
  }
  std::size_t& at = (*lastChar_)[c];
  // Read from the end once per character and call: ordinary text holds
  // most characters near its end.
  if (at == kUnknown) {
    const char32_t* t = text_.data();
    at = lastWhere(0, text_.size(), [&](std::size_t j) { return t[j] == c; },
                   [](std::size_t) { return true; });
  }
  return at;
}

// Where a text of two or more characters last occurs, once per text and
// call: rules share closing texts ("*/"), and one that does not occur costs
// a read of the whole text. The read looks for the text's first and last
// characters at its distance, and compares the rest only there: a last
// character alone ("d" of "=end", ">" of "]]>" in markup) is in most
// blocks of ordinary text.
std::size_t Outlook::lastOccurrence(std::u32string_view needle) {
  for (const auto& [text, at] : lastTexts_)
    if (text == needle) return at;
  const std::size_t n = needle.size();
  // An occurrence holds each of its characters and each text found before
  // that it holds: the last one begins no later than the last of those
  // does, less where it lies in the text ("-->" after "-", "<!--" after
  // "<!"), and none follows where one of them does not. The read begins
  // there, not at the end.
  std::size_t to = text_.size();  // occurrences end before it
  const auto within = [&](std::size_t lastAt, std::size_t offset) {
    to = lastAt == std::u32string_view::npos || lastAt < offset ? 0
                                                              : std::min(to, lastAt - offset + n);
  };
  for (std::size_t d = 0; lastChar_ && d < n; ++d)
    if (needle[d] < 128 && (*lastChar_)[needle[d]] != kUnknown) within((*lastChar_)[needle[d]], d);
  for (const auto& [text, at] : lastTexts_)
    if (const std::size_t d = needle.rfind(text); d != std::u32string_view::npos) within(at, d);
  const char32_t* t = text_.data();
  const char32_t first = needle.front(), last = needle.back();
  // An end at j is of an occurrence that begins at j + 1 - n.
  const std::size_t end = lastWhere(
      n - 1, to, [&](std::size_t j) { return (t[j] == last) & (t[j + 1 - n] == first); },
      [&](std::size_t j) { return std::u32string_view(t + j + 1 - n, n) == needle; });
  const std::size_t at = end == std::u32string_view::npos ? end : end + 1 - n;
  lastTexts_.emplace_back(needle, at);
  return at;
}

// Where a character of the class last occurs, once per class and call,
// read from the end: ordinary text holds one near its end.
std::size_t Outlook::lastOccurrence(const Facts::CharSet& set) {
  for (const auto& [seen, at] : lastClasses_)
    if (*seen == set) return at;
  std::size_t at = text_.size();
  while (at > 0 && !set.Holds(text_[at - 1])) --at;
  lastClasses_.emplace_back(&set, at == 0 ? std::u32string::npos : at - 1);
  return lastClasses_.back().second;
}

// The first position from which the rule's required character (in either
// case), class or closing text no longer follows where a match would need
// it; npos without any.
std::size_t Outlook::requiredLimit(const Facts& f) {
  std::size_t limit = charsLimit(f);
  // A match from pos holds its closing text at pos or later.
  if (!f.requiredText_.empty()) {
    const std::size_t at = lastOccurrence(f.requiredText_);
    limit = std::min(limit, at == std::u32string::npos ? 0 : at + 1);
  }
  return limit;
}

std::size_t Outlook::charsLimit(const Facts& f) {
  std::size_t limit = std::u32string::npos;
  if (f.required_[0]) {
    limit = 0;
    for (const char32_t r : f.required_) {
      const std::size_t at = lastOccurrence(r);
      if (at != std::u32string::npos && at >= f.requiredFrom_)
        limit = std::max(limit, at - f.requiredFrom_ + 1);
    }
  }
  if (f.hasRequiredClass_ && text_.size() >= classesFrom_) {
    const std::size_t at = lastOccurrence(f.requiredClass_);
    const std::size_t from = f.requiredClassFrom_;
    limit = std::min(limit, at == std::u32string::npos || at < from ? 0 : at - from + 1);
  }
  return limit;
}

// A rule is first asked about where a match of it may begin, and its
// closing text most often follows soon ("?>" after "<?"): found there, the
// text is not read from its end, which costs a read of the whole text where
// only its head holds the closing text. Where the rule is asked about past
// that, the exact limit is learnt (exactLimit).
std::size_t Outlook::nearLimit(const Facts& f, std::size_t pos, bool& near) {
  near = false;
  // One read from the end for another rule is not looked for.
  const auto read = [&](const auto& known) { return known.first == f.requiredText_; };
  if (f.requiredText_.empty() || std::any_of(lastTexts_.begin(), lastTexts_.end(), read))
    return requiredLimit(f);
  constexpr std::size_t kNear = kNearFrom / 2;
  const std::size_t at = text_.substr(pos, kNear + f.requiredText_.size()).find(f.requiredText_);
  if (at == std::u32string_view::npos) return requiredLimit(f);
  // The closing text's own limit is then past pos + at; where the others'
  // is no later, it is the rule's.
  const std::size_t others = charsLimit(f);
  near = pos + at + 1 < others;
  return std::min(others, pos + at + 1);
}

void Outlook::exactLimit(const Facts& f, Memo& memo) {
  memo.limit = requiredLimit(f);
  memo.near = false;
}

// Where the leading run of a rule tried at pos ends (after its first
// character, for a run that follows one).
std::size_t Outlook::runEnd(const Facts& f, std::size_t pos, bool* wide) {
  const char32_t* text = text_.data();
  const std::size_t size = text_.size();
  std::size_t end = f.hasRunFirst_ ? pos + 1 : pos;
  // An ASCII character the loop stops at is outside the run.
  while ((end = asciiRunEnd(text, end, size, *f.runIn_)) < size && text[end] >= 128 &&
         holds(f.run_, f.runProbe_.get(), end, false)) {
    if (wide) *wide = true;
    ++end;
  }
  return end;
}

std::size_t Outlook::WholeRunEnd(const Facts& f, std::size_t pos) {
  const char32_t* text = text_.data();
  const std::size_t size = text_.size();
  const std::size_t most =
      f.wholeMax_ == kMany || f.wholeMax_ >= size - pos ? size : pos + f.wholeMax_;
  std::size_t end = pos;
  while ((end = asciiRunEnd(text, end, most, *f.wholeIn_)) < most && text[end] >= 128) {
    bool in = false;
    for (const auto& probe : f.wholeProbes_) {
      if (!probe->compiled()) return kUnknown;
      if ((in = holds(f.whole_, probe.get(), end, false))) break;
    }
    if (!in) break;
    ++end;
  }
  return end - pos >= f.wholeMin_ ? end : kNone;
}

// A match takes the whole run (none of the characters that may follow it is
// in the run), and what comes next must be one of them; the follow set is
// of ASCII characters, so one outside ASCII after the run rules out nothing.
Outlook::RunLook Outlook::FollowsRun(const Facts& f, std::size_t pos) {
  // Where the "^" or the one character before the run fails, so does the
  // rule; those are known without reading the run.
  if (f.runAtLineStart_ && pos != 0 && text_[pos - 1] != U'\n') return {false, kUnknown};
  if (f.hasRunFirst_ && (text_[pos] < 128 ? !f.runFirst_[text_[pos]]
                                           : !holds(f.runFirst_, f.runFirstProbe_.get(), pos, true)))
    return {false, kUnknown};
  // A run that took a character outside ASCII which what follows may take
  // too may end before it in a match.
  bool wide = false;
  const std::size_t end = runEnd(f, pos, f.followShared_ ? &wide : nullptr);
  if (wide) return {true, end};
  if (end >= text_.size()) return {false, end};
  const char32_t next = text_[end];
  return {next >= 128 || f.follow_[next], end};
}

void Outlook::FailedAt(const Facts& f, Memo& memo, std::size_t pos, std::size_t end) {
  if (f.keyProbe_) return failedKeyed(f, memo, pos);
  if (f.openerProbe_) return failedBody(f, memo, pos);
  if (!f.escapes_.empty()) return failedString(f, memo, pos);
  if (f.classProbe_) return failedClassBody(f, memo, pos);
  if (f.hasPrefix_) return failedPrefixable(f, memo, pos);
  if (!f.parts_.empty()) return failedParts(f, memo, pos);
  if (f.FailsAlongRun()) NotFollowedAt(f, memo, pos, end);
}

// A try further along the run reads to the same end, so it fails as the one
// at pos did: through the rest (a clean failure) or on the character after
// the run. The next failure the memo lets through lies past the run, so
// each character is read at most once per rule and call.
void Outlook::NotFollowedAt(const Facts& f, Memo& memo, std::size_t pos, std::size_t end) {
  invariant(f.hasRun_, "a run's end is remembered for a rule without a run");
  if (f.runAtLineStart_ && pos != 0 && text_[pos - 1] != U'\n') return;
  if (f.hasRunFirst_ && !holds(f.runFirst_, f.runFirstProbe_.get(), pos, false)) return;
  if (end == kUnknown) end = runEnd(f, pos);
  invariant(end >= pos, "a run ends before it begins");
  invariant(memo.skipEnd <= pos, "a failure is learnt where the memo ruled the rule out");
  // The run over [pos, end) rules out the positions up to its end; after
  // one character of another class, those before it.
  memo.skipEnd = f.hasRunFirst_ ? end : end + 1;
}

// After a failure at pos, where the opener's match ends at b: every later
// try whose opener ends at b or after fails too. With a body of any
// character that is every try from b - the opener's shortest length on, to
// the end of the text; with a body without newlines, and an opener of one
// length L, every try up to the end of b's line less L.
void Outlook::failedBody(const Facts& f, Memo& memo, std::size_t pos) {
  const std::size_t b = matchEnd(*f.openerProbe_, pos);
  if (b == std::u32string_view::npos) return;
  invariant(b >= pos + f.openerMin_ && b <= pos + f.openerMax_,
            "an opener's match is outside its lengths");
  if (f.bodyAll_) {
    // The required limit first, which this narrows: a limit learnt here
    // holds, and one looked for again would lose it.
    ruledOut(f, memo, pos);
    if (memo.near) exactLimit(f, memo);
    memo.limit = std::min(memo.limit, std::max(pos + 1, b - f.openerMin_));
    return;
  }
  const std::size_t newline = text_.find(U'\n', b);
  const std::size_t lineEnd = newline == std::u32string_view::npos ? text_.size() : newline;
  if (lineEnd + 1 > f.openerMin_) memo.skipEnd = std::max(memo.skipEnd, lineEnd + 1 - f.openerMin_);
}

// After a failure at pos whose body starts at b and is read to s: a later
// try is ruled out where its body would start at b, at the end of a piece
// of that reading, or at s (the reading's end), as the argument at
// FactsReader::escapeString shows. The memo keeps s + 1 as `skipEnd` and,
// where the reading is followed piece by piece, the piece end reached.
void Outlook::failedString(const Facts& f, Memo& memo, std::size_t pos) {
  for (std::size_t k = 0; k < f.escapes_.size(); ++k) {
    // A body that cannot begin where the opener ends reads nothing: little
    // to learn, and most failures of a rule such as `0(?:'?[0-7]+)+` are of
    // that kind, so it is not read.
    const std::size_t b = stringOpenerEnd(f.escapes_[k], pos);
    if (b == std::u32string_view::npos) continue;
    if (b < text_.size() && text_[b] < 128 && !f.escapes_[k].starts[text_[b]]) return;
    const std::size_t s = matchEnd(*f.escapes_[k].probe, pos);
    if (s == std::u32string_view::npos) continue;  // no opener here: nothing learnt
    memo.form = static_cast<uint8_t>(k);
    memo.cursor = b;
    invariant(memo.cursor >= pos && memo.cursor <= s, "a string's body starts outside its reading");
    memo.skipEnd = s + 1;
    return;
  }
}

// Where the opener of a string of escapes tried at pos ends, when it can
// match there; npos when it cannot.
std::size_t Outlook::stringOpenerEnd(const Facts::EscapeForm& form, std::size_t pos) {
  const std::u32string& o = form.opener;
  if (o.empty()) return pos;
  // Optional characters before a quote are none of them the quote.
  if (form.prefix) {
    for (std::size_t q = pos; q <= pos + form.prefix && q < text_.size(); ++q)
      if (text_[q] == o[0]) return q + 1;
    return std::u32string_view::npos;
  }
  return text_.substr(pos, o.size()) == o ? pos + o.size() : std::u32string_view::npos;
}

bool Outlook::stringRulesOut(const Facts& f, Memo& memo, std::size_t pos) {
  const Facts::EscapeForm& form = f.escapes_[memo.form];
  const char32_t c = text_[pos];
  if (form.hasOthers && (c >= 128 || form.others[c])) return false;
  const std::size_t e = stringOpenerEnd(form, pos);
  if (e == std::u32string_view::npos) return true;
  if (e >= memo.skipEnd) return false;  // past where the reading ends
  if (!form.piece) return true;         // every quote inside it ends a piece
  while (memo.cursor < e) {
    const std::size_t next = matchEnd(*form.piece, memo.cursor);
    if (next == std::u32string_view::npos || next == memo.cursor) {
      memo.skipEnd = 0;  // the reading ends early: nothing more is ruled out
      return false;
    }
    memo.cursor = next;
  }
  return memo.cursor == e;
}

// The groups of the keyed body's opener at pos, as lengths and texts, in
// keyed_->key; `end` where the opener ends. False where the opener does not match.
bool Outlook::openerKey(const Facts& f, std::size_t pos, std::size_t& end) {
  const Pattern* p = f.keyProbe_->compiled();
  if (!p) return false;
  if (!keyed_) keyed_ = std::make_unique<Keyed>();
  Matcher& m = keyed_->match;
  std::u32string& key = keyed_->key;
  if (!m.Match(*p, text_, pos) || m.Start(0) != pos) return false;
  end = m.End(0);
  key.clear();
  for (uint32_t i = 1; i <= f.keyGroups_; ++i) {
    const std::size_t from = m.Start(i), to = m.End(i);
    if (from == Matcher::kUnset) {
      key.push_back(U'\xFFFFFFFF');  // no part in the match, unlike an empty text
      continue;
    }
    key.push_back(static_cast<char32_t>(to - from));
    key.append(text_.substr(from, to - from));
  }
  return true;
}

// Invariant: each kept key and end is one where the rest, with those
// groups, matches at no position from that end on; one learnt at pos ends
// at pos or later.
void Outlook::failedKeyed(const Facts& f, Memo& memo, std::size_t pos) {
  std::size_t end = 0;
  if (!openerKey(f, pos, end)) return;
  invariant(end >= pos, "an opener ends before it begins");
  Keyed& k = *keyed_;
  if (k.size + k.key.size() > text_.size() + kKeptKeys) return;
  if (k.kept[&f].emplace(k.key, end).second) k.size += k.key.size();
  memo.keyed = true;
}

// A try whose opener does not match fails; one whose opener takes groups
// that failed before, and ends no earlier than that opener did, too.
bool Outlook::keyedOut(const Facts& f, std::size_t pos) {
  std::size_t end = 0;
  if (!openerKey(f, pos, end)) return true;
  const auto& kept = keyed_->kept[&f];
  const auto at = kept.find(keyed_->key);
  return at != kept.end() && end >= at->second;
}

// After a failure at pos, whose opener ends at b and whose body's class
// runs from there to s: every try in (pos, s - the opener's length] fails.
void Outlook::failedClassBody(const Facts& f, Memo& memo, std::size_t pos) {
  const std::size_t s = matchEnd(*f.classProbe_, pos);
  if (s == std::u32string_view::npos) return;
  invariant(s >= pos + f.classOpener_, "a class body ends before its opener");
  memo.skipEnd = std::max(memo.skipEnd, s + 1 - f.classOpener_);
}

// After a failure at pos, every try along the run of the characters that
// may come before a match fails too.
void Outlook::failedPrefixable(const Facts& f, Memo& memo, std::size_t pos) {
  std::size_t end = pos;
  while (end < text_.size() && text_[end] < 128 && f.prefix_[text_[end]]) ++end;
  memo.skipEnd = std::max(memo.skipEnd, end);
}

// Each alternative with facts is ruled out by its own memo or by where it
// can begin, and the other alternatives are matched alone.
bool Outlook::partsRuledOut(const Facts& f, Memo& memo, std::size_t pos) {
  // An alternative has no alternatives of its own (FactsReader), so a
  // memo of partMemos_ stays where it is while it is asked.
  if (!memo.known) {
    memo.known = true;
    memo.parts = static_cast<uint32_t>(partMemos_.size());
    partMemos_.resize(partMemos_.size() + f.parts_.size());
    memo.limit = std::u32string_view::npos;
    for (std::size_t i = 0; i < f.parts_.size(); ++i) {
      RulesOut(f.parts_[i], partMemos_[memo.parts + i], pos);  // learns its limit
      memo.limit = std::min(memo.limit, partMemos_[memo.parts + i].limit);
    }
  }
  for (std::size_t i = 0; i < f.parts_.size(); ++i)
    if (!RulesOut(f.parts_[i], partMemos_[memo.parts + i], pos) && !beginsNot(f.parts_[i], pos))
      return false;
  return !f.restProbe_ || matchEnd(*f.restProbe_, pos) == std::u32string_view::npos;
}

// A clean failure of the rule is one of each alternative.
void Outlook::failedParts(const Facts& f, Memo& memo, std::size_t pos) {
  if (!memo.known) partsRuledOut(f, memo, pos);
  memo.limit = std::u32string_view::npos;
  for (std::size_t i = 0; i < f.parts_.size(); ++i) {
    Memo& part = partMemos_[memo.parts + i];
    if (f.parts_[i].LearnsFromFailure() && part.skipEnd <= pos) FailedAt(f.parts_[i], part, pos);
    memo.limit = std::min(memo.limit, part.limit);
    memo.skipEnd = std::max(memo.skipEnd, part.skipEnd);
  }
}

// Where a match cannot begin by its first characters and line start.
bool Outlook::beginsNot(const Facts& f, std::size_t pos) {
  if (pos >= text_.size()) return false;
  const char32_t c = text_[pos];
  if (f.lineStart_ && pos != 0 && text_[pos - 1] != U'\n') return true;
  if (!f.MayStartWith(c) || !MayStartAt(f, pos)) return true;
  if (const Facts::CharSet* second = f.SecondCharsAfter(c)) {
    if (pos + 1 == text_.size() || !second->Holds(text_[pos + 1])) return true;
  }
  return false;
}

bool Outlook::CannotStartAt(const Facts& f, std::size_t pos) {
  if (pos >= text_.size()) return false;
  if (beginsNot(f, pos)) return true;
  return f.hasFollow_ && !FollowsRun(f, pos).follows;
}

}  // namespace platform::regex
