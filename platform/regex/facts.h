#pragma once
// What the engine knows of a rule before it tries it, and the one decision
// made from that: where in a text the rule's next match can start at all.
//
// Where the engine decides that a rule cannot match at a position p: in
// Outlook::Decide (outlook.h), from the facts below.
//
// A rule's pattern is parsed when the lexer compiles it (tree.h), and the
// tree is kept until a tokenising call first enters the rule's state; each
// fact is then a walk over that tree (the walker: walk.h). The facts of an
// alternation's alternatives and of an optional end are learnt from their
// text as patterns of their own (facts_parts.cpp), and each probe is a
// pattern compiled from text: those are parsed again. Facts::Learn
// (learn.cpp) calls the families in turn, each in a file of its own beside
// its test:
//   facts_start.cpp     first characters, line start, first items
//                             outside ASCII (FirstChars, LineStart, FirstProbed)
//   facts_required.cpp  what every match holds (RequiredChar,
//                             RequiredClass, RequiredText)
//   facts_run.cpp       runs of one class (LeadingRun, RunFollow,
//                             WholeRun, Prefixable)
//   facts_seconds.cpp   second characters by the first (SecondCharsAfter)
//   facts_bodies.cpp    bodies after an opener (LazyBody, KeyedBody,
//                             EscapeString, ClassBody)
//   facts_parts.cpp     alternatives and an optional end with facts of
//                             their own (Alternatives, HasTail)
// The facts are of two kinds. Some
// say where a match cannot begin: only at a line start, only at one of its
// first characters, only where one of the second characters that first
// character allows follows, only where its leading run ends at a character
// that may follow it. Others say what a match must hold, and so rule out
// every position from some point of the text on: a character, a class
// after costly repetitions, or a closing text such as "*/", that occurs no
// later. A rule that is an alternation has the facts of each alternative
// as well, each alternative with a memo of its own; and a rule that ends
// with an optional part is matched in a second form, without that part,
// where the part can no longer match.
// Each fact states its invariant where it is kept; every one of them may
// only rule out positions at which the pattern cannot match (or, for the
// second form, where it matches as the rule does), so that the tokens are
// those of trying every rule everywhere (SetFirstCharFilter(false) in
// tintel, which the tests and the fuzz target compare with).
//
// The decision lives in Outlook (outlook.h), one per tokenising call:
// it holds the text and, per rule, what the call has learnt (positions only
// grow, so a position ruled out once stays ruled out). The engine calls
// Outlook::Decide before each attempt and Outlook::Failed after each clean
// failure, and the property tests walk texts through the same two calls, so
// the decision is written once. The engine's tables by first character are
// an index the outlook builds from these facts (Outlook::ChecksIn), not a
// second reading of the patterns.
#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::regex {

class Pattern;
class Matcher;
class ParsedPattern;

// A part of a pattern compiled on its first need: one class item, to tell
// which characters outside ASCII it holds (the facts keep its ASCII
// members as a set), or the opener of a lazy body, to tell where it ends.
// Shared by the copies of the facts it belongs to.
class ClassProbe {
 public:
  explicit ClassProbe(std::string pattern);
  ~ClassProbe();
  // The item anchored at a position (\G), or null when it does not compile.
  const Pattern* compiled() const;

 private:
  std::string pattern_;
  mutable std::once_flag once_;
  mutable std::unique_ptr<Pattern> compiled_;
};

class Facts {
 public:
  // Learns the facts of a pattern (system syntax) as the engine matches it
  // with the flag text (`m`, `is`, ...) and at a given position (\G).
  static Facts Learn(std::string_view pattern, std::string_view flags);
  // The same for that pattern in its unanchored form with the flags in
  // front, "(?flags)(?:pattern)", as Rewritten gives it: the tree a rule is
  // compiled from (Pattern::CompileAnchored).
  static Facts Learn(const ParsedPattern& rewritten);

  // The pattern can match only where "^" holds: at the start of the text or
  // of a line. Every alternative begins with "^".
  bool LineStart() const { return lineStart_; }

  // The ASCII characters a match can start with; null when the pattern can
  // match the empty text or begin with anything.
  const std::bitset<128>* FirstChars() const { return hasFirst_ ? &first_ : nullptr; }
  // Whether a match can start with the character c, of any code point. The
  // first characters tell those up to U+00FE apart and take every later one
  // as one: a rule that begins with `[a-z_]` is ruled out before 中 or an
  // emoji, but one that can begin with U+212A is tried before every one of
  // them.
  bool MayStartWith(char32_t c) const {
    if (!hasFirst_) return true;
    return c < 128 ? first_[c] : firstWide_[std::min<char32_t>(c, 255) - 128];
  }
  // Whether the characters a match can begin with are known as a probe,
  // the alternation of the pattern's first items, asked for one character
  // outside ASCII at a time (Outlook::MayStartAt); false where a match may
  // be empty or begin with what the tree does not read. Exact where the
  // first characters tell only "from U+00FF on": a list of caseless words
  // is ruled out before 中, a class of letters before 😀. Invariant: the probe
  // matches every character a match can begin with (of the look-arounds,
  // only a look-ahead that needs a character adds items).
  bool FirstProbed() const { return firstProbe_ != nullptr; }
  // Characters outside ASCII in a few slots: U+0080 to U+00FE each its
  // own, the caseless partners of "s" and "k" (U+017F, U+212A) each their
  // own, and every other character from U+00FF on in one.
  static constexpr std::size_t kWideSlots = 130;
  static constexpr std::size_t WideSlot(char32_t c) {
    return c < 255 ? c - 128 : c == U'\u017F' ? 128 : c == U'\u212A' ? 129 : 127;
  }
  // A set of characters: ASCII ones as themselves, the others by WideSlot.
  struct CharSet {
    std::bitset<128> ascii;
    std::bitset<kWideSlots> wide;
    bool Holds(char32_t c) const { return c < 128 ? ascii[c] : wide[WideSlot(c)]; }
    bool operator==(const CharSet&) const = default;
    struct Hash {
      std::size_t operator()(const CharSet& s) const {
        return std::hash<std::bitset<128>>()(s.ascii) * 31 +
               std::hash<std::bitset<kWideSlots>>()(s.wide);
      }
    };
  };
  // For a match that begins with the ASCII character c (with 128 for any
  // character outside ASCII), the characters its second character can be;
  // null when a match may end after c or nothing is known. Non-null means
  // a match that begins with c needs a second character.
  const CharSet* SecondCharsAfter(char32_t c) const {
    const uint8_t k = afterIndex_[c < 128 ? c : 128];
    return k == kNoSet ? nullptr : &after_[k];
  }

  // An ASCII character every match holds RequiredFrom characters after its
  // start or further; zero for none. A letter stands for both its cases, and
  // where every match ends in a class of two ASCII characters (`["\n]`),
  // either of the two will do.
  char32_t RequiredChar() const { return required_[0]; }
  std::size_t RequiredFrom() const { return requiredFrom_; }
  // A class that every match takes a character of, RequiredClassFrom
  // characters after its start or further, where one try may cost more than
  // a read of the text: two repetitions without bound come before it
  // (`^([-+])(\s*)(\(.*?\))?(\s*)([a-zA-Z$_][\w$]*:?)`, 1 in). Members
  // outside ASCII are over-counted by slot. Null for none.
  const CharSet* RequiredClass() const { return hasRequiredClass_ ? &requiredClass_ : nullptr; }
  std::size_t RequiredClassFrom() const { return requiredClassFrom_; }
  // A text of two or more characters that every match holds at or after its
  // start, such as "*/": the last run of literal characters of the top-level
  // sequence, read through the groups a match passes through exactly once.
  // Letters under case-insensitivity are no part of it. Empty for none.
  const std::u32string& RequiredText() const { return requiredText_; }

  // The leading run (facts_run.cpp explains why a failure at its
  // start is one along it): the ASCII members of the class the pattern begins by
  // repeating without bound; null for patterns without one. Exact: a
  // character is a member only if the class matches it. Its members outside
  // ASCII are asked of the class itself (Outlook), so a run of é or of
  // U+212A under a case-insensitive [a-z] is read as one too.
  const std::bitset<128>* LeadingRun() const { return hasRun_ ? &run_ : nullptr; }
  // For a run after one character of another class (`[a-z]\w*`), that
  // class's ASCII members, exactly; null when the run begins the pattern.
  const std::bitset<128>* RunFirst() const { return hasRunFirst_ ? &runFirst_ : nullptr; }
  // The pattern begins with "^" before its run: only a failure where "^"
  // holds tells anything.
  bool RunAtLineStart() const { return runAtLineStart_; }
  // The ASCII characters that can follow the run in a match, when none of
  // them is a member of the run: a match then takes the whole run and needs
  // one of them right after it, unless the run took a character outside
  // ASCII that what follows may take too (Outlook::FollowsRun reads that).
  // Null when that is not known.
  const std::bitset<128>* RunFollow() const { return hasFollow_ ? &follow_ : nullptr; }
  // A clean failure at the run's start is one along it (FailedAt learns
  // from it). Not so where the rest refers back to what the run took
  // (`^(\s*)-( .+\n(?:\1 .+\n)+)`): the run is then known for its follow
  // set alone, which holds whatever the rest refers to.
  bool FailsAlongRun() const { return hasRun_ && failsAlongRun_; }
  // The whole pattern is one class taken a number of times (`\s+`,
  // `[^"\\]*`, `.`) or one character of one of a few classes (`.|\n`),
  // greedily and without groups: a match is the longest run of the class
  // from the position, up to the most it may take, when that run has the
  // least. Outlook::WholeRunEnd reads it without the engine.
  bool WholeRun() const { return wholeRun_; }

  // For a pattern that begins with one character (of a class) and then
  // needs another, the ASCII characters that second one can be.
  const std::bitset<128>* SecondChars() const { return hasSecond_ ? &second_ : nullptr; }

  // A body of any characters (or of any but a newline), repeated lazily or
  // greedily without bound, after an opener of bounded length: `/\*.*?\*/`,
  // `"""(?:.|\n)*?"""`, `/(\\\n)?[*](.|\n)*?[*]`. Where a match of the
  // opener at p ends at b and the rule fails at p, what follows the body
  // matches at no position from b on that the body reaches; a later try
  // whose opener ends at b or after reaches no other (on the same line, for
  // a body without newlines), so it fails too (Outlook::FailedAt). The
  // body may also open the last of two alternatives that end the pattern,
  // the other of bounded length (`//(\n|[\w\W]*?[^\\]\n)`): what follows
  // the body there matches nowhere from b on, so a later try can match only
  // through the other alternative, which Outlook asks of that try alone.
  bool LazyBody() const { return openerProbe_ != nullptr; }
  // A string of escapes: an opener, a body repeated without bound whose
  // pieces may be anything (`"(?:\\.|[^\\"])*"`, `'(?:\\u[0-9a-f]{4}|
  // \\[nt']|[^'\\])*'`, the unrolled `"[^"\\]*(?:\\.[^"\\]*)*"`), and any
  // rest. The opener is a literal text, or one quote after optional
  // characters of classes without it (`[qr]?"`), or nothing. When a try at
  // p fails with its body starting at b, a later try whose body starts at
  // a position that a reading of pieces from b reaches fails too: a match
  // there would make one at p, its body the pieces up to there and then its
  // own. The reading is the one the engine makes first, piece by piece, to
  // where no piece follows (Outlook::FailedAt). Where the quote can only be
  // the last character of a piece, every quote inside that reading ends a
  // piece, so every later try inside the string fails without reading it
  // again. The string may be one alternative of the groups a pattern begins
  // with, where the others cannot begin with what the try there begins with.
  bool EscapeString() const { return !escapes_.empty(); }

  // A body of one class repeated without bound after an opener of one
  // length L (`@[{(][^)}]+[})]`). Where the rule fails at p and the run of
  // the class from the opener's end b ends at s, what follows the body
  // matches at no position of [b, s]; a later try whose opener ends in
  // (b, s] has a body that reaches only those, so every try in (p, s - L]
  // fails too (Outlook::FailedAt).
  bool ClassBody() const { return classProbe_ != nullptr; }
  // The characters that may come before a match to make another (ASCII
  // only): a pattern that begins with optional parts none of whose matches
  // begins with one of them, and then a run of a class that holds them, or
  // a group each of whose alternatives begins so (`(\-|\+)?([0-9]+\.?|
  // [0-9]*\.[0-9]+)`). Where q and q - 1 both hold one, a match at q is one
  // at q - 1 with one character more in the run, the optional parts taking
  // nothing at either; so a failure at p is one at every later position of
  // the run of them from p (Outlook::FailedAt).
  const std::bitset<128>* Prefixable() const { return hasPrefix_ ? &prefix_ : nullptr; }
  // A pattern that is an alternation, some of whose alternatives have facts
  // of their own (`#If\s.*?\sThen|#Else|#Region.*?\n`). A match at p is a
  // match of one alternative at p, and a clean failure at p is one of every
  // alternative; so each such alternative keeps a memo of its own, and the
  // rule is ruled out where all of them are and the other alternatives,
  // matched alone, do not match (Outlook::RulesOut).
  bool Alternatives() const { return !parts_.empty(); }

  // A pattern that ends with an optional part whose matches need a
  // character or a text (`(\s*\([^\)]*\))?`, `((?:\w+=\w+)*)`). Where
  // that no longer occurs, the part matches nowhere, so it takes nothing at
  // every try, and the pattern matches exactly as the form in which the
  // part never matches: WithoutTail, anchored (\G), with the same groups,
  // the part's left unset. Null for none, and where that form does not
  // compile. Outlook::TailFails tells where it holds.
  bool HasTail() const { return tail_ != nullptr; }
  const Pattern* WithoutTail() const;
  // A body closed by what its opener took: an opener that can match in one
  // way only, a body of any character repeated without bound, and a rest
  // that refers back to the opener's groups and to nothing else that
  // depends on where the match began (`(\$)([^$]*)(\$)(.*?)(\$)(\2)(\$)`,
  // `^( *#\+begin_)(\w+)( *\n)([\w\W]*?)(^ *#\+end_\2)( *$)`). Where the
  // rule fails at p, whose opener ends at b with groups G, the rest with G
  // matches at no position from b on; a later try whose opener takes the
  // same G and ends at b or after would need the rest from there, so it
  // fails too (Outlook::FailedAt keeps G and b). The body may also be whole
  // lines, none of them the closing line, before that line ends the pattern
  // (`#<<(.+)\n(^(?!\1$).*$\n)*^\1$`, after an opener that ends a line):
  // walking the lines from b, the first closing line met would close it, so
  // the rest cannot match from a later line start either.
  bool KeyedBody() const { return keyProbe_ != nullptr; }

  // Whether a call keeps a memo for the rule (Outlook::Memo): it has a
  // required character or text, a leading run or a lazy body.
  bool Remembered() const {
    return required_[0] || !requiredText_.empty() || hasRequiredClass_ || hasRun_ || openerProbe_ ||
           !escapes_.empty() || classProbe_ || hasPrefix_ || !parts_.empty() || keyProbe_;
  }
  // Whether a clean failure teaches the memo something (Outlook::FailedAt).
  bool LearnsFromFailure() const {
    return FailsAlongRun() || openerProbe_ || !escapes_.empty() || classProbe_ || hasPrefix_ ||
           !parts_.empty() || keyProbe_;
  }

 private:
  friend class Outlook;
  friend class FactsReader;  // facts_reader.h

  bool lineStart_ = false;
  bool wholeRun_ = false;
  std::bitset<128> whole_;                                    // its ASCII members
  std::vector<std::shared_ptr<const ClassProbe>> wholeProbes_;  // one per class, outside ASCII
  uint32_t wholeMin_ = 0, wholeMax_ = 0;
  bool hasFirst_ = false;
  std::bitset<128> first_, firstWide_;  // firstWide_: U+0080 + i, the last from U+00FF on
  static constexpr uint8_t kNoSet = 0xFF;
  std::array<uint8_t, 129> afterIndex_ = [] {
    std::array<uint8_t, 129> a{};
    a.fill(kNoSet);
    return a;
  }();
  std::vector<CharSet> after_;     // the distinct sets afterIndex_ names
  char32_t required_[2] = {0, 0};  // the character, and its other case
  uint8_t requiredFrom_ = 0;
  std::u32string requiredText_;
  bool hasRequiredClass_ = false;
  CharSet requiredClass_;
  std::size_t requiredClassFrom_ = 0;
  bool hasRun_ = false, hasRunFirst_ = false, runAtLineStart_ = false, hasFollow_ = false;
  bool hasSecond_ = false, failsAlongRun_ = true;
  bool followShared_ = false;  // the rest may begin with a character of the run outside ASCII
  std::bitset<128> run_, runFirst_, follow_, second_;
  std::shared_ptr<const ClassProbe> runProbe_, runFirstProbe_;
  // run_ and whole_ as tables, for the reading loop; shared by every rule
  // whose set is the same (Table), as most rules have neither and a
  // lexer's hundreds of rules are each a page's sixteenth smaller.
  static constexpr std::array<bool, 128> kNoTable{};
  const std::array<bool, 128>* runIn_ = &kNoTable;
  const std::array<bool, 128>* wholeIn_ = &kNoTable;
  static const std::array<bool, 128>* Table(const std::bitset<128>& set);
  std::shared_ptr<const ClassProbe> firstProbe_;  // an alternation of the first items
  // The lazy body: its opener as a pattern of its own, the opener's shortest
  // and longest match, and whether the body takes newlines too.
  std::shared_ptr<const ClassProbe> openerProbe_;
  std::size_t openerMin_ = 0, openerMax_ = 0;
  bool bodyAll_ = false;
  // For a body that opens the last of two alternatives: the opener with
  // the other one, which a try the body's failure rules out must match.
  std::shared_ptr<const ClassProbe> otherProbe_;
  // A string of escapes: its opener and body with the body read
  // possessively, which ends where the engine's first reading of it ends;
  // one piece of the body, where the reading must be followed piece by
  // piece (null where every quote ends a piece); the opener's literal text
  // (its last character the quote), and how many optional characters may
  // come before a one-character opener; the ASCII characters the other
  // alternatives may begin with. One per alternative that is such a string
  // (`"(?:\\.|[^"])*"|'(?:\\.|[^'])*'`).
  struct EscapeForm {
    std::shared_ptr<const ClassProbe> probe, piece;
    std::u32string opener;
    std::size_t prefix = 0;
    bool hasOthers = false;
    std::bitset<128> others;
    std::bitset<128> starts;  // what a piece of the body may begin with
  };
  std::vector<EscapeForm> escapes_;
  // The class body: the opener and the body taken possessively, which ends
  // where the run of the class ends, and the opener's length.
  std::shared_ptr<const ClassProbe> classProbe_;
  std::size_t classOpener_ = 0;
  bool hasPrefix_ = false;
  std::bitset<128> prefix_;
  // The alternatives with facts of their own, and the others as one
  // pattern (null for none).
  std::vector<Facts> parts_;
  std::shared_ptr<const ClassProbe> restProbe_;
  // The optional part that ends the pattern, and the pattern without it.
  std::shared_ptr<const Facts> tail_;
  std::shared_ptr<const ClassProbe> withoutTail_;
  // The body closed by what its opener took: the opener, and how many
  // groups it holds (the rest refers to no later one).
  std::shared_ptr<const ClassProbe> keyProbe_;
  uint32_t keyGroups_ = 0;
};

}  // namespace platform::regex
