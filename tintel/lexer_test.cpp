// The regex lexer: construction, compilation, the state machine and the rule
// builders, each through small definitions made for the case at hand.
#include <gtest/gtest.h>

#include <thread>

#include "platform/utf8.h"

#include "tintel/tintel.h"

namespace tintel {
namespace {

using Tokens = std::vector<Token>;

Tokens lex(const Lexer& l, std::string_view text, const TokeniseOptions* options = nullptr) {
  auto tokens = Tokenise(l, options, text);
  if (!tokens) {
    ADD_FAILURE() << tokens.error().Message;
    return {};
  }
  return *tokens;
}

std::string faultOf(const Lexer& l, std::string_view text) {
  try {
    lex(l, text);
  } catch (const Fault& f) {
    return f.what();
  }
  return "<no fault>";
}

TEST(NewLexerTest, FlagTextAndEnginePattern) {
  struct Case {
    Config config;
    const char* flags;
  } cases[] = {
      {{}, "m"},
      {{.CaseInsensitive = true, .DotAll = true}, "mis"},
      {{.CaseInsensitive = true, .DotAll = true, .NotMultiline = true}, "is"},
      {{.NotMultiline = true}, ""},
  };
  for (const auto& c : cases) {
    auto l = MustNewLexer(c.config, Rules{{"root", {{R"(\s+)", Text}}}});
    EXPECT_EQ(l->Flags(), c.flags);
  }
  // With no flag group the pattern is only anchored: "^" is then the start of
  // the whole text.
  auto single = MustNewLexer({.NotMultiline = true},
                             Rules{{"root", {{"^a", Keyword}, {".", Text}, {"\n", Text}}}});
  EXPECT_EQ(lex(*single, "a\na"), (Tokens{{Keyword, "a"}, {Text, "\n"}, {Text, "a"}}));
  auto multi = MustNewLexer({}, Rules{{"root", {{"^a", Keyword}, {".", Text}, {"\n", Text}}}});
  EXPECT_EQ(lex(*multi, "a\na"), (Tokens{{Keyword, "a"}, {Text, "\n"}, {Keyword, "a"}}));
}

TEST(NewLexerTest, RootIsRequiredAndConfigOptional) {
  auto missing = NewLexer(nullptr, Rules{{"main", {}}});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().Message, "no \"root\" state");
  EXPECT_THROW(MustNewLexer({}, Rules{{"main", {}}}), Fault);
  auto l = NewLexer(nullptr, Rules{{"root", {}}, {"empty", {}}});
  ASSERT_TRUE(l);
  EXPECT_EQ((*l)->Config().Name, "");
  EXPECT_EQ((*l)->AnalyseText("anything"), 0.0f);
  EXPECT_EQ((*l)->RuleCounts().at("empty"), 0u);
}

TEST(NewLexerTest, BuilderRunsOnceAtFirstUse) {
  int built = 0;
  auto l = MustNewLexer({.Name = "Lazy"}, [&built] {
    ++built;
    return Rules{{"root", {{"a", Keyword}, {".", Text}}}};
  });
  EXPECT_EQ(built, 0);  // registering costs only the configuration
  EXPECT_EQ(l->Config().Name, "Lazy");
  for (int i = 0; i < 2; ++i) {
    auto it = l->Tokenise(nullptr, "ab");
    ASSERT_TRUE(it);
    EXPECT_EQ((*it)(), (Token{Keyword, "a"}));
  }
  EXPECT_EQ(l->RuleCounts().at("root"), 2u);
  EXPECT_EQ(built, 1);

  // A table without a root state is a broken definition, raised when used.
  auto broken = MustNewLexer({.Name = "Broken"}, [] { return Rules{{"main", {}}}; });
  EXPECT_THROW((void)broken->Tokenise(nullptr, "a"), Fault);
}

TEST(NewLexerTest, CompileErrorIsReportedEveryCallWithStateAndIndex) {
  auto l = MustNewLexer({}, Rules{{"root", {{"a", Text}}},
                                  {"string", {{"b", Text}, Include("root"), {"(unclosed", Text}}}});
  for (int i = 0; i < 2; ++i) {
    auto it = l->Tokenise(nullptr, "a");
    ASSERT_FALSE(it);
    EXPECT_TRUE(it.error().Message.starts_with("failed to compile rule string.2: "))
        << it.error().Message;
  }
  auto tokens = Tokenise(*l, nullptr, "a");
  EXPECT_FALSE(tokens);
}

TEST(NewLexerTest, RulesCloneIsIndependent) {
  Rules a{{"root", {{"x", Text}}}};
  Rules b = Clone(a);
  b["root"].push_back({"y", Text});
  EXPECT_EQ(a["root"].size(), 1u);
}

TEST(SortTest, PrioritisedLexersReadZeroAsOneAndKeepOrderOfEquals) {
  auto p0 = MustNewLexer({.Name = "p0"}, Rules{{"root", {}}});
  auto p01 = MustNewLexer({.Name = "p01", .Priority = 0.1f}, Rules{{"root", {}}});
  auto p2 = MustNewLexer({.Name = "p2", .Priority = 2}, Rules{{"root", {}}});
  auto p1 = MustNewLexer({.Name = "p1", .Priority = 1}, Rules{{"root", {}}});
  std::vector<const Lexer*> ls{p0.get(), p01.get(), p2.get(), p1.get()};
  SortPrioritisedLexers(ls);
  std::vector<std::string> names;
  for (const Lexer* l : ls) names.push_back(l->Config().Name);
  EXPECT_EQ(names, (std::vector<std::string>{"p2", "p0", "p1", "p01"}));
  SortLexers(ls);
  EXPECT_EQ(ls.front()->Config().Name, "p0");
}

TEST(StateMachineTest, EnsureNL) {
  auto l = MustNewLexer({.EnsureNL = true}, Rules{{"root", {{".", Text}, {"\n", Whitespace}}}});
  EXPECT_EQ(lex(*l, ""), (Tokens{{Whitespace, "\n"}}));
  EXPECT_EQ(lex(*l, "x"), (Tokens{{Text, "x"}, {Whitespace, "\n"}}));
  EXPECT_EQ(lex(*l, "x\n"), (Tokens{{Text, "x"}, {Whitespace, "\n"}}));
  const TokeniseOptions nested{"root", true};
  EXPECT_EQ(lex(*l, "x", &nested), (Tokens{{Text, "x"}}));
  auto off = MustNewLexer({}, Rules{{"root", {{".", Text}}}});
  EXPECT_TRUE(lex(*off, "").empty());
}

// What a sink is handed (the formatter's path) is the iterator's stream,
// token for token: plain tokens as code points, the rest as values, with the
// appended newline, an unmatched character, a byte that is no UTF-8, a
// mutator's retyped text, groups and a nested call among them.
TEST(StateMachineTest, ASinkIsHandedTheIteratorsTokens) {
  struct Recorder : TokenSink {
    Tokens got;
    void Take(TokenType type, std::string_view value) override {
      got.push_back({type, std::string(value)});
    }
    void TakeCodePoints(TokenType type, std::u32string_view value) override {
      std::string utf8;
      platform::utf8::AppendUTF8(utf8, value);
      got.push_back({type, std::move(utf8)});
    }
  };
  auto inner = MustNewLexer({}, Rules{{"root", {{R"(\d+)", Number}, {".", Text}}}});
  // A wrapper's tokens are its own: the call inside it hands nothing on.
  auto remapped = TypeRemappingLexer(inner.get(), {{Number, NumberHex, {}}});
  auto l = MustNewLexer(
      {.EnsureNL = true},
      Rules{{"root",
             {{R"(\[([^\]]*)\])", ByGroups(Using(inner.get()))},
              {R"(\{([^}]*)\})", ByGroups(Using(remapped.get()))},
              {R"((if)( +)(\w+))", ByGroups(Keyword, Text, NameFunction)},
              {"é+", Keyword, MutatorFunc([](LexerState& s) -> Status {
                 s.Groups[0] = "é!";
                 return {};
               })},
              {R"([a-z\x{FFFD}]+)", Name},
              {R"(\s+)", Whitespace}}}});
  for (const std::string_view text :
       {"", "if  x [a1] ab?éé cd", "\xff\xfe" "ab \xc3", "[9]{7a}", "x\n\n"}) {
    Recorder sink;
    ASSERT_TRUE(TokeniseInto(*l, nullptr, text, sink));
    EXPECT_EQ(sink.got, lex(*l, text)) << text;
  }
  // Another lexer's tokens come as values.
  auto coalesced = Coalesce(l.get());
  Recorder sink;
  ASSERT_TRUE(TokeniseInto(*coalesced, nullptr, "ab cd", sink));
  EXPECT_EQ(sink.got, lex(*coalesced, "ab cd"));
}

TEST(StateMachineTest, UnmatchedTextAndNewlines) {
  auto l = MustNewLexer({}, Rules{{"root", {{"a", Keyword}, {"\"", String, Push("string")}}},
                                  {"string", {{"[^\"\n]+", String}, {"\"", String, Pop(1)}}}});
  // Unmatched code points are Error tokens of one code point each, counted as
  // code points also when they take several bytes.
  EXPECT_EQ(lex(*l, "aé\n"), (Tokens{{Keyword, "a"}, {Error, "é"}, {Error, "\n"}}));
  // A newline no rule of a pushed state takes resets to the start state alone.
  auto nested = MustNewLexer({}, Rules{{"root", {{"\\(", Punctuation, Push("a")}, {"\n", Text}}},
                                       {"a", {{"\\(", Punctuation, Push("a")}}}});
  EXPECT_EQ(lex(*nested, "((\n("),
            (Tokens{{Punctuation, "("}, {Punctuation, "("}, {Text, "\n"}, {Punctuation, "("}}));
  // An invalid byte reads as U+FFFD.
  EXPECT_EQ(lex(*l, "\xff"), (Tokens{{Error, "\xef\xbf\xbd"}}));
  EXPECT_EQ(lex(*l, "\"x\xff"), (Tokens{{String, "\""}, {String, "x\xef\xbf\xbd"}}));
}

TEST(StateMachineTest, UsingSelfResetsToItsOwnStartState) {
  auto l = MustNewLexer(
      {}, Rules{{"root", {{"<([^>]*)>", ByGroups(UsingSelf("inner"))}, {".|\n", Text}}},
                {"inner", {{"x", Keyword}, {"y", Name, Push("deep")}}},
                {"deep", {{"z", Number}}}});
  EXPECT_EQ(lex(*l, "<xy\nx>"),
            (Tokens{{Keyword, "x"}, {Name, "y"}, {Error, "\n"}, {Keyword, "x"}}));
}

TEST(StateMachineTest, EmptyStackEndsInOneErrorToken) {
  auto l = MustNewLexer({}, Rules{{"root", {{"a", Keyword, Pop(1)}}}});
  EXPECT_EQ(lex(*l, "abc\nd"), (Tokens{{Keyword, "a"}, {Error, "bc\nd"}}));
}

TEST(StateMachineTest, TraceLinesCountCodePoints) {
  auto l = MustNewLexer({}, Rules{{"root", {{".", Text}}}});
  l->Trace(true);
  ::testing::internal::CaptureStderr();
  lex(*l, "é\"");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "root: pos=0, text=\"é\\\"\"\nroot: pos=1, text=\"\\\"\"\n");
}

TEST(StateMachineTest, FirstMatchingRuleWinsEvenIfShorter) {
  auto l = MustNewLexer({}, Rules{{"root", {{"a", Keyword}, {"ab", Name}, {"b", Text}}}});
  EXPECT_EQ(lex(*l, "ab"), (Tokens{{Keyword, "a"}, {Text, "b"}}));
}

TEST(StateMachineTest, LookBehindSeesBeforeThePosition) {
  auto l = MustNewLexer({}, Rules{{"root", {{"(?<=a)b", Keyword}, {".", Text}}}});
  EXPECT_EQ(lex(*l, "ab"), (Tokens{{Text, "a"}, {Keyword, "b"}}));
}

TEST(StateMachineTest, MutatorSeesPositionAfterMatchEmitterSeesItsGroups) {
  std::size_t seenPos = 0;
  auto l =
      MustNewLexer({}, Rules{{"root", {{"é+", nullptr, MutatorFunc([&](LexerState& s) -> Status {
                                          seenPos = s.Pos;
                                          s.Groups[0] = "changed";
                                          return {};
                                        })}}}});
  auto withEmitter =
      MustNewLexer({}, Rules{{"root", {{"é+", Keyword, MutatorFunc([&](LexerState& s) -> Status {
                                          seenPos = s.Pos;
                                          s.Groups[0] = "changed";
                                          return {};
                                        })}}}});
  EXPECT_TRUE(lex(*l, "éé").empty());
  EXPECT_EQ(seenPos, 2u);  // code points, not bytes
  EXPECT_EQ(lex(*withEmitter, "éé"), (Tokens{{Keyword, "changed"}}));
}

TEST(StateMachineTest, MutatorContextIsPerCall) {
  auto count = MutatorFunc([](LexerState& s) -> Status {
    int n = s.Get("n") ? std::any_cast<int>(*s.Get("n")) : 0;
    s.Set("n", n + 1);
    s.Groups[0] = std::to_string(n + 1);
    return {};
  });
  auto l = MustNewLexer({}, Rules{{"root", {{"x", Number, count}}}});
  EXPECT_EQ(lex(*l, "xx"), (Tokens{{Number, "1"}, {Number, "2"}}));
  EXPECT_EQ(lex(*l, "x"), (Tokens{{Number, "1"}}));
}

TEST(StateMachineTest, FaultsEndTheCall) {
  auto unknown = MustNewLexer({}, Rules{{"root", {{"a", Keyword, Push("nowhere")}}}});
  EXPECT_EQ(faultOf(*unknown, "aa"), "unknown state nowhere");
  EXPECT_EQ(faultOf(*unknown, "a"), "<no fault>");  // pushed by the last match: never looked up
  auto failing =
      MustNewLexer({}, Rules{{"root", {{"a", Keyword, MutatorFunc([](LexerState&) -> Status {
                                          return Fail("broken mutator");
                                        })}}}});
  EXPECT_EQ(faultOf(*failing, "a"), "broken mutator");
}

TEST(StateMachineTest, EndlessEmptyMatchesEndInAFault) {
  auto loop = MustNewLexer({}, Rules{{"root", {{"", Text}}}});
  EXPECT_NE(faultOf(*loop, "x").find("makes no progress"), std::string::npos);
  auto pingPong = MustNewLexer({}, Rules{{"root", {Default(Push("a"))}}, {"a", {Default(Pop(1))}}});
  EXPECT_NE(faultOf(*pingPong, "x").find("makes no progress"), std::string::npos);
}

// Threads that enter the states for the first time together (each state is
// made ready on first entry; "common" is shared by two states).
TEST(StateMachineTest, CompiledOnceAcrossThreads) {
  auto rules = [] {
    return Rules{
        {"root", {Include("common"), {R"(")", String, Push("string")}, {".", Punctuation}}},
        {"string", {{R"(")", String, Pop(1)}, {R"([^"\s]+)", String}, Include("common")}},
        {"common", {{R"(\w+)", Name}, {R"(\s+)", Whitespace}}}};
  };
  auto l = MustNewLexer({}, rules());
  std::string text;
  for (int i = 0; i < 200; ++i) text += "word \"str ing\" + é;\n";
  const Tokens want = lex(*MustNewLexer({}, rules()), text);
  std::vector<std::thread> threads;
  std::atomic<int> same = 0;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20; ++i) same += lex(*l, text) == want;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(same.load(), 160);
}

TEST(StateMachineTest, ExponentialRuleIsBoundedAndCountsAsNoMatch) {
  auto l = MustNewLexer(
      {}, Rules{{"root", {{R"("(\\\\|\\"|[^"\\\n]|\\)*")", String}, {R"(.|\n)", Text}}}});
  const std::string text = "\"" + std::string(200, '\\') + "\n\"";
  const auto start = std::chrono::steady_clock::now();
  const Tokens tokens = lex(*l, text);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ASSERT_FALSE(tokens.empty());
  EXPECT_EQ(tokens.front(), (Token{Text, "\""}));
}

// Sets the work budget of the calls a test makes, and the default after it.
class BudgetScope {
 public:
  explicit BudgetScope(WorkBudget budget) : before_(SetWorkBudget(budget)) {}
  ~BudgetScope() { SetWorkBudget(before_); }

 private:
  WorkBudget before_;
};

// Processor time is what a call is charged, not wall time: a nested call
// that waits (here an emitter that sleeps; on a busy machine, the
// scheduler) is not stopped for time it did not use.
TEST(WorkBudgetTest, ANestedCallThatWaitsIsNotChargedTheWait) {
  auto inner = MustNewLexer(
      {.Name = "Sleepy"}, Rules{{"root", {{R"(a)", EmitterFunc([](const Groups& g, const Lexer&) {
                                             std::this_thread::sleep_for(std::chrono::milliseconds(300));
                                             return Literator({{Keyword, g[0]}});
                                           })}}}});
  auto outer = MustNewLexer({.Name = "Outer"}, Rules{{"root", {{R"(a+)", Using(inner.get())}}}});
  BudgetScope small({std::chrono::milliseconds(100), std::chrono::nanoseconds(0)});
  EXPECT_EQ(lex(*outer, "a"), (std::vector<Token>{{Keyword, "a"}}));
}

// "(?:\s|a)*+(?:x|y)" reads the rest of the run of blanks at every position
// of it and then fails, so the text costs the square of its length: no
// character is required, the repeated group is no run of one class, and
// taken possessively it is no body whose failure carries over.
TEST(WorkBudgetTest, AQuadraticTextEndsInAFaultNamingTheLexer) {
  auto l = MustNewLexer({.Name = "Quadratic"},
                        Rules{{"root", {{R"((?:\s|a)*+(?:x|y))", Keyword}, {R"(\s)", Whitespace}}}});
  const std::string text(6'000, '\n');
  {
    BudgetScope small({std::chrono::nanoseconds(0), std::chrono::nanoseconds(50)});
    try {
      lex(*l, text);
      ADD_FAILURE() << "the call ended within its budget";
    } catch (const BudgetExceeded& e) {
      EXPECT_TRUE(std::string_view(e.what()).starts_with(
          "lexing \"Quadratic\" stopped: the text of 6000 characters used up its budget of "))
          << e.what();
      // The user is told what way out there is.
      EXPECT_TRUE(std::string_view(e.what()).ends_with(": choose another language, or shorten the text"))
          << e.what();
    }
  }
  // The default budget is far beyond what the same text costs.
  EXPECT_EQ(lex(*l, text).size(), text.size());
}

// The engine passes over rules that cannot match at a position (first and
// second characters, line starts, required characters, leading runs and
// what a failure along one tells). Patterns drawn from a small grammar, over
// an alphabet that holds a blank, a newline and case partners across ASCII
// (k and U+212A KELVIN SIGN), are tried on every short text: the tokens are
// those of every rule tried at every position.
TEST(ShortcutsTest, GeneratedPatternsOnEveryShortTextKeepTheirTokens) {
  const std::vector<std::string> atoms = {"a",  "k",     "[a-z]", "[^a]", ".",  R"(\s)",
                                          R"(\w)", "(?:a|k)", "(a)\\1", R"(\b)", "^",  "$",
                                          " \n",  "a a"};
  const std::vector<std::string> quantifiers = {"", "*", "+", "?", "*?", "+?"};
  // Each pattern ends in one character, so that no rule matches the empty text.
  const std::vector<std::string> last = {"a", "k", "[a-z]", R"(\s)", ".", "\n"};
  const std::vector<std::u32string> alphabet = {U"a", U"k", U" ", U"\n", U"\u212A"};
  std::vector<std::string> texts = {""};
  for (std::size_t n = 0, from = 0; n < 4; ++n) {
    const std::size_t to = texts.size();
    for (std::size_t i = from; i < to; ++i)
      for (const std::u32string& c : alphabet) {
        std::string t = texts[i];
        platform::utf8::AppendUTF8(t, c);
        texts.push_back(t);
      }
    from = to;
  }
  uint32_t seed = 12345;
  const auto next = [&seed](std::size_t n) {
    seed = seed * 1103515245 + 12345;
    return (seed >> 8) % n;
  };
  const auto pattern = [&] {
    std::string p;
    for (std::size_t k = next(3); k > 0; --k) {
      const std::string& atom = atoms[next(atoms.size())];
      const bool assertion = atom == R"(\b)" || atom == "^" || atom == "$";
      p += atom + (assertion ? "" : quantifiers[next(quantifiers.size())]);
    }
    return p + last[next(last.size())];
  };
  int differences = 0;
  for (int round = 0; round < 240 && differences < 5; ++round) {
    const Config config{.CaseInsensitive = round % 2 == 1, .DotAll = round % 4 >= 2};
    const std::string p1 = pattern(), p2 = pattern();
    auto l = MustNewLexer(config, Rules{{"root", {{p1, Keyword}, {p2, Name}}}});
    for (const std::string& text : texts) {
      const Tokens fast = lex(*l, text);
      SetFirstCharFilter(false);
      const Tokens plain = lex(*l, text);
      SetFirstCharFilter(true);
      if (fast != plain) {
        ++differences;
        ADD_FAILURE() << "rules " << p1 << " and " << p2 << " (flags " << l->Flags()
                      << ") on " << testing::PrintToString(text);
        break;
      }
    }
  }
}

// Characters outside ASCII: a rule that fails before one is tried again
// after it (a number after "á" is a number, whatever the rule's
// alternatives), and a run that a later class shares them with is not
// taken whole (U+00A0 is a blank and not ASCII).
TEST(ShortcutsTest, CharactersOutsideAsciiKeepTheirTokens) {
  const std::string blanks = R"([^\S\n]+)";
  const std::string number = R"(0x[0-9a-f]+|[0-9](\.[0-9]*)?)";
  struct Case {
    std::vector<std::string> rules;
    const char* text;
  } cases[] = {
      {{blanks, number}, "\u00e11.5"},
      {{blanks, number}, "\u00e1 1.5 \u4e2d2.0"},
      {{blanks, R"([0-9](\.[0-9]*)?)"}, "\u00e11.5"},
      {{blanks, R"(0x[0-9a-f]+|[0-9]\.[0-9]*)"}, "\u00e11.5"},
      {{R"(\s*[^\x00-\x7f])", "."}, "\u00a0"},
      {{R"((\|)(\s*)((?:[\\_a-z]|[^\x00-\x7f])+))", R"(\s+|.)"}, "|\u00a0 |\u3000x"},
  };
  for (const Case& c : cases) {
    std::vector<Rule> rules;
    for (std::size_t i = 0; i < c.rules.size(); ++i) rules.push_back({c.rules[i], i ? Text : Number});
    auto l = MustNewLexer({}, Rules{{"root", rules}});
    const Tokens fast = lex(*l, c.text);
    SetFirstCharFilter(false);
    const Tokens plain = lex(*l, c.text);
    SetFirstCharFilter(true);
    EXPECT_EQ(fast, plain) << c.rules[0] << " on " << c.text;
  }
}

// --- builders ----------------------------------------------------------------

TEST(ByGroupsTest, OneEmitterPerGroupOrOneErrorToken) {
  auto l = MustNewLexer({}, Rules{{"root",
                                   {{R"((if)( )(\w+))", ByGroups(Keyword, Text, NameFunction)},
                                    {R"((a)(b)(c)(d))", ByGroups(Keyword, Text, NameFunction)},
                                    {R"((x)(y)?)", ByGroups(Keyword, Name)},
                                    {R"(.|\n)", Text}}}});
  EXPECT_EQ(lex(*l, "if f"), (Tokens{{Keyword, "if"}, {Text, " "}, {NameFunction, "f"}}));
  EXPECT_EQ(lex(*l, "abcd"), (Tokens{{Error, "abcd"}}));
  EXPECT_EQ(lex(*l, "x"), (Tokens{{Keyword, "x"}, {Name, ""}}));
}

TEST(ByGroupsTest, WordsIsOneGroup) {
  auto l = MustNewLexer(
      {}, Rules{{"root", {{Words("", R"(\b)", {"if", "a.b"}), ByGroups(Keyword)}, {".", Text}}}});
  EXPECT_EQ(lex(*l, "a.b"), (Tokens{{Keyword, "a.b"}}));
}

TEST(WordsTest, EscapesExactlyThePatternCharacters) {
  EXPECT_EQ(Words("", R"(\b)", {"if", "a.b"}), R"((if|a\.b)\b)");
  EXPECT_EQ(Words("", R"(\b)", {"a+b", "c"}), R"((a\+b|c)\b)");
  EXPECT_EQ(Words("<", ">", std::initializer_list<std::string_view>{}), "<()>");
  EXPECT_EQ(Words("", "", {R"(\.+*?()|[]{}^$-#)"}), R"((\\\.\+\*\?\(\)\|\[\]\{\}\^\$-#))");
}

TEST(PushPopTest, StackEffects) {
  // Each rule records the stack after its mutator as the token text.
  auto stackText = [](LexerState& s) -> Status {
    std::string out;
    for (const auto& name : s.Stack) out += name + "/";
    s.Groups[0] = out;
    return {};
  };
  auto show = MutatorFunc(stackText);
  auto l = MustNewLexer(
      {},
      Rules{
          {"root",
           {{"s", Text, Mutators(Push("string"), show)},
            {"d", Text, Mutators(Push("a", "b"), show)}}},
          {"string",
           {{"p", Text, Mutators(Push(), show)},
            {"o", Text, Mutators(Push("#pop"), show)},
            {"x", Text, Mutators(Push("#pop", "x"), show)}}},
          {"b", {{"2", Text, Mutators(Pop(2), show)}, {"m", Text, Mutators(Pop(1), Push(), show)}}},
          {"x", {{"q", Text, Mutators(Pop(1), show)}}},
          {"a", {}}});
  EXPECT_EQ(lex(*l, "sp"), (Tokens{{Text, "root/string/"}, {Text, "root/string/string/"}}));
  EXPECT_EQ(lex(*l, "so"), (Tokens{{Text, "root/string/"}, {Text, "root/"}}));
  EXPECT_EQ(lex(*l, "sx"), (Tokens{{Text, "root/string/"}, {Text, "root/x/"}}));
  EXPECT_EQ(lex(*l, "d2"), (Tokens{{Text, "root/a/b/"}, {Text, "root/"}}));
  // Pop then Push() pushes the state the rule matched in, not the new top.
  EXPECT_EQ(lex(*l, "dm"), (Tokens{{Text, "root/a/b/"}, {Text, "root/a/b/"}}));
  // Pop of 1 at depth one empties the stack; the rest is one Error token.
  auto empties = MustNewLexer({}, Rules{{"root", {{"q", Text, Pop(1)}}}});
  EXPECT_EQ(lex(*empties, "qrs"), (Tokens{{Text, "q"}, {Error, "rs"}}));
}

TEST(PushPopTest, PoppingBelowTheBottomIsAFault) {
  auto twoPops = MustNewLexer({}, Rules{{"root", {{"a", Text, Push("#pop", "#pop")}}}});
  EXPECT_NE(faultOf(*twoPops, "ab"), "<no fault>");
  auto popTwo = MustNewLexer({}, Rules{{"root", {{"a", Text, Pop(2)}}}});
  EXPECT_NE(faultOf(*popTwo, "ab"), "<no fault>");
  auto popEmpty = MustNewLexer({}, Rules{{"root", {{"a", Text, Mutators(Pop(1), Pop(1))}}}});
  EXPECT_EQ(faultOf(*popEmpty, "ab"), "nothing to pop");
}

TEST(DefaultTest, ConsumesNothingAndChangesState) {
  auto l = MustNewLexer({}, Rules{{"root", {Default(Push("x"))}}, {"x", {{".", Keyword}}}});
  EXPECT_EQ(lex(*l, "ab"), (Tokens{{Keyword, "a"}, {Keyword, "b"}}));
}

TEST(IncludeTest, SplicesTheStateInPlace) {
  auto l = MustNewLexer(
      {}, Rules{{"root", {{"a", Text}, {"b", Text}, Include("common"), {"c", Text}, {"d", Text}}},
                {"common", {{"1", Number}, {"2", Number}, Include("more")}},
                {"more", {{"3", Number}}}});
  ASSERT_TRUE(l->Tokenise(nullptr, ""));
  const auto& root = l->compiledRules().at("root");
  std::vector<std::string> patterns;
  for (const auto& r : root) patterns.push_back(r->Pattern);
  EXPECT_EQ(patterns, (std::vector<std::string>{"a", "b", "1", "2", "3", "c", "d"}));
  EXPECT_EQ(root[2].get(), l->compiledRules().at("common")[0].get());  // shared, not copied
  EXPECT_EQ(l->RuleCounts().at("root"), 5u);                           // as defined
  auto missing = MustNewLexer({}, Rules{{"root", {Include("nope")}}});
  EXPECT_EQ(missing->Tokenise(nullptr, "").error().Message, "invalid include state \"nope\"");
  auto cycle = MustNewLexer({}, Rules{{"root", {Include("root"), {"a", Text}}}});
  EXPECT_FALSE(cycle->Tokenise(nullptr, ""));
}

TEST(CombinedTest, PushesOneSharedCombinedState) {
  auto l = MustNewLexer({}, Rules{{"root",
                                   {{"'", String, Combined("stringescape", "dqs")},
                                    {"\"", String, Combined("stringescape", "dqs")}}},
                                  {"stringescape", {{R"(\\.)", StringEscape}}},
                                  {"dqs", {{"['\"]", String, Pop(1)}, {"[^\\\\'\"]+", String}}}});
  EXPECT_EQ(
      lex(*l, R"('a\nb')"),
      (Tokens{{String, "'"}, {String, "a"}, {StringEscape, "\\n"}, {String, "b"}, {String, "'"}}));
  const auto& rules = l->compiledRules();
  ASSERT_TRUE(rules.contains("__combined_stringescape__dqs"));
  EXPECT_EQ(rules.at("__combined_stringescape__dqs").size(), 3u);
  EXPECT_EQ(rules.size(), 4u);
  auto missing = MustNewLexer({}, Rules{{"root", {{"a", Text, Combined("x")}}}});
  EXPECT_EQ(missing->Tokenise(nullptr, "").error().Message, "invalid combine state \"x\"");
  auto misplaced =
      MustNewLexer({}, Rules{{"root", {{"a", Text, Mutators(Combined("root", "x"))}}}});
  EXPECT_EQ(faultOf(*misplaced, "a"), "should never reach here Combined([root x])");
}

TEST(UsingTest, NestedLexersRunLazilyInPlace) {
  auto inner = MustNewLexer({.EnsureNL = true}, Rules{{"root", {{R"(\d+)", Number}, {".", Text}}}});
  auto outer = MustNewLexer(
      {}, Rules{{"root", {{R"(\[([^\]]*)\])", ByGroups(Using(inner.get()))}, {".", Punctuation}}}});
  // Nested: no final newline is appended; an empty text yields nothing.
  EXPECT_EQ(lex(*outer, "[a1]-[]"), (Tokens{{Text, "a"}, {Number, "1"}, {Punctuation, "-"}}));
  auto broken = MustNewLexer({}, Rules{{"root", {{"(", Text}}}});
  auto usesBroken = MustNewLexer({}, Rules{{"root", {{"x", Using(broken.get())}}}});
  EXPECT_TRUE(faultOf(*usesBroken, "x").starts_with("failed to compile rule root.0"));
}

TEST(UsingTest, NestedCallSeesOnlyItsOwnText) {
  // The nested call reads its group where it lies in the caller's text; its
  // anchors and look-behinds must still see that group alone, and a call
  // with more groups than the last one's match data must get room for them.
  auto inner = MustNewLexer(
      {.NotMultiline = true},
      Rules{{"root", {{R"(\A(x)(y)(z)(w)(v))", ByGroups(Keyword, Keyword, Keyword, Keyword, Keyword)},
                      {R"((?<=a)b)", Keyword},
                      {R"(^b)", NameBuiltin},
                      {R"(b\z)", NameTag},
                      {R"(.)", Name}}}});
  auto outer = MustNewLexer(
      {}, Rules{{"root",
                 {{R"((a)(b[^;]*|xyzwv))", ByGroups(Punctuation, Using(inner.get()))},
                  {R"((<)([^>]*)(>))", ByGroups(Punctuation, UsingSelf("angle"), Punctuation)},
                  {R"(;)", Punctuation}}},
                {"angle", {{R"(\A.)", Keyword}, {R"(.)", Text}}}});
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(lex(*outer, "abbb;axyzwv;ab;<qrs>"),
              (Tokens{{Punctuation, "a"}, {NameBuiltin, "b"}, {Name, "b"}, {NameTag, "b"},
                      {Punctuation, ";"}, {Punctuation, "a"}, {Keyword, "x"}, {Keyword, "y"},
                      {Keyword, "z"}, {Keyword, "w"}, {Keyword, "v"}, {Punctuation, ";"},
                      {Punctuation, "a"}, {NameBuiltin, "b"}, {Punctuation, ";"},
                      {Punctuation, "<"}, {Keyword, "q"}, {Text, "r"}, {Text, "s"},
                      {Punctuation, ">"}}))
        << round;
  }
}

TEST(UsingTest, EachNestedCallStartsAfresh) {
  // Nested calls of one lexer share what the thread keeps for them, and none
  // sees what an earlier one left: the state it ended in, or what it learnt
  // of where a rule can no longer match in its own text.
  auto inner = MustNewLexer(
      {}, Rules{{"root", {{R"(a[^;]*z)", Keyword}, {R"(")", LiteralString, Push("string")},
                          {R"(\))", Punctuation, Pop(1)}, {".", Text}}},
                {"string", {{R"([^"]+)", LiteralString}, {R"(")", LiteralString, Pop(1)}}}});
  auto outer = MustNewLexer(
      {}, Rules{{"root", {{R"(\[([^\]]*)\])", ByGroups(Using(inner.get()))}, {".", Punctuation}}}});
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(lex(*outer, R"([aa][az]["q][q"][)q])"),
              (Tokens{{Text, "a"},
                      {Text, "a"},
                      {Keyword, "az"},
                      {LiteralString, "\""},
                      {LiteralString, "q"},
                      {Text, "q"},
                      {LiteralString, "\""},
                      {Punctuation, ")"},  // the call's own root popped: the rest is an error
                      {Error, "q"}}))
        << round;
  }
}

TEST(UsingByGroupTest, LooksTheLexerUpByAGroup) {
  auto code = MustNewLexer({.Name = "digits", .EnsureNL = true},
                           Rules{{"root", {{R"(\d)", Number}, {"\n", Whitespace}, {".", Text}}}});
  LexerLookup lookup = [&](std::string_view name) -> const Lexer* {
    return name == "digits" ? code.get() : nullptr;
  };
  auto l =
      MustNewLexer({}, Rules{{"root",
                              {{R"((\w+):(\S*))", UsingByGroup(lookup, 1, 2, LiteralString, Text)},
                               {R"(\s)", Whitespace}}}});
  EXPECT_EQ(lex(*l, "other:12"), (Tokens{{LiteralString, "other"}, {Text, "12"}}));
  EXPECT_EQ(lex(*l, "digits:12"),
            (Tokens{{LiteralString, "digits"}, {Number, "1"}, {Number, "2"}, {Whitespace, "\n"}}));
  auto wrong =
      MustNewLexer({}, Rules{{"root", {{R"((\w+):(\S*))", UsingByGroup(lookup, 1, 2, Text)}}}});
  EXPECT_EQ(faultOf(*wrong, "a:b"),
            "UsingByGroup expects number of emitters to be the same as len(groups)-1");
}

}  // namespace
}  // namespace tintel
