#pragma once
// Patterns compiled as the engine compiles a lexer's rule, as written and
// rewritten, and their matches as text: for the tests that compare the two.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/regex/adapt.h"
#include "platform/regex/pattern.h"

namespace platform::regex::testing {

inline std::unique_ptr<Pattern> CompileOrFail(const std::string& adapted) {
  auto p = Pattern::CompileAdapted(adapted);
  EXPECT_TRUE(p) << adapted << ": " << (p ? "" : p.error());
  return p ? std::move(*p) : nullptr;
}

// The pattern anchored as a lexer's rule is, as written (no rewrite) and
// as the engine compiles it.
inline std::unique_ptr<Pattern> AsWritten(std::string_view p) {
  return CompileOrFail(
      Adapt(ParsedPattern("\\G(?:" + std::string(p) + ")", EngineProbe())).value());
}
inline std::unique_ptr<Pattern> AsCompiled(std::string_view p) {
  return CompileOrFail(Adapt("\\G(?:" + std::string(p) + ")").value());
}

// The last match of a matcher and the span of each of its first `groups`
// groups, as text ("none" or "error" for no match).
inline std::string Spans(const Matcher& m, bool matched, uint32_t groups) {
  if (!matched) return m.EngineError() ? "error" : "none";
  std::string out;
  for (uint32_t i = 0; i <= groups; ++i)
    out += m.Start(i) == Matcher::kUnset
               ? " -"
               : " " + std::to_string(m.Start(i)) + "-" + std::to_string(m.End(i));
  return out;
}

// The match of a pattern at pos and every group's span.
inline std::string MatchAt(const Pattern& p, std::u32string_view text, std::size_t pos) {
  Matcher m(p.CaptureCount());
  return Spans(m, m.Match(p, text, pos), p.CaptureCount());
}

}  // namespace platform::regex::testing
