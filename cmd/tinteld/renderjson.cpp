#include "renderjson.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/httpserver/http.h"
#include "platform/jsonescape.h"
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
    bool done = false;
    if (!out) {
      char* none = nullptr;
      if (!decode<false>(none, s_.size(), done)) return false;
      return done || fail("unexpected end of input in a string");
    }
    while (!done) {
      if (i_ == s_.size()) return fail("unexpected end of input in a string");
      // A part of the rest at a time, written through a pointer into room
      // set aside for it: a byte of the body gives at most three (an
      // invalid byte becomes U+FFFD), and the last escape or sequence may
      // run past the part. Within the room reserved for a text the parts
      // shrink towards its end rather than grow the text.
      const std::size_t left = s_.size() - i_, room = out->capacity() - out->size();
      const std::size_t part = room >= 3 * 1024 + kSlack ? std::min(left, (room - kSlack) / 3)
                                                         : std::min<std::size_t>(left, 1024);
      const std::size_t old = out->size();
      bool ok = true;
      out->resize_and_overwrite(old + 3 * part + kSlack, [&](char* d, std::size_t) {
        char* p = d + old;
        ok = decode<true>(p, i_ + part, done);
        return static_cast<std::size_t>(p - d);
      });
      if (!ok) return false;
    }
    return true;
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

  // What a one-letter escape stands for, by its letter (0: none such).
  static constexpr std::array<char, 256> kUnescaped = [] {
    std::array<char, 256> t{};
    t['"'] = '"';
    t['\\'] = '\\';
    t['/'] = '/';
    t['b'] = '\b';
    t['f'] = '\f';
    t['n'] = '\n';
    t['r'] = '\r';
    t['t'] = '\t';
    return t;
  }();

#if defined(__SSE2__)
  // The bytes of a block that end a plain run, one bit each.
  static unsigned stops(Block v) {
    // The signed compare takes the bytes from 0x80 up as well.
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_or_si128(equal(v, '"'), equal(v, '\\')), _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)))));
  }
#endif

  // Where the run of plain bytes from `from` ends, at `limit` at the
  // latest; sixteen at a time, as a source text has few escapes.
  std::size_t plainEnd(std::size_t from, std::size_t limit) const {
    std::size_t i = from;
#if defined(__SSE2__)
    for (; i + 16 <= limit; i += 16)
      if (const unsigned stop = stops(load(s_.data() + i))) return i + std::countr_zero(stop);
#endif
    while (i < limit && kPlain[static_cast<unsigned char>(s_[i])]) ++i;
    return i;
  }

  // Room beyond three bytes per byte of a part: what an escape or sequence
  // that starts in it and ends past it can write.
  static constexpr std::size_t kSlack = 64;

  // Decodes the string from i_ until `end` (or a little past it, to the end
  // of an escape or sequence begun before it), writing at p when Write; done
  // once the closing quote has been read.
  template <bool Write>
  bool decode(char*& p, std::size_t end, bool& done) {
    end = std::min(end, s_.size());
    while (i_ < end) {
      if constexpr (Write) {
#if defined(__SSE2__)
        // Sixteen bytes stored at once, of which the plain ones count: the
        // room's slack takes the rest.
        for (; i_ + 16 <= end; i_ += 16, p += 16) {
          const Block v = load(s_.data() + i_);
          store(p, v);
          if (const unsigned stop = stops(v)) {
            const int n = std::countr_zero(stop);
            p += n;
            i_ += n;
            break;
          }
        }
#endif
        for (; i_ < end && kPlain[static_cast<unsigned char>(s_[i_])]; ++i_) *p++ = s_[i_];
      } else {
        i_ = plainEnd(i_, end);
      }
      if (i_ == end) break;
      const auto c = static_cast<unsigned char>(s_[i_]);
      if (c == '"') {
        ++i_;
        done = true;
        return true;
      }
      if (c == '\\') {
        // The one-letter escapes at once; the others (and errors) apart.
        if (const char plain =
                i_ + 1 < s_.size() ? kUnescaped[static_cast<unsigned char>(s_[i_ + 1])] : 0) {
          if constexpr (Write) *p++ = plain;
          i_ += 2;
          continue;
        }
        char buf[4];
        char* w = buf;
        if (!escape(w)) return false;
        if constexpr (Write) {
          std::memcpy(p, buf, static_cast<std::size_t>(w - buf));
          p += w - buf;
        }
      } else if (c < 0x20) {
        return fail("control character in a string");
      } else {
        std::size_t len = 0;
        const char32_t cp = platform::utf8::Decode(s_, i_, len);
        if constexpr (Write) {
          if (cp == platform::utf8::kReplacement && len == 1) {
            std::memcpy(p, "\xEF\xBF\xBD", 3);  // an invalid byte, as the whole system reads it
            p += 3;
          } else {
            std::memcpy(p, s_.data() + i_, len);
            p += len;
          }
        }
        i_ += len;
      }
    }
    return true;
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
  // Reads the escape at i_, writing its one to four bytes at w.
  bool escape(char*& w) {
    ++i_;  // the backslash
    if (i_ == s_.size()) return fail("unexpected end of input in a string");
    const auto c = static_cast<unsigned char>(s_[i_++]);
    if (const char plain = kUnescaped[c]) {
      *w++ = plain;
      return true;
    }
    if (c != 'u') {
      --i_;
      return fail("invalid escape in a string");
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
    w = platform::utf8::Encode(w, cp);
    return true;
  }

  std::string_view s_;
  std::size_t i_ = 0;
  int depth_ = 0;
  std::string error_;
};

// Appends s as a JSON string.
void appendString(std::string& out, std::string_view s) {
  out.push_back('"');
  platform::json::AppendEscaped(out, s);
  out.push_back('"');
}

// Appends a member, after a comma unless it is the first; an empty value
// is left out.
void appendMember(std::string& out, bool first, const char* key, const std::string& value) {
  if (value.empty()) return;
  if (!first) out.push_back(',');
  appendString(out, key);
  out.push_back(':');
  appendString(out, value);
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

std::string renderReplyTail(const renderResponse& r) {
  std::string tail = "\"";
  appendMember(tail, false, "language", r.Language);
  appendMember(tail, false, "background", r.Background);
  tail += "}\n";
  return tail;
}

std::string encodeRenderResponse(const renderResponse& r) {
  std::string out = "{";
  appendMember(out, out.size() == 1, "error", r.Error);
  appendMember(out, out.size() == 1, "html", r.HTML);
  appendMember(out, out.size() == 1, "language", r.Language);
  appendMember(out, out.size() == 1, "background", r.Background);
  out += "}\n";
  return out;
}

}  // namespace tinteld
