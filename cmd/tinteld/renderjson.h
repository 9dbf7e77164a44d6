#pragma once
// The render endpoint's JSON: decoding the request leniently (keys matched
// exactly or else without regard to case, unknown keys ignored, only the
// first value of the body read, invalid UTF-8 read as U+FFFD) and encoding
// the reply with markup characters escaped.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace tinteld {

struct renderRequest {
  std::string Language;
  std::string Style;
  std::string Text;
  bool Classes = false;
};

struct renderResponse {
  std::string Error;
  std::string HTML;
  std::string Language;
  std::string Background;
};

// The request, or nothing for a body that is the literal null; the error is
// the decoder's message ("EOF" for an empty body).
std::expected<std::optional<renderRequest>, std::string> decodeRenderRequest(std::string_view body);

// One JSON object, members in field order, empty ones left out, and a
// newline; <, >, &, U+2028 and U+2029 as \u escapes.
std::string encodeRenderResponse(const renderResponse& r);

// The same reply for a response without an error, made in three parts: how
// it begins, its HTML escaped as a JSON string's contents (never empty: the
// HTML is at least a pre element), and what follows it.
inline constexpr std::string_view kReplyOpening = "{\"html\":\"";
std::string renderReplyTail(const renderResponse& r);

}  // namespace tinteld
