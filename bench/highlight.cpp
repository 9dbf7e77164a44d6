// Benchmark driver (not part of the product): highlights a file with a named
// lexer and style to standard output along the render endpoint's path
// (coalescer, HTML formatter), so that whole-process timings of peers and
// ours compare like with like.
//
//   highlight LEXER STYLE FILE [--classes]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "formatters/html/html.h"
#include "lexers/lexers.h"
#include "styles/styles.h"
#include "tintel/err.h"

int main(int argc, char** argv) {
  using namespace tintel;
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s LEXER STYLE FILE [--classes]\n", argv[0]);
    return 2;
  }
  const bool classes = argc > 4 && std::string(argv[4]) == "--classes";
  std::ifstream in(argv[3], std::ios::binary | std::ios::ate);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[3]);
    return 2;
  }
  // One allocation for the text, as a server holding a request body would.
  std::string text(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));

  const Lexer* lexer = lexers::Get(argv[1]);
  if (!lexer) lexer = lexers::Fallback();
  // Lexed whole first, as the service does, so that a failure leaves no
  // output; then written a piece at a time as it is made.
  html::TokenList tokens(std::move(text));
  try {
    // Joined as the list takes them, as the service does.
    html::TokenList::Joiner join(tokens);
    if (auto done = TokeniseInto(*lexer, nullptr, tokens.Text(), join); !done) {
      std::fprintf(stderr, "%s\n", done.error().Message.c_str());
      return 1;
    }
  } catch (const Fault& e) {
    // A text over the work budget, or a lexer that faults: reported, so that
    // a comparison shows the failed cell instead of a crash or nothing.
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  const auto formatter = html::New(html::WithClasses(classes), html::Standalone(classes));
  auto pieces = formatter.Stream(styles::Get(argv[2]), std::move(tokens));
  for (std::string piece; pieces.Next(piece); piece.clear())
    if (std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size()) return 1;
  return 0;
}
