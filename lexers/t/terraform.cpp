/*
 * Registers the Terraform lexer. Root is assembled from small groups of rules, several of them
 * reused by "function", which reads the labels after a block keyword, and by "var_builtin", which
 * reads the inside of "${...}". Interpolations and block comments nest by pushing their own state
 * again.
 */
#include "lexers/t/t.h"
#include "tintel/tintel.h"

namespace tintel::lexers::t {

// Null until initTerraform has run.
const Lexer* Terraform = nullptr;

void initTerraform(internal::Registry& r) {
  Terraform = r.Register(MustNewLexer(
      Config{
          .Name = "Terraform",
          .Aliases = {"terraform", "tf"},
          .Filenames = {"*.tf"},
          .MimeTypes = {"application/x-tf", "application/x-terraform"},
      },
      [] {
        return Rules{
            {"root", {
                Include("string"),
                Include("punctuation"),
                Include("curly"),
                Include("basic"),
                Include("whitespace"),
                {R"([0-9]+)", LiteralNumber},
            }},
            {"basic", {
                {Words(R"(\b)", R"(\b)", {"true", "false"}), KeywordType},
                {R"(\s*/\*)", CommentMultiline, Push("comment")},
                {R"(\s*#.*\n)", CommentSingle},
                {R"((.*?)(\s*)(=))", ByGroups(NameAttribute, Text, Operator)},
                {Words(R"(\b)", R"(\b)",
                       {"variable", "resource", "provider", "provisioner", "module"}),
                 KeywordReserved, Push("function")},
                {Words(R"(\b)", R"(\b)",
                       {"ingress", "egress", "listener", "default", "connection", "alias"}),
                 KeywordDeclaration},
                {R"(\$\{)", LiteralStringInterpol, Push("var_builtin")},
            }},
            {"function", {
                {R"re((\s+)(".*")(\s+))re", ByGroups(Text, LiteralString, Text)},
                Include("punctuation"),
                Include("curly"),
            }},
            {"var_builtin", {
                {R"(\$\{)", LiteralStringInterpol, Push()},
                {Words(R"(\b)", R"(\b)", {"concat", "file", "join", "lookup", "element"}),
                 NameBuiltin},
                Include("string"),
                Include("punctuation"),
                {R"(\s+)", Text},
                {R"(\})", LiteralStringInterpol, Pop(1)},
            }},
            {"string", {
                {R"re((".*"))re", ByGroups(LiteralStringDouble)},
            }},
            {"punctuation", {
                {R"([\[\](),.])", Punctuation},
            }},
            {"curly", {
                {R"(\{)", TextPunctuation},
                {R"(\})", TextPunctuation},
            }},
            {"comment", {
                {R"([^*/])", CommentMultiline},
                {R"(/\*)", CommentMultiline, Push()},
                {R"(\*/)", CommentMultiline, Pop(1)},
                {R"([*/])", CommentMultiline},
            }},
            {"whitespace", {
                {R"(\n)", Text},
                {R"(\s+)", Text},
                {R"(\\\n)", Text},
            }},
        };
      }));
}

}  // namespace tintel::lexers::t
