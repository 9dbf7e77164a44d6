/*
 * Registers the Pig lexer. Its root state tries comments and strings, then pulls in the keyword,
 * type, builtin, punctuation and operator states by Include, then tries numbers and function
 * names, and at last falls back to plain Text. No rule pushes a state, so the lexer stays in root
 * for the whole input.
 */
#include "lexers/p/p.h"
#include "tintel/tintel.h"

namespace tintel::lexers::p {

const Lexer* Pig = nullptr;

void initPig(internal::Registry& r) {
  // Order decides here. The -- comment is tried before the operators, which would take each dash
  // alone, and hex before integers, which would stop 0x1F after the 0. CaseInsensitive lets the
  // mixed-case word lists match both LOAD and load. The last rule takes a run that begins with a
  // character the one before it refuses, provided a blank follows: "ab" and the space after it
  // become one Text token.
  Pig = r.Register(MustNewLexer(
      Config{
          .Name = "Pig",
          .Aliases = {"pig"},
          .Filenames = {"*.pig"},
          .MimeTypes = {"text/x-pig"},
          .CaseInsensitive = true,
      },
      [] { return Rules{
          {"root", {
              {R"(\s+)", Text},
              {R"(--.*)", Comment},
              {R"(/\*[\w\W]*?\*/)", CommentMultiline},
              {R"(\\\n)", Text},
              {R"(\\)", Text},
              {R"(\'(?:\\[ntbrf\\\']|\\u[0-9a-f]{4}|[^\'\\\n\r])*\')", LiteralString},
              Include("keywords"),
              Include("types"),
              Include("builtins"),
              Include("punct"),
              Include("operators"),
              {R"([0-9]*\.[0-9]+(e[0-9]+)?[fd]?)", LiteralNumberFloat},
              {R"(0x[0-9a-f]+)", LiteralNumberHex},
              {R"([0-9]+L?)", LiteralNumberInteger},
              {R"(([a-z_]\w*)(\s*)(\())", ByGroups(NameFunction, Text, Punctuation)},
              {R"([()#:])", Text},
              {R"([^(:#\'")\s]+)", Text},
              {R"(\S+\s+)", Text},
          }},
          {"keywords", {
              {R"((assert|and|any|all|arrange|as|asc|bag|by|cache|CASE|cat|cd|cp|%declare|%default|define|dense|desc|describe|distinct|du|dump|eval|exex|explain|filter|flatten|foreach|full|generate|group|help|if|illustrate|import|inner|input|into|is|join|kill|left|limit|load|ls|map|matches|mkdir|mv|not|null|onschema|or|order|outer|output|parallel|pig|pwd|quit|register|returns|right|rm|rmf|rollup|run|sample|set|ship|split|stderr|stdin|stdout|store|stream|through|union|using|void)\b)",
               Keyword},
          }},
          {"builtins", {
              {R"((AVG|BinStorage|cogroup|CONCAT|copyFromLocal|copyToLocal|COUNT|cross|DIFF|MAX|MIN|PigDump|PigStorage|SIZE|SUM|TextLoader|TOKENIZE)\b)",
               NameBuiltin},
          }},
          {"types", {
              {R"((bytearray|BIGINTEGER|BIGDECIMAL|chararray|datetime|double|float|int|long|tuple)\b)",
               KeywordType},
          }},
          {"punct", {
              {R"([;(){}\[\]])", Punctuation},
          }},
          {"operators", {
              {R"([#=,./%+\-?])", Operator},
              {R"((eq|gt|lt|gte|lte|neq|matches)\b)", Operator},
              {R"((==|<=|<|>=|>|!=))", Operator},
          }},
      }; }));
}

}  // namespace tintel::lexers::p
