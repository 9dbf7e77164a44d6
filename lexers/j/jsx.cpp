/*
 * Lexes JavaScript with embedded markup by extending a table from javascriptStates(). It does not
 * read the shared JavascriptRules, so it does not depend on initJavascript having run.
 */
#include "lexers/j/j.h"
#include "tintel/tintel.h"

namespace tintel::lexers::j {

const Lexer* JSX = nullptr;

namespace {

Rules jsxRules() {
  // The JavaScript states in a table of this lexer's own, markup first.
  Rules rules = javascriptStates();
  std::vector<Rule>& root = rules.at("root");
  // Placed ahead of the operator rule, so that "<div" opens a tag instead of giving a lone <.
  root.insert(root.begin(), Include("jsx"));
  // In <a b={c}>, "<a" enters "tag", "b=" enters "attr" and { enters "expression". The } returns
  // to "attr", whose Default drops to "tag" without consuming anything, and > ends the tag. Push()
  // stacks "expression" again, so inner braces must close first.
  rules.insert({
      {"jsx", {
          {R"((<)([\w]+))", ByGroups(Punctuation, NameTag), Push("tag")},
          {R"((<)(/)([\w]+)(>))", ByGroups(Punctuation, Punctuation, NameTag, Punctuation)},
      }},
      {"tag", {
          {R"(\s+)", Text},
          {R"(([\w]+\s*)(=)(\s*))", ByGroups(NameAttribute, Operator, Text), Push("attr")},
          {R"([{}]+)", Punctuation},
          {R"([\w\.]+)", NameAttribute},
          {R"((/?)(\s*)(>))", ByGroups(Punctuation, Text, Punctuation), Pop(1)},
      }},
      {"attr", {
          {R"({)", Punctuation, Push("expression")},
          {R"(".*?")", LiteralString, Pop(1)},
          {R"('.*?')", LiteralString, Pop(1)},
          Default(Pop(1)),
      }},
      {"expression", {
          {R"({)", Punctuation, Push()},
          {R"(})", Punctuation, Pop(1)},
          Include("root"),
      }},
  });
  return rules;
}

}  // namespace

void initJSX(internal::Registry& r) {
  JSX = r.Register(MustNewLexer(
      Config{.Name = "react",
             .Aliases = {"jsx", "react"},
             .Filenames = {"*.jsx", "*.react"},
             .MimeTypes = {"text/jsx", "text/typescript-jsx"},
             .DotAll = true},
      jsxRules));
}

}  // namespace tintel::lexers::j
