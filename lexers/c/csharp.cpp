#include "lexers/c/c.h"
#include "tintel/tintel.h"

namespace tintel::lexers::c {

const Lexer* CSharp = nullptr;

void initCSharp(internal::Registry& r) {
  CSharp = r.Register(MustNewLexer(
      Config{.Name = "C#",
             .Aliases = {"csharp", "c#"},
             .Filenames = {"*.cs"},
             .MimeTypes = {"text/x-csharp"},
             .DotAll = true,
             .EnsureNL = true},
      [] { return Rules{
          {"root", {
              {R"(^\s*\[.*?\])", NameAttribute},
              {R"([^\S\n]+)", Text},
              {R"(\\\n)", Text},
              {R"(//.*?\n)", CommentSingle},
              {R"(/[*].*?[*]/)", CommentMultiline},
              {R"(\n)", Text},
              {R"([~!%^&*()+=|\[\]:;,.<>/?-])", Punctuation},
              {R"([{}])", Punctuation},
              {R"re(@"(""|[^"])*")re", LiteralString},
              {R"re(\$@?"(""|[^"])*")re", LiteralString},
              {R"re("(\\\\|\\"|[^"\n])*["\n])re", LiteralString},
              {R"('\\.'|'[^\\]')", LiteralStringChar},
              {R"(0[xX][0-9a-fA-F]+[Ll]?|[0-9](\.[0-9]*)?([eE][+-][0-9]+)?[flFLdD]?)", LiteralNumber},
              {R"(#[ \t]*(if|endif|else|elif|define|undef|line|error|warning|region|endregion|pragma)\b.*?\n)",
               CommentPreproc},
              {R"(\b(extern)(\s+)(alias)\b)", ByGroups(Keyword, Text, Keyword)},
              {R"((abstract|as|async|await|base|break|by|case|catch|checked|const|continue|default|delegate|do|else|enum|event|explicit|extern|false|finally|fixed|for|foreach|goto|if|implicit|in|interface|internal|is|let|lock|new|null|on|operator|out|override|params|private|protected|public|readonly|ref|return|sealed|sizeof|stackalloc|static|switch|this|throw|true|try|typeof|unchecked|unsafe|virtual|void|while|get|set|new|partial|yield|add|remove|value|alias|ascending|descending|from|group|into|orderby|select|thenby|where|join|equals)\b)",
               Keyword},
              {R"((global)(::))", ByGroups(Keyword, Punctuation)},
              {R"((bool|byte|char|decimal|double|dynamic|float|int|long|object|sbyte|short|string|uint|ulong|ushort|var)\b\??)",
               KeywordType},
              {R"((class|struct)(\s+))", ByGroups(Keyword, Text), Push("class")},
              {R"((namespace|using)(\s+))", ByGroups(Keyword, Text), Push("namespace")},
              {R"(@?[_a-zA-Z]\w*)", Name},
          }},
          {"class", {
              {R"(@?[_a-zA-Z]\w*)", NameClass, Pop(1)},
              Default(Pop(1)),
          }},
          {"namespace", {
              {R"((?=\())", Text, Pop(1)},
              {R"((@?[_a-zA-Z]\w*|\.)+)", NameNamespace, Pop(1)},
          }},
      }; }));
}

}  // namespace tintel::lexers::c
