// The render endpoint as the server calls it: any body, decoded leniently,
// rendered, and encoded as one JSON object.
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
  // Whatever the body, the reply is one JSON object.
  auto reply = nlohmann::json::parse(w.Body, nullptr, false);
  if (!reply.is_object()) std::abort();
  return 0;
}
