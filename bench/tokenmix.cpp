// Benchmark helper (not part of the product): the token mix of a file, so
// that a corpus file which is mostly one token (a whole file taken for a
// comment, say) is caught before it flatters a benchmark.
//
//   tokenmix LEXER FILE   ->  one line per token type: bytes, spans, name;
//                             the most bytes first
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "lexers/lexers.h"
#include "tintel/err.h"

int main(int argc, char** argv) {
  using namespace tintel;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s LEXER FILE\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 2;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  const std::string text = buf.str();
  const Lexer* lexer = lexers::Get(argv[1]);
  if (!lexer) {
    std::fprintf(stderr, "no lexer %s\n", argv[1]);
    return 2;
  }
  struct Count {
    std::size_t bytes = 0, spans = 0;
  };
  std::map<int64_t, Count> mix;
  try {
    auto it = lexer->Tokenise(nullptr, text);
    if (!it) {
      std::fprintf(stderr, "%s\n", it.error().Message.c_str());
      return 1;
    }
    for (Token t = (*it)(); !t.IsEOF(); t = (*it)()) {
      Count& c = mix[t.Type.value];
      c.bytes += t.Value.size();
      ++c.spans;
    }
  } catch (const Fault& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  std::vector<std::pair<int64_t, Count>> rows(mix.begin(), mix.end());
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a.second.bytes > b.second.bytes; });
  for (const auto& [type, c] : rows)
    std::printf("%zu %zu %s\n", c.bytes, c.spans, TokenType(type).String().c_str());
  return 0;
}
