#include "service.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "formatters/html/html.h"
#include "lexers/lexers.h"
#include "platform/budget.h"
#include "platform/cors/cors.h"
#include "platform/csrf/csrf.h"
#include "platform/fileserver/fileserver.h"
#include "platform/memory.h"
#include "platform/regex/pattern.h"
#include "platform/router/router.h"
#include "platform/template/template.h"
#include "stowa/box.h"
#include "stowa/file.h"
#include "styles/styles.h"
#include "tintel/regexlexer.h"

namespace tinteld {

namespace {

using platform::template_::Value;

// Set once by StartUp, read-only afterwards.
std::unique_ptr<const stowa::Box> templateFiles;
std::unique_ptr<const stowa::Box> staticFiles;
std::unique_ptr<const stowa::HTTPBox> staticHTTP;
std::unique_ptr<const platform::template_::Template> htmlTemplate;

std::string backgroundCSS(const tintel::Style& style) {
  return tintel::html::StyleEntryToCSS(style.Get(tintel::Background));
}

namespace memory = platform::memory;
namespace html = tintel::html;

// A length announced by a client can be any 64-bit number: from this one
// on, what a render of it takes is more than any machine has, and the sums
// below stay clear of wrapping around.
constexpr std::size_t kBeyondAnyMachine = SIZE_MAX / 16;

// The room set aside for the tokens of a text of n bytes, the text among
// them (as the request decoder reserves it): a short token takes a byte of
// the list, and source text takes a fifth of its size in tokens, dense CSS
// two thirds, and a `\`-newline Makefile a byte per byte. A list that
// outgrows its room asks the budget for more as it goes, and when the
// budget has none then, the text is lexed once more: so the room is that of
// the densest text met.
std::size_t tokensRoom(std::size_t n) {
  if (n >= kBeyondAnyMachine) return SIZE_MAX;
  return memory::ReservedFor(n) + html::TokenList::RoomFor(n);
}

// Small buffers of one render: the style's tables, the tags, the reply's
// ends, and the piece of the reply being sent.
constexpr std::size_t kSmallBytes = 256 * 1024 + 2 * html::Pieces::kBytes;

// What a render of a body of n bytes holds at once, as far as the body
// tells: first the body and the text read from it; then, once the body has
// gone, the text's tokens and the lexer's code points for it (and what
// content analysis takes), which is the most. What a render needs beyond
// (tokens that outgrow their room, the JIT stack of a very long match) it
// asks the budget for as it goes. Once lexed, it holds its tokens and one
// piece of the reply until the reply has been sent.
std::size_t renderPeak(std::size_t n, std::size_t room) {
  if (n >= kBeyondAnyMachine || room >= kBeyondAnyMachine) return SIZE_MAX;
  return std::max(n + memory::ReservedFor(n), room + memory::ReservedFor(4 * (n + 1))) +
         kSmallBytes;
}

// A body from which on the heaps' free memory goes back before lexing:
// below it, what the body leaves behind is small beside the lexer's copy,
// and the next render finds it mapped.
constexpr std::size_t kTrimBefore = 8 * 1024 * 1024;

// The service's budget, set by NewHandler; tests of the handlers alone get
// one made at their first render.
memory::Budget* sharedBudget = nullptr;

memory::Budget& renderBudget() {
  if (sharedBudget) return *sharedBudget;
  static memory::Budget budget(RenderBudget(0));
  return budget;
}

std::string megabytes(std::size_t bytes) {
  return fmt::format("{} MB", bytes / 1000000 + (bytes % 1000000 != 0));
}

// Why a render of a body of n bytes that takes up to `peak` is not made.
std::string notEnoughMemory(std::size_t n, std::size_t peak) {
  return fmt::format(
      "not enough memory: highlighting a request of {} takes {}, and the service has {} for "
      "highlighting",
      megabytes(n), peak == SIZE_MAX ? "more than any machine has" : "up to " + megabytes(peak),
      megabytes(renderBudget().Total()));
}

// The tokens of a text outgrew their room while the budget had no more;
// `room` is what all of them would take, as far as those read tell, and
// `req` the request, to be tried again with that room.
struct OutOfRoom {
  std::size_t room;
  renderRequest req;
};

// A text lexed whole, and what its HTML is made with.
struct Lexed {
  html::TokenList tokens;
  const tintel::Style* style;
  html::Formatter formatter;
  renderResponse res;  // Language and Background
};

// Joins the tokens the lexer hands it into the list. Within a memory lease
// (memory::CurrentLease) the list grows beyond the `room` admitted for it
// only as far as the lease can.
class Collector : public html::TokenList::Joiner {
 public:
  Collector(html::TokenList& tokens, std::size_t room)
      : Joiner(tokens), lease_(memory::CurrentLease()), room_(room) {}

 private:
  void taken(std::size_t bytes) override {
    read_ += bytes;
    if (!lease_ || list_.Bytes() <= room_) return;
    const std::size_t more = std::max(list_.Bytes() - room_, room_ / 2);
    if (!lease_->Grow(more)) {
      // The text, and as much again per byte of it for the rest of the
      // tokens as for those read, and half as much again should the rest be
      // denser. The text is held whole from the start: counted in the
      // tokens per byte, it would make a list that ran out early ask for
      // many times what it needs.
      const std::size_t text = list_.Text().size();
      const double perByte = static_cast<double>(list_.Bytes() - std::min(list_.Bytes(), text)) /
                             static_cast<double>(std::max<std::size_t>(read_, 1));
      throw OutOfRoom{
          std::max(room_ + more,
                   text + static_cast<std::size_t>(perByte * 1.5 * double(text)) + 4096),
          {}};
    }
    room_ += more;
  }

  memory::Lease* lease_;
  std::size_t room_;
  std::size_t read_ = 0;
};

// Chooses the lexer and the style and lexes the text whole, so that a text
// the lexer refuses, or one over its budget, is an error before any of its
// HTML is made; the lexer's own copy of the text is gone on return.
std::expected<Lexed, tintel::Err> lex(renderRequest req, std::size_t room) {
  const tintel::Lexer* lexer = tintel::lexers::Get(req.Language);
  if (!lexer) lexer = tintel::lexers::Analyse(req.Text);
  if (!lexer) lexer = tintel::lexers::Fallback();
  html::TokenList tokens(std::move(req.Text));
  try {
    // Runs of one type are joined as the list takes them (TokenList::Join).
    Collector collect(tokens, room);
    if (auto done = tintel::TokeniseInto(*lexer, nullptr, tokens.Text(), collect); !done)
      return std::unexpected(done.error());
  } catch (const tintel::BudgetExceeded& e) {
    // The text costs too much; the service and the lexer are fine.
    return tintel::Fail(e.what());
  } catch (OutOfRoom& e) {
    req.Text = tokens.TakeText();
    e.req = std::move(req);
    throw;
  }
  // Kept until the reply has been sent: with nothing more than it needs.
  tokens.Fit();
  const tintel::Style& style = tintel::styles::Get(req.Style);
  Lexed out{std::move(tokens),
            &style,
            req.Classes ? html::New(html::WithClasses(true), html::Standalone(true)) : html::New(),
            {}};
  if (lexer != tintel::lexers::Fallback()) out.res.Language = lexer->Config().Name;
  out.res.Background = backgroundCSS(style);
  return out;
}

// The reply to a render without an error, made as the client takes it: its
// beginning, the HTML escaped for a JSON string a piece at a time, its end.
platform::httpserver::BodySource streamedReply(Lexed lexed) {
  auto pieces =
      lexed.formatter.Stream(*lexed.style, std::move(lexed.tokens), html::Escape::JSONString);
  std::string tail = renderReplyTail(lexed.res);
  const std::size_t length = kReplyOpening.size() + pieces.Length() + tail.size();
  return {length, [pieces = std::move(pieces), tail = std::move(tail), begun = false,
                   ended = false](std::string& out) mutable {
            if (ended) return false;
            if (!begun) out += kReplyOpening;
            begun = true;
            pieces.Next(out);
            if (pieces.Done()) {
              out += tail;
              ended = true;
            }
            return true;
          }};
}

}  // namespace

// Three quarters of the resident memory the process may still take, and,
// where the address space is limited, half of what is left of it once each
// thread has its JIT stack (most never match so much). The rest is for what
// no budget counts: connections, the allocator's heaps, the lexers' compiled
// rules.
std::size_t RenderBudget(std::size_t threads) {
  return memory::ServiceBudget(threads, platform::regex::kJitStackBytes);
}

void StartUp() {
  templateFiles = std::make_unique<const stowa::Box>(stowa::MustFindBox("templates"));
  staticFiles = std::make_unique<const stowa::Box>(stowa::MustFindBox("static"));
  staticHTTP = std::make_unique<const stowa::HTTPBox>(*staticFiles);
  auto t =
      platform::template_::Template::Parse("html", templateFiles->MustString("index.html.tmpl"));
  if (!t) throw tintel::Fault(t.error().Message);
  htmlTemplate = std::make_unique<const platform::template_::Template>(std::move(*t));
}

Value newContext(const Request& r) {
  auto secs =
      std::chrono::duration_cast<std::chrono::seconds>(staticFiles->Time().time_since_epoch());
  const tintel::Style& style = tintel::styles::Get("monokailight");
  std::vector<std::string> languages;
  for (const tintel::Lexer* l : tintel::lexers::Registry().Lexers())
    languages.push_back(l->Config().Name);
  std::sort(languages.begin(), languages.end());
  return Value::Record("context", {
                                      {"Background", Value::CSS(backgroundCSS(style))},
                                      {"SelectedLanguage", Value::String("")},
                                      {"Languages", Value::Strings(languages)},
                                      {"SelectedStyle", Value::String("monokailight")},
                                      {"Styles", Value::Strings(tintel::styles::Names())},
                                      {"CSRFField", Value::HTML(platform::csrf::TemplateField(r))},
                                      {"Version", Value::String(std::to_string(secs.count()))},
                                  });
}

void index(Response& w, Request& r) {
  auto done = htmlTemplate->Execute(w.Body, newContext(r));
  // The server logs a fault and drops the connection; nothing else is sent.
  if (!done) throw tintel::Fault(done.error().Message);
}

std::expected<renderResponse, tintel::Err> render(renderRequest req) {
  auto lexed = lex(std::move(req), 0);
  if (!lexed) return std::unexpected(lexed.error());
  renderResponse res = std::move(lexed->res);
  auto pieces = lexed->formatter.Stream(*lexed->style, std::move(lexed->tokens));
  while (pieces.Next(res.HTML, SIZE_MAX)) {
  }
  return res;
}

namespace {

// A render waiting for its share of the budget: its body's length, the
// room it asks for its tokens, and its request once the body has been read.
// A second try is made by a render whose tokens outgrew their room while
// the budget had no more; it asks for the room they showed they need.
struct Attempt {
  std::size_t n;
  std::size_t room;
  std::optional<renderRequest> req;
  bool second = false;
};

void renderAdmitted(Response& w, Request& r, Attempt a, std::size_t peak,
                    std::optional<memory::Lease> admitted);

// Leaves the render until its share is free: the server waits for it with
// no thread held, so renders that wait for memory keep no other request
// from a worker.
void renderLater(Response& w, Attempt a) {
  const std::size_t peak = renderPeak(a.n, a.room);
  w.Later = {&renderBudget(), peak,
             [a = std::move(a), peak](Response& w, Request& r,
                                      std::optional<memory::Lease> admitted) mutable {
               renderAdmitted(w, r, std::move(a), peak, std::move(admitted));
             }};
}

// Reads the request (on the first try) and lexes its text into the reply,
// within the render's share; `held` is what the reply keeps of it.
std::expected<void, tintel::Err> make(Response& w, Request& r, Attempt& a, std::size_t& held) {
  if (!a.req) {
    auto decoded = decodeRenderRequest(r.Body);
    std::string().swap(r.Body);
    // The lexer is about to take four times the text: the buffers the body
    // came in (and grew through) are not kept resident beside it for the
    // next render.
    if (a.n >= kTrimBefore) memory::TrimNow();
    if (!decoded) return tintel::Fail(decoded.error());
    if (!*decoded) return tintel::Fail("empty request");
    a.req = std::move(**decoded);
  }
  auto lexed = lex(std::move(*a.req), a.room);
  if (!lexed) return std::unexpected(lexed.error());
  held = lexed->tokens.Bytes() + kSmallBytes;
  w.Source = streamedReply(std::move(*lexed));
  return {};
}

// The render, with its share of the budget (none: refused). The reply
// keeps what it holds of the share (its tokens and a piece) until it has
// been sent.
void renderAdmitted(Response& w, Request& r, Attempt a, std::size_t peak,
                    std::optional<memory::Lease> admitted) {
  const memory::Busy busy;
  // Once the client has gone, lexing for it stops at its next budget check.
  struct StopWhenAbandoned {
    const std::atomic<bool>* outer;
    ~StopWhenAbandoned() { tintel::SetStopFlag(outer); }
  } stop{tintel::SetStopFlag(r.Abandoned)};
  std::shared_ptr<memory::Lease> lease;
  if (admitted) lease = std::make_shared<memory::Lease>(std::move(*admitted));
  std::expected<void, tintel::Err> done;
  std::size_t held = 0;  // by the reply, once made
  try {
    if (!lease) {
      done = tintel::Fail(notEnoughMemory(a.n, peak));
    } else {
      memory::LeaseScope scope(lease.get());
      done = make(w, r, a, held);
    }
  } catch (OutOfRoom& e) {
    if (!a.second) {
      lease.reset();  // the first try's share, before the second waits for its own
      return renderLater(w, {a.n, e.room, std::move(e.req), true});
    }
    done = tintel::Fail(
        "not enough memory: the tokens of the text outgrew what the service has free for "
        "highlighting");
  } catch (const std::bad_alloc&) {
    // Memory that no budget counts ran out.
    done = tintel::Fail("not enough memory to highlight the text");
  } catch (const std::system_error& e) {
    // A thread or another resource of the system could not be had.
    done = tintel::Fail(std::string("cannot highlight now: ") + e.what());
  }
  std::string().swap(r.Body);
  if (!done) w.Body = encodeRenderResponse({.Error = done.error().Message});
  if (!w.Source) held = w.Body.capacity();
  if (lease) lease->Release(lease->Bytes() - std::min(lease->Bytes(), held));
  w.Hold = std::move(lease);
}

}  // namespace

// A render takes its share of the memory budget before it reads the body,
// and waits its turn when that is not free; the server may have taken it
// already, before the body came.
void renderHandler(Response& w, Request& r) {
  w.Header.Set("Content-Type", "application/json");
  const std::size_t n = r.Body.size();
  Attempt a{n, tokensRoom(n), std::nullopt};
  if (const std::size_t peak = renderPeak(a.n, a.room); r.Admitted && r.Admitted->Bytes() >= peak) {
    memory::Lease share = std::move(*r.Admitted);
    r.Admitted.reset();
    return renderAdmitted(w, r, std::move(a), peak, std::move(share));
  }
  renderLater(w, std::move(a));
}

std::expected<Chain, tintel::Err> NewHandler(const Settings& settings) {
  auto router = std::make_shared<platform::router::Router>();
  router->Handle("/", "GET", index)
      .Handle("/api/render", "POST", renderHandler)
      .Handle(
          "/static/{file:.*}", "GET",
          platform::router::StripPrefix("/static/", platform::fileserver::FileServer(*staticHTTP)));
  platform::csrf::Options csrf;
  if (settings.CSRFKey.empty()) {
    auto key = platform::csrf::RandomBytes(32);
    if (!key) return std::unexpected(key.error());
    csrf.Key = std::move(*key);
    csrf.Secure = false;
  } else {
    csrf.Key = settings.CSRFKey;
  }
  Handler routed = [router](Response& w, Request& r) { router->ServeHTTP(w, r); };
  Chain chain;
  // The same layers refuse early what the header decides: a CSRF refusal
  // (with its CORS headers) or any preflight.
  chain.Hooks.Early = platform::cors::New({}, platform::csrf::RefuseEarly(csrf));
  // Renders may run for seconds: they get threads of their own, so the page,
  // static files and new connections are served meanwhile.
  chain.Hooks.Offload = [](const Request& r) { return r.Path == "/api/render"; };
  chain.Hooks.Cost = [](const Request&, std::size_t n) { return renderPeak(n, tokensRoom(n)); };
  chain.Hooks.Unfit = [](Response& w, const Request&, std::size_t n) {
    w.Header.Set("Content-Type", "application/json");
    w.Write(encodeRenderResponse({.Error = notEnoughMemory(n, renderPeak(n, tokensRoom(n)))}));
  };
  chain.Hooks.Unavailable = [](Response& w, const Request&, std::string_view why) {
    w.Header.Set("Content-Type", "application/json");
    w.Write(encodeRenderResponse({.Error = std::string(why)}));
  };
  // What the server answers itself goes through the same CORS layer, so a
  // page of another origin can read the refusal and its Retry-After.
  chain.Hooks.Outer = platform::cors::New({}, [](Response&, Request&) {});
  sharedBudget = settings.Budget;
  chain.Serve =
      platform::cors::New({}, platform::csrf::Protect(std::move(csrf), std::move(routed)));
  return chain;
}

}  // namespace tinteld
