/*
 * Turns a field's annotation text into a Tag. parseTag picks one of two notations, parseTagItems
 * splits the text into keys with lists of values, and the getters read those lists to fill the
 * typed fields. Malformed annotations raise a fault, whereas the typed getters return errors that
 * parseTag replaces with fallbacks. The name splitting at camelCase supplies the default
 * placeholder from the field's type name.
 */
#include "vorka/tag.h"

#include <charconv>
#include <cstdlib>

#include "platform/quote.h"
#include "platform/regex/pattern.h"
#include "platform/utf8.h"
#include "vorka/text.h"

namespace vorka {

namespace utf8 = platform::utf8;

Vars Vars::CloneWith(const Vars& other) const {
  Vars out = *this;
  for (const auto& [k, v] : other) out[k] = v;
  return out;
}

std::map<std::string, std::vector<std::string>> parseTagItems(std::string_view text,
                                                              TagChars chars) {
  std::vector<char32_t> cps;
  // Decoding up front makes the index count code points, so the position in the quoting error is
  // in characters, not bytes.
  for (std::size_t i = 0, len; i < text.size(); i += len) cps.push_back(utf8::Decode(text, i, len));
  std::map<std::string, std::vector<std::string>> items;
  std::string key, value;
  bool inKey = true, quoting = false;
  // Files the pending item and starts a new key. An item without an assign character gets an empty
  // value, so "cmd" gives cmd with "", and a repeated key collects its values in order.
  auto add = [&] {
    items[key].push_back(value);
    key.clear();
    value.clear();
    inKey = true;
  };
  for (std::size_t i = 0; i < cps.size(); ++i) {
    const char32_t c = cps[i];
    const bool hasNext = i + 1 < cps.size();
    const char32_t next = hasNext ? cps[i + 1] : 0;
    if (!quoting && c == chars.sep) {
      add();
      continue;
    }
    // The first assign character ends the key and later ones belong to the value: "set=a=1" gives
    // the key set and the value "a=1".
    if (c == chars.assign && inKey) {
      inKey = false;
      continue;
    }
    char32_t ch = c;
    // A backslash is an escape just before the quote character. Elsewhere it is kept, so x\ty
    // stays four characters.
    if (c == '\\' && hasNext && next == chars.quote) {
      ch = next;
      ++i;
    } else if (c == chars.quote) {
      if (!quoting) {
        // A closing quote must be followed by a separator or the end of the text. In help:"x"y the
        // quote at position 7 is followed by y, which raises the fault.
        quoting = true;
      } else if (!hasNext || next == chars.sep) {
        quoting = false;
      } else {
        Raise("{} has an unexpected char at pos {}", text, i);
      }
      continue;
    }
    utf8::Append(inKey ? key : value, ch);
  }
  if (quoting) Raise("{} is not quoted properly", text);
  // The last item has no separator behind it. For an empty text this files one empty key with an
  // empty value.
  add();
  return items;
}

namespace {

enum CharClass { kLower = 1, kUpper, kDigit, kOther };

// The Unicode general category that names split at: Ll, Lu, Nd or any other.
CharClass charClass(char32_t c) {
  // ASCII is decided without the regex, which is compiled once, on the first other character.
  if (c < 0x80) {
    if (c >= 'a' && c <= 'z') return kLower;
    if (c >= 'A' && c <= 'Z') return kUpper;
    if (c >= '0' && c <= '9') return kDigit;
    return kOther;
  }
  static const auto categories =
      platform::regex::Pattern::CompileAdapted(R"((\p{Ll})|(\p{Lu})|(\p{Nd}))", false);
  if (!categories) return kOther;
  platform::regex::Matcher m((*categories)->CaptureCount());
  const std::u32string one(1, c);
  if (!m.Match(**categories, one, 0)) return kOther;
  // The group that took part in the match tells the category; the third one is left for digits.
  if (m.Start(1) != platform::regex::Matcher::kUnset) return kLower;
  if (m.Start(2) != platform::regex::Matcher::kUnset) return kUpper;
  return kDigit;
}

std::unexpected<Err> syntaxError(std::string_view fn, std::string_view v) {
  return Failf("{}: parsing {}: invalid syntax", fn, platform::Quote(v));
}

}  // namespace

std::vector<std::string> camelCase(std::string_view name) {
  // Invalid UTF-8 is not split and comes back as one word.
  if (!utf8::Valid(name)) return {std::string(name)};
  std::vector<std::vector<char32_t>> runs;
  CharClass last = kOther;
  for (std::size_t i = 0, len; i < name.size(); i += len) {
    const char32_t c = utf8::Decode(name, i, len);
    const CharClass cls = charClass(c);
    if (cls == last && !runs.empty()) {
      runs.back().push_back(c);
    } else {
      runs.push_back({c});
    }
    last = cls;
  }
  // The last capital before a lower-case run starts that word. "CSRFKey" is first split into CSRFK
  // and ey, then K moves over to give CSRF and Key.
  for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
    if (charClass(runs[i][0]) == kUpper && charClass(runs[i + 1][0]) == kLower) {
      runs[i + 1].insert(runs[i + 1].begin(), runs[i].back());
      runs[i].pop_back();
    }
  }
  std::vector<std::string> words;
  for (const auto& r : runs) {
    // A run of one capital is emptied by the move: "Config" starts as C and onfig and ends as an
    // empty run and Config.
    if (r.empty()) continue;
    std::string w;
    for (char32_t c : r) utf8::Append(w, c);
    words.push_back(std::move(w));
  }
  return words;
}

std::string dashedString(std::string_view name) {
  std::string out;
  for (const auto& w : camelCase(name)) {
    if (!out.empty()) out += "-";
    out += w;
  }
  return out;
}

bool Tag::Has(std::string_view key) const { return items.find(std::string(key)) != items.end(); }

// Gives the first value of a repeated key. An absent key and an empty value both give "", so Has
// is needed to tell them apart.
std::string Tag::Get(std::string_view key) const {
  auto it = items.find(std::string(key));
  return it == items.end() || it->second.empty() ? std::string() : it->second.front();
}

std::vector<std::string> Tag::GetAll(std::string_view key) const {
  auto it = items.find(std::string(key));
  return it == items.end() ? std::vector<std::string>() : it->second;
}

// An absent key reads as "" and is a syntax error, not false.
std::expected<bool, Err> Tag::GetBool(std::string_view key) const {
  const std::string v = Get(key);
  for (const char* t : {"1", "t", "T", "TRUE", "true", "True"}) {
    if (v == t) return true;
  }
  for (const char* f : {"0", "f", "F", "FALSE", "false", "False"}) {
    if (v == f) return false;
  }
  return syntaxError("ParseBool", v);
}

std::expected<double, Err> Tag::GetFloat(std::string_view key) const {
  const std::string v = Get(key);
  // strtod would skip leading blanks, so they are refused beforehand.
  if (v.empty() || std::isspace(static_cast<unsigned char>(v[0])))
    return syntaxError("ParseFloat", v);
  char* end = nullptr;
  const double d = std::strtod(v.c_str(), &end);
  // Text left over after the number makes the whole value invalid.
  if (end != v.c_str() + v.size()) return syntaxError("ParseFloat", v);
  return d;
}

std::expected<int64_t, Err> Tag::GetInt(std::string_view key) const {
  const std::string v = Get(key);
  std::string_view digits = v;
  // from_chars takes a minus sign but no plus sign.
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  int64_t n = 0;
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec == std::errc::result_out_of_range) {
    return Failf("ParseInt: parsing {}: value out of range", platform::Quote(v));
  }
  if (ec != std::errc() || p != digits.data() + digits.size() || digits.empty()) {
    return syntaxError("ParseInt", v);
  }
  return n;
}

// Only the first character counts, so "verbose" gives v. Decoding to the replacement character is
// taken as a failure.
std::expected<char32_t, Err> Tag::GetRune(std::string_view key) const {
  const std::string v = Get(key);
  if (!v.empty()) {
    std::size_t len = 0;
    const char32_t c = utf8::Decode(v, 0, len);
    if (c != utf8::kReplacement) return c;
  }
  return Failf("{} has a rune error", v);
}

Tag parseTag(const platform::introspect::Type& fieldType, std::string_view annotation) {
  Tag t;
  const auto keyed = platform::introspect::LookupTag(annotation, "vorka");
  // A lone dash ends the parsing before any other key is looked at.
  if (keyed && *keyed == "-") {
    t.Ignored = true;
    return t;
  }
  // Once the vorka key is present, even with an empty value, pairs outside it are not read.
  t.items =
      keyed ? parseTagItems(*keyed, kKeyFormChars) : parseTagItems(annotation, kBareFormChars);
  t.Cmd = t.Has("cmd");
  t.Arg = t.Has("arg");
  // Presence decides and the value is not looked at: required:"false" still means required.
  const bool required = t.Has("required"), optional = t.Has("optional");
  if (required && optional) Raise("can't specify both required and optional");
  t.Required = required;
  t.Optional = optional;
  t.Default = t.Get("default");
  if (t.Arg && !t.Default.empty()) t.Optional = true;
  t.Name = t.Get("name");
  t.Help = t.Get("help");
  t.Type = t.Get("type");
  t.Env = t.Get("env");
  t.Short = t.GetRune("short").value_or(0);
  t.Hidden = t.Has("hidden");
  t.Format = t.Get("format");
  // Tested before the rune is read, which would otherwise make n the separator.
  if (t.Get("sep") == "none") {
    t.Sep = -1;
  } else {
    const char32_t s = t.GetRune("sep").value_or(0);
    // An absent, empty or undecodable value falls back to the comma.
    t.Sep = s == 0 ? ',' : static_cast<int32_t>(s);
  }
  t.Group = t.Get("group");
  t.Prefix = t.Get("prefix");
  t.Embed = t.Has("embed");
  for (const auto& item : t.GetAll("set")) {
    // Splits at the first equals sign, so "x=y=z" sets x to "y=z". A later item with the same name
    // overwrites an earlier one.
    const auto eq = item.find('=');
    if (eq == std::string::npos) {
      Raise("set should be in the form key=value but got {}", platform::Quote(item));
    }
    t.Vars[item.substr(0, eq)] = item.substr(eq + 1);
  }
  t.PlaceHolder = t.Get("placeholder");
  // ConfigFlag becomes CONFIG-FLAG. A type without a name leaves the placeholder empty.
  if (t.PlaceHolder.empty()) t.PlaceHolder = text::Upper(dashedString(fieldType.name));
  t.Enum = t.Get("enum");
  return t;
}

}  // namespace vorka
