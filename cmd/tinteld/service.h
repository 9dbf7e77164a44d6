#pragma once
// The service behind tinteld: its start-up (the two asset boxes and the page
// template), the three handlers as plain functions of a request and a reply,
// and the handler chain CORS -> CSRF -> router.
#include <cstddef>
#include <expected>
#include <string>

#include "platform/budget.h"
#include "platform/httpserver/http.h"
#include "platform/template/value.h"
#include "renderjson.h"
#include "tintel/err.h"

namespace tinteld {

using platform::httpserver::Handler;
using platform::httpserver::Request;
using platform::httpserver::Response;

// Finds the boxes "templates" and "static" and parses "index.html.tmpl";
// a failure is a fault (the process then ends with status 2).
void StartUp();

// GET "/": the page.
void index(Response& w, Request& r);
// The page's data record for one request.
platform::template_::Value newContext(const Request& r);

// POST "/api/render".
void renderHandler(Response& w, Request& r);
// The whole HTML in the response; renderHandler makes it as it is sent.
std::expected<renderResponse, tintel::Err> render(renderRequest req);

struct Settings {
  std::string CSRFKey;  // empty: a random key, and the cookie not marked Secure
  // What renders share; none: one made at the first render from the limits.
  platform::memory::Budget* Budget = nullptr;
};

// What the budget of a service that serves on `threads` threads gives renders.
std::size_t RenderBudget(std::size_t threads);

// The whole chain, and what the server may ask before a body is read.
struct Chain {
  Handler Serve;
  platform::httpserver::Hooks Hooks;
};

// Needs StartUp. Fails only when no random key can be made.
std::expected<Chain, tintel::Err> NewHandler(const Settings& settings);

}  // namespace tinteld
