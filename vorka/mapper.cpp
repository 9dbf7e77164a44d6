/*
 * Decodes command-line and JSON tokens into typed targets and decides which decoder serves a
 * target. RegisterDefaults fills a Registry by kind, type and name; the For* lookups then return a
 * decoder whose Decode takes tokens from ctx.Scan and writes through the introspection reference.
 * Scalar decoders mostly end in store(), which hands a checked value to the target type's own JSON
 * decoding. List and map decoders cut their input into a sub-scanner, look up element decoders in
 * the registry they captured, and run those on fresh boxes before appending or inserting.
 */
#include "vorka/mapper.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/quote.h"
#include "platform/textparse/duration.h"
#include "platform/textparse/timefmt.h"
#include "platform/textparse/url.h"
#include "platform/utf8.h"
#include "vorka/model.h"
#include "vorka/vorka.h"

namespace vorka {

namespace in = platform::introspect;
using in::Kind;
using platform::Quote;
using json = nlohmann::json;

namespace {

// A generic value stored through the target's own JSON decoding, which also
// serves named types over the basic ones.
Status store(in::Ref target, const json& v) {
  // The result holds something only on failure, so an empty one means the value was stored.
  if (auto err = target.type->fromJson(target.ptr, v)) return Fail(Err(*err));
  return Ok();
}

// Reports IsBool, so its flag stands alone: only a token typed FlagValueToken, as in "--b=true",
// is taken from the scanner. With any other next token the target becomes true and that token
// stays for whatever is parsed next. Callers that want a piece of text consumed must therefore
// type it FlagValueToken first, as piecesScanner, valueTokens and mapDecoder do.
class boolMapper : public Mapper, public BoolMapper {
 public:
  Status Decode(DecodeContext& ctx, in::Ref target) const override {
    if (ctx.Scan->Peek().Type != FlagValueToken) return store(target, true);
    const Token t = ctx.Scan->Pop();
    if (t.Value.is_boolean()) return store(target, t.Value);
    if (t.Value.is_string()) {
      // Text compares without regard to case, and whatever is not "true" stores false: "TRUE"
      // gives true, while "yes" and "1" give false without an error.
      return store(target,
                   platform::utf8::ToLower(t.Value.get_ref<const std::string&>()) == "true");
    }
    return Failf("expected bool but got {} ({})", Quote(t.String()), in::JsonTypeName(t.Value));
  }
  bool IsBool() const override { return true; }
};

// Bridges a type that describes its own Decode method to the Mapper interface. The method is
// looked up on each call from the target's type and is not checked for null here, so this adapter
// must only be made for types that passed decodesItself, as ForType does.
class mapperValueAdapter : public Mapper, public BoolMapper {
 public:
  explicit mapperValueAdapter(bool isBool) : isBool_(isBool) {}
  Status Decode(DecodeContext& ctx, in::Ref target) const override {
    const in::Method* m = target.type->FindMethod("Decode");
    // A described method takes an array of pointers to its arguments; the single one here is the
    // context, passed by address so that the method works on the caller's scanner.
    void* args[] = {&ctx};
    return std::any_cast<Status>(m->call(target.ptr, args));
  }
  bool IsBool() const override { return isBool_; }

 private:
  bool isBool_;
};

// The exact signature matters because mapperValueAdapter casts the result to Status and passes one
// DecodeContext without further checks. A method called "Decode" with another shape is ignored,
// and the type is then looked up like any other. typeid drops references, so a DecodeContext&
// parameter matches.
bool decodesItself(const in::Type& t) {
  const in::Method* m = t.FindMethod("Decode");
  return m && m->result == typeid(Status) && m->params.size() == 1 &&
         m->params[0] == typeid(DecodeContext);
}

template <class Fn>
MapperPtr func(Fn fn) {
  return std::make_shared<MapperFunc>(std::move(fn));
}

// A cross-cast, since BoolMapper is not a base of Mapper. Implementing the interface is not
// enough: mapperValueAdapter always does, and only its IsBool answer tells whether the type wants
// no value.
bool isBoolMapper(const Mapper& m) {
  auto* b = dynamic_cast<const BoolMapper*>(&m);
  return b && b->IsBool();
}

// Integers of a given width and signedness; text is decimal only.
MapperPtr intDecoder(int bits, bool isSigned) {
  // The short word goes to the scanner's own error message, the one with an article to the message
  // built here.
  const std::string word = isSigned ? "int" : "uint";
  const std::string article = isSigned ? "an int" : "a uint";
  return func([=](DecodeContext& ctx, in::Ref target) -> Status {
    auto t = ctx.Scan->PopValue(word);
    if (!t) return Fail(t.error());
    auto bad = [&] {
      return Failf("expected {} but got {} ({})", article, Quote(t->String()),
                   in::JsonTypeName(t->Value));
    };
    // Limits are computed in floating point so that one test serves both signs and all widths. For
    // 8 bits, maxU is 255, minS is -128 and maxS is 127.
    const long double maxU = std::ldexp(1.0L, bits) - 1;
    const long double maxS = std::ldexp(1.0L, bits - 1) - 1, minS = -std::ldexp(1.0L, bits - 1);
    auto inRange = [&](long double v) {
      return isSigned ? v >= minS && v <= maxS : v >= 0 && v <= maxU;
    };
    const json& v = t->Value;
    if (v.is_string()) {
      std::string_view s = v.get_ref<const std::string&>();
      // from_chars does not accept a leading plus, so one is removed for signed targets: "+5"
      // reads as 5. Unsigned targets refuse both signs.
      if (isSigned && s.starts_with("+")) s.remove_prefix(1);
      if (s.empty() || s[0] == '+' || (!isSigned && s[0] == '-')) return bad();
      if (isSigned) {
        int64_t n = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // The end pointer must reach the end of the text, or "0x10" would pass as 0 with "x10"
        // left over. Overflow of 64 bits shows in ec; narrower limits are caught by inRange, so
        // 300 fails for 8 unsigned bits.
        if (ec != std::errc() || p != s.data() + s.size() ||
            !inRange(static_cast<long double>(n))) {
          return bad();
        }
        return store(target, n);
      }
      uint64_t n = 0;
      auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
      if (ec != std::errc() || p != s.data() + s.size() || !inRange(static_cast<long double>(n))) {
        return bad();
      }
      return store(target, n);
    }
    if (v.is_number_integer() || v.is_number_unsigned()) {
      // The unsigned case is read as uint64_t because values above the int64_t maximum would not
      // survive the signed read.
      const long double n = v.is_number_unsigned() ? static_cast<long double>(v.get<uint64_t>())
                                                   : static_cast<long double>(v.get<int64_t>());
      if (!inRange(n)) return bad();
      return store(target, v);
    }
    if (v.is_number_float()) {
      // Truncated toward zero; a value the target cannot hold is refused
      // rather than converted with undefined behaviour.
      const long double f = std::trunc(static_cast<long double>(v.get<double>()));
      // Truncation comes before the range test, so 255.9 fits 8 unsigned bits as 255 while 256.0
      // is refused. Both casts below rely on this test.
      if (!std::isfinite(f) || !inRange(f)) return bad();
      if (isSigned) return store(target, static_cast<int64_t>(f));
      return store(target, static_cast<uint64_t>(f));
    }
    return bad();
  });
}

MapperPtr floatDecoder(int bits) {
  return func([=](DecodeContext& ctx, in::Ref target) -> Status {
    auto t = ctx.Scan->PopValue("float");
    if (!t) return Fail(t.error());
    auto bad = [&] {
      return Failf("expected a float but got {} ({})", Quote(t->String()),
                   in::JsonTypeName(t->Value));
    };
    const json& v = t->Value;
    if (v.is_string()) {
      const std::string& s = v.get_ref<const std::string&>();
      // strtod and strtof skip leading white space, so it has to be refused here; trailing white
      // space is caught by the end test.
      if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return bad();
      char* end = nullptr;
      errno = 0;
      // The width picks the function so that ERANGE reflects the target: "1e39" overflows a float
      // but not a double. errno is cleared first because success leaves an old value in place.
      const double d = bits == 32 ? std::strtof(s.c_str(), &end) : std::strtod(s.c_str(), &end);
      if (end != s.c_str() + s.size() || errno == ERANGE) return bad();
      return store(target, d);
    }
    if (v.is_number()) {
      const double d = v.get<double>();
      // JSON numbers arrive as doubles, so the float limit is tested by hand. Infinities skip this
      // test.
      if (bits == 32 && std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
        return bad();
      }
      return store(target, d);
    }
    return bad();
  });
}

std::expected<std::string, Err> popText(DecodeContext& ctx, const std::string& word) {
  std::string s;
  if (auto st = ctx.Scan->PopValueInto(word, in::RefOf(s)); !st) return std::unexpected(st.error());
  return s;
}

Status decodeElements(const Mapper& elem, const in::Type& elemType, DecodeContext& ctx,
                      Scanner& sub, in::Ref list) {
  // Ends only when the sub-scanner is empty, so each element decoder must take at least one token
  // per call. boolMapper does so only for FlagValueToken, hence the asValues argument of the
  // functions that build the scanner.
  while (sub.Len() > 0) {
    // A fresh box per round keeps one element's contents from leaking into the next.
    in::Box e(&elemType);
    // Only the scanner changes; elements still see the field's own Value, so its tags, such as a
    // time format, apply to each element.
    DecodeContext c = ctx.WithScanner(&sub);
    if (auto st = elem.Decode(c, e.ref()); !st) return st;
    list.type->append(list.ptr, e.ref().ptr);
  }
  return Ok();
}

// The pieces of a list or map text as tokens; a boolean element reads its
// piece as a value, so that it consumes it.
Scanner piecesScanner(const std::vector<std::string>& pieces, bool asValues) {
  if (!asValues) return Scanner::Scan(pieces);
  Scanner s;
  // Pushing puts a token at the front, so the pieces go in backwards to come out in their original
  // order.
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) s.PushTyped(*it, FlagValueToken);
  return s;
}

Scanner valueTokens(DecodeContext& ctx, bool asValues) {
  // Takes the run of value tokens up to the first one that is not a value, which stays in the main
  // scanner.
  std::vector<Token> toks = ctx.Scan->PopWhile([](const Token& t) { return t.IsValue(); });
  Scanner s;
  for (auto it = toks.rbegin(); it != toks.rend(); ++it) {
    if (asValues) it->Type = FlagValueToken;
    s.PushToken(*it);
  }
  return s;
}

MapperPtr sliceDecoder(const Registry* r) {
  return func([r](DecodeContext& ctx, in::Ref target) -> Status {
    const in::Type& elemType = *target.type->elem;
    // The type name in the tag describes the elements of a list, not the list itself; the element
    // type decides when no decoder has that name.
    MapperPtr elem = r->ForName(ctx.Value->Tag.Type);
    if (!elem) elem = r->ForType(elemType);
    if (!elem) return Failf("no mapper for element type of {}", target.type->text);
    const bool asValues = isBoolMapper(*elem);
    Scanner sub;
    // A flag takes exactly one token and splits its text, while a positional list takes all the
    // value tokens in a row and splits none: "--l=a,b" gives two elements, the positional "a,b"
    // gives one.
    if (ctx.Value->Flag) {
      const Token t = ctx.Scan->Pop();
      if (t.IsEOL()) return Failf("unexpected EOL");
      if (t.Value.is_array()) return jsonTranscode(t.Value, target);
      // A lone JSON value such as 5 is wrapped as [5], so that it decodes as a list of one. JSON
      // input goes straight to the type's JSON decoding and bypasses the element decoder.
      if (!t.Value.is_string()) return jsonTranscode(json::array({t.Value}), target);
      sub = piecesScanner(SplitEscaped(t.Value.get_ref<const std::string&>(), ctx.Value->Tag.Sep),
                          asValues);
    } else {
      sub = valueTokens(ctx, asValues);
    }
    return decodeElements(*elem, elemType, ctx, sub, target);
  });
}

MapperPtr mapDecoder(const Registry* r) {
  return func([r](DecodeContext& ctx, in::Ref target) -> Status {
    std::string keyName, valueName;
    if (!ctx.Value->Tag.Type.empty()) {
      const std::string& ty = ctx.Value->Tag.Type;
      // Exactly one colon is required, but either side may be left out. "path:" names the key
      // decoder only, and the value decoder then comes from the value type.
      const auto colon = ty.find(':');
      if (colon == std::string::npos || ty.find(':', colon + 1) != std::string::npos) {
        return Failf(R"(type:"" on map field must be in the form "[<keytype>]:[<valuetype>]")");
      }
      keyName = ty.substr(0, colon);
      valueName = ty.substr(colon + 1);
    }
    MapperPtr keyMapper = r->ForNamedType(keyName, *target.type->key);
    MapperPtr valueMapper = r->ForNamedType(valueName, *target.type->elem);
    Scanner sub;
    if (ctx.Value->Flag) {
      const Token t = ctx.Scan->Pop();
      if (t.IsEOL()) return Failf("unexpected EOL");
      if (t.Value.is_object()) return jsonTranscode(t.Value, target);
      // The empty array is excluded because all_of holds for an empty range; it falls through to
      // the error below instead of being accepted silently. A list of objects is applied one
      // object after another.
      if (t.Value.is_array() && !t.Value.empty() &&
          std::all_of(t.Value.begin(), t.Value.end(),
                      [](const json& e) { return e.is_object(); })) {
        for (const auto& m : t.Value) {
          if (auto st = jsonTranscode(m, target); !st) return st;
        }
        return Ok();
      }
      if (!t.Value.is_string()) {
        return Failf("invalid map value {} (of type {})", Quote(t.String()),
                     in::JsonTypeName(t.Value));
      }
      // Pairs in a flag are separated by a fixed semicolon, not by the field's separator tag.
      sub = Scanner::Scan(SplitEscaped(t.Value.get_ref<const std::string&>(), ';'));
    } else {
      sub = valueTokens(ctx, false);
    }
    // Checked only after the JSON branches have returned, since those do not need these decoders.
    if (!keyMapper) return Failf("no mapper for key type of {}", target.type->text);
    if (!valueMapper) return Failf("no mapper for value type of {}", target.type->text);
    while (sub.Len() > 0) {
      DecodeContext c = ctx.WithScanner(&sub);
      auto item = popText(c, "map");
      if (!item) return Fail(item.error());
      // Only the first equals sign splits, so "k=x=y" has key "k" and value "x=y".
      const auto eq = item->find('=');
      if (eq == std::string::npos)
        return Failf(R"(expected "<key>=<value>" but got {})", Quote(*item));
      const std::string keyText = item->substr(0, eq), valueText = item->substr(eq + 1);
      in::Box key(target.type->key), val(target.type->elem);
      // A boolean decoder would ignore an untyped token and report true, turning "f=false" into
      // true.
      Scanner ks = Scanner::Of(keyText, isBoolMapper(*keyMapper) ? FlagValueToken : UntypedToken);
      DecodeContext kc = ctx.WithScanner(&ks);
      // The inner error is dropped; the message names only the offending text.
      if (!keyMapper->Decode(kc, key.ref())) return Failf("invalid map key {}", Quote(keyText));
      Scanner vs =
          Scanner::Of(valueText, isBoolMapper(*valueMapper) ? FlagValueToken : UntypedToken);
      DecodeContext vc = ctx.WithScanner(&vs);
      if (!valueMapper->Decode(vc, val.ref()))
        return Failf("invalid map value {}", Quote(valueText));
      target.type->put(target.ptr, key.ref().ptr, val.ref().ptr);
    }
    return Ok();
  });
}

enum class PathKind { Any, File, Dir };

MapperPtr pathMapper(const Registry* r, PathKind kind, std::string notString) {
  return func([=](DecodeContext& ctx, in::Ref target) -> Status {
    // For a list, sliceDecoder looks the tag's type name up again and finds this decoder for the
    // elements, so each string element is expanded and checked by itself.
    if (target.type->kind == Kind::Slice) return sliceDecoder(r)->Decode(ctx, target);
    if (target.type->kind != Kind::String) {
      return Fail(Err(notString + " " + target.type->text));
    }
    auto text = popText(ctx, "file");
    if (!text) return Fail(text.error());
    // The expanded path is both the one checked and the one stored.
    const std::string path = ExpandPath(*text);
    if (kind != PathKind::Any) {
      struct stat st {};
      // stat follows symbolic links, so a link is judged by what it points to. A File need only
      // not be a directory; devices and pipes pass too.
      if (::stat(path.c_str(), &st) != 0) {
        return Failf("stat {}: {}", path, std::strerror(errno));
      }
      const bool dir = S_ISDIR(st.st_mode);
      if (kind == PathKind::File && dir) return Failf("{} exists but is a directory", Quote(path));
      if (kind == PathKind::Dir && !dir)
        return Failf("{} exists but is not a directory", Quote(path));
    }
    return store(target, path);
  });
}

}  // namespace

std::string MapperTypeName(const Mapper& m) { return in::detail::demangle(typeid(m).name()); }

// A backslash makes the next character literal, whatever it is, and is itself removed, even when
// sep is negative.
std::vector<std::string> SplitEscaped(std::string_view s, int32_t sep) {
  std::vector<std::string> out;
  std::string cur;
  bool escaped = false;
  for (std::size_t i = 0, len; i < s.size(); i += len) {
    const char32_t c = platform::utf8::Decode(s, i, len);
    if (escaped) {
      platform::utf8::Append(cur, c);
      escaped = false;
    } else if (c == '\\') {
      escaped = true;
    } else if (sep >= 0 && c == static_cast<char32_t>(sep)) {
      out.push_back(std::move(cur));
      // A moved-from string has no specified contents, so it is cleared before reuse.
      cur.clear();
    } else {
      platform::utf8::Append(cur, c);
    }
  }
  // Empty pieces are kept except at the end: ",a," gives "" and "a", and empty input gives no
  // pieces. A final lone backslash is dropped.
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

Registry& Registry::RegisterKind(Kind kind, MapperPtr m) {
  // As in the other Register methods, a later registration replaces an earlier one under the same
  // key.
  kinds_[kind] = std::move(m);
  return *this;
}
Registry& Registry::RegisterName(const std::string& name, MapperPtr m) {
  names_[name] = std::move(m);
  return *this;
}
Registry& Registry::RegisterType(const in::Type& type, MapperPtr m) {
  types_[type.id] = std::move(m);
  return *this;
}
Registry& Registry::RegisterValue(in::Ref variable, MapperPtr m) {
  if (!variable.ptr) throw Fault("expected a pointer");
  // The type is part of the key because an object and its first member can share an address.
  values_[{variable.ptr, variable.type->id}] = std::move(m);
  return *this;
}

MapperPtr Registry::ForName(const std::string& name) const {
  auto it = names_.find(name);
  return it == names_.end() ? nullptr : it->second;
}
// Order of precedence: the name, then this very variable, then the type, then the kind. An
// unregistered name is not an error here and falls through.
MapperPtr Registry::ForNamedValue(const std::string& name, in::Ref target) const {
  if (auto m = ForName(name)) return m;
  return ForValue(target);
}
MapperPtr Registry::ForValue(in::Ref target) const {
  auto it = values_.find({target.ptr, target.type->id});
  if (it != values_.end()) return it->second;
  return ForType(*target.type);
}
MapperPtr Registry::ForNamedType(const std::string& name, const in::Type& type) const {
  if (auto m = ForName(name)) return m;
  return ForType(type);
}
MapperPtr Registry::ForType(const in::Type& type) const {
  // Tested before the registered types, so RegisterType has no effect on a type that decodes
  // itself. For the flag to take no value, describing IsBool suffices; it is not called.
  if (decodesItself(type)) {
    return std::make_shared<mapperValueAdapter>(type.FindMethod("IsBool") != nullptr);
  }
  if (auto it = types_.find(type.id); it != types_.end()) return it->second;
  if (auto it = kinds_.find(type.kind); it != kinds_.end()) return it->second;
  return nullptr;
}

Registry& Registry::RegisterDefaults() {
  RegisterKind(Kind::Int, intDecoder(64, true));
  RegisterKind(Kind::Int8, intDecoder(8, true));
  RegisterKind(Kind::Int16, intDecoder(16, true));
  RegisterKind(Kind::Int32, intDecoder(32, true));
  RegisterKind(Kind::Int64, intDecoder(64, true));
  RegisterKind(Kind::Uint, intDecoder(64, false));
  RegisterKind(Kind::Uint8, intDecoder(8, false));
  RegisterKind(Kind::Uint16, intDecoder(16, false));
  RegisterKind(Kind::Uint32, intDecoder(32, false));
  RegisterKind(Kind::Uint64, intDecoder(64, false));
  RegisterKind(Kind::Float32, floatDecoder(32));
  RegisterKind(Kind::Float64, floatDecoder(64));
  RegisterKind(Kind::String, func([](DecodeContext& ctx, in::Ref target) {
                 return ctx.Scan->PopValueInto("string", target);
               }));
  RegisterKind(Kind::Bool, std::make_shared<boolMapper>());
  // List and map decoders keep this pointer and search the registry only while decoding, so
  // decoders registered later also serve as element decoders.
  RegisterKind(Kind::Slice, sliceDecoder(this));
  RegisterKind(Kind::Map, mapDecoder(this));
  // Types are searched before kinds, so these three win over a decoder for their underlying kind.
  RegisterType(in::TypeOf<platform::textparse::Time>(),
               func([](DecodeContext& ctx, in::Ref target) -> Status {
                 auto text = popText(ctx, "time");
                 if (!text) return Fail(text.error());
                 auto t = platform::textparse::ParseTime(ctx.Value->Format, *text);
                 if (!t) return Fail(Err(t.error()));
                 target.As<platform::textparse::Time>() = *t;
                 return Ok();
               }));
  RegisterType(in::TypeOf<platform::textparse::Duration>(),
               func([](DecodeContext& ctx, in::Ref target) -> Status {
                 auto text = popText(ctx, "duration");
                 if (!text) return Fail(text.error());
                 auto d = platform::textparse::ParseDuration(*text);
                 if (!d) return Failf("expected duration but got {}: {}", Quote(*text), d.error());
                 target.As<platform::textparse::Duration>() = *d;
                 return Ok();
               }));
  RegisterType(in::TypeOf<std::shared_ptr<platform::textparse::URL>>(),
               func([](DecodeContext& ctx, in::Ref target) -> Status {
                 auto text = popText(ctx, "url");
                 if (!text) return Fail(text.error());
                 auto u = platform::textparse::ParseURL(*text);
                 if (!u) return Fail(Err(u.error()));
                 target.As<std::shared_ptr<platform::textparse::URL>>() =
                     std::make_shared<platform::textparse::URL>(std::move(*u));
                 return Ok();
               }));
  RegisterName("path",
               pathMapper(this, PathKind::Any, "\"path\" type must be applied to a string not"));
  RegisterName("existingfile", pathMapper(this, PathKind::File,
                                          "\"existingfile\" type must be applied to a string not"));
  RegisterName("existingdir",
               pathMapper(this, PathKind::Dir, "\"existingdir\" must be applied to a string not"));
  return *this;
}

}  // namespace vorka
