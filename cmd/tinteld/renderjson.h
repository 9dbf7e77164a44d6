#pragma once
// The render endpoint's JSON: decoding the request leniently (keys matched
// exactly or else without regard to case, unknown keys ignored, only the
// first value of the body read, invalid UTF-8 read as U+FFFD) and encoding
// the reply with markup characters escaped.
#include <expected>
#include <functional>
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

// How a reply whose HTML is written escaped in place begins: the "html"
// member is the first one, as a reply without an error has it.
inline constexpr std::string_view kReplyOpening = "{\"html\":\"";

// One JSON object, members in field order, empty ones left out, and a
// newline; <, >, &, U+2028 and U+2029 as \u escapes.
std::string encodeRenderResponse(const renderResponse& r);

// The same for a reply without an error whose HTML holds kReplyOpening and
// then the HTML escaped already (html::Formatter::FormatJSONString): the
// rest of the reply is appended to it. When the HTML must grow for it,
// `grow` (if given) is asked first with the bytes the new buffer takes, and
// if it refuses the result is empty.
std::string finishRenderReply(renderResponse r, const std::function<bool(std::size_t)>& grow = {});

}  // namespace tinteld
