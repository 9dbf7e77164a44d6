#pragma once
// HCL version 1, and its JSON dialect, decoded into a generic value.
//
// The root is a map. `key = value` sets a key; a block (`key { ... }`, with
// optional labels `key "label" { ... }`) and an object value decode to a
// list of maps, one map per block of that key, so repeated blocks
// accumulate. Labels nest: `a "b" { x = 1 }` gives a: [{b: [{x: 1}]}].
// Values are strings (with escapes and heredocs), integers, floats,
// booleans, lists and objects. Comments are #, // and /* */.
//
// A document whose first non-blank character is "{" is read as JSON, its
// nested objects decoded as blocks are.
#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform::hcl {

// The error reads "At <line>:<column>: <what>".
std::expected<nlohmann::json, std::string> Decode(std::string_view text);

}  // namespace platform::hcl
