// Every registered lexer, picked by the first two bytes, tokenises the rest
// through the coalescer; the tokens must cover the text exactly, and the
// HTML formatter must take them with inline styles and with classes. The
// engine's tokens with its shortcuts (which rules it passes over without
// trying them) must be those it gives with every rule tried everywhere.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formatters/html/html.h"
#include "lexers/lexers.h"
#include "platform/utf8.h"
#include "styles/styles.h"
#include "tintel/tintel.h"
#include "tintel/wrappers.h"

namespace {

[[noreturn]] void fail(const char* what, const tintel::Lexer& l) {
  std::fprintf(stderr, "%s: %s\n", l.Config().Name.c_str(), what);
  std::abort();
}

// As the catalogue test reads it: a lexer that ensures a final newline may
// add one; a wrapper may leave that to the lexer it wraps.
bool covers(const tintel::Lexer& l, std::string_view text, const std::string& got) {
  const std::string want = platform::utf8::Repair(text);
  if (got == want) return true;
  return l.Config().EnsureNL && (want.empty() || want.back() != '\n') && got == want + "\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const auto& lexers = tintel::lexers::Registry().Lexers();
  const auto& names = tintel::styles::Names();
  const std::size_t pick = (std::size_t{data[0]} << 8 | data[1]) % (lexers.size() + 1);
  // One past the end stands for the fallback lexer.
  const tintel::Lexer* lexer = pick < lexers.size() ? lexers[pick] : tintel::lexers::Fallback();
  const tintel::Style& style = tintel::styles::Get(names[data[1] % names.size()]);
  const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);

  auto coalesced = tintel::Coalesce(lexer);
  try {
    // The coalescer would hide a difference in where tokens split.
    auto fast = tintel::Tokenise(*lexer, nullptr, text);
    tintel::SetFirstCharFilter(false);
    struct On {
      ~On() { tintel::SetFirstCharFilter(true); }
    } on;
    auto plain = tintel::Tokenise(*lexer, nullptr, text);
    if (fast.has_value() != plain.has_value() || (fast && *fast != *plain))
      fail("the shortcuts change the tokens", *lexer);
  } catch (const tintel::BudgetExceeded&) {
    // Every rule tried everywhere may cost more than its budget.
  } catch (const tintel::Fault& e) {
    fail(e.what(), *lexer);
  }
  try {
    auto tokens = tintel::Tokenise(*coalesced, nullptr, text);
    if (!tokens) return 0;  // an error is a reply, not a fault
    std::string got;
    for (const tintel::Token& t : *tokens) got += t.Value;
    if (!covers(*lexer, text, got)) fail("tokens do not cover the text", *lexer);

    for (bool classes : {false, true}) {
      auto it = coalesced->Tokenise(nullptr, text);
      if (!it) fail("second tokenising failed", *lexer);
      auto f = classes ? tintel::html::New(tintel::html::WithClasses(true),
                                           tintel::html::Standalone(true))
                       : tintel::html::New();
      std::string out;
      if (!f.Format(out, style, std::move(*it))) fail("formatting failed", *lexer);
    }
  } catch (const tintel::BudgetExceeded&) {
    // The bound on a call's work, doing its job; -timeout catches a call
    // that runs on regardless.
    return 0;
  } catch (const tintel::Fault& e) {
    fail(e.what(), *lexer);
  }
  return 0;
}
