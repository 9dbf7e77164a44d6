#include "platform/csrf/form.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <map>
#include <optional>

#include "platform/httpserver/http.h"

namespace platform::csrf {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view trim(std::string_view s) {
  auto first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A media type or disposition with the parameters asked for: `type;
// name=value; name="quoted \\"value\\""`. Names are compared without regard to
// case; the first of a repeated name counts. Others are read and dropped, so
// that a field of many parameters holds nothing per parameter.
struct Typed {
  std::string type;
  std::map<std::string, std::string, std::less<>> params;
};

std::optional<Typed> parseTyped(std::string_view s,
                                std::initializer_list<std::string_view> wanted) {
  Typed t;
  auto semi = s.find(';');
  t.type = lower(trim(s.substr(0, semi)));
  if (t.type.empty()) return std::nullopt;
  s = semi == std::string_view::npos ? std::string_view{} : s.substr(semi + 1);
  while (!(s = trim(s)).empty()) {
    if (s.front() == ';') {
      s.remove_prefix(1);
      continue;
    }
    auto eq = s.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string name = lower(trim(s.substr(0, eq)));
    s = trim(s.substr(eq + 1));
    const bool keep =
        std::find(wanted.begin(), wanted.end(), name) != wanted.end() && !t.params.contains(name);
    std::string value;
    if (!s.empty() && s.front() == '"') {
      std::size_t i = 1;
      for (; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
        if (keep) value.push_back(s[i]);
      }
      if (i == s.size()) return std::nullopt;  // unclosed quote
      s.remove_prefix(i + 1);
    } else {
      auto end = s.find(';');
      if (keep) value = std::string(trim(s.substr(0, end)));
      s = end == std::string_view::npos ? std::string_view{} : s.substr(end);
    }
    if (name.empty()) return std::nullopt;
    if (keep) t.params.emplace(std::move(name), std::move(value));
  }
  return t;
}

// Reads a multipart body line by line; lines end in "\r\n" or, from lenient
// senders, in "\n".
class Lines {
 public:
  explicit Lines(std::string_view body) : body_(body) {}
  std::optional<std::string_view> Next() {
    if (pos_ >= body_.size()) return std::nullopt;
    auto nl = body_.find('\n', pos_);
    std::string_view line = body_.substr(pos_, nl == std::string_view::npos ? nl : nl - pos_);
    pos_ = nl == std::string_view::npos ? body_.size() : nl + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
  }
  std::size_t pos() const { return pos_; }

 private:
  std::string_view body_;
  std::size_t pos_ = 0;
};

enum class Delimiter { None, Part, Close };

// "--boundary" opens the next part, "--boundary--" closes the body; either
// may be followed by blanks.
Delimiter delimiter(std::string_view line, std::string_view dash) {
  if (!line.starts_with(dash)) return Delimiter::None;
  line.remove_prefix(dash.size());
  Delimiter kind = Delimiter::Part;
  if (line.starts_with("--")) {
    kind = Delimiter::Close;
    line.remove_prefix(2);
  }
  return trim(line).empty() ? kind : Delimiter::None;
}

std::string multipartValue(std::string_view body, std::string_view boundary,
                           std::string_view name) {
  const std::string dash = "--" + std::string(boundary);
  Lines lines(body);
  Delimiter kind = Delimiter::None;
  while (auto line = lines.Next())  // the preamble
    if ((kind = delimiter(*line, dash)) != Delimiter::None) break;
  while (kind == Delimiter::Part) {
    std::optional<Typed> disposition;
    bool headersEnd = false;
    while (auto line = lines.Next()) {
      if (line->empty()) {
        headersEnd = true;
        break;
      }
      auto colon = line->find(':');
      if (colon != std::string_view::npos && !disposition &&
          httpserver::EqualFold(trim(line->substr(0, colon)), "Content-Disposition"))
        disposition = parseTyped(line->substr(colon + 1), {"name", "filename"});
    }
    if (!headersEnd) return {};
    // The content runs to the line break before the next delimiter line.
    // Only line starts are compared with the delimiter, each no further than
    // its line's end, so the search reads each byte a bounded number of
    // times however long the boundary.
    const std::size_t start = lines.pos();
    std::size_t at = start;
    kind = Delimiter::None;
    for (; auto line = lines.Next(); at = lines.pos())
      if ((kind = delimiter(*line, dash)) != Delimiter::None) break;
    if (kind == Delimiter::None) return {};
    std::size_t end = at;
    if (end > start) --end;  // the "\n"
    if (end > start && body[end - 1] == '\r') --end;
    if (disposition && disposition->type == "form-data") {
      auto n = disposition->params.find("name");
      auto file = disposition->params.find("filename");
      if (n != disposition->params.end() && n->second == name &&
          (file == disposition->params.end() || file->second.empty()))
        return std::string(body.substr(start, end - start));
    }
  }
  return {};
}

// The first value of `name` in a urlencoded body, in one pass: only a pair
// whose raw name could decode to `name` is decoded.
std::string urlencodedValue(std::string_view body, std::string_view name) {
  while (!body.empty()) {
    auto amp = body.find('&');
    std::string_view pair = body.substr(0, amp);
    body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
    auto eq = pair.find('=');
    std::string_view key = pair.substr(0, eq);
    // An escape is three bytes for one.
    if (pair.empty() || key.size() < name.size() || key.size() > 3 * name.size()) continue;
    if (auto k = httpserver::FormUnescape(key); !k || *k != name) continue;
    if (auto v = httpserver::FormUnescape(eq == std::string_view::npos ? "" : pair.substr(eq + 1)))
      return std::move(*v);
  }
  return {};
}

}  // namespace

bool IsFormBody(std::string_view contentType) {
  auto t = parseTyped(contentType, {"boundary"});
  return t && (t->type == "application/x-www-form-urlencoded" ||
               (t->type == "multipart/form-data" && !t->params["boundary"].empty()));
}

std::string FormValue(std::string_view contentType, std::string_view body, std::string_view name) {
  auto t = parseTyped(contentType, {"boundary"});
  if (!t) return {};
  if (t->type == "application/x-www-form-urlencoded") return urlencodedValue(body, name);
  if (t->type == "multipart/form-data" && !t->params["boundary"].empty())
    return multipartValue(body, t->params["boundary"], name);
  return {};
}

}  // namespace platform::csrf
