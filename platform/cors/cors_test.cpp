/*
 * Drives the wrapped handler directly, with no server: serve builds a request, runs it through New
 * with the default options and returns what came out as a Reply. The tests then compare status,
 * allowances and body, and whether the inner handler was reached.
 */
#include "platform/cors/cors.h"

#include <gtest/gtest.h>

namespace platform::cors {
namespace {

struct Reply {
  int status;
  bool reachedNext;
  std::string allowOrigin, allowMethods, allowHeaders, body;
};

Reply serve(std::string method, std::vector<std::pair<std::string, std::string>> headers) {
  bool reached = false;
  // The inner handler leaves two traces, the flag and the body "inner", so a preflight that leaked
  // through would show in either.
  Handler h = New({}, [&](Response& w, Request&) {
    reached = true;
    w.Write("inner");
  });
  Request r;
  r.Method = std::move(method);
  httpserver::ParseTarget(r, "/api/render");
  for (auto& [k, v] : headers) r.Header.Add(k, v);
  Response w;
  h(w, r);
  // A Status still at 0 is counted as 200.
  return {w.Status == 0 ? 200 : w.Status,
          reached,
          w.Header.Get("Access-Control-Allow-Origin"),
          w.Header.Get("Access-Control-Allow-Methods"),
          w.Header.Get("Access-Control-Allow-Headers"),
          w.Body};
}

// Each row stops at a different check or passes them all. The empty origin row asks for PUT yet
// expects 200, because the origin is looked at before the method. In the "other header" row accept
// passes despite its case, and X-CSRF-Token brings the 403.
TEST(Cors, Preflights) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> headers;
    int status;
    const char* allowOrigin;
  } cases[] = {
      {"no origin", {}, 200, ""},
      {"empty origin", {{"Origin", ""}, {"Access-Control-Request-Method", "PUT"}}, 200, ""},
      {"no method", {{"Origin", "http://a.example"}}, 400, ""},
      {"other method",
       {{"Origin", "http://a.example"}, {"Access-Control-Request-Method", "PUT"}},
       405,
       ""},
      {"other header",
       {{"Origin", "http://a.example"},
        {"Access-Control-Request-Method", "POST"},
        {"Access-Control-Request-Headers", "accept, X-CSRF-Token"}},
       403,
       ""},
      {"simple",
       {{"Origin", "http://a.example"},
        {"Access-Control-Request-Method", "post"},
        {"Access-Control-Request-Headers", "accept-language, Origin"}},
       200,
       "*"},
  };
  for (const auto& c : cases) {
    auto got = serve("OPTIONS", c.headers);
    EXPECT_EQ(got.status, c.status) << c.name;
    EXPECT_EQ(got.allowOrigin, c.allowOrigin) << c.name;
    EXPECT_FALSE(got.reachedNext) << c.name;
    EXPECT_EQ(got.body, "") << c.name;
  }
  auto ok = serve("OPTIONS", {{"Origin", "http://a.example"},
                              {"Access-Control-Request-Method", "post"},
                              {"Access-Control-Request-Headers", "accept-language, Origin"}});
  // The method comes back upper-cased, while header names keep the case and order they were sent
  // in.
  EXPECT_EQ(ok.allowMethods, "POST");
  EXPECT_EQ(ok.allowHeaders, "accept-language, Origin");
}

TEST(Cors, ActualRequestsPassWithOriginAllowed) {
  auto with = serve("POST", {{"Origin", "http://a.example"}});
  EXPECT_TRUE(with.reachedNext);
  EXPECT_EQ(with.allowOrigin, "*");
  // Without an Origin the request still goes through, only without the allowance.
  auto without = serve("GET", {});
  EXPECT_TRUE(without.reachedNext);
  EXPECT_EQ(without.allowOrigin, "");
}

}  // namespace
}  // namespace platform::cors
