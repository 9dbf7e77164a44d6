/*
 * Implements the dynamically typed value that templates read, and its JSON form. The factories set
 * a kind and fill the storage that kind uses; truth, text and comparison then switch on the kind.
 * Lists and records are built as shared const data, so their contents stay fixed. ToJSON recurses
 * through the accessors and appends to one string.
 */
#include "platform/template/value.h"

#include <cstdio>

namespace platform::template_ {

Value Value::Bool(bool b) {
  Value v;
  v.kind_ = Kind::Bool;
  // Shares int_ with Int, so truth() and equality handle both in one branch.
  v.int_ = b;
  return v;
}

Value Value::Int(int64_t i) {
  Value v;
  v.kind_ = Kind::Int;
  v.int_ = i;
  return v;
}

Value Value::String(std::string s, Trust trust) {
  Value v;
  v.kind_ = Kind::String;
  v.trust_ = trust;
  v.str_ = std::move(s);
  return v;
}

Value Value::List(std::vector<Value> items) {
  Value v;
  v.kind_ = Kind::List;
  v.list_ = std::make_shared<const std::vector<Value>>(std::move(items));
  return v;
}

Value Value::Strings(const std::vector<std::string>& items) {
  std::vector<Value> out;
  out.reserve(items.size());
  for (const auto& s : items) out.push_back(String(s));
  return List(std::move(out));
}

Value Value::Record(std::string typeName, Fields fields) {
  Value v;
  v.kind_ = Kind::Record;
  // A record keeps its type name in str_, the member that holds the text of a String.
  v.str_ = std::move(typeName);
  v.fields_ = std::make_shared<const Fields>(std::move(fields));
  return v;
}

const std::vector<Value>& Value::list() const {
  // Makes a value of another kind read as an empty list; being static, the object keeps the
  // returned reference valid.
  static const std::vector<Value> none;
  return list_ ? *list_ : none;
}

const Value::Fields& Value::fields() const {
  static const Fields none;
  return fields_ ? *fields_ : none;
}

const Value* Value::field(std::string_view name) const {
  // Of duplicate names the first wins. The pointer refers into the record's storage and must not
  // outlive it.
  for (const auto& [k, v] : fields())
    if (k == name) return &v;
  return nullptr;
}

bool Value::truth() const {
  switch (kind_) {
    case Kind::Null:
      return false;
    case Kind::Bool:
    case Kind::Int:
      return int_ != 0;
    case Kind::String:
      return !str_.empty();
    case Kind::List:
      return !list().empty();
    case Kind::Record:
      // True even without fields, unlike an empty list.
      return true;
  }
  return false;
}

std::string Value::text() const {
  switch (kind_) {
    case Kind::Null:
      return "<no value>";
    case Kind::Bool:
      return int_ ? "true" : "false";
    case Kind::Int:
      return std::to_string(int_);
    case Kind::String:
      return str_;
    case Kind::List: {
      std::string out = "[";
      for (std::size_t i = 0; i < list().size(); ++i) out += (i ? " " : "") + list()[i].text();
      return out + "]";
    }
    case Kind::Record: {
      // Shows the values without their names: a record with A=1 and B=2 reads "{1 2}".
      std::string out = "{";
      for (std::size_t i = 0; i < fields().size(); ++i)
        out += (i ? " " : "") + fields()[i].second.text();
      return out + "}";
    }
  }
  return {};
}

std::string Value::typeName() const {
  switch (kind_) {
    case Kind::Null:
      return "nil";
    case Kind::Bool:
      return "bool";
    case Kind::Int:
      return "int";
    case Kind::String:
      return "string";
    case Kind::List:
      return "list";
    case Kind::Record:
      return str_.empty() ? "record" : str_;
  }
  return {};
}

bool Value::operator==(const Value& o) const {
  // The kinds must match first, so Int 1 and Bool true differ although both hold 1 in int_.
  // Neither the trust mark of a string nor the type name of a record is compared.
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case Kind::Null:
      return true;
    case Kind::Bool:
    case Kind::Int:
      return int_ == o.int_;
    case Kind::String:
      return str_ == o.str_;
    case Kind::List:
      return list() == o.list();
    case Kind::Record:
      return fields() == o.fields();
  }
  return false;
}

namespace {

void jsonString(std::string& out, std::string_view s) {
  out.push_back('"');
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Unsigned, since bytes from 0x80 up could otherwise be negative and be taken for control
    // characters below.
    unsigned char c = static_cast<unsigned char>(s[i]);
    char buf[8];
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&' || c == '\'') {
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(s[i + 2]) == 0xA8 ||
                static_cast<unsigned char>(s[i + 2]) == 0xA9)) {
      // These three-byte sequences are U+2028 and U+2029, which older JavaScript treats as line
      // ends inside a string literal. The other two bytes are then skipped.
      out += static_cast<unsigned char>(s[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  out.push_back('"');
}

void json(std::string& out, const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null:
      out += "null";
      break;
    case Value::Kind::Bool:
      out += v.boolean() ? "true" : "false";
      break;
    case Value::Kind::Int:
      out += std::to_string(v.integer());
      break;
    case Value::Kind::String:
      // Text marked as JS goes in without quotes or escapes, so whoever marks it answers for its
      // syntax.
      if (v.trust() == Trust::JS) {
        out += v.str();
      } else {
        jsonString(out, v.str());
      }
      break;
    case Value::Kind::List:
      out.push_back('[');
      for (std::size_t i = 0; i < v.list().size(); ++i) {
        if (i) out.push_back(',');
        json(out, v.list()[i]);
      }
      out.push_back(']');
      break;
    case Value::Kind::Record:
      out.push_back('{');
      for (std::size_t i = 0; i < v.fields().size(); ++i) {
        if (i) out.push_back(',');
        jsonString(out, v.fields()[i].first);
        out.push_back(':');
        json(out, v.fields()[i].second);
      }
      out.push_back('}');
      break;
  }
}

}  // namespace

std::string ToJSON(const Value& v) {
  std::string out;
  json(out, v);
  return out;
}

}  // namespace platform::template_
