// Checks that hold for every registered lexer: its rules compile, every state
// it pushes exists, no emitted group lies inside another, and its tokens
// cover any text exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>

#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"
#include "lexers/testing/ruletexts.h"
#include "platform/regex/adapt.h"
#include "platform/regex/pattern.h"
#include "platform/regex/rewrite.h"
#include "platform/utf8.h"

namespace tintel::lexers {
namespace {

// A bit of everything that lexers meet: strings and comments of many kinds,
// brackets, operators, numbers, non-ASCII text, an invalid byte, blank lines.
constexpr std::string_view kMixed =
    "#!/bin/sh\n# comment\n// line comment\n/* block */ (* ml *) <!-- x -->\n"
    "def f(x, y=1): return x + y * 2.5e-3 if x else 'str' \"dq\" `bt`\n"
    "int main() { printf(\"%d\\n\", 0x1F); return 0; }\n"
    "<html><body class=\"a\">&amp; text</body></html>\n"
    "key = value\n[section]\n  - item: {a: [1, 2]}\n"
    "$var @attr %hash ::scope -> => <= >= != == && || \\\\ \\\n"
    "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xff end\n\n"
    "\"unclosed 'also \n";

// The text a lexer's tokens must cover: the text with invalid bytes
// repaired, plus the final newline a RegexLexer with EnsureNL appends. A
// wrapper passes its Config on but decides itself (a delegating lexer lexes
// a text without code islands with its root lexer alone), so for wrappers
// either form is right.
bool coversExactly(const Lexer& l, std::string_view text, const std::string& got) {
  std::string want = platform::utf8::Repair(text);
  const bool appends = l.Config().EnsureNL && (want.empty() || want.back() != '\n');
  if (got == want + "\n" && appends) return true;
  return got == want && !(appends && dynamic_cast<const RegexLexer*>(&l));
}

// 10 KB of random bytes, the same on every run.
std::string randomBytes() {
  std::string out(10 * 1024, '\0');
  uint32_t x = 2463534242u;
  for (char& c : out) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = static_cast<char>(x & 0xFF);
  }
  return out;
}

TEST(CatalogueTest, EveryLexerCoversItsInputExactly) {
  const std::string random = randomBytes();
  for (const Lexer* l : Registry().Lexers()) {
    SCOPED_TRACE(l->Config().Name);
    for (std::string_view text :
         {kMixed, std::string_view(""), std::string_view("x"), std::string_view("\n"),
          std::string_view("a\xff\xc3"), std::string_view(random)}) {
      try {
        auto tokens = Tokenise(*l, nullptr, text);
        ASSERT_TRUE(tokens) << tokens.error().Message;
        std::string got;
        for (const Token& t : *tokens) got += t.Value;
        EXPECT_TRUE(coversExactly(*l, text, got)) << ::testing::PrintToString(got);
      } catch (const Fault& f) {
        ADD_FAILURE() << "fault: " << f.what();
      }
    }
  }
}

TEST(CatalogueTest, EveryPushedStateExists) {
  for (const Lexer* l : Registry().Lexers()) {
    const auto* regex = dynamic_cast<const RegexLexer*>(l);
    if (!regex) continue;
    SCOPED_TRACE(l->Config().Name);
    ASSERT_TRUE(regex->Tokenise(nullptr, "")) << "rules do not compile";
    const CompiledRules& rules = regex->compiledRules();
    for (const auto& [state, list] : rules)
      for (const auto& rule : list)
        for (const std::string& pushed : PushedStates(rule->Mutator))
          EXPECT_TRUE(rules.contains(pushed)) << state << " pushes " << pushed;
  }
}

// Texts in many languages: the catalogue's own test tables.
std::string sampleTexts() {
  std::string text;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(TINTEL_SOURCE_DIR "/lexers")) {
    if (entry.path().filename().string().ends_with("_test.cpp")) {
      std::ifstream in(entry.path(), std::ios::binary);
      text.append(std::istreambuf_iterator<char>(in), {});
    }
  }
  return text.substr(0, 48 * 1024);
}

// The tokens of a text with the engine's shortcuts (first characters, line
// starts, required characters, leading runs) and without them.
void expectSameTokens(const Lexer& l, const std::string& text, bool nested = false) {
  TokeniseOptions options;
  options.Nested = nested;
  try {
    SetFirstCharFilter(false);
    auto plain = Tokenise(l, &options, text);
    SetFirstCharFilter(true);
    auto filtered = Tokenise(l, &options, text);
    ASSERT_TRUE(plain && filtered);
    const auto mismatch =
        std::mismatch(plain->begin(), plain->end(), filtered->begin(), filtered->end());
    if (mismatch.first != plain->end() || mismatch.second != filtered->end()) {
      ADD_FAILURE() << "tokens differ at " << (mismatch.first - plain->begin()) << ": unfiltered "
                    << (mismatch.first != plain->end() ? mismatch.first->GoString() : "end")
                    << ", filtered "
                    << (mismatch.second != filtered->end() ? mismatch.second->GoString() : "end");
    }
  } catch (const Fault& f) {
    SetFirstCharFilter(true);
    ADD_FAILURE() << "fault: " << f.what();
  }
}

TEST(CatalogueTest, FirstCharacterFilterNeverChangesTokens) {
  const std::string text = std::string(kMixed) + sampleTexts();
  for (const Lexer* l : Registry().Lexers()) {
    SCOPED_TRACE(l->Config().Name);
    expectSameTokens(*l, text);
  }
}

// Runs are where the shortcuts skip most: a rule that fails at the start of
// a run of blanks is not tried along it, one whose required character does
// not follow is not tried at all. Each run alone, after an opener, and
// without the final newline a lexer may add.
TEST(CatalogueTest, ShortcutsNeverChangeTokensOnRuns) {
  const std::string openers[] = {"", "#", "//", "/*", "\"", "'", "<", "=", "$", "(", "{", "%"};
  const std::string fills[] = {"\n", " ", "\t", "\\", "a", "0", " =", "a\n"};
  for (const Lexer* l : Registry().Lexers()) {
    SCOPED_TRACE(l->Config().Name);
    for (const std::string& opener : openers) {
      for (const std::string& fill : fills) {
        std::string text = opener;
        while (text.size() < 120) text += fill;
        SCOPED_TRACE(text.substr(0, 8));
        expectSameTokens(*l, text);
        expectSameTokens(*l, text, /*nested=*/true);
      }
    }
  }
}

// Decimals in ordinary code, after text outside ASCII or beside words that
// other rules of the state look for: each is one number, with the shortcuts
// as without them; and a blank outside ASCII goes where every rule tried
// puts it.
TEST(CatalogueTest, TextsOutsideAsciiKeepTheirTokens) {
  // Some facts are read only in texts of a few thousand characters.
  std::string filler;
  while (filler.size() < 6000) filler += "int count = total + 1; // a comment\n";
  struct Case {
    const char* lexer;
    std::string text;
    const char* number;
  } cases[] = {
      {"C#", "double \u00e1rea = 3.14 * r;\n", "3.14"},
      {"C#", "double half = 0.5;\n" + filler + "extern alias Foo;\n", "0.5"},
      {"C#", "var ex = 3.0;\n" + filler + "var alias = 1;\n", "3.0"},
      {"Handlebars", "x{{1.5}}", "1.5"},
      {"Handlebars", "<p>{{x 1.5}}</p>\n" + filler, "1.5"},
      {"Django/Jinja", "{{\u00e91.5}}", "1.5"},
      // A blank outside ASCII after a filter's bar is the filter's name.
      {"Twig", "{{|\u00a0x}}", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lexer) + " on " + c.text.substr(0, 30));
    const Lexer* l = Registry().Get(c.lexer);
    ASSERT_NE(l, nullptr);
    auto tokens = Tokenise(*l, nullptr, c.text);
    ASSERT_TRUE(tokens);
    if (c.number) {
      const auto number = std::find_if(tokens->begin(), tokens->end(), [&](const Token& t) {
        return t.Value == c.number;
      });
      EXPECT_TRUE(number != tokens->end() && number->Type.InSubCategory(LiteralNumber))
          << "no number " << c.number;
    }
    expectSameTokens(*l, c.text);
  }
}

// Texts made from each lexer's own rules (a sample of every part of every
// rule, joined as the rules lead from state to state, with digits, letters
// outside ASCII, blanks and line ends between them), some started in
// another state as a nested call starts: the shortcuts keep their tokens.
// `make fuzz` goes on with other seeds (fuzz/ruletexts_fuzz.cpp).
#ifdef TINTEL_CHECK_INVARIANTS
constexpr std::size_t kRuleTexts = 12;  // the sanitizers' build is slower
#else
constexpr std::size_t kRuleTexts = 60;
#endif

// A text that costs more than this with every rule tried is passed over.
class SmallBudget {
 public:
  SmallBudget()
      : before_(SetWorkBudget({std::chrono::milliseconds(250), std::chrono::nanoseconds(0)})) {}
  ~SmallBudget() { SetWorkBudget(before_); }

 private:
  WorkBudget before_;
};

TEST(CatalogueTest, ShortcutsKeepTheTokensOfTextsMadeFromTheRules) {
  SmallBudget budget;
  testing::ShortcutCheck all;
  for (const Lexer* l : Registry().Lexers()) {
    SCOPED_TRACE(l->Config().Name);
    ASSERT_FALSE(testing::RegexLexersOf(*l).empty()) << "no rules to make texts of";
    testing::ShortcutCheck check;
    testing::CheckShortcuts(*l, /*seed=*/1, kRuleTexts, check);
    for (const auto& d : check.differences) ADD_FAILURE() << d.Describe();
    all.texts += check.texts;
    all.overBudget += check.overBudget;
  }
  // Skipping is for the odd costly text, not the rule.
  EXPECT_LT(all.overBudget * 100, all.texts) << all.overBudget << " of " << all.texts;
}

// For each capturing group of a pattern (from 1, in the order of their
// opening parentheses), the capturing group that encloses it (0 for none).
std::vector<std::size_t> groupParents(std::string_view p) {
  std::vector<std::size_t> parents{0};
  std::vector<std::size_t> open;  // enclosing groups; 0 for one that captures nothing
  const auto enclosing = [&] {
    for (auto it = open.rbegin(); it != open.rend(); ++it)
      if (*it) return *it;
    return std::size_t{0};
  };
  const auto capture = [&] {
    parents.push_back(enclosing());
    open.push_back(parents.size() - 1);
  };
  bool extended = false;
  const std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = p[i];
    if (c == '\\') {
      if (i + 1 < n && p[i + 1] == 'Q') {
        const auto end = p.find("\\E", i + 2);
        i = end == std::string_view::npos ? n : end + 1;
      } else {
        ++i;
      }
    } else if (c == '[') {
      std::size_t j = i + 1;
      if (j < n && p[j] == '^') ++j;
      if (j < n && p[j] == ']') ++j;
      for (; j < n && p[j] != ']'; ++j) {
        if (p[j] == '\\') {
          ++j;
        } else if (p.substr(j, 2) == "[:") {
          const auto end = p.find(":]", j + 2);
          if (end != std::string_view::npos) j = end + 1;
        }
      }
      i = j;
    } else if (c == '#' && extended) {
      const auto end = p.find('\n', i);
      i = end == std::string_view::npos ? n : end;
    } else if (c == '(') {
      if (p.substr(i + 1, 1) != "?") {
        if (p.substr(i + 1, 1) == "*")
          open.push_back(0);
        else
          capture();
        continue;
      }
      const std::string_view rest = p.substr(i + 2);
      if (rest.starts_with("#")) {
        i = p.find(')', i);
        if (i == std::string_view::npos) i = n;
      } else if ((rest.starts_with("<") && !rest.starts_with("<=") && !rest.starts_with("<!")) ||
                 rest.starts_with("P<") || rest.starts_with("'")) {
        capture();
      } else {
        std::size_t j = 0;
        while (j < rest.size() &&
               (std::isalpha(static_cast<unsigned char>(rest[j])) || rest[j] == '-'))
          ++j;
        const std::string_view flags = rest.substr(0, j);
        if (flags.substr(0, flags.find('-')).find('x') != std::string_view::npos) extended = true;
        if (j > 0 && j < rest.size() && rest[j] == ')') {
          i += 2 + j;  // flags only: no group
        } else {
          open.push_back(0);
        }
      }
    } else if (c == ')' && !open.empty()) {
      open.pop_back();
    }
  }
  return parents;
}

TEST(CatalogueTest, GroupParentsOfPatterns) {
  using P = std::vector<std::size_t>;
  EXPECT_EQ(groupParents(R"((a)(b(c))(?:d(e)))"), (P{0, 0, 0, 2, 0}));
  EXPECT_EQ(groupParents(R"([(](x)\((?<n>y)(?i)(?=z)(?#(w)))"), (P{0, 0, 0}));
  EXPECT_EQ(groupParents("(?x)(a) # (not a group)\n(b)"), (P{0, 0, 0}));
}

// A group inside another group that has an emitter of its own would put
// its text into two tokens.
TEST(CatalogueTest, NoEmittedGroupLiesInsideAnother) {
  // markdown's strong text: the inner group stands for the closing "**" or
  // "__", which "\3" matches outside every group, so the tokens still spell
  // the match exactly.
  const std::set<std::pair<std::string, std::string>> spellTheMatch = {
      {"markdown", R"((\s)((\*\*|__).*?)\3((?=\W|\n)))"}};
  for (const Lexer* l : Registry().Lexers()) {
    const auto* regex = dynamic_cast<const RegexLexer*>(l);
    if (!regex) continue;
    SCOPED_TRACE(l->Config().Name);
    ASSERT_TRUE(regex->Tokenise(nullptr, "")) << "rules do not compile";
    for (const auto& [state, list] : regex->compiledRules()) {
      for (std::size_t r = 0; r < list.size(); ++r) {
        const CompiledRule& rule = *list[r];
        const std::vector<Emitter>* emitters = GroupEmitters(rule.Type);
        if (!emitters || spellTheMatch.contains({l->Config().Name, rule.Pattern})) continue;
        // An empty ByGroups emits nothing, like a null emitter.
        const auto emits = [](const Emitter& e) {
          const std::vector<Emitter>* inner = GroupEmitters(e);
          return e && !(inner && inner->empty());
        };
        const auto parents = groupParents(rule.Pattern);
        ASSERT_EQ(parents.size() - 1, rule.Regexp->CaptureCount()) << rule.Pattern;
        if (emitters->size() != parents.size() - 1) continue;  // one Error token, another check
        for (std::size_t g = 1; g < parents.size(); ++g) {
          if (!emits((*emitters)[g - 1])) continue;
          for (std::size_t up = parents[g]; up != 0; up = parents[up])
            EXPECT_FALSE(emits((*emitters)[up - 1]))
                << state << " rule " << r << ": group " << g << " lies inside group " << up
                << " and both are emitted: " << rule.Pattern;
        }
      }
    }
  }
}

// A rule outside the start state is compiled from a tree that holds its
// word lists as text; the engine must be given what the whole tree gives.
TEST(CatalogueTest, WordListsReadAsTextAreWrittenAsTheirNodesAre) {
  namespace rx = platform::regex;
  std::size_t withText = 0;
  for (const Lexer* l : Registry().Lexers()) {
    const auto* regex = dynamic_cast<const RegexLexer*>(l);
    if (!regex) continue;
    SCOPED_TRACE(l->Config().Name);
    const std::string flags = regex->Flags().empty() ? "" : "(?" + regex->Flags() + ")";
    for (const auto& [state, list] : regex->compiledRules()) {
      for (const auto& rule : list) {
        const std::string pattern = flags + "(?:" + rule->Pattern + ")";
        const rx::ParsedPattern whole = rx::Rewritten(pattern, rx::EngineProbe());
        const rx::ParsedPattern text =
            rx::Rewritten(pattern, rx::EngineProbe(), rx::Reading::kForWriting);
        if (!whole.tree()) continue;
        withText += text.tree()->textWords;
        for (const rx::Remember r : {rx::Remember::kFailures, rx::Remember::kFailuresAndHolds})
          ASSERT_EQ(rx::Adapt(text, r), rx::Adapt(whole, r)) << state << ": " << rule->Pattern;
      }
    }
  }
  EXPECT_GT(withText, 400u);  // the catalogue's word lists are read as text
}

TEST(CatalogueTest, HoldsTheWholeCatalogueInStartUpOrder) {
  // Units in start-up order (each after the units it embeds, otherwise by
  // letter), and inside a unit in the order of its files and definitions.
  const std::vector<std::string> want = {
      "ABAP",
      "ABNF",
      "ActionScript",
      "ActionScript 3",
      "Ada",
      "Angular2",
      "ANTLR",
      "ApacheConf",
      "APL",
      "AppleScript",
      "Arduino",
      "Awk",
      "Ballerina",
      "Bash",
      "Batchfile",
      "BibTeX",
      "BlitzBasic",
      "BNF",
      "Brainfuck",
      "PacmanConf",
      "Perl",
      "Pig",
      "PkgConfig",
      "plaintext",
      "PL/pgSQL",
      "PostgreSQL SQL dialect",
      "PostScript",
      "POVRay",
      "PowerShell",
      "Prolog",
      "Protocol Buffer",
      "Puppet",
      "Python",
      "Python 3",
      "C",
      "Cap'n Proto",
      "Ceylon",
      "CFEngine3",
      "ChaiScript",
      "Cheetah",
      "Common Lisp",
      "Clojure",
      "CMake",
      "COBOL",
      "CoffeeScript",
      "cfstatement",
      "Coq",
      "C++",
      "Cassandra CQL",
      "Crystal",
      "C#",
      "CSS",
      "Cython",
      "J",
      "Java",
      "JavaScript",
      "JSON",
      "react",
      "Julia",
      "Jungle",
      "Handlebars",
      "Haskell",
      "Haxe",
      "HCL",
      "Hexdump",
      "HTML",
      "HTTP",
      "Hy",
      "PHP",
      "D",
      "Dart",
      "Diff",
      "Django/Jinja",
      "Docker",
      "DTD",
      "EBNF",
      "Elixir",
      "Elm",
      "EmacsLisp",
      "Erlang",
      "Factor",
      "Fish",
      "Forth",
      "Fortran",
      "FSharp",
      "GAS",
      "GDScript",
      "Genshi Text",
      "Genshi HTML",
      "Genshi",
      "GLSL",
      "Gnuplot",
      "Go HTML Template",
      "Go Text Template",
      "Go",
      "GraphQL",
      "Groovy",
      "Idris",
      "Igor",
      "INI",
      "Io",
      "Kotlin",
      "Lighttpd configuration file",
      "LLVM",
      "Lua",
      "Base Makefile",
      "Mako",
      "markdown",
      "Mason",
      "Mathematica",
      "Matlab",
      "MiniZinc",
      "Modula-2",
      "MonkeyC",
      "MorrowindScript",
      "Myghty",
      "MySQL",
      "NASM",
      "Newspeak",
      "Nginx configuration file",
      "Nim",
      "Nix",
      "Objective-C",
      "OCaml",
      "Octave",
      "OpenSCAD",
      "Org Mode",
      "QBasic",
      "R",
      "Racket",
      "Ragel",
      "reg",
      "Rexx",
      "reStructuredText",
      "Ruby",
      "Rust",
      "Sass",
      "Scala",
      "Scheme",
      "Scilab",
      "SCSS",
      "Smalltalk",
      "Smarty",
      "Snobol",
      "Solidity",
      "SPARQL",
      "SQL",
      "SquidConf",
      "Swift",
      "SYSTEMD",
      "systemverilog",
      "TASM",
      "Tcl",
      "Tcsh",
      "Termcap",
      "Terminfo",
      "Terraform",
      "TeX",
      "Thrift",
      "TOML",
      "TradingView",
      "Transact-SQL",
      "Turing",
      "Turtle",
      "Twig",
      "TypeScript",
      "TypoScriptCssData",
      "TypoScriptHtmlData",
      "TypoScript",
      "VB.net",
      "verilog",
      "VHDL",
      "VimL",
      "vue",
      "WDTE",
      "XML",
      "Xorg",
      "YAML",
  };
  std::vector<std::string> got;
  for (const Lexer* l : Registry().Lexers()) got.push_back(l->Config().Name);
  EXPECT_EQ(got.size(), 178u);
  EXPECT_EQ(got, want);
}

TEST(CatalogueTest, NamesAreUnique) {
  std::map<std::string, int> seen;
  for (const Lexer* l : Registry().Lexers()) ++seen[l->Config().Name];
  for (const auto& [name, n] : seen) EXPECT_EQ(n, 1) << name;
}

}  // namespace
}  // namespace tintel::lexers
