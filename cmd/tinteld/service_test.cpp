// The service against a real server on a loopback port of the kernel's choosing.
#include "service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "formatters/html/tokenlist.h"
#include "lexers/lexers.h"
#include "platform/httpserver/client.h"
#include "platform/httpserver/server.h"
#include "styles/styles.h"
#include "tintel/regexlexer.h"
#include "tintel/wrappers.h"

namespace tinteld {
namespace {

using platform::httpserver::ClientRequest;
using platform::httpserver::ClientResponse;
using platform::httpserver::Fetch;

// One server is shared by the whole suite, while googletest makes a new fixture object for each
// test. The cookie and token are therefore empty when a test begins, and a test that posts with
// them must call loadPage first. The static helpers need no such state.
class Service : public ::testing::Test {
 protected:
  // The order matters: the lexer and style registries are filled before StartUp, and NewHandler
  // needs StartUp. The default settings give a random CSRF key and a cookie not marked Secure,
  // which suits the plain HTTP spoken here.
  static void SetUpTestSuite() {
    tintel::lexers::Init();
    tintel::styles::Init();
    StartUp();
    auto h = NewHandler({});
    ASSERT_TRUE(h);
    auto s = platform::httpserver::Server::Listen("127.0.0.1:0", std::move(h->Serve),
                                                  std::move(h->Hooks));
    ASSERT_TRUE(s) << s.error().Message;
    // The raw pointer takes over ownership from the smart pointer; TearDownTestSuite deletes it.
    server_ = s->release();
    // Serve occupies its own thread until Stop, so that the tests can send requests from the main
    // one.
    thread_ = new std::thread([] { server_->Serve(4); });
  }
  static void TearDownTestSuite() {
    // Stop lets Serve return, without which join would wait forever. The server is deleted last
    // because the thread uses it until it ends.
    server_->Stop();
    thread_->join();
    delete thread_;
    delete server_;
  }

  static ClientResponse get(std::string target,
                            std::vector<std::pair<std::string, std::string>> h = {}) {
    return fetch({"GET", std::move(target), std::move(h), ""});
  }
  // A transport failure is recorded and an empty response handed back, so callers can compare
  // fields without testing for an error themselves. The message reads r.error() only when the
  // check fails, as an expected that holds a value has no error to read.
  static ClientResponse fetch(const ClientRequest& req) {
    auto r = Fetch(server_->Port(), req);
    EXPECT_TRUE(r) << req.Method << " " << req.Target << ": " << r.error();
    return r ? *r : ClientResponse{};
  }

  // Loads the page and keeps its cookie and the token of its CSRF field.
  void loadPage() {
    // The ASSERT macros need a function returning void, so the results go into members. A failed
    // one leaves this function only, not the calling test.
    auto page = get("/");
    ASSERT_EQ(page.Status, 200);
    std::string setCookie = page.Header.Get("Set-Cookie");
    // Keeps the name=value pair and drops the attributes: "a=b; Path=/" gives "a=b". With no
    // semicolon, find returns npos and the whole text stays.
    cookie_ = setCookie.substr(0, setCookie.find(';'));
    const std::string field = "name=\"pellam.csrf.Token\" value=\"";
    auto at = page.Body.find(field);
    ASSERT_NE(at, std::string::npos);
    // Moves from the start of the match to the first character of the value; the token then runs
    // to the next quote.
    at += field.size();
    token_ = page.Body.substr(at, page.Body.find('"', at) - at);
  }

  // Without the token neither the cookie nor the header is sent, which is how the tests provoke a
  // refusal.
  ClientResponse post(std::string target, std::string body, bool withToken = true) {
    std::vector<std::pair<std::string, std::string>> h{{"Content-Type", "application/json"}};
    if (withToken) {
      h.emplace_back("Cookie", cookie_);
      h.emplace_back("X-CSRF-Token", token_);
    }
    return fetch({"POST", std::move(target), h, std::move(body)});
  }

  // Checks what holds for each reply parsed here, errors included: status 200, JSON type, a
  // newline after the object and no raw "<". Markup travels escaped inside the JSON strings, and
  // parsing restores it, so callers can still look for "<pre" in the result.
  nlohmann::json renderJSON(const std::string& body) {
    auto r = post("/api/render", body);
    EXPECT_EQ(r.Status, 200);
    EXPECT_EQ(r.Header.Get("Content-Type"), "application/json");
    EXPECT_TRUE(r.Body.ends_with("}\n")) << r.Body;
    EXPECT_EQ(r.Body.find('<'), std::string::npos) << r.Body;
    return nlohmann::json::parse(r.Body);
  }

  static platform::httpserver::Server* server_;
  static std::thread* thread_;
  std::string cookie_, token_;
};

platform::httpserver::Server* Service::server_ = nullptr;
std::thread* Service::thread_ = nullptr;

// The requests are GET or HEAD, so they need no CSRF token to reach the router. Fetch hands back a
// redirect as it is, which lets the 301 and its target be checked.
TEST_F(Service, RoutesAndRouterReplies) {
  struct Case {
    const char* method;
    const char* target;
    int status;
    // Compared in each case, so "" also demands that a reply which is no redirect names no
    // location.
    const char* location;
  } cases[] = {
      {"GET", "/", 200, ""},
      {"HEAD", "/", 405, ""},
      {"GET", "/api/render", 405, ""},
      {"GET", "/nothing", 404, ""},
      {"GET", "/static", 404, ""},
      {"GET", "//", 301, "/"},
      {"GET", "/static/../", 301, "/"},
      {"GET", "/static/%2e%2e/%2e%2e/etc/passwd", 301, "/etc/passwd"},
      {"GET", "//static/tinteld.css", 301, "/static/tinteld.css"},
      {"GET", "/static/%2fetc%2fpasswd", 301, "/static/etc/passwd"},
      {"GET", "/static/etc/passwd", 404, ""},
      {"GET", "/static/a%00b", 400, ""},
  };
  // Escapes are decoded before the path is cleaned. "/static/%2e%2e/%2e%2e/etc/passwd" becomes
  // "/static/../../etc/passwd", and since ".." stops at the root, "/etc/passwd". An escaped slash
  // makes "/static//etc/passwd", which collapses to "/static/etc/passwd"; asking for that path
  // then gives 404.
  for (const auto& c : cases) {
    auto r = fetch({c.method, c.target, {}, ""});
    EXPECT_EQ(r.Status, c.status) << c.method << " " << c.target;
    EXPECT_EQ(r.Header.Get("Location"), c.location) << c.target;
  }
}

TEST_F(Service, StaticFiles) {
  auto css = get("/static/tinteld.css");
  EXPECT_EQ(css.Status, 200);
  EXPECT_EQ(css.Header.Get("Content-Type"), "text/css; charset=utf-8");
  EXPECT_NE(css.Body.find("#output"), std::string::npos);
  // The trailing slash asks for the directory, answered with a listing whose links are relative;
  // "/static" without it is a 404.
  auto listing = get("/static/");
  EXPECT_EQ(listing.Status, 200);
  EXPECT_NE(listing.Body.find("<a href=\"./tinteld.js\">tinteld.js</a>"), std::string::npos);
}

TEST_F(Service, CsrfRefusalAndAcceptance) {
  auto refused = post("/api/render", "{}", false);
  EXPECT_EQ(refused.Status, 403);
  EXPECT_EQ(refused.Body, "Forbidden - CSRF token invalid\n");
  // The router would answer 405 here, so 403 shows that the CSRF layer decides first.
  EXPECT_EQ(post("/", "{}", false).Status, 403);
  loadPage();
  EXPECT_EQ(post("/", "{}").Status, 405);  // past the CSRF layer, the router answers
  EXPECT_EQ(post("/nothing", "{}").Status, 404);
  auto ok = post("/api/render", "{}");
  EXPECT_EQ(ok.Status, 200);
  EXPECT_EQ(ok.Header.Get("Vary").empty(), false);
  // The cookie is not issued again while it verifies.
  EXPECT_EQ(get("/", {{"Cookie", cookie_}}).Header.Get("Set-Cookie"), "");
}

TEST_F(Service, CorsPreflightNeverReachesTheRouter) {
  // No token is sent in this test, yet nothing is refused with 403: OPTIONS is answered ahead of
  // the CSRF layer. Even without an Origin the reply is an empty 200.
  auto bare = fetch({"OPTIONS", "/api/render", {}, ""});
  EXPECT_EQ(bare.Status, 200);
  EXPECT_EQ(bare.Body, "");
  // The path has no route, so a 200 in place of 404 shows that the router was not asked.
  auto pre = fetch({"OPTIONS",
                    "/nothing",
                    {{"Origin", "http://a.example"}, {"Access-Control-Request-Method", "POST"}},
                    ""});
  EXPECT_EQ(pre.Status, 200);
  EXPECT_EQ(pre.Header.Get("Access-Control-Allow-Origin"), "*");
  // A preflight for a method that is not allowed gets 405, although the path exists.
  auto put = fetch({"OPTIONS",
                    "/",
                    {{"Origin", "http://a.example"}, {"Access-Control-Request-Method", "PUT"}},
                    ""});
  EXPECT_EQ(put.Status, 405);
  auto simple = get("/", {{"Origin", "http://a.example"}});
  EXPECT_EQ(simple.Header.Get("Access-Control-Allow-Origin"), "*");
}

TEST_F(Service, RenderReplies) {
  loadPage();
  // Compared as raw text, to pin the exact bytes of an error reply with its closing newline.
  EXPECT_EQ(post("/api/render", "").Body, "{\"error\":\"EOF\"}\n");
  // "null" is valid JSON but carries no request, so it gets an error of its own, unlike "{}",
  // which renders.
  EXPECT_EQ(renderJSON("null"), nlohmann::json({{"error", "empty request"}}));
  // A string where a boolean belongs fails the whole request; the reply holds the error and no
  // partial result.
  auto wrongType = renderJSON(R"({"text":"x","classes":"true"})");
  EXPECT_EQ(wrongType.size(), 1u);
  EXPECT_TRUE(wrongType.contains("error"));

  auto fallback = renderJSON("{}");
  EXPECT_FALSE(fallback.contains("language"));
  EXPECT_FALSE(fallback.contains("error"));
  EXPECT_TRUE(fallback.contains("html"));
  // The background used when no style is named, kept to compare with the reply for an unknown
  // style name below.
  std::string swapoff = fallback["background"];

  // The language is found whatever its case, and the reply gives the lexer's own name. The lookup
  // also takes a file name such as "x.py"; for an unknown name the text decides, here by its "#!"
  // line.
  auto py = renderJSON(
      R"({"language":"PYTHON","text":"def f(x):\n    return x < 1\n","style":"monokai"})");
  EXPECT_EQ(py["language"], "Python");
  std::string html = py["html"];
  EXPECT_TRUE(html.starts_with("<pre style=")) << html;
  EXPECT_NE(html.find("<span style=\"color:#66d9ef\">def</span>"), std::string::npos) << html;
  EXPECT_NE(html.find("&lt;"), std::string::npos);
  EXPECT_EQ(renderJSON(R"({"language":"x.py","text":"pass\n"})")["language"], "Python");
  EXPECT_EQ(renderJSON(R"({"language":"nosuch","text":"#!/bin/bash\necho hi\n"})")["language"],
            "Bash");
  // Style names match exactly.
  EXPECT_EQ(renderJSON(R"({"style":"MonokaiLight","text":"x"})")["background"], swapoff);

  auto classes = renderJSON(R"({"language":"python","text":"def f(): pass\n","classes":true})");
  std::string doc = classes["html"];
  EXPECT_NE(doc.find("<html>"), std::string::npos) << doc;
  EXPECT_NE(doc.find("<style type=\"text/css\">"), std::string::npos) << doc;
  EXPECT_NE(doc.find("<span class=\"k\">def</span>"), std::string::npos) << doc;
  auto inline_ = renderJSON(R"({"language":"python","text":"def f(): pass\n","classes":false})");
  // Searching for "<style" does not hit the inline attributes, which read "<pre style=" and "<span
  // style=".
  EXPECT_EQ(std::string(inline_["html"]).find("<style"), std::string::npos);
}

// A text that costs more than its budget is answered with an error that
// names the lexer, and the service goes on serving.
TEST_F(Service, RenderOverItsWorkBudgetRepliesWithAnError) {
  loadPage();
  // The server runs in this process, so the setting reaches its threads. The call returns the
  // former budget, which is put back right after the render and before ASSERT_EQ can leave the
  // test.
  const tintel::WorkBudget before =
      tintel::SetWorkBudget({std::chrono::nanoseconds(0), std::chrono::nanoseconds(50)});
  // Each line opens a here string of a name of its own, whose closing line
  // Racket looks for in all the lines after it.
  std::string text;
  // No line consists of a bare name, so no here string is ever closed and each search runs to the
  // end. Some 2,600 lines make that millions of line comparisons, from a text of only 20,000
  // bytes.
  for (int i = 0; text.size() < 20'000; ++i) text += "#<<" + std::to_string(i) + "\n";
  const nlohmann::json body = {{"language", "racket"}, {"text", text}};
  auto stopped = renderJSON(body.dump());
  tintel::SetWorkBudget(before);
  ASSERT_EQ(stopped.size(), 1u) << stopped.dump();
  EXPECT_TRUE(std::string(stopped["error"]).starts_with("lexing \"Racket\" stopped: "))
      << stopped.dump();
  // An ordinary render right after the stopped one must succeed under the restored budget.
  auto next = renderJSON(R"({"language":"rst","text":"Title\n=====\n"})");
  EXPECT_EQ(next["language"], "reStructuredText");
  EXPECT_FALSE(next.contains("error"));
}

// A render sets aside room for its tokens before it lexes; tokens that
// outgrow it while the budget has no more make the text be lexed twice.
// The room holds the tokens of the densest texts met, at every size.
TEST(TokenRoom, HoldsTheTokensOfDenseTexts) {
  // This test does not use the fixture, so it registers the lexers itself and can run alone.
  tintel::lexers::Init();
  const struct {
    const char* language;
    std::string line;
  } shapes[] = {
      {"css",
       "a.b > c:hover { color: #fff; margin: 0 1px 2em 3%; background: url(x.png) } /* c */\n"},
      {"css", "a.b > c:hover { color: #fff; margin: 0 1px 2px 3px; }\n"},
      {"makefile", "a = b \\\n"},
      {"python", "def f(a, b=[1, 2.5]):\n    return a + b  # sum\n"},
      {"json", "{\"key\": [1, 2.5, \"<value>\", null]},\n"},
  };
  for (const auto& shape : shapes)
    for (std::size_t n : {std::size_t{200'000}, std::size_t{1'000'000}, std::size_t{4'000'000}}) {
      std::string text;
      while (text.size() < n) text += shape.line;
      // Appending leaves spare capacity behind; it is dropped so that the string moved into the
      // list holds little beyond its size.
      text.shrink_to_fit();
      // Read before the move, which leaves text without its contents. The lexer then works on the
      // text held by the list.
      const std::size_t size = text.size();
      tintel::html::TokenList tokens(std::move(text));
      auto it =
          tintel::Coalesce(tintel::lexers::Get(shape.language))->Tokenise(nullptr, tokens.Text());
      ASSERT_TRUE(it);
      tokens.AppendAll(*it);
      // The limit is the text plus the room set aside for its tokens. Three sizes show whether the
      // room keeps pace as the text grows.
      EXPECT_LE(tokens.Bytes(), size + tintel::html::TokenList::RoomFor(size))
          << shape.language << " " << shape.line << size;
    }
}

// Classes are asked for so that the spans depend on token types and not on the colours of a style.
// The expected spans come from three languages in one text, so a missing one tells which embedded
// part was not lexed.
TEST_F(Service, HtmlPageWithEmbeddedScriptAndStyle) {
  loadPage();
  auto page =
      renderJSON(R"({"language":"html","classes":true,)"
                 R"("text":"<style>body { color: red }</style><script>var x = 1;</script>"})");
  EXPECT_EQ(page["language"], "HTML");
  const std::string html = page["html"];
  for (const char* span : {
           R"(<span class="nt">style</span>)",  // the markup
           R"(<span class="k">color</span>)",   // CSS inside <style>
           R"(<span class="kc">red</span>)",
           R"(<span class="kd">var</span>)",  // JavaScript inside <script>
           R"(<span class="mi">1</span>)",
       })
    EXPECT_NE(html.find(span), std::string::npos) << span << "\n" << html;
}

// Calls newContext directly with an empty request, without going through the server; it still
// relies on the suite's start-up.
TEST_F(Service, PageRecord) {
  Request r;
  auto ctx = newContext(r);
  // A null pointer means that the record lacks the field, so this is asserted before the first
  // value is read.
  ASSERT_NE(ctx.field("SelectedLanguage"), nullptr);
  EXPECT_EQ(ctx.field("SelectedLanguage")->str(), "");
  EXPECT_EQ(ctx.field("SelectedStyle")->str(), "monokailight");
  EXPECT_EQ(ctx.field("Background")->trust(), platform::template_::Trust::CSS);
  EXPECT_EQ(ctx.field("CSRFField")->trust(), platform::template_::Trust::HTML);
  std::vector<std::string> langs;
  for (const auto& v : ctx.field("Languages")->list()) langs.push_back(v.str());
  EXPECT_TRUE(std::is_sorted(langs.begin(), langs.end()));
  // Ties the page's list to the registry: a lexer registered but left off the page breaks the
  // equality.
  EXPECT_EQ(langs.size(), tintel::lexers::Registry().Lexers().size());
  EXPECT_TRUE(std::find(langs.begin(), langs.end(), "plaintext") != langs.end());
  EXPECT_TRUE(std::find(langs.begin(), langs.end(), "fallback") == langs.end());
  EXPECT_EQ(ctx.field("Styles")->list().size(), tintel::styles::Names().size());
  long v1 = std::stol(ctx.field("Version")->str());
  // The box's clock, not time(), which may read a coarser clock a tick behind.
  long now = static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
  // The clock is read after the record was made, so the version cannot be later. It may be one
  // less when a second ends in between: version 99, now 100.
  EXPECT_LE(v1, now);
  EXPECT_GE(v1, now - 1);
}

}  // namespace
}  // namespace tinteld
