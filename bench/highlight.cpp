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
#include "platform/memory.h"
#include "styles/styles.h"
#include "tintel/err.h"
#include "tintel/wrappers.h"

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
  auto it = Coalesce(lexer)->Tokenise(nullptr, text);
  if (!it) {
    std::fprintf(stderr, "%s\n", it.error().Message.c_str());
    return 1;
  }
  std::string out;
  platform::memory::ReserveLarge(out, text.size() * 16 + 4096);  // as the render endpoint does
  const auto formatter = html::New(html::WithClasses(classes), html::Standalone(classes));
  try {
    if (auto st = formatter.Format(out, styles::Get(argv[2]), std::move(*it)); !st) {
      std::fprintf(stderr, "%s\n", st.error().Message.c_str());
      return 1;
    }
  } catch (const Fault& e) {
    // A text over the work budget, or a lexer that faults: reported, so that
    // a comparison shows the failed cell instead of a crash or nothing.
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
