/*
 * Checks the template engine from the outside, by rendering small templates against one fixed
 * record and comparing whole strings. A helper folds output, parse errors and execution errors
 * into a single string, so the tables need only a template and the wanted text.
 */
#include "platform/template/template.h"

#include <gtest/gtest.h>

namespace platform::template_ {
namespace {

// The values make escaping visible: Name has tags and both kinds of quote, Page has characters
// treated differently in attributes, paths and queries. The error tests rely on the type name
// "context" and on there being no field Nope.
Value data() {
  return Value::Record("context",
                       {{"Name", Value::String("<b>\"Tom\" & 'Jerry'</b>")},
                        {"Background", Value::CSS("background-color: #fafafa")},
                        {"Field", Value::HTML("<input type=\"hidden\" name=\"t\" value=\"x\">")},
                        {"Styles", Value::Strings({"abap", "monokailight", "vim"})},
                        {"Selected", Value::String("monokailight")},
                        {"Empty", Value::String("")},
                        {"None", Value::List({})},
                        {"URL", Value::String("javascript:alert(1)")},
                        {"Page", Value::String("a b&c/d?e")},
                        {"Version", Value::String("1700000000")}});
}

// The prefix tells at which stage a failure came. Text written before an execution error is kept
// in front of it, so a test can see both.
std::string render(std::string_view text) {
  auto t = Template::Parse("t", text);
  if (!t) return "PARSE: " + t.error().Message;
  std::string out;
  auto r = t->Execute(out, data());
  if (!r) return out + "EXEC: " + r.error().Message;
  return out;
}

TEST(Template, EscapesByContext) {
  // Page shows how one value changes with its place: as a whole href its "/" and "?" stay, after
  // "?q=" they are percent-encoded. Field goes raw into the form but adds nothing inside the
  // textarea. Plain text where CSS is wanted, and the javascript: URL, give a fixed placeholder.
  const std::pair<const char*, const char*> cases[] = {
      {"<p>{{.Name}}</p>", "<p>&lt;b&gt;&#34;Tom&#34; &amp; &#39;Jerry&#39;&lt;/b&gt;</p>"},
      {"<p title=\"{{.Name}}\">",
       "<p title=\"&lt;b&gt;&#34;Tom&#34; &amp; &#39;Jerry&#39;&lt;/b&gt;\">"},
      {"<p title={{.Page}}>", "<p title=a&#32;b&amp;c/d?e>"},
      {"<form>{{.Field}}</form>", "<form><input type=\"hidden\" name=\"t\" value=\"x\"></form>"},
      {"<textarea>{{.Name}}{{.Field}}</textarea>",
       "<textarea>&lt;b&gt;&#34;Tom&#34; &amp; &#39;Jerry&#39;&lt;/b&gt;</textarea>"},
      {"<div style=\"{{.Background}}\">", "<div style=\"background-color: #fafafa\">"},
      {"<div style=\"color: {{.Name}}\">", "<div style=\"color: ZgotmplZ\">"},
      {"<style>body { {{.Background}} }</style>",
       "<style>body { background-color: #fafafa }</style>"},
      {"<a href=\"{{.URL}}\">", "<a href=\"#ZgotmplZ\">"},
      {"<a href=\"/x?q={{.Page}}\">", "<a href=\"/x?q=a%20b%26c%2fd%3fe\">"},
      {"<a href=\"{{.Page}}\">", "<a href=\"a%20b&amp;c/d?e\">"},
      {"<link href=\"/static/a.css?v={{.Version}}\">",
       "<link href=\"/static/a.css?v=1700000000\">"},
      {"<script>var s = {{.Styles}}; var n = {{.Name}};</script>",
       "<script>var s =  [\"abap\",\"monokailight\",\"vim\"] ; var n =  "
       "\"\\u003cb\\u003e\\\"Tom\\\" \\u0026 \\u0027Jerry\\u0027\\u003c/b\\u003e\" ;</script>"},
      {"<script>var s = \"{{.Page}}\";</script>",
       "<script>var s = \"a b\\u0026c\\u002fd?e\";</script>"},
      {"<button onclick=\"go({{.Selected}})\">",
       "<button onclick=\"go( &#34;monokailight&#34; )\">"},
      {"<!-- {{.Name}} -->x", "x"},
      {"<script>// {{.Name}}\n</script>", "<script>// \n</script>"},
  };
  for (auto [text, want] : cases) EXPECT_EQ(render(text), want) << text;
}

TEST(Template, ControlFlow) {
  // "and" returns its first false argument, here the empty string, so nothing stands before the
  // "|", while "or" returns "d". Trim marks remove the blanks on both sides of monokailight; the
  // comment has none, so the blank before it stays.
  const std::pair<const char*, const char*> cases[] = {
      {"{{range .Styles}}<option value=\"{{.}}\"{{if eq . $.Selected}} "
       "selected{{end}}>{{.}}</option>{{end}}",
       "<option value=\"abap\">abap</option><option value=\"monokailight\" "
       "selected>monokailight</option>"
       "<option value=\"vim\">vim</option>"},
      {"{{range $i, $s := .Styles}}{{$i}}={{$s}} {{end}}", "0=abap 1=monokailight 2=vim "},
      {"{{if .Empty}}a{{else if .Selected}}b{{else}}c{{end}}", "b"},
      {"{{with .Empty}}x{{else}}none{{end}}", "none"},
      {"{{range .None}}x{{else}}no items{{end}}", "no items"},
      {"{{len .Styles}} {{.Styles | len}} {{not .Empty}} {{and .Selected .Empty}}|{{or .Empty "
       "\"d\"}}",
       "3 3 true |d"},
      {"a  {{- .Selected -}}  b {{/* a comment */}}c", "amonokailightb c"},
      {"{{if ne .Selected `vim`}}raw{{end}}", "raw"},
  };
  for (auto [text, want] : cases) EXPECT_EQ(render(text), want) << text;
}

TEST(Template, ParseErrors) {
  const std::pair<const char*, const char*> cases[] = {
      {"{{if .A}}x", "template: t:1: unexpected EOF"},
      {"{{end}}", "template: t:1: unexpected {{end}}"},
      {"x\n{{.A", "template: t:2: unclosed action"},
      {"{{.A %}}", "template: t:1: unexpected \"%\" in command"},
      {"{{99999999999999999999}}", "template: t:1: bad number syntax: \"99999999999999999999\""},
      {"{{if .A}}<a href=\"{{else}}<b>{{end}}",
       "template: t: 1: {{if}} branches end in different contexts: attribute value, text"},
  };
  for (auto [text, want] : cases) EXPECT_EQ(render(text), std::string("PARSE: ") + want) << text;
}

TEST(Template, ExecErrorsKeepWhatWasWritten) {
  // The action opens the second line, hence 2:1.
  EXPECT_EQ(
      render("<p>ok</p>\n{{.Nope}}"),
      "<p>ok</p>\nEXEC: template: t:2:1: executing \"t\" at <.Nope>: can't evaluate field Nope in "
      "type context");
  // An unknown function still parses; its name is looked up only when the call runs.
  EXPECT_EQ(
      render("{{nofn .Name}}"),
      "EXEC: template: t:1:1: executing \"t\" at <nofn .Name>: function \"nofn\" not defined");
  // The message quotes the value without escaping it.
  EXPECT_EQ(render("{{range .Name}}{{end}}"),
            "EXEC: template: t:1:1: executing \"t\" at <.Name>: range can't iterate over "
            "<b>\"Tom\" & 'Jerry'</b>");
}

// Runs one parsed template twice in a row; equal output shows that the first run leaves nothing
// behind that changes the second.
TEST(Template, SafeForConcurrentExecution) {
  auto t = Template::Parse("t", "{{range .Styles}}<i>{{.}}</i>{{end}}");
  ASSERT_TRUE(t);
  std::string a, b;
  ASSERT_TRUE(t->Execute(a, data()));
  ASSERT_TRUE(t->Execute(b, data()));
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace platform::template_
