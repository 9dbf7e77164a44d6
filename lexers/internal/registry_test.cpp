/*
 * Exercises the file-pattern matcher and the registry, mostly through fresh local registries, so
 * that results do not depend on the catalogue. A test builds lexers from a Config, registers them
 * in a chosen order, looks them up by name, file, MIME type or content and compares the winner.
 * plainGet and plainMatch redo the lookups as slow scans of the lexer list, and the precedence
 * test holds the registry's hashed tables to them as well as to fixed answers. Registration order
 * matters: it settles ties in priority.
 */
#include "lexers/internal/registry.h"

#include <gtest/gtest.h>

#include "platform/utf8.h"
#include "tintel/tintel.h"

namespace tintel::lexers::internal {
namespace {

// The rules are the same plain-text ones for each lexer made here, so only the Config can tell two
// of them apart in a lookup.
std::unique_ptr<Lexer> lexer(Config c) { return MustNewLexer(c, PlaintextRules()); }

std::string nameOf(const Lexer* l) { return l ? l->Config().Name : "<none>"; }

// Matching is case-sensitive, "*" crosses "/", and "?" takes one code point, so "?.c" matches
// "ä.c" although ä is two bytes in UTF-8. An unclosed "[" stands for itself.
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
  // The name holds no "b", so the match must fail. Trying every split among the four stars would
  // take time growing with a power of the 20000 characters; the test sets no time limit, so such a
  // matcher would show up as a hang.
  const std::string name(20000, 'a');
  EXPECT_FALSE(MatchFilePattern("*a*a*a*b", name));
}

TEST(RegistryTest, GetByNameAliasExtensionAndFileName) {
  Registry r;
  r.Register(lexer({.Name = "Sample", .Aliases = {"smp"}}));
  r.Register(lexer({.Name = "Other", .Filenames = {"*.oth", "Othfile"}}));
  for (const char* name : {"Sample", "sample", "SMP", "smp"}) EXPECT_EQ(nameOf(r.Get(name)), "Sample") << name;
  // A name is compared whole; sharing the prefix "Sample" is not enough.
  EXPECT_EQ(nameOf(r.Get("Sample2")), "<none>");
  // No name or alias is "oth", so it is found as an extension through "*.oth"; "Othfile" below is
  // found as a complete file name.
  EXPECT_EQ(nameOf(r.Get("oth")), "Other");
  EXPECT_EQ(nameOf(r.Get("Othfile")), "Other");
}

TEST(RegistryTest, PriorityDecidesBetweenLookupKinds) {
  // "x" is both the alias of A and an extension of B. A has no priority set, which counts as 1.
  // With 2, B wins though its kind of lookup comes later; with 1 the two tie and A, found first,
  // stays.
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
  // Both lexers have the same name, so the alias shows which one was returned.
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
  // Py and Py2 tie on "*.py" and the earlier one wins. Alias lists the same pattern, but only
  // among its alias patterns, which are not consulted once a file pattern matches.
  EXPECT_EQ(nameOf(r.Match("dir/sub/file.py")), "Py");
  EXPECT_EQ(nameOf(r.Match("FILE.PY")), "<none>");
  // An unset priority counts as 1, so Zero beats the 0.1 of Low despite being registered later.
  EXPECT_EQ(nameOf(r.Match("x.low")), "Zero");
  EXPECT_EQ(nameOf(r.Match("x.al")), "Alias");   // only an alias pattern matches
  // The trailing slash is dropped, which leaves the base name "dir", not an empty one.
  EXPECT_EQ(nameOf(r.Match("dir/")), "<none>");
}

// Lookups as the algorithm states them, over the lexer list alone: every
// candidate collected in order, then the first of the highest priority.
const Lexer* plainMatch(const std::vector<const Lexer*>& lexers, std::string_view file) {
  while (file.size() > 1 && file.back() == '/') file.remove_suffix(1);
  // An empty path has the base name "." and a path of slashes alone is "/". Otherwise the part
  // after the last slash counts: "a/b//" gives "b".
  std::string_view base = file.empty() ? "." : file;
  if (base != "/" && base.rfind('/') != base.npos) base = base.substr(base.rfind('/') + 1);
  // File patterns go first, and the return inside the loop means alias patterns are tried only
  // when no file pattern matched, whatever their priority.
  for (bool aliases : {false, true}) {
    std::vector<const Lexer*> candidates;
    for (const Lexer* l : lexers)
      for (const std::string& p : aliases ? l->Config().AliasFilenames : l->Config().Filenames)
        if (MatchFilePattern(p, base)) candidates.push_back(l);
    SortPrioritisedLexers(candidates);
    if (!candidates.empty()) return candidates.front();
  }
  return nullptr;
}

const Lexer* plainGet(const std::vector<const Lexer*>& lexers, std::string_view name) {
  // A later registration takes over a name or alias.
  const auto filed = [&](std::string_view key, bool alias) -> const Lexer* {
    // Scanning from the back finds the latest owner of a key, as in a table where a later
    // registration overwrites an earlier one.
    for (auto l = lexers.rbegin(); l != lexers.rend(); ++l) {
      const Config& c = (*l)->Config();
      std::vector<std::string> keys = alias ? c.Aliases : std::vector<std::string>{c.Name};
      for (const std::string& k : keys)
        if (k == key || platform::utf8::ToLower(k) == key) return *l;
    }
    return nullptr;
  };
  const std::string lower = platform::utf8::ToLower(name);
  std::vector<const Lexer*> candidates;
  // The order of this list settles ties: name before alias, exact before lower-cased, extension
  // before file name. The made-up stem turns "mk" into "filename.mk", which "*.mk" matches.
  // Patterns see the name as given, so "Ü" does not find "*.ü".
  for (const Lexer* l : {filed(name, false), filed(name, true), filed(lower, false),
                         filed(lower, true), plainMatch(lexers, "filename." + std::string(name)),
                         plainMatch(lexers, name)})
    if (l) candidates.push_back(l);
  SortPrioritisedLexers(candidates);
  return candidates.empty() ? nullptr : candidates.front();
}

TEST(RegistryTest, PrecedenceOfLookupsAndPatterns) {
  Registry r;
  r.Register(lexer({.Name = "Alpha", .Aliases = {"al", "beta"}, .Filenames = {"*.a", "Alphafile"}}));
  r.Register(lexer({.Name = "Beta", .Filenames = {"*.b", "*.a"}}));
  r.Register(lexer({.Name = "al", .Filenames = {"*.al"}, .Priority = 0.5f}));
  r.Register(lexer({.Name = "Ext", .Filenames = {"*.beta", "*.longerending"}, .Priority = 2}));
  r.Register(lexer({.Name = "Make", .Filenames = {"Makefile.*", "*.mk"}}));
  r.Register(lexer({.Name = "Am", .Filenames = {"*.am"}, .Priority = 3}));
  r.Register(lexer({.Name = "Php", .Filenames = {"*.php[345]", "*.php"}}));
  r.Register(lexer({.Name = "Loose", .AliasFilenames = {"*.a", "*.loose", "Alphafile"},
                    .Priority = 9}));
  r.Register(lexer({.Name = "Ünicode", .Filenames = {"*.ü"}}));
  struct Case {
    const char* lookup;  // Get, or Match when it begins with "file:"
    const char* want;
  } cases[] = {
      {"Alpha", "Alpha"},     // exact name
      {"al", "Alpha"},        // exact alias of the first beats the name of a lower priority
      {"AL", "Alpha"},        // lower-cased alike
      {"beta", "Ext"},        // a name lower-cased and an alias; the extension's priority is higher
      {"Beta", "Beta"},       // the exact name first; extensions are case-sensitive
      {"a", "Alpha"},         // extension of two equal lexers: the first registered
      {"b", "Beta"},
      {"Alphafile", "Alpha"},  // a file name
      {"mk", "Make"},
      {"file:Makefile.am", "Am"},  // both patterns match; the higher priority wins
      {"file:Makefile.in", "Make"},
      {"file:x.php4", "Php"},
      {"file:x.php6", "<none>"},
      {"file:x.loose", "Loose"},   // only an alias pattern matches
      {"file:x.a", "Alpha"},       // a file pattern hides every alias pattern, priority 9 or not
      {"file:dir/x.longerending", "Ext"},
      {"file:longerending", "<none>"},
      {"file:.a", "Alpha"},
      {"file:x.ü", "Ünicode"},
      {"ü", "Ünicode"},
      {"Ü", "<none>"},
      {"", "<none>"},
  };
  // Each lookup is held to a written answer and to the plain scan. The second check compares
  // pointers, so it would also notice a different lexer of the same name.
  for (const Case& c : cases) {
    std::string_view q = c.lookup;
    const bool file = q.starts_with("file:");
    const Lexer* got = file ? r.Match(q.substr(5)) : r.Get(q);
    const Lexer* plain = file ? plainMatch(r.Lexers(), q.substr(5)) : plainGet(r.Lexers(), q);
    EXPECT_EQ(nameOf(got), c.want) << c.lookup;
    EXPECT_EQ(got, plain) << c.lookup;
  }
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
  // A score must be above 0 to count, so this lexer leaves the result null just as the empty
  // registry did.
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
  // A score of 1 would beat Half1 if it came through Coalesce; Half1 winning again shows that it
  // does not.
  wrapped->SetAnalyser([](std::string_view) { return 1.0f; });
  r.Register(Coalesce(std::move(wrapped)));
  EXPECT_EQ(nameOf(r.Analyse("x")), "Half1");
}

TEST(FallbackTest, LexesPlainTextAndIsNotRegistered) {
  // The input ends without a newline and no token for one is expected, so plain text comes back
  // exactly as given.
  auto tokens = Tokenise(*Fallback(), nullptr, "a\nb");
  ASSERT_TRUE(tokens);
  EXPECT_EQ(*tokens, (std::vector<Token>{{Text, "a"}, {Text, "\n"}, {Text, "b"}}));
  EXPECT_TRUE(Tokenise(*Fallback(), nullptr, "")->empty());
  EXPECT_EQ(GlobalRegistry().Get("fallback"), nullptr);
}

}  // namespace
}  // namespace tintel::lexers::internal
