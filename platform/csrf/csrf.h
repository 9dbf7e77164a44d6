#pragma once
// CSRF protection: a random 32-byte token kept in an HMAC-SHA256-signed
// cookie, handed to pages masked afresh with a one-time pad for every use,
// and required back (header or form field) on every unsafe request.
#include <cstddef>
#include <expected>
#include <string>

#include "platform/httpserver/http.h"
#include "platform/err.h"

namespace platform::csrf {

using httpserver::Handler;
using httpserver::Request;
using httpserver::Response;

struct Options {
  std::string Key;     // the signing key, as bytes
  bool Secure = true;  // mark the cookie Secure
  std::string CookieName = "_pellam_csrf";
  std::string FieldName = "pellam.csrf.Token";
  std::string RequestHeader = "X-CSRF-Token";
};

// Wraps `next`: GET, HEAD, OPTIONS and TRACE pass; other methods need the
// masked token that matches the cookie, else 403 "Forbidden - <reason>".
// A request without a cookie that verifies gets a new one.
Handler Protect(Options options, Handler next);

// The refusals of Protect that the header alone decides (no cookie that
// verifies, a header token that does not match), for a request whose body is
// yet to come; where only the form body could carry the token, or the request
// passes, `w` gets no status.
Handler RefuseEarly(Options options);

// The request's token masked afresh; empty outside Protect.
std::string Token(const Request& r);

// <input type="hidden" name="pellam.csrf.Token" value="<Token(r)>">
std::string TemplateField(const Request& r);

// Bytes from the secure random source.
std::expected<std::string, platform::Err> RandomBytes(std::size_t n);

// Refusal reasons.
inline constexpr const char* kBadToken = "CSRF token invalid";
inline constexpr const char* kNoReferer = "referer not supplied";
inline constexpr const char* kBadReferer = "referer invalid";

}  // namespace platform::csrf
