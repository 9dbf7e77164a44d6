#define PCRE2_CODE_UNIT_WIDTH 32
#include "platform/regex/pattern.h"

#include <pcre2.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "platform/budget.h"
#include "platform/regex/adapt.h"
#include "platform/regex/memo.h"
#include "platform/regex/rewrite.h"
#include "platform/regex/scan.h"
#include "platform/regex/tree.h"
#include "platform/utf8.h"

namespace platform::regex {
namespace {

constexpr uint32_t kCompileOptions = PCRE2_UTF | PCRE2_UCP | PCRE2_ALT_CIRCUMFLEX;
// Patterns are matched only where they start (\G), so PCRE2's start-up
// optimisations buy nothing, and one of them costs a lot: before matching, it
// scans ahead for a character the match requires, which for `^"""...` or
// `^#if\s+0` tried at every position reads far into the text each time.
constexpr uint32_t kMatchOptions = kCompileOptions | PCRE2_NO_START_OPTIMIZE;

std::u32string codePoints(std::string_view s) {
  std::u32string out;
  utf8::AppendCodePoints(out, s);
  return out;
}

std::string errorText(int code) {
  PCRE2_UCHAR buf[256];
  const int n = pcre2_get_error_message(code, buf, 256);
  std::string out;
  for (int k = 0; k < n; ++k) utf8::Append(out, buf[k]);
  return out;
}

pcre2_compile_context* compileContext() {
  static pcre2_compile_context* ctx = [] {
    auto* c = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(c, PCRE2_NEWLINE_LF);
    return c;
  }();
  return ctx;
}

pcre2_code* compileAdapted(const std::string& adapted, uint32_t options, int& error,
                           PCRE2_SIZE& offset) {
  const std::u32string cp = codePoints(adapted);
  // The decoder gives only valid code points (U+FFFD for what is not one),
  // so the library need not check them again.
  return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(cp.data()), cp.size(),
                       options | PCRE2_NO_UTF_CHECK, &error, &offset, compileContext());
}

// Each thread has its own match context with the work bounds and its own
// JIT stack: the default 32 KiB stack fails on long string literals.
struct ThreadContext {
  pcre2_match_context* match = nullptr;
  pcre2_jit_stack* stack = nullptr;

  ThreadContext() {
    match = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(match, kMatchLimit);
    pcre2_set_depth_limit(match, kDepthLimit);
    stack = pcre2_jit_stack_create(32 * 1024, kJitStackBytes, nullptr);
    if (stack) pcre2_jit_stack_assign(match, nullptr, stack);
  }
  // The match limit now set, changed only when another is wanted.
  uint32_t limit = kMatchLimit;
  void setLimit(uint32_t l) {
    if (l == limit) return;
    pcre2_set_match_limit(match, l);
    limit = l;
  }
  ~ThreadContext() {
    pcre2_jit_stack_free(stack);
    pcre2_match_context_free(match);
  }
  // A fresh stack for one that matches over a long subject may have filled:
  // the pages a match touches stay with the thread otherwise, some 50 bytes
  // per code point of a long literal.
  void renewStack() {
    pcre2_jit_stack_free(stack);
    stack = pcre2_jit_stack_create(32 * 1024, kJitStackBytes, nullptr);
    pcre2_jit_stack_assign(match, nullptr, stack);
  }
};

// Subjects from this length up may leave the thread's stack deep in use:
// the matcher made for one renews it at its end.
constexpr std::size_t kLongSubject = 16 * 1024;

ThreadContext& threadContext() {
  thread_local ThreadContext ctx;
  return ctx;
}

bool isBoundHit(int rc) {
  return rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT ||
         rc == PCRE2_ERROR_HEAPLIMIT;
}

std::atomic<uint64_t> boundHits{0};

// An item compiled alone, anchored at both ends, under the given flags.
std::expected<std::unique_ptr<Pattern>, std::string> compileItem(std::string_view item,
                                                                 bool caseless, bool dotAll) {
  std::string p = caseless ? (dotAll ? "\\A(?is)(?:" : "\\A(?i)(?:") : (dotAll ? "\\A(?s)(?:" : "\\A(?:");
  p += item;
  p += ")\\z";
  return Pattern::Compile(p);
}

class Probe final : public ItemProbe {
 public:
  std::optional<std::bitset<128>> AsciiMembers(std::string_view item, bool caseless,
                                               bool dotAll) const override {
    std::string key = caseless ? (dotAll ? "is" : "i") : (dotAll ? "s" : "");
    key += ':';
    key += item;
    std::lock_guard lock(mu_);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    std::optional<std::bitset<128>> members;
    if (auto p = compileItem(item, caseless, dotAll)) {
      members.emplace();
      Matcher m((*p)->CaptureCount());
      for (char32_t c = 0; c < 128; ++c)
        if (m.Match(**p, std::u32string_view(&c, 1), 0)) members->set(c);
    }
    cache_.emplace(std::move(key), members);
    return members;
  }

  bool Matches(std::string_view item, bool caseless, bool dotAll, char32_t c) const override {
    auto p = compileItem(item, caseless, dotAll);
    if (!p) return true;
    Matcher m((*p)->CaptureCount());
    return m.Match(**p, std::u32string_view(&c, 1), 0);
  }

 private:
  mutable std::mutex mu_;
  mutable std::map<std::string, std::optional<std::bitset<128>>, std::less<>> cache_;
};

// The engine's form of a rewritten pattern, or why there is none: PCRE2's
// own message for what it refuses as written, else where the reader
// stopped.
std::expected<std::string, std::string> adapted(const ParsedPattern& rewritten,
                                                Remember remember = Remember::kNo) {
  if (!rewritten.tree()) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = compileAdapted(std::string(rewritten.Text()), kMatchOptions, error, offset);
    if (!code) return std::unexpected(errorText(error));
    pcre2_code_free(code);
  }
  return Adapt(rewritten, remember);
}

}  // namespace

const ItemProbe& EngineProbe() {
  static const Probe probe;
  return probe;
}

std::expected<std::string, std::string> Adapt(std::string_view pattern) {
  return adapted(Rewritten(pattern, EngineProbe()));
}

std::expected<std::unique_ptr<Pattern>, std::string> Pattern::Compile(std::string_view pattern,
                                                                      bool jit) {
  // The work bound is read from the pattern as rewritten, in the system's
  // syntax, before the adapter spells its word boundaries and classes out.
  return compileRewritten(Rewritten(pattern, EngineProbe()), "", jit, true, Remember::kNo);
}

std::expected<std::unique_ptr<Pattern>, std::string> Pattern::CompileAnchored(
    const ParsedPattern& rewritten, bool jit, bool readsGroups) {
  return compileRewritten(rewritten, "\\G", jit, false,
                          readsGroups ? Remember::kFailures : Remember::kFailuresAndHolds);
}

struct Pattern::Remembering {
  MemoPoints points;
  Remember form = Remember::kNo;
  std::vector<Follow> follows;  // by loop
};

std::expected<std::unique_ptr<Pattern>, std::string> Pattern::compileRewritten(
    const ParsedPattern& rewritten, std::string_view prefix, bool jit, bool readScans,
    Remember remember) {
  const std::expected<std::string, std::string> form = adapted(rewritten, remember);
  if (!form) return std::unexpected(form.error());
  auto p = compile(std::string(prefix) + *form, jit, true);
  if (!p) return p;
  (*p)->anchored_ = !prefix.empty();
  if (remember != Remember::kNo && !rewritten.Memo().empty()) {
    auto r = std::make_unique<Remembering>(rewritten.Memo(), remember);
    // As the adapter reads them for the form it writes.
    for (const MemoPoints::Loop& l : r->points.loops)
      r->follows.push_back(ClosersFollowedBy(*rewritten.tree(), l));
    (*p)->remembering_ = std::move(r);
    (*p)->plain_ = false;
  }
  if (readScans) (*p)->LearnScans(rewritten);
  return p;
}

void Pattern::LearnScans(const ParsedPattern& rewritten) {
  const ScanReading scans = ReadScans(*rewritten.tree());  // read: adapted
  scansPerStep_ = scans.scans;
  // Where the steps that may scan far are known, the guarded form looks at
  // the deadline just before them, not before every item.
  if (scans.scans && !scans.everywhere) {
    rewritten_ = std::string(rewritten.Text());
    lookAt_.clear();
    for (const Node* n : scans.points) lookAt_.push_back(n->begin);
  }
}

std::expected<std::unique_ptr<Pattern>, std::string> Pattern::CompileAdapted(
    const std::string& adapted, bool jit) {
  return compile(adapted, jit, MayScanPerStep(adapted, EngineProbe()));
}

std::expected<std::unique_ptr<Pattern>, std::string> Pattern::compile(const std::string& adapted,
                                                                      bool jit, bool scansPerStep) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = compileAdapted(adapted, kMatchOptions, error, offset);
  if (!code) return std::unexpected(errorText(error));
  std::unique_ptr<Pattern> p(new Pattern());
  p->code_ = code;
  p->adapted_ = adapted;
  p->scansPerStep_ = scansPerStep;
  pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &p->captures_);
  if (jit) p->JitCompile();
  return p;
}

void Pattern::JitCompile() {
  if (jitTried_) return;
  jitTried_ = true;
  // Without JIT every match runs in the interpreter, which gives the same
  // results, only slower.
  jit_ = pcre2_jit_compile(static_cast<pcre2_code*>(code_), PCRE2_JIT_COMPLETE) == 0;
  plain_ = jit_ && !remembering_;
}

void* Pattern::guardedCode() const {
  std::call_once(guardOnce_, [this] {
    int error = 0;
    PCRE2_SIZE offset = 0;
    // A pattern too large for the library with its callbacks goes without
    // them: its long matches are then bounded by steps alone, as before.
    pcre2_code* code = nullptr;
    if (rewritten_.empty()) {
      code = compileAdapted(adapted_, kMatchOptions | PCRE2_AUTO_CALLOUT, error, offset);
    } else {
      const ParsedPattern parsed(rewritten_, EngineProbe());
      const std::vector<const Node*> looks = NodesAt(*parsed.tree(), lookAt_);
      const Remembering none;
      const Remembering& r = remembering_ ? *remembering_ : none;
      code =
          compileAdapted((anchored_ ? "\\G" : "") + AdaptWithLooks(parsed, looks, r.points, r.form),
                         kMatchOptions, error, offset);
    }
    if (!code) return;
    guardedJit_ = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
    guarded_ = code;
  });
  return guarded_;
}

Pattern::~Pattern() {
  pcre2_code_free(static_cast<pcre2_code*>(code_));
  pcre2_code_free(static_cast<pcre2_code*>(guarded_));
}

// The callout data of a try: its deadline, for the callouts of a guarded
// form, and what the look-aheads of a remembering pattern learn.
struct Callouts {
  Deadline* deadline = nullptr;
  uint32_t seen = Tick();
  bool timedOut = false;
  Memo* memo = nullptr;  // null when they do not
  const Pattern* pattern = nullptr;
  Memo::Table* table = nullptr;
  const MemoPoints* points = nullptr;
  const std::vector<Follow>* follows = nullptr;  // of points' loops

  // Before every run of the engine on the try (the first, each with larger
  // bounds, the interpreter's): a run that stopped at its bounds left
  // states open, which the next would take for states it came through.
  void fresh() {
    if (memo) table = &memo->Try(pattern);
  }
};

Matcher::Matcher(uint32_t maxCaptures, std::size_t subjectSize)
    : longSubject_(subjectSize >= kLongSubject) {
  static_assert(sizeof(PCRE2_SIZE) == sizeof(std::size_t) && PCRE2_UNSET == Matcher::kUnset);
  grow(maxCaptures + 1);
}

void Matcher::grow(uint32_t pairs) {
  pcre2_match_data_free(static_cast<pcre2_match_data*>(data_));
  pairs_ = pairs;
  data_ = pcre2_match_data_create(pairs_, nullptr);
  ovector_ = pcre2_get_ovector_pointer(static_cast<pcre2_match_data*>(data_));
}

Matcher::~Matcher() {
  // The tokenising call is over: what it left on this thread's stack goes.
  if (longSubject_) threadContext().renewStack();
  pcre2_jit_stack_free(static_cast<pcre2_jit_stack*>(stack_));
  if (stackLease_) stackLease_->Release(stackBytes_);
  pcre2_match_data_free(static_cast<pcre2_match_data*>(data_));
}

static_assert(Matcher::kNoMatch == PCRE2_ERROR_NOMATCH);
static_assert(Matcher::kTimedOut == PCRE2_ERROR_CALLOUT);

namespace {

// The step limit of a first try with a deadline: small where one step may
// scan far, that is where much text follows the position.
// The text left is rounded to a power of two, within a factor of two: the
// limit changes seldom, and the thread's context is set only when it does.
uint32_t firstTryLimit(const Deadline& deadline, std::size_t left) {
  const uint64_t limit = deadline.firstTryWork >> (std::bit_width(left | 1) - 1);
  return static_cast<uint32_t>(std::clamp<uint64_t>(limit, kMinFirstTryLimit, kMatchLimit));
}

// The state of a loop's callout, its level's length read from the groups.
MemoState memoState(const pcre2_callout_block& b, std::size_t loop, const Callouts& c) {
  const MemoPoints::Loop& l = c.points->loops[loop];
  std::size_t length = 0;
  if (l.level) {
    if (l.level >= b.capture_top) return {};
    const PCRE2_SIZE from = b.offset_vector[2 * l.level], to = b.offset_vector[2 * l.level + 1];
    if (from == PCRE2_UNSET || to < from) return {};
    length = to - from;
  }
  return c.memo->State(*c.table, loop, l, (*c.follows)[loop], b.current_position, length);
}

// A line's callouts (adapt.h): its guard, read whether the memo learns or
// not; without a memo the rest of the line is tried as written.
int onLine(const pcre2_callout_block& b, std::size_t point, uint32_t kind, Callouts& c) {
  const MemoPoints::Line& line = c.points->lines[point - c.points->loops.size()];
  const std::size_t at = b.current_position;
  switch (kind) {
    case kOnCallout: {
      const std::u32string_view s(reinterpret_cast<const char32_t*>(b.subject), b.subject_length);
      return (c.memo ? c.memo->LineFilled(line, at) : LineFilled(s, line, at, LineEnd(s, at))) ? 1
                                                                                              : 0;
    }
    case kEnterCallout:
      return c.memo && !c.memo->Enter(*c.table, c.memo->LineState(point, at).bits) ? 1 : 0;
    default:  // kLeaveCallout
      return c.memo && c.memo->Leave(*c.table, c.memo->LineState(point, at).bits) ? 0 : 1;
  }
}

// A look at the deadline: a count of calls would be no bound on time
// either, as one item may scan the rest of the text.
bool timedOut(Callouts& c) {
  if (!c.deadline) return false;
  const uint32_t tick = Tick();
  if (tick == c.seen) return false;
  c.seen = tick;
  return c.timedOut = c.deadline->Passed();
}

// Called at the callouts of a try. The deadline's, and a memo point's,
// which looks at the deadline too (the body's runs after one are given no
// look of their own: adapt.cpp). A memo point's: 0 goes on, 1 fails there.
int onCallout(pcre2_callout_block* b, void* data) {
  auto& c = *static_cast<Callouts*>(data);
  const uint32_t n = b->callout_number;
  if (timedOut(c)) return Matcher::kTimedOut;  // ends the match with this code
  if (n == 0 || n == 255) return 0;
  if (n == kHeldCallout) {
    if (c.memo) c.memo->Held(*c.table);
    return 0;
  }
  const std::size_t point = (n - 2) / 3;
  const uint32_t kind = (n - 2) % 3;
  const MemoPoints& points = *c.points;
  if (point >= points.loops.size()) return onLine(*b, point, kind, c);
  const MemoState state = c.memo ? memoState(*b, point, c) : MemoState{};
  // Unknown, the search runs as the pattern without callouts does: it
  // tries what follows the loop and the repetition, and the last
  // alternative fails. Nowhere, neither can match.
  switch (kind) {
    case kEnterCallout:
      if (state.what != MemoState::kKnown) return state.what == MemoState::kNowhere ? 1 : 0;
      return c.memo->Enter(*c.table, state.bits) ? 0 : 1;
    case kLeaveCallout:
      if (state.what != MemoState::kKnown) return 1;
      return c.memo->Leave(*c.table, state.bits) ? 0 : 1;
    default:  // kOnCallout: a state of a body known by its closers, found known
      if (state.what != MemoState::kKnown) return 1;
      return c.memo->Holds(*c.table, state.bits) ? 0 : 1;
  }
}

}  // namespace

bool Matcher::matchWithRoom(const Pattern& p, std::u32string_view subject, std::size_t pos,
                            Deadline* deadline) {
  grow(p.CaptureCount() + 1);
  return Match(p, subject, pos, deadline);
}

void Matcher::forget() { memo_.reset(); }

bool Matcher::matchOther(const Pattern& p, std::u32string_view subject, std::size_t pos,
                         Deadline* deadline) {
  if (!p.remembers()) return attempt(p, subject, pos, deadline, nullptr, p.jit());
  // The callouts are set even where nothing is learnt: without them the
  // last alternative of a remembering loop would go on to (*ACCEPT).
  Callouts callouts{deadline};
  callouts.points = &p.remembering_->points;
  callouts.follows = &p.remembering_->follows;
  if (remember_) {
    if (memo_ && !memo_->Of(subject)) forget();
    if (!memo_) memo_ = std::make_unique<Memo>(subject, lease_);
    callouts.memo = &*memo_;
    callouts.pattern = &p;
  }
  pcre2_match_context* ctx = threadContext().match;
  pcre2_set_callout(ctx, onCallout, &callouts);
  const bool matched = attempt(p, subject, pos, deadline, &callouts, p.jit());
  pcre2_set_callout(ctx, nullptr, nullptr);
  return matched;
}

bool Matcher::Match(const Pattern& p, std::u32string_view subject, std::size_t pos,
                    Deadline* deadline) {
  // Most tries run machine code without callouts: one test sends the rest
  // (the interpreter, a remembering pattern) another way.
  if (!p.plain()) [[unlikely]]
    return matchOther(p, subject, pos, deadline);
  return attempt(p, subject, pos, deadline, nullptr, true);
}

[[gnu::always_inline]] inline bool Matcher::attempt(const Pattern& p, std::u32string_view subject,
                                                    std::size_t pos, Deadline* deadline,
                                                    Callouts* callouts, bool jit) {
  auto* code = static_cast<pcre2_code*>(p.code());
  auto* md = static_cast<pcre2_match_data*>(data_);
  const auto* s = reinterpret_cast<PCRE2_SPTR>(subject.data());
  ThreadContext& thread = threadContext();
  pcre2_match_context* ctx = thread.match;
  int rc = PCRE2_ERROR_NOMATCH;
  bool interpret = !jit, hit = false;
  if (!interpret) {
    // Where one step costs a bounded amount, the library's limit bounds the
    // time of a try well enough.
    const uint32_t first =
        deadline && p.scansPerStep() ? firstTryLimit(*deadline, subject.size() - pos) : kMatchLimit;
    thread.setLimit(first);
    if (callouts) callouts->fresh();
    rc = pcre2_jit_match(code, s, subject.size(), pos, 0, md, ctx);
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_JIT_STACKLIMIT)
      rc = retryWithLargerBounds(rc, p, s, subject.size(), pos, first, deadline, hit, callouts);
    // A JIT failure (its stack, memory) must not decide the result.
    interpret = rc < 0 && rc != PCRE2_ERROR_NOMATCH && !isBoundHit(rc) && rc != kTimedOut;
  }
  if (interpret) {
    // The interpreter keeps the fixed bounds; with a deadline it runs the
    // guarded form, whose callbacks look at it.
    Callouts guard{deadline};
    void* guarded = deadline ? p.guardedCode() : nullptr;
    // A remembering pattern's callouts are set already, and look at the
    // deadline too.
    if (guarded && !callouts) pcre2_set_callout(ctx, onCallout, &guard);
    thread.setLimit(kMatchLimit);
    if (callouts) callouts->fresh();
    rc = pcre2_match(static_cast<pcre2_code*>(guarded ? guarded : code), s, subject.size(), pos,
                     PCRE2_NO_UTF_CHECK | PCRE2_NO_JIT, md, ctx);
    if (guarded && !callouts) pcre2_set_callout(ctx, nullptr, nullptr);
    hit = hit || isBoundHit(rc);
  }
  if (hit) boundHits.fetch_add(1, std::memory_order_relaxed);
  last_ = rc;
  // A match of a pattern with more groups than the data holds is reported
  // as too large for it (0), which would read as no match: the data grows
  // to it and the match is made again, so every caller may share one
  // matcher. Asked after the try, not before: tries are many, and a matcher
  // seldom meets a pattern with more groups than the one it was made for.
  // (Asked before the count of bound hits, the try's registers spilled.)
  if (rc == 0) [[unlikely]] return matchWithRoom(p, subject, pos, deadline);
  return rc > 0;
}

void Matcher::SetMatch(std::size_t start, std::size_t end) {
  // The match data's own offsets, which Start and End read.
  auto* ovector = const_cast<std::size_t*>(ovector_);
  ovector[0] = start;
  ovector[1] = end;
  last_ = 1;
}

// Tries again after the first try hit its step limit or the machine-code
// stack: with the library's limit, then with one in proportion to the text
// left, each bound raised once. A try on a larger stack alone keeps the step
// limit, and so the bound on work, of the try before it, and its code. With
// a deadline, a pattern whose steps may scan far runs on the guarded form
// once its step limit is raised; one whose steps cost a bounded amount keeps
// its own code, since the larger limit bounds its time to some microseconds
// a code point, a few per cent of the budget, where the callbacks would make
// it some ten times slower.
int Matcher::retryWithLargerBounds(int rc, const Pattern& p, const void* subject,
                                   std::size_t length, std::size_t pos, uint32_t firstLimit,
                                   Deadline* deadline, bool& hit, Callouts* callouts) {
  ThreadContext& thread = threadContext();
  const std::size_t left = length - pos;
  const auto finalLimit = static_cast<uint32_t>(
      std::clamp<uint64_t>(uint64_t{kMatchLimitPerCodePoint} * left, kMatchLimit, UINT32_MAX));
  const std::size_t stackBytes =
      std::clamp(kJitStackBytesPerCodePoint * left, kJitStackBytes, kMaxJitStackBytes);
  const bool mayGuard = deadline && p.scansPerStep();
  void* code = p.code();
  bool jit = true;
  Callouts own{deadline};
  Callouts& guard = callouts ? *callouts : own;
  uint32_t limit = firstLimit;
  bool ownStack = false;
  for (;;) {
    if (rc == PCRE2_ERROR_MATCHLIMIT && limit < finalLimit) {
      // Past the library's limit a match is no ordinary one.
      if (limit >= kMatchLimit) hit = true;
      limit = limit < kMatchLimit ? kMatchLimit : finalLimit;
      if (void* guarded = mayGuard && code == p.code() ? p.guardedCode() : nullptr) {
        code = guarded;
        jit = p.guardedJit();
        if (!callouts) pcre2_set_callout(thread.match, onCallout, &guard);
      }
    } else if (rc == PCRE2_ERROR_JIT_STACKLIMIT && !ownStack && stackBytes > kJitStackBytes) {
      hit = true;
      // The stack stays with this matcher, that is with one tokenising call:
      // a thread keeps no memory of a long match.
      if (stackBytes_ < stackBytes) {
        pcre2_jit_stack_free(static_cast<pcre2_jit_stack*>(stack_));
        if (stackLease_) stackLease_->Release(stackBytes_);
        // Work under a memory budget asks it first; refused, the match goes
        // on as if the stack could not be made.
        stackLease_ = memory::CurrentLease();
        const bool granted = !stackLease_ || stackLease_->Grow(stackBytes);
        stack_ = granted ? pcre2_jit_stack_create(32 * 1024, stackBytes, nullptr) : nullptr;
        stackBytes_ = stack_ ? stackBytes : 0;
        if (granted && stackLease_ && !stack_) stackLease_->Release(stackBytes);
      }
      if (!stack_) break;
      pcre2_jit_stack_assign(thread.match, nullptr, static_cast<pcre2_jit_stack*>(stack_));
      ownStack = true;
    } else {
      if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_JIT_STACKLIMIT) hit = true;
      break;
    }
    thread.setLimit(limit);
    const auto* s = static_cast<PCRE2_SPTR>(subject);
    auto* md = static_cast<pcre2_match_data*>(data_);
    guard.fresh();
    rc = jit ? pcre2_jit_match(static_cast<pcre2_code*>(code), s, length, pos, 0, md, thread.match)
             : pcre2_match(static_cast<pcre2_code*>(code), s, length, pos,
                           PCRE2_NO_UTF_CHECK | PCRE2_NO_JIT, md, thread.match);
    if (guard.timedOut) break;
  }
  if (code != p.code() && !callouts) pcre2_set_callout(thread.match, nullptr, nullptr);
  if (ownStack) pcre2_jit_stack_assign(thread.match, nullptr, thread.stack);
  return rc;
}

namespace detail {
std::atomic<uint32_t> ticks{0};
}

namespace {
std::atomic<uint32_t> tickerCallers{0};
}

void StartTicker() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::thread([] {
      for (;;) {
        const bool busy = tickerCallers.load(std::memory_order_relaxed) != 0;
        std::this_thread::sleep_for(busy ? std::chrono::milliseconds(1)
                                         : std::chrono::milliseconds(20));
        detail::ticks.fetch_add(1, std::memory_order_relaxed);
      }
    }).detach();
  });
}

void TickerEnter() {
  StartTicker();
  tickerCallers.fetch_add(1, std::memory_order_relaxed);
}

void TickerLeave() { tickerCallers.fetch_sub(1, std::memory_order_relaxed); }

uint64_t BoundHits() { return boundHits.load(std::memory_order_relaxed); }

void CheckStepCounting() {
  // Each takes one step or more per blank of the subject: a try under a
  // limit of a quarter of them must run out of it.
  static constexpr const char* kCounted[] = {
      R"(\G(?:\s|#)*x)",      // a repetition of a group, given back
      R"(\G(?:\s|#)*?x)",     // a lazy one, taken one more time
      R"(\G.*?x)",            // a lazy ".", a character more
      R"(\G(?=(?:\s|#)*x))",  // a group's repetitions in a look-ahead that fails
      R"(\G(?>\s|#)*x)",      // an atomic group's repetitions
  };
  constexpr std::size_t kBlanks = 512;
  // Plain arrays, not strings: string code here changed how the compiler
  // built the conversion every rule's pattern goes through, at a cost to
  // every lexer's first use.
  PCRE2_UCHAR subject[kBlanks + 1];
  std::fill(subject, subject + kBlanks, PCRE2_UCHAR{' '});
  subject[kBlanks] = 'y';
  pcre2_match_context* ctx = pcre2_match_context_create(nullptr);
  pcre2_match_data* md = pcre2_match_data_create(1, nullptr);
  std::string fault;
  for (const char* shape : kCounted) {
    PCRE2_UCHAR units[32];
    std::size_t length = 0;
    for (const char* c = shape; *c; ++c) units[length++] = static_cast<unsigned char>(*c);
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(units, length, kMatchOptions, &error, &offset, nullptr);
    // Without machine code every try with a deadline runs the form that
    // looks at it everywhere, whatever the steps.
    if (!code || pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) != 0) {
      pcre2_code_free(code);
      continue;
    }
    const auto run = [&](uint32_t limit) {
      pcre2_set_match_limit(ctx, limit);
      return pcre2_jit_match(code, subject, kBlanks + 1, 0, 0, md, ctx);
    };
    const int plain = run(kMatchLimit), limited = run(kBlanks / 4);
    pcre2_code_free(code);
    if (plain != PCRE2_ERROR_NOMATCH || limited != PCRE2_ERROR_MATCHLIMIT) {
      fault = shape;
      break;
    }
  }
  pcre2_match_data_free(md);
  pcre2_match_context_free(ctx);
  if (!fault.empty()) {
    PCRE2_UCHAR units[64] = {};
    pcre2_config(PCRE2_CONFIG_VERSION, units);
    std::string version;
    for (const PCRE2_UCHAR* u = units; *u && u < units + 63; ++u) version += static_cast<char>(*u);
    throw std::runtime_error(
        "the linked PCRE2 " + version + " does not count a step of its match limit " +
        "per repetition of " + fault + " on " + std::to_string(kBlanks) +
        " blanks, as the engine's reading of where a step may scan far assumes (PCRE2 10.42 " +
        "does): its work bound would not hold; build against PCRE2 10.42 or review "
        "platform/regex/scan.cpp");
  }
}

bool BraceCommaIsLiteral() {
  auto p = Pattern::Compile(R"(\Aa{,2}\z)");
  if (!p) return false;
  Matcher m((*p)->CaptureCount());
  return m.Match(**p, U"a{,2}", 0);
}

}  // namespace platform::regex
