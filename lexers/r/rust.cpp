/*
 * Builds the Rust lexer and stores it in Rust. "root" only deals with the start of the text: it
 * takes a "#!" line if there is one, then pushes "base" without reading anything. "base" has no
 * rule that pops, so it stays beneath the rest of the run, and names, types, number suffixes,
 * comments and attributes are short trips into other states that return to it. The two word lists
 * are shared by "base" and "typename", so a type name added to one list is known in both places.
 */
#include <string_view>

#include "lexers/r/r.h"
#include "tintel/tintel.h"

namespace tintel::lexers::r {

// Null until initRust has run.
const Lexer* Rust = nullptr;

namespace {

// Shared by the code and the type-name states.
constexpr std::string_view primitiveTypes[] = {
    "u8", "u16", "u32", "u64", "i8", "i16", "i32", "i64", "usize", "isize", "f32", "f64", "str",
    "bool",
};

// Prelude traits, types and variants.
constexpr std::string_view builtinTypes[] = {
    "Copy", "Send", "Sized", "Sync", "Drop", "Fn", "FnMut", "FnOnce", "Box", "ToOwned", "Clone",
    "PartialEq", "PartialOrd", "Eq", "Ord", "AsRef", "AsMut", "Into", "From", "Default", "Iterator",
    "Extend", "IntoIterator", "DoubleEndedIterator", "ExactSizeIterator", "Option", "Some", "None",
    "Result", "Ok", "Err", "SliceConcatExt", "String", "ToString", "Vec",
};

}  // namespace

// Literals depend on rule order. 0b, 0o and 0x are tried before decimals, which would take the "0"
// alone. In "0..10" the float rule refuses a dot followed by another dot, so "0" is an integer,
// while "1.0" is a float. "number_lit" then takes a suffix such as the "u8" of "10u8", or pops
// with nothing read. 'a' is tried as a character before 'a as a lifetime. br#"a"b"# ends only at a
// quote followed by as many hashes as it opened with. "bytestring" tries \x80 to \xff before the
// included "string" rules, whose \x stops at 7f.
void initRust(internal::Registry& r) {
  Rust = r.Register(MustNewLexer(
      Config{
          .Name = "Rust",
          .Aliases = {"rust"},
          .Filenames = {"*.rs", "*.rs.in"},
          .MimeTypes = {"text/rust"},
          .EnsureNL = true,
      },
      [] { return Rules{
          {"root", {
              {R"(#![^[\r\n].*$)", CommentPreproc},
              Default(Push("base")),
          }},
          {"base", {
              {R"(\n)", TextWhitespace},
              {R"(\s+)", TextWhitespace},
              {R"(//!.*?\n)", LiteralStringDoc},
              {R"(///(\n|[^/].*?\n))", LiteralStringDoc},
              {R"(//(.*?)\n)", CommentSingle},
              {R"(/\*\*(\n|[^/*]))", LiteralStringDoc, Push("doccomment")},
              {R"(/\*!)", LiteralStringDoc, Push("doccomment")},
              {R"(/\*)", CommentMultiline, Push("comment")},
              {R"(r#*"(?:\\.|[^\\\r\n;])*"#*)", LiteralString},
              {R"("(?:\\.|[^\\\r\n"])*")", LiteralString},
              {R"(\$([a-zA-Z_]\w*|\(,?|\),?|,?))", CommentPreproc},
              {Words("", R"(\b)", {
                  "as", "box", "const", "crate", "else", "extern", "for", "if", "impl", "in",
                  "loop", "match", "move", "mut", "pub", "ref", "return", "static", "super",
                  "trait", "unsafe", "use", "where", "while"}), Keyword},
              {Words("", R"(\b)", {
                  "abstract", "alignof", "become", "do", "final", "macro", "offsetof", "override",
                  "priv", "proc", "pure", "sizeof", "typeof", "unsized", "virtual", "yield"}), KeywordReserved},
              {R"((true|false)\b)", KeywordConstant},
              {R"(mod\b)", Keyword, Push("modname")},
              {R"(let\b)", KeywordDeclaration},
              {R"(fn\b)", Keyword, Push("funcname")},
              {R"((struct|enum|type|union)\b)", Keyword, Push("typename")},
              {R"((default)(\s+)(type|fn)\b)", ByGroups(Keyword, Text, Keyword)},
              {Words("", R"(\b)", primitiveTypes), KeywordType},
              {R"(self\b)", NameBuiltinPseudo},
              {Words("", R"(\b)", builtinTypes), NameBuiltin},
              {R"(::\b)", Text},
              {R"((?::|->))", Text, Push("typename")},
              {R"((break|continue)(\s*)(\'[A-Za-z_]\w*)?)",
               ByGroups(Keyword, TextWhitespace, NameLabel)},
              {R"('(\\['"\\nrt]|\\x[0-7][0-9a-fA-F]|\\0|\\u\{[0-9a-fA-F]{1,6}\}|.)')",
               LiteralStringChar},
              {R"(b'(\\['"\\nrt]|\\x[0-9a-fA-F]{2}|\\0|\\u\{[0-9a-fA-F]{1,6}\}|.)')",
               LiteralStringChar},
              {R"(0b[01_]+)", LiteralNumberBin, Push("number_lit")},
              {R"(0o[0-7_]+)", LiteralNumberOct, Push("number_lit")},
              {R"(0[xX][0-9a-fA-F_]+)", LiteralNumberHex, Push("number_lit")},
              {R"([0-9][0-9_]*(\.[0-9_]+[eE][+\-]?[0-9_]+|\.[0-9_]*(?!\.)|[eE][+\-]?[0-9_]+))",
               LiteralNumberFloat, Push("number_lit")},
              {R"([0-9][0-9_]*)", LiteralNumberInteger, Push("number_lit")},
              {R"(b")", LiteralString, Push("bytestring")},
              {R"re(b?r(#*)".*?"\1)re", LiteralString},
              {R"('static)", NameBuiltin},
              {R"('[a-zA-Z_]\w*)", NameAttribute},
              {R"([{}()\[\],.;])", Punctuation},
              {R"([+\-*/%&|<>^!~@=:?])", Operator},
              {R"([a-zA-Z_]\w*)", Name},
              {R"(#!?\[)", CommentPreproc, Push("attribute[")},
          }},
          {"comment", {
              {R"([^*/]+)", CommentMultiline},
              {R"(/\*)", CommentMultiline, Push()},
              {R"(\*/)", CommentMultiline, Pop(1)},
              {R"([*/])", CommentMultiline},
          }},
          {"doccomment", {
              {R"([^*/]+)", LiteralStringDoc},
              {R"(/\*)", LiteralStringDoc, Push()},
              {R"(\*/)", LiteralStringDoc, Pop(1)},
              {R"([*/])", LiteralStringDoc},
          }},
          {"modname", {
              {R"(\s+)", Text},
              {R"([a-zA-Z_]\w*)", NameNamespace, Pop(1)},
              Default(Pop(1)),
          }},
          {"funcname", {
              {R"(\s+)", Text},
              {R"([a-zA-Z_]\w*)", NameFunction, Pop(1)},
              Default(Pop(1)),
          }},
          {"typename", {
              {R"(\s+)", Text},
              {R"(&)", KeywordPseudo},
              {Words("", R"(\b)", builtinTypes), NameBuiltin},
              {Words("", R"(\b)", primitiveTypes), KeywordType},
              {R"([a-zA-Z_]\w*)", NameClass, Pop(1)},
              Default(Pop(1)),
          }},
          {"number_lit", {
              {R"([ui](8|16|32|64|size))", Keyword, Pop(1)},
              {R"(f(32|64))", Keyword, Pop(1)},
              Default(Pop(1)),
          }},
          {"string", {
              {R"(")", LiteralString, Pop(1)},
              {R"(\\['"\\nrt]|\\x[0-7][0-9a-fA-F]|\\0|\\u\{[0-9a-fA-F]{1,6}\})",
               LiteralStringEscape},
              {R"([^\\"]+)", LiteralString},
              {R"(\\)", LiteralString},
          }},
          {"bytestring", {
              {R"(\\x[89a-fA-F][0-9a-fA-F])", LiteralStringEscape},
              Include("string"),
          }},
          {"attribute_common", {
              {R"(")", LiteralString, Push("string")},
              {R"(\[)", CommentPreproc, Push("attribute[")},
              {R"(\()", CommentPreproc, Push("attribute(")},
          }},
          {"attribute[", {
              Include("attribute_common"),
              {R"(\];?)", CommentPreproc, Pop(1)},
              {R"([^"\]]+)", CommentPreproc},
          }},
          {"attribute(", {
              Include("attribute_common"),
              {R"(\);?)", CommentPreproc, Pop(1)},
              {R"([^")]+)", CommentPreproc},
          }},
      }; }));
}

}  // namespace tintel::lexers::r
