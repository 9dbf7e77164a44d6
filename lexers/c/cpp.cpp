/*
 * Builds the C++ lexer by joining C++ rules with ready-made C rule lists, then sets two states of
 * the result and registers it. The order inside Cat is the order in which the rules are tried.
 */
#include "lexers/c/c.h"
#include "lexers/c/cfamily.h"

namespace tintel::lexers::c {

const Lexer* CPP = nullptr;

void initCPP(internal::Registry& r) {
  // "enum class" must precede plain "enum", or "class" would be read as the name of the type. Hex,
  // octal and binary precede decimal, which would stop after the 0 of 0x1F.
  Rules rules = CFamilyRules(Cat({
      {{Words("", R"(\b)", CppKeywords), Keyword},
       {R"((enum)\b(\s+)(class)\b(\s*))", ByGroups(Keyword, Text, Keyword, Text),
        Push("classname")},
       {R"((class|struct|enum|union)\b(\s*))", ByGroups(Keyword, Text), Push("classname")},
       {R"(\[\[.+\]\])", NameAttribute}},
      CppStringPrefixes(),
      CStringLiterals(),
      CFloats(),
      {{R"(0[xX]([0-9A-Fa-f]('?[0-9A-Fa-f]+)*)[LlUu]*)", LiteralNumberHex},
       {R"(0('?[0-7]+)+[LlUu]*)", LiteralNumberOct},
       {R"(0[Bb][01]('?[01]+)*[LlUu]*)", LiteralNumberBin},
       {R"([0-9]('?[0-9]+)*[LlUu]*)", LiteralNumberInteger}},
      COperators(),
      {CKeywords(),
       {R"((bool|int|long|float|short|double|char((8|16|32)_t)?|wchar_t|unsigned|signed|void|u?int(_fast|_least|)(8|16|32|64)_t)\b)",
        KeywordType}},
      CReserved(false),
      CNames(),
  }));
  // A name pops this state, and so does a following ">" or "{", so "template <class>" and "struct
  // {" get out without one.
  rules["classname"] = {
      {R"((\[\[.+\]\])(\s*))", ByGroups(NameAttribute, Text)},
      {R"([a-zA-Z_]\w*)", NameClass, Pop(1)},
      {R"(\s*(?=[>{]))", Text, Pop(1)},
  };
  // Braces in a statement open a body where declarations count again.
  rules["statement"] = {
      Include("whitespace"),
      Include("statements"),
      {R"([{])", Punctuation, Push("root")},
      {R"([;}])", Punctuation, Pop(1)},
  };
  // The lambda captures by copy because the local rules are gone once initCPP returns.
  CPP = r.Register(MustNewLexer(
      Config{.Name = "C++",
             .Aliases = {"cpp", "c++"},
             .Filenames = {"*.cpp", "*.hpp", "*.c++", "*.h++", "*.cc", "*.hh", "*.cxx", "*.hxx",
                           "*.C", "*.H", "*.cp", "*.CPP"},
             .MimeTypes = {"text/x-c++hdr", "text/x-c++src"},
             .EnsureNL = true},
      [=] { return rules; }));
}

}  // namespace tintel::lexers::c
