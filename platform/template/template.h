#pragma once
// HTML templates with contextual escaping. A template is parsed once; the
// parse also works out, for every action, whether it lands in HTML text, an
// attribute, a URL, CSS or a script, and fixes the escaping for it. Only
// values marked trusted for the context (CSS, HTML) go in unescaped.
//
// Syntax: {{.Field}}, {{$.Field}}, {{.}}, {{if P}}..{{else if P}}..{{else}}..{{end}},
// {{range P}}..{{else}}..{{end}}, {{range $i, $v := P}}, {{with P}}..{{end}},
// functions eq, ne, not, and, or, len, pipes "|", "quoted" and `raw` texts,
// integers, true and false, {{/* comments */}}, and "{{-" / "-}}" to trim
// the blanks beside an action.
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "platform/template/value.h"
#include "platform/err.h"

namespace platform::template_ {

struct Tree;

class Template {
 public:
  // Parses and analyses the text; errors read "template: NAME:LINE: ...".
  static std::expected<Template, platform::Err> Parse(std::string name, std::string_view text);

  // Appends the output to `out`. On an error the output written so far
  // stays; the error reads "template: NAME:LINE:COL: executing ...".
  std::expected<void, platform::Err> Execute(std::string& out, const Value& data) const;

  const std::string& Name() const;

 private:
  std::shared_ptr<const Tree> tree_;
};

}  // namespace platform::template_
