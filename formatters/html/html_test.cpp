/*
 * Checks the HTML formatter in three ways. Literal expectations pin the exact bytes for chosen
 * tokens and styles; the functions in namespace ref build the same output by the plain rules, from
 * lines split beforehand, for random and per-style comparison. The streaming tests then take the
 * output of Format as their reference and require Pieces to give the same bytes at several piece
 * sizes, raw and JSON-escaped. The streaming tests therefore lean on the earlier ones: a change of
 * output has to be settled in the literals and in ref first.
 */
#include "formatters/html/html.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>

#include "formatters/html/css.h"
#include "platform/jsonescape.h"
#include "styles/styles.h"

namespace tintel::html {
namespace {

using Tokens = std::vector<Token>;

std::string format(const Formatter& f, const Style& style, Tokens tokens) {
  std::string out;
  EXPECT_TRUE(f.Format(out, style, Literator(std::move(tokens))).has_value());
  return out;
}

std::string inlineHTML(std::string_view style, Tokens tokens) {
  return format(New(), styles::Get(style), std::move(tokens));
}

// The space has type Text, which gets no attribute in the style used below, so it appears between
// the spans as bare text. In " < " the spaces belong to the operator token and stay inside its
// span.
const Tokens sample = {
    {Keyword, "if"}, {Text, " "}, {Name, "x"}, {Operator, " < "}, {LiteralNumberInteger, "1"}};

TEST(Format, InlineMonokaiLight) {
  EXPECT_EQ(
      inlineHTML("monokailight", sample),
      R"(<pre style="color:#272822;background-color:#fafafa">)"
      R"(<span style="color:#00a8c8">if</span> <span style="color:#111">x</span>)"
      R"(<span style="color:#f92672"> &lt; </span><span style="color:#ae81ff">1</span></pre>)");
}

TEST(Format, ClassesDocument) {
  const Style& style = styles::Get("monokailight");
  std::string css;
  // The sheet is produced by WriteCSS itself, so the comparison below fixes only where the sheet
  // stands in the document. Its contents are checked by the WriteCSS test and by ref::sheet.
  New().WriteCSS(css, style);
  EXPECT_EQ(format(New(WithClasses(true), Standalone(true)), style, sample),
            "<html>\n<style type=\"text/css\">\n" + css +
                "body { color: #272822; background-color: #fafafa; }\n</style>"
                "<body class=\"tintel\">\n<pre class=\"tintel\">"
                R"(<span class="k">if</span> <span class="n">x</span><span class="o"> &lt; </span>)"
                R"(<span class="mi">1</span></pre>)"
                "\n</body>\n</html>\n");
}

TEST(Format, FourShapes) {
  const Style& style = styles::Get("monokailight");
  const Tokens one = {{Keyword, "if"}};
  // In a standalone document the body element carries the same attribute as the pre element, so
  // the background covers the whole page and not just the block.
  const std::string inlineBody =
      R"(<pre style="color:#272822;background-color:#fafafa"><span style="color:#00a8c8">if</span></pre>)";
  EXPECT_EQ(format(New(Standalone(true)), style, one),
            "<html>\n<body style=\"color:#272822;background-color:#fafafa\">\n" + inlineBody +
                "\n</body>\n</html>\n");
  EXPECT_EQ(format(New(WithClasses(true)), style, one),
            R"(<pre class="tintel"><span class="k">if</span></pre>)");
  // A later option for the same field wins.
  EXPECT_EQ(format(New(WithClasses(true), WithClasses(false), Standalone(true), Standalone(false)),
                   style, one),
            inlineBody);
  // With no tokens the output is just head and tail: the reader ends at once and no span is
  // opened.
  EXPECT_EQ(format(New(), style, {}),
            R"(<pre style="color:#272822;background-color:#fafafa"></pre>)");
  EXPECT_EQ(format(New(Standalone(true)), style, {}),
            "<html>\n<body style=\"color:#272822;background-color:#fafafa\">\n"
            "<pre style=\"color:#272822;background-color:#fafafa\"></pre>\n</body>\n</html>\n");
}

TEST(Format, LinesAndEmptyTokens) {
  // The next line opens with an empty piece of the comment's type.
  EXPECT_EQ(inlineHTML("monokailight", {{CommentSingle, "# c\n"}, {NameKeyword, "k"}}),
            R"(<pre style="color:#272822;background-color:#fafafa">)"
            "<span style=\"color:#75715e\"># c\n</span><span style=\"color:#75715e\"></span>"
            R"(<span style="color:#111">k</span></pre>)");
  // One span per line piece; a final line of one empty piece is left out.
  EXPECT_EQ(
      inlineHTML("monokailight", {{Keyword, "a\nb\n"}}),
      R"(<pre style="color:#272822;background-color:#fafafa">)"
      "<span style=\"color:#00a8c8\">a\n</span><span style=\"color:#00a8c8\">b\n</span></pre>");
  // An empty first token is held back like the rest after a line break, and dropped because no
  // token follows.
  EXPECT_EQ(inlineHTML("monokailight", {{Keyword, ""}}),
            R"(<pre style="color:#272822;background-color:#fafafa"></pre>)");
  // Only the first token is held back here. Reading the second writes the first out, and the
  // second, being neither first nor the rest after a break, is written at once, so both spans
  // appear.
  EXPECT_EQ(inlineHTML("monokailight", {{Keyword, ""}, {Keyword, ""}}),
            R"(<pre style="color:#272822;background-color:#fafafa">)"
            R"(<span style="color:#00a8c8"></span><span style="color:#00a8c8"></span></pre>)");
}

TEST(Format, EscapesExactlyFiveCharacters) {
  // Text gets no span in this style, so the cut after the line break leaves no trace, and the tab,
  // the break and the two bytes of é pass through unchanged.
  EXPECT_EQ(inlineHTML("monokailight", {{Text, "<&>\"' é\t\n<"}}),
            R"(<pre style="color:#272822;background-color:#fafafa">)"
            "&lt;&amp;&gt;&#34;&#39; é\t\n&lt;</pre>");
}

TEST(Format, StyleWithoutBackground) {
  const Style& pygments = styles::Get("pygments");
  // A row without declarations still yields the attribute style="", which is not an empty string,
  // so pre and span both carry it. A type for which no row is found gets no attribute and no span.
  EXPECT_EQ(inlineHTML("pygments", {{Error, "?"}}),
            R"(<pre style=""><span style="">?</span></pre>)");
  std::string doc = format(New(WithClasses(true), Standalone(true)), pygments, {});
  EXPECT_NE(doc.find("body { ; }\n"), std::string::npos);
  EXPECT_NE(doc.find("/* Background */ .tintel {  }\n"), std::string::npos);
}

TEST(Format, SwapOffNameKeyword) {
  // NameKeyword has no row; Name looks like the background in this style.
  EXPECT_EQ(inlineHTML("swapoff", {{NameKeyword, "k"}}),
            R"(<pre style="color:#e5e5e5;background-color:#000">k</pre>)");
  const Style& swapoff = styles::Get("swapoff");
  // Class names do not depend on the style: the span with class n is written even though, as
  // checked next, this style's sheet has no rule for it. The inline form above drops the span
  // instead.
  EXPECT_EQ(format(New(WithClasses(true)), swapoff, {{NameKeyword, "k"}}),
            R"(<pre class="tintel"><span class="n">k</span></pre>)");
  std::string css;
  New().WriteCSS(css, swapoff);
  EXPECT_EQ(css.find(".tintel .n "), std::string::npos);
  EXPECT_NE(css.find("/* Keyword */ .tintel .k { color: #ffffff; font-weight: bold }\n"),
            std::string::npos);
  EXPECT_NE(css.find("/* LiteralString */ .tintel .s { color: #00ffff; font-weight: bold }\n"),
            std::string::npos);
}

// 1234 is looked up as 1234, then 1200, then 1000, and takes the keyword colour. 9999 lies beyond
// the range that Attrs finds by index (below 9000), so it also covers the path that searches the
// remembered entries one by one.
TEST(Format, TypesWithoutRows) {
  // Inline: own row, else the sub-category's, else the category's; negative
  // types fall back to 0, which has none.
  EXPECT_EQ(
      inlineHTML("monokailight", {{TokenType(1234), "a"}, {None, "b"}, {TokenType(9999), "c"}}),
      R"(<pre style="color:#272822;background-color:#fafafa">)"
      R"(<span style="color:#00a8c8">a</span>bc</pre>)");
}

TEST(WriteCSS, MonokaiLight) {
  std::string css;
  New().WriteCSS(css, styles::Get("monokailight"));
  const std::string_view lines[] = {
      "/* Background */ .tintel { color: #272822; background-color: #fafafa }\n",
      "/* Error */ .tintel .err { color: #960050; background-color: #1e0010 }\n",
      "/* LineTableTD */ .tintel .lntd { vertical-align: top; padding: 0; margin: 0; border: 0; "
      "}\n",
      "/* Keyword */ .tintel .k { color: #00a8c8 }\n",
  };
  // Each search starts where the last match ended, so the rules must come in this order, with
  // others allowed between them.
  std::size_t at = 0;
  for (auto line : lines) {
    auto found = css.find(line, at);
    ASSERT_NE(found, std::string::npos) << line;
    at = found + line.size();
  }
  EXPECT_TRUE(css.starts_with(lines[0]));
}

class FailingWriter final : public Writer {
 public:
  std::expected<void, Err> Write(std::string_view) override { return Fail("disk full"); }
};

TEST(Format, WriteErrorsAreReported) {
  // Each write fails, so Format must return the error of its first piece, and WriteCSS that of its
  // single write.
  FailingWriter w;
  const Style& style = styles::Get("monokai");
  auto r = New().Format(w, style, Literator(sample));
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().Message, "disk full");
  EXPECT_FALSE(New().WriteCSS(w, style).has_value());
}

TEST(Format, LexerFaultPassesThroughBeforeWriting) {
  // Into a string that holds text, and into an empty one (written directly).
  for (const std::string before : {"kept", ""}) {
    std::string out = before;
    out.reserve(1024);
    Iterator failing = [n = 0]() mutable -> Token {
      // One good token comes before the fault, so a formatter that wrote tokens as they arrived
      // would already have changed out. Format fills its token list first, and the exception
      // leaves before out is touched.
      if (n++ == 0) return {Keyword, "a"};
      throw Fault("broken lexer");
    };
    EXPECT_THROW((void)New().Format(out, styles::Get("monokai"), std::move(failing)), Fault);
    EXPECT_EQ(out, before);
  }
}

// The rules written out plainly, as a reference for the formatter.
namespace ref {

std::string escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '\'':
        out += "&#39;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&#34;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Fixed declarations for the line-number and table types. They come before the style's own
// declarations, and each ends with a semicolon because row joins the two without a separator.
std::string_view layout(TokenType t) {
  if (t == LineNumbers || t == LineNumbersTable)
    return "margin-right: 0.4em; padding: 0 0.4em 0 0.4em;";
  if (t == LineHighlight) return "display: block; width: 100%;";
  if (t == LineTable)
    return "border-spacing: 0; padding: 0; margin: 0; border: 0; width: auto; overflow: auto; "
           "display: block;";
  if (t == LineTableTD) return "vertical-align: top; padding: 0; margin: 0; border: 0;";
  return "";
}

// The declarations of a type with a class row, if it has a CSS row.
std::optional<std::string> row(const Style& s, TokenType t) {
  if (!StandardTypes().contains(t)) return std::nullopt;
  StyleEntry bg = s.Get(Background);
  // Other types keep only what differs from the Background entry. When nothing differs and there
  // is no layout text, the type has no row. Background is exempt from that rule, so it has a row
  // even when its declarations are empty; sheet and document rely on this when they dereference
  // it.
  StyleEntry e = t == Background ? bg : s.Get(t).Sub(bg);
  if (e.IsZero() && t != Background && layout(t).empty()) return std::nullopt;
  return std::string(layout(t)) + StyleEntryToCSS(e);
}

std::string inlineAttr(const Style& s, TokenType t) {
  // The division truncates towards zero, so a type from -99 to -1 is tried as itself and then as
  // 0, never as another negative type. StyleEntryToCSS and compressStyle are library functions, so
  // their exact text is pinned by the literal tests above and not by this reference.
  for (TokenType c : {t, TokenType(t.value / 100 * 100), TokenType(t.value / 1000 * 1000)})
    if (auto r = row(s, c)) return " style=\"" + compressStyle(*r) + "\"";
  return "";
}

// Climbs from a type without a class of its own to its parents until one has an entry or 0 is
// reached. If 0 has no entry either, the class is empty, and classAttr then gives no attribute at
// all.
std::string cls(TokenType t) {
  while (!StandardTypes().contains(t) && t.value != 0) t = t.Parent();
  auto it = StandardTypes().find(t);
  return it == StandardTypes().end() ? "" : std::string(it->second);
}

std::string classAttr(TokenType t) { return cls(t).empty() ? "" : " class=\"" + cls(t) + "\""; }

// The attribute function decides between inline styles and classes, so one layout serves both. An
// empty attribute means bare text without a span, as in the formatter.
std::string pre(const std::function<std::string(TokenType)>& attr, const Tokens& tokens) {
  std::string out = "<pre" + attr(Background) + ">";
  for (const auto& line : SplitTokensIntoLines(tokens))
    for (const auto& t : line) {
      std::string a = attr(t.Type);
      out += a.empty() ? escape(t.Value) : "<span" + a + ">" + escape(t.Value) + "</span>";
    }
  return out + "</pre>";
}

std::string sheet(const Style& s) {
  std::string out = "/* Background */ .tintel { " + *row(s, Background) + " }\n";
  // The whole sheet is compared as one string, so the order of TokenTypeNames must match the
  // ascending type order in which the formatter writes its rules.
  for (const auto& [t, name] : TokenTypeNames()) {
    auto r = row(s, t);
    if (t == Background || !r || cls(t).empty()) continue;
    out += "/* " + std::string(name) + " */ .tintel ." + cls(t) + " { " + *r + " }\n";
  }
  return out;
}

// The body rule repeats the Background declarations but ends in "; }", and no line break separates
// the closing style tag from the body tag. Both details must match Stream byte for byte.
std::string document(const Style& s, const Tokens& tokens) {
  return "<html>\n<style type=\"text/css\">\n" + sheet(s) + "body { " + *row(s, Background) +
         "; }\n</style><body class=\"tintel\">\n" + pre(classAttr, tokens) + "\n</body>\n</html>\n";
}

}  // namespace ref

// Cutting tokens into lines while writing gives what the lines of
// SplitTokensIntoLines give.
TEST(Format, StreamedLinesMatchSplitLines) {
  const Style& style = styles::Get("monokai");
  auto attr = [&style](TokenType t) { return ref::inlineAttr(style, t); };
  const TokenType types[] = {Keyword, Text, Name, Comment};
  // These cover breaks at the start, at the end and doubled, beside empty text. "a\n\nb", for
  // example, must give the pieces "a\n", "\n" and "b".
  const std::string_view values[] = {"", "\n", "a", "a\n", "\nb", "a\n\nb", "ab\n"};
  // The fixed seed makes every run draw the same tokens, so the round printed on a failure
  // identifies the same input again.
  std::mt19937 rng(7);
  for (int round = 0; round < 500; ++round) {
    Tokens tokens(rng() % 5);
    for (auto& t : tokens) t = {types[rng() % 4], std::string(values[rng() % 7])};
    EXPECT_EQ(format(New(), style, tokens), ref::pre(attr, tokens)) << round;
  }
}

// One stream in every style, inline and as a classes document.
TEST(Format, EveryStyle) {
  // Mixes the cases where styles and modes part ways: a type without an entry of its own, text
  // broken across lines, an empty token in mid-line, characters to escape, and a last token ending
  // in a line break, whose empty rest must be dropped.
  const Tokens stream = {
      {CommentSingle, "// a <b> & \"c\" 'd'\n"},
      {Keyword, "if"},
      {Text, " "},
      {NameKeyword, "k"},
      {NameFunction, "f"},
      {Punctuation, "("},
      {LiteralStringChar, "'x'"},
      {LiteralNumberInteger, "42"},
      {Operator, "+"},
      {LiteralStringDoc, "\"\"\"doc\nmore\"\"\""},
      {Error, "?"},
      {Other, "o"},
      {GenericUnderline, "u"},
      {TextWhitespace, "\t\n"},
      {TokenType(1234), "z"},
      {None, "none"},
      {KeywordType, ""},
      {GenericDeleted, "-"},
      {CommentPreproc, "#x\n"},
  };
  // Adding or removing a style means changing this number. It also keeps the loop from passing
  // over a registry that is empty or incomplete.
  ASSERT_EQ(styles::Registry().size(), 36u);
  for (const auto& [name, style] : styles::Registry()) {
    const Style& s = *style;
    auto attr = [&s](TokenType t) { return ref::inlineAttr(s, t); };
    EXPECT_EQ(format(New(), s, stream), ref::pre(attr, stream)) << name;
    EXPECT_EQ(format(New(WithClasses(true), Standalone(true)), s, stream), ref::document(s, stream))
        << name;
  }
}

TokenList listOf(const Tokens& tokens) {
  TokenList list;
  for (const Token& t : tokens) list.Append(t.Type, t.Value);
  return list;
}

// What a stream's pieces make, each checked against `most`: beyond it a
// piece goes only by the tags around one character of text.
std::string streamed(const Formatter& f, const Style& style, const Tokens& tokens, Escape escape,
                     std::size_t most, std::size_t& length) {
  Pieces pieces = f.Stream(style, listOf(tokens), escape);
  // Length counts with a cursor of its own, so asking before the first piece must not move the
  // stream. The count is compared with the real size by the caller.
  length = pieces.Length();
  std::string all;
  // Next appends, so the piece is cleared between calls; otherwise the size check would measure
  // everything given so far.
  for (std::string piece; pieces.Next(piece, most); piece.clear()) {
    EXPECT_FALSE(piece.empty());
    // The 256 bytes leave room for the tags and the one escaped character that may go beyond the
    // limit.
    EXPECT_LE(piece.size(), most + 256) << most;
    all += piece;
  }
  EXPECT_TRUE(pieces.Done());
  std::string after;
  EXPECT_FALSE(pieces.Next(after));
  EXPECT_EQ(after, "");
  return all;
}

// Made a piece at a time, in pieces of any size and cut anywhere in a
// token, the output is the whole-string formatter's, byte for byte, as it
// is or escaped for JSON (invalid bytes included, which the escape reads as
// U+FFFD), and its length is counted exactly beforehand.
TEST(Stream, PiecesMakeTheWholeOutput) {
  std::vector<Tokens> streams = {
      {},
      sample,
      {{Keyword, ""}},
      {{Keyword, ""}, {Keyword, ""}, {Name, "\n"}, {Name, ""}},
      {{CommentSingle, "// a <b> & \"c\" 'd' \\ \u2028\u2029\n"},
       {Keyword, "if"},
       {Text, "\t\r\x01\x1f\x7f é 😀 \xff\xE2\x80 " + std::string(40, 'x') + "\n"},
       {LiteralStringDoc, "\"\"\"doc\nmore\"\"\""},
       {KeywordType, ""},
       {Name, std::string(33, '<') + std::string(17, 'a') + "\n\n"},
       {TokenType(1234), "z"},
       {None, "none"},
       {Error, "?"}},
  };
  // Long tokens of many-byte characters and of lines, cut at every place.
  std::string mixed;
  // Mixes characters of one, two, three and four bytes with line breaks, so that limits fall
  // inside sequences as well as between them.
  for (int i = 0; i < 200; ++i) mixed += i % 7 == 0 ? "\n" : i % 3 ? "é😀&" : "ab\u2028";
  // The last token is a lead byte with five continuation bytes. A cut wanted at 3 moves back to 0,
  // the lead byte. A cut wanted at 5 meets continuation bytes at 5, 4, 3 and 2, which no one
  // sequence can hold, so safeCut leaves it at 5.
  streams.push_back({{LiteralString, mixed}, {Text, mixed}, {Comment, "\xF0\x90\x80\x80\x80\x80"}});
  std::mt19937 rng(11);
  const TokenType types[] = {Keyword, Text, Name, Comment};
  const std::string_view values[] = {"", "\n", "a", "a\n", "\nb", "a\n\nb", "<&>\n", "é"};
  for (int round = 0; round < 20; ++round) {
    Tokens tokens(rng() % 12);
    for (auto& t : tokens) t = {types[rng() % 4], std::string(values[rng() % 8])};
    streams.push_back(std::move(tokens));
  }
  for (const char* styleName : {"monokailight", "pygments", "swapoff"}) {
    const Style& style = styles::Get(styleName);
    for (const Formatter& f : {New(), New(WithClasses(true), Standalone(true))}) {
      for (std::size_t i = 0; i < streams.size(); ++i) {
        const std::string whole = format(f, style, streams[i]);
        for (Escape escape : {Escape::None, Escape::JSONString}) {
          // The expected JSON form escapes the finished HTML in one go, so escaping tags and text
          // separately, piece by piece, must give the same bytes.
          const std::string want = escape == Escape::None ? whole : platform::json::Escape(whole);
          // With a limit of 1 the worst-case size of any text exceeds the room, so each call gives
          // a single character, or an opening tag alone. The larger limits also reach the path
          // that writes a whole line piece at once.
          for (std::size_t most : {1, 2, 3, 7, 16, 61, 4096, 1 << 20}) {
            std::size_t length = 0;
            ASSERT_EQ(streamed(f, style, streams[i], escape, most, length), want)
                << styleName << " stream " << i << " most " << most;
            ASSERT_EQ(length, want.size());
          }
        }
      }
    }
  }
}

// A text of one token without a line break is still written a bounded
// piece at a time.
TEST(Stream, OneLongTokenComesInBoundedPieces) {
  // Each ampersand grows when escaped, and without a line break the token is a single line piece
  // far larger than the limit, so it can only be written in parts inside one open span.
  const Tokens one = {{Name, std::string(3 << 20, '&')}};
  Pieces pieces = New().Stream(styles::Get("monokai"), listOf(one), Escape::JSONString);
  std::size_t n = 0, total = 0;
  for (std::string piece; pieces.Next(piece); piece.clear(), ++n) {
    EXPECT_LE(piece.size(), Pieces::kBytes + 256);
    total += piece.size();
  }
  // Asked for after the stream is used up, Length still counts the whole output, since it reads
  // the tokens again from the start.
  EXPECT_EQ(total, pieces.Length());
  EXPECT_GT(n, total / (Pieces::kBytes + 256));
}

}  // namespace
}  // namespace tintel::html
