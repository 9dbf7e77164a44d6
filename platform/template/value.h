#pragma once
// The data a template reads: texts (plain, or trusted as CSS, HTML, JS or a
// URL), flags, integers, lists and records of named fields.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::template_ {

enum class Trust { None, CSS, HTML, JS, URL };

class Value {
 public:
  enum class Kind { Null, Bool, Int, String, List, Record };
  using Fields = std::vector<std::pair<std::string, Value>>;

  Value() = default;
  static Value Bool(bool b);
  static Value Int(int64_t i);
  static Value String(std::string s, Trust trust = Trust::None);
  static Value CSS(std::string s) { return String(std::move(s), Trust::CSS); }
  static Value HTML(std::string s) { return String(std::move(s), Trust::HTML); }
  static Value List(std::vector<Value> items);
  static Value Strings(const std::vector<std::string>& items);
  static Value Record(std::string typeName, Fields fields);

  Kind kind() const { return kind_; }
  Trust trust() const { return trust_; }
  bool boolean() const { return int_ != 0; }
  int64_t integer() const { return int_; }
  const std::string& str() const { return str_; }  // also a record's type name
  const std::vector<Value>& list() const;
  const Fields& fields() const;
  // A record's field, or null.
  const Value* field(std::string_view name) const;

  // Empty, false, zero, null and empty lists are false.
  bool truth() const;
  // The default text form: "[a b]" for a list, "{a b}" for a record.
  std::string text() const;
  std::string typeName() const;
  bool operator==(const Value& o) const;

 private:
  Kind kind_ = Kind::Null;
  Trust trust_ = Trust::None;
  int64_t int_ = 0;
  std::string str_;
  std::shared_ptr<const std::vector<Value>> list_;
  std::shared_ptr<const Fields> fields_;
};

// JSON text of a value for a script, with <, >, &, U+2028 and U+2029 as
// \u escapes so it cannot end the script element.
std::string ToJSON(const Value& v);

}  // namespace platform::template_
