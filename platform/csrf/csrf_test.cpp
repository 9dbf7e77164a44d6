/*
 * Drives Protect, RefuseEarly and the form parsing with Request objects built in memory, without a
 * network. The fixture's serve sends one request through a handler and gathers the answer in a
 * Reply; the handler behind Protect records the token and field it produced in fixture members,
 * which serve copies out. The exchange tests first GET a page for its cookie and token, then send
 * these back whole, altered or in part. FormValue and IsFormBody are called directly on a table of
 * bodies.
 */
#include "platform/csrf/csrf.h"

#include <gtest/gtest.h>

#include "platform/csrf/form.h"

namespace platform::csrf {
namespace {

// token and field are what the wrapped handler saw, not parts of the HTTP answer.
struct Reply {
  int status;
  std::string body, setCookie, vary, token, field;
};

class CsrfTest : public ::testing::Test {
 protected:
  Reply serve(Handler& h, std::string method, std::string target,
              std::vector<std::pair<std::string, std::string>> headers = {},
              std::string body = "") {
    Request r;
    r.Method = std::move(method);
    EXPECT_TRUE(httpserver::ParseTarget(r, target));
    if (r.Host.empty()) r.Host = "example.com";
    for (auto& [k, v] : headers) r.Header.Add(k, v);
    r.Body = std::move(body);
    Response w;
    h(w, r);
    // Status 0 means that nothing set one, and it is reported as 200. seenToken_ and seenField_
    // keep their values from the last handler run, so after a refusal token and field are those of
    // an earlier request.
    return {w.Status == 0 ? 200 : w.Status, w.Body,     w.Header.Get("Set-Cookie"),
            w.Header.Get("Vary"),           seenToken_, seenField_};
  }
  // The name=value part of a Set-Cookie line.
  static std::string cookieOf(const std::string& setCookie) {
    return setCookie.substr(0, setCookie.find(';'));
  }

  // The wrapped handler captures this, so the returned Handler must not outlive the fixture. Token
  // and TemplateField each draw their own pad, so the two recorded tokens differ yet unmask to the
  // same value.
  Handler handler(Options o) {
    return Protect(std::move(o), [this](Response& w, Request& r) {
      seenToken_ = Token(r);
      seenField_ = TemplateField(r);
      w.Write("passed");
    });
  }
  std::string seenToken_, seenField_;
};

TEST_F(CsrfTest, PageGetsCookieAndTokenThatAPostThenNeeds) {
  Handler h = handler({.Key = "k1"});
  auto page = serve(h, "GET", "/");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.vary, "Cookie");
  EXPECT_TRUE(page.setCookie.starts_with("_pellam_csrf="));
  EXPECT_NE(page.setCookie.find("; HttpOnly"), std::string::npos);
  EXPECT_NE(page.setCookie.find("; Secure"), std::string::npos);
  // Without Expires the browser treats it as a session cookie.
  EXPECT_EQ(page.setCookie.find("Expires"), std::string::npos);
  std::string cookie = cookieOf(page.setCookie);
  const std::string head = "<input type=\"hidden\" name=\"pellam.csrf.Token\" value=\"";
  ASSERT_TRUE(page.field.starts_with(head) && page.field.ends_with("\">")) << page.field;
  std::string fieldToken = page.field.substr(head.size(), page.field.size() - head.size() - 2);
  EXPECT_EQ(fieldToken.find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);

  // A cookie that verifies is not issued again.
  auto again = serve(h, "GET", "/", {{"Cookie", cookie}});
  EXPECT_EQ(again.setCookie, "");
  EXPECT_NE(again.token, page.token);  // masked afresh

  // The three are masked with different pads, yet they belong to one cookie and so all pass.
  for (const auto& token : {page.token, again.token, fieldToken}) {
    auto ok = serve(h, "POST", "/api/render", {{"Cookie", cookie}, {"X-CSRF-Token", token}});
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "passed");
    EXPECT_EQ(ok.vary, "Cookie");
  }
  auto form = serve(h, "POST", "/",
                    {{"Cookie", cookie}, {"Content-Type", "application/x-www-form-urlencoded"}},
                    "a=1&pellam.csrf.Token=" + httpserver::PathEscape(fieldToken));
  EXPECT_EQ(form.status, 200);
}

TEST_F(CsrfTest, MultipartFormPostCarriesTheTokenInItsField) {
  Handler h = handler({.Key = "k1"});
  auto page = serve(h, "GET", "/");
  std::string cookie = cookieOf(page.setCookie);
  // Builds a two-part body whose second part holds the valid token; tokenPart varies how that part
  // is named, so the naming alone decides the outcome.
  auto post = [&](const std::string& tokenPart) {
    return serve(h, "POST", "/",
                 {{"Cookie", cookie}, {"Content-Type", "multipart/form-data; boundary=XyZ"}},
                 "--XyZ\r\nContent-Disposition: form-data; name=\"text\"\r\n\r\nprint(1)\r\n"
                 "--XyZ\r\nContent-Disposition: form-data; " +
                     tokenPart + "\r\n\r\n" + page.token + "\r\n--XyZ--\r\n");
  };
  EXPECT_EQ(post("name=\"pellam.csrf.Token\"").status, 200);
  // An uploaded file of that name is no form value.
  EXPECT_EQ(post("name=\"pellam.csrf.Token\"; filename=\"t.txt\"").status, 403);
  EXPECT_EQ(post("name=\"other\"").status, 403);
}

// Each case looks up the field f. In "ff=1&f=%zz&%66=a+b%21&f=2" the key ff differs, %zz cannot be
// decoded, and %66 decodes to f, so "a b!" is returned before f=2 is reached. In "&&f&f=2" the
// bare f counts as found with an empty value.
TEST(FormValue, UrlencodedAndMultipartBodies) {
  const std::string mp = "multipart/form-data; boundary=b";
  struct Case {
    const char* name;
    // In the multipart cases with boundary b, a line starting with --b is a delimiter only if
    // blanks, or -- and blanks, are all that follows: --bx and --bb are content, while --b with
    // two trailing spaces ends the part. The line break before a delimiter is not part of the
    // value.
    std::string type, body, want;
  } cases[] = {
      {"urlencoded, first of two", "application/x-www-form-urlencoded", "a=1&f=x%2By&f=z", "x+y"},
      {"escaped name, a malformed pair and a longer name skipped",
       "application/x-www-form-urlencoded", "ff=1&f=%zz&%66=a+b%21&f=2", "a b!"},
      {"name without value", "application/x-www-form-urlencoded", "&&f&f=2", ""},
      {"media type in any case, with parameters",
       "Application/X-WWW-Form-Urlencoded; charset=utf-8", "f=v", "v"},
      {"multipart", mp, "--b\r\nContent-Disposition: form-data; name=\"f\"\r\n\r\nv\r\n--b--\r\n",
       "v"},
      {"bare line feeds", mp, "--b\nContent-Disposition: form-data; name=f\n\nv\n--b--\n", "v"},
      {"quoted boundary, preamble, other headers", "multipart/form-data; boundary=\"a b\"",
       "preamble\r\n--a b\r\nContent-Type: text/plain\r\ncontent-disposition: form-data; "
       "Name=\"f\"\r\n\r\nv\r\n--a b--",
       "v"},
      {"a boundary inside a line is content", mp,
       "--b\r\nContent-Disposition: form-data; name=\"f\"\r\n\r\nx\r\n--bx\r\ny--b\r\n--b--",
       "x\r\n--bx\r\ny--b"},
      {"delimiter lines longer and shorter than the boundary", mp,
       "--b\r\nContent-Disposition: form-data; name=\"f\"\r\n\r\n--\r\n--bb\r\n-\r\n--b  \r\n",
       "--\r\n--bb\r\n-"},
      {"many parameters in a disposition", mp,
       "--b\r\nContent-Disposition: form-data; a=1; b=\"2\"; name=f; name=g\r\n\r\nv\r\n--b--",
       "v"},
      {"file part skipped, then the value", mp,
       "--b\r\nContent-Disposition: form-data; name=\"f\"; filename=\"a\"\r\n\r\nfile\r\n"
       "--b\r\nContent-Disposition: form-data; name=\"f\"; filename=\"\"\r\n\r\nv\r\n--b--",
       "v"},
      {"empty part before it", mp,
       "--b\r\nContent-Disposition: form-data; name=\"e\"\r\n\r\n--b\r\n"
       "Content-Disposition: form-data; name=\"f\"\r\n\r\nv\r\n--b--",
       "v"},
      {"not form-data", mp, "--b\r\nContent-Disposition: attachment; name=\"f\"\r\n\r\nv\r\n--b--",
       ""},
      {"no closing delimiter", mp, "--b\r\nContent-Disposition: form-data; name=\"f\"\r\n\r\nv",
       ""},
      {"no boundary", "multipart/form-data", "--\r\n\r\nv\r\n----", ""},
      {"no form", "text/plain", "f=v", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormValue(c.type, c.body, "f"), c.want) << c.name;
    // IsFormBody looks at the type alone, so a body without a usable value still counts; of the
    // types in the table, plain text and multipart without a boundary do not.
    EXPECT_EQ(IsFormBody(c.type), c.type != "text/plain" && c.type != "multipart/form-data")
        << c.name;
  }
}

TEST_F(CsrfTest, Refusals) {
  Handler h = handler({.Key = "k1"});
  std::string cookie = cookieOf(serve(h, "GET", "/").setCookie);
  // Sending the cookie back keeps the same underlying token, so this pair would pass, and the
  // refusals below come from what each case leaves out or alters.
  std::string token = serve(h, "GET", "/", {{"Cookie", cookie}}).token;
  Handler other = handler({.Key = "k2"});
  std::string otherCookie = cookieOf(serve(other, "GET", "/").setCookie);
  std::string tampered = cookie;
  // "_pellam_csrf=" takes 13 characters, so index 20 is the eighth character of the value and lies
  // in the token, not the signature. The replacement is a different character of the same
  // alphabet, so decoding works and the signature test is what fails.
  tampered[20] = tampered[20] == 'A' ? 'B' : 'A';

  struct Case {
    const char* name;
    std::string method;
    std::vector<std::pair<std::string, std::string>> headers;
  } cases[] = {
      {"no cookie, no token", "POST", {}},
      {"token without cookie", "POST", {{"X-CSRF-Token", token}}},
      {"cookie without token", "PUT", {{"Cookie", cookie}}},
      {"garbage token", "POST", {{"Cookie", cookie}, {"X-CSRF-Token", "bm90IGEgdG9rZW4="}}},
      {"tampered cookie", "POST", {{"Cookie", tampered}, {"X-CSRF-Token", token}}},
      {"cookie of another key", "POST", {{"Cookie", otherCookie}, {"X-CSRF-Token", token}}},
  };
  for (const auto& c : cases) {
    auto got = serve(h, c.method, "/", c.headers);
    EXPECT_EQ(got.status, 403) << c.name;
    EXPECT_EQ(got.body, "Forbidden - CSRF token invalid\n") << c.name;
    EXPECT_EQ(got.vary, "") << c.name;
  }
  // These requests bring no cookie; safe methods pass and are merely given one.
  for (const char* safe : {"GET", "HEAD", "OPTIONS", "TRACE"})
    EXPECT_EQ(serve(h, safe, "/").status, 200) << safe;
}

// Before the body is read: the same refusal where the header decides, and no
// answer where the request passes or only a form body holds the token.
TEST_F(CsrfTest, EarlyRefusalFromTheHeader) {
  Handler h = handler({.Key = "k1"});
  Handler early = RefuseEarly({.Key = "k1"});
  std::string cookie = cookieOf(serve(h, "GET", "/").setCookie);
  std::string token = serve(h, "GET", "/", {{"Cookie", cookie}}).token;
  // Returns the raw status, without serve's turning 0 into 200, because 0 is the sign that
  // RefuseEarly gave no answer.
  auto status = [&](std::string method, std::vector<std::pair<std::string, std::string>> headers) {
    Request r;
    r.Method = std::move(method);
    EXPECT_TRUE(httpserver::ParseTarget(r, "/api/render"));
    for (auto& [k, v] : headers) r.Header.Add(k, v);
    Response w;
    early(w, r);
    if (w.Status == 403) {
      EXPECT_EQ(w.Body, "Forbidden - CSRF token invalid\n");
    }
    return w.Status;
  };
  const std::string form = "application/x-www-form-urlencoded";
  EXPECT_EQ(status("POST", {}), 403);
  EXPECT_EQ(status("POST", {{"Content-Type", form}}), 403);  // no cookie: no form can help
  EXPECT_EQ(status("POST", {{"Cookie", cookie}, {"X-CSRF-Token", "bm90IGEgdG9rZW4="}}), 403);
  EXPECT_EQ(status("POST", {{"Cookie", cookie}}), 403);
  // 0 stands for two verdicts: Pass here, NeedsBody for the form on the next line.
  EXPECT_EQ(status("POST", {{"Cookie", cookie}, {"X-CSRF-Token", token}}), 0);
  EXPECT_EQ(status("POST", {{"Cookie", cookie}, {"Content-Type", form}}), 0);
  EXPECT_EQ(status("GET", {}), 0);
}

TEST_F(CsrfTest, RefererRulesForHttpsTargets) {
  Handler h = handler({.Key = "k1"});
  std::string cookie = cookieOf(serve(h, "GET", "/").setCookie);
  std::string token = serve(h, "GET", "/", {{"Cookie", cookie}}).token;
  // Cookie and token are valid in every case, so the referer alone decides. The unclosed bracket
  // makes the URL unreadable, which is reported as not supplied; the http one fails on the scheme
  // and evil.example on the host.
  const std::pair<const char*, const char*> cases[] = {
      {"", "Forbidden - referer not supplied\n"},
      {"http://[::1", "Forbidden - referer not supplied\n"},
      {"http://example.com/", "Forbidden - referer invalid\n"},
      {"https://evil.example/", "Forbidden - referer invalid\n"},
      {"https://example.com/page", "passed"},
  };
  for (auto [referer, body] : cases) {
    std::vector<std::pair<std::string, std::string>> headers{{"Cookie", cookie},
                                                             {"X-CSRF-Token", token}};
    // An empty string in the table stands for no header at all.
    if (*referer) headers.emplace_back("Referer", referer);
    EXPECT_EQ(serve(h, "POST", "https://example.com/api/render", headers).body, body) << referer;
  }
  // Plain targets do not look at the referer.
  EXPECT_EQ(serve(h, "POST", "/", {{"Cookie", cookie}, {"X-CSRF-Token", token}}).status, 200);
}

TEST_F(CsrfTest, CookieNotSecureWhenAsked) {
  Handler h = handler({.Key = "k", .Secure = false});
  EXPECT_EQ(serve(h, "GET", "/").setCookie.find("Secure"), std::string::npos);
}

// Nothing ran check on this Request, so its Context has no token and Token returns before it draws
// a pad.
TEST(Csrf, TokenOutsideTheLayerIsEmpty) {
  Request r;
  EXPECT_EQ(Token(r), "");
  ASSERT_TRUE(RandomBytes(32));
  EXPECT_EQ(RandomBytes(32)->size(), 32u);
}

}  // namespace
}  // namespace platform::csrf
