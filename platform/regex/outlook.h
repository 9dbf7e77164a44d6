#pragma once
// The one decision the engine makes before it tries a rule at a position:
// whether the rule's facts (facts.h) and what the call has learnt
// from earlier failures rule a match there out, and if not, what to try.
// It is Outlook::Decide below, which the engine (tintel/regexlexer.cpp) and
// the facts' tests both call; facts.h names the file each fact it
// reads is learnt in.
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/regex/facts.h"

namespace platform::regex {

// Where one tokenising call's rules can still match in its text.
class Outlook {
 public:
  Outlook();
  explicit Outlook(std::u32string_view text);
  // A required class (Facts::RequiredClass) is read only in a text of at
  // least classesFrom characters: a try on a short one costs little however
  // it backtracks, and nested calls on short texts are many. Tests read
  // classes in short texts too.
  Outlook(std::u32string_view text, std::size_t classesFrom);
  Outlook(Outlook&&) noexcept;
  Outlook& operator=(Outlook&&) noexcept;
  ~Outlook();

  // Per rule with Facts::Remembered, what the call knows: from `limit` on
  // its required character or text does not follow where a match needs it
  // (while `near` is set, only that its closing text follows before
  // `limit`, which is learnt again there); before `skipEnd` its run goes on
  // from a clean failure; for a string of escapes, `cursor` is the furthest
  // end of a piece its reading has reached.
  // Invariant: all of them only ever rule out positions where the rule
  // cannot match, given that the positions asked about never decrease.
  struct Memo {
    std::size_t limit = 0;  // learnt when the rule is first asked about
    std::size_t skipEnd = 0;
    std::size_t cursor = 0;
    bool known = false;
    // For Facts::Alternatives: where the memos of its alternatives with
    // facts begin in the call's (one each); the rule's own limit is then
    // the least of theirs, and its skipEnd the greatest.
    uint32_t parts = 0;
    uint8_t form = 0;  // which string of escapes failed last
    bool keyed = false;  // a failure of a keyed body is kept (Outlook::Keyed)
    bool near = false;   // `limit` is where the closing text was first found
  };
  static constexpr std::size_t kUnknown = ~std::size_t{0} - 1;
  // Where more text than this follows a rule's first position, its closing
  // text is first looked for near there (Memo::near).
  static constexpr std::size_t kNearFrom = 2048;

  // The checks that apply to a rule at a position, as bits: those its facts
  // call for wherever it starts (ChecksOf), and kWide and kSecond, which
  // hold for some first characters only (the engine's index adds them).
  enum Check : uint8_t {
    kLineStart = 1,  // only where "^" holds
    kSecond = 2,     // only before one of a set of second characters
    kMemo = 4,       // what earlier failures taught (Facts::Remembered)
    kFollow = 8,     // the run must be followed by one of a few characters
    kRun = 16,       // a clean failure teaches the memo (Facts::LearnsFromFailure)
    kWide = 32,      // a character outside ASCII is asked of the first items
    kTail = 64,      // the form without the optional end may serve
    kWhole = 128,    // the match is a run read without the engine
  };
  // `captures`: the rule's pattern has groups, so its match cannot be read.
  static uint8_t ChecksOf(const Facts& f, bool captures);
  // The engine's index of a state's rules by the character at the position:
  // one list per ASCII character, one for U+0080 to U+00FE and one for every
  // later character. A rule is in a list where a match may begin with one
  // of its characters, with the checks ChecksIn gives for it there and the
  // set of second characters kSecond then names.
  static constexpr std::size_t kLists = 130;
  static constexpr std::size_t ListOf(char32_t c) { return c < 128 ? c : c < 255 ? 128 : 129; }
  static bool MayStartInList(const Facts& f, std::size_t list);
  static uint8_t ChecksIn(const Facts& f, bool captures, std::size_t list,
                          const Facts::CharSet*& second);

  // What to do with a rule at a position: pass over it, try a pattern (the
  // rule's own, or the form without its optional end), or take a match the
  // outlook read. Invariant: a rule passed over cannot match at pos, and a
  // match read or a form given is the one the rule's own pattern gives.
  struct Verdict {
    enum Kind : uint8_t { kSkip, kTry, kMatched } kind = kTry;
    const Pattern* pattern = nullptr;  // kTry: the form to try; null for the rule's own
    // kMatched: where the match ends; kTry: where the leading run ends,
    // when the decision read it (Failed learns from it).
    std::size_t end = kUnknown;
  };
  // The decision, for a rule with the given checks. `at` gives what the
  // checks ask of the rule at hand beyond its facts: at.second(), the set
  // kSecond names, and at.memo(), the rule's own memo (kMemo). Both are
  // read only once the cheaper checks let the rule through: most candidates
  // never need them, and reading them for every one cost the loop more
  // than the checks. The engine calls it before every try, and the
  // property tests call it as the engine does.
  // Inlined into the engine's loop over a state's rules, where a call for
  // every rule at every position cost more than the checks themselves.
  template <class RuleAt>
  [[gnu::always_inline]] Verdict Decide(const Facts& f, uint8_t checks, const RuleAt& at,
                                        std::size_t pos) {
    // Most candidates are ruled out by the first checks: the verdict is
    // made once, where it is known.
    if (!checks) return Verdict{};
    if ((checks & kLineStart) && pos != 0 && text_[pos - 1] != U'\n') return Verdict{Verdict::kSkip};
    // Outside ASCII the index tells little; the first items are asked,
    // once per character and call.
    if ((checks & kWide) && !MayStartAt(f, pos)) return Verdict{Verdict::kSkip};
    if ((checks & kSecond) && (pos + 1 == text_.size() || !at.second().Holds(text_[pos + 1])))
      return Verdict{Verdict::kSkip};
    constexpr Verdict skip{Verdict::kSkip};
    Verdict v;
    if (checks & kMemo) {
      Memo& memo = at.memo();
      if (RulesOut(f, memo, pos)) return skip;
      // A rule whose run must be followed by one of a few characters is
      // looked at before it is tried: most fail on what ends the run.
      if (checks & kFollow) {
        const RunLook run = FollowsRun(f, pos);
        if (!run.follows) {
          NotFollowedAt(f, memo, pos, run.end);
          return skip;
        }
        v.end = run.end;
      }
    }
    // Where the optional part that ends the rule can no longer match, the
    // form without it gives the same match, without reading for it.
    if ((checks & kTail) && TailFails(f, pos)) v.pattern = f.WithoutTail();
    // A run of one class is read here: a call of the engine costs more
    // than most such runs (a word, a blank, one character).
    if ((checks & kWhole) && !v.pattern) {
      const std::size_t end = WholeRunEnd(f, pos);
      if (end == kNone) return skip;
      if (end != kUnknown) return {Verdict::kMatched, nullptr, end};
    }
    return v;
  }
  // Learns from a clean failure (no work bound hit) of what Decide gave.
  void Failed(const Facts& f, uint8_t checks, Memo* memo, std::size_t pos, const Verdict& tried) {
    if (checks & kRun) FailedAt(f, *memo, pos, tried.end);
  }

  // Whether the rule's memo rules a match at pos out (the cheap look first).
  bool RulesOut(const Facts& f, Memo& memo, std::size_t pos) {
    return (pos >= memo.limit || pos < memo.skipEnd || memo.keyed) && ruledOut(f, memo, pos);
  }
  // For a rule with Facts::WholeRun, where its match at pos ends; kNone
  // where it does not match, kUnknown where a character outside ASCII is
  // not known to be of the class (its probe does not compile).
  static constexpr std::size_t kNone = ~std::size_t{0};
  std::size_t WholeRunEnd(const Facts& f, std::size_t pos);
  // For a rule with a run follow set: whether the character after the run
  // that a match at pos would take lets it match, and where the run ends
  // (kUnknown where it was not read). Returned in registers: an end given
  // back through a reference kept the caller's verdict in memory.
  struct RunLook {
    bool follows;
    std::size_t end;
  };
  RunLook FollowsRun(const Facts& f, std::size_t pos);
  // Learns from a clean failure (no work bound hit) at pos of a rule with a
  // leading run (it fails along the rest of its run too) or a lazy body.
  // `end`, the run's end, if FollowsRun read it.
  void FailedAt(const Facts& f, Memo& memo, std::size_t pos, std::size_t end = kUnknown);
  // Whether the optional part that ends the pattern (Facts::HasTail)
  // cannot match at pos or after.
  bool TailFails(const Facts& f, std::size_t pos) {
    return f.tail_ && pos >= requiredLimit(*f.tail_);
  }
  // For a character outside ASCII at pos, whether a match can begin with
  // it, by Facts::FirstProbed (true for an ASCII one: FirstChars tells).
  // The answer is kept per call, probe and character, so a run of one
  // character costs one probe.
  bool MayStartAt(const Facts& f, std::size_t pos);
  // Learns from FollowsRun's no at pos: the run from there is not followed
  // by what must follow it, nor from anywhere further along it.
  void NotFollowedAt(const Facts& f, Memo& memo, std::size_t pos, std::size_t end = kUnknown);
  // All of it: whether the facts alone (not a memo) rule a match at pos out.
  bool CannotStartAt(const Facts& f, std::size_t pos);

 private:
  bool ruledOut(const Facts& f, Memo& memo, std::size_t pos);
  std::size_t requiredLimit(const Facts& f);
  std::size_t charsLimit(const Facts& f);  // of the required characters and class alone
  // requiredLimit, or where the closing text first occurs from pos when it
  // does so nearby (Memo::near then set).
  std::size_t nearLimit(const Facts& f, std::size_t pos, bool& near);
  void exactLimit(const Facts& f, Memo& memo);
  std::size_t lastOccurrence(char32_t c);
  std::size_t lastOccurrence(std::u32string_view text);
  std::size_t lastOccurrence(const Facts::CharSet& set);
  // `wide`, where given, is set when the run takes a character outside ASCII.
  std::size_t runEnd(const Facts& f, std::size_t pos, bool* wide = nullptr);
  static std::size_t asciiRunEnd(const char32_t* text, std::size_t from, std::size_t to,
                                 const std::array<bool, 128>& in);
  void failedBody(const Facts& f, Memo& memo, std::size_t pos);
  void failedString(const Facts& f, Memo& memo, std::size_t pos);
  void failedClassBody(const Facts& f, Memo& memo, std::size_t pos);
  void failedPrefixable(const Facts& f, Memo& memo, std::size_t pos);
  bool partsRuledOut(const Facts& f, Memo& memo, std::size_t pos);
  bool beginsNot(const Facts& f, std::size_t pos);
  void failedParts(const Facts& f, Memo& memo, std::size_t pos);
  bool stringRulesOut(const Facts& f, Memo& memo, std::size_t pos);
  std::size_t stringOpenerEnd(const Facts::EscapeForm& form, std::size_t pos);
  void failedKeyed(const Facts& f, Memo& memo, std::size_t pos);
  bool keyedOut(const Facts& f, std::size_t pos);
  bool openerKey(const Facts& f, std::size_t pos, std::size_t& end);
  std::size_t matchEnd(const ClassProbe& probe, std::size_t at);
  // Whether the class of the set and probe holds the character at `at`.
  bool holds(const std::bitset<128>& ascii, const ClassProbe* probe, std::size_t at,
             bool unknown);

  std::u32string_view text_;
  // Where each ASCII character last occurs in the text, learnt on first
  // need: a rule whose required character does not occur again cannot
  // match, and a run of text without it would otherwise cost a failing
  // attempt that reads to its end at every position.
  std::unique_ptr<std::array<std::size_t, 128>> lastChar_;
  std::vector<std::pair<std::u32string_view, std::size_t>> lastTexts_;
  std::vector<std::pair<const Facts::CharSet*, std::size_t>> lastClasses_;
  std::size_t classesFrom_ = 4096;
  std::unique_ptr<Matcher> probe_;  // for ClassProbe, made on first need
  std::vector<Memo> partMemos_;      // Memo::parts
  // What the probes said of characters outside ASCII, by probe and
  // character; one entry per slot, the latest kept.
  struct Member {
    const ClassProbe* probe = nullptr;
    char32_t c = 0;
    bool holds = false;
  };
  static constexpr std::size_t kMembers = 1024;
  std::unique_ptr<std::array<Member, kMembers>> members_;
  // Per rule with a keyed body, the groups of each opener whose try failed
  // (as lengths and texts), with where that opener ended; within a bound
  // on the code points kept, past which a rule is simply tried. Made on
  // first need (openerKey), so that a call, a nested one too, pays for it
  // only where a rule has one.
  struct Keyed;
  std::unique_ptr<Keyed> keyed_;
};

}  // namespace platform::regex
