#include "renderjson.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/utf8.h"
#include "service.h"

namespace tinteld {
namespace {

TEST(DecodeRenderRequest, Accepts) {
  struct Case {
    std::string body;
    renderRequest want;
  } cases[] = {
      {R"({"language":"py","style":"vim","text":"x","classes":true})", {"py", "vim", "x", true}},
      {R"({"Language":"Go","TEXT":"t","lang":"ignored","extra":[1,2]})", {"Go", "", "t", false}},
      // An exact key wins over one that only matches without regard to case.
      {R"({"language":"exact","LANGUAGE":"folded"})", {"folded", "", "", false}},
      {R"({"LANGUAGE":"folded","language":"exact"})", {"exact", "", "", false}},
      {R"({"text":null,"classes":null})", {"", "", "", false}},
      {R"({"text":"first"} {"text":"second"})", {"", "", "first", false}},
      {R"({"text":"first"} garbage)", {"", "", "first", false}},
      {"{\"text\":\"a\xff\"}", {"", "", "a\xEF\xBF\xBD", false}},
      // Escapes; a surrogate pair is one character, a lone one none.
      {R"({"text":"\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00\ud800x"})",
       {"", "", "\"\\/\b\f\n\r\té😀\xEF\xBF\xBDx", false}},
      // Ignored values are read, never converted.
      {R"({"n":1e400,"m":-0.5E-3,"a":[{},[],{"b":[true,false,null]}],"text":"t"})",
       {"", "", "t", false}},
      // Ignored keys may hold what no double holds, and any nesting up to 500.
      {R"({"x":1e400,"text":"a"})", {"", "", "a", false}},
      {R"({"x":[-1E+999,{"y":1e400}],"text":"1e400","z":1e-400})", {"", "", "1e400", false}},
      {"{\"x\":" + std::string(400, '9') + ",\"text\":\"a\"}", {"", "", "a", false}},
      {"{\"x\":" + std::string(499, '[') + std::string(499, ']') + ",\"text\":\"a\"}",
       {"", "", "a", false}},
  };
  for (const auto& c : cases) {
    auto got = decodeRenderRequest(c.body);
    ASSERT_TRUE(got) << c.body << ": " << got.error();
    ASSERT_TRUE(*got) << c.body;
    EXPECT_EQ((*got)->Language, c.want.Language) << c.body;
    EXPECT_EQ((*got)->Style, c.want.Style) << c.body;
    EXPECT_EQ((*got)->Text, c.want.Text) << c.body;
    EXPECT_EQ((*got)->Classes, c.want.Classes) << c.body;
  }
  auto null = decodeRenderRequest(" null ");
  ASSERT_TRUE(null);
  EXPECT_FALSE(*null);
}

TEST(DecodeRenderRequest, Refuses) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "EOF"},
      {"  \n", "EOF"},
      {R"({"classes":"true"})", "cannot decode string into field \"classes\" of type bool"},
      {R"({"text":12})", "cannot decode number into field \"text\" of type string"},
      {R"(["text"])", "cannot decode array into a render request object"},
      {R"("text")", "cannot decode string into a render request object"},
  };
  for (auto [body, want] : cases) {
    auto got = decodeRenderRequest(body);
    ASSERT_FALSE(got) << body;
    EXPECT_EQ(got.error(), want) << body;
  }
  for (const char* bad :
       {"{", "{\"text\":}", "nonsense", "{\"text\":\"a\nb\"}", "{\"text\":\"\\x\"}", "{\"n\":01}",
        "{\"n\":1.}", "[1,]", "{\"text\":tru}", "{\"text\":12 \"a\"}", "{\"text\":1,"}) {
    auto got = decodeRenderRequest(bad);
    ASSERT_FALSE(got) << bad;
    EXPECT_NE(got.error().find("parse error"), std::string::npos) << got.error();
  }
  // A syntax error after a wrong type is the message: the value is read whole.
  auto both = decodeRenderRequest(R"({"text":1,"x":})");
  ASSERT_FALSE(both);
  EXPECT_NE(both.error().find("parse error"), std::string::npos) << both.error();
}

TEST(DecodeRenderRequest, HostileBodiesCostLittleAndSayLittle) {
  // Nesting far beyond the bound, in a key that would be ignored.
  std::string deep = "{\"x\":" + std::string(60000, '[') + "],\"text\":\"a\"}";
  auto got = decodeRenderRequest(deep);
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error(), "nesting too deep: more than 500 levels");
  // Huge numbers and texts are never quoted back.
  const std::string digits(100000, '7');
  for (const std::string& body : {"{\"text\":" + digits + "}", "{\"x\":" + digits + "x}",
                                  "[\"" + std::string(100000, 'a') + "\"" + digits}) {
    auto bad = decodeRenderRequest(body);
    ASSERT_FALSE(bad);
    EXPECT_LT(bad.error().size(), 80u) << bad.error();
  }
}

// Nesting is bounded where it costs (the stack, under a DOM) before it can
// hurt, and a message quotes no more than a few dozen bytes of the body.
TEST(DecodeRenderRequest, HostileBodies) {
  const std::string deep = "nesting too deep: more than 500 levels";
  const std::pair<std::string, std::string> cases[] = {
      {"{\"x\":" + std::string(500, '[') + std::string(500, ']') + "}", deep},
      {"{\"x\":" + std::string(60000, '[') + std::string(60000, ']') + ",\"text\":\"a\"}", deep},
      {std::string(60000, '['), deep},
      {R"({"text":1e400})", "cannot decode number into field \"text\" of type string"},
      {"{\"text\":" + std::string(100000, '9') + "}",
       "cannot decode number into field \"text\" of type string"},
  };
  for (const auto& [body, want] : cases) {
    auto got = decodeRenderRequest(body);
    ASSERT_FALSE(got) << body.substr(0, 40);
    EXPECT_EQ(got.error(), want) << body.substr(0, 40);
  }
  const std::pair<std::string, char> long_[] = {
      {"{\"x\":" + std::string(100000, '1') + "x}", '1'},
      {"{\"x\":\"" + std::string(100000, 'a'), 'a'},
      {"{\"x\":\"" + std::string(100000, 'a') + "\n\"}", 'a'},
      {"{\"x\":tru" + std::string(100000, 'e') + "}", 'e'},
  };
  for (const auto& [bad, filler] : long_) {
    auto got = decodeRenderRequest(bad);
    ASSERT_FALSE(got);
    EXPECT_NE(got.error().find("parse error"), std::string::npos) << got.error().substr(0, 200);
    EXPECT_EQ(got.error().find(std::string(40, filler)), std::string::npos)
        << got.error().substr(0, 300);
  }
}

// Texts as a JSON encoder writes them, raw UTF-8 or all escaped, come back
// whole from every alignment of the body: plain runs are read sixteen bytes
// at a time and must stop at each kind of byte that ends them.
TEST(DecodeRenderRequest, TextsComeBackWholeFromEveryAlignment) {
  const std::string pieces[] = {"\"",
                                "\\",
                                "/",
                                "\n",
                                "\r",
                                "\t",
                                "\x01",
                                "\x1f",
                                "\x7f",
                                "é",
                                "😀",
                                "\u2028",
                                "<>&",
                                "a",
                                std::string(15, 'b'),
                                std::string(16, 'c'),
                                std::string(17, 'd')};
  std::mt19937 rng(5);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1), len(0, 30);
  for (int round = 0; round < 600; ++round) {
    std::string text;
    for (std::size_t i = len(rng); i > 0; --i) text += pieces[pick(rng)];
    const bool ascii = round % 2;
    const std::string body = std::string(round % 32, ' ') +
                             "{\"text\":" + nlohmann::json(text).dump(-1, ' ', ascii) +
                             ",\"style\":\"s\"}";
    auto got = decodeRenderRequest(body);
    ASSERT_TRUE(got && *got) << body;
    ASSERT_EQ((*got)->Text, text) << body;
    ASSERT_EQ((*got)->Style, "s") << body;
  }
}

// A long text is decoded a part at a time into the room reserved for it:
// escapes and sequences across the parts' ends, and invalid bytes (each
// three bytes decoded) that outgrow the room.
TEST(DecodeRenderRequest, LongTextsComeBackWhole) {
  const std::pair<std::string, std::string> pieces[] = {
      {"\\u00e9", "é"}, {"\\ud83d\\ude00", "😀"}, {"\xff", "\xEF\xBF\xBD"},
      {"\\\"", "\""},   {"\\n", "\n"},           {"😀", "😀"},
      {"é", "é"},       {"\\u2028", "\u2028"},   {std::string(40, 'x'), std::string(40, 'x')}};
  std::mt19937 rng(11);
  for (const std::size_t only : {std::size(pieces), std::size_t{2}, std::size_t{1}}) {
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::string body = "{\"text\":\"", want;
    while (body.size() < 300000) {
      const auto& [encoded, decoded] = pieces[only < std::size(pieces) ? only : pick(rng)];
      body += encoded;
      want += decoded;
    }
    body += "\"}";
    auto got = decodeRenderRequest(body);
    ASSERT_TRUE(got && *got) << only;
    ASSERT_EQ((*got)->Text, want) << only;
  }
}

TEST(EncodeRenderResponse, OrderEscapesAndOmissions) {
  EXPECT_EQ(encodeRenderResponse({}), "{}\n");
  EXPECT_EQ(encodeRenderResponse({.Error = "EOF"}), "{\"error\":\"EOF\"}\n");
  EXPECT_EQ(encodeRenderResponse(
                {"", "<a href=\"x\">&amp;</a>\n\t\x01 \u2028\u2029 é", "Go", "color: #fff"}),
            "{\"html\":\"\\u003ca href=\\\"x\\\"\\u003e\\u0026amp;\\u003c/a\\u003e\\n\\t\\u0001 "
            "\\u2028\\u2029 é\",\"language\":\"Go\",\"background\":\"color: #fff\"}\n");
}

// The encoder as first written, one code point at a time: the reference the
// bulk encoder must match byte for byte.
void referenceString(std::string& out, std::string_view s) {
  out.push_back('"');
  for (std::size_t i = 0, n = 0; i < s.size(); i += n) {
    char32_t c = platform::utf8::Decode(s, i, n);
    char buf[8];
    if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&' || c == 0x2028 || c == 0x2029) {
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      out += buf;
    } else {
      platform::utf8::Append(out, c);
    }
  }
  out.push_back('"');
}

std::string referenceResponse(const renderResponse& r) {
  std::string out = "{";
  auto member = [&](const char* key, const std::string& value) {
    if (value.empty()) return;
    if (out.size() > 1) out.push_back(',');
    referenceString(out, key);
    out.push_back(':');
    referenceString(out, value);
  };
  member("error", r.Error);
  member("html", r.HTML);
  member("language", r.Language);
  member("background", r.Background);
  return out + "}\n";
}

TEST(EncodeRenderResponse, MatchesTheReferenceOnRandomAndHostileTexts) {
  // Pieces chosen to meet every branch: escapes at run edges, separators
  // whole and cut short, invalid and overlong bytes, long plain runs.
  const std::string pieces[] = {"<",
                                ">",
                                "&",
                                "\"",
                                "\\",
                                "\n",
                                "\r",
                                "\t",
                                "\x01",
                                "\x1f",
                                "\x7f",
                                "a",
                                "span style=\"color:#fff\"",
                                "\u2028",
                                "\u2029",
                                "\xE2\x80",
                                "\xE2",
                                "\xA8",
                                "\xE2\x80\xA7",
                                "é",
                                "\u00A8",
                                "\xff",
                                "\xC0\x80",
                                "\xED\xA0\x80",
                                "😀",
                                std::string(100, 'x')};
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1), len(0, 40);
  auto text = [&](bool valid = false) {
    std::string t;
    for (std::size_t i = len(rng); i > 0; --i) {
      std::string p = pieces[pick(rng)];
      if (!valid || platform::utf8::Valid(p)) t += p;
    }
    return t;
  };
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 3000; ++round) {
    // Valid and invalid UTF-8 in every member.
    renderResponse r{text(), text(round % 2 == 0), round % 3 ? text() : "", text()};
    if (round % 5 == 0) {  // random bytes, mostly invalid
      r.HTML.clear();
      for (std::size_t i = len(rng) * 4; i > 0; --i) r.HTML.push_back(static_cast<char>(byte(rng)));
    }
    if (round % 7 == 0) r.Error.clear();
    const std::string want = referenceResponse(r);
    ASSERT_EQ(encodeRenderResponse(r), want) << "round " << round;
  }
}

// The escape goes sixteen bytes at a time up to a byte to escape, then
// byte by byte: every length and alignment of markup, with and without
// separators and non-ASCII text.
TEST(EncodeRenderResponse, MatchesTheReferenceAtEveryLength) {
  const std::string unit = "<span style=\"color:#fff\">a\\b\tc\x01</span>\n" + std::string(20, 'x');
  std::string markup;
  while (markup.size() < 600) markup += unit;
  for (const std::string extra : {"", "é", "\u2028"}) {
    for (std::size_t n = 0; n <= markup.size(); ++n) {
      renderResponse r{"", markup.substr(0, n / 2) + extra + markup.substr(0, n - n / 2), "Go",
                       "color: #fff"};
      ASSERT_EQ(encodeRenderResponse(r), referenceResponse(r)) << n << " " << extra;
    }
  }
}

// Real replies: what the formatter makes of texts full of what JSON escapes,
// encoded as a record, and as the handler writes it with the escape made
// by the formatter itself.
TEST(EncodeRenderResponse, MatchesTheReferenceOnRenderedTexts) {
  std::string text;
  const std::string lines[] = {"s = \"a\\\"b\" + 'c\\td' # <tag> & more\n",
                               "if (x < 1 && y > 2) { printf(\"%s\\n\", \"é😀\"); }\r\n",
                               "<a href=\"x?y=1&amp;z=2\">link</a>\t\x01\x1f\n",
                               "key: 'it''s' \u2028 [\"\\u00e9\", 0x7f] -- 漢字 \x7f\n",
                               "body { color: #fff; } /* a > b */ @media (x<1) {}\n",
                               std::string(70, ' ') + "// " + std::string(50, '-') + "\n"};
  std::mt19937 rng(3);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(lines) - 1);
  for (int i = 0; i < 300; ++i) text += lines[pick(rng)];
  for (const char* lang : {"python", "c", "cpp", "css", "html", "json", "javascript", "go", "sql",
                           "yaml", "markdown", "bash", "nosuch"}) {
    for (bool classes : {false, true}) {
      for (const std::string& t : {text, text + "\u2029", std::string()}) {
        auto res = render({lang, "monokailight", t, classes});
        ASSERT_TRUE(res) << lang;
        const std::string want = referenceResponse(*res);
        ASSERT_EQ(encodeRenderResponse(*res), want) << lang << classes;
        platform::httpserver::Request r;
        r.Body =
            nlohmann::json(
                {{"language", lang}, {"text", t}, {"classes", classes}, {"style", "monokailight"}})
                .dump();
        platform::httpserver::Response w;
        renderHandler(w, r);
        platform::httpserver::Finish(w, r);
        ASSERT_EQ(w.Source.Length, want.size()) << lang << classes << t.size();
        ASSERT_EQ(platform::httpserver::WholeBody(w), want) << lang << classes << t.size();
      }
    }
  }
}

}  // namespace
}  // namespace tinteld
