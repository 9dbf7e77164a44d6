#include "lexers/j/j.h"
#include "tintel/tintel.h"

namespace tintel::lexers::j {

const Lexer* Jungle = nullptr;

namespace {

// "instruction" enters "var" before any non-blank, and "var" hands back what
// it cannot take without consuming it. The second time "instruction" meets
// the same position, that character becomes an Error token of its own, so
// every input ends and each character lands in exactly one token.
constexpr const char* kVarEnteredAt = "jungle.varEnteredAt";

Status enterVar(LexerState& s) {
  if (const std::any* at = s.Get(kVarEnteredAt); at && std::any_cast<std::size_t>(*at) == s.Pos) {
    s.Groups[0] = s.Slice(s.Pos, s.Pos + 1);
    ++s.Pos;
    return {};
  }
  s.Set(kVarEnteredAt, s.Pos);
  s.Stack.push_back("var");
  return {};
}

Iterator varOrSkipped(const Groups& groups, const Lexer&) {
  return Literator({groups[0].empty() ? Token{None, ""} : Token{Error, groups[0]}});
}

}  // namespace

void initJungle(internal::Registry& r) {
  Jungle = r.Register(MustNewLexer(
      Config{.Name = "Jungle",
             .Aliases = {"jungle"},
             .Filenames = {"*.jungle"},
             .MimeTypes = {"text/x-jungle"}},
      [] { return Rules{
          {"root", {
              {R"([^\S\n]+)", Text},
              {R"(\n)", Text},
              {R"(#(\n|[\w\W]*?[^#]\n))", CommentSingle},
              {R"(^(?=\S))", None, Push("instruction")},
              {R"([\.;\[\]\(\)\$])", Punctuation},
              {R"([a-zA-Z_]\w*)", Name},
          }},
          {"instruction", {
              {R"([^\S\n]+)", Text},
              {R"(=)", Operator, Push("value")},
              {R"((?=\S))", EmitterFunc(varOrSkipped), MutatorFunc(enterVar)},
              Default(Pop(1)),
          }},
          {"value", {
              {R"([^\S\n]+)", Text},
              {R"(\$\()", Punctuation, Push("var")},
              {R"([;\[\]\(\)\$])", Punctuation},
              {R"(#(\n|[\w\W]*?[^#]\n))", CommentSingle},
              {R"([\w_\-\.\/\\]+)", Text},
              Default(Pop(1)),
          }},
          {"var", {
              {R"([^\S\n]+)", Text},
              {R"(\b(((re)?source|barrel)Path|excludeAnnotations|annotations|lang)\b)", NameBuiltin},
              {R"(\bbase\b)", NameConstant},
              {R"(\b(ind|zsm|hrv|ces|dan|dut|eng|fin|fre|deu|gre|hun|ita|nob|po[lr]|rus|sl[ov]|spa|swe|ara|heb|zh[st]|jpn|kor|tha|vie|bul|tur))", NameConstant},
              {R"(\b((semi)?round|rectangle)(-\d+x\d+)?\b)", NameConstant},
              {R"([\.;\[\]\(\$])", Punctuation},
              {R"(\))", Punctuation, Pop(1)},
              {R"([a-zA-Z_]\w*)", Name},
              Default(Pop(1)),
          }},
      }; }));
}

}  // namespace tintel::lexers::j
