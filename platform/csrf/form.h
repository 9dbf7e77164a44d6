#pragma once
// The form field that may carry the CSRF token, read from the two bodies a
// browser's form post sends: urlencoded and multipart/form-data.
#include <string>
#include <string_view>

namespace platform::csrf {

// True when a body of this content type is a form that FormValue reads.
bool IsFormBody(std::string_view contentType);

// The first value of the field `name` in a form body; empty when the body
// has none or is no form. File parts of a multipart form are not values.
std::string FormValue(std::string_view contentType, std::string_view body, std::string_view name);

}  // namespace platform::csrf
