#include "tintel/regexlexer.h"

#include <fmt/format.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cstdio>
#include <unordered_map>
#include <utility>

#include "platform/budget.h"
#include "platform/memory.h"
#include "platform/quote.h"
#include "platform/regex/pattern.h"
#include "platform/regex/rewrite.h"
#include "platform/regex/tree.h"
#include "platform/utf8.h"

namespace tintel {

namespace {

bool handsSpans(const CompiledRule& rule) {
  const EmitterImpl* impl = rule.Type.impl();
  return impl && impl->HandsSpans();
}

// A rule that matches the empty text must change the stack; a definition
// that keeps matching nothing at one position would spin forever. After this
// many consecutive empty matches at one position the call ends with a fault.
constexpr std::size_t kMaxEmptySteps = 10'000;

// Include and Combined copy lists into lists; a state that includes itself
// would grow without end.
constexpr std::size_t kMaxStateRules = 60'000;

std::atomic<bool> firstCharFilter{true};

std::atomic<int64_t> budgetBase{kDefaultWorkBudget.Base.count()};
std::atomic<int64_t> budgetPerCodePoint{kDefaultWorkBudget.PerCodePoint.count()};
thread_local const std::atomic<bool>* stopFlag = nullptr;

// The budget is looked at before every rule attempt, so no call runs much
// past it, and such a look must cost next to nothing: it compares the
// engine's millisecond tick (platform/regex/pattern.h) with the one it saw last. A
// new tick reads the processor time every kTicksPerReading ticks; those few
// milliseconds are what a call may run over, with at most one attempt,
// whose long matches watch the deadline themselves.
constexpr uint32_t kTicksPerReading = 4;
constexpr std::size_t kClockAtStart = 4096;  // code points

// The call whose step runs on this thread: a call made inside it (an
// emitter lexing its match with another lexer) is bounded by what is left
// of the outer call's budget as well as by its own.
thread_local LexerState* steppingCall = nullptr;

// The calling thread's processor time in nanoseconds. Processor time, not
// wall time, is what the budget counts: a busy machine or a lock waited for
// costs a call nothing.
int64_t threadCPUTime() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// An identity of the calling thread: each thread's clock counts from its own
// start, so readings on two threads do not compare.
const void* thisThread() {
  thread_local const char marker = 0;
  return &marker;
}

// The sanitizer and fuzz builds check what the engine's shortcuts rely on as
// they run: positions only grow (so what a memo learnt at one position holds
// at every later one), a memo's run end is set only for a rule that has a
// leading run, and, for the first kCheckedSteps steps of each call, the rule
// the shortcuts choose is the first of the state's list that matches when
// every rule is tried. A broken one ends the process with its message.
#ifdef TINTEL_CHECK_INVARIANTS
constexpr bool kCheckInvariants = true;
#else
constexpr bool kCheckInvariants = false;
#endif
constexpr std::size_t kCheckedSteps = 256;

void invariant(bool holds, const char* what) {
  if (kCheckInvariants && !holds) {
    std::fprintf(stderr, "regex lexer invariant broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

void SetFirstCharFilter(bool on) { firstCharFilter.store(on, std::memory_order_relaxed); }

WorkBudget SetWorkBudget(WorkBudget budget) {
  const WorkBudget before{
      std::chrono::nanoseconds(budgetBase.exchange(budget.Base.count())),
      std::chrono::nanoseconds(budgetPerCodePoint.exchange(budget.PerCodePoint.count()))};
  return before;
}

const std::atomic<bool>* SetStopFlag(const std::atomic<bool>* flag) {
  return std::exchange(stopFlag, flag);
}

// A rule as a state's candidate lists hold it, with what the loop over them
// reads first: which shortcuts can rule it out before it is tried. Four
// bytes, as a state holds up to 130 lists of its rules.
struct Candidate {
  uint16_t index;
  uint8_t checks;  // Outlook::Check bits
  uint8_t second;  // with kSecond: its state's set of second characters after this list's
};
static_assert(sizeof(Candidate) == 4 && kMaxStateRules <= 65536);

// Per state: its rules; for each ASCII first character the rules that can
// match there (a rule that can start with anything is in every list), and
// two lists for characters outside ASCII (listOf), each with its
// shortcuts; and every rule without them, for the engine's plain path.
struct LexerState::StateTable {
  std::vector<CompiledRule*> rules;
  std::vector<Candidate> all;
  std::array<std::vector<Candidate>, platform::regex::Outlook::kLists> byChar;
  // The sets of second characters the candidates name, each once.
  std::vector<platform::regex::Facts::CharSet> seconds;
  uint32_t memos = 0;  // one more than the highest memo slot of its rules
  // Machine code and first characters are made when a call first enters the
  // state; a text seldom enters every state of a lexer.
  std::atomic<bool> ready{false};
};

// The candidate list of a first character. Outside ASCII, one list up to
// U+00FE and one after, as the facts tell starts apart (MayStartWith): a
// run of 中 or of emoji then tries only the rules that can begin with them,
// not every rule of the state.
// The pattern as matched, without the "\G" that anchors it at the position.
std::string unanchoredPattern(const CompiledRule& rule) {
  const std::string flagGroup = rule.flags.empty() ? "" : "(?" + rule.flags + ")";
  return flagGroup + "(?:" + rule.Pattern + ")";
}

const TokeniseOptions& DefaultOptions() {
  static const TokeniseOptions options;
  return options;
}

Iterator Emitter::Emit(const Groups& groups, const Lexer& lexer) const {
  if (isType_) return Literator({Token{type_, groups[0]}});
  return impl_->Emit(groups, lexer);
}

Iterator Emitter::EmitFrom(Groups& groups, GroupSpans spans, const Lexer& lexer) const {
  if (isType_) return Literator({Token{type_, std::move(groups[0])}});
  return impl_->EmitFrom(groups, spans, lexer);
}

uint64_t Emitter::TextsRead(std::size_t groups) const {
  if (isType_) return 1;
  return impl_ ? impl_->TextsRead(groups) : 0;
}

bool Emitter::EmitNow(Groups& groups, std::vector<Token>& out) const {
  if (isType_) {
    out.push_back(Token{type_, std::move(groups[0])});
    return true;
  }
  return impl_->EmitNow(groups, out);
}

CompiledRule::CompiledRule(Rule rule, std::string flagText)
    : Pattern(std::move(rule.Pattern)),
      Type(std::move(rule.Type)),
      Mutator(std::move(rule.Mutator)),
      flags(std::move(flagText)) {}
CompiledRule::~CompiledRule() = default;

// --- construction and compilation -------------------------------------------

RegexLexer::RegexLexer(tintel::Config config, tintel::Rules rules)
    : RegexLexer(std::move(config), RulesBuilder{}) {
  std::call_once(built_, [&] { take(std::move(rules)); });
}

namespace {
std::atomic<uint64_t> lexersMade{0};

// The states a text enters at once: the start state and those it
// includes, whose rules expansion copies into it.
std::vector<std::string_view> enteredAtOnce(const CompiledRules& rules) {
  std::vector<std::string_view> states{"root"};
  for (std::size_t i = 0; i < states.size(); ++i) {
    const auto it = rules.find(std::string(states[i]));
    if (it == rules.end()) continue;
    for (const auto& rule : it->second) {
      const LexerMutator* m = rule->Mutator.AsLexerMutator();
      const std::string_view included = m ? m->Included() : std::string_view();
      if (!included.empty() && std::find(states.begin(), states.end(), included) == states.end())
        states.push_back(included);
    }
  }
  return states;
}

void learn(CompiledRule& rule, const platform::regex::ParsedPattern& parsed) {
  rule.facts = platform::regex::Facts::Learn(parsed);
  rule.Regexp->LearnScans(parsed);
  rule.learnt = true;
}
}  // namespace

RegexLexer::RegexLexer(tintel::Config config, RulesBuilder builder)
    : config_(std::move(config)),
      builder_(std::move(builder)),
      serial_(lexersMade.fetch_add(1, std::memory_order_relaxed)) {
  if (!config_.NotMultiline) flags_ += "m";
  if (config_.CaseInsensitive) flags_ += "i";
  if (config_.DotAll) flags_ += "s";
}

void RegexLexer::take(tintel::Rules rules) const {
  for (auto& [name, list] : rules) {
    ruleCounts_[name] = list.size();
    auto& compiled = rules_[name];
    compiled.reserve(list.size());
    for (Rule& rule : list)
      compiled.push_back(std::make_shared<CompiledRule>(std::move(rule), flags_));
  }
}

void RegexLexer::build() const {
  std::call_once(built_, [this] {
    tintel::Rules rules = builder_();
    builder_ = nullptr;
    if (!rules.contains("root"))
      throw Fault(fmt::format("lexer {}: no \"root\" state", platform::Quote(config_.Name)));
    take(std::move(rules));
  });
}

RegexLexer::~RegexLexer() = default;

std::expected<std::unique_ptr<RegexLexer>, Err> NewLexer(const Config* config, Rules rules) {
  if (!rules.contains("root")) return Fail("no \"root\" state");
  return std::make_unique<RegexLexer>(config ? *config : Config{}, std::move(rules));
}

std::unique_ptr<RegexLexer> MustNewLexer(Config config, Rules rules) {
  auto lexer = NewLexer(&config, std::move(rules));
  if (!lexer) throw Fault(lexer.error().Message);
  return std::move(*lexer);
}

std::unique_ptr<RegexLexer> MustNewLexer(Config config, RulesBuilder builder) {
  return std::make_unique<RegexLexer>(std::move(config), std::move(builder));
}

Status RegexLexer::compile() const {
  // Every nested call asks: once compiled, it takes no lock.
  if (compiled_.load(std::memory_order_acquire)) return {};
  build();
  std::lock_guard lock(mu_);
  if (compiled_.load(std::memory_order_relaxed)) return {};
  const std::vector<std::string_view> entered = enteredAtOnce(rules_);
  for (const auto& [state, list] : rules_) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      CompiledRule& rule = *list[i];
      if (rule.Regexp) continue;
      const std::string unanchored = unanchoredPattern(rule);
      // The rules of the states a text enters at once are read whole and
      // learnt now, while their tree's pages are warm; the tree goes, so
      // that the next rule's reuses them. The others are read only as far
      // as the adapter needs (a word list as its text, not a node per
      // character) and learnt when their state is first entered: most
      // states of a lexer are never entered by a text, and their word
      // lists' trees were most of the pages a first use faulted in (SCSS's
      // property names, 590 KB of nodes).
      const bool atOnce = std::find(entered.begin(), entered.end(), state) != entered.end();
      const platform::regex::ParsedPattern parsed = platform::regex::Rewritten(
          unanchored, platform::regex::EngineProbe(),
          atOnce ? platform::regex::Reading::kWhole : platform::regex::Reading::kForWriting);
      // A rule whose token is its whole match, and that changes no state
      // by what it took, reads none of its groups.
      const bool readsGroups = (rule.Type && !rule.Type.Type()) || rule.Mutator;
      auto re = platform::regex::Pattern::CompileAnchored(parsed, /*jit=*/false, readsGroups);
      if (!re) return Fail(fmt::format("failed to compile rule {}.{}: {}", state, i, re.error()));
      maxCaptures_ = std::max(maxCaptures_, (*re)->CaptureCount());
      rule.Regexp = std::move(*re);
      if (atOnce) {
        learn(rule, parsed);
      } else if (parsed.Text() != unanchored) {
        rule.rewritten = std::string(parsed.Text());
      }
    }
  }
  if (auto st = expand(); !st) return st;
  buildTables();
  compiled_.store(true, std::memory_order_release);
  return {};
}

Status RegexLexer::expand() const {
  for (bool again = true; again;) {
    again = false;
    for (auto& [state, list] : rules_) {
      for (std::size_t i = 0; i < list.size() && !again; ++i) {
        const LexerMutator* m = list[i]->Mutator.AsLexerMutator();
        if (!m) continue;
        const std::string name = state;  // the map entry may be rewritten
        if (auto st = m->MutateLexer(rules_, name, i); !st) return st;
        if (rules_[name].size() > kMaxStateRules)
          return Fail("state " + platform::Quote(name) + " includes itself");
        again = true;
      }
      if (again) break;
    }
  }
  return {};
}

void RegexLexer::buildTables() const {
  tables_.clear();
  for (const auto& [state, list] : rules_) {
    auto table = std::make_unique<LexerState::StateTable>();
    for (uint32_t i = 0; i < list.size(); ++i) {
      table->rules.push_back(list[i].get());
      table->all.push_back({static_cast<uint16_t>(i), 0, 0});
    }
    tables_.emplace(state, std::move(table));
  }
}

void RegexLexer::prepare(LexerState::StateTable& table) const {
  std::lock_guard lock(mu_);
  if (table.ready.load(std::memory_order_relaxed)) return;
  // A rule shared by several states is prepared with the first of them.
  for (CompiledRule* rule : table.rules) {
    if (rule->prepared) continue;
    rule->prepared = true;
    if (!rule->learnt) {
      learn(*rule,
            platform::regex::ParsedPattern(
                rule->rewritten.empty() ? unanchoredPattern(*rule) : std::move(rule->rewritten),
                platform::regex::EngineProbe()));
      rule->rewritten = std::string();
    }
    if (rule->facts.Remembered()) rule->memoSlot = memoSlots_++;
  }
  for (const CompiledRule* rule : table.rules)
    table.memos = std::max(table.memos, static_cast<uint32_t>(rule->memoSlot + 1));
  using CharSet = platform::regex::Facts::CharSet;
  std::unordered_map<CharSet, uint8_t, CharSet::Hash> seconds;
  for (uint32_t i = 0; i < table.rules.size(); ++i) {
    const CompiledRule* rule = table.rules[i];
    const platform::regex::Facts& facts = rule->facts;
    using Outlook = platform::regex::Outlook;
    for (std::size_t list = 0; list < table.byChar.size(); ++list) {
      if (!Outlook::MayStartInList(facts, list)) continue;
      const CharSet* second = nullptr;
      Candidate candidate{static_cast<uint16_t>(i),
                          Outlook::ChecksIn(facts, rule->Regexp->CaptureCount() != 0, list, second),
                          0};
      // Each distinct set is kept once. A state with more distinct sets than
      // a byte names (none has come near) goes without the rest.
      if (second) {
        auto at = seconds.find(*second);
        if (at == seconds.end() && table.seconds.size() < 256) {
          at = seconds.emplace(*second, static_cast<uint8_t>(table.seconds.size())).first;
          table.seconds.push_back(*second);
        }
        if (at != seconds.end()) {
          candidate.second = at->second;
        } else {
          candidate.checks &= ~Outlook::kSecond;
        }
      }
      table.byChar[list].push_back(candidate);
    }
  }
  table.ready.store(true, std::memory_order_release);
}

void RegexLexer::jitCompile(const CompiledRule& rule) const {
  std::lock_guard lock(mu_);
  // Other threads match the pattern only once this is set.
  rule.Regexp->JitCompile();
  rule.jitReady.store(true, std::memory_order_release);
}

std::expected<Iterator, Err> RegexLexer::Tokenise(const TokeniseOptions* options,
                                                  std::string_view text) const {
  if (auto st = compile(); !st) return std::unexpected(st.error());
  const TokeniseOptions& opts = options ? *options : DefaultOptions();
  auto state = std::make_unique<LexerState>(*this, text, appendsNewline(opts, text), opts);
  return Iterator([s = std::move(state)]() { return s->Next(); });
}

std::expected<void, Err> RegexLexer::TokeniseInto(const TokeniseOptions* options,
                                                  std::string_view text, TokenSink& sink) const {
  if (auto st = compile(); !st) return std::unexpected(st.error());
  const TokeniseOptions& opts = options ? *options : DefaultOptions();
  LexerState state(*this, text, appendsNewline(opts, text), opts);
  state.sink_ = &sink;
  for (Token t = state.Next(); !t.IsEOF(); t = state.Next()) sink.Take(t.Type, t.Value);
  return {};
}

bool RegexLexer::appendsNewline(const TokeniseOptions& opts, std::string_view text) const {
  return !opts.Nested && config_.EnsureNL && (text.empty() || text.back() != '\n');
}

std::expected<Iterator, Err> RegexLexer::TokeniseCodePoints(const TokeniseOptions* options,
                                                            std::u32string_view text) const {
  const TokeniseOptions& opts = options ? *options : DefaultOptions();
  // A text that gets a newline needs a copy of its own anyway.
  if (!opts.Nested && config_.EnsureNL && (text.empty() || text.back() != U'\n')) {
    std::string utf8;
    platform::utf8::AppendUTF8(utf8, text);
    return Tokenise(&opts, utf8);
  }
  if (auto st = compile(); !st) return std::unexpected(st.error());
  return Iterator([s = LexerState::nested(*this, text, opts)]() { return s->Next(); });
}

// --- one tokenising call ----------------------------------------------------

// Token texts are made from the code points as they are taken, so the call
// holds the text once, as code points, and no byte offsets.
namespace {

LexerState::CodePoints codePointsOf(std::string_view text, bool appendNewline) {
  LexerState::CodePoints out;
  out.resize_and_overwrite(text.size() + 1, [&](char32_t* d, std::size_t) {
    char32_t* end = platform::utf8::WriteCodePoints(d, text);
    if (appendNewline) *end++ = U'\n';
    return static_cast<std::size_t>(end - d);
  });
  return out;
}

// Spare match data for the calls on this thread. Only a short text's block
// is kept: the engine leaves nothing of a long subject with it. The flag
// outlives the list, for a call that ends after the thread's objects went.
constexpr std::size_t kSpareTextSize = 16 * 1024;
constexpr std::size_t kSpares = 16;
thread_local bool sparesGone = false;
struct SpareMatchers {
  std::vector<std::pair<uint32_t, platform::regex::Matcher*>> list;
  ~SpareMatchers() {
    sparesGone = true;
    for (auto& [captures, m] : list) delete m;
  }
};
thread_local SpareMatchers spares;

// A block with room for at least `captures` groups; sets `room` to its room.
platform::regex::Matcher* takeMatcher(uint32_t captures, std::size_t textSize, uint32_t& room) {
  if (textSize < kSpareTextSize && !sparesGone) {
    auto& list = spares.list;
    for (std::size_t i = list.size(); i-- > 0;) {
      if (list[i].first < captures) continue;
      platform::regex::Matcher* m = list[i].second;
      room = list[i].first;
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return m;
    }
  }
  room = captures;
  return new platform::regex::Matcher(captures, textSize);
}

}  // namespace

void LexerState::MatcherRelease::operator()(platform::regex::Matcher* m) const {
  if (spare && !sparesGone && spares.list.size() < kSpares) {
    // What it learnt of the text goes with the call, while the memory
    // budget's lease it was charged to is still held.
    m->Remember(true);
    spares.list.emplace_back(captures, m);
    return;
  }
  delete m;
}

LexerState::LexerState(const RegexLexer& lexer, std::string_view text, bool appendNewline,
                       const TokeniseOptions& opts)
    : LexerState(lexer, codePointsOf(text, appendNewline), {}, opts) {}

LexerState::LexerState(const RegexLexer& lexer, std::u32string_view text,
                       const TokeniseOptions& opts)
    : LexerState(lexer, {}, text, opts) {}

LexerState::LexerState(const RegexLexer& lexer, CodePoints own, std::u32string_view text,
                       const TokeniseOptions& opts)
    : Lexer(&lexer), Rules(&lexer.rules_), own_(std::move(own)), lexerSerial_(lexer.serial_) {
  Text = own_.empty() ? text : std::u32string_view(own_);
  uint32_t room = 0;
  platform::regex::Matcher* m = takeMatcher(lexer.maxCaptures_, Text.size(), room);
  matcher_ = decltype(matcher_)(m, MatcherRelease{room, Text.size() < kSpareTextSize});
  begin(opts);
  // Without the shortcuts the look-aheads learn nothing of the text, so
  // that the two give the same tokens. What they learn is the call's, and
  // is charged to the work's share of the memory budget.
  m->Remember(shortcuts_, platform::memory::CurrentLease());
}

void LexerState::begin(const TokeniseOptions& opts) {
  // A nested call, of which a text may make thousands, mostly starts in
  // the state its last one did: the name is copied only when it differs.
  static_assert(sizeof(TokeniseOptions) == sizeof(std::string) + alignof(std::string),
                "the options hold a state's name and Nested, each copied here");
  options.Nested = opts.Nested;
  if (options.State != opts.State) options.State = opts.State;
  outlook_ = platform::regex::Outlook(Text);
  Stack.push_back(options.State);
  shortcuts_ = firstCharFilter.load(std::memory_order_relaxed);
  budget_ = budgetBase.load(std::memory_order_relaxed) +
            budgetPerCodePoint.load(std::memory_order_relaxed) * static_cast<int64_t>(Text.size());
  // The call's time counts from here. A short nested call, of which a text
  // may make thousands, is spared the processor-time reading (a system
  // call): until its first reading its time is counted by the call around
  // it, whose clock runs on. Wall time cannot stand in for it: a busy
  // machine, or a lock waited for while another thread compiles the
  // lexer's rules, would count against it.
  firstTryWork = static_cast<uint64_t>(budget_ / platform::regex::kNanosPerFirstTryWork);
  platform::regex::TickerEnter();
  entered_ = true;
  outer_ = steppingCall;
  seenTick_ = clockTick_ = platform::regex::Tick();
  if (!outer_ || Text.size() >= kClockAtStart) {
    lastClock_ = threadCPUTime();
    clockThread_ = thisThread();
  }
}

void LexerState::leave() {
  if (entered_) platform::regex::TickerLeave();
  entered_ = false;
}

LexerState::~LexerState() { leave(); }

namespace {

// Spare states of nested calls on this thread, as for match data (the
// flag outlives the list).
constexpr std::size_t kSpareStates = 8;
thread_local bool statesGone = false;
struct SpareStates {
  std::vector<LexerState*> list;
  ~SpareStates() {
    statesGone = true;
    for (LexerState* s : list) delete s;
  }
};
thread_local SpareStates spareStates;

}  // namespace

LexerState::Recycled LexerState::nested(const RegexLexer& lexer, std::u32string_view text,
                                        const TokeniseOptions& opts) {
  LexerState* s = nullptr;
  if (text.size() < kSpareTextSize && !statesGone) {
    auto& list = spareStates.list;
    for (std::size_t i = list.size(); i-- > 0 && !s;) {
      // A spare of a lexer gone since is never taken, and goes when the
      // list is full.
      if (list[i]->Lexer != &lexer || list[i]->lexerSerial_ != lexer.serial_) continue;
      s = list[i];
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      s->renew(text, opts);
    }
  }
  if (!s) s = new LexerState(lexer, text, opts);
  // Its tokens reach the stream of the call whose step made it unchanged
  // (EmitterImpl::EmitFrom), so its plain ones may go to that call's sink
  // as it makes them, in their place.
  s->sink_ = s->outer_ ? s->outer_->sink_ : nullptr;
  return Recycled(s);
}

void LexerState::Recycle::operator()(LexerState* s) const {
  s->leave();
  // What the call still held goes now: its nested calls' states among it,
  // which go to the spares before this one.
  s->iteratorStack.clear();
  s->MutatorContext.clear();
  if (s->Text.size() >= kSpareTextSize || statesGone) {
    delete s;
    return;
  }
  auto& list = spareStates.list;
  if (list.size() == kSpareStates) {
    delete list.front();
    list.erase(list.begin());
  }
  list.push_back(s);
}

// Everything a call learnt of its text goes; what it learnt of its lexer
// (the tables of the states it entered last, their memo room, its match
// data) stays.
void LexerState::renew(std::u32string_view text, const TokeniseOptions& opts) {
  Text = text;
  Pos = 0;
  Stack.clear();
  Rule = 0;
  ready_.clear();
  readyNext_ = 0;
  current_ = nullptr;
  std::fill(memos_.begin(), memos_.end(), platform::regex::Outlook::Memo{});
  stackMoved_ = true;
  lastStep_ = checkedSteps_ = stuckSteps_ = 0;
  stuckPos_ = ~std::size_t{0};
  spent_ = lastClock_ = 0;
  clockThread_ = nullptr;
  begin(opts);
  // The new text may lie where the last one did.
  matcher_->Remember(shortcuts_, platform::memory::CurrentLease());
}

std::string LexerState::Slice(std::size_t from, std::size_t to) const {
  std::string out;
  platform::utf8::AppendUTF8(out, std::u32string_view(Text).substr(from, to - from));
  return out;
}

bool LexerState::takePending(Token& out) {
  if (readyNext_ < ready_.size()) {
    out = std::move(ready_[readyNext_++]);
    return true;
  }
  while (!iteratorStack.empty()) {
    out = iteratorStack.back()();
    if (!out.IsEOF()) return true;
    iteratorStack.pop_back();
  }
  return false;
}

const LexerState::RecentTable& LexerState::lookup(const std::string& name) {
  for (const RecentTable& r : recent_)
    if (r.table && r.name == name) return r;
  auto it = Lexer->tables_.find(name);
  if (it == Lexer->tables_.end()) throw Fault("unknown state " + name);
  StateTable& table = *it->second;
  if (!table.ready.load(std::memory_order_acquire)) Lexer->prepare(table);
  if (memos_.size() < table.memos) memos_.resize(table.memos);
  RecentTable& slot = recent_[recentNext_++ % recent_.size()];
  slot.name = name;
  slot.table = &table;
  return slot;
}

// The index of the first rule of the table that matches at Pos, every rule
// tried; the table's size for none.
std::size_t LexerState::firstMatchingRule(const StateTable& table) {
  for (std::size_t i = 0; i < table.rules.size(); ++i) {
    const CompiledRule& rule = *table.rules[i];
    if (!rule.jitReady.load(std::memory_order_acquire)) Lexer->jitCompile(rule);
    // Under the budget like any attempt: the check must not outlast the call.
    if (matcher_->Match(*rule.Regexp, Text, Pos, this) && matcher_->Start(0) == Pos) return i;
    if (matcher_->TimedOut()) throw budgetExceeded();
  }
  return table.rules.size();
}

const CompiledRule* LexerState::matchRules(const StateTable& table) {
  if constexpr (kCheckInvariants) {
    invariant(Pos >= lastStep_, "a step starts before the one before it");
    lastStep_ = Pos;
    if (shortcuts_ && checkedSteps_ < kCheckedSteps) {
      ++checkedSteps_;
      const std::size_t want = firstMatchingRule(table);
      const std::size_t wantEnd = want < table.rules.size() ? matcher_->End(0) : 0;
      const CompiledRule* got = matchRulesFast(table);
      invariant((got ? Rule : table.rules.size()) == want,
                "the shortcuts chose another rule than trying every rule does");
      invariant(!got || matcher_->End(0) == wantEnd,
                "the shortcuts ended a match elsewhere than the engine does");
      return got;
    }
  }
  return matchRulesFast(table);
}

const CompiledRule* LexerState::matchRulesFast(const StateTable& table) {
  using Outlook = platform::regex::Outlook;
  // Nothing the loop calls moves the position: kept in a register, not
  // read again for every candidate.
  const std::size_t pos = Pos;
  const std::vector<Candidate>& candidates =
      shortcuts_ ? table.byChar[platform::regex::Outlook::ListOf(Text[pos])] : table.all;
  // What the decision asks of the candidate at hand (Outlook::Decide).
  struct At {
    LexerState& state;
    const StateTable& table;
    const Candidate& candidate;
    const CompiledRule& rule;
    const platform::regex::Facts::CharSet& second() const {
      return table.seconds[candidate.second];
    }
    Outlook::Memo& memo() const { return state.memos_[rule.memoSlot]; }
  };
  for (const Candidate& candidate : candidates) {
    const CompiledRule* rule = table.rules[candidate.index];
    const At at{*this, table, candidate, *rule};
    const Outlook::Verdict verdict = outlook_.Decide(rule->facts, candidate.checks, at, pos);
    if (verdict.kind == Outlook::Verdict::kSkip) continue;
    // The budget is looked at before what may take long, the engine's try
    // and a run read to its end, not for every candidate ruled out.
    if (platform::regex::Tick() != seenTick_) checkBudget();
    if (verdict.kind == Outlook::Verdict::kMatched) {
      matcher_->SetMatch(pos, verdict.end);
      Rule = candidate.index;
      takeGroups(*rule);
      return rule;
    }
    if (!rule->jitReady.load(std::memory_order_acquire)) Lexer->jitCompile(*rule);
    const platform::regex::Pattern& regexp = verdict.pattern ? *verdict.pattern : *rule->Regexp;
    // An engine error (a work bound hit) counts as no match.
    if (matcher_->Match(regexp, Text, pos, this) && matcher_->Start(0) == pos) {
      Rule = candidate.index;
      takeGroups(*rule);
      return rule;
    }
    if (matcher_->EngineError()) {
      if (matcher_->TimedOut()) throw budgetExceeded();
    } else {
      if (candidate.checks & Outlook::kRun)
        outlook_.Failed(rule->facts, candidate.checks, &at.memo(), pos, verdict);
    }
  }
  return nullptr;
}

void LexerState::readClock() {
  const int64_t now = threadCPUTime();
  // The iterator may be pulled on another thread than before: the time since
  // the last reading is then unknown and not counted. So is a short nested
  // call's time before its first reading, which its outer call counts.
  if (clockThread_ == thisThread()) spent_ += now - lastClock_;
  clockThread_ = thisThread();
  lastClock_ = now;
}

bool LexerState::Passed() {
  readClock();
  return spent_ > budget_ || (outer_ && outer_->Passed());
}


BudgetExceeded LexerState::budgetExceeded() const {
  // The outer call's budget may be the one used up; its text is the one
  // the user gave.
  for (const LexerState* s = outer_; s; s = s->outer_)
    if (s->spent_ > s->budget_) return s->budgetExceeded();
  return BudgetExceeded(fmt::format(
      "lexing {} stopped: the text of {} characters used up its budget of {:.1f} s of "
      "processor time at character {}: choose another language, or shorten the text",
      platform::Quote(Lexer->Config().Name), Text.size(), static_cast<double>(budget_) / 1e9,
      Pos));
}

void LexerState::checkBudget() {
  const uint32_t tick = platform::regex::Tick();
  seenTick_ = tick;
  if (stopFlag && stopFlag->load(std::memory_order_relaxed))
    throw BudgetExceeded("lexing " + platform::Quote(Lexer->Config().Name) +
                         " stopped: its result is no longer wanted");
  if (clockThread_ == thisThread() && tick - clockTick_ < kTicksPerReading) return;
  clockTick_ = tick;
  if (Passed()) throw budgetExceeded();
}

void LexerState::takeGroups(const CompiledRule& rule) {
  const uint32_t n = rule.Regexp->CaptureCount() + 1;
  if (!rule.textsKnown.load(std::memory_order_acquire)) {
    // Every thread learns the same; the first to finish tells the others.
    // A plain type's token is made by Next from the code points at once.
    const uint64_t read = rule.Mutator      ? ~uint64_t{0}
                          : rule.Type.Type() ? 0
                                             : rule.Type.TextsRead(n);
    rule.textsRead.store(read, std::memory_order_relaxed);
    rule.textsKnown.store(true, std::memory_order_release);
  }
  // A group that is lexed again is read where it lies (Next, spans_), so
  // its text, often the longest of the match, is not made.
  const uint64_t read = rule.textsRead.load(std::memory_order_relaxed);
  // A plain type without a mutator hands its groups to no one, and neither
  // does an emitter that hands a sink their code points: they are not made
  // at all, which most matches of most lexers are.
  if (!rule.Mutator && (rule.Type.Type() || (sink_ && handsSpans(rule)))) return;
  Groups.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    Groups[i].clear();
    const std::size_t s = matcher_->Start(i);
    if (s == platform::regex::Matcher::kUnset || (i < 64 && !(read >> i & 1))) continue;
    platform::utf8::AppendUTF8(Groups[i], codePoints(s, matcher_->End(i)));
  }
}

void LexerState::takeSpans(const CompiledRule& rule) {
  spans_.resize(rule.Regexp->CaptureCount() + 1);
  for (uint32_t i = 0; i < spans_.size(); ++i) {
    const std::size_t s = matcher_->Start(i);
    spans_[i] = s == platform::regex::Matcher::kUnset ? std::u32string_view()
                                                       : codePoints(s, matcher_->End(i));
  }
}

Token LexerState::Next() {
  struct Stepping {
    LexerState* before;
    explicit Stepping(LexerState* s) : before(std::exchange(steppingCall, s)) {}
    ~Stepping() { steppingCall = before; }
  } stepping(this);
  Token out;
  while (Pos < Text.size() && !Stack.empty()) {
    if (pending(out)) return out;
    // Only a mutator changes the stack: most steps keep the state as it is.
    if (stackMoved_) {
      stackMoved_ = false;
      const std::string& top = Stack.back();
      if (!current_ || top != current_->name) current_ = &lookup(top);
      if (State != top) State = top;
    }
    if (Lexer->tracing())
      fmt::print(stderr, "{}: pos={}, text={}\n", State, Pos,
                 platform::Quote(Slice(Pos, Text.size())));
    const StateTable& table = *current_->table;
    const CompiledRule* rule = matchRules(table);
    if (!rule) {
      if (Text[Pos] == U'\n' && State != options.State) {
        Stack.assign(1, options.State);
        stackMoved_ = true;
        continue;
      }
      if (sink_) {
        sink_->TakeCodePoints(Error, codePoints(Pos, Pos + 1));
        ++Pos;
        continue;
      }
      out.Type = Error;
      platform::utf8::AppendUTF8(out.Value.erase(), codePoints(Pos, Pos + 1));
      ++Pos;
      return out;
    }
    const std::size_t end = matcher_->End(0);
    if (end == Pos) {
      if (stuckPos_ != Pos) stuckPos_ = Pos, stuckSteps_ = 0;
      if (++stuckSteps_ > kMaxEmptySteps)
        throw Fault(fmt::format("lexer {} makes no progress in state {} at position {}",
                                platform::Quote(Lexer->Config().Name), State, Pos));
    }
    const std::size_t start = Pos;
    Pos = end;
    if (rule->Mutator) {
      stackMoved_ = true;
      if (auto st = rule->Mutator.Mutate(*this); !st) throw Fault(st.error().Message);
    }
    if (!rule->Type) continue;
    if (const TokenType* type = rule->Type.Type()) {
      // Without a mutator its text was not made (takeGroups): it is made in
      // the token's place, not moved there.
      if (sink_ && !rule->Mutator) {
        sink_->TakeCodePoints(*type, codePoints(start, end));
        continue;
      }
      out.Type = *type;
      if (rule->Mutator)
        out.Value = std::move(Groups[0]);
      else
        platform::utf8::AppendUTF8(out.Value.erase(), codePoints(start, end));
      return out;
    }
    if (sink_ && !rule->Mutator && handsSpans(*rule)) {
      takeSpans(*rule);
      rule->Type.impl()->EmitSpans(spans_, *sink_);
      continue;
    }
    ready_.clear();
    readyNext_ = 0;
    if (rule->Type.EmitNow(Groups, ready_)) continue;
    // A mutator may have changed the groups: the texts then stand alone.
    if (rule->Mutator) {
      iteratorStack.push_back(rule->Type.Emit(Groups, *Lexer));
      continue;
    }
    takeSpans(*rule);
    if (const EmitterImpl* impl = rule->Type.impl();
        impl && impl->EmitInto(Groups, spans_, *Lexer, ready_, iteratorStack))
      continue;
    iteratorStack.push_back(rule->Type.EmitFrom(Groups, spans_, *Lexer));
  }
  if (pending(out)) return out;
  if (Stack.empty() && Pos < Text.size()) {
    out = Token{Error, Slice(Pos, Text.size())};
    Pos = Text.size();
    return out;
  }
  // Every return gives `out`, which is then made in the caller's place.
  out = EOFToken;
  return out;
}

// --- lexer lists ------------------------------------------------------------

std::expected<std::vector<Token>, Err> Tokenise(const Lexer& lexer, const TokeniseOptions* options,
                                                std::string_view text) {
  auto it = lexer.Tokenise(options, text);
  if (!it) return std::unexpected(it.error());
  return it->Tokens();
}

std::expected<void, Err> TokeniseInto(const Lexer& lexer, const TokeniseOptions* options,
                                      std::string_view text, TokenSink& sink) {
  if (const auto* regex = dynamic_cast<const RegexLexer*>(&lexer))
    return regex->TokeniseInto(options, text, sink);
  auto it = lexer.Tokenise(options, text);
  if (!it) return std::unexpected(it.error());
  for (Token t = (*it)(); !t.IsEOF(); t = (*it)()) sink.Take(t.Type, t.Value);
  return {};
}

void SortLexers(std::vector<const Lexer*>& lexers) {
  std::stable_sort(lexers.begin(), lexers.end(), [](const Lexer* a, const Lexer* b) {
    return a->Config().Name < b->Config().Name;
  });
}

void SortPrioritisedLexers(std::vector<const Lexer*>& lexers) {
  std::stable_sort(lexers.begin(), lexers.end(), [](const Lexer* a, const Lexer* b) {
    return EffectivePriority(*a) > EffectivePriority(*b);
  });
}

}  // namespace tintel
