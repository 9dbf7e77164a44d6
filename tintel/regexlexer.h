#pragma once
// The table-driven lexer: named states of ordered rules, each a pattern, an
// emitter (which tokens a match gives) and a mutator (what it does to the
// state stack). Patterns are compiled on the first tokenising call.
#include <any>
#include <array>
#include <atomic>
#include <bitset>
#include <chrono>
#include <concepts>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tintel/lexer.h"

#include "platform/memory.h"
#include "platform/regex/pattern.h"
#include "platform/regex/outlook.h"

namespace tintel {

class LexerState;
struct CompiledRule;
using CompiledRules = std::map<std::string, std::vector<std::shared_ptr<CompiledRule>>>;
using Groups = std::vector<std::string>;
using Status = std::expected<void, Err>;
// The code points of each group of a match, as they lie in the text of the
// running call.
using GroupSpans = std::span<const std::u32string_view>;

class EmitterImpl {
 public:
  virtual ~EmitterImpl() = default;
  virtual Iterator Emit(const Groups& groups, const Lexer& lexer) const = 0;
  // Emit for a match of a running call, whose groups' code points are
  // `spans`: an emitter that lexes a group again reads them in place rather
  // than decoding the group's text. It may take the group texts (the engine
  // does not read them again), and only the texts of TextsRead are made.
  // The tokens are pulled while the call's text lives, and must reach the
  // call's stream as they are, in order: a nested call made here hands its
  // plain tokens to the running call's sink (RegexLexer::TokeniseInto).
  virtual Iterator EmitFrom(Groups& groups, GroupSpans spans, const Lexer& lexer) const {
    (void)spans;
    return Emit(groups, lexer);
  }
  // The groups whose texts EmitFrom reads, for a match of `groups` groups
  // (the whole match first), as bits from group 0 on; a group past the 64th
  // is always read.
  virtual uint64_t TextsRead(std::size_t groups) const {
    (void)groups;
    return ~uint64_t{0};
  }
  // Emitters whose tokens are known at once append them here instead of
  // building an iterator, and may take the group texts (the engine does not
  // read them again); false when the emitter must run lazily.
  virtual bool EmitNow(Groups&, std::vector<Token>&) const { return false; }
  // EmitFrom for a call that has handed out every token it held: puts the
  // tokens known at once on `ready`, and the iterators of the rest on
  // `stack`, whose last is pulled first, so that no iterator strings them
  // together. False, with nothing put, where the emitter does not.
  virtual bool EmitInto(Groups&, GroupSpans, const Lexer&, std::vector<Token>& ready,
                        std::vector<Iterator>& stack) const {
    (void)ready, (void)stack;
    return false;
  }
  // Whether every match's tokens are of plain types, each of a group's code
  // points, as EmitSpans hands them to a sink (RegexLexer::TokeniseInto);
  // the group texts are then not made.
  virtual bool HandsSpans() const { return false; }
  virtual void EmitSpans(GroupSpans spans, TokenSink& sink) const { (void)spans, (void)sink; }
};

// What a rule emits: a token type (one token of the whole match), an
// emitter object, or nothing.
class Emitter {
 public:
  Emitter() = default;
  Emitter(std::nullptr_t) {}                               // NOLINT
  Emitter(TokenType type) : type_(type), isType_(true) {}  // NOLINT
  template <std::derived_from<EmitterImpl> T>
  Emitter(std::shared_ptr<T> impl) : impl_(std::move(impl)) {}  // NOLINT

  explicit operator bool() const { return isType_ || impl_ != nullptr; }
  const EmitterImpl* impl() const { return impl_.get(); }
  // The token type when this emitter is a plain type.
  const TokenType* Type() const { return isType_ ? &type_ : nullptr; }
  Iterator Emit(const Groups& groups, const Lexer& lexer) const;
  Iterator EmitFrom(Groups& groups, GroupSpans spans, const Lexer& lexer) const;
  uint64_t TextsRead(std::size_t groups) const;
  // Appends the tokens when they can be known without running lazily.
  bool EmitNow(Groups& groups, std::vector<Token>& out) const;

 private:
  std::shared_ptr<const EmitterImpl> impl_;
  TokenType type_;
  bool isType_ = false;
};

class MutatorImpl {
 public:
  virtual ~MutatorImpl() = default;
  virtual Status Mutate(LexerState& state) const = 0;
};

// A mutator that rewrites the compiled rules once, when they are built.
class LexerMutator {
 public:
  virtual ~LexerMutator() = default;
  virtual Status MutateLexer(CompiledRules& rules, const std::string& state,
                             std::size_t index) const = 0;
  // The state whose rules it puts in its place, if it is an include.
  virtual std::string_view Included() const { return {}; }
};

class Mutator {
 public:
  Mutator() = default;
  Mutator(std::nullptr_t) {}  // NOLINT
  template <std::derived_from<MutatorImpl> T>
  Mutator(std::shared_ptr<T> impl) : impl_(std::move(impl)) {}  // NOLINT

  explicit operator bool() const { return impl_ != nullptr; }
  Status Mutate(LexerState& state) const { return impl_->Mutate(state); }
  const MutatorImpl* impl() const { return impl_.get(); }
  const LexerMutator* AsLexerMutator() const {
    return dynamic_cast<const LexerMutator*>(impl_.get());
  }

 private:
  std::shared_ptr<const MutatorImpl> impl_;
};

struct Rule {
  std::string Pattern;
  Emitter Type;
  tintel::Mutator Mutator;

  Rule(std::string pattern, Emitter type = {}, tintel::Mutator mutator = {})  // NOLINT
      : Pattern(std::move(pattern)), Type(std::move(type)), Mutator(std::move(mutator)) {}
};

using Rules = std::map<std::string, std::vector<Rule>>;

// A copy whose lists can change independently; emitters and mutators are shared.
inline Rules Clone(const Rules& rules) { return rules; }

struct CompiledRule {
  std::string Pattern;
  Emitter Type;
  tintel::Mutator Mutator;
  std::unique_ptr<platform::regex::Pattern> Regexp;
  std::string flags;
  // The facts and the work bound of a rule of the states a text enters at
  // once (the start state and those it includes) are read as it compiles,
  // from the tree Regexp was compiled from. Another state's rule is parsed
  // again when its state is first entered, from `rewritten` where the
  // rewrite (regex/rewrite.h) changed its pattern, which then need not run
  // again.
  std::string rewritten;
  // What is known of where the rule can match, learnt when its state is
  // first prepared.
  platform::regex::Facts facts;
  // For a rule with Facts::Remembered, its slot in a call's memos
  // (platform::regex::Outlook); -1 for none.
  int32_t memoSlot = -1;
  // Machine code is made on a rule's first attempt, not when its state is
  // first entered: many rules of a state are never tried on a given text.
  mutable std::atomic<bool> jitReady{false};
  // The groups whose texts a match needs (Emitter::TextsRead, every group
  // when a mutator may read them), learnt at the first match.
  mutable std::atomic<uint64_t> textsRead{0};
  mutable std::atomic<bool> textsKnown{false};
  bool prepared = false;  // its state's preparation has analysed it
  bool learnt = false;    // facts and work bound read, at compile or since

  CompiledRule(Rule rule, std::string flagText);
  ~CompiledRule();
};

class RegexLexer;

// The state of one tokenising call. It keeps the account of the call's
// work budget, which the engine's long matches look at (Deadline).
class LexerState : private platform::regex::Deadline {
 public:
  const RegexLexer* Lexer = nullptr;
  std::u32string_view Text;  // code points: the call's own, or its caller's
  std::size_t Pos = 0;  // in code points
  const CompiledRules* Rules = nullptr;
  std::vector<std::string> Stack;  // top last
  std::string State;               // the state the current match was tried in
  std::size_t Rule = 0;            // index of the rule that matched last
  tintel::Groups Groups;
  std::map<std::string, std::any> MutatorContext;
  std::vector<Iterator> iteratorStack;
  TokeniseOptions options;

  void Set(const std::string& key, std::any value) { MutatorContext[key] = std::move(value); }
  // Null when nothing is stored under the key.
  std::any* Get(const std::string& key) {
    auto it = MutatorContext.find(key);
    return it == MutatorContext.end() ? nullptr : &it->second;
  }

  // The UTF-8 text of code points [from, to).
  std::string Slice(std::size_t from, std::size_t to) const;

  // The step function: the next token of the call.
  Token Next();

  // A text's own code points: a whole request's text, so on huge pages.
  using CodePoints = std::basic_string<char32_t, std::char_traits<char32_t>,
                                       platform::memory::HugePageAllocator<char32_t>>;

  // The text is converted at once and not referred to afterwards.
  LexerState(const RegexLexer& lexer, std::string_view text, bool appendNewline,
             const TokeniseOptions& opts);
  // Reads code points that the caller keeps while the call lives.
  LexerState(const RegexLexer& lexer, std::u32string_view text, const TokeniseOptions& opts);
  ~LexerState();
  LexerState(const LexerState&) = delete;
  LexerState& operator=(const LexerState&) = delete;

 private:
  LexerState(const RegexLexer& lexer, CodePoints own, std::u32string_view text,
             const TokeniseOptions& opts);
  // A nested call's state. Texts lexed with nested calls (a makefile's
  // recipes through the shell lexer) make thousands of short ones, each of
  // which would build and free a state with its stack, memos and tables of
  // recent states: a short one takes a spare of the same lexer from the
  // thread's, made new by renew, and goes back to them when its iterator
  // ends.
  struct Recycle {
    void operator()(LexerState* s) const;
  };
  using Recycled = std::unique_ptr<LexerState, Recycle>;
  static Recycled nested(const RegexLexer& lexer, std::u32string_view text,
                         const TokeniseOptions& opts);
  void renew(std::u32string_view text, const TokeniseOptions& opts);
  // What a call sets up at its start over Text, a new one or a renewed one.
  void begin(const TokeniseOptions& opts);
  // The call is over: it no longer keeps the engine's ticker running.
  void leave();
  struct StateTable;
  friend class RegexLexer;
  // The next token of the last match or of a nested call, if any.
  bool pending(Token& out) {
    return (readyNext_ < ready_.size() || !iteratorStack.empty()) && takePending(out);
  }
  bool takePending(Token& out);
  struct RecentTable;
  const RecentTable& lookup(const std::string& name);
  const CompiledRule* matchRules(const StateTable& table);
  const CompiledRule* matchRulesFast(const StateTable& table);
  std::size_t firstMatchingRule(const StateTable& table);
  void takeGroups(const CompiledRule& rule);
  // The code points of each group of the rule's last match, in spans_.
  void takeSpans(const CompiledRule& rule);
  // Text[from, to), for bounds a match gave: without substr's check, whose
  // throw left the step function with a call per token where the compiler
  // chose not to inline it.
  std::u32string_view codePoints(std::size_t from, std::size_t to) const {
    return {Text.data() + from, to - from};
  }
  // Looks at the budget (at a new tick); throws once it is used up.
  void checkBudget();
  void readClock();
  bool Passed() override;
  BudgetExceeded budgetExceeded() const;

  CodePoints own_;  // the code points, when the call has its own
  // Match data comes from the thread's spares and goes back to them: a text
  // lexed with nested calls (a makefile's recipes through the shell lexer)
  // makes thousands of calls.
  struct MatcherRelease {
    uint32_t captures;
    bool spare;  // short text: the block may serve another call
    void operator()(platform::regex::Matcher* m) const;
  };
  std::unique_ptr<platform::regex::Matcher, MatcherRelease> matcher_;
  std::vector<std::u32string_view> spans_;  // of the last match's groups
  std::vector<Token> ready_;  // tokens of the last match not yet handed out
  std::size_t readyNext_ = 0;
  // The tables of the states entered last: texts move between a few states
  // (code, string, code), so most changes of state need no map search.
  struct RecentTable {
    std::string name;
    const StateTable* table = nullptr;
  };
  std::array<RecentTable, 4> recent_;
  std::size_t recentNext_ = 0;
  const RecentTable* current_ = nullptr;  // the entry of the state on top
  // Where the call's rules can still match, and per rule with a memo slot
  // what the call has learnt of that (the text is fixed and positions only
  // grow, so it holds across changes of state).
  platform::regex::Outlook outlook_;
  std::vector<platform::regex::Outlook::Memo> memos_;
  bool stackMoved_ = true;                // a mutator ran: the top may differ
  // The engine's shortcuts are on (SetFirstCharFilter), as when the call began.
  bool shortcuts_ = true;
  std::size_t lastStep_ = 0;      // where the last step began (invariant checks)
  std::size_t checkedSteps_ = 0;  // steps checked against every rule tried
  std::size_t stuckSteps_ = 0;    // consecutive matches that consumed nothing
  std::size_t stuckPos_ = ~std::size_t{0};
  // The work budget, in nanoseconds of the thread's processor time, and
  // what the call has spent of it by the last reading of the clock.
  int64_t budget_ = 0;
  int64_t spent_ = 0;
  int64_t lastClock_ = 0;              // processor time at the last reading
  const void* clockThread_ = nullptr;  // the thread of the last reading
  uint32_t seenTick_ = 0;              // the tick the budget was looked at last
  uint32_t clockTick_ = 0;             // the tick of the last reading
  // The call whose step made this one, which it lives inside; null for a
  // call of its own.
  LexerState* outer_ = nullptr;
  bool entered_ = false;  // the ticker counts the call (TickerEnter)
  uint64_t lexerSerial_ = 0;  // RegexLexer::serial_
  // Where a plain token goes as code points, for RegexLexer::TokeniseInto;
  // null: every token is returned by Next.
  TokenSink* sink_ = nullptr;
};

// Makes a lexer's rule table; run once, when the lexer is first used.
using RulesBuilder = std::function<Rules()>;

class RegexLexer : public Lexer, public Analyser {
 public:
  RegexLexer(tintel::Config config, tintel::Rules rules);
  // The table is built on first use, so registering a catalogue costs only
  // its configurations.
  RegexLexer(tintel::Config config, RulesBuilder builder);
  ~RegexLexer() override;

  const tintel::Config& Config() const override { return config_; }
  std::expected<Iterator, Err> Tokenise(const TokeniseOptions* options,
                                        std::string_view text) const override;
  // Tokenise over code points that the caller keeps while the iterator lives
  // (a group of its own call's text).
  std::expected<Iterator, Err> TokeniseCodePoints(const TokeniseOptions* options,
                                                  std::u32string_view text) const;
  // Tokenise, with every token handed to the sink in order: the tokens of
  // plain types as code points, the others as values. A fault of the lexer
  // passes through, as from the iterator.
  std::expected<void, Err> TokeniseInto(const TokeniseOptions* options, std::string_view text,
                                        TokenSink& sink) const;
  float AnalyseText(std::string_view text) const override {
    return analyser_ ? analyser_(text) : 0.0f;
  }

  // For use while the lexer is defined, before any tokenising.
  RegexLexer* SetAnalyser(std::function<float(std::string_view)> analyser) {
    analyser_ = std::move(analyser);
    return this;
  }
  RegexLexer* Trace(bool on) {
    trace_ = on;
    return this;
  }
  bool tracing() const { return trace_; }

  // Rules per state as defined (an Include or Default counting as one).
  const std::map<std::string, std::size_t>& RuleCounts() const {
    build();
    return ruleCounts_;
  }

  // The flag text of the lexer's patterns ("m", "mi", ...).
  const std::string& Flags() const { return flags_; }
  // The compiled rules (complete once a tokenising call has built them).
  const CompiledRules& compiledRules() const {
    build();
    return rules_;
  }

 private:
  friend class LexerState;
  // Turns the builder's table into compiled-rule records, once.
  void build() const;
  void take(tintel::Rules rules) const;
  Status compile() const;
  // Whether a call on the text lexes it with a newline after it (EnsureNL).
  bool appendsNewline(const TokeniseOptions& opts, std::string_view text) const;
  Status expand() const;
  void buildTables() const;
  void prepare(LexerState::StateTable& table) const;

  tintel::Config config_;
  std::function<float(std::string_view)> analyser_;
  bool trace_ = false;
  std::string flags_;
  mutable RulesBuilder builder_;
  mutable std::once_flag built_;
  mutable Status buildStatus_;
  mutable std::map<std::string, std::size_t> ruleCounts_;
  mutable std::mutex mu_;
  void jitCompile(const CompiledRule& rule) const;
  mutable std::atomic<bool> compiled_{false};
  mutable CompiledRules rules_;
  mutable std::unordered_map<std::string, std::unique_ptr<LexerState::StateTable>> tables_;
  mutable uint32_t maxCaptures_ = 0;
  mutable int32_t memoSlots_ = 0;  // rules with a memo slot prepared so far
  // Tells this lexer from one made later at its address: a spare nested
  // state (LexerState::nested) serves only the lexer it was made for.
  const uint64_t serial_;
};

// Whether matching skips the rules that cannot start with the character at
// the position, and rules anchored at "^" away from line starts (on by
// default). The skip never changes a result; switching it
// off serves the tests and benchmarks that prove so.
void SetFirstCharFilter(bool on);

// The processor time one tokenising call may spend: Base, plus PerCodePoint
// for each code point of its text. The default is far beyond what any
// ordinary text needs, even in a sanitizer build; a text that costs more
// (patterns that re-read the rest of the text at every position) ends the
// call with BudgetExceeded, a few milliseconds after the budget is used up:
// the time counts from the call's start, is looked at before every rule
// attempt, and a long attempt looks at it as it runs. The time is the
// thread's while it pulls the call's tokens, what the consumer does between
// them included; a nested call is bounded by its own budget and by what is
// left of the call around it, and its time counts for that call too.
struct WorkBudget {
  std::chrono::nanoseconds Base;
  std::chrono::nanoseconds PerCodePoint;
};
inline constexpr WorkBudget kDefaultWorkBudget{std::chrono::seconds(2),
                                               std::chrono::microseconds(20)};
// Sets the budget of calls that start from now on (tests); gives the one before.
WorkBudget SetWorkBudget(WorkBudget budget);
// Tokenising calls pulled on this thread end with BudgetExceeded at a budget
// check once *flag holds: their result is no longer wanted. nullptr clears
// it; gives the flag it replaces.
const std::atomic<bool>* SetStopFlag(const std::atomic<bool>* flag);

std::expected<std::unique_ptr<RegexLexer>, Err> NewLexer(const Config* config, Rules rules);
// NewLexer that raises a Fault; for lexers fixed at build time.
std::unique_ptr<RegexLexer> MustNewLexer(Config config, Rules rules);
// A lexer whose table is built when it is first used; a table without a
// "root" state is a fault raised then.
std::unique_ptr<RegexLexer> MustNewLexer(Config config, RulesBuilder builder);

}  // namespace tintel
