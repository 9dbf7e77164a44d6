// Steady-state time of the render path (lexers built, many calls in one
// process, as in the service): each file is highlighted REPS times after one
// warm-up call, and the median of its calls is printed in microseconds.
//
//   steady STYLE REPS LEXER FILE [LEXER FILE ...]
// prints one line per file: LEXER FILE MEDIAN_US BYTES_OUT
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formatters/html/html.h"
#include "lexers/lexers.h"
#include "styles/styles.h"
#include "tintel/err.h"

namespace {

using namespace tintel;

// The service's path: the tokens joined into the list as they come, then
// the HTML written piece by piece. Returns the size of the HTML, or -1.
long highlightOnce(const Lexer& lexer, const Style& style, const std::string& text) {
  html::TokenList tokens{std::string(text)};
  try {
    html::TokenList::Joiner join(tokens);
    if (auto done = TokeniseInto(lexer, nullptr, tokens.Text(), join); !done) return -1;
  } catch (const Fault&) {
    return -1;
  }
  const auto formatter = html::New(html::WithClasses(false), html::Standalone(false));
  auto pieces = formatter.Stream(style, std::move(tokens));
  long size = 0;
  for (std::string piece; pieces.Next(piece); piece.clear()) size += static_cast<long>(piece.size());
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || (argc - 3) % 2 != 0) {
    std::fprintf(stderr, "usage: %s STYLE REPS LEXER FILE [LEXER FILE ...]\n", argv[0]);
    return 2;
  }
  const Style& style = styles::Get(argv[1]);
  const int reps = std::max(1, std::atoi(argv[2]));
  for (int a = 3; a + 1 < argc; a += 2) {
    std::ifstream in(argv[a + 1], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", argv[a + 1]);
      return 2;
    }
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const Lexer* lexer = lexers::Get(argv[a]);
    if (!lexer) lexer = lexers::Fallback();
    long size = highlightOnce(*lexer, style, text);
    std::vector<double> times;
    for (int r = 0; r < reps; ++r) {
      const auto start = std::chrono::steady_clock::now();
      size = highlightOnce(*lexer, style, text);
      times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    std::printf("%s %s %.1f %ld\n", argv[a], argv[a + 1], times[times.size() / 2], size);
    std::fflush(stdout);
  }
  return 0;
}
