#pragma once
// The backtracking regular-expression engine of the system: a thin layer over
// the 32-bit PCRE2 library, so subjects and offsets are code points. This is
// the only place that knows PCRE2.
//
// Patterns are written in the system's syntax; they are parsed (tree.h),
// rewritten (rewrite.h) and adapted to PCRE2's syntax (adapt.h) before they
// are compiled here, the last step of the engine.
#include <atomic>
#include <bitset>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::memory {
class Lease;
}

namespace platform::regex {

class ItemProbe;
class ParsedPattern;
class Memo;
struct Callouts;
enum class Remember : uint8_t;  // adapt.h

// The engine's answers on one item of the syntax, each compiled as a probe
// of its own and cached for the process: what every parse for the engine
// is handed (tree.h).
const ItemProbe& EngineProbe();

// Rewrites a pattern of the system's syntax into PCRE2 syntax; the error
// for a pattern that the engine refuses or that cannot be read.
std::expected<std::string, std::string> Adapt(std::string_view pattern);

// Work bounds for one match attempt. A match that exceeds them counts as no
// match. They stop patterns that backtrack exponentially on hostile input.
// A match that hits the match limit or the machine-code stack is tried once
// more with bounds in proportion to the text from its position on, so that
// a literal of some million characters (one step of work per character,
// some 32 bytes of stack per repetition) gives the same result as a short
// one; the interpreter, which serves only where machine code fails, keeps
// the fixed bounds (its backtracking takes some 350 bytes per repetition).
inline constexpr uint32_t kMatchLimit = 2'000'000;
inline constexpr uint32_t kDepthLimit = 2'000'000;
inline constexpr std::size_t kJitStackBytes = 64u << 20;
inline constexpr uint32_t kMatchLimitPerCodePoint = 16;
inline constexpr std::size_t kJitStackBytesPerCodePoint = 64;
inline constexpr std::size_t kMaxJitStackBytes = std::size_t{1} << 30;

// The time a caller's match attempts may still take. A step of PCRE2's
// match limit is no bound on time: one step may scan the rest of the text
// (`\s+` tried after each step of a lazy `(?:.|\n)*?`), so a million
// steps can take a minute. A match of a pattern whose steps may scan far
// (Pattern::scansPerStep) given a deadline therefore first runs with a
// small step limit, scaled down as the text from its position grows
// (Deadline::firstTryWork steps times code points); one that needs more, or more
// than the library's limit, is run again on a second compilation of its
// pattern that calls back and looks at the deadline at every tick (below),
// which stops it within a millisecond or so of the deadline. It calls back
// just before each part that may scan far (scan.h), or, where that is
// not known, before every item, which makes that form some two to ten
// times slower; only long matches of such patterns pay for it. A pattern
// whose steps cost a bounded amount is tried again on its own code, its
// time bounded by the larger step limit.
class Deadline {
 public:
  virtual ~Deadline() = default;
  // Whether the time is up; reads the clock (microseconds in a sandbox).
  virtual bool Passed() = 0;
  // Steps times code points a first try may take: the caller's whole time
  // divided by some 32 ns, so that a first try that scans the rest of the
  // text at each step (some 0.3 ns a character) takes 1 % of it at most.
  uint64_t firstTryWork = uint64_t{1} << 26;
};
inline constexpr uint32_t kMinFirstTryLimit = 128;
inline constexpr int64_t kNanosPerFirstTryWork = 8;

// A count that a thread of its own advances every millisecond while some
// caller has entered (TickerEnter). Whoever must look at a clock often
// compares it with the tick it saw last, which costs one load, and reads
// the clock only when it has moved: reading one costs tens of nanoseconds
// (the coarse wall clock) to microseconds (a thread's processor time, a
// system call), where a match attempt takes tens of nanoseconds. With no
// caller inside, the thread wakes every 20 ms.
namespace detail {
extern std::atomic<uint32_t> ticks;
}
inline uint32_t Tick() { return detail::ticks.load(std::memory_order_relaxed); }
// Makes the ticking thread, once; the first TickerEnter does it otherwise.
// A service calls it at start, where a thread that cannot be made is a
// fault of start-up (std::system_error) rather than of a request.
void StartTicker();
void TickerEnter();
void TickerLeave();

class Pattern {
 public:
  // Compiles a pattern (UTF-8, system syntax). The error is the engine's
  // message with the offset at which it stopped. Without `jit` the machine
  // code is made by JitCompile, before the first match.
  static std::expected<std::unique_ptr<Pattern>, std::string> Compile(std::string_view pattern,
                                                                      bool jit = true);
  // The same for a pattern as Rewritten gives it, anchored where the match
  // is tried (\G before it): a lexer's rule, whose facts (facts.h) are
  // read from the same tree when its state is first entered. Its work bound
  // is read then too (LearnScans): until then it counts as a pattern whose
  // steps may scan far, as most rules of a lexer are never tried.
  // Its look-aheads remember where they failed (Matcher), and, when the
  // caller reads no group but the whole match's, where they held.
  static std::expected<std::unique_ptr<Pattern>, std::string> CompileAnchored(
      const ParsedPattern& rewritten, bool jit = true, bool readsGroups = true);
  // Reads where the steps of a pattern compiled by CompileAnchored may scan
  // far, from the tree it was compiled from; before its first match.
  void LearnScans(const ParsedPattern& rewritten);
  ~Pattern();
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;

  // Capturing groups of the pattern (group 0 not counted).
  uint32_t CaptureCount() const { return captures_; }

  // Compiles a pattern already in PCRE2 syntax, as Adapt gives it.
  static std::expected<std::unique_ptr<Pattern>, std::string> CompileAdapted(
      const std::string& adapted, bool jit = true);

  // Makes the machine code of a pattern compiled without it; once. Matching
  // without it runs the interpreter, with the same results.
  void JitCompile();

  void* code() const { return code_; }
  bool jit() const { return jit_; }
  // The form that calls back to look at the deadline (see Deadline), compiled
  // on its first need; null if that fails. Safe to call from any thread.
  void* guardedCode() const;
  bool guardedJit() const { return guardedJit_; }
  // Whether one step of the match limit may scan far (scan.h): only
  // such a pattern's first try with a deadline gets the small step limit.
  bool scansPerStep() const { return scansPerStep_; }
  // Whether its look-aheads remember the states of their search (Matcher).
  bool remembers() const { return remembering_ != nullptr; }
  // Matched by its machine code, without callouts.
  bool plain() const { return plain_; }

 private:
  Pattern() = default;
  static std::expected<std::unique_ptr<Pattern>, std::string> compile(const std::string& adapted,
                                                                      bool jit, bool scansPerStep);
  static std::expected<std::unique_ptr<Pattern>, std::string> compileRewritten(
      const ParsedPattern& rewritten, std::string_view prefix, bool jit, bool readScans,
      Remember remember);
  void* code_ = nullptr;  // pcre2_code_32
  uint32_t captures_ = 0;
  bool jit_ = false;
  bool plain_ = false;
  bool jitTried_ = false;
  bool anchored_ = false;  // compiled with \G before it
  std::string adapted_;  // what the guarded form is compiled from, with a
                         // callout before every item, unless it is written
                         // from the rewritten pattern with callouts just
                         // before the nodes that begin at lookAt_: most
                         // patterns never need the guarded form.
  std::string rewritten_;
  std::vector<uint32_t> lookAt_;
  // Its memo points as written into it (for the guarded form, and the
  // matcher's callouts); null for most patterns, which have none.
  friend class Matcher;
  struct Remembering;
  std::unique_ptr<const Remembering> remembering_;
  bool scansPerStep_ = true;
  mutable std::once_flag guardOnce_;
  mutable void* guarded_ = nullptr;
  mutable bool guardedJit_ = false;
};

// The match-data block of one caller (one per tokenising call): holds the
// offsets of the last match. Not shared between threads.
//
// It also holds what the look-aheads of a remembering pattern (Pattern::
// remembers) learnt of the subject (memo.h): the states of their search
// from which every way on failed, and those from which one held. Coming back to such a
// state, a search fails there, or holds, at once, so that a look-ahead that
// read to the last closer of a comment after every function's name reads
// each part of the text once, not once per name. What it learnt holds for
// one subject: it is forgotten when the subject's place or length changes,
// and by Remember, which a caller that matches a new text in the same
// place must call.
class Matcher {
 public:
  // `subjectSize`: the length of the longest subject it will match, when
  // known, so that a long one's traces on the thread's stack go with it.
  // Its groups grow to those of a pattern with more than `maxCaptures`.
  explicit Matcher(uint32_t maxCaptures, std::size_t subjectSize = 0);
  ~Matcher();
  Matcher(const Matcher&) = delete;
  Matcher& operator=(const Matcher&) = delete;

  // Searches for the first match at or after `pos`. False on no match and on
  // an engine error (a work bound hit). The subject must be valid code points.
  // With a deadline, a match that runs past it stops there (TimedOut).
  bool Match(const Pattern& p, std::u32string_view subject, std::size_t pos,
             Deadline* deadline = nullptr);
  // The last match was stopped by its deadline.
  bool TimedOut() const { return last_ == kTimedOut; }
  // Forgets what the look-aheads learnt; with `on` false they learn nothing
  // until it is called again (to compare the tokens with and without it).
  // What they learn from now on is charged to `lease` (platform/budget.h), which may
  // refuse it; null for none.
  void Remember(bool on, memory::Lease* lease = nullptr) {
    remember_ = on;
    lease_ = lease;
    if (memo_) forget();
  }
  // Makes [start, end) the last match, for a pattern without groups whose
  // match was found without the engine (Outlook::WholeRunEnd).
  void SetMatch(std::size_t start, std::size_t end);

  static constexpr std::size_t kUnset = ~std::size_t{0};
  // Start and end of group i of the last match, kUnset when it took no part.
  std::size_t Start(uint32_t i) const { return i < pairs_ ? ovector_[2 * i] : kUnset; }
  std::size_t End(uint32_t i) const { return i < pairs_ ? ovector_[2 * i + 1] : kUnset; }

  // The PCRE2 result code of the last match (for tests of the bounds).
  int LastResult() const { return last_; }
  // The last match ended in an engine error (a work bound hit), not in a
  // match or a plain miss.
  bool EngineError() const { return last_ < 0 && last_ != kNoMatch; }
  static constexpr int kNoMatch = -1;
  static constexpr int kTimedOut = -37;  // the code a deadline's callout ends a match with

 private:
  void grow(uint32_t pairs);
  // Grows the data to the groups of p and matches again; out of line, so
  // that Match's own path keeps its registers.
  [[gnu::noinline]] bool matchWithRoom(const Pattern& p, std::u32string_view subject, std::size_t pos,
                                       Deadline* deadline);
  // The try itself; `callouts`, those of a remembering pattern, already
  // set for the thread (a callout data block, pattern.cpp).
  bool attempt(const Pattern& p, std::u32string_view subject, std::size_t pos, Deadline* deadline,
               Callouts* callouts, bool jit);
  // A try in the interpreter, or of a remembering pattern.
  [[gnu::noinline]] bool matchOther(const Pattern& p, std::u32string_view subject, std::size_t pos,
                                    Deadline* deadline);
  int retryWithLargerBounds(int rc, const Pattern& p, const void* subject, std::size_t length,
                            std::size_t pos, uint32_t firstLimit, Deadline* deadline, bool& hit,
                            Callouts* callouts);
  void forget();

  void* data_ = nullptr;                  // pcre2_match_data_32
  const std::size_t* ovector_ = nullptr;  // PCRE2_UNSET is ~0, as kUnset
  uint32_t pairs_ = 0;
  int last_ = 0;
  void* stack_ = nullptr;  // pcre2_jit_stack_32 for long matches, made on need
  std::size_t stackBytes_ = 0;
  memory::Lease* stackLease_ = nullptr;  // what the stack is charged to, if anything
  bool longSubject_ = false;             // the thread's stack may be deep in use
  bool remember_ = true;
  memory::Lease* lease_ = nullptr;   // what the memo is charged to
  std::unique_ptr<Memo> memo_;       // made on the first remembering pattern
};

// Checks that the linked PCRE2 counts steps of its match limit where
// regex/scan.cpp reads that it does (each repetition of a group gone back
// into, each character of a lazy "."), so that the step limit bounds the
// time of a try whose steps it reads as bounded: measured on a few shapes
// under a falling limit, once. Throws std::runtime_error naming the shape
// that costs fewer steps than it reads. A service calls it at start.
void CheckStepCounting();

// Match attempts in this process whose first try hit a work bound, whatever
// the retry then gave (for tests that show ordinary text never does).
uint64_t BoundHits();

// The linked PCRE2 reads "{,n}" as literal text (as the system's syntax
// does); later PCRE2 versions read it as a quantifier.
bool BraceCommaIsLiteral();

}  // namespace platform::regex
