#include "lexers/internal/registry.h"

#include <gtest/gtest.h>

#include "tintel/tintel.h"

namespace tintel::lexers::internal {
namespace {

std::unique_ptr<Lexer> lexer(Config c) { return MustNewLexer(c, PlaintextRules()); }

std::string nameOf(const Lexer* l) { return l ? l->Config().Name : "<none>"; }

TEST(FilePatternTest, ShellPatternsOverCodePoints) {
  struct Case {
    const char* pattern;
    const char* name;
    bool want;
  } cases[] = {
      {"*.py", "file.py", true},     {"*.py", "FILE.PY", false},  {"*", "a/b", true},
      {"*.py", ".py", true},         {"?.c", "ä.c", true},        {"[345].x", "4.x", true},
      {"[!345].x", "4.x", false},    {"[^a-c]", "d", true},       {"[a-c]", "b", true},
      {"\\*", "*", true},            {"\\*", "a", false},         {"*.[ch]", "x.h", true},
      {"[", "[", true},              {"a*b*c", "aXbYc", true},    {"a*b*c", "aXbY", false},
      {"*_test.go", "x_test.go", true}, {"Makefile.*", "Makefile.am", true},
      // The literal ending after the last "*" decides at once; a special
      // character in it leaves the choice to the full match.
      {"*.py", "py", false},         {"a*", "a", true},           {"*a?", "ab", true},
      {"*\\*", "x*", true},          {"*.[ch]", "x.hh", false},   {"*a*.c", "a.c", true},
      {"Makefile.*", "Makefile", false}, {"*.py", "py", false},     {"*ä", "xä", true},
      {"*", "", true},               {"Othfile", "Othfile", true}, {"Othfile", "othfile", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchFilePattern(c.pattern, c.name), c.want) << c.pattern << " " << c.name;
}

TEST(FilePatternTest, HostileNameStaysLinear) {
  const std::string name(20000, 'a');
  EXPECT_FALSE(MatchFilePattern("*a*a*a*b", name));
}

TEST(RegistryTest, GetByNameAliasExtensionAndFileName) {
  Registry r;
  r.Register(lexer({.Name = "Sample", .Aliases = {"smp"}}));
  r.Register(lexer({.Name = "Other", .Filenames = {"*.oth", "Othfile"}}));
  for (const char* name : {"Sample", "sample", "SMP", "smp"}) EXPECT_EQ(nameOf(r.Get(name)), "Sample") << name;
  EXPECT_EQ(nameOf(r.Get("Sample2")), "<none>");
  EXPECT_EQ(nameOf(r.Get("oth")), "Other");
  EXPECT_EQ(nameOf(r.Get("Othfile")), "Other");
}

TEST(RegistryTest, PriorityDecidesBetweenLookupKinds) {
  for (float bPriority : {2.0f, 1.0f}) {
    Registry r;
    r.Register(lexer({.Name = "A", .Aliases = {"x"}}));
    r.Register(lexer({.Name = "B", .Filenames = {"*.x"}, .Priority = bPriority}));
    EXPECT_EQ(nameOf(r.Get("x")), bPriority > 1 ? "B" : "A");
  }
}

TEST(RegistryTest, LaterRegistrationTakesTheNameBothStayListed) {
  Registry r;
  r.Register(lexer({.Name = "Dup", .Aliases = {"first"}}));
  r.Register(lexer({.Name = "Dup", .Aliases = {"second"}}));
  EXPECT_EQ(r.Get("Dup")->Config().Aliases[0], "second");
  EXPECT_EQ(r.Lexers().size(), 2u);
}

TEST(RegistryTest, MatchUsesBaseNameCaseAndPriority) {
  Registry r;
  r.Register(lexer({.Name = "Py", .Filenames = {"*.py"}}));
  r.Register(lexer({.Name = "Py2", .Filenames = {"*.py"}}));
  r.Register(lexer({.Name = "Low", .Filenames = {"*.low"}, .Priority = 0.1f}));
  r.Register(lexer({.Name = "Zero", .Filenames = {"*.low"}}));
  r.Register(lexer({.Name = "Alias", .AliasFilenames = {"*.al", "*.py"}}));
  EXPECT_EQ(nameOf(r.Match("dir/sub/file.py")), "Py");
  EXPECT_EQ(nameOf(r.Match("FILE.PY")), "<none>");
  EXPECT_EQ(nameOf(r.Match("x.low")), "Zero");
  EXPECT_EQ(nameOf(r.Match("x.al")), "Alias");   // only an alias pattern matches
  EXPECT_EQ(nameOf(r.Match("dir/")), "<none>");
}

TEST(RegistryTest, MimeTypeIsExact) {
  Registry r;
  r.Register(lexer({.Name = "Plain", .MimeTypes = {"text/plain"}}));
  EXPECT_EQ(nameOf(r.MatchMimeType("text/plain")), "Plain");
  EXPECT_EQ(nameOf(r.MatchMimeType("Text/Plain")), "<none>");
}

TEST(RegistryTest, AnalyseTakesHighestScoreFirstOnTies) {
  Registry r;
  EXPECT_EQ(r.Analyse("x"), nullptr);
  auto zero = MustNewLexer({.Name = "Zero"}, PlaintextRules());
  zero->SetAnalyser([](std::string_view) { return 0.0f; });
  r.Register(std::move(zero));
  EXPECT_EQ(r.Analyse("x"), nullptr);
  for (const char* name : {"Half1", "Half2"}) {
    auto l = MustNewLexer({.Name = name}, PlaintextRules());
    l->SetAnalyser([](std::string_view) { return 0.5f; });
    r.Register(std::move(l));
  }
  EXPECT_EQ(nameOf(r.Analyse("x")), "Half1");
  // A wrapper offers no scorer.
  auto wrapped = MustNewLexer({.Name = "Wrapped"}, PlaintextRules());
  wrapped->SetAnalyser([](std::string_view) { return 1.0f; });
  r.Register(Coalesce(std::move(wrapped)));
  EXPECT_EQ(nameOf(r.Analyse("x")), "Half1");
}

TEST(FallbackTest, LexesPlainTextAndIsNotRegistered) {
  auto tokens = Tokenise(*Fallback(), nullptr, "a\nb");
  ASSERT_TRUE(tokens);
  EXPECT_EQ(*tokens, (std::vector<Token>{{Text, "a"}, {Text, "\n"}, {Text, "b"}}));
  EXPECT_TRUE(Tokenise(*Fallback(), nullptr, "")->empty());
  EXPECT_EQ(GlobalRegistry().Get("fallback"), nullptr);
}

}  // namespace
}  // namespace tintel::lexers::internal
