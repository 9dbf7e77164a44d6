#include "service.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <stdexcept>

#include "formatters/html/html.h"
#include "lexers/lexers.h"
#include "platform/budget.h"
#include "platform/cors/cors.h"
#include "platform/csrf/csrf.h"
#include "platform/fileserver/fileserver.h"
#include "platform/jsonescape.h"
#include "platform/memory.h"
#include "platform/regex.h"
#include "platform/router/router.h"
#include "platform/template/template.h"
#include "stowa/box.h"
#include "stowa/file.h"
#include "styles/styles.h"
#include "tintel/regexlexer.h"
#include "tintel/wrappers.h"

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

// The room set aside for the HTML of a text of n bytes. Inline styles make
// the HTML several times the text (7 times for CSS in a style that colours
// most types), and the reply is written there escaped, half as large again;
// room reserved but never written costs no memory, while growing the
// string holds the old and the new buffer at once.
std::size_t htmlRoom(std::size_t n) { return n * 16 + 4096; }

// Small buffers of one render: tokens, the style's tables, the reply's ends.
constexpr std::size_t kSmallBytes = 256 * 1024;

// What a render of a body of n bytes holds at once, as far as the body
// tells: the body, kept until the reply is made; the text read from it, and
// then its code points (and what content analysis takes); last the code
// points and the HTML's room, which is the most. What a render needs beyond
// (HTML that outgrows its room, the JIT stack of a very long match) it asks
// the budget for as it goes.
std::size_t renderPeak(std::size_t n, std::size_t room) {
  return n + memory::ReservedFor(4 * (n + 1)) + memory::ReservedFor(room) + kSmallBytes;
}

// Three quarters of the resident memory the process may still take when the
// first render comes, and, where the address space is limited, half of what
// is left of it once each thread has its JIT stack (all threads run by then,
// but most have not matched yet). The rest is for what no budget counts:
// request bodies as they arrive, connections, the allocator's heaps, the
// lexers' compiled rules.
memory::Budget& renderBudget() {
  static memory::Budget budget([] {
    const memory::Limits limits = memory::ProcessLimits();
    auto left = [](std::size_t limit, std::size_t used) { return limit > used ? limit - used : 0; };
    const std::size_t stacks = memory::Threads() * platform::regex::kJitStackBytes;
    return std::min(left(limits.Resident, memory::ResidentBytes()) / 4 * 3,
                    left(limits.AddressSpace, memory::AddressSpaceBytes() + stacks) / 2);
  }());
  return budget;
}

std::string megabytes(std::size_t bytes) {
  return fmt::format("{} MB", (bytes + 999999) / 1000000);
}

// The HTML of a text outgrew its room while the budget had no more; `room`
// is what the whole of it would take, as far as the part written tells.
struct OutOfRoom {
  std::size_t room;
};

// The most one token can write: each byte escaped (an ampersand becomes
// "\u0026amp;" in the reply, the longest), and an open and a close tag for
// each line piece of it and for an empty piece held back before it. No
// style's tag comes near this, escaped or not.
constexpr std::size_t kByteBytes = platform::json::kHTMLEscapedMost, kTagBytes = 1024;

// The tokens of `it`, each handed on once the reply has room for the most
// it can write, so that the reply never grows beyond what the lease holds.
tintel::Iterator withinLease(tintel::Iterator it, std::string& html, std::size_t textSize,
                             memory::Lease& lease) {
  return [it = std::move(it), &html, &lease, textSize, read = std::size_t{0}]() mutable {
    tintel::Token t = it();
    const std::size_t len = t.Value.size(), room = html.capacity() - html.size();
    read += len;
    std::size_t worst = kByteBytes * len + (len + 2) * kTagBytes;
    if (worst <= room) return t;
    const auto lines = static_cast<std::size_t>(std::count(t.Value.begin(), t.Value.end(), '\n'));
    worst = kByteBytes * len + (lines + 2) * kTagBytes;
    if (worst <= room) return t;
    const std::size_t old = html.capacity(), want = std::max(html.size() + worst, 2 * old);
    if (!lease.Grow(memory::ReservedFor(want))) {
      // As much again per byte of the text for the rest, and half as much
      // again should the rest be denser.
      const double perByte = static_cast<double>(html.size()) / static_cast<double>(read);
      throw OutOfRoom{std::max(want, static_cast<std::size_t>(perByte * 1.5 * textSize) + 4096)};
    }
    memory::ReserveLarge(html, want);
    lease.Release(old);
    return t;
  };
}

// render, with the HTML either as it is or, for the reply, as kReplyOpening
// and the HTML escaped.
std::expected<renderResponse, tintel::Err> renderAs(renderRequest req, std::size_t room,
                                                    bool forReply) {
  const tintel::Lexer* lexer = tintel::lexers::Get(req.Language);
  if (!lexer) lexer = tintel::lexers::Analyse(req.Text);
  if (!lexer) lexer = tintel::lexers::Fallback();
  auto coalesced = tintel::Coalesce(lexer);
  auto it = coalesced->Tokenise(nullptr, req.Text);
  if (!it) return std::unexpected(it.error());
  const std::size_t textSize = req.Text.size();
  // The call holds its own copy of the text from here on.
  std::string().swap(req.Text);
  const tintel::Style& style = tintel::styles::Get(req.Style);
  auto formatter = req.Classes ? tintel::html::New(tintel::html::WithClasses(true),
                                                   tintel::html::Standalone(true))
                               : tintel::html::New();
  renderResponse res;
  memory::ReserveLarge(res.HTML, room ? room : htmlRoom(textSize));
  tintel::Iterator tokens = std::move(*it);
  if (memory::Lease* lease = memory::CurrentLease())
    tokens = withinLease(std::move(tokens), res.HTML, textSize, *lease);
  try {
    if (forReply) res.HTML += kReplyOpening;
    auto f = forReply ? formatter.FormatJSONString(res.HTML, style, std::move(tokens))
                      : formatter.Format(res.HTML, style, std::move(tokens));
    if (!f) return std::unexpected(f.error());
  } catch (const tintel::BudgetExceeded& e) {
    // The text costs too much; the service and the lexer are fine.
    return tintel::Fail(e.what());
  }
  if (lexer != tintel::lexers::Fallback()) res.Language = lexer->Config().Name;
  res.Background = backgroundCSS(style);
  return res;
}

}  // namespace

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

std::expected<renderResponse, tintel::Err> render(renderRequest req, std::size_t room) {
  return renderAs(std::move(req), room, false);
}

namespace {

// The reply to a render request, made within `lease`; empty when the HTML
// outgrew `room` and the budget had no more, with `room` then set to what
// it would take.
std::string renderReply(std::string_view body, std::size_t& room, memory::Lease& lease) {
  memory::LeaseScope scope(&lease);
  renderResponse res;
  bool escaped = false;  // res.HTML is the reply's beginning
  try {
    auto req = decodeRenderRequest(body);
    if (!req) {
      res.Error = req.error();
    } else if (!*req) {
      res.Error = "empty request";
    } else if (auto out = renderAs(std::move(**req), room, true); !out) {
      res.Error = out.error().Message;
    } else {
      res = std::move(*out);
      escaped = true;
    }
  } catch (const OutOfRoom& e) {
    room = e.room;
    return {};
  }
  if (!escaped) return encodeRenderResponse(res);
  return finishRenderReply(std::move(res), [&](std::size_t bytes) {
    if (lease.Grow(bytes)) return true;
    room = bytes;
    return false;
  });
}

}  // namespace

void renderHandler(Response& w, Request& r) {
  const memory::Busy busy;
  // Once the client has gone, lexing for it stops at its next budget check.
  struct StopWhenAbandoned {
    const std::atomic<bool>* outer;
    ~StopWhenAbandoned() { tintel::SetStopFlag(outer); }
  } stop{tintel::SetStopFlag(r.Abandoned)};
  w.Header.Set("Content-Type", "application/json");
  // A render takes its share of the memory budget before it reads the body,
  // and waits its turn when that is not free. One whose HTML outgrows its
  // room while the budget has no more is made once more, with the room it
  // showed it needs set aside from the start. The reply keeps its share
  // until it has been sent.
  const std::size_t n = r.Body.size();
  std::size_t room = htmlRoom(n);
  std::string reply;
  std::shared_ptr<memory::Lease> lease;
  for (int attempt = 0; attempt < 2 && reply.empty(); ++attempt) {
    lease.reset();  // the first try's share, before the second waits for its own
    const std::size_t peak = renderPeak(n, room);
    auto admitted = renderBudget().Admit(peak);
    if (!admitted) {
      reply = encodeRenderResponse(
          {.Error = fmt::format("not enough memory: highlighting a request of {} takes up "
                                "to {}, and the service has {} for highlighting",
                                megabytes(n), megabytes(peak), megabytes(renderBudget().Total()))});
      break;
    }
    lease = std::make_shared<memory::Lease>(std::move(*admitted));
    try {
      reply = renderReply(r.Body, room, *lease);
    } catch (const std::bad_alloc&) {
      // Memory that no budget counts ran out (request bodies, say).
      reply = encodeRenderResponse({.Error = "not enough memory to highlight the text"});
    }
  }
  if (reply.empty())
    reply =
        encodeRenderResponse({.Error = "not enough memory: the HTML of the text outgrew what the "
                                       "service has free for highlighting"});
  std::string().swap(r.Body);
  if (lease) lease->Release(lease->Bytes() - std::min(lease->Bytes(), reply.capacity()));
  w.Write(std::move(reply));
  w.Hold = std::move(lease);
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
  chain.Serve =
      platform::cors::New({}, platform::csrf::Protect(std::move(csrf), std::move(routed)));
  return chain;
}

}  // namespace tinteld
