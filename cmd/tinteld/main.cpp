// tinteld: the highlighting web service.
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "lexers/lexers.h"
#include "platform/httpserver/log.h"
#include "platform/httpserver/server.h"
#include "platform/memory.h"
#include "platform/regex/pattern.h"
#include "service.h"
#include "stowa/appended.h"
#include "stowa/box.h"
#include "styles/styles.h"
#include "vorka-hcl/hcl.h"
#include "vorka/vorka.h"

namespace {

// Start-up faults end the process before it serves, with status 2.
[[noreturn]] void startupFault(const std::exception& e, const std::string& more = "") {
  platform::log::Flush();
  std::fprintf(stderr, "%s\n%s", e.what(), more.c_str());
  std::exit(2);
}

// Every connection holds a descriptor: the common soft limit of 1,024 would
// let a thousand idle clients lock every other one out.
void raiseDescriptorLimit() {
  rlimit lim{};
  if (getrlimit(RLIMIT_NOFILE, &lim) != 0 || lim.rlim_cur >= lim.rlim_max) return;
  lim.rlim_cur = lim.rlim_max;
  setrlimit(RLIMIT_NOFILE, &lim);
}

// The connection time-outs, a minute each. TINTELD_TIMEOUT_MS, which no
// option offers, sets them all for the tests that watch them act.
platform::httpserver::Timeouts timeouts() {
  platform::httpserver::Timeouts t;
  if (const char* ms = std::getenv("TINTELD_TIMEOUT_MS"); ms && *ms) {
    const std::chrono::milliseconds each{std::strtoll(ms, nullptr, 10)};
    if (each.count() > 0) t = {.Head = each, .Body = each, .Send = each};
  }
  return t;
}

tintel::Err serve(const std::string& bind, tinteld::Chain chain, platform::memory::Budget& budget) {
  auto server =
      platform::httpserver::Server::Listen(bind, std::move(chain.Serve), std::move(chain.Hooks));
  if (!server) return server.error();
  (*server)->SetTimeouts(timeouts());
  (*server)->SetBudget(&budget);
  return (*server)->Serve();
}

}  // namespace

int main() {
  // A reader of standard error that has gone must not end the service:
  // writes then fail, and the log loses its lines.
  signal(SIGPIPE, SIG_IGN);
  raiseDescriptorLimit();
  // Buffers up to the largest threshold glibc takes (bodies, texts, code
  // points and HTML of texts up to about two megabytes) come from the heaps,
  // where the next render finds them mapped already; renders mark themselves
  // busy, and once they have stopped for a moment the free memory goes back
  // to the system (platform::memory::Busy). Larger buffers come from mmap
  // and go back when freed. Left to itself glibc would raise the threshold
  // as it goes and trim the heaps only at their top, so a burst of large
  // renders would leave hundreds of megabytes behind.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
  // One heap for all threads: a buffer freed by one render is there for the
  // next on any thread, the whole heap is trimmed at rest (a heap of a
  // thread's own keeps its top), and no further heap reserves its 64 MB of
  // address space, which counts where the address space is limited.
  mallopt(M_ARENA_MAX, 1);
  try {
    stowa::appendedBoxes();
    tintel::lexers::Init();
    tintel::styles::Init();
    tinteld::StartUp();
  } catch (const stowa::BoxNotFound& e) {
    // Most often a binary copied away from the source tree it was built in.
    startupFault(e, e.Searched() +
                        "To run it away from its source tree, append the boxes \"templates\" and "
                        "\"static\" to it as the README's recipe for a self-contained binary "
                        "shows.\n");
  } catch (const std::exception& e) {
    startupFault(e);
  }
  platform::log::Flush();

  struct CLI {
    vorka::ConfigFlag Config;
    std::string Bind;
    std::string CSRFKey;
    static void describe(platform::introspect::Describer<CLI>& d) {
      INTROSPECT_FIELD(d, Config, R"(help:"Load configuration." placeholder:"FILE")");
      INTROSPECT_FIELD(d, Bind, R"(help:"HTTP bind address." default:"127.0.0.1:8080")");
      INTROSPECT_FIELD(d, CSRFKey, R"(help:"CSRF key." default:"")");
    }
  };
  CLI cli;
  auto ctx = vorka::Parse(&cli, {vorka::Configuration(vorka::hcl::Loader, {})});

  platform::log::Print("Starting");
  // The threads the service needs are made now, and the memory it has for
  // requests is what the limits leave once they and start-up are counted:
  // what clients hold later changes neither.
  try {
    platform::memory::StartTrimming();
    platform::regex::StartTicker();
    platform::regex::CheckStepCounting();
  } catch (const std::exception& e) {
    startupFault(e);
  }
  // Connection threads, as many render workers, and the small renders' own.
  const unsigned threads = platform::httpserver::Server::Threads();
  platform::memory::Budget budget(tinteld::RenderBudget(threads));
  // Under a tight limit the threads' stacks can leave nothing for requests,
  // and a service started so would answer no one: it says so instead.
  constexpr std::size_t kLeastBudget = std::size_t{1} << 20;
  if (budget.Total() < kLeastBudget) {
    platform::log::Flush();
    std::fprintf(stderr,
                 "tinteld: its limits leave %zu KiB of memory for requests once the stacks of its "
                 "%u threads are counted, and it needs at least %zu KiB: raise the limit on its "
                 "address space or memory, or run it on fewer CPUs\n",
                 budget.Total() >> 10, threads, kLeastBudget >> 10);
    return 2;
  }
  auto chain = tinteld::NewHandler({.CSRFKey = cli.CSRFKey, .Budget = &budget});
  if (!chain) {
    platform::log::Flush();
    ctx->FatalIfErrorf(vorka::Err(chain.error().Message));
    return 1;
  }
  tintel::Err err = serve(cli.Bind, std::move(*chain), budget);
  platform::log::Flush();
  ctx->FatalIfErrorf(vorka::Err(err.Message));
  return 1;
}
