#pragma once
// Value decoders: a `Mapper` takes tokens from the scanner, converts them and
// stores the result in a target. The parser's `Registry` finds the decoder
// of a field: by the annotation's `type` name, by the very field, by the
// type (a type that decodes itself, or one registered for it) and by kind.
//
// A type decodes itself by describing a method "Decode" taking a
// `DecodeContext&` and returning `Status`; describing "IsBool" as well makes
// its flag take no value.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "platform/introspect/introspect.h"
#include "vorka/error.h"
#include "vorka/scanner.h"

namespace vorka {

struct Value;

struct DecodeContext {
  vorka::Value* Value = nullptr;
  Scanner* Scan = nullptr;
  DecodeContext WithScanner(Scanner* s) const { return DecodeContext{Value, s}; }
};

class Mapper {
 public:
  virtual ~Mapper() = default;
  virtual Status Decode(DecodeContext& ctx, platform::introspect::Ref target) const = 0;
};

// A decoder whose flag takes no value.
class BoolMapper {
 public:
  virtual ~BoolMapper() = default;
  virtual bool IsBool() const = 0;
};

class MapperFunc : public Mapper {
 public:
  using Fn = std::function<Status(DecodeContext&, platform::introspect::Ref)>;
  explicit MapperFunc(Fn fn) : fn_(std::move(fn)) {}
  Status Decode(DecodeContext& ctx, platform::introspect::Ref target) const override {
    return fn_(ctx, target);
  }

 private:
  Fn fn_;
};

using MapperPtr = std::shared_ptr<const Mapper>;

// Decoders capture their registry (lists and maps find their element
// decoders in it), so a registry stays where it was made.
class Registry {
 public:
  Registry() = default;
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  Registry& RegisterKind(platform::introspect::Kind kind, MapperPtr m);
  Registry& RegisterName(const std::string& name, MapperPtr m);
  Registry& RegisterType(const platform::introspect::Type& type, MapperPtr m);
  // A decoder for one variable only; a null pointer raises a fault.
  Registry& RegisterValue(platform::introspect::Ref variable, MapperPtr m);
  template <class T>
  Registry& RegisterValue(T* variable, MapperPtr m) {
    return RegisterValue(platform::introspect::Ref{variable, &platform::introspect::TypeOf<T>()},
                         std::move(m));
  }
  Registry& RegisterDefaults();

  MapperPtr ForNamedValue(const std::string& name, platform::introspect::Ref target) const;
  MapperPtr ForValue(platform::introspect::Ref target) const;
  MapperPtr ForNamedType(const std::string& name, const platform::introspect::Type& type) const;
  MapperPtr ForType(const platform::introspect::Type& type) const;
  MapperPtr ForName(const std::string& name) const;

 private:
  std::map<std::string, MapperPtr> names_;
  std::map<std::type_index, MapperPtr> types_;
  std::map<platform::introspect::Kind, MapperPtr> kinds_;
  std::map<std::pair<const void*, std::type_index>, MapperPtr> values_;
};

// Splits at every separator not escaped by a backslash; -1 never splits.
std::vector<std::string> SplitEscaped(std::string_view s, int32_t sep);

// The printable type name of a decoder, for messages.
std::string MapperTypeName(const Mapper& m);

}  // namespace vorka
