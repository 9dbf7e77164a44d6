#include "platform/httpserver/server.h"

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "platform/cpus.h"
#include "platform/httpserver/log.h"

namespace platform::httpserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using tcp = asio::ip::tcp;

struct Server::State {
  asio::io_context io;
  // The acceptor and its timer are used from their strand only: Stop comes
  // from any thread while an accept handler may be arming them again.
  asio::strand<asio::io_context::executor_type> accepting{io.get_executor()};
  tcp::acceptor acceptor{accepting};
  asio::steady_timer retry{accepting};  // the next accept after running out of descriptors
  std::chrono::milliseconds acceptDelay{0};
  bool stopped = false;  // on the strand
  Handler handler;
  Hooks hooks;
  std::optional<asio::thread_pool> workers;  // offloaded requests, while serving
  // A lane of its own for offloaded work of a small cost (Budget::Small),
  // which also may run on any worker, whichever is free first: large renders
  // that hold every worker cannot keep a small one waiting for their end.
  std::optional<asio::thread_pool> quick;
  Timeouts timeouts;
  memory::Budget* budget = nullptr;
  std::string address;
  boost::system::error_code failure;
  std::mutex mu;
  // Offloaded requests that wait for their shares before their bodies are
  // read (Session::admitAtHead).
  std::atomic<int> headWaits{0};
  // The abandonment flags of the offloaded requests that run, which a stop
  // sets; under mu.
  std::set<std::atomic<bool>*> running;
  bool stopping = false;
};

namespace {

std::string_view sv(beast::string_view s) { return {s.data(), s.size()}; }

std::string lowerFirst(std::string s) {
  if (!s.empty()) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
  return s;
}

// A Host field's value names one authority (or none): no list, no blanks.
bool oneAuthority(std::string_view host) {
  return host.find_first_of(", \t") == std::string_view::npos;
}

std::string_view trimSpace(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Beast keeps the offsets inside a header field in 16 bits: a reply field
// name or value longer than this cannot be built. Request fields are held to
// the same length, so that whatever a request brings could be sent back.
constexpr std::size_t kMaxField = 65533;
constexpr std::size_t kReadSize = 64 * 1024;
// A large body is read in larger pieces, each at most as large as the part
// of it that has arrived: a client that sends megabytes is not made to wait
// for a read per 64 KiB, and one that only announces them costs no more.
constexpr std::size_t kBodyReadSize = 1024 * 1024;
// Announced lengths from here on are more than any machine holds, and
// sums with them stay clear of wrapping around.
constexpr std::uint64_t kBeyondAnyBody = std::uint64_t{1} << 60;

// Parses a request straight into our model (Beast's own message type throws
// on fields it cannot represent).
class RequestParser : public bhttp::basic_parser<true> {
 public:
  RequestParser() {
    // No body limit. Beast 1.74 compares an unset limit as smaller than any
    // length, so "no limit" is the largest one.
    body_limit(std::numeric_limits<std::uint64_t>::max());
    header_limit(1u << 20);
  }

  Request req;
  std::string target;
  int version = 11;
  bool transferEncoding = false;
  int hosts = 0;
  bool expectContinue = false;
  bool discard = false;        // the reply went out before the body: drop its bytes
  std::size_t fieldBytes = 0;  // what the header fields hold, copied out of the head

  // The capacity the body grows to when it must hold `need` bytes: twice
  // what it had, or for a body of a known length the least of its length's
  // halves (…, a quarter, a half, all of it) that holds `need`, so that the
  // last step grows from half of it to all of it and reading it never holds
  // more than ReadPeak of its length.
  std::size_t grownTo(std::size_t need) const {
    if (!announced_) return std::max<std::size_t>(need, 2 * req.Body.capacity());
    std::uint64_t grown = std::max<std::uint64_t>(*announced_, need);
    while (grown > 1 && (grown + 1) / 2 >= need) grown = (grown + 1) / 2;
    return static_cast<std::size_t>(grown);
  }

  // The larger buffer reading `size` more bytes could make the body grow
  // to, or 0: never more than its announced length.
  std::size_t growthFor(std::size_t size) const {
    std::uint64_t need = req.Body.size() + size;
    if (announced_) need = std::min<std::uint64_t>(need, *announced_);
    return need > req.Body.capacity() ? grownTo(static_cast<std::size_t>(need)) : 0;
  }

  // The most a body of `length` bytes holds while it is read: its last
  // buffer and the one it grew from.
  static std::uint64_t ReadPeak(std::uint64_t length) { return length + (length + 1) / 2; }

 private:
  void on_request_impl(bhttp::verb, beast::string_view method, beast::string_view target_,
                       int version_, beast::error_code&) override {
    req.Method = std::string(sv(method));
    target = std::string(sv(target_));
    version = version_;
  }
  void on_response_impl(int, beast::string_view, int, beast::error_code&) override {}
  void on_field_impl(bhttp::field f, beast::string_view name, beast::string_view value,
                     beast::error_code& ec) override {
    if (name.size() > kMaxField || value.size() > kMaxField) {
      ec = bhttp::error::header_limit;
      return;
    }
    std::string_view v = trimSpace(sv(value));
    if (f == bhttp::field::transfer_encoding) transferEncoding = true;
    if (f == bhttp::field::host) ++hosts;
    if (f == bhttp::field::expect && EqualFold(v, "100-continue")) expectContinue = true;
    req.Header.Add(sv(name), std::string(v));
    fieldBytes += name.size() + v.size();
  }
  void on_header_impl(beast::error_code&) override {}
  void on_body_init_impl(const boost::optional<std::uint64_t>& length,
                         beast::error_code&) override {
    if (length) announced_ = *length;
  }
  std::size_t on_body_impl(beast::string_view s, beast::error_code&) override {
    append(s);
    return s.size();
  }
  void on_chunk_header_impl(std::uint64_t, beast::string_view, beast::error_code&) override {}
  std::size_t on_chunk_body_impl(std::uint64_t, beast::string_view s, beast::error_code&) override {
    append(s);
    return s.size();
  }
  void on_finish_impl(beast::error_code&) override {}

  // The body grows as it arrives: an announced length is a claim, not room
  // to set aside. Growth stops at the announced length, so a body that does
  // arrive whole is not held at twice its size.
  void append(beast::string_view s) {
    if (discard) return;
    std::string& b = req.Body;
    if (b.size() + s.size() > b.capacity()) {
      // Grown into a buffer of its own: reserve would round a step of less
      // than a doubling up to one.
      std::string grown;
      grown.reserve(grownTo(b.size() + s.size()));
      grown.append(b);
      b.swap(grown);
    }
    b.append(s.data(), s.size());
  }

  std::optional<std::uint64_t> announced_;
};

// A reply with what its memory is accounted to (Response::Hold), which lives
// as long as the reply: until it has been written or its connection ends.
// The body's rest, when it is made as it is sent, follows body().
struct Reply : bhttp::response<bhttp::string_body> {
  std::shared_ptr<void> hold;
  BodySource rest;
  std::string piece;     // of rest, being written
  std::size_t sent = 0;  // bytes of rest written
};

// What a request that cannot get the memory its reading needs is told, and
// when to try again: memory comes back as bodies arrive, replies are taken
// and connections end.
constexpr std::chrono::seconds kRetryAfter{10};
const std::string kNoMemory =
    "not enough memory: other requests hold all the memory the service has for reading "
    "requests; try again in " +
    std::to_string(kRetryAfter.count()) + " s";
// The same for a request that waits for the share it is served in.
const std::string kNoShare =
    "not enough memory: other requests hold the memory the service has for serving them; "
    "try again in " +
    std::to_string(kRetryAfter.count()) + " s";

// Bytes in megabytes of a million, rounded up, as the service words them.
std::string megabytes(std::uint64_t bytes) {
  return std::to_string(bytes / 1000000 + (bytes % 1000000 != 0)) + " MB";
}

// Empties a value and frees what it held: an empty string assigned to a
// string leaves it its buffer.
template <class T>
void release(T& v) {
  { T gone = std::move(v); }
  v = T{};
}

// A plain-text reply such as "431 Request Header Fields Too Large".
Response plainError(int status) {
  Response w;
  Error(w, std::to_string(status) + " " + std::string(StatusText(status)), status);
  return w;
}

// Whether the peer of a socket has closed it or ended its side, as far as
// this end has been told: bytes it sent and this end has not read yet may
// stand before that.
bool peerClosed(int fd) {
  pollfd p{fd, POLLRDHUP, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// One connection: read a request, run the handler chain, write the reply,
// and again while the client keeps the connection alive. Every step runs
// guarded: whatever it throws ends this connection only. The socket is bound
// to a strand of its own, so the steps of one connection (completions, the
// stream's timer, the hand-back from a worker) never run at once.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, Server::State& state) : stream_(std::move(socket)), state_(state) {
    if (state_.budget) held_ = state_.budget->Empty();
  }

  void Start() {
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] {
      boost::system::error_code ec;
      auto ep = self->stream_.socket().remote_endpoint(ec);
      if (!ec) self->remote_ = ep.address().to_string() + ":" + std::to_string(ep.port());
      self->guard([&] { self->next(); });
    });
  }

 private:
  template <class Step>
  void guard(Step&& step) {
    try {
      step();
    } catch (const std::exception& e) {
      panic(e.what());
      close();
    } catch (...) {
      panic("unknown fault");
      close();
    }
  }

  void panic(std::string_view what) {
    log::Print("http: panic serving " + remote_ + ": " + std::string(what));
  }

  // A request head must be in within the time-out, counted from the start
  // of the connection or the end of the last reply: a client that holds a
  // connection open with half a head would hold its descriptor for ever.
  // Bodies and replies take as long as they take.
  void next() {
    if (buffer_.capacity() > kReadSize) buffer_.shrink_to_fit();
    parser_ = std::make_unique<RequestParser>();
    headerSeen_ = false;
    versionSeen_ = false;
    admitted_ = {};
    waitUntil_.reset();
    stream_.expires_after(state_.timeouts.Head);
    advance();
  }

  // A later minor version of HTTP/1 is served as the highest one this server
  // speaks, 1.1; the parser refuses any version but 1.0 and 1.1. The request
  // line stays at the front of the buffer until the whole head is in.
  void readVersion() {
    char* p = static_cast<char*>(buffer_.data().data());
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', buffer_.size()));
    if (!nl) return;
    versionSeen_ = true;
    std::size_t end = static_cast<std::size_t>(nl - p);
    if (end > 0 && p[end - 1] == '\r') --end;
    if (end >= 9 && std::memcmp(p + end - 9, " HTTP/1.", 8) == 0 && p[end - 1] > '1' &&
        p[end - 1] <= '9')
      p[end - 1] = '1';
  }

  // Parses what has arrived and acts on it; reads more when that is not enough.
  void advance() {
    // A read that completed as the connection was closed.
    if (closed_) return;
    for (;;) {
      if (parser_->is_header_done() && !headerSeen_) {
        headerSeen_ = true;
        stream_.expires_never();
        if (!onHeader()) return;
        continue;
      }
      if (parser_->is_done()) return onRequest();
      if (!parser_->got_some() && !skipEmptyLines()) return readSome();
      if (buffer_.size() == 0) return readSome();
      if (!versionSeen_) readVersion();
      beast::error_code ec;
      std::size_t used = parser_->put(buffer_.data(), ec);
      buffer_.consume(used);
      if (ec == bhttp::error::need_more) return readSome();
      if (ec) return refuse(ec);
    }
  }

  // Empty lines before a request line are ignored; false while a lone CR
  // leaves that undecided.
  bool skipEmptyLines() {
    const char* p = static_cast<const char*>(buffer_.data().data());
    const std::size_t n = buffer_.size();
    std::size_t i = 0;
    while (i < n && (p[i] == '\n' || (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')))
      i += p[i] == '\n' ? 1 : 2;
    const bool loneCR = i + 1 == n && p[i] == '\r';
    buffer_.consume(i);
    return !loneCR;
  }

  // What the connection holds for requests: its buffer, the fields of the
  // request being read, and the bodies of it and of the request being served
  // but for those that are read within a share of their own.
  std::size_t holding() const {
    return buffer_.capacity() + parser_->fieldBytes + parser_->target.capacity() +
           (admitted_.Bytes() > 0 ? 0 : parser_->req.Body.capacity()) +
           (current_.Admitted ? 0 : current_.Body.capacity());
  }

  // A larger buffer for a read of `size` bytes, as the buffer grows (the
  // old one is counted already); 0 when it has the room.
  std::size_t bufferGrowth(std::size_t size) const {
    const std::size_t b = buffer_.size();
    return buffer_.capacity() - b >= size ? 0 : std::max(2 * b, b + size);
  }

  // The most one read of `size` bytes can add: a larger buffer, the fields
  // copied out of a head that completes, or a larger body.
  std::size_t growth(std::size_t size) const {
    const std::size_t b = buffer_.size();
    std::size_t n = bufferGrowth(size);
    if (!headerSeen_)
      n += b + size;
    else if (admitted_.Bytes() == 0 && !parser_->discard)
      n += parser_->growthFor(size);
    return n;
  }

  // Takes from the budget what reading `size` more bytes could hold; false
  // when it is spent, and then reads on once it has that much: meanwhile
  // the client's bytes wait in its TCP window. A time-out set before runs on.
  bool charge(std::size_t size) {
    // A body read within a share of its own comes through buffers that
    // share has room for: waiting for the connections' share with it, the
    // request could keep those that wait with their bodies held from it.
    if (!state_.budget || admitted_.Bytes() > 0) return true;
    const std::size_t have = held_.Bytes(), now = holding(), need = now + growth(size);
    if (have > need) held_.Release(have - need);
    if (need <= have || held_.Grow(need - have)) return true;
    // A body without a length that outgrows what connections may ever hold.
    if (headerSeen_ && !state_.budget->Fits(need, memory::Kind::Connection)) {
      tooLarge(std::nullopt);
      return false;
    }
    // A head that has begun gives way: waiting with what it holds, it would
    // keep others from completing theirs, as they would it.
    if (!headerSeen_ && buffer_.size() > 0) {
      unavailable();
      return false;
    }
    // The first read of a head may take from the whole budget, as a small
    // piece of work: bodies that wait cannot keep new requests out.
    waitForMemory(need - have, headerSeen_ ? memory::Kind::Connection : memory::Kind::Small);
    return false;
  }

  // Waits, holding no thread, until the budget gives `bytes` more to what
  // the connection holds, then reads on. One whose waits for a request have
  // together taken a time-out, or that the budget refuses so that others
  // go on, is told that there is no memory for it now; a closed budget (a
  // stop) ends the connection. The time-out counts from the request's
  // first wait: counted afresh at each, bodies that each hold part of the
  // connections' share would go on a read at a time and wait a time-out
  // again, for as many time-outs as they have reads to make. Each wait has
  // a number of its own, so that an answer or a check that comes once it
  // has ended does nothing.
  // A wait `forShare` is one for the share an offloaded request is read and
  // served in (Hooks::Cost), which holds nothing of its body meanwhile.
  void waitForMemory(std::size_t bytes, memory::Kind kind, bool forShare = false) {
    const std::uint64_t wait = wait_ = ++waits_;
    if (forShare && !forShare_) ++state_.headWaits;
    forShare_ = forShare;
    if (!waitUntil_) waitUntil_ = std::chrono::steady_clock::now() + state_.timeouts.Body;
    checkWaiting(wait, *waitUntil_);
    auto admitted = [self = shared_from_this(), wait,
                     forShare](std::optional<memory::Lease> l) mutable {
      auto lease = l ? std::make_shared<memory::Lease>(std::move(*l)) : nullptr;
      asio::post(self->stream_.get_executor(), [self, wait, forShare, lease]() mutable {
        self->guard([&] {
          // Too late: the lease goes back as it ends here.
          if (wait != self->wait_) return;
          self->ticket_ = 0;
          self->endWait();
          if (!lease) return self->state_.budget->Closed() ? self->close() : self->unavailable();
          if (forShare) {
            self->admitted_ = std::move(*lease);
            return self->readBody();
          }
          self->held_.Join(std::move(*lease));
          self->readSome();
        });
      });
    };
    std::size_t rest = SIZE_MAX;
    if (auto length = headerSeen_ ? parser_->content_length() : boost::none)
      rest = static_cast<std::size_t>(*length -
                                      std::min<std::uint64_t>(*length, parser_->req.Body.size()));
    ticket_ =
        forShare ? state_.budget->AdmitLater(bytes, kind, std::move(admitted))
                 : state_.budget->AdmitLater(bytes, kind, std::move(admitted), held_.Bytes(), rest);
  }

  // A connection that waits for memory is looked at now and then: one whose
  // client has gone ends, and gives back what it holds, rather than at the
  // time-out. (A client that leaves with more to send than this end's
  // socket takes cannot be seen to go: its close waits behind those bytes.)
  void checkWaiting(std::uint64_t wait, std::chrono::steady_clock::time_point until) {
    constexpr auto kEvery = std::chrono::milliseconds(250);
    memoryWait_.expires_at(std::min(until, std::chrono::steady_clock::now() + kEvery));
    memoryWait_.async_wait([self = shared_from_this(), wait, until](beast::error_code ec) {
      self->guard([&] {
        if (ec || wait != self->wait_) return;
        if (peerClosed(self->stream_.socket().native_handle())) return self->close();
        if (std::chrono::steady_clock::now() >= until) return self->unavailable();
        self->checkWaiting(wait, until);
      });
    });
  }

  // Ends the memory wait there is: the admission is withdrawn (with what
  // its callback holds, the session among it) and the time-out stopped.
  void endWait() {
    if (wait_ == 0) return;
    if (ticket_ != 0) state_.budget->Withdraw(ticket_);
    ticket_ = 0;
    wait_ = 0;
    memoryWait_.cancel();
    if (forShare_) --state_.headWaits;
    forShare_ = false;
  }

  // The reply to a request that cannot get the memory its reading needs:
  // 503 and when to try again, as plain text or as the hooks word it. The
  // request is not read on, and what the connection holds of it goes back.
  // A connection with no byte of a request is closed as idle.
  void unavailable() {
    const std::string& why = forShare_ ? kNoShare : kNoMemory;
    endWait();
    int pending = 0;
    if (::ioctl(stream_.socket().native_handle(), FIONREAD, &pending) != 0) pending = 0;
    if (!headerSeen_ && buffer_.size() == 0 && pending == 0) return close();
    refuseReading(unavailableReply(parser_->req, why));
  }

  // 503 and when to try again, as plain text or as the hooks word it.
  Response unavailableReply(const Request& r, const std::string& why) {
    Response w;
    Error(w, "Service Unavailable - " + why, 503);
    if (headerSeen_ && offloaded(r) && state_.hooks.Unavailable) {
      w = Response{};
      state_.hooks.Unavailable(w, r, why);
      w.Status = 503;
    }
    w.Header.Set("Retry-After", std::to_string(kRetryAfter.count()));
    return w;
  }

  // The reply to a request whose body takes more to read than connections
  // may ever hold (`length`, or none when it has no length and has grown to
  // where reading on would): 413, sent at once, and the connection ends,
  // the rest of the body unread.
  void tooLarge(std::optional<std::uint64_t> length) {
    endWait();
    const std::string most = megabytes(state_.budget->Most(memory::Kind::Connection)) +
                             " the service has for reading requests";
    Response w;
    Error(w,
          "Content Too Large - " +
              (length ? "reading the request's body of " + megabytes(*length) + " takes up to " +
                            megabytes(RequestParser::ReadPeak(*length)) + ", more than the " + most
                      : "the request's body has grown to " + megabytes(parser_->req.Body.size()) +
                            ", and reading more of it takes more than the " + most),
          413);
    refuseReading(std::move(w));
  }

  // The reply to an offloaded request whose share could never fit, once its
  // head is in: its body is not read, nor asked for.
  void unfit(std::uint64_t length) {
    Response w;
    state_.hooks.Unfit(w, parser_->req, static_cast<std::size_t>(length));
    refuseReading(std::move(w));
  }

  // Sends a refusal of the request being read, which is read no further:
  // what the connection holds of it goes back, and the connection ends.
  void refuseReading(Response w) {
    const bool head = parser_->req.Method == "HEAD";
    outer(w);
    parser_->discard = true;
    std::string().swap(parser_->req.Body);
    buffer_.consume(buffer_.size());
    settle();
    send(toBeast(std::move(w), head), false);
  }

  // A reply the server makes itself gets what the service's layers give
  // every reply, once the request's head is in to tell them what it asks.
  void outer(Response& w) {
    if (!headerSeen_ || !state_.hooks.Outer) return;
    state_.hooks.Outer(w, parser_->req);
  }

  // What the connection holds is all its share now keeps: once a request
  // has gone to be served (its body with it) or been dropped, the rest goes
  // back rather than waiting for the next read.
  void settle() {
    if (!state_.budget) return;
    const std::size_t now = holding();
    if (held_.Bytes() > now) held_.Release(held_.Bytes() - now);
  }

  bool offloaded(const Request& r) const {
    return state_.workers && state_.hooks.Offload && state_.hooks.Offload(r);
  }

  // Whether the server takes an offloaded request's share (Hooks::Cost)
  // before it serves it.
  bool sharesFirst(const Request& r) const {
    return state_.budget && state_.hooks.Cost && state_.hooks.Unfit && offloaded(r);
  }

  // Whether an offloaded request's share of `cost` is too large to be
  // waited for with its body held: the bodies of others that wait so,
  // which the connections' share may hold, could keep it from ever fitting.
  bool tooLargeToWaitWith(std::size_t cost) const {
    return cost > state_.budget->Total() - state_.budget->Most(memory::Kind::Connection);
  }

  // Deals with the share of an offloaded request with a body of `length`
  // once its head is in: one that could never fit is answered at once; one
  // too large to be waited for with its body, or one that comes while such
  // a request waits (so that it waits in turn rather than hold a body that
  // could keep that one waiting), takes its share now, before its body is
  // read, waiting for it holding nothing of the body; others take theirs
  // once the body is in. False when the request is not read on now.
  bool admitAtHead(std::uint64_t length) {
    const std::size_t cost =
        length >= kBeyondAnyBody
            ? SIZE_MAX
            : state_.hooks.Cost(parser_->req, static_cast<std::size_t>(length));
    if (!state_.budget->Fits(cost)) {
      unfit(length);
      return false;
    }
    if (!tooLargeToWaitWith(cost) && state_.headWaits.load() == 0) return true;
    if (auto share = state_.budget->TryAdmit(cost)) {
      admitted_ = std::move(*share);
      return true;
    }
    waitForMemory(cost, state_.budget->Small(cost) ? memory::Kind::Small : memory::Kind::Large,
                  true);
    return false;
  }

  // Reads the body once the request's head has been dealt with: asks for it
  // first where the client waits to be asked.
  void readBody() {
    if (continueAsked()) return sendContinue();
    advance();
  }

  bool continueAsked() const {
    return parser_->expectContinue && parser_->version >= 11 && !parser_->is_done();
  }

  void readSome() {
    if (closed_) return;
    const std::size_t body = parser_->req.Body.size();
    std::size_t size = std::clamp(body, kReadSize, kBodyReadSize);
    // The end of a body with a length is read in as small a piece as that
    // leaves: a larger one would wait for memory it does not need.
    if (auto length = headerSeen_ ? parser_->content_length() : boost::none;
        length && *length - std::min<std::uint64_t>(*length, body) < size)
      size = std::max<std::size_t>(kReadSize, *length - std::min<std::uint64_t>(*length, body));
    // A body may take as long as it takes, as long as it keeps coming.
    if (headerSeen_) stream_.expires_after(state_.timeouts.Body);
    if (!charge(size)) return;
    stream_.async_read_some(buffer_.prepare(size),
                            [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                              self->guard([&] { self->onReadSome(ec, n); });
                            });
  }

  void onReadSome(beast::error_code ec, std::size_t n) {
    buffer_.commit(n);
    if (!ec) return advance();
    // A client that ends its side within a request gets told so.
    if (ec == asio::error::eof && parser_->got_some()) return refuse(bhttp::error::partial_message);
    close();
  }

  // The header is in: false when a reply went out already.
  bool onHeader() {
    Request& req = parser_->req;
    req.RemoteAddr = remote_;
    if (!ParseTarget(req, parser_->target)) {
      refuse(bhttp::error::bad_target);
      return false;
    }
    if (req.Host.empty()) req.Host = req.Header.Get("Host");
    // HTTP/1.1 names exactly one host, and a Host field names one
    // authority: "a, b" is two fields folded into one.
    if ((parser_->version >= 11 && parser_->hosts != 1) || !oneAuthority(req.Header.Get("Host"))) {
      refuse(bhttp::error::bad_field);
      return false;
    }
    // Unless chunked is the final coding the body's length is unknown, and
    // reading on would take the body for the next request.
    if (parser_->transferEncoding && !parser_->chunked()) {
      refuse(bhttp::error::bad_transfer_encoding);
      return false;
    }
    if (!parser_->is_done() && state_.hooks.Early) {
      Response early;
      state_.hooks.Early(early, req);
      req.Context.clear();
      if (early.Status != 0) {
        earlyReply(std::move(early));
        return false;
      }
    }
    if (auto length = parser_->content_length(); state_.budget && length) {
      if (sharesFirst(req)) {
        if (!admitAtHead(*length)) return false;
      } else if (*length >= kBeyondAnyBody ||
                 !state_.budget->Fits(
                     RequestParser::ReadPeak(*length) + holding() + 2 * kBodyReadSize,
                     memory::Kind::Connection)) {
        // A body that could never be read is refused before a byte of it
        // is: with the buffers it comes through, which may grow to two
        // reads' worth, it would need more than connections may ever hold.
        tooLarge(*length);
        return false;
      }
    }
    // A client that asked may wait for this before it sends the body
    // (HTTP/1.0 clients cannot ask).
    if (continueAsked()) {
      sendContinue();
      return false;
    }
    return true;
  }

  // A reply given before the body was read. The connection stays only when
  // the body has arrived whole already; else it would have to be read.
  void earlyReply(Response w) {
    parser_->discard = true;
    while (!parser_->is_done() && buffer_.size() > 0) {
      beast::error_code ec;
      std::size_t used = parser_->put(buffer_.data(), ec);
      buffer_.consume(used);
      if (ec || used == 0) break;
    }
    bool keepAlive = parser_->is_done() && keepAliveAsked();
    send(toBeast(std::move(w), parser_->req.Method == "HEAD"), keepAlive);
  }

  void sendContinue() {
    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                      [self = shared_from_this()](beast::error_code ec, std::size_t) {
                        self->guard([&] {
                          if (ec) return self->close();
                          self->advance();
                        });
                      });
  }

  // An HTTP/1.0 message with Transfer-Encoding is framed in a way that
  // version does not know: it is answered, and the connection ends.
  bool keepAliveAsked() const {
    return parser_->keep_alive() && !(parser_->version < 11 && parser_->transferEncoding);
  }

  void onRequest() {
    stream_.expires_never();
    current_ = std::move(parser_->req);
    bool keepAlive = keepAliveAsked();
    if (admitted_.Bytes() > 0) {
      current_.Admitted = std::make_shared<memory::Lease>(std::move(admitted_));
    } else if (const std::size_t n = current_.Body.size();
               sharesFirst(current_) && tooLargeToWaitWith(state_.hooks.Cost(current_, n))) {
      // A body without a length is in, counted among what the connection
      // holds, and its share is too large to be waited for with it: taken
      // now or not at all.
      const std::size_t cost = state_.hooks.Cost(current_, n);
      Response w;
      if (!state_.budget->Fits(cost) || !state_.budget->Fits(cost + held_.Bytes())) {
        state_.hooks.Unfit(w, current_, n);
      } else if (auto share = state_.budget->TryAdmit(cost)) {
        current_.Admitted = std::make_shared<memory::Lease>(std::move(*share));
      } else {
        w = unavailableReply(current_, kNoShare);
      }
      if (!current_.Admitted) return answerServed(std::move(w), keepAlive);
    }
    settle();
    reply_ = Response{};
    if (!offloaded(current_)) return serveStep(false, keepAlive, [this] { handler(); });
    // Nothing else touches this connection until the reply is handed back,
    // but for a watch on the client: once it has gone, the request is
    // dropped or stopped.
    watchClient();
    current_.Abandoned = &gone_;
    if (!running(true)) gone_.store(true, std::memory_order_relaxed);
    const bool small = state_.quick && state_.hooks.Cost &&
                       state_.budget->Small(state_.hooks.Cost(current_, current_.Body.size()));
    toWorker(small, [self = shared_from_this(), keepAlive] {
      self->serveStep(true, keepAlive, [&] { self->handler(); });
    });
  }

  // Runs `work` on a worker, or for small work on the quick lane if that is
  // free first: posted to both, it runs once, and the other post finds it
  // gone (and holds nothing of it, the session included, while it waits).
  template <class Work>
  void toWorker(bool small, Work work) {
    if (!small || !state_.quick) return asio::post(*state_.workers, std::move(work));
    struct Once {
      std::mutex mu;
      std::optional<Work> work;
    };
    auto once = std::make_shared<Once>();
    once->work.emplace(std::move(work));
    auto run = [once] {
      std::optional<Work> w;
      {
        std::lock_guard lock(once->mu);
        if (!once->work) return;
        w.emplace(std::move(*once->work));
        once->work.reset();
      }
      if (w) (*w)();
    };
    asio::post(*state_.quick, run);
    asio::post(*state_.workers, run);
  }

  void handler() { state_.handler(reply_, current_); }

  // Answers the request read, in place of serving it: what it held goes.
  void answerServed(Response w, bool keepAlive) {
    if (state_.hooks.Outer) state_.hooks.Outer(w, current_);
    release(current_);
    settle();
    send(toBeast(std::move(w), false), keepAlive);
  }

  // Runs a step of serving the current request on this thread (a worker's,
  // for an offloaded one): the handler, or what it left for later. Work
  // left for later waits for its memory holding no thread, so that renders
  // waiting for memory cannot keep others from the workers; the reply, once
  // made, goes back to the connection. Whatever a step throws ends the
  // request (logged), and so does the client's going.
  template <class Step>
  void serveStep(bool offload, bool keepAlive, Step&& step) {
    std::optional<Reply> out;
    if (!offload || !gone_.load(std::memory_order_relaxed)) {
      try {
        step();
        if (reply_.Later) return later(offload, keepAlive);
        // The conversion to Beast's message is part of it: a reply can
        // fail there too.
        out = toBeast(std::move(reply_), current_.Method == "HEAD");
      } catch (const std::exception& e) {
        panic(e.what());
      } catch (...) {
        panic("unknown fault");
      }
    }
    // Their buffers go too: the share of what the connection holds is given
    // back, and the memory with it, while the connection is kept.
    release(reply_);
    release(current_);
    if (!offload) {
      if (!out) return close();
      settle();
      return send(std::move(*out), keepAlive);
    }
    running(false);
    asio::post(stream_.get_executor(),
               [self = shared_from_this(), keepAlive, out = std::move(out)]() mutable {
                 self->guard([&] {
                   self->stopWatching();
                   if (!out || self->gone_.load(std::memory_order_relaxed)) return self->close();
                   self->settle();
                   self->send(std::move(*out), keepAlive);
                 });
               });
  }

  // The step a handler left for later, once the budget has answered: on a
  // worker again for an offloaded request, else on the connection's strand.
  void later(bool offload, bool keepAlive) {
    Pending pending = std::exchange(reply_.Later, {});
    // Memory that is free now is taken on this worker, and the step runs on
    // it: posted to the workers again, it would cost a hand-over per request.
    if (offload)
      if (auto lease = pending.Budget->TryAdmit(pending.Bytes))
        return serveStep(true, keepAlive,
                         [&] { pending.Then(reply_, current_, std::move(lease)); });
    const bool small = pending.Budget->Small(pending.Bytes);
    auto admitted = [self = shared_from_this(), offload, keepAlive, small,
                     then = std::move(pending.Then)](std::optional<memory::Lease> lease) mutable {
      self->laterTicket_.store(0);
      auto next = [self, offload, keepAlive, then = std::move(then),
                   lease = std::move(lease)]() mutable {
        self->serveStep(offload, keepAlive,
                        [&] { then(self->reply_, self->current_, std::move(lease)); });
      };
      if (offload) return self->toWorker(small, std::move(next));
      asio::post(self->stream_.get_executor(),
                 [self, next = std::move(next)]() mutable { self->guard(next); });
    };
    // A body its connection holds for it comes back only once it goes on.
    const std::size_t held = current_.Admitted ? 0 : current_.Body.capacity();
    const memory::Budget::Ticket ticket =
        pending.Budget->AdmitLater(pending.Bytes, small ? memory::Kind::Small : memory::Kind::Large,
                                   std::move(admitted), held);
    if (ticket == 0 || !offload) return;
    laterBudget_.store(pending.Budget);
    laterTicket_.store(ticket);
    // A client that went before the ticket was known is looked at again.
    if (gone_.load(std::memory_order_relaxed))
      asio::post(stream_.get_executor(),
                 [self = shared_from_this()] { self->guard([&] { self->withdrawLater(); }); });
  }

  // The client of a request whose rest waits for memory has gone: the wait
  // is withdrawn, and the connection ends. Where the answer came first, the
  // rest runs and finds the client gone.
  void withdrawLater() {
    const memory::Budget::Ticket ticket = laterTicket_.exchange(0);
    if (ticket == 0 || !laterBudget_.load()->Withdraw(ticket)) return;
    running(false);
    release(reply_);
    release(current_);
    close();
  }

  // Enters or leaves the requests a stop tells to end; false once stopping.
  bool running(bool enter) {
    std::lock_guard lock(state_.mu);
    if (!enter) {
      state_.running.erase(&gone_);
      return true;
    }
    if (state_.stopping) return false;
    state_.running.insert(&gone_);
    return true;
  }

  // While an offloaded request runs, the socket is watched: a client that
  // has closed (or ended its side: nothing tells the two apart) will read no
  // reply. Bytes it sends meanwhile (next requests, a stray CRLF) are taken
  // into the buffer for later, counted in the budget as any request is, so
  // that a close behind them still shows: it comes after them, and while
  // they wait in the sockets it may not reach this end at all. While the
  // budget has no room for them, the socket is looked at now and then.
  void watchClient() {
    watching_ = true;
    stream_.socket().async_wait(tcp::socket::wait_read,
                                [self = shared_from_this()](beast::error_code ec) {
                                  self->guard([&] { self->onReadable(ec); });
                                });
  }

  void onReadable(beast::error_code ec) {
    if (!watching_ || ec) return;
    const int fd = stream_.socket().native_handle();
    if (peerClosed(fd)) return clientGone();
    // (Without a budget, only as much as the buffer has room for.)
    if (const std::size_t more = bufferGrowth(kReadSize);
        more > 0 && (!state_.budget || !held_.Grow(more))) {
      clientCheck_.expires_after(std::chrono::milliseconds(100));
      clientCheck_.async_wait([self = shared_from_this()](beast::error_code waited) {
        self->guard([&] { self->onReadable(waited); });
      });
      return;
    }
    auto room = buffer_.prepare(kReadSize);
    ssize_t n = ::recv(fd, room.data(), room.size(), MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
      return clientGone();
    if (n > 0) buffer_.commit(static_cast<std::size_t>(n));
    watchClient();
  }

  void clientGone() {
    watching_ = false;
    gone_.store(true, std::memory_order_relaxed);
    withdrawLater();
  }

  void stopWatching() {
    if (!watching_) return;
    watching_ = false;
    beast::error_code ec;
    stream_.socket().cancel(ec);
    clientCheck_.cancel();
  }

  // A request that cannot be served as sent; the connection ends after it.
  void refuse(beast::error_code ec) {
    Response w = plainError(ec == bhttp::error::header_limit ? 431 : 400);
    outer(w);
    send(toBeast(std::move(w), false), false);
  }

  Reply toBeast(Response res, bool head) {
    for (const auto& [k, v] : res.Header.All()) {
      if (k.size() <= kMaxField && v.size() <= kMaxField) continue;
      log::Print("http: reply to " + remote_ + " not sent: header field " + k.substr(0, 64) +
                 " of " + std::to_string(k.size() + v.size()) + " bytes");
      res = plainError(500);
      break;
    }
    Reply out;
    out.hold = std::move(res.Hold);
    out.version(11);
    out.result(res.Status == 0 ? 200 : res.Status);
    // Beast's own reason phrases are older than ours in places ("Payload
    // Too Large"); setting one costs a copy, so only where they differ.
    if (const auto reason = StatusText(out.result_int());
        !reason.empty() && sv(bhttp::obsolete_reason(out.result())) != reason)
      out.reason({reason.data(), reason.size()});
    for (const auto& [k, v] : res.Header.All()) out.insert(k, v);
    bool bodyAllowed =
        out.result_int() >= 200 && out.result_int() != 204 && out.result_int() != 304;
    if (bodyAllowed && !res.Header.Has("Content-Type")) {
      // The type is told by the first bytes, which a made body has to make.
      if (res.Body.empty() && res.Source && res.Source.Next(res.Body))
        res.Source.Length -= std::min(res.Source.Length, res.Body.size());
      if (!res.Body.empty()) out.set(bhttp::field::content_type, DetectContentType(res.Body));
    }
    out.set(bhttp::field::date, HTTPDate(std::time(nullptr)));
    std::size_t length = res.Body.size() + (res.Source ? res.Source.Length : 0);
    if (bodyAllowed) {
      if (!head) {
        out.body() = std::move(res.Body);
        out.rest = std::move(res.Source);
      }
      out.content_length(length);
    }
    return out;
  }

  void send(Reply res, bool keepAlive) {
    // A share taken for the request that is answered, not served, goes back.
    admitted_ = {};
    res.keep_alive(keepAlive);
    // A 1.0 client keeps the connection only when told so.
    if (keepAlive && parser_->version < 11) res.set(bhttp::field::connection, "keep-alive");
    auto msg = std::make_shared<Reply>(std::move(res));
    // A body made in pieces goes out in several writes: none may wait for
    // the client's delayed acknowledgement of the one before (Nagle's rule
    // holds back a short write while data is unacknowledged).
    if (msg->rest) {
      beast::error_code ec;
      stream_.socket().set_option(tcp::no_delay(true), ec);
    }
    auto head = std::make_shared<bhttp::response_serializer<bhttp::string_body>>(*msg);
    stream_.expires_never();
    written_ = 0;
    taken_ = 0;
    lastTaken_ = std::chrono::steady_clock::now();
    sending_ = true;
    watchSending();
    writeHead(msg, head, keepAlive);
  }

  // A client that takes no byte of its reply for the send time-out loses it
  // (and the memory it holds); one that reads a little at a time keeps it.
  // What it takes is what was written less what the socket still queues:
  // the socket tells a writer it has room only once much of it is free.
  // Looked at every sixtieth of the time-out (at most a second), the bytes
  // taken since the last look date the last progress: the client's kernel
  // takes a window's worth at the start without its reader taking any, and
  // a reply then is closed that long after it, not a whole time-out later.
  void watchSending() {
    using namespace std::chrono;
    const auto every = std::clamp(duration_cast<milliseconds>(state_.timeouts.Send) / 60,
                                  milliseconds(10), milliseconds(1000));
    sendWatch_.expires_after(every);
    sendWatch_.async_wait([self = shared_from_this()](beast::error_code ec) {
      self->guard([&] {
        if (ec || !self->sending_) return;
        int queued = 0;
        if (::ioctl(self->stream_.socket().native_handle(), SIOCOUTQ, &queued) != 0) queued = 0;
        const std::size_t taken = self->written_ - std::min<std::size_t>(self->written_, queued);
        const auto now = steady_clock::now();
        if (taken != self->taken_) {
          self->taken_ = taken;
          self->lastTaken_ = now;
        } else if (now - self->lastTaken_ >= self->state_.timeouts.Send) {
          return self->close();
        }
        self->watchSending();
      });
    });
  }

  void sent(std::size_t n) { written_ += n; }

  void writeHead(const std::shared_ptr<Reply>& msg,
                 const std::shared_ptr<bhttp::response_serializer<bhttp::string_body>>& head,
                 bool keepAlive) {
    bhttp::async_write_some(
        stream_, *head,
        [self = shared_from_this(), msg, head, keepAlive](beast::error_code ec, std::size_t n) {
          self->guard([&] {
            self->sent(n);
            if (ec) return self->close();
            if (!head->is_done()) return self->writeHead(msg, head, keepAlive);
            self->sendRest(msg, keepAlive);
          });
        });
  }

  void writePiece(const std::shared_ptr<Reply>& msg, bool keepAlive, std::size_t at) {
    stream_.async_write_some(
        asio::buffer(msg->piece.data() + at, msg->piece.size() - at),
        [self = shared_from_this(), msg, keepAlive, at](beast::error_code ec, std::size_t n) {
          self->guard([&] {
            self->sent(n);
            if (ec) return self->close();
            msg->sent += n;
            if (at + n < msg->piece.size()) return self->writePiece(msg, keepAlive, at + n);
            self->sendRest(msg, keepAlive);
          });
        });
  }

  // The rest of a body made as it is sent: the next piece is made once the
  // socket has taken the last, so a reader that stops holds one piece.
  void sendRest(const std::shared_ptr<Reply>& msg, bool keepAlive) {
    BodySource& rest = msg->rest;
    msg->piece.clear();
    if (!rest || !rest.Next(msg->piece)) {
      sending_ = false;
      sendWatch_.cancel();
      if (rest && msg->sent != rest.Length) return cutShort(*msg);
      if (keepAlive) return next();
      return finish();
    }
    if (msg->piece.size() > rest.Length - msg->sent) return cutShort(*msg);
    if (msg->piece.empty()) return sendRest(msg, keepAlive);
    writePiece(msg, keepAlive, 0);
  }

  // A made body that is not the length it announced: the client must not
  // take what follows for the next reply.
  void cutShort(const Reply& msg) {
    log::Print("http: reply to " + remote_ + " cut short: its body made " +
               std::to_string(msg.sent + msg.piece.size()) + " bytes of " +
               std::to_string(msg.rest.Length));
    close();
  }

  // Ends the connection after a reply. When part of the request is still
  // unread, closing at once would reset the connection and the client could
  // lose the reply: stop sending, take what the client still sends for a
  // moment, then close.
  void finish() {
    if (parser_->is_done() && buffer_.size() == 0) return close();
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.expires_after(std::chrono::seconds(1));
    drain();
  }

  void drain() {
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(kReadSize),
                            [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              self->guard([&] {
                                if (ec) return self->close();
                                self->drain();
                              });
                            });
  }

  // Ends the connection. What it holds goes back to the budget at once, and
  // nothing it waited for keeps it (and its buffers) any longer: the memory
  // wait is withdrawn and the timers stopped, so the session ends as soon as
  // the operations under way have been told.
  void close() {
    closed_ = true;
    sending_ = false;
    watching_ = false;
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.socket().close(ec);
    endWait();
    clientCheck_.cancel();
    sendWatch_.cancel();
    held_.Release(held_.Bytes());
    admitted_ = {};
  }

  beast::tcp_stream stream_;
  Server::State& state_;
  beast::flat_buffer buffer_;
  std::unique_ptr<RequestParser> parser_;
  bool headerSeen_ = false;
  bool versionSeen_ = false;
  Request current_;
  Response reply_;  // to current_, while it is served
  std::string remote_;
  std::atomic<bool> gone_{false};        // read by the worker serving current_
  memory::Lease held_;                   // what holding() counts, and what growth() may add
  bool sending_ = false;                 // a reply is being written
  std::size_t written_ = 0, taken_ = 0;  // of it, and of that what the client took
  std::chrono::steady_clock::time_point lastTaken_;  // when it last took some
  // The share the request being read is read and served in, once taken.
  memory::Lease admitted_;
  bool forShare_ = false;  // the memory wait there is is for that share
  // When the memory waits for the request being read have taken a time-out.
  std::optional<std::chrono::steady_clock::time_point> waitUntil_;
  bool watching_ = false;
  bool closed_ = false;
  // The memory wait there is (0: none), numbered from waits_, and its
  // admission while that waits.
  std::uint64_t wait_ = 0, waits_ = 0;
  memory::Budget::Ticket ticket_ = 0;
  // The admission the rest of an offloaded request waits for, while it
  // waits (0: none), and its budget.
  std::atomic<memory::Budget::Ticket> laterTicket_{0};
  std::atomic<memory::Budget*> laterBudget_{nullptr};
  asio::steady_timer memoryWait_{stream_.get_executor()};   // its time-out
  asio::steady_timer clientCheck_{stream_.get_executor()};  // watchClient's
  asio::steady_timer sendWatch_{stream_.get_executor()};    // watchSending's
};

// Errors of accept that pass: the pending connection stays queued, so trying
// again at once would only spin.
bool shortOfResources(const boost::system::error_code& ec) {
  return ec == asio::error::no_descriptors ||
         ec == boost::system::errc::too_many_files_open_in_system ||
         ec == asio::error::no_buffer_space || ec == asio::error::no_memory;
}

void accept(Server::State& s) {
  if (s.stopped) return;
  s.acceptor.async_accept(
      asio::make_strand(s.io), [&s](boost::system::error_code ec, tcp::socket socket) {
        if (s.stopped) return;
        if (!ec) {
          s.acceptDelay = std::chrono::milliseconds(0);
          try {
            std::make_shared<Session>(std::move(socket), s)->Start();
          } catch (const std::exception& e) {
            log::Print(std::string("http: dropped a connection: ") + e.what());
          }
          return accept(s);
        }
        if (ec == asio::error::operation_aborted) return s.io.stop();
        if (ec == asio::error::connection_aborted) return accept(s);
        if (shortOfResources(ec)) {
          // Wait, from 5 ms doubling up to a second, until descriptors are free.
          s.acceptDelay = std::clamp(2 * s.acceptDelay, std::chrono::milliseconds(5),
                                     std::chrono::milliseconds(1000));
          log::Print("http: accept error: " + lowerFirst(ec.message()) + "; retrying in " +
                     std::to_string(s.acceptDelay.count()) + "ms");
          s.retry.expires_after(s.acceptDelay);
          s.retry.async_wait([&s](boost::system::error_code waited) {
            if (!waited) accept(s);
          });
          return;
        }
        std::lock_guard lock(s.mu);
        s.failure = ec;
        s.io.stop();
      });
}

// A decimal number up to 65535, or a service name: letters, digits and '-',
// at least one letter. The resolver reads a number with strtoul and keeps its
// low 16 bits, so it must never see "65536", " 80" or "-1".
bool validPort(std::string_view port) {
  unsigned long n = 0;
  bool letter = false, number = true;
  for (unsigned char c : port) {
    if (std::isdigit(c)) {
      n = std::min(n * 10 + (c - '0'), 65536ul);
    } else if (std::isalpha(c) || c == '-') {
      letter = letter || c != '-';
      number = false;
    } else {
      return false;
    }
  }
  return number ? n <= 65535 : letter;
}

// Runs the io_context on this thread. Connections guard their own steps;
// whatever still escapes a handler is logged, and serving goes on.
void run(Server::State& s) {
  for (;;) {
    try {
      s.io.run();
      return;
    } catch (const std::exception& e) {
      log::Print(std::string("http: fault: ") + e.what());
    } catch (...) {
      log::Print("http: fault: unknown");
    }
  }
}

// Splits "host:port"; the port may be a number or a service name.
std::expected<std::pair<std::string, std::string>, platform::Err> splitHostPort(
    std::string_view address) {
  if (address.empty()) return std::pair<std::string, std::string>{"", "80"};
  auto missing = [&] {
    return platform::Fail("listen tcp: address " + std::string(address) +
                          ": missing port in address");
  };
  std::string host, port;
  if (address.front() == '[') {
    auto close = address.find(']');
    if (close == std::string_view::npos)
      return platform::Fail("listen tcp: address " + std::string(address) +
                            ": missing ']' in address");
    host = std::string(address.substr(1, close - 1));
    if (close + 1 >= address.size() || address[close + 1] != ':') return missing();
    port = std::string(address.substr(close + 2));
  } else {
    auto colon = address.rfind(':');
    if (colon == std::string_view::npos) return missing();
    host = std::string(address.substr(0, colon));
    if (host.find(':') != std::string::npos)
      return platform::Fail("listen tcp: address " + std::string(address) +
                            ": too many colons in address");
    port = std::string(address.substr(colon + 1));
  }
  if (port.empty()) port = "80";
  if (!validPort(port))
    return platform::Fail("listen tcp: address " + std::string(address) + ": invalid port");
  return std::pair{host, port};
}

}  // namespace

Server::Server(std::unique_ptr<State> s) : s_(std::move(s)) {}
Server::~Server() = default;

std::expected<std::unique_ptr<Server>, platform::Err> Server::Listen(std::string_view address,
                                                                     Handler handler, Hooks hooks) {
  auto hp = splitHostPort(address);
  if (!hp) return std::unexpected(hp.error());
  auto state = std::make_unique<State>();
  state->handler = std::move(handler);
  state->hooks = std::move(hooks);
  state->address = std::string(address);
  std::string prefix = "listen tcp " + std::string(address) + ": ";
  boost::system::error_code ec;
  tcp::endpoint ep;
  if (hp->first.empty()) {
    tcp::resolver resolver(state->io);
    auto results = resolver.resolve("0.0.0.0", hp->second, tcp::resolver::passive, ec);
    if (ec || results.empty())
      return platform::Fail(prefix + "unknown port: " + lowerFirst(ec.message()));
    ep = tcp::endpoint(tcp::v6(), results.begin()->endpoint().port());
  } else {
    tcp::resolver resolver(state->io);
    auto results = resolver.resolve(hp->first, hp->second, ec);
    if (ec || results.empty())
      return platform::Fail(prefix + "lookup " + hp->first + ": " + lowerFirst(ec.message()));
    ep = results.begin()->endpoint();
  }
  auto& acc = state->acceptor;
  acc.open(ep.protocol(), ec);
  if (!ec && ep.address().is_v6() && ep.address().is_unspecified())
    acc.set_option(asio::ip::v6_only(false), ec);
  if (ec) return platform::Fail(prefix + "socket: " + lowerFirst(ec.message()));
  acc.set_option(asio::socket_base::reuse_address(true), ec);
  acc.bind(ep, ec);
  if (ec) return platform::Fail(prefix + "bind: " + lowerFirst(ec.message()));
  acc.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return platform::Fail(prefix + "listen: " + lowerFirst(ec.message()));
  return std::unique_ptr<Server>(new Server(std::move(state)));
}

uint16_t Server::Port() const {
  boost::system::error_code ec;
  return s_->acceptor.local_endpoint(ec).port();
}

unsigned Server::Threads(unsigned threads) {
  if (threads == 0) threads = platform::UsableCPUs();
  return 2 * threads + 1;
}

platform::Err Server::Serve(unsigned threads) {
  if (threads == 0) threads = platform::UsableCPUs();
  if (s_->hooks.Offload) {
    s_->workers.emplace(threads);
    if (s_->budget) s_->quick.emplace(1);
  }
  asio::dispatch(s_->accepting, [this] { accept(*s_); });
  std::vector<std::thread> pool;
  for (unsigned i = 1; i < threads; ++i) pool.emplace_back([this] { run(*s_); });
  run(*s_);
  for (auto& t : pool) t.join();
  if (s_->workers) s_->workers->join();
  if (s_->quick) s_->quick->join();
  std::lock_guard lock(s_->mu);
  if (s_->failure)
    return platform::Err{"accept tcp " + s_->address + ": " + lowerFirst(s_->failure.message())};
  return platform::Err{"http: Server closed"};
}

void Server::SetTimeouts(const Timeouts& timeouts) { s_->timeouts = timeouts; }

void Server::SetBudget(memory::Budget* budget) { s_->budget = budget; }

void Server::Stop() {
  {
    std::lock_guard lock(s_->mu);
    s_->stopping = true;
    for (std::atomic<bool>* gone : s_->running) gone->store(true, std::memory_order_relaxed);
  }
  if (s_->budget) s_->budget->Close();
  asio::post(s_->accepting, [this] {
    s_->stopped = true;
    boost::system::error_code ec;
    s_->acceptor.close(ec);
    s_->retry.cancel();
    s_->io.stop();
  });
}

platform::Err ListenAndServe(std::string_view address, Handler handler, Hooks hooks) {
  auto server = Server::Listen(address, std::move(handler), std::move(hooks));
  if (!server) return server.error();
  return (*server)->Serve();
}

}  // namespace platform::httpserver
