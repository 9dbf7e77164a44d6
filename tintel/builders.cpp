/*
 * Turns functions, lexers, state names and word lists into the emitters, mutators, include rules
 * and regex text that lexer rules are made of. Emitters turn the groups of a match into tokens,
 * either directly or by lexing a group again; mutators change the state stack after a match.
 * Include and Combined differ: they rewrite the rule table through MutateLexer, which must happen
 * before lexing, as their Mutate only fails. The factories at the end wrap the classes above them
 * in shared handles.
 */
#include "tintel/builders.h"

#include <array>

#include <fmt/format.h>

#include "platform/quote.h"

namespace tintel {
namespace {

// This pair lets one template serve both kinds of caller: const groups are copied, mutable ones
// are moved from. A moved-from text must not be read again, so each group may be taken only once.
std::string take(const std::string& text) { return text; }
std::string take(std::string& text) { return std::move(text); }

class FuncEmitter : public EmitterImpl {
 public:
  explicit FuncEmitter(EmitterFunction f) : f_(std::move(f)) {}
  Iterator Emit(const Groups& groups, const Lexer& lexer) const override {
    return f_(groups, lexer);
  }

 private:
  EmitterFunction f_;
};

class FuncMutator : public MutatorImpl {
 public:
  explicit FuncMutator(MutatorFunction f) : f_(std::move(f)) {}
  Status Mutate(LexerState& state) const override { return f_(state); }

 private:
  MutatorFunction f_;
};

// Pairs emitter i with group i + 1, as group 0 is the whole match. A null emitter drops the text
// of its group. If the counts differ, the whole match becomes one Error token.
class ByGroupsEmitter : public EmitterImpl {
 public:
  explicit ByGroupsEmitter(std::vector<Emitter> emitters) : emitters_(std::move(emitters)) {
    allTypes_ = true;
    // When this stays true, each Type() is non-null, which is what lets EmitNow and EmitSpans
    // dereference it unchecked.
    for (const Emitter& e : emitters_) allTypes_ &= e.Type() != nullptr;
    // Counts the emitters that are neither null nor a plain type. For type, lexer, type lexed_
    // becomes 1; with lexers at 0 and 2 the count is 2 and lexed_ goes back to kNone.
    std::size_t lexed = 0;
    for (std::size_t i = 0; i < emitters_.size(); ++i)
      if (emitters_[i] && !emitters_[i].Type()) lexed_ = i, ++lexed;
    if (lexed != 1) lexed_ = kNone;
  }

  Iterator Emit(const Groups& groups, const Lexer& lexer) const override {
    return emit(groups, {}, lexer);
  }
  Iterator EmitFrom(Groups& groups, GroupSpans spans, const Lexer& lexer) const override {
    return emit(groups, spans, lexer);
  }

  // Bit i of the result says that the text of group i is read, so a caller can leave the others
  // unfilled.
  uint64_t TextsRead(std::size_t groups) const override {
    if (emitters_.size() != groups - 1) return 1;  // the Error token of the whole match
    // The mask has no bit for group 64 and a shift by 64 is undefined, so larger matches report
    // every text as read.
    if (groups > 64) return ~uint64_t{0};
    uint64_t read = 0;
    // An emitter sees its group as group 0 of a list of one, so bit 0 of its answer becomes bit i
    // + 1 here: if emitter 2 reads its text, bit 3 is set.
    for (std::size_t i = 0; i < emitters_.size(); ++i)
      if (emitters_[i] && (emitters_[i].TextsRead(1) & 1)) read |= uint64_t{1} << (i + 1);
    return read;
  }

  const std::vector<Emitter>& emitters() const { return emitters_; }

  // The usual shape, plain types around one group lexed again (a shell
  // line in a makefile): the types before it are ready at once, and those
  // after it wait below its iterator.
  bool EmitInto(Groups& groups, GroupSpans spans, const Lexer& lexer, std::vector<Token>& ready,
                std::vector<Iterator>& stack) const override {
    // Refuses before a text is moved, so after false the groups are still whole for another way of
    // emitting. The spans must cover the groups, as they are sliced below without a test for
    // empty.
    if (lexed_ == kNone || emitters_.size() != groups.size() - 1) return false;
    for (std::size_t i = 0; i < lexed_; ++i)
      if (emitters_[i]) ready.push_back(Token{*emitters_[i].Type(), std::move(groups[i + 1])});
    std::vector<Token> after;
    for (std::size_t i = lexed_ + 1; i < emitters_.size(); ++i)
      if (emitters_[i]) after.push_back(Token{*emitters_[i].Type(), std::move(groups[i + 1])});
    Groups group{std::move(groups[lexed_ + 1])};
    Iterator it = emitters_[lexed_].EmitFrom(group, spans.subspan(lexed_ + 1, 1), lexer);
    // The stack is read from its top, so the later tokens go in first and come out after the lexed
    // group is done.
    if (!after.empty()) stack.push_back(Literator(std::move(after)));
    stack.push_back(std::move(it));
    return true;
  }

  // False means that nothing was taken and the caller has to use an iterator. The count is tested
  // first, so a mismatch is settled here even when some emitters are lexers.
  bool EmitNow(Groups& groups, std::vector<Token>& out) const override {
    if (emitters_.size() != groups.size() - 1) {
      out.push_back(Token{Error, std::move(groups[0])});
      return true;
    }
    if (!allTypes_) return false;
    for (std::size_t i = 0; i < emitters_.size(); ++i)
      out.push_back(Token{*emitters_[i].Type(), std::move(groups[i + 1])});
    return true;
  }

  // EmitNow's tokens, as the groups' code points.
  bool HandsSpans() const override { return allTypes_; }
  // Valid only when HandsSpans is true, because each Type() is dereferenced.
  void EmitSpans(GroupSpans spans, TokenSink& sink) const override {
    if (emitters_.size() != spans.size() - 1) return sink.TakeCodePoints(Error, spans[0]);
    for (std::size_t i = 0; i < emitters_.size(); ++i)
      sink.TakeCodePoints(*emitters_[i].Type(), spans[i + 1]);
  }

 private:
  // The texts are taken when the caller gives them up (Groups&), else copied.
  template <class G>
  Iterator emit(G& groups, GroupSpans spans, const Lexer& lexer) const {
    // Group 0 must exist: it is the text of the Error token.
    if (emitters_.size() != groups.size() - 1) return Literator({Token{Error, take(groups[0])}});
    std::vector<Iterator> its;
    // Each run of plain types between the lexed groups is one list.
    std::vector<Token> run;
    // For type, type, lexer, type this gives three iterators: a list of two tokens, the lexed
    // group and a list of one. The nested emitters are called here, before the first token is
    // drawn.
    for (std::size_t i = 0; i < emitters_.size(); ++i) {
      const Emitter& e = emitters_[i];
      if (!e) continue;
      if (const TokenType* type = e.Type()) {
        run.push_back(Token{*type, take(groups[i + 1])});
        continue;
      }
      // The tokens gathered so far must come before the lexed group; the exchange leaves run empty
      // for the next stretch.
      if (!run.empty()) its.push_back(Literator(std::exchange(run, {})));
      // This list lives for one turn of the loop, so an emitter's iterator must not refer to it
      // later.
      Groups group{take(groups[i + 1])};
      its.push_back(spans.empty() ? e.Emit(group, lexer)
                                  : e.EmitFrom(group, spans.subspan(i + 1, 1), lexer));
    }
    // Without a lexed group one list is enough; it is empty if each emitter is null.
    if (its.empty()) return Literator(std::move(run));
    if (!run.empty()) its.push_back(Literator(std::move(run)));
    return Concaterator(std::move(its));
  }

  std::vector<Emitter> emitters_;
  bool allTypes_;
  // The one emitter that is not a plain type, if only one is.
  static constexpr std::size_t kNone = ~std::size_t{0};
  // Index into emitters_, or kNone when no emitter or more than one has to lex.
  std::size_t lexed_ = kNone;
};

bool readsCodePoints(const Lexer& lexer) { return dynamic_cast<const RegexLexer*>(&lexer); }

// Lexes a group's text; with its code points at hand (`spans` not empty), a
// table-driven lexer reads them where they lie, and `text` is not read.
Iterator mustTokenise(const Lexer& lexer, const TokeniseOptions* options, std::string_view text,
                      GroupSpans spans = {}) {
  // Only the first span is read, as callers pass the span of a single group.
  const auto* regex = spans.empty() ? nullptr : dynamic_cast<const RegexLexer*>(&lexer);
  auto it = regex ? regex->TokeniseCodePoints(options, spans[0]) : lexer.Tokenise(options, text);
  // Emitters return a bare iterator and have no way to hand back an error, so a failed start is
  // thrown.
  if (!it) throw Fault(it.error().Message);
  return std::move(*it);
}

// Static, so the pointer passed to Tokenise stays valid for as long as an iterator may hold it.
const TokeniseOptions& nestedRoot() {
  static const TokeniseOptions nested{"root", true};
  return nested;
}

// Lexes group 0 with a fixed lexer from its "root" state; the running lexer is ignored.
class UsingEmitter : public EmitterImpl {
 public:
  explicit UsingEmitter(LexerRef lexer) : lexer_(std::move(lexer)) {}
  Iterator Emit(const Groups& groups, const Lexer&) const override {
    return mustTokenise(*lexer_, &nestedRoot(), groups[0]);
  }
  Iterator EmitFrom(Groups& groups, GroupSpans spans, const Lexer&) const override {
    return mustTokenise(*lexer_, &nestedRoot(), groups[0], spans);
  }
  // Zero lets the caller leave the text unfilled, which holds only if it then calls EmitFrom with
  // spans.
  uint64_t TextsRead(std::size_t) const override { return readsCodePoints(*lexer_) ? 0 : 1; }

 private:
  LexerRef lexer_;
};

// Like UsingEmitter, but with the running lexer and a chosen start state.
class UsingSelfEmitter : public EmitterImpl {
 public:
  explicit UsingSelfEmitter(std::string state) : options_{std::move(state), true} {}
  Iterator Emit(const Groups& groups, const Lexer& lexer) const override {
    return mustTokenise(lexer, &options_, groups[0]);
  }
  Iterator EmitFrom(Groups& groups, GroupSpans spans, const Lexer& lexer) const override {
    return mustTokenise(lexer, &options_, groups[0], spans);
  }
  // The running lexer, which the engine passes, is table-driven.
  uint64_t TextsRead(std::size_t) const override { return 0; }

 private:
  TokeniseOptions options_;
};

// Picks the lexer for one group by the text of another, as for a code block that names its
// language. With name group 1 and code group 2, the text of group 1 goes to the lookup and group 2
// is lexed by the result. The remaining groups go to their own emitters, and so does the code
// group when the lookup gives null.
class UsingByGroupEmitter : public EmitterImpl {
 public:
  UsingByGroupEmitter(LexerLookup lookup, std::size_t nameGroup, std::size_t codeGroup,
                      std::vector<Emitter> emitters)
      : lookup_(std::move(lookup)),
        nameGroup_(nameGroup),
        codeGroup_(codeGroup),
        emitters_(std::move(emitters)) {}

  Iterator Emit(const Groups& groups, const Lexer& lexer) const override {
    return emit(groups, {}, lexer);
  }
  Iterator EmitFrom(Groups& groups, GroupSpans spans, const Lexer& lexer) const override {
    return emit(groups, spans, lexer);
  }

 private:
  Iterator emit(const Groups& groups, GroupSpans spans, const Lexer& lexer) const {
    // A wrong count throws here, where ByGroupsEmitter would give an Error token.
    if (emitters_.size() != groups.size() - 1)
      throw Fault("UsingByGroup expects number of emitters to be the same as len(groups)-1");
    // Guards the indexing below. A code group of 0 passes, but the loop starts at 1 and so never
    // uses it.
    if (nameGroup_ >= groups.size() || codeGroup_ >= groups.size())
      throw Fault(fmt::format("UsingByGroup: group {} or {} is not a group of the rule", nameGroup_,
                              codeGroup_));
    const Lexer* sub = lookup_(groups[nameGroup_]);
    std::vector<Iterator> its;
    its.reserve(emitters_.size());
    for (std::size_t i = 1; i < groups.size(); ++i) {
      const GroupSpans span = spans.empty() ? spans : spans.subspan(i, 1);
      if (i == codeGroup_ && sub) {
        // Null options, unlike the fixed "root" options of UsingEmitter.
        its.push_back(mustTokenise(*sub, nullptr, groups[i], span));
      } else if (emitters_[i - 1]) {
        Groups group{groups[i]};
        its.push_back(span.empty() ? emitters_[i - 1].Emit(group, lexer)
                                   : emitters_[i - 1].EmitFrom(group, span, lexer));
      }
    }
    return Concaterator(std::move(its));
  }

  LexerLookup lookup_;
  std::size_t nameGroup_, codeGroup_;
  std::vector<Emitter> emitters_;
};

// Removes the top n states, or fails and leaves the stack as it was. A stack of 3 less 2 keeps 1;
// taking 4 fails. Popping exactly the whole stack is allowed, but an empty stack fails even for n
// = 0.
Status popStates(LexerState& s, std::size_t n) {
  if (s.Stack.empty()) return Fail("nothing to pop");
  if (s.Stack.size() < n)
    return Fail(fmt::format("cannot pop {} states from a stack of {}", n, s.Stack.size()));
  s.Stack.resize(s.Stack.size() - n);
  return {};
}

class PushMutator : public MutatorImpl {
 public:
  explicit PushMutator(std::vector<std::string> states) : states_(std::move(states)) {}
  Status Mutate(LexerState& s) const override {
    // An empty list means "push the current state again".
    if (states_.empty()) {
      s.Stack.push_back(s.State);
      return {};
    }
    // Names are handled from left to right: on the stack root, a the list "#pop", b, c gives root,
    // b, c. If a pop fails, the earlier steps stay done.
    for (const std::string& name : states_) {
      if (name == "#pop") {
        if (auto st = popStates(s, 1); !st) return st;
      } else {
        s.Stack.push_back(name);
      }
    }
    return {};
  }
  const std::vector<std::string>& states() const { return states_; }

 private:
  std::vector<std::string> states_;
};

// Runs its mutators in order, skips null ones and stops at the first failure without undoing the
// earlier ones.
class MutatorList : public MutatorImpl {
 public:
  explicit MutatorList(std::vector<Mutator> mutators) : mutators_(std::move(mutators)) {}
  Status Mutate(LexerState& s) const override {
    for (const Mutator& m : mutators_) {
      if (!m) continue;
      if (auto st = m.Mutate(s); !st) return st;
    }
    return {};
  }
  const std::vector<Mutator>& mutators() const { return mutators_; }

 private:
  std::vector<Mutator> mutators_;
};

// A placeholder rule that is replaced by the rules of another state when the rule table is
// prepared.
class IncludeMutator : public MutatorImpl, public LexerMutator {
 public:
  explicit IncludeMutator(std::string state) : state_(std::move(state)) {}
  Status Mutate(LexerState&) const override {
    return Fail("should never reach here Include(" + platform::Quote(state_) + ")");
  }
  Status MutateLexer(CompiledRules& rules, const std::string& state,
                     std::size_t index) const override {
    auto it = rules.find(state_);
    if (it == rules.end()) return Fail("invalid include state " + platform::Quote(state_));
    const auto included = it->second;  // a copy: the state may include itself
    // Replaces the placeholder in place, since rule order matters: x, include, y with included p,
    // q becomes x, p, q, y. The compiled rules are shared between both states, not cloned.
    // Included rules may be placeholders too, and these are not expanded here.
    auto& list = rules[state];
    // Erasing the rule may release the last handle to this mutator, so no member is used from here
    // on.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), included.begin(),
                included.end());
    return {};
  }
  std::string_view Included() const override { return state_; }

 private:
  std::string state_;
};

// Merges the rules of several states into one new state and turns its own rule into a push of that
// state.
class CombinedMutator : public MutatorImpl, public LexerMutator {
 public:
  explicit CombinedMutator(std::vector<std::string> states) : states_(std::move(states)) {}
  Status Mutate(LexerState&) const override {
    return Fail(fmt::format("should never reach here Combined([{}])", fmt::join(states_, " ")));
  }
  Status MutateLexer(CompiledRules& rules, const std::string& state,
                     std::size_t index) const override {
    // States a and b give "__combined_a__b". A second rule with the same list finds that state and
    // reuses it.
    const std::string name = fmt::format("__combined_{}", fmt::join(states_, "__"));
    if (!rules.contains(name)) {
      std::vector<std::shared_ptr<CompiledRule>> list;
      // Takes the rule lists as they stand now; later changes to those lists do not reach the
      // combined state. An unknown name fails before the table is changed.
      for (const std::string& s : states_) {
        auto it = rules.find(s);
        if (it == rules.end()) return Fail("invalid combine state " + platform::Quote(s));
        list.insert(list.end(), it->second.begin(), it->second.end());
      }
      rules.emplace(name, std::move(list));
    }
    // Looked up only after the emplace, which may move the table's contents. The assignment may
    // release the last handle to this mutator, so no member is used after it.
    rules[state][index]->Mutator = PushOf({name});
    return {};
  }

 private:
  std::vector<std::string> states_;
};

// Joins the words into prefix(a|b)suffix and escapes regex characters in the words, but not in
// prefix or suffix: "a+" and "b" give (a\+|b). The order is kept and duplicates stay. An empty
// list gives (), which matches the empty string.
template <typename Seq>
std::string words(std::string_view prefix, std::string_view suffix, const Seq& list) {
  // Every lexer's word lists are joined at start-up, so this stays a table
  // lookup per character.
  static constexpr auto special = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : std::string_view(R"(\.+*?()|[]{}^$)")) t[c] = true;
    return t;
  }();
  std::size_t size = prefix.size() + suffix.size() + 2;
  // An upper bound: each character may need a backslash, and each word a separator. For "a+" and
  // "b" that is 2 + 5 + 3 = 10, while (a\+|b) takes 7.
  for (std::string_view w : list) size += w.size() * 2 + 1;
  std::string out;
  // The size handed to the callback is not used: libstdc++ 12 may pass the
  // grown capacity instead of the size asked for.
  out.resize_and_overwrite(size, [&](char* d, std::size_t) {
    char* p = d;
    p = std::copy(prefix.begin(), prefix.end(), p);
    *p++ = '(';
    bool first = true;
    for (std::string_view w : list) {
      if (!first) *p++ = '|';
      first = false;
      for (char c : w) {
        // Without the cast a byte above 127 could be a negative index where char is signed.
        if (special[static_cast<unsigned char>(c)]) *p++ = '\\';
        *p++ = c;
      }
    }
    // Cuts the string to what was written. The closing bracket and suffix were counted in the
    // bound, so appending them needs no new allocation.
    return static_cast<std::size_t>(p - d);
  });
  out.push_back(')');
  out.append(suffix);
  return out;
}

}  // namespace

Emitter EmitterFunc(EmitterFunction f) { return std::make_shared<FuncEmitter>(std::move(f)); }
Mutator MutatorFunc(MutatorFunction f) { return std::make_shared<FuncMutator>(std::move(f)); }

Emitter ByGroupsOf(std::vector<Emitter> emitters) {
  return std::make_shared<ByGroupsEmitter>(std::move(emitters));
}

// Null for other kinds of emitter. The list belongs to the emitter, so the pointer is valid only
// while that lives.
const std::vector<Emitter>* GroupEmitters(const Emitter& emitter) {
  const auto* by = dynamic_cast<const ByGroupsEmitter*>(emitter.impl());
  return by ? &by->emitters() : nullptr;
}

Emitter Using(LexerRef lexer) { return std::make_shared<UsingEmitter>(std::move(lexer)); }
Emitter UsingSelf(std::string state) {
  return std::make_shared<UsingSelfEmitter>(std::move(state));
}

Emitter UsingByGroupOf(LexerLookup lookup, std::size_t nameGroup, std::size_t codeGroup,
                       std::vector<Emitter> emitters) {
  return std::make_shared<UsingByGroupEmitter>(std::move(lookup), nameGroup, codeGroup,
                                               std::move(emitters));
}

Mutator PushOf(std::vector<std::string> states) {
  return std::make_shared<PushMutator>(std::move(states));
}

// A negative n turns into a huge count, which popStates refuses.
Mutator Pop(int n) {
  return MutatorFunc([n](LexerState& s) { return popStates(s, static_cast<std::size_t>(n)); });
}

Mutator MutatorsOf(std::vector<Mutator> mutators) {
  return std::make_shared<MutatorList>(std::move(mutators));
}

// Collects the state names a mutator pushes, going into nested lists: a push of "#pop", a followed
// by a push of b gives a, b. Duplicates stay. An empty push and a Pop add nothing, and neither
// does a Combined until MutateLexer has replaced it with a push.
std::vector<std::string> PushedStates(const Mutator& mutator) {
  std::vector<std::string> out;
  const MutatorImpl* impl = mutator.impl();
  if (const auto* push = dynamic_cast<const PushMutator*>(impl)) {
    for (const std::string& s : push->states())
      if (s != "#pop") out.push_back(s);
  } else if (const auto* list = dynamic_cast<const MutatorList*>(impl)) {
    for (const Mutator& m : list->mutators()) {
      auto more = PushedStates(m);
      out.insert(out.end(), more.begin(), more.end());
    }
  }
  return out;
}

Mutator CombinedOf(std::vector<std::string> states) {
  return std::make_shared<CombinedMutator>(std::move(states));
}

// The rule has an empty pattern and no emitter; it only holds the place where MutateLexer inserts
// the included rules.
Rule Include(std::string state) {
  return Rule("", nullptr, Mutator(std::make_shared<IncludeMutator>(std::move(state))));
}

std::string Words(std::string_view prefix, std::string_view suffix,
                  std::initializer_list<std::string_view> list) {
  return words(prefix, suffix, list);
}
std::string Words(std::string_view prefix, std::string_view suffix,
                  std::span<const std::string_view> list) {
  return words(prefix, suffix, list);
}
std::string Words(std::string_view prefix, std::string_view suffix,
                  const std::vector<std::string>& list) {
  return words(prefix, suffix, list);
}

}  // namespace tintel
