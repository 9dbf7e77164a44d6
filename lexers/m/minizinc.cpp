/*
 * Registers a single-state MiniZinc lexer that sorts words by trying several word lists in turn
 * before the general name rules. A word in none of the lists becomes a function name if `(`
 * follows directly, and otherwise a plain name.
 */
#include <string_view>

#include "lexers/m/m.h"
#include "tintel/tintel.h"

namespace tintel::lexers::m {

// Holds null until initMinizinc assigns the registered lexer.
const Lexer* MZN = nullptr;

namespace {

// The boundaries on both sides of the list keep `ann` from matching the start of `annotation`, so
// a short word may stand before a longer one.
constexpr std::string_view minizincKeywords[] = {
    "ann", "annotation", "any", "constraint", "function", "include", "list", "of", "op", "output",
    "minimize", "maximize", "par", "predicate", "record", "satisfy", "solve", "test", "type", "var",
};

// Tried before the built-ins, yet `array1d` still reaches them: after `array` comes a digit, which
// is no word boundary.
constexpr std::string_view minizincTypes[] = {
    "array", "set", "bool", "enum", "float", "int", "string", "tuple",
};

// Gets the same token type as the keywords. Being tried before the function-name rule, `forall(`
// stays a keyword.
constexpr std::string_view minizincControl[] = {
    "for", "forall", "if", "then", "else", "endif", "where",
};

// An underscore counts as a word character, so `dom` does not cut `dom_array` short. A call such
// as `sum(` is taken here before the function-name rule sees it.
constexpr std::string_view minizincBuiltins[] = {
    "abort", "abs", "acosh", "array_intersect", "array_union", "array1d", "array2d", "array3d",
    "array4d", "array5d", "array6d", "asin", "assert", "atan", "bool2int", "card", "ceil", "concat",
    "cos", "cosh", "dom", "dom_array", "dom_size", "fix", "exp", "floor", "index_set",
    "index_set_1of2", "index_set_2of2", "index_set_1of3", "index_set_2of3", "index_set_3of3",
    "int2float", "is_fixed", "join", "lb", "lb_array", "length", "ln", "log", "log2", "log10",
    "min", "max", "pow", "product", "round", "set2array", "show", "show_int", "show_float", "sin",
    "sinh", "sqrt", "sum", "tan", "tanh", "trace", "ub", "ub_array",
};

// These words must be tried before the name rules, which would take them as identifiers; the
// boundaries leave `index` alone despite its leading `in`.
constexpr std::string_view minizincOperatorWords[] = {
    "in", "subset", "superset", "union", "diff", "symdiff", "intersect",
};

}  // namespace

void initMinizinc(internal::Registry& r) {
  MZN = r.Register(MustNewLexer(
      Config{
          .Name = "MiniZinc",
          .Aliases = {"minizinc", "MZN", "mzn"},
          .Filenames = {"*.mzn", "*.dzn", "*.fzn"},
          .MimeTypes = {"text/minizinc"},
      },
      [] {
        return Rules{
            {"root", {
                {R"(\n)", Text},
                {R"(\s+)", Text},
                {R"(\\\n)", Text},
                {R"(\%(.*?)\n)", CommentSingle},
                {R"(/(\\\n)?[*](.|\n)*?[*](\\\n)?/)", CommentMultiline},
                {R"("(\\\\|\\"|[^"])*")", LiteralString},
                {Words(R"(\b)", R"(\b)", minizincKeywords), Keyword},
                {Words(R"(\b)", R"(\b)", minizincTypes), KeywordType},
                {Words(R"(\b)", R"(\b)", minizincControl), Keyword},
                {Words(R"(\b)", R"(\b)", minizincBuiltins), NameBuiltin},
                {R"((not|<->|->|<-|\\/|xor|/\\))", Operator},
                {R"((<|>|<=|>=|==|=|!=))", Operator},
                {R"((\+|-|\*|/|div|mod))", Operator},
                {Words(R"(\b)", R"(\b)", minizincOperatorWords), Operator},
                {R"((\\|\.\.|\+\+))", Operator},
                {R"(::\s*([^\W\d]\w*)(\s*\([^\)]*\))?)", NameDecorator},
                {R"([|()\[\]{},:;])", Punctuation},
                {R"((true|false)\b)", KeywordConstant},
                {R"(([+-]?)\d+(\.(?!\.)\d*)?([eE][-+]?\d+)?)", LiteralNumber},
                {R"(\b([^\W\d]\w*)\b(\())", ByGroups(NameFunction, Punctuation)},
                {R"([^\W\d]\w*)", NameOther},
            }},
        };
      }));
}

}  // namespace tintel::lexers::m
