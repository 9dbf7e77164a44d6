#pragma once
// Field annotations.
//
// An annotation is either the value of the key `vorka` in the conventional
// key:"value" form, items separated by "," with "'" quotes and "=" between
// key and value (vorka:"cmd,help='Run it.'"), or else the whole text, items
// separated by blanks with double quotes and ":" (help:"Run it." cmd).
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/introspect/introspect.h"
#include "vorka/error.h"

namespace vorka {

// Variables for ${name} references in help, default and enum texts. Applied
// as an option of `New`, it adds its entries to the parser's variables.
struct Vars : std::map<std::string, std::string> {
  using std::map<std::string, std::string>::map;
  // This map overlaid by other; neither is changed.
  Vars CloneWith(const Vars& other) const;
};

struct TagChars {
  char32_t sep, quote, assign;
};
inline constexpr TagChars kKeyFormChars{',', '\'', '='};
inline constexpr TagChars kBareFormChars{' ', '"', ':'};

struct Tag {
  bool Ignored = false;
  bool Cmd = false;
  bool Arg = false;
  bool Required = false;
  bool Optional = false;
  std::string Name;
  std::string Help;
  std::string Type;
  std::string Default;
  std::string Format;
  std::string PlaceHolder;
  std::string Env;
  char32_t Short = 0;
  bool Hidden = false;
  int32_t Sep = ',';  // -1 for no separator
  std::string Enum;
  std::string Group;
  vorka::Vars Vars;
  std::string Prefix;
  bool Embed = false;
  std::map<std::string, std::vector<std::string>> items;

  bool Has(std::string_view key) const;
  std::string Get(std::string_view key) const;
  std::vector<std::string> GetAll(std::string_view key) const;
  std::expected<bool, Err> GetBool(std::string_view key) const;
  std::expected<double, Err> GetFloat(std::string_view key) const;
  std::expected<int64_t, Err> GetInt(std::string_view key) const;
  std::expected<char32_t, Err> GetRune(std::string_view key) const;
};

// Splits an annotation into items; raises an `Error` fault on bad quoting.
std::map<std::string, std::vector<std::string>> parseTagItems(std::string_view text,
                                                              TagChars chars);
// The parsed annotation of a field of the given type; raises an `Error`
// fault on a malformed annotation.
Tag parseTag(const platform::introspect::Type& fieldType, std::string_view annotation);

// The words of a name: "CSRFKey" gives CSRF and Key.
std::vector<std::string> camelCase(std::string_view name);
// The words joined by "-".
std::string dashedString(std::string_view name);

}  // namespace vorka
