#include "renderjson.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/httpserver/http.h"
#include "platform/memory.h"
#include "platform/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tinteld {

namespace {

#if defined(__SSE2__)
using Block = __m128i;
Block load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void store(char* p, Block v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
Block equal(Block v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }
// Bytes from 0x80 up.
unsigned bytesHigh(Block v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); }
#endif

// A reader for the one JSON value of a request body, in a single pass over
// the body: strings are copied in runs into their fields (nothing else is
// kept), numbers are checked but never converted, and nesting is bounded so
// that no body can exhaust the stack.
class Reader {
 public:
  static constexpr int kMaxDepth = 500;

  explicit Reader(std::string_view s) : s_(s) {}

  enum class Kind { Object, Array, String, Bool, Null, Number };
  static const char* name(Kind k) {
    static constexpr const char* kNames[] = {"object", "array", "string", "bool", "null", "number"};
    return kNames[static_cast<int>(k)];
  }

  // The kind of the value at the current position, after white space.
  std::optional<Kind> peek() {
    skipSpace();
    if (i_ == s_.size()) return fail("unexpected end of input"), std::nullopt;
    switch (s_[i_]) {
      case '{':
        return Kind::Object;
      case '[':
        return Kind::Array;
      case '"':
        return Kind::String;
      case 't':
      case 'f':
        return Kind::Bool;
      case 'n':
        return Kind::Null;
      default:
        if (s_[i_] == '-' || (s_[i_] >= '0' && s_[i_] <= '9')) return Kind::Number;
        return unexpected(), std::nullopt;
    }
  }

  // Reads a value of any kind, keeping nothing.
  bool skip() {
    auto kind = peek();
    if (!kind) return false;
    switch (*kind) {
      case Kind::Object:
      case Kind::Array:
        return skipContainer(*kind == Kind::Object);
      case Kind::String:
        return string(nullptr);
      case Kind::Bool:
        return word(s_[i_] == 't' ? "true" : "false");
      case Kind::Null:
        return word("null");
      case Kind::Number:
        return number();
    }
    return false;
  }

  // A string at the current position, decoded into out (when not null).
  bool string(std::string* out) {
    if (!expect('"')) return false;
    for (;;) {
      const std::size_t run = plainEnd(i_);
      if (out) out->append(s_.data() + i_, run - i_);
      i_ = run;
      if (i_ == s_.size()) return fail("unexpected end of input in a string");
      const auto c = static_cast<unsigned char>(s_[i_]);
      if (c == '"') {
        ++i_;
        return true;
      }
      if (c == '\\') {
        if (!escape(out)) return false;
      } else if (c < 0x20) {
        return fail("control character in a string");
      } else {
        std::size_t len = 0;
        const char32_t cp = platform::utf8::Decode(s_, i_, len);
        if (out) {
          if (cp == platform::utf8::kReplacement && len == 1)
            *out += "\xEF\xBF\xBD";  // an invalid byte, as the whole system reads it
          else
            out->append(s_.data() + i_, len);
        }
        i_ += len;
      }
    }
  }

  // An object's members one by one: calls member(key) with the reader at
  // the member's value, which member must read.
  template <class F>
  bool object(F&& member) {
    if (!enter('{')) return false;
    skipSpace();
    if (i_ < s_.size() && s_[i_] == '}') return ++i_, leave();
    for (;;) {
      std::string key;
      skipSpace();
      if (!string(&key)) return false;
      skipSpace();
      if (!expect(':')) return false;
      if (!member(key)) return false;
      skipSpace();
      if (i_ < s_.size() && s_[i_] == ',') {
        ++i_;
        continue;
      }
      if (!expect('}')) return false;
      return leave();
    }
  }

  // true or false at the current position.
  bool boolean(bool& out) {
    out = s_[i_] == 't';
    return word(out ? "true" : "false");
  }

  bool word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return unexpected();
    i_ += w.size();
    return true;
  }

  const std::string& error() const { return error_; }

 private:
  // Bytes copied as they stand inside a string: printable ASCII but the
  // quote and the backslash.
  static constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x80; ++c) t[c] = c != '"' && c != '\\';
    return t;
  }();

  // Where the run of plain bytes from `from` ends; sixteen at a time, as a
  // source text has few escapes.
  std::size_t plainEnd(std::size_t from) const {
    std::size_t i = from;
#if defined(__SSE2__)
    for (; i + 16 <= s_.size(); i += 16) {
      const Block v = load(s_.data() + i);
      // The signed compare takes the bytes from 0x80 up as well.
      const int stop = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(equal(v, '"'), equal(v, '\\')),
                                                      _mm_cmplt_epi8(v, _mm_set1_epi8(0x20))));
      if (stop) return i + std::countr_zero(static_cast<unsigned>(stop));
    }
#endif
    while (i < s_.size() && kPlain[static_cast<unsigned char>(s_[i])]) ++i;
    return i;
  }

  bool fail(std::string_view what) {
    if (error_.empty()) error_ = fmt::format("parse error at offset {}: {}", i_, what);
    return false;
  }
  // Names the offending character; never more than one, so the message stays short.
  bool unexpected() {
    if (i_ == s_.size()) return fail("unexpected end of input");
    const auto c = static_cast<unsigned char>(s_[i_]);
    if (c >= 0x20 && c < 0x7f) return fail(fmt::format("unexpected '{}'", static_cast<char>(c)));
    return fail(fmt::format("unexpected byte 0x{:02x}", c));
  }
  bool expect(char c) {
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return unexpected();
  }
  void skipSpace() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
      ++i_;
  }
  bool enter(char open) {
    if (!expect(open)) return false;
    if (++depth_ > kMaxDepth) {
      if (error_.empty()) error_ = fmt::format("nesting too deep: more than {} levels", kMaxDepth);
      return false;
    }
    return true;
  }
  bool leave() {
    --depth_;
    return true;
  }

  bool skipContainer(bool isObject) {
    if (isObject) return object([this](const std::string&) { return skip(); });
    if (!enter('[')) return false;
    skipSpace();
    if (i_ < s_.size() && s_[i_] == ']') return ++i_, leave();
    for (;;) {
      if (!skip()) return false;
      skipSpace();
      if (i_ < s_.size() && s_[i_] == ',') {
        ++i_;
        continue;
      }
      if (!expect(']')) return false;
      return leave();
    }
  }

  bool digits() {
    const std::size_t from = i_;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
    return i_ > from || unexpected();
  }
  // The syntax of a number only: no field takes one, so none is converted
  // (an ignored 1e400 is as good as any other).
  bool number() {
    if (s_[i_] == '-') ++i_;
    if (i_ < s_.size() && s_[i_] == '0')
      ++i_;
    else if (!digits())
      return false;
    if (i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      if (!digits()) return false;
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (!digits()) return false;
    }
    return true;
  }

  int hex4(std::size_t at) const {
    if (at + 4 > s_.size()) return -1;
    int v = 0;
    for (std::size_t k = at; k < at + 4; ++k) {
      const char c = s_[k];
      const int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
      if (d < 0) return -1;
      v = v * 16 + d;
    }
    return v;
  }
  bool escape(std::string* out) {
    ++i_;  // the backslash
    if (i_ == s_.size()) return fail("unexpected end of input in a string");
    const char c = s_[i_++];
    char plain = 0;
    switch (c) {
      case '"':
        plain = '"';
        break;
      case '\\':
        plain = '\\';
        break;
      case '/':
        plain = '/';
        break;
      case 'b':
        plain = '\b';
        break;
      case 'f':
        plain = '\f';
        break;
      case 'n':
        plain = '\n';
        break;
      case 'r':
        plain = '\r';
        break;
      case 't':
        plain = '\t';
        break;
      case 'u':
        break;
      default:
        --i_;
        return fail("invalid escape in a string");
    }
    if (plain) {
      if (out) out->push_back(plain);
      return true;
    }
    int u = hex4(i_);
    if (u < 0) return fail("invalid \\u escape in a string");
    i_ += 4;
    char32_t cp = static_cast<char32_t>(u);
    if (u >= 0xD800 && u <= 0xDBFF && s_.substr(i_, 2) == "\\u") {
      const int low = hex4(i_ + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00);
        i_ += 6;
      }
    }
    // A surrogate left alone stands for no character.
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = platform::utf8::kReplacement;
    if (out) platform::utf8::Append(*out, cp);
    return true;
  }

  std::string_view s_;
  std::size_t i_ = 0;
  int depth_ = 0;
  std::string error_;
};

// How many bytes the reply writes for an ASCII byte: 1 for one copied as
// is, else the length of its escape. Bytes from 0x80 up are copied as they
// stand, but for the line and paragraph separators (E2 80 A8, E2 80 A9).
constexpr std::array<std::uint8_t, 128> kWidth = [] {
  std::array<std::uint8_t, 128> w{};
  for (std::size_t c = 0; c < 128; ++c) w[c] = c < 0x20 ? 6 : 1;
  w['"'] = w['\\'] = w['\n'] = w['\r'] = w['\t'] = 2;
  w['<'] = w['>'] = w['&'] = 6;
  return w;
}();

// Writes the escape of an ASCII byte whose width is above 1.
constexpr char* writeEscape(char* out, unsigned char c) {
  constexpr char kHex[] = "0123456789abcdef";
  *out++ = '\\';
  switch (c) {
    case '"':
      *out++ = '"';
      return out;
    case '\\':
      *out++ = '\\';
      return out;
    case '\n':
      *out++ = 'n';
      return out;
    case '\r':
      *out++ = 'r';
      return out;
    case '\t':
      *out++ = 't';
      return out;
    default:
      *out++ = 'u';
      *out++ = '0';
      *out++ = '0';
      *out++ = kHex[c >> 4];
      *out++ = kHex[c & 15];
      return out;
  }
}

// Appends s as a JSON string; runs of bytes that need no escape are copied
// at once, and invalid UTF-8 is written as U+FFFD.
void appendString(std::string& out, std::string_view s) {
  out.push_back('"');
  char buf[8];
  for (std::size_t i = 0; i < s.size();) {
    std::size_t run = i;
    while (run < s.size()) {
      const auto c = static_cast<unsigned char>(s[run]);
      if (c >= 0x80 || kWidth[c] != 1) break;
      ++run;
    }
    out.append(s.data() + i, run - i);
    if (run == s.size()) break;
    const auto c = static_cast<unsigned char>(s[run]);
    if (c < 0x80) {
      out.append(buf, writeEscape(buf, c));
      i = run + 1;
      continue;
    }
    std::size_t len = 0;
    const char32_t cp = platform::utf8::Decode(s, run, len);
    if (cp == 0x2028 || cp == 0x2029)
      out += cp == 0x2028 ? "\\u2028" : "\\u2029";
    else if (cp == platform::utf8::kReplacement && len == 1)
      out += "\xEF\xBF\xBD";
    else
      out.append(s.data() + run, len);
    i = run + len;
  }
  out.push_back('"');
}

// What the reply writes for each byte, right-aligned in eight bytes (the
// byte itself, or its escape), and how many of the eight count: one
// fixed-size store that ends where the piece ends writes any of them. Bytes
// from 0x80 up are themselves; separators are found apart.
struct Pieces {
  std::array<std::array<char, 8>, 256> text{};
  std::array<std::uint8_t, 256> width{};
};
constexpr Pieces kPieces = [] {
  Pieces t;
  for (std::size_t c = 0; c < 256; ++c) {
    char buf[8] = {static_cast<char>(c)};
    const std::size_t n =
        c >= 0x80 || kWidth[c] == 1 ? 1 : writeEscape(buf, static_cast<unsigned char>(c)) - buf;
    for (std::size_t i = 0; i < n; ++i) t.text[c][8 - n + i] = buf[i];
    t.width[c] = static_cast<std::uint8_t>(n);
  }
  return t;
}();

struct Sizing {
  std::size_t escaped;
  bool separators;  // U+2028 or U+2029 occur
};

// One byte or sequence at s[i] sized, i moved past it; false for an invalid one.
bool sizeOne(std::string_view s, std::size_t& i, Sizing& z) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    z.escaped += kWidth[c] - 1;
    ++i;
    return true;
  }
  std::size_t len = 0;
  const char32_t cp = platform::utf8::Decode(s, i, len);
  if (cp == platform::utf8::kReplacement && len == 1) return false;
  if (cp == 0x2028 || cp == 0x2029) {
    z.escaped += 3;
    z.separators = true;
  }
  i += len;
  return true;
}

// The escaped length of a text, or nothing when it holds invalid UTF-8
// (which the in-place escape does not handle). Sixteen bytes at a time:
// escapes are counted by kind, and only a block that holds a byte from 0x80
// up is decoded.
std::optional<Sizing> escapedSize(std::string_view s) {
  Sizing z{s.size(), false};
  std::size_t i = 0;
#if defined(__SSE2__)
  Block sums = _mm_setzero_si128();
  while (i + 16 <= s.size()) {
    const Block v = load(s.data() + i);
    if (bytesHigh(v)) {
      // Byte by byte to the block's end, and past a sequence that crosses it.
      for (const std::size_t end = i + 16; i < end;)
        if (!sizeOne(s, i, z)) return std::nullopt;
      continue;
    }
    // Each byte's lane holds what its escape adds (5 or 1), summed by lanes.
    const Block shortCtl =
        _mm_or_si128(_mm_or_si128(equal(v, '\n'), equal(v, '\r')), equal(v, '\t'));
    const Block adds1 = _mm_or_si128(_mm_or_si128(equal(v, '"'), equal(v, '\\')), shortCtl);
    const Block adds5 = _mm_andnot_si128(
        shortCtl,
        _mm_or_si128(_mm_or_si128(equal(v, '<'), equal(v, '>')),
                     _mm_or_si128(equal(v, '&'), _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)))));
    const Block adds = _mm_or_si128(_mm_and_si128(adds5, _mm_set1_epi8(5)),
                                    _mm_and_si128(adds1, _mm_set1_epi8(1)));
    sums = _mm_add_epi64(sums, _mm_sad_epu8(adds, _mm_setzero_si128()));
    i += 16;
  }
  alignas(16) std::uint64_t lanes[2];
  store(reinterpret_cast<char*>(lanes), sums);
  z.escaped += lanes[0] + lanes[1];
#endif
  while (i < s.size())
    if (!sizeOne(s, i, z)) return std::nullopt;
  return z;
}

// Writes the escape of the byte or separator that ends at buf[r] so that it
// ends at w, exactly; gives the new r and w.
void escapeOneBackward(const char* buf, std::size_t& r, char*& w) {
  const auto c = static_cast<unsigned char>(buf[--r]);
  if (c < 0x80) {
    w -= kPieces.width[c];
    std::memcpy(w, kPieces.text[c].data() + 8 - kPieces.width[c], kPieces.width[c]);
  } else if ((c == 0xA8 || c == 0xA9) && r >= 2 && buf[r - 1] == '\x80' && buf[r - 2] == '\xE2') {
    // In valid UTF-8 these three bytes are the separator, never parts of others.
    w -= 6;
    std::memcpy(w, c == 0xA8 ? "\\u2028" : "\\u2029", 6);
    r -= 2;
  } else {
    *--w = static_cast<char>(c);
  }
}

// Escapes the valid UTF-8 text buf[0, n) in place so that it starts at
// `offset` and takes `z.escaped` bytes; buf must hold offset + escaped.
// Backwards from the end: the escaped text is never shorter, so the writing
// stays at or ahead of the reading, and no byte is moved twice. While the
// lead is wide, a block of sixteen bytes is copied whole or, when it holds
// escapes, written byte by byte with fixed-size stores that may scribble
// below the writing point, where only bytes already read lie.
void escapeInPlace(char* buf, std::size_t n, std::size_t offset, const Sizing& z) {
  std::size_t r = n;
  char* w = buf + offset + z.escaped;
#if defined(__SSE2__)
  // A block adds at most 80 bytes, and a store reaches 7 below the writing
  // point: with this lead it stays clear of the bytes not yet read.
  constexpr std::ptrdiff_t kLead = 80 + 7;
  // Separators span blocks; a text that holds one goes byte by byte.
  while (!z.separators && r >= 16 && w - (buf + r) >= kLead) {
    const char* base = buf + r - 16;
    const Block v = load(base);
    const Block escapes = _mm_or_si128(
        _mm_or_si128(_mm_or_si128(equal(v, '<'), equal(v, '>')),
                     _mm_or_si128(equal(v, '&'), equal(v, '"'))),
        _mm_or_si128(equal(v, '\\'), _mm_andnot_si128(_mm_cmplt_epi8(v, _mm_setzero_si128()),
                                                      _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)))));
    r -= 16;
    if (!_mm_movemask_epi8(escapes)) {
      store(w - 16, v);
      w -= 16;
      continue;
    }
    // Byte by byte without a branch: each piece stored so that it ends at
    // the writing point, which then moves back by the piece's width.
    alignas(16) char copy[16];
    store(copy, v);
    for (int k = 15; k >= 0; --k) {
      const auto c = static_cast<unsigned char>(copy[k]);
      std::memcpy(w - 8, kPieces.text[c].data(), 8);
      w -= kPieces.width[c];
    }
  }
#endif
  while (r > 0) escapeOneBackward(buf, r, w);
}

}  // namespace

std::expected<std::optional<renderRequest>, std::string> decodeRenderRequest(
    std::string_view body) {
  if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::unexpected("EOF");
  Reader in(body);
  using Kind = Reader::Kind;
  auto kind = in.peek();
  if (!kind) return std::unexpected(in.error());
  if (*kind == Kind::Null) {
    if (!in.word("null")) return std::unexpected(in.error());
    return std::optional<renderRequest>{};
  }
  if (*kind != Kind::Object) {
    // The whole value is read first: a syntax error in it is the message.
    if (!in.skip()) return std::unexpected(in.error());
    return std::unexpected(std::string("cannot decode ") + Reader::name(*kind) +
                           " into a render request object");
  }

  renderRequest req;
  // The text is most of the body and never longer: room for it is reserved
  // once (address space only until written) instead of grown by copying.
  platform::memory::ReserveLarge(req.Text, body.size());
  struct Field {
    const char* key;
    std::string* text;
    bool* flag;
  } fields[] = {{"language", &req.Language, nullptr},
                {"style", &req.Style, nullptr},
                {"text", &req.Text, nullptr},
                {"classes", nullptr, &req.Classes}};
  // A value of the wrong type is reported only once the object has been read
  // whole, so that a later syntax error takes precedence.
  std::string typeError;
  const bool read = in.object([&](const std::string& key) {
    Field* match = nullptr;
    for (auto& f : fields)
      if (key == f.key) match = &f;
    if (!match)
      for (auto& f : fields)
        if (platform::httpserver::EqualFold(key, f.key)) {
          match = &f;
          break;
        }
    if (!match) return in.skip();
    auto value = in.peek();
    if (!value) return false;
    if (*value == Kind::Null) return in.word("null");
    const Kind want = match->text ? Kind::String : Kind::Bool;
    if (*value != want) {
      if (typeError.empty())
        typeError = std::string("cannot decode ") + Reader::name(*value) + " into field \"" +
                    match->key + "\" of type " + (match->text ? "string" : "bool");
      return in.skip();
    }
    if (match->text) {
      match->text->clear();
      return in.string(match->text);
    }
    return in.boolean(*match->flag);
  });
  if (!read) return std::unexpected(in.error());
  if (!typeError.empty()) return std::unexpected(typeError);
  return req;
}

std::string encodeRenderResponse(renderResponse r, const std::function<bool(std::size_t)>& grow) {
  std::string head = "{";
  auto member = [](std::string& out, const char* key, const std::string& value) {
    if (value.empty()) return;
    if (out.size() > 1) out.push_back(',');
    appendString(out, key);
    out.push_back(':');
    appendString(out, value);
  };
  member(head, "error", r.Error);
  std::string tail;
  const auto sizing = escapedSize(r.HTML);
  if (!r.HTML.empty() && sizing) {
    // The HTML is most of the reply: it is escaped where it lies rather
    // than copied, so a large render never holds it twice.
    head += head.size() > 1 ? ",\"html\":\"" : "\"html\":\"";
    tail = "\"";
    std::string rest = "{";
    member(rest, "language", r.Language);
    member(rest, "background", r.Background);
    if (rest.size() > 1) tail += "," + rest.substr(1);
    tail += "}\n";
    const std::size_t n = r.HTML.size(), need = head.size() + sizing->escaped + tail.size();
    // The string doubles at least as it grows.
    if (need > r.HTML.capacity() && grow && !grow(std::max(need, 2 * r.HTML.capacity()))) return {};
    r.HTML.resize(need);
    escapeInPlace(r.HTML.data(), n, head.size(), *sizing);
    std::memcpy(r.HTML.data(), head.data(), head.size());
    std::memcpy(r.HTML.data() + head.size() + sizing->escaped, tail.data(), tail.size());
    return std::move(r.HTML);
  }
  member(head, "html", r.HTML);
  member(head, "language", r.Language);
  member(head, "background", r.Background);
  head += "}\n";
  return head;
}

}  // namespace tinteld
