// Checks that hold for every registered lexer: its rules compile, every state
// it pushes exists, and its tokens cover any text exactly.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"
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
    for (std::string_view text : {kMixed, std::string_view(""), std::string_view("x"),
                                  std::string_view("\n"), std::string_view("a\xff\xc3"),
                                  std::string_view(random)}) {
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
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TINTEL_SOURCE_DIR "/lexers")) {
    if (entry.path().filename().string().ends_with("_test.cpp")) {
      std::ifstream in(entry.path(), std::ios::binary);
      text.append(std::istreambuf_iterator<char>(in), {});
    }
  }
  return text.substr(0, 48 * 1024);
}

TEST(CatalogueTest, FirstCharacterFilterNeverChangesTokens) {
  const std::string text = std::string(kMixed) + sampleTexts();
  for (const Lexer* l : Registry().Lexers()) {
    SCOPED_TRACE(l->Config().Name);
    try {
      SetFirstCharFilter(false);
      auto plain = Tokenise(*l, nullptr, text);
      SetFirstCharFilter(true);
      auto filtered = Tokenise(*l, nullptr, text);
      ASSERT_TRUE(plain && filtered);
      const auto mismatch = std::mismatch(plain->begin(), plain->end(), filtered->begin(), filtered->end());
      if (mismatch.first != plain->end() || mismatch.second != filtered->end()) {
        ADD_FAILURE() << "tokens differ at "
                      << (mismatch.first - plain->begin()) << ": unfiltered "
                      << (mismatch.first != plain->end() ? mismatch.first->GoString() : "end")
                      << ", filtered "
                      << (mismatch.second != filtered->end() ? mismatch.second->GoString() : "end");
      }
    } catch (const Fault& f) {
      SetFirstCharFilter(true);
      ADD_FAILURE() << "fault: " << f.what();
    }
  }
}

TEST(CatalogueTest, NamesAreUnique) {
  std::map<std::string, int> seen;
  for (const Lexer* l : Registry().Lexers()) ++seen[l->Config().Name];
  for (const auto& [name, n] : seen) EXPECT_EQ(n, 1) << name;
}

}  // namespace
}  // namespace tintel::lexers
