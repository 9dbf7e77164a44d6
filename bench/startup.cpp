// Start-up cost (not part of the product): the time to register the whole
// catalogue and load the styles, as every process pays it once, and the
// time the first render of a text then takes for the lexer's own set-up.
//
//   startup [LEXER]
#include <chrono>
#include <cstdio>

#include "lexers/lexers.h"
#include "styles/styles.h"
#include "tintel/wrappers.h"

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  const auto us = [](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
  };
  const auto t0 = Clock::now();
  const auto& lexers = tintel::lexers::Registry().Lexers();
  const auto t1 = Clock::now();
  const auto& style = tintel::styles::Get("monokailight");
  (void)style;
  const auto t2 = Clock::now();
  const tintel::Lexer* lexer = tintel::lexers::Get(argc > 1 ? argv[1] : "python");
  if (!lexer) return 1;
  auto it = lexer->Tokenise(nullptr, "x = 1\n");
  if (!it) return 1;
  while ((*it)().Type != tintel::EOFType) {
  }
  const auto t3 = Clock::now();
  std::printf("lexers %zu registered in %.0f us, styles in %.0f us, first use of %s %.0f us\n",
              lexers.size(), us(t1 - t0), us(t2 - t1), lexer->Config().Name.c_str(), us(t3 - t2));
  return 0;
}
