/*
 * Runs requests through the router in memory and checks the status, body and redirect target. The
 * fixture's handlers echo their name and the path they received, so a body shows which route ran
 * and what reached it. Targets are parsed before serving, so percent escapes are already decoded
 * when routes are matched. Malformed templates are tried on a separate router.
 */
#include "platform/router/router.h"

#include <gtest/gtest.h>

#include "platform/err.h"

namespace platform::router {
namespace {

struct Result {
  int status;
  std::string body;
  std::string location;
};

class RouterTest : public ::testing::Test {
 protected:
  RouterTest() {
    auto named = [](std::string name) {
      return [name](Response& w, Request& r) {
        w.Write(name + ":" + r.Path);
        if (r.Context.contains("route.file")) w.Write(":" + r.Context["route.file"]);
      };
    };
    // The file variable is captured from the full path before the prefix is stripped, so both
    // echoed parts agree: "static:css/a.css:css/a.css".
    router_.Handle("/", "GET", named("index"))
        .Handle("/api/render", "POST", named("render"))
        .Handle("/static/{file:.*}", "GET", StripPrefix("/static/", named("static")))
        .Handle("/n/{id:[0-9]{2,3}}", "GET", named("n"));
  }
  Result serve(std::string method, std::string target) {
    Request r;
    r.Method = std::move(method);
    EXPECT_TRUE(httpserver::ParseTarget(r, target));
    Response w;
    router_.ServeHTTP(w, r);
    // A status still at 0 means that none was set explicitly, which counts as 200.
    return {w.Status == 0 ? 200 : w.Status, w.Body, w.Header.Get("Location")};
  }
  Router router_;
};

TEST_F(RouterTest, Routes) {
  struct Case {
    const char* method;
    const char* target;
    int status;
    const char* body;
  } cases[] = {
      {"GET", "/", 200, "index:/"},
      {"POST", "/api/render", 200, "render:/api/render"},
      {"GET", "/api/render", 405, "405 method not allowed\n"},
      {"HEAD", "/", 405, "405 method not allowed\n"},
      {"GET", "/nothing", 404, "404 page not found\n"},
      {"GET", "/static", 404, "404 page not found\n"},
      {"GET", "/static/", 200, "static::"},
      {"GET", "/static/css/a.css", 200, "static:css/a.css:css/a.css"},
      {"GET", "/static/a%2fb", 200, "static:a/b:a/b"},
      {"GET", "/n/123", 200, "n:/n/123"},
      {"GET", "/n/1234", 404, "404 page not found\n"},
      {"GET", "/api/render/", 404, "404 page not found\n"},
  };
  for (const auto& c : cases) {
    auto got = serve(c.method, c.target);
    EXPECT_EQ(got.status, c.status) << c.method << " " << c.target;
    EXPECT_EQ(got.body, c.body) << c.method << " " << c.target;
  }
}

TEST_F(RouterTest, RedirectsUncleanPathsForAnyMethod) {
  const std::pair<const char*, const char*> cases[] = {
      {"//", "/"},
      {"/static/../", "/"},
      {"/static/%2e%2e/x", "/x"},
      {"/a/./b/", "/a/b/"},
      {"//etc/passwd?x=1", "/etc/passwd?x=1"},
      {"/a%20b/../c%20d", "/c%20d"},
  };
  for (auto [target, location] : cases) {
    // The redirect is decided before any route or method is looked at, so both methods get it,
    // even for "/a/b/", which has no route.
    for (const char* method : {"GET", "POST"}) {
      auto got = serve(method, target);
      EXPECT_EQ(got.status, 301) << target;
      EXPECT_EQ(got.location, location) << target;
    }
  }
}

TEST(Router, BadTemplatesAreFaults) {
  Router r;
  auto h = [](Response&, Request&) {};
  EXPECT_THROW(r.Handle("/{x", "GET", h), platform::Fault);
  // The braces balance here, so this template gets as far as the regex compiler and fails there on
  // the open group.
  EXPECT_THROW(r.Handle("/{x:(}", "GET", h), platform::Fault);
  EXPECT_THROW(r.Handle("/{:a}", "GET", h), platform::Fault);
}

}  // namespace
}  // namespace platform::router
