#pragma once
// Texts made from a lexer's own rules, and the comparison of its tokens with
// the engine's shortcuts on and off (SetFirstCharFilter): the shortcuts pass
// over rules that cannot match at a position, so every text must give the
// tokens that trying every rule gives. Texts people write seldom reach the
// corners where a shortcut goes wrong (a number right after a letter
// outside ASCII, inside a state few files enter); texts of samples of the
// rules (platform/regex/testing/sample.h), joined as the rules' pushes lead from
// state to state, with pieces of other rules and characters the shortcuts
// treat apart between them, do. Shared by the catalogue test, the fuzz
// target and bench/ruletexts.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tintel/tintel.h"

namespace platform::regex {
class Sampler;
}

namespace tintel::lexers::testing {

// The regular-expression lexers a lexer lexes with: itself, or those the
// wrappers around it hold (the HTTP lexer's too), each once.
std::vector<const RegexLexer*> RegexLexersOf(const Lexer& lexer);

// A text and the state it is to be lexed from; a text for another state
// than "root" is lexed as a nested call would lex it.
struct RuleText {
  std::string text;
  std::string state = "root";
};

class RuleTexts {
 public:
  // Compiles the lexer; a lexer whose rules do not compile gives only
  // texts of the characters between samples.
  RuleTexts(const RegexLexer& lexer, uint64_t seed);
  ~RuleTexts();
  RuleTexts(const RuleTexts&) = delete;
  RuleTexts& operator=(const RuleTexts&) = delete;

  RuleText Next();
  // Rules with a pattern, and those of them the tree reader does not know
  // (which give no samples).
  std::size_t Patterns() const { return patterns_; }
  std::size_t Unread() const { return unread_; }

 private:
  struct RuleInfo;
  struct StateInfo;
  uint64_t random();
  std::u32string sampleOf(RuleInfo& rule, bool& lineStart, bool& textStart);
  void append(std::u32string& text, RuleInfo& rule);
  void appendPiece(std::u32string& text, RuleInfo& rule);

  std::vector<StateInfo> states_;
  std::vector<std::unique_ptr<RuleInfo>> rules_;
  std::size_t root_ = 0;
  std::size_t patterns_ = 0, unread_ = 0;
  uint64_t state_;
};

// A text on which a lexer's tokens with the shortcuts differ from those
// with every rule tried.
struct ShortcutDifference {
  std::string lexer;
  RuleText text;
  std::vector<Token> plain, fast;
  std::string plainFault, fastFault;  // a fault's message in place of the tokens
  std::string budget;  // the shortcuts' budget, where not the caller's
  // Where they part, and the tokens on both sides, in one line.
  std::string Describe() const;
};

enum class Verdict { kSame, kDiffer, kOverBudget };
// Lexes the text with the shortcuts off and on (a text whose run uses up
// its budget, tintel::BudgetExceeded, is kOverBudget: there is nothing to
// compare); leaves them on. With them on it is lexed under the caller's
// budget, the service's (kDefaultWorkBudget) and one of an hour.
Verdict CompareShortcuts(const Lexer& lexer, const RuleText& text, ShortcutDifference* out);
// The text of a difference with as many code points cut out as keep the
// tokens different, so that a report shows the least that does it.
ShortcutDifference Shrink(const Lexer& lexer, ShortcutDifference difference);

// What comparing texts of a lexer found: the texts compared, those whose
// run used up its budget, and the differences, each shrunk.
struct ShortcutCheck {
  std::size_t texts = 0, overBudget = 0;
  std::size_t bytes = 0;  // of the texts compared
  std::vector<ShortcutDifference> differences;
};
// Compares `count` texts made from the rules of each regular-expression
// lexer the lexer lexes with (RegexLexersOf): through the lexer itself when
// the text starts at the root, and through the inner lexer as well when
// the lexer wraps it. Stops at the first difference of each.
void CheckShortcuts(const Lexer& lexer, uint64_t seed, std::size_t count, ShortcutCheck& check);

}  // namespace tintel::lexers::testing
