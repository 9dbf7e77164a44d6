// The render endpoint as the server calls it: any body, decoded leniently,
// rendered, and encoded as one JSON object, whole or a piece at a time.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "cmd/tinteld/service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tinteld::Request r;
  r.Method = "POST";
  r.Path = "/api/render";
  r.Body.assign(reinterpret_cast<const char*>(data), size);
  tinteld::Response w;
  tinteld::renderHandler(w, r);
  platform::httpserver::Finish(w, r);
  // Whatever the body, the reply is one JSON object, of the length it
  // announces when it is made as it is sent.
  const std::size_t announced = w.Body.size() + (w.Source ? w.Source.Length : 0);
  const std::string body = platform::httpserver::WholeBody(w);
  if (body.size() != announced) std::abort();
  auto reply = nlohmann::json::parse(body, nullptr, false);
  if (!reply.is_object()) std::abort();
  return 0;
}
