/*
 * Builds the states that read Haxe strings, expressions and statements. An operand is read in
 * expr, which usually replaces itself with expr-chain; the chain comes back to itself after a
 * field access, call or index, and an operator swaps it for a new expr, so a long sum such as
 * a+b+c does not deepen the stack. No operator precedence is kept. Statements such as "if" and
 * "switch" are entered from expr too and push their parts in reverse reading order. Declarations,
 * types and metadata are pushed by name, so this table must be joined with the ones that define
 * them.
 */
#include "lexers/h/haxe.h"

namespace tintel::lexers::h::haxe {

namespace {
// The start of a reification: "$v", "$e", or a "$" that begins no identifier.
const std::string kDollar = R"((?:\$\s*[a-z]\b|\$(?!)" + kIdent + R"()))";
}  // namespace

// Rules are tried from top to bottom, so their order matters in expr. kDollar stands before
// kNameNotKeyword because "$v" fits both and only kDollar leads to the dollar state; "$foo" fails
// kDollar and becomes a plain name. kHex must precede kInteger, or 0x1F would give the number 0
// and leave "x1F" behind. In "0...10", kFloatPoint refuses the first point because two more
// follow, so kInteger takes the 0. Prefix signs stay in expr since an operand is still due, and
// "~" is refused before "/" to keep a regex literal whole.
Rules ExpressionRules() {
  // An opening brace is ambiguous, so bracket reads one name or string and bracket-check decides:
  // in {a: 1} the colon leads to object-sep, while in { f(x); } the name counts as a first operand
  // and expr-chain carries on inside a block. case-block opens a statement with a zero-width
  // match, which emits an empty Keyword token and fails before "case", "default" or "}". In if,
  // optional-semicolon sits before else so that "if (a) b; else c" finds its else. In strings "$$"
  // is tried before "$" with a name, since "$$x" fits both.
  return Rules{
      // Strings.
      {"string-single-interpol", {
          {R"(\$\{)", LiteralStringInterpol, Push("string-interpol-close", "expr")},
          {R"(\$\$)", LiteralStringEscape},
          {R"(\$(?=)" + kIdent + ")", LiteralStringInterpol, Push("ident")},
          Include("string-single"),
      }},
      {"string-single", {
          {R"(')", LiteralStringSingle, Pop(1)},
          {R"(\\.)", LiteralStringEscape},
          {R"(.)", LiteralStringSingle},
      }},
      {"string-double", {
          {R"(")", LiteralStringDouble, Pop(1)},
          {R"(\\.)", LiteralStringEscape},
          {R"(.)", LiteralStringDouble},
      }},
      {"string-interpol-close", {
          {R"(\$)" + kIdent, LiteralStringInterpol},
          {R"(\})", LiteralStringInterpol, Pop(1)},
      }},

      // Expressions.
      {"optional-expr", {
          Include("spaces"),
          Include("expr"),
          Default(Pop(1)),
      }},
      {"expr-statement", {
          Include("spaces"),
          Default(Pop(1), Push("optional-semicolon"), Push("expr")),
      }},
      {"expr", {
          Include("spaces"),
          {R"(@)", NameDecorator, Push("#pop", "optional-expr", "meta-body", "meta-ident", "meta-colon")},
          {R"((?:\+\+|\-\-|~(?!/)|!|\-))", Operator},
          {R"(\()", Punctuation, Push("#pop", "expr-chain", "parenthesis")},
          {R"((?:static|public|private|override|dynamic|inline)\b)", KeywordDeclaration},
          {R"((?:function)\b)", KeywordDeclaration, Push("#pop", "expr-chain", "function-local")},
          {R"(\{)", Punctuation, Push("#pop", "expr-chain", "bracket")},
          {R"((?:true|false|null)\b)", KeywordConstant, Push("#pop", "expr-chain")},
          {R"((?:this)\b)", Keyword, Push("#pop", "expr-chain")},
          {R"((?:cast)\b)", Keyword, Push("#pop", "expr-chain", "cast")},
          {R"((?:try)\b)", Keyword, Push("#pop", "catch", "expr")},
          {R"((?:var)\b)", KeywordDeclaration, Push("#pop", "var")},
          {R"((?:new)\b)", Keyword, Push("#pop", "expr-chain", "new")},
          {R"((?:switch)\b)", Keyword, Push("#pop", "switch")},
          {R"((?:if)\b)", Keyword, Push("#pop", "if")},
          {R"((?:do)\b)", Keyword, Push("#pop", "do")},
          {R"((?:while)\b)", Keyword, Push("#pop", "while")},
          {R"((?:for)\b)", Keyword, Push("#pop", "for")},
          {R"((?:untyped|throw)\b)", Keyword},
          {R"((?:return)\b)", Keyword, Push("#pop", "optional-expr")},
          {R"((?:macro)\b)", Keyword, Push("#pop", "macro")},
          {R"((?:continue|break)\b)", Keyword, Pop(1)},
          {kDollar, Name, Push("#pop", "dollar")},
          {kNameNotKeyword, Name, Push("#pop", "expr-chain")},
          {kFloatDot, LiteralNumberFloat, Push("#pop", "expr-chain")},
          {kFloatExp, LiteralNumberFloat, Push("#pop", "expr-chain")},
          {kFloatFracExp, LiteralNumberFloat, Push("#pop", "expr-chain")},
          {kFloatFrac, LiteralNumberFloat, Push("#pop", "expr-chain")},
          {kFloatPoint, LiteralNumberFloat, Push("#pop", "expr-chain")},
          {kHex, LiteralNumberHex, Push("#pop", "expr-chain")},
          {kInteger, LiteralNumberInteger, Push("#pop", "expr-chain")},
          {R"(')", LiteralStringSingle, Push("#pop", "expr-chain", "string-single-interpol")},
          {R"(")", LiteralStringDouble, Push("#pop", "expr-chain", "string-double")},
          {R"(~/(\\\\|\\/|[^/\n])*/[gimsu]*)", LiteralStringRegex, Push("#pop", "expr-chain")},
          {R"(\[)", Punctuation, Push("#pop", "expr-chain", "array-decl")},
      }},
      {"expr-chain", {
          Include("spaces"),
          {R"((?:\+\+|\-\-))", Operator},
          {kOperator, Operator, Push("#pop", "expr")},
          {R"((?:in)\b)", Keyword, Push("#pop", "expr")},
          {R"(\?)", Operator, Push("#pop", "expr", "ternary", "expr")},
          {R"((\.)()" + kNameNotKeyword + ")", ByGroups(Punctuation, Name)},
          {R"(\[)", Punctuation, Push("array-access")},
          {R"(\()", Punctuation, Push("call")},
          Default(Pop(1)),
      }},
      {"macro", {
          Include("spaces"),
          Include("meta"),
          {R"(:)", Punctuation, Push("#pop", "type")},
          {R"((?:extern|private)\b)", KeywordDeclaration},
          {R"((?:abstract)\b)", KeywordDeclaration, Push("#pop", "optional-semicolon", "abstract")},
          {R"((?:class|interface)\b)", KeywordDeclaration, Push("#pop", "optional-semicolon", "macro-class")},
          {R"((?:enum)\b)", KeywordDeclaration, Push("#pop", "optional-semicolon", "enum")},
          {R"((?:typedef)\b)", KeywordDeclaration, Push("#pop", "optional-semicolon", "typedef")},
          Default(Pop(1), Push("expr")),
      }},
      {"cast", {
          Include("spaces"),
          {R"(\()", Punctuation, Push("#pop", "parenthesis-close", "cast-type", "expr")},
          Default(Pop(1), Push("expr")),
      }},
      {"cast-type", {
          Include("spaces"),
          {R"(,)", Punctuation, Push("#pop", "type")},
          Default(Pop(1)),
      }},

      // Statements.
      {"catch", {
          Include("spaces"),
          {R"((?:catch)\b)", Keyword, Push("expr", "function-param", "parenthesis-open")},
          Default(Pop(1)),
      }},
      {"do", {
          Include("spaces"),
          Default(Pop(1), Push("do-while"), Push("expr")),
      }},
      {"do-while", {
          Include("spaces"),
          {R"((?:while)\b)", Keyword, Push("#pop", "parenthesis", "parenthesis-open")},
      }},
      {"while", {
          Include("spaces"),
          {R"(\()", Punctuation, Push("#pop", "expr", "parenthesis")},
      }},
      {"for", {
          Include("spaces"),
          {R"(\()", Punctuation, Push("#pop", "expr", "parenthesis")},
      }},
      {"if", {
          Include("spaces"),
          {R"(\()", Punctuation, Push("#pop", "else", "optional-semicolon", "expr", "parenthesis")},
      }},
      {"else", {
          Include("spaces"),
          {R"((?:else)\b)", Keyword, Push("#pop", "expr")},
          Default(Pop(1)),
      }},
      {"switch", {
          Include("spaces"),
          Default(Pop(1), Push("switch-body"), Push("bracket-open"), Push("expr")),
      }},
      {"switch-body", {
          Include("spaces"),
          {R"((?:case|default)\b)", Keyword, Push("case-block", "case")},
          {R"(\})", Punctuation, Pop(1)},
      }},
      {"case", {
          Include("spaces"),
          {R"(:)", Punctuation, Pop(1)},
          Default(Pop(1), Push("case-sep"), Push("case-guard"), Push("expr")),
      }},
      {"case-sep", {
          Include("spaces"),
          {R"(:)", Punctuation, Pop(1)},
          {R"(,)", Punctuation, Push("#pop", "case")},
      }},
      {"case-guard", {
          Include("spaces"),
          {R"((?:if)\b)", Keyword, Push("#pop", "parenthesis", "parenthesis-open")},
          Default(Pop(1)),
      }},
      {"case-block", {
          Include("spaces"),
          {R"((?!(?:case|default)\b|\}))", Keyword, Push("expr-statement")},
          Default(Pop(1)),
      }},

      // Operands that continue.
      {"new", {
          Include("spaces"),
          Default(Pop(1), Push("call"), Push("parenthesis-open"), Push("type")),
      }},
      {"array-decl", {
          Include("spaces"),
          {R"(\])", Punctuation, Pop(1)},
          Default(Pop(1), Push("array-decl-sep"), Push("expr")),
      }},
      {"array-decl-sep", {
          Include("spaces"),
          {R"(\])", Punctuation, Pop(1)},
          {R"(,)", Punctuation, Push("#pop", "array-decl")},
      }},
      {"array-access", {
          Include("spaces"),
          Default(Pop(1), Push("array-access-close"), Push("expr")),
      }},
      {"array-access-close", {
          Include("spaces"),
          {R"(\])", Punctuation, Pop(1)},
      }},
      {"dollar", {
          Include("spaces"),
          {R"(\{)", Punctuation, Push("#pop", "expr-chain", "bracket-close", "expr")},
          Default(Pop(1), Push("expr-chain")),
      }},
      {"parenthesis", {
          Include("spaces"),
          Default(Pop(1), Push("parenthesis-close"), Push("flag"), Push("expr")),
      }},
      {"ternary", {
          Include("spaces"),
          {R"(:)", Operator, Pop(1)},
      }},
      {"call", {
          Include("spaces"),
          {R"(\))", Punctuation, Pop(1)},
          Default(Pop(1), Push("call-sep"), Push("expr")),
      }},
      {"call-sep", {
          Include("spaces"),
          {R"(\))", Punctuation, Pop(1)},
          {R"(,)", Punctuation, Push("#pop", "call")},
      }},

      // Braces: an object literal or a block.
      {"bracket", {
          Include("spaces"),
          {"(?!" + kDollar + ")" + kNameNotKeyword, Name, Push("#pop", "bracket-check")},
          {R"(')", LiteralStringSingle, Push("#pop", "bracket-check", "string-single")},
          {R"(")", LiteralStringDouble, Push("#pop", "bracket-check", "string-double")},
          Default(Pop(1), Push("block")),
      }},
      {"bracket-check", {
          Include("spaces"),
          {R"(:)", Punctuation, Push("#pop", "object-sep", "expr")},
          Default(Pop(1), Push("block"), Push("optional-semicolon"), Push("expr-chain")),
      }},
      {"block", {
          Include("spaces"),
          {R"(\})", Punctuation, Pop(1)},
          Default(Push("expr-statement")),
      }},
      {"object", {
          Include("spaces"),
          {R"(\})", Punctuation, Pop(1)},
          Default(Pop(1), Push("object-sep"), Push("expr"), Push("colon"), Push("ident-or-string")),
      }},
      {"ident-or-string", {
          Include("spaces"),
          {kNameNotKeyword, Name, Pop(1)},
          {R"(')", LiteralStringSingle, Push("#pop", "string-single")},
          {R"(")", LiteralStringDouble, Push("#pop", "string-double")},
      }},
      {"object-sep", {
          Include("spaces"),
          {R"(\})", Punctuation, Pop(1)},
          {R"(,)", Punctuation, Push("#pop", "object")},
      }},
  };
}

}  // namespace tintel::lexers::h::haxe
