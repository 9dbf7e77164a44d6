// Throughput of the highlighting path per language over the corpus that
// bench/corpus builds: tokenise only, tokenise + coalesce + HTML with inline
// styles (the render endpoint's path), and tokenise + HTML with classes.
// Reports MB/s and each benchmark's own peak resident memory: the text is
// read when its benchmark starts, and the peak is reset then.
//
//   bench/corpus build/corpus && build/bench/tokenise_bench [--benchmark_filter=python]
// The corpus folder can be given as TINTEL_CORPUS.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "formatters/html/html.h"
#include "lexers/lexers.h"
#include "styles/styles.h"
#include "tintel/wrappers.h"

namespace {

using namespace tintel;

struct Input {
  const char* lang;   // corpus file prefix
  const char* lexer;  // registry name
  const char* ext;
};

constexpr Input kInputs[] = {
    {"python", "python", "py"},
    {"c", "c", "h"},
    {"cpp", "cpp", "hpp"},
    {"shell", "bash", "sh"},
    {"perl", "perl", "pm"},
    {"ruby", "ruby", "rb"},
    {"rust", "rust", "rs"},
    {"json", "json", "json"},
    {"css", "css", "css"},
    {"html", "html", "html"},
    {"javascript", "javascript", "js"},
    {"go", "go", "go"},
    {"erlang", "erlang", "erl"},
    {"lua", "lua", "lua"},
    {"markdown", "markdown", "md"},
    {"makefile", "make", "mk"},
    {"sql", "sql", "sql"},
    {"yaml", "yaml", "yaml"},
    {"xml", "xml", "xml"},
    {"typescript", "typescript", "ts"},
};

std::string corpusDir() {
  const char* dir = std::getenv("TINTEL_CORPUS");
  return dir ? dir : "build/corpus";
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buf;
  buf << in.rdbuf();
  return buf.str();
}

// A line such as "VmHWM:  1234 kB" of /proc/self/status, in MB.
double statusMB(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0)
      return std::strtod(line.c_str() + key.size() + 1, nullptr) / 1024;
  return 0;
}

// Starts a new peak: what earlier benchmarks freed goes back to the system,
// and the kernel's high-water mark drops to what is resident now. Gives that.
double resetPeakMB() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  return statusMB("VmRSS");
}

enum class Mode { Tokenise, Unfiltered, Inline, Classes };

void run(benchmark::State& state, const Lexer* lexer, const std::string& path, Mode mode) {
  const double baseMB = resetPeakMB();
  const std::string text = readFile(path);
  const auto coalesced = Coalesce(lexer);
  const Style& style = styles::Get("monokailight");
  const auto formatter =
      html::New(html::WithClasses(mode == Mode::Classes), html::Standalone(mode == Mode::Classes));
  std::size_t outBytes = 0;
  SetFirstCharFilter(mode != Mode::Unfiltered);
  for (auto _ : state) {
    try {
      if (mode == Mode::Tokenise || mode == Mode::Unfiltered) {
        auto it = lexer->Tokenise(nullptr, text);
        std::size_t n = 0;
        for (Token t = (*it)(); !t.IsEOF(); t = (*it)()) n += t.Value.size();
        benchmark::DoNotOptimize(n);
      } else {
        std::string out;
        auto it = coalesced->Tokenise(nullptr, text);
        (void)formatter.Format(out, style, std::move(*it));
        outBytes = out.size();
        benchmark::DoNotOptimize(out);
      }
    } catch (const Fault& e) {
      // Over the work budget: the row says so instead of the run ending.
      state.SkipWithError(e.what());
      break;
    }
  }
  SetFirstCharFilter(true);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  // The process before the benchmark (lexers and styles built so far) and
  // its peak while the benchmark ran, text included.
  state.counters["base_rss_MB"] = baseMB;
  state.counters["peak_rss_MB"] = statusMB("VmHWM");
  state.counters["input_MB"] = static_cast<double>(text.size()) / 1e6;
  if (outBytes) state.counters["output_MB"] = static_cast<double>(outBytes) / 1e6;
}

void registerAll() {
  for (const Input& in : kInputs) {
    const Lexer* lexer = lexers::Get(in.lexer);
    if (!lexer) continue;
    for (const char* size : {"1mb", "10mb"}) {
      const std::string path = corpusDir() + "/" + in.lang + "-" + size + "." + in.ext;
      if (!std::filesystem::exists(path)) continue;
      const std::string base = std::string(in.lang) + "/" + size;
      benchmark::RegisterBenchmark((base + "/tokenise").c_str(), run, lexer, path, Mode::Tokenise)
          ->Unit(benchmark::kMillisecond);
      // The same without the first-character rule filter, to show what it saves.
      benchmark::RegisterBenchmark((base + "/tokenise_unfiltered").c_str(), run, lexer, path,
                                   Mode::Unfiltered)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((base + "/html_inline").c_str(), run, lexer, path, Mode::Inline)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((base + "/html_classes").c_str(), run, lexer, path,
                                   Mode::Classes)
          ->Unit(benchmark::kMillisecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  registerAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
