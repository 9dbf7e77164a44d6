/*
 * Lexes Ceylon source, mostly from one flat "root" state whose rows depend on their order: words
 * with a meaning of their own come before plain names, and long number forms before short ones.
 * Declaring keywords and "import" open a state for just the one name that follows, so that it gets
 * its own colour. Block comments have a state as well, because they nest.
 */
#include "lexers/c/c.h"
#include "tintel/tintel.h"

namespace tintel::lexers::c {

// Null until initCeylon has run.
const Lexer* Ceylon = nullptr;

void initCeylon(internal::Registry& r) {
  Ceylon = r.Register(MustNewLexer(
      Config{.Name = "Ceylon",
             .Aliases = {"ceylon"},
             .Filenames = {"*.ceylon"},
             .MimeTypes = {"text/x-ceylon"},
             .DotAll = true},
      [] { return Rules{
          {"root", {
              {R"(^(\s*(?:[a-zA-Z_][\w.\[\]]*\s+)+?)([a-zA-Z_]\w*)(\s*)(\())",
               ByGroups(UsingSelf("root"), NameFunction, Text, Operator)},
              {R"([^\S\n]+)", Text},
              {R"(//.*?\n)", CommentSingle},
              {R"(/\*)", CommentMultiline, Push("comment")},
              {R"((shared|abstract|formal|default|actual|variable|deprecated|small|late|literal|doc|by|see|throws|optional|license|tagged|final|native|annotation|sealed)\b)",
               NameDecorator},
              {R"((break|case|catch|continue|else|finally|for|in|if|return|switch|this|throw|try|while|is|exists|dynamic|nonempty|then|outer|assert|let)\b)",
               Keyword},
              {R"((abstracts|extends|satisfies|super|given|of|out|assign)\b)", KeywordDeclaration},
              {R"((function|value|void|new)\b)", KeywordType},
              {R"((assembly|module|package)(\s+))", ByGroups(KeywordNamespace, Text)},
              {R"((true|false|null)\b)", KeywordConstant},
              {R"((class|interface|object|alias)(\s+))", ByGroups(KeywordDeclaration, Text),
               Push("class")},
              {R"((import)(\s+))", ByGroups(KeywordNamespace, Text), Push("import")},
              {R"re("(\\\\|\\"|[^"])*")re", LiteralString},
              {R"('\\.'|'[^\\]'|'\\\{#[0-9a-fA-F]{4}\}')", LiteralStringChar},
              {R"((\.)([a-z_]\w*))", ByGroups(Operator, NameAttribute)},
              {R"([a-zA-Z_]\w*:)", NameLabel},
              {R"([a-zA-Z_]\w*)", Name},
              {R"([~^*!%&\[\](){}<>|+=:;,./?-])", Operator},
              {R"(\d{1,3}(_\d{3})+\.\d{1,3}(_\d{3})+[kMGTPmunpf]?)", LiteralNumberFloat},
              {R"(\d{1,3}(_\d{3})+\.[0-9]+([eE][+-]?[0-9]+)?[kMGTPmunpf]?)", LiteralNumberFloat},
              {R"([0-9][0-9]*\.\d{1,3}(_\d{3})+[kMGTPmunpf]?)", LiteralNumberFloat},
              {R"([0-9][0-9]*\.[0-9]+([eE][+-]?[0-9]+)?[kMGTPmunpf]?)", LiteralNumberFloat},
              {R"(#([0-9a-fA-F]{4})(_[0-9a-fA-F]{4})+)", LiteralNumberHex},
              {R"(#[0-9a-fA-F]+)", LiteralNumberHex},
              {R"(\$([01]{4})(_[01]{4})+)", LiteralNumberBin},
              {R"(\$[01]+)", LiteralNumberBin},
              {R"(\d{1,3}(_\d{3})+[kMGTP]?)", LiteralNumberInteger},
              {R"([0-9]+[kMGTP]?)", LiteralNumberInteger},
              {R"(\n)", Text},
          }},
          {"class", {
              {R"([A-Za-z_]\w*)", NameClass, Pop(1)},
          }},
          {"import", {
              {R"([a-z][\w.]*)", NameNamespace, Pop(1)},
          }},
          {"comment", {
              {R"([^*/])", CommentMultiline},
              {R"(/\*)", CommentMultiline, Push()},
              {R"(\*/)", CommentMultiline, Pop(1)},
              {R"([*/])", CommentMultiline},
          }},
      }; }));
}

}  // namespace tintel::lexers::c
