// Token streams of the engine with its shortcuts (first characters, line
// starts, required characters, remembered matches) and without them, where
// every rule is tried at every position, and those a sink is handed
// (TokeniseInto, the formatter's path), and those with the shortcuts under
// the service's budget, where a long try is run again past a first small
// step limit: they must be the same, byte for byte, on any text. Not part of the tests (the old path is slow on long
// texts); run over the corpus, source trees and the fuzz corpora.
//
//   sametokens [--fuzz] [--lexer NAME] PATH...
// A path may be a folder (read recursively). Each file is lexed with the
// lexer the registry matches for its name (files with none are skipped),
// with NAME, or with --fuzz as the lexer fuzz target reads its inputs: the
// first two bytes pick the lexer and the rest is the text.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lexers/lexers.h"
#include "platform/utf8.h"
#include "tintel/tintel.h"

namespace {

using namespace tintel;

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The budget of the comparison: the plain path may take long.
constexpr WorkBudget kUnbounded{std::chrono::hours(1), std::chrono::nanoseconds(0)};

// The tokens, or the fault's text in place of them; lexed under `budget`.
// `overBudget`, where given, is set when the call used it up.
std::string lexAll(const Lexer& l, std::string_view text, bool shortcuts, std::vector<Token>& out,
                   const WorkBudget& budget = kUnbounded, bool* overBudget = nullptr) {
  SetFirstCharFilter(shortcuts);
  SetWorkBudget(budget);
  out.clear();
  try {
    auto tokens = Tokenise(l, nullptr, text);
    if (!tokens) return "error: " + tokens.error().Message;
    out = std::move(*tokens);
  } catch (const BudgetExceeded& e) {
    if (overBudget) *overBudget = true;
    return std::string("fault: ") + e.what();
  } catch (const Fault& f) {
    return std::string("fault: ") + f.what();
  }
  return {};
}

// Records what TokeniseInto hands on, as the tokens it stands for.
class Recorder : public TokenSink {
 public:
  explicit Recorder(std::vector<Token>& out) : out_(out) {}
  void Take(TokenType type, std::string_view value) override {
    out_.push_back({type, std::string(value)});
  }
  void TakeCodePoints(TokenType type, std::u32string_view value) override {
    std::string utf8;
    platform::utf8::AppendUTF8(utf8, value);
    out_.push_back({type, std::move(utf8)});
  }

 private:
  std::vector<Token>& out_;
};

std::string lexInto(const Lexer& l, std::string_view text, std::vector<Token>& out) {
  out.clear();
  Recorder record(out);
  try {
    if (auto done = TokeniseInto(l, nullptr, text, record); !done)
      return "error: " + done.error().Message;
  } catch (const Fault& f) {
    return std::string("fault: ") + f.what();
  }
  return {};
}

// A stream of tokens by the name of the path that made it, with its fault.
struct Stream {
  const char* name;
  const std::vector<Token>& tokens;
  const std::string& fault;
};

// Whether the two are the same; else says where they part.
bool same(const Stream& a, const Stream& b, const std::filesystem::path& path, const Lexer& l) {
  if (a.fault == b.fault && a.tokens == b.tokens) return true;
  std::size_t at = 0;
  while (at < a.tokens.size() && at < b.tokens.size() && a.tokens[at] == b.tokens[at]) ++at;
  const auto token = [at](const Stream& s) {
    return at < s.tokens.size() ? s.tokens[at].GoString() : std::string("end");
  };
  std::printf("DIFFER %s (%s) at token %zu: %s %s%s, %s %s%s\n", path.c_str(),
              l.Config().Name.c_str(), at, a.name, token(a).c_str(), a.fault.c_str(), b.name,
              token(b).c_str(), b.fault.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  bool fuzz = false;
  const Lexer* forced = nullptr;
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--fuzz") {
      fuzz = true;
    } else if (arg == "--lexer" && i + 1 < argc) {
      forced = lexers::Get(argv[++i]);
      if (!forced) {
        std::fprintf(stderr, "sametokens: no lexer %s\n", argv[i]);
        return 2;
      }
    } else if (std::filesystem::is_directory(arg)) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(arg))
        if (e.is_regular_file()) files.push_back(e.path());
    } else {
      files.emplace_back(arg);
    }
  }
  const auto& all = lexers::Registry().Lexers();
  std::size_t compared = 0, differ = 0, bytes = 0;
  std::size_t overBudget = 0;
  std::vector<Token> plain, fast, sunk, served;
  for (const auto& path : files) {
    std::string text = readFile(path);
    const Lexer* l = forced;
    if (fuzz) {
      if (text.size() < 2) continue;
      const std::size_t pick = (std::size_t{static_cast<unsigned char>(text[0])} << 8 |
                                static_cast<unsigned char>(text[1])) %
                               (all.size() + 1);
      l = pick < all.size() ? all[pick] : lexers::Fallback();
      text.erase(0, 2);
    } else if (!l) {
      l = lexers::Registry().Match(path.filename().string());
    }
    if (!l) continue;
    const std::string plainFault = lexAll(*l, text, false, plain);
    const std::string fastFault = lexAll(*l, text, true, fast);
    const std::string sunkFault = lexInto(*l, text, sunk);
    // Under the service's budget a long try runs first with a small step
    // limit, and again past it: with larger bounds, on the form that looks
    // at the deadline, or in the interpreter. A text that uses up that
    // budget has nothing to compare there.
    bool over = false;
    const std::string servedFault = lexAll(*l, text, true, served, kDefaultWorkBudget, &over);
    ++compared;
    bytes += text.size();
    overBudget += over;
    // One difference is told per text, the path the formatter takes first.
    const Stream shortcuts{"shortcuts", fast, fastFault};
    if (!same({"handed on", sunk, sunkFault}, {"iterated", fast, fastFault}, path, *l) ||
        !same({"plain", plain, plainFault}, shortcuts, path, *l) ||
        (!over && !same(shortcuts, {"at the service's budget", served, servedFault}, path, *l)))
      ++differ;
  }
  SetFirstCharFilter(true);
  std::printf("%zu texts (%zu bytes) compared, %zu differ; %zu used up the service's budget\n",
              compared, bytes, differ, overBudget);
  return differ ? 1 : 0;
}
