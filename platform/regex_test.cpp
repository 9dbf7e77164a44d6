#include "platform/regex.h"
#include "platform/regex_outlook.h"
#include "platform/regex_tree.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>

namespace platform::regex {
namespace {

// Matches `pattern` anchored at the start of `text` (both UTF-8) and gives
// the matched text, or "<none>".
std::string matchAt(std::string_view pattern, std::u32string_view text, std::size_t pos = 0) {
  auto p = Pattern::Compile(std::string("\\G(?:") + std::string(pattern) + ")");
  if (!p) return "<error: " + p.error() + ">";
  Matcher m((*p)->CaptureCount());
  if (!m.Match(**p, text, pos)) return "<none>";
  std::string out;
  for (auto i = m.Start(0); i < m.End(0); ++i) out.push_back(static_cast<char>(text[i]));
  return out;
}

TEST(AdaptTest, RewritesOnlyWhatDiffers) {
  const std::string w = R"(\p{L}\p{Mn}\p{Nd}\p{Pc}\x{200C}\x{200D})";
  const std::string b =
      "(?:(?<=[" + w + "])(?![" + w + "])|(?<![" + w + "])(?=[" + w + "]))";  // a boundary
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {
      {R"(\v)", R"(\x0b)"},
      {R"([\t\v\f])", R"([\t\x0b\f])"},
      {R"(\\v)", R"(\\v)"},  // an escaped backslash, then a "v"
      {R"(\u00e9)", R"(\x{00e9})"},
      {R"(\w+)", "[" + w + "]+"},
      {R"([\w.])", "[" + w + ".]"},
      {R"([^\w])", "[^" + w + "]"},
      {R"(\W)", "[^" + w + "]"},
      {R"([\W])", "[^" + w + "]"},
      {R"([^\W])", "[" + w + "]"},
      {R"([\Wa])", "(?:[a]|[^" + w + "])"},
      {R"([^\Wa])", "(?:(?![a])[" + w + "])"},
      {R"([\W^])", "(?:[\\^]|[^" + w + "])"},
      {R"([]\w])", "[\\]" + w + "]"},
      {R"([\b])", R"([\b])"},  // backspace inside a class
      {R"([[:alpha:]\w])", "[[:alpha:]" + w + "]"},
      {R"(\Q\w[\E\w)", "\\Q\\w[\\E[" + w + "]"},
      {R"((?#\w[)x)", R"((?#\w[)x)"},
      {"(?x)a # \\w [\nb", "(?x)a # \\w [\nb"},
      {R"(#\w)", "#[" + w + "]"},  // "#" is a comment only in extended mode
      {R"(\cA\w)", "\\cA[" + w + "]"},
      // Beside a word character every match takes, a boundary looks one way.
      {R"(\bif\b)", "(?<![" + w + "])if(?![" + w + "])"},
      {R"(\b(do|if|in|or)\b)", "(?<![" + w + "])(do|i(?:f|n)|or)(?![" + w + "])"},
      {R"(\b(do|if|in|or)?\b)", b + "(do|i(?:f|n)|or)?" + b},
      {R"(\b(do|if|in|o\.)\b)", "(?<![" + w + "])(do|i(?:f|n)|o\\.)" + b},
      {R"(\b(do|if|in|\.o)\b)", b + "(do|i(?:f|n)|\\.o)(?![" + w + "])"},
      {R"(\bi?f\b)", b + "i?f(?![" + w + "])"},
      {R"(x*\b)", "x*" + b},
      {R"(\b\.)", b + "\\."},
      {R"(\b(?:if))", b + "(?:if)"},
      {"(?x)\\b if \\b", "(?x)" + b + " if " + b},
  };
  for (const auto& c : cases) EXPECT_EQ(Adapt(c.in), c.out) << c.in;
}

TEST(RegexTest, WordClassIsTheSystemsSet) {
  struct Case {
    const char* pattern;
    std::u32string text;
    std::string want;
  } cases[] = {
      {R"(\w+)", U"ab_9", "ab_9"},
      {R"(\w)", U"\u00B2", "<none>"},        // superscript two: a number, not a digit
      {R"(\w)", U"\u0301", "\xcc\x81"},      // combining acute (Mn)
      {R"(\w)", U"\u203F", "\xe2\x80\xbf"},  // undertie (Pc)
      {R"(\w)", U"\u200D", "\xe2\x80\x8d"},  // zero width joiner
      {R"(\W)", U"\u2167", "\xe2\x85\xa7"},  // roman numeral eight (Nl)
      {R"(a\b)", U"a\u00B2", "a"},
      {R"(a\B)", U"a\u0301", "a"},
  };
  for (const auto& c : cases) {
    std::string got = matchAt(c.pattern, c.text);
    // matchAt narrows code points to bytes; compare via the same narrowing.
    std::string want;
    if (c.want == "<none>") {
      want = c.want;
    } else {
      for (auto cp : c.text.substr(0, c.want == "a" ? 1 : c.text.size()))
        want.push_back(static_cast<char>(cp));
    }
    EXPECT_EQ(got, want) << c.pattern;
  }
}

TEST(RegexTest, EngineSemanticsTheLexersRelyOn) {
  struct Case {
    const char* pattern;
    std::u32string text;
    std::size_t pos;
    std::string want;
  } cases[] = {
      {"a{,2}", U"a{,2}", 0, "a{,2}"},                            // "{,n}" is literal
      {"a{x", U"a{x", 0, "a{x"},                                  // "{" not starting a repetition
      {"(?m)^b", U"a\nb", 2, "b"},     {"(?m)^", U"a\n", 2, ""},  // "^" after a final newline
      {"(?<=a)b", U"ab", 1, "b"},  // look-behind sees before the start
      {"\\Ab", U"ab", 1, "<none>"},    {".", U"\n", 0, "<none>"},
      {"[^x]", U"\n", 0, "\n"},        {"(?i)[a-z]+", U"AbC", 0, "AbC"},
      {"[]a]+", U"]a", 0, "]a"},       {"(?x) a b # comment\n c", U"abc", 0, "abc"},
      {"\\Z", U"\n", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(matchAt(c.pattern, c.text, c.pos), c.want) << c.pattern;
}

TEST(RegexTest, BraceCommaIsLiteralInTheLinkedLibrary) {
  // A later PCRE2 reads "{,n}" as a quantifier; patterns of the catalogue
  // rely on the literal reading. Fail loudly if the library changes.
  ASSERT_TRUE(BraceCommaIsLiteral());
}

TEST(RegexTest, RefusedPatternGivesMessage) {
  auto p = Pattern::Compile("(a");
  ASSERT_FALSE(p);
  EXPECT_NE(p.error().find("missing closing parenthesis"), std::string::npos) << p.error();
}

TEST(RegexTest, CaptureCountAndUnsetGroups) {
  auto p = Pattern::Compile(R"(\G(a)|(b)(c)?)");
  ASSERT_TRUE(p);
  EXPECT_EQ((*p)->CaptureCount(), 3u);
  Matcher m(3);
  ASSERT_TRUE(m.Match(**p, U"a", 0));
  EXPECT_EQ(m.Start(1), 0u);
  EXPECT_EQ(m.Start(2), Matcher::kUnset);
  EXPECT_EQ(m.Start(3), Matcher::kUnset);
}

TEST(RegexTest, ExponentialBacktrackingIsBounded) {
  // An unclosed string whose body can match a backslash two ways.
  // The closing quote on the next line defeats PCRE2's required-character
  // shortcut, so the backtracking really happens.
  auto p = Pattern::Compile(R"(\G"(\\\\|\\"|[^"\\\n]|\\)*")");
  ASSERT_TRUE(p);
  std::u32string text = U"\"" + std::u32string(64, U'\\') + U"\n\"";
  Matcher m((*p)->CaptureCount());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(m.Match(**p, text, 0));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

TEST(RegexTest, LongLiteralStaysWithinBounds) {
  // A closed string of a million characters is ordinary text: it must match.
  auto p = Pattern::Compile(R"(\G"(\\\\|\\"|[^"])*")");
  ASSERT_TRUE(p);
  std::u32string text = U"\"" + std::u32string(1'000'000, U'a') + U"\"";
  Matcher m((*p)->CaptureCount());
  ASSERT_TRUE(m.Match(**p, text, 0)) << m.LastResult();
  EXPECT_EQ(m.End(0), text.size());
}

// Past some two million repetitions the first try runs out of machine-code
// stack (a repeated group) or of its match limit (a lazy quantifier); the
// try with bounds in proportion to the text gives the result a short
// literal gets.
TEST(RegexTest, LiteralsOfMillionsOfCharactersMatchAsShortOnesDo) {
  struct Case {
    const char* pattern;
    std::u32string_view open, close;
  };
  for (const Case& c :
       {Case{R"(\G(?s)\$?"(\\\\|\\[0-7]+|\\.|[^"\\$])*")", U"\"", U"\""},
        Case{R"(\G(?s)'.*?')", U"'", U"'"}, Case{R"(\G/\*[\w\W]*?\*/)", U"/*", U"*/"}}) {
    SCOPED_TRACE(c.pattern);
    auto p = Pattern::Compile(c.pattern);
    ASSERT_TRUE(p);
    for (std::size_t n : {2'100'000, 3'000'000}) {
      const std::u32string text =
          std::u32string(c.open) + std::u32string(n, U'a') + std::u32string(c.close);
      Matcher m((*p)->CaptureCount());
      const uint64_t hits = BoundHits();
      ASSERT_TRUE(m.Match(**p, text, 0)) << n << ": " << m.LastResult();
      EXPECT_EQ(m.End(0), text.size());
      EXPECT_GT(BoundHits(), hits);  // the first try did hit a bound
    }
  }
  // A short text gets no larger bounds: an exponential match is stopped as
  // soon as before, as an engine error.
  auto p = Pattern::Compile(R"(\G"(\\\\|\\"|[^"\\\n]|\\)*")");
  ASSERT_TRUE(p);
  const std::u32string text = U"\"" + std::u32string(64, U'\\') + U"\n\"";
  Matcher m((*p)->CaptureCount());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(m.Match(**p, text, 0));
  EXPECT_TRUE(m.EngineError());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

TEST(AdaptTest, WordListsBecomeTriesThatChooseAsTheFlatListDoes) {
  EXPECT_EQ(Adapt("(abc|abd|b|ab)"), "(a(?:b(?:c|d|))|b)");
  // An ended word stays where it was among the words it could match with.
  EXPECT_EQ(Adapt("(ab|a|ac|b)"), "(a(?:b||c)|b)");
  EXPECT_EQ(Adapt("(ax|ab|a|axy)"), "(a(?:x|b||xy))");
  EXPECT_EQ(Adapt("(x|y|\\d|z)"), "(x|y|\\d|z)");  // only literals
  // Words that differ in case where they part stay in turn, behind a look
  // at the letter.
  EXPECT_EQ(Adapt("(Ab|ab|b|AC)"), "((?=[Aa])(?:Ab|ab|AC)|b)");
  // Random lists over a small alphabet, with and without (?i) and against
  // suffixes that make the order of preference matter: the trie must pick
  // the same alternative (the same end of group 1) as the flat list.
  uint32_t seed = 12345;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  const std::string alphabet = "abAB-.";
  auto word = [&](std::size_t maxLen) {
    std::string w;
    for (std::size_t k = next(static_cast<uint32_t>(maxLen)) + 0; k > 0; --k) {
      const char c = alphabet[next(static_cast<uint32_t>(alphabet.size()))];
      if (c == '.') w += "\\";
      w += c;
    }
    return w;
  };
  const char* suffixes[] = {"", "(?![a-z])", "b", "(?=A)", "$"};
  int compared = 0;
  for (int round = 0; round < 300; ++round) {
    std::string list;
    const std::size_t n = 4 + next(8);
    for (std::size_t i = 0; i < n; ++i) list += (i ? "|" : "") + word(4);
    for (const char* flags : {"", "(?i)"}) {
      for (const char* suffix : suffixes) {
        const std::string body = std::string(flags) + "(" + list + ")" + suffix;
        auto flat = Pattern::CompileAdapted("\\G(?:" + body + ")");
        auto trie = Pattern::Compile("\\G(?:" + body + ")");
        ASSERT_TRUE(flat && trie) << body;
        Matcher a(1), b(1);
        for (int t = 0; t < 20; ++t) {
          std::u32string text;
          for (std::size_t k = next(7); k > 0; --k) text += alphabet[next(6)];
          const bool ma = a.Match(**flat, text, 0), mb = b.Match(**trie, text, 0);
          ASSERT_EQ(ma, mb) << body;
          if (ma) {
            ASSERT_EQ(a.End(0), b.End(0)) << body;
            ASSERT_EQ(a.End(1), b.End(1)) << body;
          }
          ++compared;
        }
      }
    }
  }
  EXPECT_EQ(compared, 300 * 2 * 5 * 20);
}

// The classes read without a probe have the members the engine gives them.
TEST(RegexTest, AsciiMembersAreThoseTheEngineMatches) {
  const char* items[] = {
      ".",     "[a-z_]",  "[^\\s\"]", "[]a]",   "[^]a]",  "[a-]",  "[-a]",   "[+\\-]",
      "[Z-a]", "[^k]",    "[k-s]",     "[\\S]", "[^\\W]", "[\\D]", "[\\^]", "[^^]",
      "[\\\\]", "[\\n\\t\\r\\f]", "[\\v]", "[\\b]", "[a-\\d]", "[[:alpha:]]", "[\\x41-Z]",
      "[\\x{24}\\x{41}-\\x{5A}\\x{e0}-\\x{2FF}]", "[^\\x{e9}a]", "[\\u0041-\\u005a]", "[\\x{212a}]",
      "[\\x{17f}x]", "[\\x4]",
  };
  for (const char* item : items) {
    for (const bool caseless : {false, true}) {
      for (const bool dotAll : {false, true}) {
        const std::string flags = std::string(caseless ? "i" : "") + (dotAll ? "s" : "");
        const std::string pattern = "(?" + flags + ")(?:" + item + ")\\z";
        const auto got = AsciiMembers(item, caseless, dotAll);
        if (!got) {  // refused by the engine, as "[a-\\d]" is
          EXPECT_TRUE(matchAt(pattern, U"a").starts_with("<error")) << item;
          continue;
        }
        std::bitset<128> want;
        for (char32_t c = 0; c < 128; ++c)
          if (matchAt(pattern, std::u32string(1, c)) != "<none>") want.set(c);
        EXPECT_EQ(*got, want) << item << " " << flags;
      }
    }
  }
}

TEST(RegexTest, FirstCharsNeverRuleOutAPossibleStart) {
  struct Case {
    const char* pattern;
    std::u32string may;     // characters that must be let through
    std::u32string mayNot;  // characters that may be ruled out
    bool filter;
  } cases[] = {
      {"#.*$", U"#", U"a ", true},
      {"(?i)if", U"iI", U"f", true},
      {"[a-c]x|d", U"abcd", U"x", true},
      {"x?", U"", U"", false},       // can match the empty text
      {"(?m)^x", U"x", U"a", true},  // anchors do not hide what follows them
      {"(?m)(?:^|(?<=:))([a-z]\\w*)(\\()", U"az", U":(1 ", true},
      {"(?<=a)b", U"b", U"a", true},
      {"\\d+", U"0123456789", U"a ", true},  // Unicode classes keep their ASCII part
      {"[^\\S\\n]+", U" \t", U"\na", true},
      {"\\bif\\b", U"i", U"f", true},
      {"\\w+", U"aZ_9", U" -", true},
      {"[^\\w]", U" -", U"aZ_9", true},
      {"\\p{Lu}x", U"AZ", U"az", true},
      {"(?i)[^\\s\"]+", U"kKsSa\u212a\u017f", U" \"", true},  // case partners of non-ASCII letters
      // Outside ASCII: one by one up to U+00FE, every later character as one.
      {"[a-zA-Z_]\\w*", U"az_", U"é中😀\u212a\u017f", true},
      {"\\w+", U"a_éß中\u212a", U" ", true},
      {"(?i)[a-z]+", U"az\u212a\u017f", U"é ", true},
      {"(?i)kx", U"kK\u212a", U"x", true},
      {"[éè]x", U"éè", U"àa中", true},
      {"[^a\\d]", U"éè中😀", U"a0", true},
      {"\\p{Han}", U"中", U"aé", true},
      {"[\\p{Han}]", U"中", U"aé", true},
      {"(?:\\s|\\*)+", U" \u00a0\u3000*", U"aé", true},
      {"(?i)\\x{212a}", U"kK", U"a", true},
      {"function\\b", U"f", U"F", true},  // a letter is itself alone where case counts
      {"(?=[a-c])\\w+", U"abc", U"dxZ_", true},
      {".", U"a \"", U"\n", true},
      {"(a)\\1", U"a", U"b", true},  // read by the engine: the match refers back
      {"(?i)[j-l]x|[r-t]", U"kK\u212a\u017f", U"a中", true},
      {"(?:é|中|\\Qà\\E)x", U"é中à", U"è😀a", true},
      {"[+\\-]?(?i:s)", U"+-s\u017f", U"é", true},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Pattern::Compile(std::string("\\G(?:") + c.pattern + ")")) << c.pattern;
    const Facts facts = Facts::Learn(c.pattern, "");
    const auto* first = facts.FirstChars();
    ASSERT_EQ(first != nullptr, c.filter) << c.pattern;
    if (!first) continue;
    // Outside ASCII the first characters may leave the telling to the
    // first items' probe; the two together must rule the same way.
    const auto mayStart = [&](char32_t ch) {
      const std::u32string text(1, ch);
      Outlook outlook(text);
      return facts.MayStartWith(ch) && outlook.MayStartAt(facts, 0);
    };
    for (char32_t ch : c.may) EXPECT_TRUE(mayStart(ch)) << c.pattern << " U+" << std::hex << uint32_t(ch);
    for (char32_t ch : c.mayNot)
      EXPECT_FALSE(mayStart(ch)) << c.pattern << " U+" << std::hex << uint32_t(ch);
  }
}

// Outside ASCII the study tells little (every character from U+00FF on is
// one to it); the first items of the pattern are asked instead.
TEST(RegexTest, FirstItemsTellCharactersOutsideAscii) {
  struct Case {
    const char* pattern;
    std::u32string may;     // must be let through
    std::u32string mayNot;  // must be ruled out
    bool probed;
  } cases[] = {
      {"(?i)(?:kelvin|\\#s|sum)\\s", U"\u212a\u017f", U"中é😀", true},
      {"[a-z_]\\w*|\\d+", U"", U"😀中é\u212a", true},
      {"\\w+", U"é中\u212a", U"😀\u3000", true},
      {"(?:[^\\S\\n]|%)+", U"\u3000\u00a0", U"é中", true},
      {"(?=\\p{Han})\\w", U"中", U"", true},  // a look-ahead: either may tell
      {"(?!中)\\w", U"中é", U"😀", true},       // what must not follow tells nothing
      {"(?<=a)中|é", U"中é", U"😀", true},
      {"a?(?:b|é)c", U"é", U"中", true},
      {"(?:a|é?)中", U"é中", U"😀", true},
      {"(?:.|\\n)x", U"😀中", U"", true},
      {"x*", U"中", U"", false},   // may match the empty text
      {"(a)\\1|é", U"中", U"", false},  // refers back
  };
  for (const auto& c : cases) {
    const Facts facts = Facts::Learn(c.pattern, "");
    EXPECT_EQ(facts.FirstProbed(), c.probed) << c.pattern;
    auto p = Pattern::Compile(std::string("\\G(?:") + c.pattern + ")");
    ASSERT_TRUE(p) << c.pattern;
    Matcher m((*p)->CaptureCount());
    const std::u32string text = c.may + c.mayNot;
    Outlook outlook(text);
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
      const bool may = pos < c.may.size();
      EXPECT_EQ(outlook.MayStartAt(facts, pos), may) << c.pattern << " at " << pos;
      if (!may) {
        EXPECT_FALSE(m.Match(**p, text, pos)) << c.pattern << " at " << pos;
      }
    }
  }
}

TEST(RegexTest, RequiredCharIsOneEveryMatchHolds) {
  struct Case {
    const char* pattern;
    char32_t required;
    std::size_t from;
    char32_t other = 0;  // the other of a closing pair
  } cases[] = {
      {"#.*\\n", U'\n', 1},  {"(\\s*)x", U'x', 0}, {"\"[^\"]*\"", U'"', 1},
      {"(?i)ab", U'b', 1},   {"a|b", 0, 0},        {"x(?i:k)", 0, 0},  // "k" has U+212A
      {"(?<=a)bc", U'c', 1}, {"\\d+", 0, 0},
      {"0[xX][0-9a-f]+", U'x', 1},  // a class of a letter's two cases
      {"a[ux]", U'u', 1, U'x'},     // either of a closing pair
      {"(?:ab|cb)", U'b', 1},       // alternatives that agree
      {"(?:ab|cd)x?", 0, 0},
      {"\\.{3}", U'.', 2},
      {"xé", 0, 0},                 // the last literal is outside ASCII
      {"(a)\\1b", U'b', 1},
      // How far into the match the last one lies, at least.
      {R"(:'(\\\\|\\'|[^'])*')", U'\'', 2},
      {R"((?:'a'|'bb'))", U'\'', 2},
      {R"((?:ab|c)?x)", U'x', 0},
      {R"((?:ab|c)x*\.)", U'.', 1},
      {R"("(\\\\|\\"|[^"\n])*["\n])", U'\n', 1, U'"'},
      {R"(:(?:a|bc)[.:])", U'.', 2, U':'},
      {R"(x[ux]|y[xu])", U'u', 1, U'x'},
      {R"(x[ux]|y[xv])", 0, 0},  // pairs that differ
  };
  // Every match holds the character (either case) that far in or further.
  const std::u32string alphabet = U"'\\:.abux\n\"";
  for (const auto& c : cases) {
    const Facts facts = Facts::Learn(c.pattern, "");
    EXPECT_EQ(facts.RequiredChar(), c.required) << c.pattern;
    if (!c.required) continue;
    EXPECT_EQ(facts.RequiredFrom(), c.from) << c.pattern;
    auto p = Pattern::Compile(std::string("\\G(?:") + c.pattern + ")");
    ASSERT_TRUE(p) << c.pattern;
    Matcher m((*p)->CaptureCount());
    const char32_t other = c.other                                      ? c.other
                           : std::isalpha(static_cast<int>(c.required)) ? c.required ^ 0x20
                                                                        : c.required;
    std::u32string text;
    for (std::size_t code = 0; code < 10000; ++code) {
      text.clear();
      for (std::size_t k = code, i = 0; i < 4; ++i, k /= 10) text.push_back(alphabet[k % 10]);
      for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (!m.Match(**p, text, pos)) continue;
        bool held = false;
        for (std::size_t i = pos + facts.RequiredFrom(); i < text.size(); ++i)
          held = held || text[i] == c.required || text[i] == other;
        EXPECT_TRUE(held) << c.pattern << " in text " << code << " at " << pos;
      }
    }
  }
}

TEST(RegexTest, RequiredTextIsTheLastRunEveryMatchHolds) {
  struct Case {
    const char* pattern;
    bool caseless;
    std::u32string want;
  } cases[] = {
      {R"(/\*.*?\*/)", false, U"*/"},
      {R"(/\*(?:.|\n)*?\*/)", true, U"*/"},
      {R"("""(?:.|\n)*?""")", false, U"\"\"\""},
      {R"(x--?)", false, U"x-"},  // the last "-" is optional
      {R"(a{2}--)", false, U"--"},
      {R"(<%doc>.*?</%doc>)", false, U"</%doc>"},
      {R"(<%doc>.*?</%doc>)", true, U"</%"},  // letters fold with others
      {R"(a|b--)", false, U""},               // alternatives at the top
      {R"(("{3})(.*?)((?-i:""")))", true, U"\"\"\""},  // through groups passed once
      {R"((\{php\})(.*?)(\{/php\}))", false, U"{/php}"},
      {R"((<%doc>)(.*?)(</%doc>)(?s))", false, U"</%doc>"},
      {R"((?i)ab--)", false, U"--"},           // letters fold from there on
      {R"(\$/((?!/\$).)*/\$)", false, U"/$"},
      {R"((?=--)x)", false, U""},              // a look-ahead holds no text
      {"(?x)- - # the closing text\n", false, U"--"},  // blanks and comments are no text
      {R"((?:--)?x)", false, U""},             // an optional group
      {R"((?:--|x)y)", false, U""},            // a group of alternatives
      {R"((x)\1--)", false, U"--"},           // a back-reference leaves it required
      {R"((<%(?=.*?</%)\w+)(.*?)(>)(.*?)(</%\2\s*>)(?s))", false, U"</%"},
      {R"((x)\1(*ACCEPT)--)", false, U""},    // a verb can end the match first
      {R"(--+)", false, U""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Facts::Learn(c.pattern, c.caseless ? "i" : "").RequiredText(), c.want)
        << c.pattern << " " << c.caseless;
}

TEST(RegexTest, LineStartsAreThoseOfEveryAlternative) {
  const std::pair<const char*, bool> cases[] = {
      {"^#.*", true},  {"^(a|b)", true}, {"^[|)]x", true}, {"^\\|x", true}, {"^[[:alpha:]|]", true},
      {"^a|b", false}, {"(^a)", true},   {"a^", false},    {"^a)(", true},  // as the engine wraps it: (?:^a)() {"^?a", false},
      {"(?:(?=x)|^)a", false},
  };
  for (const auto& [pattern, lineStart] : cases)
    EXPECT_EQ(Facts::Learn(pattern, "m").LineStart(), lineStart) << pattern;
}

TEST(RegexTest, LeadingRunsAreFoundOnlyWhereTheyHold) {
  struct Case {
    const char* pattern;
    bool run;
    const char* members;  // some characters of the run's class
    bool lineStart = false;
    const char* follow = nullptr;  // the characters that may follow the run, if known
  } cases[] = {
      {"\\s*x", true, " \n\t", false, "x"},
      {"(\\s*)(x)", true, " \n", false, "x"},
      {"([a-z]\\w*)(\\s*)(\\()", true, "a_9", false, " \t\n("},
      {"(?i)\\s+(?:ab|c)", true, " ", false, "aAcC"},
      {"\\w+::", true, "a_9", false, ":"},
      {"(?i)(?-i:\\s+)x", true, " ", false, "xX"},  // flags hold where they are set
      {"(a*)(a=)", true, "a"},         // what follows may be the run's: no follow set
      {"(.*?)(\\s*)(=)", true, "a =#"},
      {"^\\s*%", true, "\n ", true, "%"},
      {"\\s+x", true, " ", false, "x"},
      {"[a-z]{2,}:", true, "az", false, ":"},
      {"(?i)[a-z]*x", true, "aZ"},
      {"(?P<n>\\w+)=", true, "a_9", false, "="},
      {"(?:\\s*)+x", false, ""},
      {"\\s{1,3}x", false, ""},
      {"\\s?x", false, ""},
      {"(\\s*)\\1x", false, ""},
      {"^(\\s*)(-)( .+\\n(?:\\1 .+\\n)+)", true, " \n", true, "-"},
      {"\\s*x|y", false, ""},
      {"(\\s*x|y)z", false, ""},
      {"(\\s*)?x", false, ""},
      {"(?=\\s*x)", false, ""},
      {"x\\s*", true, " \n"},
      {"(?x) \\s* x  # blanks are no part of it\n", true, " ", false, "x"},
      {"(?x) \\s* \\#  x", true, " ", false, "#"},
      {"\\s*\\Kx", false, ""},
      {"(?>\\s*)x", false, ""},
      {"([a-z]\\w*)(\\s+)", true, "a_9", false, " \n"},
      {"#.*\\n", true, "# a", false, "\n"},
      {"a\\s?x", false, ""},
      {"a?\\s*x", false, ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Pattern::Compile(std::string("\\G(?:") + c.pattern + ")")) << c.pattern;
    const Facts facts = Facts::Learn(c.pattern, "m");
    const auto* run = facts.LeadingRun();
    ASSERT_EQ(run != nullptr, c.run) << c.pattern;
    if (!run) continue;
    for (const char* m = c.members; *m; ++m) EXPECT_TRUE(run->test(*m)) << c.pattern << " " << *m;
    EXPECT_EQ(facts.RunAtLineStart(), c.lineStart) << c.pattern;
    const auto* follow = facts.RunFollow();
    ASSERT_EQ(follow != nullptr, c.follow != nullptr) << c.pattern;
    if (follow) {
      EXPECT_TRUE((*follow & *run).none()) << c.pattern;
    }
    for (const char* f = c.follow; f && *f; ++f) EXPECT_TRUE(follow->test(*f)) << c.pattern;
  }
}

TEST(RegexTest, KeyedBodiesAreFoundOnlyWhereTheyHold) {
  const struct {
    const char* pattern;
    bool keyed;
  } cases[] = {
      {R"re((?s)(\$)([^$]*)(\$)(.*?)(\$)(\2)(\$)(\s+)(LANGUAGE)?)re", true},
      {R"re((?i)^( *#\+begin_)(\w+)( *\n)([\w\W]*?)(^ *#\+end_\2)( *$))re", true},
      {R"re(\[(=*)\[(?s:.*?)\]\1\])re", true},
      {R"re((=)(x*)(x?)(=)(?s:.*?)\2=)re", false},      // the opener matches in two ways
      {R"re((?i)(=)(x*)(X)(?s:.*?)\2=)re", false},      // "X" is one of x*'s
      {R"re((x+)(?s:.*?)\1)re", false},                 // the body may take what x+ would
      {R"re((=)(x*)(=)(?s:.*?)(=)\4)re", false},         // a group of the rest's own
      {R"re((=)(x*)(=)((?s:.*?))\4)re", false},         // the body's group
      {R"re((=)(x*)(=)(?s:.*?)\G\2)re", false},
      {R"re((=)(x*)(=)(?s:.*?)(?1)\2)re", false},
      {R"re(((=)(x*)(=)(?s:.*?)\3))re", false},         // its groups numbered from 2
      {R"re((=)(x*)(=)(?:.*?)\2)re", false},             // a body without newlines
      {R"re(#<<(.+)\n(^(?!\1$).*$\n)*^\1$)re", true},     // whole lines up to the closing one
      {R"re(#<<(.+) (^(?!\1$).*$\n)*^\1$)re", false},      // the lines walked from mid-line
      {R"re(#<<(.+)\n(^(?!\1).*$\n)*^\1$)re", false},     // a closing line of another kind
      {R"re(#<<(.+)\n(^(?!\1$).*$\n)*^\1$x)re", false},   // more after the closing line
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Pattern::Compile(std::string("\\G(?:") + c.pattern + ")")) << c.pattern;
    EXPECT_EQ(Facts::Learn(c.pattern, "m").KeyedBody(), c.keyed) << c.pattern;
  }
}

// Calls f with every text of five characters over a small alphabet, which
// holds "é", a word character outside ASCII, and U+212A KELVIN SIGN, which
// a case-insensitive "k" matches.
template <class F>
void forEachShortText(F&& f) {
  const std::u32string alphabet = U" \n=xa%é<\u212A";
  std::u32string text;
  std::size_t count = 1;
  for (int i = 0; i < 5; ++i) count *= alphabet.size();
  for (std::size_t code = 0; code < count; ++code) {
    text.clear();
    for (std::size_t k = code, i = 0; i < 5; ++i, k /= alphabet.size())
      text.push_back(alphabet[k % alphabet.size()]);
    f(text);
  }
}

// A boundary written as one look beside a word character matches where the
// full boundary does.
TEST(AdaptTest, OneSidedBoundariesMatchAsFullOnesDo) {
  const std::string w = R"([\p{L}\p{Mn}\p{Nd}\p{Pc}\x{200C}\x{200D}])";
  const std::string full = "(?:(?<=" + w + ")(?!" + w + ")|(?<!" + w + ")(?=" + w + "))";
  const char* patterns[] = {
      "\\bxa\\b", "\\b(xa|ax|a|xx)\\b", "(?i)\\bXA\\b", "\\ba", "x\\b", "=\\bx|a\\b",
      "(?i)\\b(k|ka|xk|ak)\\b",
  };
  for (const char* pattern : patterns) {
    std::string flat = std::string("\\G(?:") + pattern + ")";
    for (std::size_t at; (at = flat.find("\\b")) != std::string::npos;) flat.replace(at, 2, full);
    auto one = Pattern::Compile(std::string("\\G(?:") + pattern + ")");
    auto two = Pattern::CompileAdapted(flat);
    ASSERT_TRUE(one && two) << pattern;
    Matcher m1((*one)->CaptureCount()), m2((*two)->CaptureCount());
    forEachShortText([&](const std::u32string& text) {
      for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const bool a = m1.Match(**one, text, pos), b = m2.Match(**two, text, pos);
        ASSERT_EQ(a, b) << pattern << " at " << pos;
        if (a) {
          ASSERT_EQ(m1.End(0), m2.End(0)) << pattern << " at " << pos;
        }
      }
    });
  }
}

// Calls f with every text of eight characters over an alphabet of four.
template <class F>
void forEachLongerText(std::u32string_view alphabet, F&& f) {
  std::u32string text;
  for (std::size_t code = 0; code < (1u << 16); ++code) {
    text.clear();
    for (std::size_t k = code, i = 0; i < 8; ++i, k /= 4) text.push_back(alphabet[k % 4]);
    f(text);
  }
}

// After each failure in the text, learnt as the engine learns it (from the
// character after a run, else from a clean failure), the positions the memo
// then rules out, each checked to be no match; gives how many there were.
std::size_t checkFailures(const Pattern& p, const Facts& facts, Matcher& m,
                          const std::u32string& text) {
  Outlook outlook(text);
  std::size_t ruledOut = 0;
  for (std::size_t pos = 0; pos + 1 < text.size(); ++pos) {
    Outlook::Memo memo;
    std::size_t end = Outlook::kUnknown;
    if (facts.RunFollow() && !outlook.FollowsRun(facts, pos, end)) {
      outlook.NotFollowedAt(facts, memo, pos, end);
    } else {
      if (m.Match(p, text, pos) || m.EngineError()) continue;
      outlook.FailedAt(facts, memo, pos, end);
    }
    for (std::size_t next = pos + 1; next < text.size(); ++next) {
      if (!outlook.RulesOut(facts, memo, next)) continue;
      ++ruledOut;
      EXPECT_FALSE(m.Match(p, text, next)) << " at " << next << " after " << pos;
    }
  }
  return ruledOut;
}

// Where a closing text rules a pattern out (it does not occur again),
// the pattern does not match, back-references or not.
TEST(RegexTest, AClosingTextThatDoesNotFollowRulesOutNoMatch) {
  const char* patterns[] = {"(x)\\1=a", "(<%(?=.*?a=)\\w+)(.*?)(=)(.*?)(a=\\2\\s*<)(?s)",
                            "(x|%)(?:=\\1)?<a", "=a(x)\\1"};
  for (const char* pattern : patterns) {
    auto p = Pattern::Compile(std::string("\\G(?m)(?:") + pattern + ")");
    ASSERT_TRUE(p) << pattern;
    const Facts facts = Facts::Learn(pattern, "m");
    ASSERT_FALSE(facts.RequiredText().empty()) << pattern;
    SCOPED_TRACE(pattern);
    Matcher m((*p)->CaptureCount());
    std::size_t ruledOut = 0;
    forEachShortText([&](const std::u32string& text) {
      Outlook outlook(text);
      Outlook::Memo memo;
      for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (!outlook.RulesOut(facts, memo, pos)) continue;
        ++ruledOut;
        EXPECT_FALSE(m.Match(**p, text, pos)) << " at " << pos;
      }
    });
    EXPECT_GT(ruledOut, 0u) << pattern;
  }
}

// A class every match takes a character of, after the repetitions that
// make one try costly: where none follows far enough, the rule is out.
TEST(RegexTest, ARequiredClassThatDoesNotFollowRulesOutNoMatch) {
  struct Case {
    const char* pattern;
    std::size_t from;
  } cases[] = {
      {"^(%)(\\s*)(<.*?>)?(\\s*)([ax]\\w*:?)", 1},
      {"(\\s*)(=?)(\\s*)[xa]", 0},
      {"(?i)(\\s*)(%)(\\s*)[k=]", 1},  // and KELVIN SIGN
      {"(.*)(=*)<[é<]", 1},
      {"(?:x|=)(?:a*)=*(?=%)[^ \\n=]", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    auto p = Pattern::Compile(std::string("\\G(?m)(?:") + c.pattern + ")");
    ASSERT_TRUE(p);
    const Facts facts = Facts::Learn(c.pattern, "m");
    ASSERT_NE(facts.RequiredClass(), nullptr);
    EXPECT_EQ(facts.RequiredClassFrom(), c.from);
    Matcher m((*p)->CaptureCount());
    std::size_t ruledOut = 0;
    forEachShortText([&](const std::u32string& text) {
      Outlook outlook(text, 0);
      Outlook::Memo memo;
      for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (!outlook.RulesOut(facts, memo, pos)) continue;
        ++ruledOut;
        EXPECT_FALSE(m.Match(**p, text, pos)) << " at " << pos;
      }
    });
    EXPECT_GT(ruledOut, 0u);
  }
  // One repetition without bound makes no try costly; a class of all ASCII
  // rules out little; a literal is the required character's.
  for (const char* pattern :
       {"(\\s*)=[xa]", "(\\s*)(=*)[\\s\\S]", "(a+)\\1\\s*=*[xa]", "(\\s*)(=*)x"})
    EXPECT_EQ(Facts::Learn(pattern, "").RequiredClass(), nullptr) << pattern;
}

// What the engine concludes from a clean failure of a pattern with a
// leading run or a lazy body, checked on every text of a small alphabet:
// wherever the call's memo then rules the pattern out, it does not match.
TEST(RegexTest, AFailureAtTheStartOfARunIsAFailureAlongIt) {
  const char* patterns[] = {"(\\s*)x",        "(.*?)(\\s*)(=)", "^\\s*%",
                            "[a ]+(?<=a)x",   "(\\s*)(x|=)",    "(?s).*?=\\s*$",
                            "\\s+(?=x)",      "( *)(=|$)",      "([a%]\\w*)(\\s+)",
                            "^=\\s*x",        "x[ =]*a",        "([a%]\\w*)\\s*(?:=|%x)",
                            "\\w+(?=\\s)\\s", "(?i)^ *(?:X)",   "(?x) [a\\ ]* = # comment\n",
                            "(?i)([a-k]\\w*)(\\s+)", "[^\\s=]+(?=[\\s=])", "\\S+\\s+",
                            "(?i)[k%]+=",     "(é[^<]*)(<)",
                            // runs before a back-reference
                            "(\\s*)x\\1=",   "^(\\s*)(x|%)(=(?:\\1 =)+)", "([a%]\\s*)(=)\\1",
                            // lazy bodies after an opener
                            "x=.*?a",         "(?s)x%.*?(?:a|<)", "x(?:=)?%(?:.|\\n)*?<",
                            "%[x=][^\\n]*?a\\s", "(?i)(%)(x)[\\s\\S]*?(?<=a)=", "<(?:=|é)?(?:.|\\n)+?x$"};
  for (const char* pattern : patterns) {
    auto p = Pattern::Compile(std::string("\\G(?m)(?:") + pattern + ")");
    ASSERT_TRUE(p) << pattern;
    const Facts facts = Facts::Learn(pattern, "m");
    ASSERT_TRUE(facts.LeadingRun() || facts.LazyBody()) << pattern;
    SCOPED_TRACE(pattern);
    Matcher m((*p)->CaptureCount());
    std::size_t ruledOut = 0;
    forEachShortText(
        [&](const std::u32string& text) { ruledOut += checkFailures(**p, facts, m, text); });
    EXPECT_GT(ruledOut, 0u) << pattern;
  }
}

// The facts of a lazy body and of a string of escapes reach to the end of
// a line or of the text, or of the string's body: longer texts over fewer
// characters, with openers of one length and of several.
TEST(RegexTest, ALazyBodyThatFailedFailsWhereItReachesNoFurther) {
  const struct {
    const char* pattern;
    std::u32string_view alphabet;
  } cases[] = {
      {"x=.*?a", U"x=a\n"},
      {"x(?:==)?=(?:.|\\n)*?a", U"x=a\n"},
      {"x=[^\\n]*?a\\n", U"x=a\n"},
      {"(?s)x=.+?=a", U"x=a\n"},
      {"(?:x|==)=(?:.|\\n)*?xa", U"x=a\n"},
      {"x=(\\n|[\\w\\W]*?[^a]\\n)", U"x=a\n"},
      {"x(?:a\\n)?=(\\n|(?:.|\\n)*?[^a]\\n)", U"x=a\n"},
      {"(?:x|==)(=a|[\\s\\S]+?a=)", U"x=a\n"},
      {R"re("(?:\\.|[^\\\n"])*")re", U"\"\\x\n"},
      {R"re(`(\\\\|\\[^\\]|[^`\\])*`)re", U"`\\x\n"},
      {R"re("([^"\\]+|\\.)*"x)re", U"\"\\x\n"},
      {R"re((?s)"(\\\\|\\.|[^"\\])*?"\n)re", U"\"\\x\n"},
      {R"re('(?:\\[x']|[^'\\\n])*')re", U"'\\x\n"},
      {R"re(x?"(?:\\.|[^\\"])*"\n)re", U"\"\\x\n"},
      // escapes of several lengths, and of any length
      {R"re('(?:\\[x']|\\u[ux]{2}|[^'\\\n])*')re", U"'\\ux"},
      {R"re((?s)"(\\\\|\\[0-7]+|\\.|[^"\\])*")re", U"\"\\0x"},
      {R"re("(?:\\x[0-9]+\\|\\[x"]|[^\\"])*")re", U"\"\\x0"},
      // overlapping alternatives, openers of several characters or classes
      {R"re([qr]?"(\\\\|\\"|[^"])*"[c]?)re", U"\"\\qc"},
      {R"re(:'(\\\\|\\'|[^'])*')re", U":'\\x"},
      {R"re(<<[^>]*>>)re", U"<>x\n"},
      {R"re(x(?:[x=]|\s)+?(?:\s|=)x)re", U"x= \n"},
      // a quote that may begin a piece: the reading is followed piece by piece
      {R"re(@"(""|[^"])*")re", U"@\"\\x"},
      {R"re("(?:\\"x|[^"])*"\n)re", U"\"\\x\n"},
      {R"re("(?:\\["x]{2}|[^"\\])*"\n)re", U"\"\\x\n"},
      // the unrolled loop, in a group and alone, and as one alternative
      {R"re("([^"\\]*(?:\\.[^"\\]*)*)")re", U"\"\\x\n"},
      {R"re((?:`[^`\\]*(?:\\.[^`\\]*)*`)|(?:[a-z][\w.]*))re", U"`\\x."},
      {R"re(((?:`[^`\\]*(?:\\.[^`\\]*)*`)|(?:[a-z.][\w.]*))\s*(?=\())re", U"`\\x("},
      // two strings, each the other's other alternative
      {R"re("(?:\\.|[^\\"])*"|'(?:\\.|[^\\'])*'x)re", U"\"'\\x"},
      {R"re((?|(")(?:(\\?+).)*?"|(')(?:(\\?+).)*?'))re", U"\"'\\\n"},
      // no opener: the body begins the pattern
      {R"re(([^'\\]|\\.)*')re", U"'\\x\n"},
      // bodies closed by what their opener took
      {R"re((=)(x*)(=)(?s:.*?)(=)(\2)(=)(\s+)a)re", U"=xa "},
      {R"re((=)([ax]*)(=)(?s:.*?)(\2)(=)\n)re", U"=ax\n"},
      {R"re(^(=)(x+)( *\n)([\w\W]*?)(^=\2)( *$))re", U"=x \n"},
      {R"re((?i)^(=)(x+)(\n)([\w\W]*?)(^=\2)$)re", U"=xX\n"},
      {R"re(\[(=*)\[(?s:.*?)\]\1\])re", U"[]=x"},
      {R"re(=(x+)\n(^(?!\1$).*$\n)*^\1$)re", U"=x\na"},
  };
  for (const auto& [pattern, alphabet] : cases) {
    auto p = Pattern::Compile(std::string("\\G(?m)(?:") + pattern + ")");
    ASSERT_TRUE(p) << pattern;
    const Facts facts = Facts::Learn(pattern, "m");
    ASSERT_TRUE(facts.LazyBody() || facts.EscapeString() || facts.KeyedBody()) << pattern;
    SCOPED_TRACE(pattern);
    Matcher m((*p)->CaptureCount());
    std::size_t ruledOut = 0;
    forEachLongerText(alphabet, [&](const std::u32string& text) {
      ruledOut += checkFailures(**p, facts, m, text);
    });
    EXPECT_GT(ruledOut, 0u) << pattern;
  }
}

// The engine's own walk over a text, with its decision: positions only
// grow, the index passes over a rule that cannot begin with the character,
// the decision passes over more, takes a run it read or gives the form to
// try, and each clean failure is told to it. A rule passed over is checked
// to be no match, a run read to end where the engine's match does. Gives
// how many tries were passed over.
std::size_t walkAsTheEngine(const Pattern& p, const Facts& facts, Matcher& m,
                            const std::u32string& text) {
  Outlook outlook(text);
  Outlook::Memo memo;
  std::size_t ruledOut = 0;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const std::size_t list = Outlook::ListOf(text[pos]);
    const Facts::CharSet* second = nullptr;
    const uint8_t checks = Outlook::ChecksIn(facts, p.CaptureCount() != 0, list, second);
    const Outlook::Verdict v = Outlook::MayStartInList(facts, list)
                                   ? outlook.Decide(facts, checks, second, &memo, pos)
                                   : Outlook::Verdict{Outlook::Verdict::kSkip};
    const bool matched = m.Match(p, text, pos) && m.Start(0) == pos;
    if (v.kind == Outlook::Verdict::kSkip) {
      ++ruledOut;
      EXPECT_FALSE(matched) << " at " << pos;
    } else if (v.kind == Outlook::Verdict::kMatched) {
      EXPECT_TRUE(matched && m.End(0) == v.end) << " at " << pos;
    } else if (!(v.pattern ? m.Match(*v.pattern, text, pos) : matched) && !m.EngineError()) {
      outlook.Failed(facts, checks, &memo, pos, v);
    }
  }
  return ruledOut;
}

// A body of one class after an opener, optional parts before a run, and
// alternations with facts of their own, walked as the engine walks them
// over every text of eight characters of four: each clean failure is
// learnt in turn, so that what several failures teach together is checked.
TEST(RegexTest, WhatFailuresTeachTogetherRulesOutNoMatch) {
  enum Fact { kClassBody, kPrefixable, kAlternatives };
  const struct {
    const char* pattern;
    Fact fact;
    std::u32string_view alphabet;
  } cases[] = {
      {"%[=x][^a<]+[a<]", kClassBody, U"%=xa"},
      {"x=[^a]*a", kClassBody, U"x=a\n"},
      {"(%x)([^=\\n]+?)(=)", kClassBody, U"%x=\n"},
      {"(?i)%=[^k]*=", kClassBody, U"%=k\u212A"},
      {"x(?<=x)[^=]+(?=a)", kClassBody, U"x=a "},
      {"%a[^a]+x", kClassBody, U"%ax="},  // the opener ends outside the body's class
      {"(x|%)?(a+=|a*<)", kPrefixable, U"x%a="},
      {"=?[a ]+x", kPrefixable, U"=a x"},
      {"(=|%)?(a+x?|a*xa+|a+x a*)(?=%)", kPrefixable, U"=ax%"},
      {"(?i)(?:%)?(?:[a-k]+<|k*=)", kPrefixable, U"k\u212A=%"},
      {"(a=)?([a%]+x|[a%]*<)", kPrefixable, U"%a=x"},  // "a" may begin the optional part
      {"%x.*?a|%=|<.*\\n", kAlternatives, U"%x<a"},
      {"%x.*?a|%=|<.*\\n", kAlternatives, U"%<a\n"},
      {"(^.{2}x.*\\n|^.{2}|%=.*\\n)", kAlternatives, U"%=x\n"},
      {"x\\s.*?\\sa|x=.*?a|%|=[^a]+a", kAlternatives, U"x =a"},
      {"(?i)k.*?=|a\\s+x|a+<", kAlternatives, U"ka=\u212A"},
      {"(?s)x.*?a|=\\s*x", kAlternatives, U"x=a\n"},
      {"(^.{2}[x=].*\\n|^.{2}|[%x]=.*\\n)", kAlternatives, U"%=x\n"},
      {"\\s=.*?a|%|x\\s*<", kAlternatives, U" =a%"},
      {"(?i)[%x]=[^k]*=", kClassBody, U"%=k\u212A"},
  };
  for (const auto& [pattern, fact, alphabet] : cases) {
    auto p = Pattern::Compile(std::string("\\G(?m)(?:") + pattern + ")");
    ASSERT_TRUE(p) << pattern;
    const Facts facts = Facts::Learn(pattern, "m");
    // Where a string of escapes (an opener, a body of any pieces) takes the
    // pattern first, the row checks that fact's memo instead.
    EXPECT_TRUE(facts.EscapeString() || (fact == kClassBody      ? facts.ClassBody()
                                         : fact == kPrefixable ? facts.Prefixable() != nullptr
                                                               : facts.Alternatives()))
        << pattern;
    SCOPED_TRACE(pattern);
    Matcher m((*p)->CaptureCount());
    std::size_t ruledOut = 0;
    forEachLongerText(alphabet, [&](const std::u32string& text) {
      ruledOut += walkAsTheEngine(**p, facts, m, text);
    });
    EXPECT_GT(ruledOut, 0u) << pattern;
  }
}

// Where the optional part that ends a pattern can no longer match, the form
// without it gives the same match, group by group.
// A pattern that is one class repeated, or one character of a few classes,
// is read without the engine; over every short text (with é and KELVIN SIGN,
// which caseless classes take) its run ends where the engine's match does.
TEST(RegexTest, AWholeRunEndsWhereTheEnginesMatchDoes) {
  const struct {
    const char* pattern;
    bool whole;
  } cases[] = {
      {"\\s+", true},         {"[^\\\\\\s]+", true}, {".", true},
      {".|\\n", true},        {"(?i)[k]+", true},     {"[a-z]{2,3}", true},
      {"(?s).*", true},        {"\\w*", true},         {"(?:[%<]+)", true},
      {"(?i)é|=", true},       {"[^a]++", true},       {"x", true},
      {"a+?", false},          {"(a)+", false},        {"a+b", false},
      {"\\s+|ab", false},      {"(?:a|b)+", false},    {"\\bx+", false},
      {"^\\s+", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    const Facts facts = Facts::Learn(c.pattern, "m");
    ASSERT_EQ(facts.WholeRun(), c.whole);
    if (!c.whole) continue;
    auto p = Pattern::Compile(std::string("\\G(?m)(?:") + c.pattern + ")");
    ASSERT_TRUE(p);
    Matcher m((*p)->CaptureCount());
    forEachShortText([&](const std::u32string& text) {
      Outlook outlook(text);
      for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const bool matched = m.Match(**p, text, pos) && m.Start(0) == pos;
        ASSERT_EQ(outlook.WholeRunEnd(facts, pos), matched ? m.End(0) : Outlook::kNone)
            << " at " << pos;
      }
    });
  }
}

TEST(RegexTest, APatternWithoutItsTailMatchesAsItDoesWhereTheTailCannot) {
  const char* patterns[] = {"%\\s*(x\\w*)(\\s*<[^=]*=)?", "(x|a)((?:\\s*%?\\w+=\\w+)*)",
                            "(?i)x(?:a+|%)(?:k\\s*<+)?",   "a(?:(%)\\s*<.*?=)*?",
                            "(?:(x)+(<[a=]*%)?)",             "x*(<[a%]*=)?"};
  for (const char* pattern : patterns) {
    auto p = Pattern::Compile(std::string("\\G(?m)(?:") + pattern + ")");
    ASSERT_TRUE(p) << pattern;
    const Facts facts = Facts::Learn(pattern, "m");
    ASSERT_TRUE(facts.HasTail() && facts.WithoutTail()) << pattern;
    const Pattern& without = *facts.WithoutTail();
    ASSERT_EQ(without.CaptureCount(), (*p)->CaptureCount()) << pattern;
    SCOPED_TRACE(pattern);
    Matcher m((*p)->CaptureCount()), n((*p)->CaptureCount());
    std::size_t asked = 0;
    forEachShortText([&](const std::u32string& text) {
      Outlook outlook(text);
      for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (!outlook.TailFails(facts, pos)) continue;
        ++asked;
        const bool matched = m.Match(**p, text, pos);
        ASSERT_EQ(n.Match(without, text, pos), matched) << " at " << pos;
        for (uint32_t g = 0; matched && g <= (*p)->CaptureCount(); ++g) {
          EXPECT_EQ(n.Start(g), m.Start(g)) << " at " << pos << ", group " << g;
          EXPECT_EQ(n.End(g), m.End(g)) << " at " << pos << ", group " << g;
        }
      }
    });
    EXPECT_GT(asked, 0u) << pattern;
  }
}

// Where the facts alone rule a position out (line starts, first and second
// characters, the character after a run), the pattern does not match.
TEST(RegexTest, FollowersAndSecondCharactersNeverRuleOutAMatch) {
  const char* patterns[] = {
      "(\\s*)x",         "([a%]\\w*)(\\s*)(=)", "(?i)\\s+(?:x|=%)", "\\w+==",
      "^ *%",            "(?:(\\s*)(=))",       "([%]\\w*?)\\s+=",  "<!=",
      "(<)(/|=)",        "(?i)x[a=]",           "a\\s*x",           "<(?=x)\\w",
      "\\b(?:xa|x=|a%)\\b", "(?i)(?:XA|a<)",      "(x|a)?=",         "(?:x a?|=)+%",
      "x{2,3}|=",        "(?:xa|<)*=",          "(a*x|%)+=",       "(?=x)xa|<",
      "(?<=a)x%|a=",     "[xa]\\w+",            "x(?:a|\\s)*<",     "é=|x=",
      "(?i:X)a",         "(?:(?:a?|%)*x)=",     "x$|xa",           "(?m)^x=|a\\n",
      "\\bx\\B(?:a|=)",  "(?:x|\\w)(?!a)=",     ".x",              "(?s).a",
      "[^x]a",           "(x)(?:a|)(%)",        "\\W\\w",            "(?i)é[xa]|x",
      "x\\%|\\<a|.\\.",   "[ax]\\s|=\\S",        "(?i)[A-X]a|\\w%",    "\\d|\\D=",
      "[a-x]\\W|%",      "x(?=a|=)|%(?=(?:a|<)x)", "(?:(?=x)|=)a",   "(?=[xa]?)a=",
      "(?x) x \\  a | =  # comment\n",
      "(?i)(?:ka|x=)",   "[a-z]\\w|\\p{L}=",   "(?=\\w)[^a]|%x",   "(?:é|(?i:k))=",
      "(?!é)\\w=",       "(?:a?|(?=é))\\w<",
      "(?i)(?:ak|xé|ka)", "é(?i:k)|<é",          "[xa]é|\\x{212a}a", "(?i)k\\w|é[^a]",
  };
  for (const char* pattern : patterns) {
    auto p = Pattern::Compile(std::string("\\G(?m)(?:") + pattern + ")");
    ASSERT_TRUE(p) << pattern;
    const Facts facts = Facts::Learn(pattern, "m");
    Matcher m((*p)->CaptureCount());
    std::size_t ruledOut = 0;
    forEachShortText([&](const std::u32string& text) {
      Outlook outlook(text);
      for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (!outlook.CannotStartAt(facts, pos)) continue;
        ++ruledOut;
        EXPECT_FALSE(m.Match(**p, text, pos)) << pattern << " at " << pos;
      }
    });
    EXPECT_GT(ruledOut, 0u) << pattern;
  }
}

// Outside ASCII, a second character of ASCII letters is ruled out, but for
// the caseless partners of "k" and "s"; one of a class outside ASCII is not.
TEST(RegexTest, SecondCharactersOutsideAsciiAreThoseTheItemsTake) {
  struct Case {
    const char* pattern;
    char32_t first;  // 128: any character outside ASCII
    char32_t second;
    bool mayFollow;
  } cases[] = {
      {"(?i)(?:sa|ks)", U'k', U'\u017F', true},  // LONG S is a caseless "s"
      {"(?i)(?:sa|ks)", U'k', U'中', false},       // which has a slot of its own
      {"(?i)(?:sa|ks)", U'k', U'é', false},
      {"(?i)(?:sa|ks)", U's', U'\u017F', false},
      {"(?i)(?:sa|ks)", 128, U'a', true},         // after LONG S or KELVIN SIGN
      {"(?i)(?:sa|ks)", 128, U'\u212A', false},
      {"(?i)(?:sa|ks)", 128, U'\u017F', true},   // "ks" as KELVIN SIGN and LONG S
      {"(?i)(?:sa|k\\w)", U'k', U'中', true},   // a class may take any later character
      {"(?i)(?:sa|ks)", 128, U'è', false},
      {"(?:sa|ks)", U'k', U'é', false},
      {"xé|y", U'x', U'é', true},
      {"xé|y", U'x', U'è', false},
      {"x\\w", U'x', U'è', true},
      {"x[ab]", U'x', U'è', false},
      {"é[ab]", 128, U'è', false},
      {"\\w[^a]", 128, U'è', true},
  };
  for (const auto& c : cases) {
    const Facts facts = Facts::Learn(c.pattern, "");
    const auto* second = facts.SecondCharsAfter(c.first);
    ASSERT_NE(second, nullptr) << c.pattern;
    EXPECT_EQ(second->Holds(c.second), c.mayFollow)
        << c.pattern << " after U+" << std::hex << static_cast<uint32_t>(c.first) << " U+"
        << static_cast<uint32_t>(c.second);
  }
}

// Second characters by first: a keyword list is passed over at "a" unless
// one of its "a" words' second letters follows.
TEST(RegexTest, SecondCharactersFollowTheFirst) {
  struct Case {
    const char* pattern;
    char first;
    const char* second;  // nullptr: nothing known
  } cases[] = {
      {"\\b(and|as|assert|break)\\b", 'a', "ns"},
      {"\\b(and|as|assert|break)\\b", 'b', "r"},
      {"\\b(and|as|assert|break)\\b", 'c', ""},  // no match begins with "c"
      {"(?i)(?:if|in)\\b", 'I', "fFnN"},
      {"a|ab", 'a', nullptr},                    // a match may end after "a"
      {"(?:ab?|c)+c", 'a', "abc"},
      {"x{2,3}y|z", 'x', "x"},
      {"x{1,3}y|z", 'x', "xy"},
      {"(?:a(?=b)|c)d", 'a', "b"},               // a look-ahead stands for what it needs
      {"(?:a(?<=b)|c)d", 'a', "d"},              // other assertions for nothing
      {"(?:(?:b?|d)*a)c", 'a', "c"},
      {"(?:(?:b?|d)*a)c", 'b', "abd"},
      {"\\s*x|y", 'x', nullptr},
      {"(a)\\1|b", 'a', nullptr},              // not read
      {":(?:\\[\\]|\\.|\\*\\*)", ':', "[.*"},
      {"(?i)[a-c]x|\\sy|\\w_|\\D9|[0-2q]z", 'B', "xX_9"},
      {"(?i)[a-c]x|\\sy|\\w_|\\D9|[0-2q]z", '\v', "yY9"},
      {"(?i)[a-c]x|\\sy|\\w_|\\D9|[0-2q]z", '\r', "yY9"},
      {"(?i)[a-c]x|\\sy|\\w_|\\D9|[0-2q]z", '1', "_zZ"},
      {"(?i)[a-c]x|\\sy|\\w_|\\D9|[0-2q]z", 'Q', "_9zZ"},
      {"[a-c]x|\\S_|\\W9", 'C', "_"},
      {"[a-c]x|\\S_|\\W9", '-', "_9"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Pattern::Compile(std::string("\\G(?:") + c.pattern + ")")) << c.pattern;
    const Facts facts = Facts::Learn(c.pattern, "");
    const auto* second = facts.SecondCharsAfter(static_cast<unsigned char>(c.first));
    ASSERT_EQ(second != nullptr, c.second != nullptr) << c.pattern << " after " << c.first;
    if (!second) continue;
    std::bitset<128> want;
    for (const char* k = c.second; *k; ++k) want.set(static_cast<unsigned char>(*k));
    EXPECT_EQ(second->ascii, want) << c.pattern << " after " << c.first;
  }
}

}  // namespace
}  // namespace platform::regex
