/*
 * Ties unsafe requests to a cookie the client brought back, using a random token that is signed in
 * the cookie and masked in the page. Protect and RefuseEarly both run check, which verifies the
 * cookie or issues a new one, stores the token and field name in the request's Context, and then
 * judges method, referer and sent token. Token and TemplateField read that Context, so they give a
 * usable token only after check has run on the same Request.
 */
#include "platform/csrf/csrf.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <cctype>
#include <optional>
#include <string_view>

#include "platform/csrf/form.h"

namespace platform::csrf {

namespace {

constexpr std::size_t kTokenLength = 32;
constexpr std::string_view kTokenKey = "csrf.token";
constexpr std::string_view kFieldKey = "csrf.field";

constexpr std::string_view kStd =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kURL =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string encode64(std::string_view in, std::string_view alphabet) {
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    uint32_t v = uint8_t(in[i]) << 16 | uint8_t(in[i + 1]) << 8 | uint8_t(in[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out.push_back(alphabet[(v >> s) & 63]);
  }
  // One or two bytes are left over. Cookie values and masked tokens are both 64 bytes: 21 full
  // groups and one byte, so 88 characters ending in "==".
  if (std::size_t rest = in.size() - i) {
    uint32_t v = uint8_t(in[i]) << 16 | (rest == 2 ? uint8_t(in[i + 1]) << 8 : 0);
    out.push_back(alphabet[(v >> 18) & 63]);
    out.push_back(alphabet[(v >> 12) & 63]);
    out.push_back(rest == 2 ? alphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

// Strict decoding: padded, only the alphabet's characters.
std::optional<std::string> decode64(std::string_view in, std::string_view alphabet) {
  if (in.size() % 4) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < in.size(); i += 4) {
    uint32_t v = 0;
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = in[i + k];
      // Padding counts only in the last two places of the last group. It still shifts v by six
      // bits, so the bytes below keep their positions: "QQ==" gives v = 0x410000, pad = 2 and the
      // single byte 0x41.
      if (c == '=' && i + 4 == in.size() && k >= 2) {
        ++pad;
        v <<= 6;
        continue;
      }
      auto pos = alphabet.find(c);
      if (pos == std::string_view::npos || pad) return std::nullopt;
      v = v << 6 | static_cast<uint32_t>(pos);
    }
    out.push_back(static_cast<char>(v >> 16));
    if (pad < 2) out.push_back(static_cast<char>(v >> 8));
    if (pad < 1) out.push_back(static_cast<char>(v));
  }
  return out;
}

std::string mac(const Options& o, std::string_view token) {
  // The cookie name is signed with the token, so a value made for one cookie name does not verify
  // under another even with the same key.
  std::string msg = o.CookieName + "|" + std::string(token);
  std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
  unsigned int len = 0;
  HMAC(EVP_sha256(), o.Key.data(), static_cast<int>(o.Key.size()),
       reinterpret_cast<const unsigned char*>(msg.data()), msg.size(), out.data(), &len);
  return std::string(reinterpret_cast<const char*>(out.data()), len);
}

// CRYPTO_memcmp takes the same time wherever the bytes differ, so timing does not tell how much of
// a guess was right. It reads a.size() bytes of both, hence the length test first.
bool equal(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// The token a cookie carries, when its signature holds.
std::optional<std::string> verifyCookie(const Options& o, std::string_view value) {
  auto raw = decode64(value, kURL);
  // Fewer than 32 bytes would make the substr that cuts out the signature throw; exactly 32 carry
  // no signature.
  if (!raw || raw->size() <= kTokenLength) return std::nullopt;
  std::string_view token = std::string_view(*raw).substr(0, kTokenLength);
  if (!equal(std::string_view(*raw).substr(kTokenLength), mac(o, token))) return std::nullopt;
  return std::string(token);
}

std::string cookieHeader(const Options& o, std::string_view token) {
  std::string c = o.CookieName + "=" + encode64(std::string(token) + mac(o, token), kURL) +
                  "; Path=/; HttpOnly";
  if (o.Secure) c += "; Secure";
  return c;
}

// b must be at least as long as a; callers pass 32 bytes for both. Applying the pad twice restores
// the input: 0x5A ^ 0x3C = 0x66 and 0x5A ^ 0x66 = 0x3C.
std::string xorBytes(std::string_view a, std::string_view b) {
  std::string out(a.size(), '\0');
  for (std::size_t i = 0; i < a.size(); ++i) out[i] = static_cast<char>(a[i] ^ b[i]);
  return out;
}

// The token a masked form carries; empty when it is not one.
std::string unmask(std::string_view masked) {
  auto raw = decode64(masked, kStd);
  if (!raw || raw->size() != 2 * kTokenLength) return {};
  std::string_view v = *raw;
  return xorBytes(v.substr(0, kTokenLength), v.substr(kTokenLength));
}

struct Origin {
  std::string scheme, host;
};

// Reads scheme and host of a URL; nullopt when the text is no URL.
std::optional<Origin> parseURL(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return std::nullopt;
  if (!httpserver::PercentDecode(s)) return std::nullopt;
  Origin o;
  std::size_t i = 0;
  if (!s.empty() && std::isalpha(static_cast<unsigned char>(s[0]))) {
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '+' ||
                            s[i] == '-' || s[i] == '.'))
      ++i;
    if (i < s.size() && s[i] == ':') {
      o.scheme = std::string(s.substr(0, i));
      for (auto& c : o.scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      s.remove_prefix(i + 1);
    }
  }
  if (o.scheme.empty() && !s.empty() && s[0] == ':') return std::nullopt;  // missing scheme
  if (s.starts_with("//")) {
    s.remove_prefix(2);
    auto end = s.find_first_of("/?#");
    std::string_view authority = s.substr(0, end);
    auto at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (!authority.empty() && authority[0] == '[' && authority.find(']') == std::string_view::npos)
      return std::nullopt;
    o.host = std::string(authority);
  }
  return o;
}

void refuse(Response& w, std::string_view reason) {
  httpserver::Error(w, "Forbidden - " + std::string(reason), 403);
}

}  // namespace

std::expected<std::string, platform::Err> RandomBytes(std::size_t n) {
  std::string out(n, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1)
    return platform::Fail("crypto/rand: the secure random source failed");
  return out;
}

// Puts the pad in front of pad XOR token, the order in which unmask splits them. The result is
// also empty when no random pad can be had, and an empty token is refused when it comes back.
std::string Token(const Request& r) {
  auto it = r.Context.find(kTokenKey);
  if (it == r.Context.end()) return {};
  auto pad = RandomBytes(kTokenLength);
  if (!pad) return {};
  return encode64(*pad + xorBytes(*pad, it->second), kStd);
}

std::string TemplateField(const Request& r) {
  auto it = r.Context.find(kFieldKey);
  std::string name = it == r.Context.end() ? Options{}.FieldName : it->second;
  return "<input type=\"hidden\" name=\"" + name + "\" value=\"" + Token(r) + "\">";
}

namespace {

// Refused means the error reply is already in w; the other two leave its status untouched.
enum class Verdict { Pass, Refused, NeedsBody };

// Protect's checks; without the body a token that only a form body could
// carry leaves the decision open.
Verdict check(const Options& o, Response& w, Request& r, bool haveBody) {
  std::optional<std::string> real;
  if (auto cookie = r.Cookie(o.CookieName)) real = verifyCookie(o, *cookie);
  bool fresh = !real;
  // The new cookie goes out before any refusal, so a refused POST also carries one.
  if (fresh) {
    auto made = RandomBytes(kTokenLength);
    if (!made) {
      httpserver::Error(w, made.error().Message, 500);
      return Verdict::Refused;
    }
    real = std::move(*made);
    w.Header.Add("Set-Cookie", cookieHeader(o, *real));
  }
  r.Context[std::string(kTokenKey)] = *real;
  r.Context[std::string(kFieldKey)] = o.FieldName;

  const std::string& m = r.Method;
  if (m == "GET" || m == "HEAD" || m == "OPTIONS" || m == "TRACE") return Verdict::Pass;
  if (r.Scheme == "https") {
    std::string referer = r.Header.Get("Referer");
    auto origin = referer.empty() ? std::nullopt : parseURL(referer);
    if (!origin) {
      refuse(w, kNoReferer);
      return Verdict::Refused;
    }
    if (origin->scheme != r.Scheme || origin->host != r.Host) {
      refuse(w, kBadReferer);
      return Verdict::Refused;
    }
  }
  std::string sent = r.Header.Get(o.RequestHeader);
  // A token only counts when it pairs with a cookie the client brought, so
  // without one the form need not be read.
  if (std::string type = r.Header.Get("Content-Type"); sent.empty() && !fresh && IsFormBody(type)) {
    // The header token is empty, the cookie verified and the type is a form, so the answer waits
    // for the body. A header token that is present but wrong goes on to refusal without a look at
    // the form.
    if (!haveBody) return Verdict::NeedsBody;
    sent = FormValue(type, r.Body, o.FieldName);
  }
  if (fresh || !equal(unmask(sent), *real)) {
    refuse(w, kBadToken);
    return Verdict::Refused;
  }
  return Verdict::Pass;
}

}  // namespace

Handler Protect(Options options, Handler next) {
  return [o = std::move(options), next = std::move(next)](Response& w, Request& r) {
    if (check(o, w, r, true) == Verdict::Refused) return;
    // Tells caches that the reply depends on the cookie, since a page may hold a token tied to it.
    w.Header.Add("Vary", "Cookie");
    next(w, r);
  };
}

Handler RefuseEarly(Options options) {
  return [o = std::move(options)](Response& w, Request& r) { check(o, w, r, false); };
}

}  // namespace platform::csrf
