/*
 * Registers a lexer for hex dumps that show an offset, byte pairs and a text column on each row.
 * The root state reads rows until a full-width text column shows which style the dump uses:
 * between bars, between angle brackets or bare. It then pushes the state for that style, which has
 * no pop rule and so stays in force for the later rows, including a short last one.
 */
#include "lexers/h/h.h"
#include "tintel/tintel.h"

namespace tintel::lexers::h {

// Null until initHexdump has run.
const Lexer* Hexdump = nullptr;

void initHexdump(internal::Registry& r) {
  // An offset such as "0000:0010 " needs "offset-mode": the colon pushes it, "0010" becomes a
  // NameLabel rather than two byte pairs, and the space pops it. In root, the delimited text
  // columns are tried before the bare ones, which would otherwise take the bars or brackets as
  // text. A delimited column of 1 to 15 characters is accepted without choosing a style.
  Hexdump = r.Register(MustNewLexer(
      Config{.Name = "Hexdump", .Aliases = {"hexdump"}},
      [] { return Rules{
          {"root", {
              {R"(\n)", Text},
              Include("offset"),
              {R"(([0-9A-Ha-h]{2})(\-)([0-9A-Ha-h]{2}))", ByGroups(LiteralNumberHex, Punctuation, LiteralNumberHex)},
              {R"([0-9A-Ha-h]{2})", LiteralNumberHex},
              {R"((\s{2,3})(\>)(.{16})(\<)$)", ByGroups(Text, Punctuation, LiteralString, Punctuation), Push("bracket-strings")},
              {R"((\s{2,3})(\|)(.{16})(\|)$)", ByGroups(Text, Punctuation, LiteralString, Punctuation), Push("piped-strings")},
              {R"((\s{2,3})(\>)(.{1,15})(\<)$)", ByGroups(Text, Punctuation, LiteralString, Punctuation)},
              {R"((\s{2,3})(\|)(.{1,15})(\|)$)", ByGroups(Text, Punctuation, LiteralString, Punctuation)},
              {R"((\s{2,3})(.{1,15})$)", ByGroups(Text, LiteralString)},
              {R"((\s{2,3})(.{16}|.{20})$)", ByGroups(Text, LiteralString), Push("nonpiped-strings")},
              {R"(\s)", Text},
              {R"(^\*)", Punctuation},
          }},
          {"offset", {
              {R"(^([0-9A-Ha-h]+)(:))", ByGroups(NameLabel, Punctuation), Push("offset-mode")},
              {R"(^[0-9A-Ha-h]+)", NameLabel},
          }},
          {"offset-mode", {
              {R"(\s)", Text, Pop(1)},
              {R"([0-9A-Ha-h]+)", NameLabel},
              {R"(:)", Punctuation},
          }},
          {"piped-strings", {
              {R"(\n)", Text},
              Include("offset"),
              {R"([0-9A-Ha-h]{2})", LiteralNumberHex},
              {R"((\s{2,3})(\|)(.{1,16})(\|)$)", ByGroups(Text, Punctuation, LiteralString, Punctuation)},
              {R"(\s)", Text},
              {R"(^\*)", Punctuation},
          }},
          {"bracket-strings", {
              {R"(\n)", Text},
              Include("offset"),
              {R"([0-9A-Ha-h]{2})", LiteralNumberHex},
              {R"((\s{2,3})(\>)(.{1,16})(\<)$)", ByGroups(Text, Punctuation, LiteralString, Punctuation)},
              {R"(\s)", Text},
              {R"(^\*)", Punctuation},
          }},
          {"nonpiped-strings", {
              {R"(\n)", Text},
              Include("offset"),
              {R"(([0-9A-Ha-h]{2})(\-)([0-9A-Ha-h]{2}))", ByGroups(LiteralNumberHex, Punctuation, LiteralNumberHex)},
              {R"([0-9A-Ha-h]{2})", LiteralNumberHex},
              {R"((\s{19,})(.{1,20}?)$)", ByGroups(Text, LiteralString)},
              {R"((\s{2,3})(.{1,20})$)", ByGroups(Text, LiteralString)},
              {R"(\s)", Text},
              {R"(^\*)", Punctuation},
          }},
      }; }));
}

}  // namespace tintel::lexers::h
