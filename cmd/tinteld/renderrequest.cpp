// The render request's decoder: the JSON parser's events read straight into
// the request record.
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/httpserver/http.h"
#include "platform/utf8.h"
#include "renderjson.h"

namespace tinteld {

namespace {

using json = nlohmann::ordered_json;

// nlohmann's messages carry an id in brackets that means nothing to users.
std::string parseMessage(const std::string& what) {
  auto close = what.find("] ");
  return close == std::string::npos ? what : what.substr(close + 2);
}

// Deeper nesting is no render request; the bound keeps hostile bodies cheap.
constexpr int kMaxDepth = 500;

// Error messages quote at most this much of the input.
constexpr std::size_t kQuoteEnds = 16;

// The two ends of a long text, cut at character boundaries.
std::string shortQuote(std::string_view s) {
  if (s.size() <= 2 * kQuoteEnds + 3) return std::string(s);
  auto boundary = [&](std::size_t i) {
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
  };
  std::size_t head = boundary(kQuoteEnds), tail = boundary(s.size() - kQuoteEnds);
  return std::string(s.substr(0, head)) + "..." + std::string(s.substr(tail));
}

// A number beyond the range of a double stops the JSON parser, even under
// a key that is ignored. The spans of such numbers, which are then read as 0.
std::vector<std::pair<std::size_t, std::size_t>> hugeNumbers(std::string_view s) {
  std::vector<std::pair<std::size_t, std::size_t>> out;
  auto digits = [&](std::size_t i) {
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i;
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      for (++i; i < s.size() && s[i] != '"'; ++i)
        if (s[i] == '\\') ++i;
      continue;
    }
    if (c != '-' && (c < '0' || c > '9')) continue;
    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, else no number here.
    std::size_t j = i + (c == '-'), k;
    if (j < s.size() && s[j] == '0') {
      ++j;
    } else if ((k = digits(j)) > j) {
      j = k;
    } else {
      continue;
    }
    if (j < s.size() && s[j] == '.') {
      if ((k = digits(j + 1)) == j + 1) continue;
      j = k;
    }
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
      std::size_t e = j + 1 + (j + 1 < s.size() && (s[j + 1] == '+' || s[j + 1] == '-'));
      if ((k = digits(e)) == e) continue;
      j = k;
    }
    if (std::isinf(std::strtod(std::string(s.substr(i, j - i)).c_str(), nullptr)))
      out.emplace_back(i, j - i);
    i = j - 1;
  }
  return out;
}

// Reads the request from the parser's events: nothing is built for ignored
// keys, and nesting is bounded. Like the decoder of a record, it goes on past
// a value of the wrong type and reports the first one, unless the body does
// not parse at all.
class requestReader {
 public:
  explicit requestReader(renderRequest& req)
      : fields_{{"language", &req.Language, nullptr},
                {"style", &req.Style, nullptr},
                {"text", &req.Text, nullptr},
                {"classes", nullptr, &req.Classes}} {}

  std::string error;  // why parsing stopped
  std::string typeError;
  bool isNull = false;  // the body is the literal null

  bool null() { return value("null"); }
  bool boolean(bool b) {
    if (depth_ == 1 && field_ && field_->flag) {
      *field_->flag = b;
      return true;
    }
    return value("bool");
  }
  bool number_integer(json::number_integer_t) { return value("number"); }
  bool number_unsigned(json::number_unsigned_t) { return value("number"); }
  bool number_float(json::number_float_t, const json::string_t&) { return value("number"); }
  bool string(json::string_t& s) {
    if (depth_ == 1 && field_ && field_->text) {
      *field_->text = std::move(s);
      return true;
    }
    return value("string");
  }
  bool binary(json::binary_t&) { return value("binary"); }
  bool start_object(std::size_t) { return open("object"); }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open("array"); }
  bool end_array() { return close(); }
  bool key(json::string_t& k) {
    if (depth_ != 1) return true;
    field_ = nullptr;
    for (auto& f : fields_)
      if (k == f.key) field_ = &f;
    if (!field_)
      for (auto& f : fields_)
        if (platform::httpserver::EqualFold(k, f.key)) {
          field_ = &f;
          break;
        }
    return true;
  }
  bool parse_error(std::size_t, const std::string& lastToken,
                   const nlohmann::detail::exception& e) {
    error = parseMessage(e.what());
    const std::string quoted = "last read: '" + lastToken + "'";
    if (auto at = error.find(quoted); at != std::string::npos)
      error.replace(at, quoted.size(), "last read: '" + shortQuote(lastToken) + "'");
    return false;
  }

 private:
  struct Field {
    const char* key;
    std::string* text;
    bool* flag;
  };

  // A value outside the fields, or of the wrong type for its field.
  bool value(const char* kind) {
    if (depth_ == 0) {
      if (std::string_view(kind) == "null")
        isNull = true;
      else
        wrong("cannot decode " + std::string(kind) + " into a render request object");
    } else if (depth_ == 1 && field_ && std::string_view(kind) != "null") {
      wrong("cannot decode " + std::string(kind) + " into field \"" + field_->key + "\" of type " +
            (field_->text ? "string" : "bool"));
    }
    return true;
  }
  bool open(const char* kind) {
    if (depth_ == 0 && std::string_view(kind) == "array") value(kind);
    if (depth_ == 1) value(kind);
    field_ = nullptr;
    if (++depth_ > kMaxDepth) {
      error = "nesting too deep: more than " + std::to_string(kMaxDepth) + " levels";
      return false;
    }
    return true;
  }
  bool close() {
    --depth_;
    field_ = nullptr;
    return true;
  }
  void wrong(std::string message) {
    if (typeError.empty()) typeError = std::move(message);
  }

  Field fields_[4];
  Field* field_ = nullptr;
  int depth_ = 0;
};

}  // namespace

std::expected<std::optional<renderRequest>, std::string> decodeRenderRequest(
    std::string_view body) {
  std::size_t first = body.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::unexpected("EOF");
  // Repairing first lets strings with invalid bytes decode with U+FFFD; a
  // stray byte outside a string is a syntax error either way.
  std::string copy;
  if (!platform::utf8::Valid(body)) body = copy = platform::utf8::Repair(body);
  if (auto huge = hugeNumbers(body); !huge.empty()) {
    if (copy.empty()) copy = std::string(body);
    for (auto [at, n] : huge) copy.replace(at, n, "0" + std::string(n - 1, ' '));
    body = copy;
  }
  renderRequest req;
  requestReader reader(req);
  // Reads the first value only.
  if (!json::sax_parse(body, &reader, json::input_format_t::json, false))
    return std::unexpected(reader.error);
  if (!reader.typeError.empty()) return std::unexpected(reader.typeError);
  if (reader.isNull) return std::optional<renderRequest>{};
  return req;
}

}  // namespace tinteld
