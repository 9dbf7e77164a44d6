/*
 * Splits APL source into tokens with a single state and no pushes, so each token depends only on
 * the text at hand and on the order of the rules.
 */
#include "lexers/a/a.h"
#include "tintel/tintel.h"

namespace tintel::lexers::a {

const Lexer* Apl = nullptr;

void initApl(internal::Registry& r) {
  // The number rule precedes the one for the dot, so .5 is one number, as is 2J¯3 with its second
  // part. A ⎕ followed by a name is tried before a lone ⎕. A doubled quote stays inside its
  // string, as in 'it''s'.
  Apl = r.Register(MustNewLexer(
      Config{.Name = "APL",
             .Aliases = {"apl"},
             .Filenames = {"*.apl"}},
      [] { return Rules{
          {"root", {
              {R"(\s+)", Text},
              {R"([⍝#].*$)", CommentSingle},
              {R"(\'((\'\')|[^\'])*\')", LiteralStringSingle},
              {R"("(("")|[^"])*")", LiteralStringDouble},
              {R"([⋄◇()])", Punctuation},
              {R"([\[\];])", LiteralStringRegex},
              {R"(⎕[A-Za-zΔ∆⍙][A-Za-zΔ∆⍙_¯0-9]*)", NameFunction},
              {R"([A-Za-zΔ∆⍙][A-Za-zΔ∆⍙_¯0-9]*)", NameVariable},
              {R"(¯?(0[Xx][0-9A-Fa-f]+|[0-9]*\.?[0-9]+([Ee][+¯]?[0-9]+)?|¯|∞)([Jj]¯?(0[Xx][0-9A-Fa-f]+|[0-9]*\.?[0-9]+([Ee][+¯]?[0-9]+)?|¯|∞))?)", LiteralNumber},
              {R"([\.\\/⌿⍀¨⍣⍨⍠⍤∘])", NameAttribute},
              {R"([+\-×÷⌈⌊∣|⍳?*⍟○!⌹<≤=>≥≠≡≢∊⍷∪∩~∨∧⍱⍲⍴,⍪⌽⊖⍉↑↓⊂⊃⌷⍋⍒⊤⊥⍕⍎⊣⊢⍁⍂≈⌸⍯↗])", Operator},
              {R"(⍬)", NameConstant},
              {R"([⎕⍞])", NameVariableGlobal},
              {R"([←→])", KeywordDeclaration},
              {R"([⍺⍵⍶⍹∇:])", NameBuiltinPseudo},
              {R"([{}])", KeywordType},
          }},
      }; }));
}

}  // namespace tintel::lexers::a
