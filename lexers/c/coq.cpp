/*
 * Builds the Coq lexer from word tables and three states of regular-expression rules, and
 * registers it. Text starts in root, where the rules are tried from the top and the first that
 * matches at the current position gives the token type. Comments and strings have states of their
 * own, pushed at the opening mark and popped at the closing one. The word tables feed rules that
 * stand ahead of the general Name rules, so a listed word gets its special type before it can pass
 * as a plain name.
 */
#include "lexers/c/c.h"
#include "tintel/tintel.h"

namespace tintel::lexers::c {

// Null until initCoq stores the pointer that Register returns.
const Lexer* Coq = nullptr;

namespace {

// Case counts, as the lexer sets no case-insensitive option: "Set" is a command word here, while
// "set" is one of the tactics.
constexpr std::string_view vernacular[] = {  // 77
    "Section", "Module", "End", "Require", "Import", "Export", "Variable", "Variables",
    "Parameter", "Parameters", "Axiom", "Hypothesis", "Hypotheses", "Notation", "Local", "Tactic",
    "Reserved", "Scope", "Open", "Close", "Bind", "Delimit", "Definition", "Let", "Ltac",
    "Fixpoint", "CoFixpoint", "Morphism", "Relation", "Implicit", "Arguments", "Set", "Unset",
    "Contextual", "Strict", "Prenex", "Implicits", "Inductive", "CoInductive", "Record",
    "Structure", "Canonical", "Coercion", "Theorem", "Lemma", "Corollary", "Proposition", "Fact",
    "Remark", "Example", "Proof", "Goal", "Save", "Qed", "Defined", "Hint", "Resolve", "Rewrite",
    "View", "Search", "Show", "Print", "Printing", "All", "Graph", "Projections", "inside",
    "outside", "Check", "Global", "Instance", "Class", "Existing", "Universe", "Polymorphic",
    "Monomorphic", "Context",
};

constexpr std::string_view termKeywords[] = {  // 21
    "forall", "exists", "exists2", "fun", "fix", "cofix", "struct", "match", "end", "in", "return",
    "let", "if", "is", "then", "else", "for", "of", "nosimpl", "with", "as",
};

constexpr std::string_view sorts[] = {  // 2
    "Type", "Prop",
};

constexpr std::string_view tactics[] = {  // 67
    "pose", "set", "move", "case", "elim", "apply", "clear", "hnf", "intro", "intros",
    "generalize", "rename", "pattern", "after", "destruct", "induction", "using", "refine",
    "inversion", "injection", "rewrite", "congr", "unlock", "compute", "ring", "field", "replace",
    "fold", "unfold", "change", "cutrewrite", "simpl", "have", "suff", "wlog", "suffices",
    "without", "loss", "nat_norm", "assert", "cut", "trivial", "revert", "bool_congr", "nat_congr",
    "symmetry", "transitivity", "auto", "split", "left", "right", "autorewrite", "tauto",
    "setoid_rewrite", "intuition", "eauto", "eapply", "econstructor", "etransitivity",
    "constructor", "erewrite", "red", "cbv", "lazy", "vm_compute", "native_compute", "subst",
};

constexpr std::string_view terminators[] = {  // 12
    "by", "done", "exact", "reflexivity", "tauto", "romega", "omega", "assumption", "solve",
    "contradiction", "discriminate", "congruence",
};

constexpr std::string_view tacticals[] = {  // 6
    "do", "last", "first", "try", "idtac", "repeat",
};

}  // namespace

// The order in root matters. "(*" is tested before the operators, which would take the parenthesis
// alone. The word tables have \b on both sides, so "in" does not match inside "intro". The
// character literals precede the lone quote, which becomes a Keyword only if neither of them fits.
void initCoq(internal::Registry& r) {
  // A further "(*" inside a comment pushes the same state again and "*)" pops one level, so "(* a
  // (* b *) c *)" goes through depths 1, 2, 1 and 0. In a string the doubled quote is tried before
  // the single one, which keeps "a""b" from ending in the middle.
  Coq = r.Register(MustNewLexer(
      Config{.Name = "Coq", .Aliases = {"coq"}, .Filenames = {"*.v"}, .MimeTypes = {"text/x-coq"}},
      [] { return Rules{
          {"root", {
              {R"(\s+)", Text},
              {R"(false|true|\(\)|\[\])", NameBuiltinPseudo},
              {R"(\(\*)", Comment, Push("comment")},
              {Words(R"(\b)", R"(\b)", vernacular), KeywordNamespace},
              {Words(R"(\b)", R"(\b)", termKeywords), Keyword},
              {Words(R"(\b)", R"(\b)", sorts), KeywordType},
              {Words(R"(\b)", R"(\b)", tactics), Keyword},
              {Words(R"(\b)", R"(\b)", terminators), KeywordPseudo},
              {Words(R"(\b)", R"(\b)", tacticals), KeywordReserved},
              {R"(\b([A-Z][\w\']*))", Name},
              {R"((λ|Π|\|\}|\{\||\\/|/\\|=>|~|\}|\|]|\||\{<|\{|`|_|]|\[\||\[>|\[<|\[|\?\?|\?|>\}|>]|>|=|<->|<-|<|;;|;|:>|:=|::|:|\.\.|\.|->|-\.|-|,|\+|\*|\)|\(|&&|&|#|!=))",
               Operator},
              {R"(([=<>@^|&+\*/$%-]|[!?~])?[!$%&*+\./:<=>?@^|~-])", Operator},
              {R"(\b(unit|nat|bool|string|ascii|list)\b)", KeywordType},
              {R"([^\W\d][\w']*)", Name},
              {R"(\d[\d_]*)", LiteralNumberInteger},
              {R"re('(?:(\\[\\\"'ntbr ])|(\\[0-9]{3})|(\\x[0-9a-fA-F]{2}))')re", LiteralStringChar},
              {R"('.')", LiteralStringChar},
              {R"(')", Keyword},
              {R"(")", LiteralStringDouble, Push("string")},
          }},
          {"comment", {
              {R"([^(*)]+)", Comment},
              {R"(\(\*)", Comment, Push()},
              {R"(\*\))", Comment, Pop(1)},
              {R"([(*)])", Comment},
          }},
          {"string", {
              {R"([^"]+)", LiteralStringDouble},
              {R"("")", LiteralStringDouble},
              {R"(")", LiteralStringDouble, Pop(1)},
          }},
      }; }));
}

}  // namespace tintel::lexers::c
