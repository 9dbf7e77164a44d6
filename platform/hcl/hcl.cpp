/*
 * Decodes HCL text or its JSON dialect into one JSON value of the same shape. Decode looks at the
 * first non-blank character: "{" sends the text to the JSON library and then through fromJson,
 * which wraps nested objects as blocks; anything else goes to the recursive-descent Parser. Inside
 * the Parser, objectBody reads items, item reads a key with its value or block, and value branches
 * by the first character, back into objectBody for nested objects. Errors travel as exceptions up
 * to Decode, which turns them into text with a line and column.
 */
#include "platform/hcl/hcl.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "platform/quote.h"
#include "platform/utf8.h"

namespace platform::hcl {
namespace {

using json = nlohmann::json;

// Thrown by Parser::fail and caught in Decode, so it does not reach callers.
struct ParseFailure {
  int line, col;
  std::string what;
};

// The parsing methods share one cursor: each starts on the first character of its construct and
// leaves the cursor just behind it. The text is only viewed, so it must outlive the parser.
class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  json document() {
    json root = json::object();
    objectBody(root, /*braced=*/false);
    return root;
  }

 private:
  // Reports where the cursor stands now, which may be behind the faulty token: for "a = nope" the
  // word is already read and the column is 9.
  [[noreturn]] void fail(const std::string& what) { throw ParseFailure{line_, col_, what}; }

  bool atEnd() const { return pos_ >= s_.size(); }
  // Gives '\0' past the end, so callers can compare characters without asking atEnd first.
  char peek(std::size_t ahead = 0) const {
    return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0';
  }
  // The one place that moves the cursor, which keeps line and column in step with it. UTF-8
  // continuation bytes (10xxxxxx) add no column, so a two-byte "é" counts as one.
  void advance() {
    if (atEnd()) return;
    if (s_[pos_] == '\n') {
      ++line_;
      col_ = 1;
    } else if ((static_cast<unsigned char>(s_[pos_]) & 0xC0) != 0x80) {
      ++col_;
    }
    ++pos_;
  }

  // Skips blanks and comments; newlines too when `newlines` is set. Gives
  // whether a newline was passed.
  bool skip(bool newlines = true) {
    bool sawNewline = false;
    while (!atEnd()) {
      const char c = peek();
      if (c == ' ' || c == '\t' || c == '\r') {
        advance();
      } else if (c == '\n') {
        if (!newlines) break;
        sawNewline = true;
        advance();
      } else if (c == '#' || (c == '/' && peek(1) == '/')) {
        while (!atEnd() && peek() != '\n') advance();
      } else if (c == '/' && peek(1) == '*') {
        advance();
        advance();
        while (!atEnd() && !(peek() == '*' && peek(1) == '/')) advance();
        if (atEnd()) fail("comment not terminated");
        advance();
        advance();
      } else {
        break;
      }
    }
    return sawNewline;
  }

  // Bytes from 0x80 up are accepted undecoded, which admits any non-ASCII character in a name.
  static bool identStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
  }
  static bool identChar(char c) {
    return identStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
  }

  std::string ident() {
    std::string out;
    while (!atEnd() && identChar(peek())) {
      out += peek();
      advance();
    }
    return out;
  }

  // Keys and labels: bare identifiers or quoted strings.
  bool keyStart() const { return identStart(peek()) || peek() == '"'; }
  std::string key() { return peek() == '"' ? quoted() : ident(); }

  // Deeply nested input would otherwise exhaust the stack.
  void enter() {
    // Counts open braces and lists together; their closing characters lower it again. The 501st
    // open level fails.
    if (++depth_ > 500) fail("nesting too deep");
  }

  // With braced set, the "{" has already been read and a "}" must end the body. The root has no
  // braces and ends with the text.
  void objectBody(json& obj, bool braced) {
    if (braced) enter();
    while (true) {
      skip();
      if (atEnd()) {
        if (braced) fail("expected \"}\" but the document ended");
        return;
      }
      if (peek() == '}') {
        if (!braced) fail("unexpected \"}\"");
        advance();
        --depth_;
        return;
      }
      // Commas between items are optional and may repeat.
      if (peek() == ',') {
        advance();
        continue;
      }
      if (!keyStart()) fail(fmt::format("unexpected {} where a key was expected", describe()));
      item(obj);
    }
  }

  std::string describe() const {
    if (atEnd()) return "end of document";
    std::size_t len = 0;
    utf8::Decode(s_, pos_, len);
    return Quote(s_.substr(pos_, len));
  }

  // Adds a block (a list of maps) under key, accumulating repeats.
  static void addBlock(json& obj, const std::string& k, json block) {
    // A missing key starts as null and becomes a one-element list. An earlier scalar, or a list
    // that does not start with a map, is replaced.
    json& slot = obj[k];
    if (slot.is_array() && !slot.empty() && slot.front().is_object()) {
      slot.push_back(std::move(block));
    } else {
      slot = json::array({std::move(block)});
    }
  }

  void item(json& obj) {
    const std::string k = key();
    // Stays on the key's line, so "=", ":", labels or "{" must follow there. After "=" the value
    // may start on a later line.
    skip(false);
    if (peek() == '=' || peek() == ':') {
      advance();
      skip();
      json v = value();
      // An object value is stored like a block and accumulates, while any other value overwrites
      // what the key held.
      if (v.is_object()) {
        addBlock(obj, k, std::move(v));
      } else {
        obj[k] = std::move(v);
      }
      return;
    }
    std::vector<std::string> labels;
    while (peek() == '"' || identStart(peek())) {
      labels.push_back(key());
      skip(false);
    }
    if (peek() != '{')
      fail(fmt::format("expected \"=\" or \"{{\" after key {} but got {}", Quote(k), describe()));
    advance();
    json body = json::object();
    objectBody(body, true);
    // Wraps from the last label outwards: for `server "b" "c" { port = 2 }` the body becomes {c:
    // [{port: 2}]}, then {b: [{c: [{port: 2}]}]}, and that is added under server.
    for (auto it = labels.rbegin(); it != labels.rend(); ++it) {
      json outer = json::object();
      outer[*it] = json::array({std::move(body)});
      body = std::move(outer);
    }
    addBlock(obj, k, std::move(body));
  }

  json value() {
    const char c = peek();
    if (c == '"') return quoted();
    if (c == '<' && peek(1) == '<') return heredoc();
    if (c == '[') return list();
    if (c == '{') {
      advance();
      json body = json::object();
      objectBody(body, true);
      return body;
    }
    if (c == '-' || c == '+' || (c >= '0' && c <= '9') || c == '.') return number();
    if (identStart(c)) {
      const std::string word = ident();
      if (word == "true") return true;
      if (word == "false") return false;
      fail(fmt::format("unknown value {}", Quote(word)));
    }
    fail(fmt::format("unexpected {} where a value was expected", describe()));
  }

  json list() {
    advance();  // [
    enter();
    json out = json::array();
    while (true) {
      skip();
      if (peek() == ']') {
        advance();
        --depth_;
        return out;
      }
      if (atEnd()) fail("list not terminated");
      // Objects in a list stay plain maps, as value does not wrap them; only item does.
      out.push_back(value());
      skip();
      // After a comma the loop looks for "]" first, which allows a trailing comma. A second comma
      // in a row fails in value.
      if (peek() == ',') {
        advance();
      } else if (peek() != ']') {
        fail(fmt::format("expected \",\" or \"]\" in list but got {}", describe()));
      }
    }
  }

  // Gathers the characters that could belong to a number, then lets the conversion judge them:
  // "1.2.3" is taken whole and rejected because strtod stops early.
  json number() {
    const std::size_t start = pos_;
    if (peek() == '-' || peek() == '+') advance();
    bool isFloat = false;
    if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
      advance();
      advance();
      while (std::isxdigit(static_cast<unsigned char>(peek()))) advance();
    } else {
      // A sign is taken only right after an "e", so "1e-3" is one number while "1-3" stops at the
      // minus.
      while (std::isdigit(static_cast<unsigned char>(peek())) || peek() == '.' || peek() == 'e' ||
             peek() == 'E' ||
             ((peek() == '-' || peek() == '+') && (s_[pos_ - 1] == 'e' || s_[pos_ - 1] == 'E'))) {
        if (peek() == '.' || peek() == 'e' || peek() == 'E') isFloat = true;
        advance();
      }
    }
    std::string text(s_.substr(start, pos_ - start));
    // std::from_chars does not accept a leading plus.
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    if (isFloat) {
      char* end = nullptr;
      const double d = std::strtod(text.c_str(), &end);
      // An overflow such as 1e999 comes back as infinity and is rejected here.
      if (end != text.c_str() + text.size() || !std::isfinite(d))
        fail("invalid number " + Quote(text));
      return d;
    }
    const bool neg = !text.empty() && text[0] == '-';
    std::string_view digits = std::string_view(text).substr(neg ? 1 : 0);
    // A leading zero does not mean octal: 010 is 10.
    int base = 10;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
      base = 16;
      digits.remove_prefix(2);
    }
    uint64_t u = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), u, base);
    // Also catches "0x" without digits and a magnitude that does not fit 64 bits.
    if (ec != std::errc() || p != digits.data() + digits.size())
      fail("invalid number " + Quote(text));
    if (neg) {
      // The magnitude is parsed unsigned because the lowest int64 has one, 2^63, that is one above
      // the highest positive value.
      if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1)
        fail("number out of range " + Quote(text));
      // Negated while unsigned, where wrapping is defined: 7 becomes 2^64 - 7, which converts to
      // -7. Negating the signed value would overflow for 2^63.
      return static_cast<int64_t>(0 - u);
    }
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      fail("number out of range " + Quote(text));
    return static_cast<int64_t>(u);
  }

  static int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  std::string quoted() {
    advance();  // "
    std::string out;
    int braces = 0;  // inside ${...} quotes and newlines are the expression's
    while (true) {
      if (atEnd()) fail("literal not terminated");
      const char c = peek();
      if (c == '\n' && braces == 0) fail("literal not terminated");
      if (c == '"' && braces == 0) {
        advance();
        return out;
      }
      if (c == '$' && peek(1) == '{') {
        // Counts open "${" so that a quote inside the expression does not end the string. The
        // expression is kept as text, but escapes in it are decoded as elsewhere.
        ++braces;
        out += "${";
        advance();
        advance();
        continue;
      }
      if (c == '}' && braces > 0) --braces;
      if (c != '\\') {
        out += c;
        advance();
        continue;
      }
      advance();
      // At the end of the text this is '\0', which falls to the default case and fails.
      const char e = peek();
      advance();
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'a':
          out += '\a';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'v':
          out += '\v';
          break;
        case '\\':
          out += '\\';
          break;
        case '"':
          out += '"';
          break;
        case 'u':
        case 'U': {
          // Eight hex digits just fill the 32 bits, so v can't overflow before the range check.
          const int n = e == 'u' ? 4 : 8;
          uint32_t v = 0;
          for (int i = 0; i < n; ++i) {
            const int d = hexValue(peek());
            if (d < 0) fail("invalid escape in string");
            v = v * 16 + static_cast<uint32_t>(d);
            advance();
          }
          if (v > 0x10FFFF || (v >= 0xD800 && v < 0xE000)) fail("invalid escape in string");
          utf8::Append(out, static_cast<char32_t>(v));
          break;
        }
        default:
          fail("invalid escape in string");
      }
    }
  }

  std::string heredoc() {
    advance();
    advance();  // <<
    bool indented = false;
    if (peek() == '-') {
      indented = true;
      advance();
    }
    const std::string marker = ident();
    if (marker.empty()) fail("heredoc without a marker");
    // Blanks or a comment may follow the marker on its line.
    skip(false);
    if (peek() != '\n') fail("heredoc marker must end its line");
    advance();
    std::vector<std::string> lines;
    while (true) {
      if (atEnd()) fail("heredoc not terminated");
      std::string line;
      while (!atEnd() && peek() != '\n') {
        line += peek();
        advance();
      }
      const auto b = line.find_first_not_of(" \t");
      std::string trimmed = b == std::string::npos ? "" : line.substr(b);
      while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == ' '))
        trimmed.pop_back();
      // Compared before the end-of-text test, so a marker on the last line closes the heredoc even
      // without a newline. Only the "<<-" form allows blanks around it.
      if ((indented ? trimmed : line) == marker) break;
      lines.push_back(std::move(line));
      if (atEnd()) fail("heredoc not terminated");
      advance();
    }
    if (indented) {
      // The smallest indentation of the lines that hold text: "    a" and "      b" give 4,
      // leaving "a" and "  b". Blank lines don't count and are cut by at most their own length.
      std::size_t common = std::string::npos;
      for (const auto& l : lines) {
        const auto b = l.find_first_not_of(" \t");
        if (b != std::string::npos) common = std::min(common, b);
      }
      for (auto& l : lines) l.erase(0, std::min(common, l.size()));
    }
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  int line_ = 1, col_ = 1;
  int depth_ = 0;
};

// Nested JSON objects stand for blocks, as in the HCL form.
json fromJson(const json& j, bool root) {
  if (j.is_object()) {
    json obj = json::object();
    for (const auto& [k, v] : j.items()) obj[k] = fromJson(v, false);
    // A nested object becomes a list of one map, the shape addBlock gives a single block. The root
    // stays a map.
    return root ? obj : json::array({obj});
  }
  if (j.is_array()) {
    json out = json::array();
    for (const auto& e : j) {
      json v = fromJson(e, false);
      // The recursive call has wrapped an object element in a list of its own; front() takes it
      // out again, so list elements stay maps as in Parser::list.
      out.push_back(e.is_object() ? v.front() : v);
    }
    return out;
  }
  return j;
}

// Counts as Parser::advance does, so both forms report columns alike. The offset is zero-based,
// and one past the end stops at the end.
std::pair<int, int> lineCol(std::string_view s, std::size_t byte) {
  int line = 1, col = 1;
  for (std::size_t i = 0; i < byte && i < s.size(); ++i) {
    if (s[i] == '\n') {
      ++line;
      col = 1;
    } else if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      ++col;
    }
  }
  return {line, col};
}

}  // namespace

std::expected<nlohmann::json, std::string> Decode(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && text[first] == '{') {
    try {
      return fromJson(json::parse(text), true);
    } catch (const json::parse_error& e) {
      // The library counts bytes from 1. In `{ "a": }` the stray brace is byte 8, so offset 7 and
      // column 8.
      auto [line, col] = lineCol(text, e.byte > 0 ? e.byte - 1 : 0);
      std::string what = e.what();
      // Cuts the library's own prefix, which carries a position already given here.
      if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
      return std::unexpected(fmt::format("At {}:{}: {}", line, col, what));
    } catch (const json::out_of_range& e) {
      // A number too large for a double: the reader names it but not where.
      std::string what = e.what();
      if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
      std::size_t at = 0;
      // The message quotes the number, and the first place where that text stands in the document
      // gives the position.
      if (auto q = what.find('\''); q != std::string::npos)
        at = text.find(what.substr(q + 1, what.rfind('\'') - q - 1));
      auto [line, col] = lineCol(text, at == std::string_view::npos ? 0 : at);
      return std::unexpected(fmt::format("At {}:{}: {}", line, col, what));
    }
  }
  try {
    return Parser(text).document();
  } catch (const ParseFailure& f) {
    return std::unexpected(fmt::format("At {}:{}: {}", f.line, f.col, f.what));
  }
}

}  // namespace platform::hcl
