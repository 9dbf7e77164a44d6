#pragma once
// The HTTP model every layer of the service shares: a request, a reply and
// the handler type. Handlers are plain functions of these two, so
// each layer is testable without a socket; sockets live in server.cpp.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/budget.h"

namespace platform::httpserver {

// Header fields in arrival order; names compare without regard to case.
class Headers {
 public:
  // The first value of a field, or empty.
  std::string Get(std::string_view name) const;
  bool Has(std::string_view name) const;
  std::vector<std::string> Values(std::string_view name) const;
  // Replaces every value of the field.
  void Set(std::string_view name, std::string value);
  void Add(std::string_view name, std::string value);
  void Del(std::string_view name);
  const std::vector<std::pair<std::string, std::string>>& All() const { return fields_; }

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

bool EqualFold(std::string_view a, std::string_view b);

struct Request {
  std::string Method;
  std::string Target;    // as received
  std::string Scheme;    // set only for an absolute-form target
  std::string Host;      // from an absolute-form target, else the Host header
  std::string Path;      // percent-decoded
  std::string RawPath;   // as in the target, without the query
  std::string RawQuery;  // without the "?"
  Headers Header;
  std::string Body;
  std::string RemoteAddr;
  // Set by the server on requests served off the connection threads: holds
  // once the client has closed its connection, so work for it may stop.
  const std::atomic<bool>* Abandoned = nullptr;
  // The share of the memory budget a server took for an offloaded request
  // before it read the body (Hooks::Cost of its length), for the handler to
  // work in; empty where none was taken.
  std::shared_ptr<memory::Lease> Admitted;
  // Values that an outer layer hands to the inner ones for this request.
  std::map<std::string, std::string, std::less<>> Context;

  // The value of one cookie, when the request carries it.
  std::optional<std::string> Cookie(std::string_view name) const;
};

// The part of a body that is made as it is sent, for replies too large to
// hold whole: Next appends the next piece to its argument (empty on entry)
// and gives true, or gives false once all Length bytes have been given.
struct BodySource {
  std::size_t Length = 0;
  std::move_only_function<bool(std::string& piece)> Next;
  explicit operator bool() const { return static_cast<bool>(Next); }
};

struct Response;

// Work a handler leaves until the memory it needs is free. Once Budget has
// admitted Bytes (or refused them: then with nothing), Then goes on with the
// same reply and request, and may leave work for later again. A server waits
// for the memory holding no thread, and runs Then where it ran the handler.
struct Pending {
  memory::Budget* Budget = nullptr;
  std::size_t Bytes = 0;
  std::function<void(Response&, Request&, std::optional<memory::Lease>)> Then;
  explicit operator bool() const { return static_cast<bool>(Then); }
};

// The reply; the server sends it when the handler returns: Body, then what
// Source makes, a piece each time the socket has taken the last one.
struct Response {
  int Status = 0;  // 0 until set: 200
  Headers Header;
  std::string Body;
  BodySource Source;
  // Kept by the server until the reply has been written or its connection
  // has ended: what the reply's memory is accounted to.
  std::shared_ptr<void> Hold;
  // Set by a handler that cannot go on before memory is free.
  Pending Later;

  void WriteHeader(int status) {
    if (Status == 0) Status = status;
  }
  void Write(std::string_view s) { Body.append(s); }
  // Takes the buffer when nothing has been written yet.
  void Write(const char* s) { Body.append(s); }
  void Write(std::string&& s) {
    if (Body.empty())
      Body = std::move(s);
    else
      Body.append(s);
  }
};

// Body and every piece of Source, for those who want the body whole.
std::string WholeBody(Response& w);

// Runs on this thread what a handler left for later, waiting there for its
// memory, until the reply is made: for callers of a handler without a server.
void Finish(Response& w, Request& r);

using Handler = std::function<void(Response&, Request&)>;

// What the server asks of a service besides serving whole requests.
struct Hooks {
  // Called once a request's header is in and its body still to come, with
  // Body empty: a reply it gives (a status set) is sent at once and the body
  // is never read; otherwise the request goes on to the handler.
  Handler Early;
  // Requests for which this holds are served on a pool of threads of their
  // own, so that long ones leave the connection threads free.
  std::function<bool(const Request&)> Offload;
  // The memory an offloaded request takes to serve, given its body's length,
  // the body among it. Where the server has a budget it takes that share
  // once the head is in, before it reads the body (a body without a length:
  // once it is in), and reads the body within it (Request::Admitted): so a
  // request that waits for its share holds no body while it waits, and
  // requests that hold bodies never wait for each other.
  std::function<std::size_t(const Request&, std::size_t bodyBytes)> Cost;
  // The reply to an offloaded request whose cost could never fit, sent as
  // soon as its head tells the body's length; the body is not read.
  std::function<void(Response&, const Request&, std::size_t bodyBytes)> Unfit;
  // The body of the reply to an offloaded request whose reading cannot get
  // memory now, given why in words; the server sets the status, 503, and
  // Retry-After. Without it, and for other requests, the reply is plain text.
  std::function<void(Response&, const Request&, std::string_view why)> Unavailable;
  // The layers the service wraps every reply in (CORS), for the replies the
  // server makes itself to a request whose head is in (a refusal for want
  // of memory, a body too large, one that could never fit): called with
  // the reply made, whose status and body it leaves as they are.
  Handler Outer;
};

// Builds a request from a target; false when the target does not parse
// (a bad percent escape, an empty target).
bool ParseTarget(Request& r, std::string_view target);

// Decodes %XX escapes; nullopt for a malformed escape.
std::optional<std::string> PercentDecode(std::string_view s);
// Escapes a path for a URL: every byte outside the unreserved set and "/".
std::string PathEscape(std::string_view s);

// The lexically shortest path equal to `p`: "." and ".." elements resolved,
// doubled "/" removed; "" gives ".". A rooted path stays rooted and ".." never
// climbs above its root.
std::string CleanPath(std::string_view p);

// One name or value of a urlencoded form: "+" as a space, %XX escapes
// decoded; nullopt for a malformed escape.
std::optional<std::string> FormUnescape(std::string_view s);

// A urlencoded form body or query as name to values.
std::multimap<std::string, std::string> ParseForm(std::string_view s);

std::string_view StatusText(int status);

// A plain-text reply: the message, a newline.
void Error(Response& w, std::string_view message, int status);
void NotFound(Response& w);
void Redirect(Response& w, const Request& r, std::string location, int status);

// The content type of a body from its first bytes: HTML markup, a few binary
// signatures, else plain text when it reads as text.
std::string DetectContentType(std::string_view data);

// "Mon, 02 Jan 2006 15:04:05 GMT" for a Unix time.
std::string HTTPDate(int64_t unixSeconds);
std::optional<int64_t> ParseHTTPDate(std::string_view s);

}  // namespace platform::httpserver
