/*
 * Tokenizes Protocol Buffers definitions and registers the lexer. Root covers the whole language
 * except the name following a declaring keyword: package, message and type are one-shot states
 * that class that single identifier and pop straight back to root.
 */
#include "lexers/p/p.h"
#include "tintel/tintel.h"

namespace tintel::lexers::p {

// Null until initProtobuf has run.
const Lexer* ProtocolBuffer = nullptr;

void initProtobuf(internal::Registry& r) {
  // The declaring rules consume the keyword and its whitespace before pushing, so the new state
  // starts right at the name: in "message Foo", Foo becomes NameClass. If no identifier is there,
  // Default pops without consuming anything. A line comment runs to the first newline not preceded
  // by a backslash. Type words need a word boundary, so "int32x" is a Name. Hex and octal come
  // before the plain integer rule, which would stop after the 0 of "0x1F".
  ProtocolBuffer = r.Register(MustNewLexer(
      Config{.Name = "Protocol Buffer", .Aliases = {"protobuf", "proto"}, .Filenames = {"*.proto"}},
      [] { return Rules{
          {"root", {
              {R"([ \t]+)", Text},
              {R"([,;{}\[\]()<>])", Punctuation},
              {R"(/(\\\n)?/(\n|(.|\n)*?[^\\]\n))", CommentSingle},
              {R"(/(\\\n)?\*(.|\n)*?\*(\\\n)?/)", CommentMultiline},
              {Words(R"(\b)", R"(\b)", {
                  "import", "option", "optional", "required", "repeated", "default", "packed",
                  "ctype", "extensions", "to", "max", "rpc", "returns", "oneof"}), Keyword},
              {Words("", R"(\b)", {
                  "int32", "int64", "uint32", "uint64", "sint32", "sint64", "fixed32", "fixed64",
                  "sfixed32", "sfixed64", "float", "double", "bool", "string", "bytes"}), KeywordType},
              {R"((true|false)\b)", KeywordConstant},
              {R"((package)(\s+))", ByGroups(KeywordNamespace, Text), Push("package")},
              {R"((message|extend)(\s+))", ByGroups(KeywordDeclaration, Text), Push("message")},
              {R"((enum|group|service)(\s+))", ByGroups(KeywordDeclaration, Text), Push("type")},
              {R"(\".*?\")", LiteralString},
              {R"(\'.*?\')", LiteralString},
              {R"((\d+\.\d*|\.\d+|\d+)[eE][+-]?\d+[LlUu]*)", LiteralNumberFloat},
              {R"((\d+\.\d*|\.\d+|\d+[fF])[fF]?)", LiteralNumberFloat},
              {R"((\-?(inf|nan))\b)", LiteralNumberFloat},
              {R"(0x[0-9a-fA-F]+[LlUu]*)", LiteralNumberHex},
              {R"(0[0-7]+[LlUu]*)", LiteralNumberOct},
              {R"(\d+[LlUu]*)", LiteralNumberInteger},
              {R"([+-=])", Operator},
              {R"(([a-zA-Z_][\w.]*)([ \t]*)(=))", ByGroups(Name, Text, Operator)},
              {R"([a-zA-Z_][\w.]*)", Name},
          }},
          {"package", {
              {R"([a-zA-Z_]\w*)", NameNamespace, Pop(1)},
              Default(Pop(1)),
          }},
          {"message", {
              {R"([a-zA-Z_]\w*)", NameClass, Pop(1)},
              Default(Pop(1)),
          }},
          {"type", {
              {R"([a-zA-Z_]\w*)", Name, Pop(1)},
              Default(Pop(1)),
          }},
      }; }));
}

}  // namespace tintel::lexers::p
