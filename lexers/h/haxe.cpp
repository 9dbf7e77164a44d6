/*
 * Supplies the part of the Haxe rules for declarations' opening keywords, metadata and conditional
 * compilation, and joins it with three other parts into one lexer. Most states stand for one
 * expected piece of syntax: a rule pushes the pieces still to come, with the first one on top, and
 * each pops itself when it is done. Directives such as `#if` can interrupt nearly any of these, so
 * a mutator saves and restores the whole state stack around the branches.
 */
#include "lexers/h/haxe.h"

#include <vector>

#include "lexers/h/h.h"

namespace tintel::lexers::h {

const Lexer* Haxe = nullptr;

namespace haxe {

namespace {
// The saved stacks of open conditionals, innermost last.
using SavedStacks = std::vector<std::vector<std::string>>;
// The key under which the lexer state keeps the saved stacks from one directive to the next;
// reading and writing must both use it.
constexpr const char* kSavedStacksKey = "haxe-pre-proc";
}  // namespace

// Lets each branch of a conditional start from the same state stack. `#if` saves the stack,
// `#elseif` and `#else` go back to it, and `#end` drops the saved copy. If both branches of an
// `#if` open a brace, the states of the first are discarded at `#else`, so one closing brace after
// `#end` is enough.
Status haxePreProcMutator(LexerState& state) {
  std::any* stored = state.Get(kSavedStacksKey);
  SavedStacks* saved = stored ? std::any_cast<SavedStacks>(stored) : nullptr;
  // Reached at the first directive, when nothing is stored yet, and also if the stored value has
  // another type, since any_cast then gives null. The pointer is fetched again after Set because
  // it must refer to the stored list, not to the temporary.
  if (!saved) {
    state.Set(kSavedStacksKey, SavedStacks{});
    saved = std::any_cast<SavedStacks>(state.Get(kSavedStacksKey));
  }
  // Group 1 of the directive rule is the "#" and group 2 the word after it, so changing the groups
  // of that pattern in "spaces" breaks this lookup.
  const std::string& word = state.Groups[2];
  if (word == "if") {
    // Saves a copy before "preproc-expr" is pushed below; a later `#else` would otherwise return
    // to reading a condition.
    saved->push_back(state.Stack);
  } else if (word == "else" || word == "elseif") {
    // The saved stack is copied and kept, as more branches may follow. An `#else` without an `#if`
    // finds the list empty and leaves the stack alone.
    if (!saved->empty()) state.Stack = saved->back();
  } else if (word == "end") {
    // Drops just the innermost saved stack, so an enclosing conditional can still restore its own.
    // The current stack stays as the last branch left it.
    if (!saved->empty()) saved->pop_back();
  }
  // `#if` and `#elseif` are followed by a condition, `#else` and `#end` are not. This has to come
  // after the restore above, which would throw the pushed state away.
  if (word == "if" || word == "elseif") {
    state.Stack.push_back("preproc-expr");
  } else if (word == "error") {
    state.Stack.push_back("preproc-error");
  }
  return {};
}

Rules TopLevelRules() {
  // In "root", the `(?=.)` rule consumes nothing and has to stay last, or it would hide the
  // keyword rules. For `package a.b;` the keyword pushes "semicolon" with "package" on top;
  // "package" reads `a.b`, pops by default at ";" and leaves that to "semicolon". A "#pop" inside
  // Push replaces the current state. Bracketed conditions use this to alternate: an operand turns
  // "preproc-expr-in-parenthesis" into "preproc-expr-chain", an operator turns it back, and
  // anything else pops to the closing bracket.
  return Rules{
      {"root", {
          Include("spaces"),
          Include("meta"),
          {R"((?:package)\b)", KeywordNamespace, Push("semicolon", "package")},
          {R"((?:import)\b)", KeywordNamespace, Push("semicolon", "import")},
          {R"((?:using)\b)", KeywordNamespace, Push("semicolon", "using")},
          {R"((?:extern|private)\b)", KeywordDeclaration},
          {R"((?:abstract)\b)", KeywordDeclaration, Push("abstract")},
          {R"((?:class|interface)\b)", KeywordDeclaration, Push("class")},
          {R"((?:enum)\b)", KeywordDeclaration, Push("enum")},
          {R"((?:typedef)\b)", KeywordDeclaration, Push("typedef")},
          {R"((?=.))", Text, Push("expr-statement")},
      }},
      {"spaces", {
          {R"(\s+)", Text},
          {R"(//[^\n\r]*)", CommentSingle},
          {R"(/\*.*?\*/)", CommentMultiline},
          {R"((#)(if|elseif|else|end|error)\b)", CommentPreproc, MutatorFunc(haxePreProcMutator)},
      }},
      {"package", {
          Include("spaces"),
          {kIdent, NameNamespace},
          {R"(\.)", Punctuation, Push("import-ident")},
          Default(Pop(1)),
      }},
      {"import", {
          Include("spaces"),
          {kIdent, NameNamespace},
          {R"(\*)", Keyword},
          {R"(\.)", Punctuation, Push("import-ident")},
          Default(Pop(1)),
      }},
      {"import-ident", {
          Include("spaces"),
          {R"(\*)", Keyword, Pop(1)},
          {kIdent, NameNamespace, Pop(1)},
      }},
      {"using", {
          Include("spaces"),
          {kIdent, NameNamespace},
          {R"(\.)", Punctuation, Push("import-ident")},
          Default(Pop(1)),
      }},
      {"preproc-error", {
          {R"(\s+)", CommentPreproc},
          {R"(')", LiteralStringSingle, Push("#pop", "string-single")},
          {R"(")", LiteralStringDouble, Push("#pop", "string-double")},
          Default(Pop(1)),
      }},
      {"preproc-expr", {
          {R"(\s+)", CommentPreproc},
          {R"(\!)", CommentPreproc},
          {R"(\()", CommentPreproc, Push("#pop", "preproc-parenthesis")},
          {kIdent, CommentPreproc, Pop(1)},
          {kFloatDot, LiteralNumberFloat},
          {kFloatExp, LiteralNumberFloat},
          {kFloatFracExp, LiteralNumberFloat},
          {kFloatFrac, LiteralNumberFloat},
          {kFloatPoint, LiteralNumberFloat},
          {kHex, LiteralNumberHex},
          {kInteger, LiteralNumberInteger},
          {R"(')", LiteralStringSingle, Push("#pop", "string-single")},
          {R"(")", LiteralStringDouble, Push("#pop", "string-double")},
      }},
      {"preproc-parenthesis", {
          {R"(\s+)", CommentPreproc},
          {R"(\))", CommentPreproc, Pop(1)},
          Default(Push("preproc-expr-in-parenthesis")),
      }},
      {"preproc-expr-chain", {
          {R"(\s+)", CommentPreproc},
          {kOperator, CommentPreproc, Push("#pop", "preproc-expr-in-parenthesis")},
          Default(Pop(1)),
      }},
      {"preproc-expr-in-parenthesis", {
          {R"(\s+)", CommentPreproc},
          {R"(\!)", CommentPreproc},
          {R"(\()", CommentPreproc, Push("#pop", "preproc-expr-chain", "preproc-parenthesis")},
          {kIdent, CommentPreproc, Push("#pop", "preproc-expr-chain")},
          {kFloatDot, LiteralNumberFloat, Push("#pop", "preproc-expr-chain")},
          {kFloatExp, LiteralNumberFloat, Push("#pop", "preproc-expr-chain")},
          {kFloatFracExp, LiteralNumberFloat, Push("#pop", "preproc-expr-chain")},
          {kFloatFrac, LiteralNumberFloat, Push("#pop", "preproc-expr-chain")},
          {kFloatPoint, LiteralNumberFloat, Push("#pop", "preproc-expr-chain")},
          {kHex, LiteralNumberHex, Push("#pop", "preproc-expr-chain")},
          {kInteger, LiteralNumberInteger, Push("#pop", "preproc-expr-chain")},
          {R"(')", LiteralStringSingle, Push("#pop", "preproc-expr-chain", "string-single")},
          {R"(")", LiteralStringDouble, Push("#pop", "preproc-expr-chain", "string-double")},
      }},
      {"meta", {
          Include("spaces"),
          {R"(@)", NameDecorator, Push("meta-body", "meta-ident", "meta-colon")},
      }},
      {"meta-colon", {
          Include("spaces"),
          {R"(:)", NameDecorator, Pop(1)},
          Default(Pop(1)),
      }},
      {"meta-ident", {
          Include("spaces"),
          {kIdent, NameDecorator, Pop(1)},
      }},
      {"meta-body", {
          Include("spaces"),
          {R"(\()", NameDecorator, Push("#pop", "meta-call")},
          Default(Pop(1)),
      }},
      {"meta-call", {
          Include("spaces"),
          {R"(\))", NameDecorator, Pop(1)},
          Default(Pop(1), Push("meta-call-sep"), Push("expr")),
      }},
      {"meta-call-sep", {
          Include("spaces"),
          {R"(\))", NameDecorator, Pop(1)},
          {R"(,)", Punctuation, Push("#pop", "meta-call")},
      }},
      {"bracket-open", {
          Include("spaces"),
          {R"(\{)", Punctuation, Pop(1)},
      }},
      {"bracket-close", {
          Include("spaces"),
          {R"(\})", Punctuation, Pop(1)},
      }},
      {"comma", {
          Include("spaces"),
          {R"(,)", Punctuation, Pop(1)},
      }},
      {"colon", {
          Include("spaces"),
          {R"(:)", Punctuation, Pop(1)},
      }},
      {"semicolon", {
          Include("spaces"),
          {R"(;)", Punctuation, Pop(1)},
      }},
      {"optional-semicolon", {
          Include("spaces"),
          {R"(;)", Punctuation, Pop(1)},
          Default(Pop(1)),
      }},
      {"ident", {
          Include("spaces"),
          {kIdent, Name, Pop(1)},
      }},
      {"parenthesis-open", {
          Include("spaces"),
          {R"(\()", Punctuation, Pop(1)},
      }},
      {"parenthesis-close", {
          Include("spaces"),
          {R"(\))", Punctuation, Pop(1)},
      }},
  };
}

}  // namespace haxe

namespace {

Rules haxeRules() {
  // The parts refer to each other's states: "root" pushes "class" and "meta-call" pushes "expr",
  // neither of which TopLevelRules defines. The lexer therefore needs the merged set.
  Rules rules = haxe::TopLevelRules();
  rules.merge(haxe::DeclarationRules());
  rules.merge(haxe::TypeRules());
  rules.merge(haxe::ExpressionRules());
  return rules;
}

}  // namespace

void initHaxe(internal::Registry& r) {
  // DotAll lets a block comment run over line breaks; the line comment rule excludes them
  // explicitly and still ends with its line.
  Haxe = r.Register(MustNewLexer(
      Config{.Name = "Haxe",
             .Aliases = {"hx", "haxe", "hxsl"},
             .Filenames = {"*.hx", "*.hxsl"},
             .MimeTypes = {"text/haxe", "text/x-haxe", "text/x-hx"},
             .DotAll = true},
      haxeRules));
}

}  // namespace tintel::lexers::h
