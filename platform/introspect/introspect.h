#pragma once
// Record introspection: what C++ cannot tell about a type at run time.
//
// Every type that a program hands over is described by one `Type`: its kind,
// its declared name and text form, the operations on a value of it (make,
// copy, zero, zero test, %v text, JSON decoding, list and map edits), its
// fields when it is a record, and its methods by name. Built-in types are
// described by templates; a record describes itself once:
//
//   struct CLI {
//     std::string Bind;
//     static void describe(platform::introspect::Describer<CLI>& d) {
//       d.Name("CLI");
//       INTROSPECT_FIELD(d, Bind, R"(help:"HTTP bind address.")");
//       d.Method("Run", &CLI::Run);
//     }
//   };
//
// A named type over a basic type (a text with its own identity and methods)
// derives from `Named<U>` and describes itself the same way.
#include <any>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/textparse/duration.h"
#include "platform/textparse/timefmt.h"
#include "platform/textparse/url.h"

namespace platform::introspect {

enum class Kind {
  Invalid,
  Bool,
  Int,
  Int8,
  Int16,
  Int32,
  Int64,
  Uint,
  Uint8,
  Uint16,
  Uint32,
  Uint64,
  Uintptr,
  Float32,
  Float64,
  Complex64,
  Complex128,
  Array,
  Chan,
  Func,
  Interface,
  Map,
  Pointer,
  Slice,
  String,
  Struct,
  UnsafePointer,
};

// "int32", "slice", "struct"...
std::string_view KindName(Kind k);

struct Type;

// A method found by name: its result type, its parameter types (references
// and qualifiers stripped) and a call with one pointer per parameter.
struct Method {
  std::type_index result = typeid(void);
  std::string resultName;
  std::vector<std::type_index> params;
  std::vector<std::string> paramNames;
  std::function<std::any(void* self, std::span<void* const> args)> call;
};

struct Field {
  std::string name;
  std::string tag;  // annotation text
  bool embedded = false;
  bool settable = true;
  const Type* type = nullptr;
  std::function<void*(void*)> address;  // field address from record address
};

struct Type {
  Kind kind = Kind::Invalid;
  std::string name;  // declared name; empty for a type written out in place
  std::string text;  // text form for messages: "[]string", "map[string]int"
  std::type_index id = typeid(void);
  const Type* elem = nullptr;  // list element, map value, pointer target
  const Type* key = nullptr;   // map key
  std::vector<Field> fields;   // records, in declaration order
  std::map<std::string, Method, std::less<>> methods;

  void* (*make)() = nullptr;  // a fresh zero value
  void (*destroy)(void*) = nullptr;
  void (*assign)(void* dst, const void* src) = nullptr;
  void (*zero)(void*) = nullptr;
  bool (*isZero)(const void*) = nullptr;
  std::string (*format)(const void*) = nullptr;  // default text form
  // Decodes a JSON value into the object; the error text on failure.
  std::optional<std::string> (*fromJson)(void*, const nlohmann::json&) = nullptr;
  std::size_t (*len)(const void*) = nullptr;                             // lists and maps
  void (*append)(void* list, const void* elem) = nullptr;                // lists
  void (*put)(void* map, const void* key, const void* value) = nullptr;  // maps

  const Method* FindMethod(std::string_view n) const {
    auto it = methods.find(n);
    return it == methods.end() ? nullptr : &it->second;
  }
};

// A handle on an object of a described type; non-owning.
struct Ref {
  void* ptr = nullptr;
  const Type* type = nullptr;
  explicit operator bool() const { return ptr != nullptr; }
  bool IsZero() const { return type->isZero(ptr); }
  void Zero() const { type->zero(ptr); }
  std::string Format() const { return type->format(ptr); }
  template <class T>
  T& As() const {
    return *static_cast<T*>(ptr);
  }
};

// An owned object of a described type.
class Box {
 public:
  Box() = default;
  explicit Box(const Type* t) : type_(t), ptr_(t->make()) {}
  Box(Box&& o) noexcept : type_(o.type_), ptr_(o.ptr_) { o.ptr_ = nullptr; }
  Box& operator=(Box&& o) noexcept {
    std::swap(type_, o.type_);
    std::swap(ptr_, o.ptr_);
    return *this;
  }
  Box(const Box&) = delete;
  Box& operator=(const Box&) = delete;
  ~Box() {
    if (ptr_) type_->destroy(ptr_);
  }
  Ref ref() const { return Ref{ptr_, type_}; }
  explicit operator bool() const { return ptr_ != nullptr; }

 private:
  const Type* type_ = nullptr;
  void* ptr_ = nullptr;
};

// The conventional annotation lookup: the text is pairs key:"value"
// separated by blanks; gives the unescaped value of the first pair with the
// key, or nothing (also when the text is not in that form).
std::optional<std::string> LookupTag(std::string_view tag, std::string_view key);

// Base of named types over a basic type U.
template <class U>
struct Named {
  using Underlying = U;
  U value{};
  Named() = default;
  Named(U v) : value(std::move(v)) {}  // NOLINT: a named text reads like a text
  friend bool operator==(const Named&, const Named&) = default;
};

template <class T>
const Type& TypeOf();

template <class T>
class Describer;

namespace detail {

template <class T>
concept Describes = requires(Describer<T>& d) {
  T::describe(d);
};

template <class T>
concept IsNamed = requires {
  typename T::Underlying;
}
&&std::is_base_of_v<Named<typename T::Underlying>, T>;

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class E>
struct IsShared<std::shared_ptr<E>> : std::true_type {};

std::string demangle(const char* name);
// The declared name without namespaces: the default name of a record.
std::string unqualified(const char* mangled);
bool floatIsZero(double v);
std::string formatFloat(double v, bool single);
std::string formatJsonValue(const nlohmann::json& j);
std::string cannotUnmarshal(const nlohmann::json& j, const std::string& into);

template <class T>
std::string displayName() {
  if constexpr (requires { T::kTypeName; }) {
    return std::string(T::kTypeName);
  } else if constexpr (Describes<T> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
    return TypeOf<T>().text;
  } else {
    return demangle(typeid(T).name());
  }
}

template <class T>
constexpr Kind kindOf() {
  if constexpr (std::is_same_v<T, bool>) {
    return Kind::Bool;
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    return sizeof(T) == 1   ? Kind::Int8
           : sizeof(T) == 2 ? Kind::Int16
           : sizeof(T) == 4 ? Kind::Int32
                            : Kind::Int64;
  } else if constexpr (std::is_integral_v<T>) {
    return sizeof(T) == 1   ? Kind::Uint8
           : sizeof(T) == 2 ? Kind::Uint16
           : sizeof(T) == 4 ? Kind::Uint32
                            : Kind::Uint64;
  } else if constexpr (std::is_same_v<T, float>) {
    return Kind::Float32;
  } else {
    return Kind::Float64;
  }
}

template <class T>
std::string arithmeticName() {
  if constexpr (std::is_same_v<T, bool>) return "bool";
  if constexpr (std::is_same_v<T, int>) return "int";
  if constexpr (std::is_same_v<T, unsigned>) return "uint";
  if constexpr (std::is_same_v<T, float>) return "float32";
  if constexpr (std::is_same_v<T, double>) return "float64";
  if constexpr (std::is_integral_v<T>) {
    return std::string(std::is_signed_v<T> ? "int" : "uint") + std::to_string(sizeof(T) * 8);
  }
  return "long double";
}

template <class T>
bool isZeroOf(const T& v);

template <class T>
std::string formatOf(const T& v);

template <class T>
std::optional<std::string> fromJsonOf(T& v, const nlohmann::json& j);

template <class T>
void fillOps(Type& t) {
  t.id = typeid(T);
  t.make = [] { return static_cast<void*>(new T()); };
  t.destroy = [](void* p) { delete static_cast<T*>(p); };
  if constexpr (std::is_copy_assignable_v<T>) {
    t.assign = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
    t.zero = [](void* p) { *static_cast<T*>(p) = T(); };
  }
  t.isZero = [](const void* p) { return isZeroOf(*static_cast<const T*>(p)); };
  t.format = [](const void* p) { return formatOf(*static_cast<const T*>(p)); };
  t.fromJson = [](void* p, const nlohmann::json& j) { return fromJsonOf(*static_cast<T*>(p), j); };
}

template <class T>
Type makeType();

}  // namespace detail

// Describes a record or a named type; see the header comment. Its name
// defaults to the C++ name without namespaces.
template <class T>
class Describer {
 public:
  using Record = T;
  explicit Describer(Type& t) : t_(t) {}

  Describer& Name(std::string name) {
    t_.name = name;
    t_.text = std::move(name);
    return *this;
  }
  // The text form when it differs from the name ("vorka.ConfigFlag").
  Describer& Text(std::string text) {
    t_.text = std::move(text);
    return *this;
  }

  // Members may be declared in T or in a base of T.
  template <class B, class F>
  requires std::is_base_of_v<B, T> Describer& Field(std::string name, F B::*member,
                                                    std::string tag = "") {
    return add(std::move(name), member, std::move(tag), false);
  }
  // A record taken in as if its fields were declared in place.
  template <class B, class F>
  requires std::is_base_of_v<B, T> Describer& Embed(std::string name, F B::*member,
                                                    std::string tag = "") {
    return add(std::move(name), member, std::move(tag), true);
  }

  template <class B, class R, class... A>
  requires std::is_base_of_v<B, T> Describer& Method(std::string name, R (B::*fn)(A...)) {
    t_.methods[std::move(name)] = wrap<decltype(fn), R, A...>(fn);
    return *this;
  }
  template <class B, class R, class... A>
  requires std::is_base_of_v<B, T> Describer& Method(std::string name, R (B::*fn)(A...) const) {
    t_.methods[std::move(name)] = wrap<decltype(fn), R, A...>(fn);
    return *this;
  }

 private:
  template <class B, class F>
  Describer& add(std::string name, F B::*member, std::string tag, bool embedded) {
    using V = std::remove_const_t<F>;
    introspect::Field f;
    f.name = std::move(name);
    f.tag = std::move(tag);
    f.embedded = embedded;
    f.settable = !std::is_const_v<F>;
    f.type = &TypeOf<V>();
    f.address = [member](void* rec) -> void* {
      return const_cast<V*>(&(static_cast<B*>(static_cast<T*>(rec))->*member));
    };
    t_.fields.push_back(std::move(f));
    return *this;
  }

  template <class Fn, class R, class... A>
  static introspect::Method wrap(Fn fn) {
    introspect::Method m;
    m.result = typeid(R);
    if constexpr (!std::is_void_v<R>) m.resultName = detail::displayName<std::remove_cvref_t<R>>();
    (m.params.push_back(typeid(std::remove_cvref_t<A>)), ...);
    (m.paramNames.push_back(detail::displayName<std::remove_cvref_t<A>>()), ...);
    m.call = [fn](void* self, std::span<void* const> args) -> std::any {
      return invoke<R, A...>(fn, static_cast<T*>(self), args, std::index_sequence_for<A...>{});
    };
    return m;
  }
  template <class R, class... A, class Fn, std::size_t... I>
  static std::any invoke(Fn fn, T* self, std::span<void* const> args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      (self->*fn)(*static_cast<std::remove_cvref_t<A>*>(args[I])...);
      return {};
    } else {
      return std::any((self->*fn)(*static_cast<std::remove_cvref_t<A>*>(args[I])...));
    }
  }
  Type& t_;
};

// Adds a field whose name is the member's own, so that the two cannot drift.
#define INTROSPECT_FIELD(d, member, ...) \
  (d).Field(#member, &std::remove_cvref_t<decltype(d)>::Record::member __VA_OPT__(, ) __VA_ARGS__)
#define INTROSPECT_EMBED(d, member, ...) \
  (d).Embed(#member, &std::remove_cvref_t<decltype(d)>::Record::member __VA_OPT__(, ) __VA_ARGS__)

// Type of a value given by reference; a printable name for any C++ type.
template <class T>
std::string NameOf() {
  return detail::displayName<std::remove_cvref_t<T>>();
}

template <class T>
Ref RefOf(T& v) {
  return Ref{&v, &TypeOf<T>()};
}

template <class T>
const Type& TypeOf() {
  static const Type t = detail::makeType<T>();
  return t;
}

// Type names of the generic values that JSON and HCL documents decode to.
std::string JsonTypeName(const nlohmann::json& j);
// A generic value in its default text form (%v): texts as they are, numbers
// in decimal, lists as [a b], maps as map[k:v].
std::string JsonText(const nlohmann::json& j);
// A generic value as a literal of its type (%#v).
std::string JsonLiteral(const nlohmann::json& j);

namespace detail {

using Nanos = textparse::Duration;
using Time = textparse::Time;
using URLPtr = std::shared_ptr<textparse::URL>;

template <class T>
bool isZeroOf(const T& v) {
  if constexpr (IsNamed<T>) {
    return isZeroOf(v.value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return floatIsZero(static_cast<double>(v));
  } else if constexpr (std::is_arithmetic_v<T>) {
    return v == T{};
  } else if constexpr (std::is_same_v<T, std::string> || IsVector<T>::value || IsMap<T>::value) {
    return v.empty();
  } else if constexpr (IsShared<T>::value) {
    return v == nullptr;
  } else if constexpr (std::is_same_v<T, Nanos>) {
    return v.count() == 0;
  } else if constexpr (std::is_same_v<T, Time>) {
    return v.time_since_epoch().count() == 0;
  } else {
    const Type& t = TypeOf<T>();
    for (const auto& f : t.fields) {
      if (!f.type->isZero(f.address(const_cast<T*>(&v)))) return false;
    }
    return true;
  }
}

template <class T>
std::string formatOf(const T& v) {
  if constexpr (IsNamed<T>) {
    return formatOf(v.value);
  } else if constexpr (std::is_same_v<T, bool>) {
    return v ? "true" : "false";
  } else if constexpr (std::is_floating_point_v<T>) {
    return formatFloat(static_cast<double>(v), std::is_same_v<T, float>);
  } else if constexpr (std::is_arithmetic_v<T>) {
    return std::to_string(v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return v;
  } else if constexpr (IsVector<T>::value) {
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i) out += " ";
      out += formatOf(v[i]);
    }
    return out + "]";
  } else if constexpr (IsMap<T>::value) {
    std::string out = "map[";
    bool first = true;
    for (const auto& [k, e] : v) {
      if (!first) out += " ";
      first = false;
      out += formatOf(k) + ":" + formatOf(e);
    }
    return out + "]";
  } else if constexpr (std::is_same_v<T, URLPtr>) {
    return v ? v->String() : "<nil>";
  } else if constexpr (IsShared<T>::value) {
    return v ? formatOf(*v) : "<nil>";
  } else if constexpr (std::is_same_v<T, Nanos>) {
    return textparse::FormatDuration(v);
  } else if constexpr (std::is_same_v<T, Time>) {
    return textparse::FormatTime(v);
  } else {
    const Type& t = TypeOf<T>();
    std::string out = "{";
    for (std::size_t i = 0; i < t.fields.size(); ++i) {
      if (i) out += " ";
      out += t.fields[i].type->format(t.fields[i].address(const_cast<T*>(&v)));
    }
    return out + "}";
  }
}

template <class T>
std::optional<std::string> fromJsonOf(T& v, const nlohmann::json& j) {
  const std::string into = TypeOf<T>().text;
  if constexpr (IsNamed<T>) {
    auto err = fromJsonOf(v.value, j);
    if (err) return cannotUnmarshal(j, into);
    return std::nullopt;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_boolean()) return cannotUnmarshal(j, into);
    v = j.get<bool>();
    return std::nullopt;
  } else if constexpr (std::is_integral_v<T>) {
    if (j.is_null()) return std::nullopt;
    if (j.is_number_unsigned()) {
      const auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
        return "number " + j.dump() + " overflows " + into;
      }
      v = static_cast<T>(u);
      return std::nullopt;
    }
    if (j.is_number_integer()) {
      const auto s = j.get<int64_t>();
      if (std::is_unsigned_v<T> && s < 0) return "number " + j.dump() + " overflows " + into;
      if constexpr (std::is_signed_v<T>) {
        if (s < std::numeric_limits<T>::min() || s > std::numeric_limits<T>::max()) {
          return "number " + j.dump() + " overflows " + into;
        }
      } else {
        if (static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
          return "number " + j.dump() + " overflows " + into;
        }
      }
      v = static_cast<T>(s);
      return std::nullopt;
    }
    return cannotUnmarshal(j, into);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_number()) return cannotUnmarshal(j, into);
    v = j.get<T>();
    return std::nullopt;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_string()) return cannotUnmarshal(j, into);
    v = j.get<std::string>();
    return std::nullopt;
  } else if constexpr (IsVector<T>::value) {
    if (j.is_null()) {
      v.clear();
      return std::nullopt;
    }
    if (!j.is_array()) return cannotUnmarshal(j, into);
    v.clear();
    for (const auto& e : j) {
      typename T::value_type x{};
      if (auto err = fromJsonOf(x, e)) return err;
      v.push_back(std::move(x));
    }
    return std::nullopt;
  } else if constexpr (IsMap<T>::value) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_object()) return cannotUnmarshal(j, into);
    for (const auto& [k, e] : j.items()) {
      typename T::key_type key{};
      if (auto err = fromJsonOf(key, nlohmann::json(k))) return err;
      typename T::mapped_type x{};
      if (auto err = fromJsonOf(x, e)) return err;
      v[std::move(key)] = std::move(x);
    }
    return std::nullopt;
  } else if constexpr (std::is_same_v<T, URLPtr>) {
    if (j.is_null()) {
      v = nullptr;
      return std::nullopt;
    }
    if (!j.is_string()) return cannotUnmarshal(j, into);
    auto u = textparse::ParseURL(j.get<std::string>());
    if (!u) return u.error();
    v = std::make_shared<textparse::URL>(std::move(*u));
    return std::nullopt;
  } else if constexpr (IsShared<T>::value) {
    if (j.is_null()) {
      v = nullptr;
      return std::nullopt;
    }
    auto x = std::make_shared<typename T::element_type>();
    if (auto err = fromJsonOf(*x, j)) return err;
    v = std::move(x);
    return std::nullopt;
  } else if constexpr (std::is_same_v<T, Nanos>) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_number_integer()) return cannotUnmarshal(j, into);
    v = Nanos{j.get<int64_t>()};
    return std::nullopt;
  } else if constexpr (std::is_same_v<T, Time>) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_string()) return cannotUnmarshal(j, into);
    auto t = textparse::ParseTime("", j.get<std::string>());
    if (!t) return t.error();
    v = *t;
    return std::nullopt;
  } else {
    if (j.is_null()) return std::nullopt;
    if (!j.is_object()) return cannotUnmarshal(j, into);
    const Type& t = TypeOf<T>();
    for (const auto& f : t.fields) {
      if (!f.settable || !j.contains(f.name)) continue;
      if (auto err = f.type->fromJson(f.address(&v), j.at(f.name))) return err;
    }
    return std::nullopt;
  }
}

template <class T>
Type makeType() {
  Type t;
  fillOps<T>(t);
  if constexpr (IsNamed<T>) {
    const Type& u = TypeOf<typename T::Underlying>();
    t.kind = u.kind;
    t.elem = u.elem;
    t.key = u.key;
    t.name = t.text = unqualified(typeid(T).name());
    if constexpr (Describes<T>) {
      Describer<T> d(t);
      T::describe(d);
    }
  } else if constexpr (std::is_arithmetic_v<T>) {
    t.kind = kindOf<T>();
    t.name = t.text = arithmeticName<T>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    t.kind = Kind::String;
    t.name = t.text = "string";
  } else if constexpr (IsVector<T>::value) {
    using E = typename T::value_type;
    t.kind = Kind::Slice;
    t.elem = &TypeOf<E>();
    t.text = "[]" + t.elem->text;
    t.len = [](const void* p) { return static_cast<const T*>(p)->size(); };
    t.append = [](void* l, const void* e) {
      static_cast<T*>(l)->push_back(*static_cast<const E*>(e));
    };
  } else if constexpr (IsMap<T>::value) {
    using K = typename T::key_type;
    using V = typename T::mapped_type;
    t.kind = Kind::Map;
    t.key = &TypeOf<K>();
    t.elem = &TypeOf<V>();
    t.text = "map[" + t.key->text + "]" + t.elem->text;
    t.len = [](const void* p) { return static_cast<const T*>(p)->size(); };
    t.put = [](void* m, const void* k, const void* v) {
      (*static_cast<T*>(m))[*static_cast<const K*>(k)] = *static_cast<const V*>(v);
    };
  } else if constexpr (std::is_same_v<T, URLPtr>) {
    t.kind = Kind::Pointer;
    t.text = "*url.URL";
  } else if constexpr (IsShared<T>::value) {
    t.kind = Kind::Pointer;
    t.elem = &TypeOf<typename T::element_type>();
    t.text = "*" + t.elem->text;
  } else if constexpr (std::is_same_v<T, Nanos>) {
    t.kind = Kind::Int64;
    t.name = "Duration";
    t.text = "time.Duration";
  } else if constexpr (std::is_same_v<T, Time>) {
    t.kind = Kind::Struct;
    t.name = "Time";
    t.text = "time.Time";
  } else {
    static_assert(Describes<T>, "a record type needs a static describe(Describer<T>&)");
    t.kind = Kind::Struct;
    t.name = t.text = unqualified(typeid(T).name());
    Describer<T> d(t);
    T::describe(d);
  }
  return t;
}

}  // namespace detail
}  // namespace platform::introspect
