#include "service.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "formatters/html/html.h"
#include "lexers/lexers.h"
#include "platform/cors/cors.h"
#include "platform/csrf/csrf.h"
#include "platform/fileserver/fileserver.h"
#include "platform/memory.h"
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

std::expected<renderResponse, tintel::Err> render(renderRequest req) {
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
  // Inline styles make the HTML several times the text (7 times for CSS
  // in a style that colours most types), and the reply is escaped in the
  // same buffer, half as large again; room reserved but never written
  // costs no memory, while growing the string holds the old and the new
  // buffer at once.
  platform::memory::ReserveLarge(res.HTML, textSize * 16 + 4096);
  try {
    if (auto f = formatter.Format(res.HTML, style, std::move(*it)); !f)
      return std::unexpected(f.error());
  } catch (const tintel::BudgetExceeded& e) {
    // The text costs too much; the service and the lexer are fine.
    return tintel::Fail(e.what());
  }
  if (lexer != tintel::lexers::Fallback()) res.Language = lexer->Config().Name;
  res.Background = backgroundCSS(style);
  return res;
}

void renderHandler(Response& w, Request& r) {
  // Once the client has gone, lexing for it stops at its next budget check.
  struct StopWhenAbandoned {
    const std::atomic<bool>* outer;
    ~StopWhenAbandoned() { tintel::SetStopFlag(outer); }
  } stop{tintel::SetStopFlag(r.Abandoned)};
  renderResponse res;
  auto req = decodeRenderRequest(r.Body);
  // A large render's peak memory is the sum of what lives at once.
  std::string().swap(r.Body);
  if (!req) {
    res.Error = req.error();
  } else if (!*req) {
    res.Error = "empty request";
  } else if (auto out = render(std::move(**req)); !out) {
    res.Error = out.error().Message;
  } else {
    res = std::move(*out);
  }
  w.Header.Set("Content-Type", "application/json");
  w.Write(encodeRenderResponse(std::move(res)));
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
