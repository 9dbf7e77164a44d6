/*
 * Tests the HTML and HTTP lexers through the registry, by exact token streams for short inputs and
 * by properties of a whole page. Expected streams are joined from shared pieces such as an opening
 * tag or a header line. Where an embedded language is not itself under test, its tokens may come
 * from running that lexer directly, so the case checks the hand-over and not the other lexer's
 * rules. Tokens with empty values are part of the expectations, since a group that matches nothing
 * still yields one.
 */
#include <gtest/gtest.h>

#include "lexers/h/h.h"
#include "lexers/h/http.h"
#include "lexers/lexers.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// Joins the parts in order and merges nothing: the "\n" that ends a header and the "\n" of the
// blank line after it remain two Text tokens, as the lexer emits them.
std::vector<Token> concat(std::initializer_list<std::vector<Token>> parts) {
  std::vector<Token> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The tokens of an embedded lexer as HTML lexes its part: nested, from root.
std::vector<Token> nested(std::string_view lexer, std::string_view text) {
  // The HTTP cases call testing::Lex without options instead, because BodyIterator starts the
  // body's lexer with null options.
  const TokeniseOptions options{"root", true};
  return testing::Lex(lexer, text, &options);
}

// The comparisons are by pointer, so name, alias, file name and MIME type must all lead to the one
// registered object.
TEST(HTMLTest, Lookups) {
  EXPECT_EQ(Get("HTML"), h::HTML);
  EXPECT_EQ(Get("html"), h::HTML);
  EXPECT_EQ(Registry().Match("index.htm"), h::HTML);
  EXPECT_EQ(Registry().Match("style.xslt"), h::HTML);
  EXPECT_EQ(Registry().MatchMimeType("application/xhtml+xml"), h::HTML);
  // These are the numbers of rules per state, so adding or removing a rule in html.cpp means
  // changing them here.
  testing::ExpectRuleCounts(h::HTML, {{"root", 10}, {"comment", 3}, {"tag", 4},
                                      {"script-content", 2}, {"style-content", 2}, {"attr", 3}});
}

// The script or style rule yields the first four tokens and the closing rule of "tag" the last
// three. The empty Punctuation is the optional "/" and the empty Text tokens are absent spaces.
const std::vector<Token> kOpenStyle = {{Punctuation, "<"}, {Text, ""}, {NameTag, "style"},
                                       {Text, ""}, {Punctuation, ""}, {Text, ""},
                                       {Punctuation, ">"}};
// Fits only a lower-case tag without attributes, since token values keep the case of the source.
// The "SCRIPT" case therefore spells out its own opening tag.
const std::vector<Token> kOpenScript = {{Punctuation, "<"}, {Text, ""}, {NameTag, "script"},
                                        {Text, ""}, {Punctuation, ""}, {Text, ""},
                                        {Punctuation, ">"}};

TEST(HTMLTest, Tokens) {
  // Some values show how groups divide the text. The attribute group takes trailing spaces, hence
  // "href " in the spaced case. In "<br/>" the slash fills the group that is empty for a plain
  // ">". In "a & b" no entity can match across the space, so "&" alone is an Error and Text
  // resumes after it.
  const Case cases[] = {
      {"HTML", "<p class=x>a&amp;b</p>",
       {{Punctuation, "<"}, {Text, ""}, {NameTag, "p"}, {Text, " "}, {NameAttribute, "class"},
        {Operator, "="}, {Text, ""}, {LiteralString, "x"}, {Punctuation, ""}, {Text, ""},
        {Punctuation, ">"}, {Text, "a"}, {NameEntity, "&amp;"}, {Text, "b"}, {Punctuation, "<"},
        {Text, ""}, {Punctuation, "/"}, {Text, ""}, {NameTag, "p"}, {Text, ""},
        {Punctuation, ">"}}},
      {"HTML", "<style>p{}</style>",
       concat({kOpenStyle,
               {{NameTag, "p"}, {Punctuation, "{"}, {Punctuation, "}"}},
               {{Punctuation, "<"}, {Text, ""}, {Punctuation, "/"}, {Text, ""},
                {NameTag, "style"}, {Text, ""}, {Punctuation, ">"}}})},
      {"HTML", "<SCRIPT>f()</Script >",
       concat({{{Punctuation, "<"}, {Text, ""}, {NameTag, "SCRIPT"}, {Text, ""},
                {Punctuation, ""}, {Text, ""}, {Punctuation, ">"}},
               nested("JavaScript", "f()"),
               {{Punctuation, "<"}, {Text, ""}, {Punctuation, "/"}, {Text, ""},
                {NameTag, "Script"}, {Text, " "}, {Punctuation, ">"}}})},
      // No closing tag: the script's line is errors, the newline resets to root.
      {"HTML", "<script>var x;\n",
       concat({kOpenScript,
               {{Error, "v"}, {Error, "a"}, {Error, "r"}, {Error, " "}, {Error, "x"},
                {Error, ";"}, {Text, "\n"}}})},
      // An empty element goes straight to the closing tag.
      {"HTML", "<script></script>",
       concat({kOpenScript,
               {{Punctuation, "<"}, {Text, ""}, {Punctuation, "/"}, {Text, ""},
                {NameTag, "script"}, {Text, ""}, {Punctuation, ">"}}})},
      {"HTML", "<a href = 'x'>",
       {{Punctuation, "<"}, {Text, ""}, {NameTag, "a"}, {Text, " "}, {NameAttribute, "href "},
        {Operator, "="}, {Text, " "}, {LiteralString, "'x'"}, {Punctuation, ""}, {Text, ""},
        {Punctuation, ">"}}},
      {"HTML", "<a href=>",
       {{Punctuation, "<"}, {Text, ""}, {NameTag, "a"}, {Text, " "}, {NameAttribute, "href"},
        {Operator, "="}, {Text, ""}, {Error, ">"}}},
      {"HTML", "<!-- a-b -->",
       {{Comment, "<!--"}, {Comment, " a"}, {Comment, "-"}, {Comment, "b "}, {Comment, "-->"}}},
      {"HTML", "<br/>",
       {{Punctuation, "<"}, {Text, ""}, {NameTag, "br"}, {Punctuation, "/"}, {Text, ""},
        {Punctuation, ">"}}},
      {"HTML", "<!DOCTYPE html>", {{CommentPreproc, "<!DOCTYPE html>"}}},
      {"HTML", "<?xml v?>", {{CommentPreproc, "<?xml v?>"}}},
      {"HTML", "<![CDATA[a\n]]>", {{CommentPreproc, "<![CDATA[a\n]]>"}}},
      {"HTML", "a & b", {{Text, "a "}, {Error, "&"}, {Text, " b"}}},
      {"HTML", "a < b", {{Text, "a "}, {Punctuation, "<"}, {Text, " "}, {NameTag, "b"}}},
  };
  testing::ExpectCases(cases);
}

// A page with both embedded languages: every byte is covered, and each part
// goes to its own lexer.
TEST(HTMLTest, PageWithScriptAndStyle) {
  // The page has no body tag and no "var" outside the script, which the checks below depend on.
  const std::string page =
      "<html><head><style>body { color: red; }</style>\n"
      "<script type=\"text/javascript\">var x = 1;</script></head></html>\n";
  auto tokens = testing::Lex("HTML", page);
  std::string covered;
  for (const Token& t : tokens) covered += t.Value;
  // Joining all values must give back the input, so no byte may be lost, repeated or moved.
  EXPECT_EQ(covered, page);
  // HTML's own rules never emit KeywordDeclaration, so this token must come from the JavaScript
  // lexer.
  EXPECT_TRUE(testing::HasToken("HTML", page, KeywordDeclaration, "var"));
  // Here "body" is the CSS selector, so a NameTag with that value shows that the CSS lexer ran.
  EXPECT_TRUE(testing::HasToken("HTML", page, NameTag, "body"));
  EXPECT_TRUE(testing::HasToken("HTML", page, LiteralString, "\"text/javascript\""));
}

TEST(HTTPTest, Lookups) {
  EXPECT_EQ(Get("HTTP"), h::HTTP);
  EXPECT_EQ(Get("http"), h::HTTP);
  // The registered object is the wrapper that switches lexers for the body; the rules belong to
  // the lexer inside it, reached through Inner().
  const auto* wrapper = dynamic_cast<const h::httpBodyContentTyper*>(h::HTTP);
  ASSERT_NE(wrapper, nullptr);
  // Compares addresses: the wrapper must expose the inner lexer's own Config, not a copy of it.
  EXPECT_EQ(&wrapper->Config(), &wrapper->Inner().Config());
  testing::ExpectRuleCounts(&wrapper->Inner(), {{"root", 2}, {"headers", 3}, {"content", 1}});
  // Found by name only, and never by content.
  EXPECT_EQ(dynamic_cast<const Analyser*>(h::HTTP), nullptr);
}

// "HTTP/1.1 200 OK\n" as eight tokens, one for each group of the status line rule.
const std::vector<Token> kStatusOK = {
    {KeywordReserved, "HTTP"}, {Operator, "/"}, {LiteralNumber, "1.1"}, {Text, " "},
    {LiteralNumber, "200"},    {Text, " "},     {NameException, "OK"},  {Text, "\n"}};

// Fits a line with no space before the colon, one space after it and a bare "\n" at the end. The
// case with "\r\n" line ends writes its tokens out instead.
std::vector<Token> header(std::string name, std::string value) {
  return {{Name, std::move(name)}, {Text, ""},  {Operator, ":"},
          {Text, " "},             {Literal, std::move(value)}, {Text, "\n"}};
}

TEST(HTTPTest, Tokens) {
  // Spelled out rather than lexed, so the JSON cases prove that the body was split up and not
  // passed on as one token.
  const std::vector<Token> json = {
      {Punctuation, "["}, {LiteralNumberInteger, "1"}, {Punctuation, "]"}};
  // The type of an unsplit body tells two outcomes apart: it stays Generic when no content type
  // was seen, and becomes Text when one was seen but no lexer serves it.
  const Case cases[] = {
      {"HTTP", "GET /index.html HTTP/1.1\r\nHost: example\r\n\r\n",
       {{NameFunction, "GET"}, {Text, " "}, {NameNamespace, "/index.html"}, {Text, " "},
        {KeywordReserved, "HTTP"}, {Operator, "/"}, {LiteralNumber, "1.1"}, {Text, "\r\n"},
        {Name, "Host"}, {Text, ""}, {Operator, ":"}, {Text, " "}, {Literal, "example"},
        {Text, "\r\n"}, {Text, "\r\n"}}},
      {"HTTP", "HTTP/1.1 200 OK\nContent-Type: application/json; charset=utf-8\n\n[1]",
       concat({kStatusOK, header("Content-Type", "application/json; charset=utf-8"),
               {{Text, "\n"}}, json})},
      // "+json" falls back to the JSON lexer; the header name's case does not matter.
      {"HTTP", "HTTP/1.1 200 OK\nContent-type: application/hal+json\n\n[1]",
       concat({kStatusOK, header("Content-type", "application/hal+json"), {{Text, "\n"}},
               json})},
      {"HTTP", "HTTP/1.1 200 OK\nContent-Type: text/html\n\n<b>x</b>",
       concat({kStatusOK, header("Content-Type", "text/html"), {{Text, "\n"}},
               testing::Lex("HTML", "<b>x</b>")})},
      {"HTTP", "HTTP/1.1 200 OK\nContent-Type: text/x-unknown\n\nno",
       concat({kStatusOK, header("Content-Type", "text/x-unknown"), {{Text, "\n"}},
               {{Text, "no"}}})},
      // The last Content-Type wins.
      {"HTTP", "HTTP/1.1 200 OK\nContent-Type: text/x-unknown\nContent-Type: text/html\n\n<b>",
       concat({kStatusOK, header("Content-Type", "text/x-unknown"),
               header("Content-Type", "text/html"), {{Text, "\n"}},
               testing::Lex("HTML", "<b>")})},
      // A leading ";" stays: nothing serves ";x".
      {"HTTP", "HTTP/1.1 200 OK\nContent-Type: ;x\n\n[1]",
       concat({kStatusOK, header("Content-Type", ";x"), {{Text, "\n"}}, {{Text, "[1]"}}})},
      {"HTTP", "HTTP/1.1 200 OK\n\nbody\nmore",
       concat({kStatusOK, {{Text, "\n"}, {Generic, "body\nmore"}}})},
      {"HTTP", "HTTP/1.1 200 OK\nX: a\n\tb\n\n",
       concat({kStatusOK, header("X", "a"),
               {{Text, "\t"}, {Literal, "b"}, {Text, "\n"}, {Text, "\n"}}})},
      // A header without a value ends the headers.
      {"HTTP", "GET / HTTP/1.1\nX-Empty:\nHost: a\n\nbody",
       {{NameFunction, "GET"}, {Text, " "}, {NameNamespace, "/"}, {Text, " "},
        {KeywordReserved, "HTTP"}, {Operator, "/"}, {LiteralNumber, "1.1"}, {Text, "\n"},
        {Error, "X"}, {Error, "-"}, {Error, "E"}, {Error, "m"}, {Error, "p"}, {Error, "t"},
        {Error, "y"}, {Error, ":"}, {Text, "\n"}, {Generic, "Host: a\n\nbody"}}},
  };
  testing::ExpectCases(cases);
}

// Methods match in upper case only, so "get" fits no root rule. The later "HTTP/1.1" does not
// start a status line either, as no status code follows it.
TEST(HTTPTest, UnknownStartLineIsAllErrors) {
  const auto tokens = testing::Lex("HTTP", "get / HTTP/1.1\n");
  // "get / HTTP/1.1\n" has 15 characters, and each becomes an Error token of its own.
  ASSERT_EQ(tokens.size(), 15u);
  for (const Token& t : tokens) EXPECT_EQ(t.Type, Error) << t.Value;
  // In root even the newline is an Error, while in the unclosed script case above it is Text and
  // leads back to root.
  EXPECT_EQ(tokens.back().Value, "\n");
}

}  // namespace
}  // namespace tintel::lexers
