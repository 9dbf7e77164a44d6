#include "lexers/testing/ruletexts.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "lexers/h/http.h"
#include "platform/quote.h"
#include "platform/regex/testing/sample.h"
#include "platform/utf8.h"

namespace tintel::lexers::testing {
namespace {

// What goes between samples: digits and decimals, letters outside ASCII
// (U+212A is a case partner of "k", U+017F of "s"), blanks and line ends,
// and a few characters many rules begin with.
constexpr std::u32string_view kBetween[] = {
    U"1",          U"42",     U"1.5",    U"3.14",       U"0.5",    U"0x1F",   U"1e3",
    U"\u00e9",     U"\u00e1", U"\u4e2d", U"\U0001F600", U"\u212A", U"\u017F", U"\u00e91.5",
    U"\u00e1 1.5", U" ",      U"  ",     U"\t",         U"\n",     U"\r\n",   U"\n\n",
    U" \n",        U"_",      U"x",      U"$",          U".",      U";",      U"(",
    U"{",          U"\"",     U"'",
};

// A text stops growing past this many code points. One in kLongEvery is
// long, at least kLongText: some facts are asked only of texts of a few
// thousand characters (a class every match needs, looked for in the rest of
// the text).
constexpr std::size_t kMaxText = 1200;
constexpr std::size_t kLongEvery = 16;
constexpr std::size_t kLongText = 4200;
constexpr std::size_t kMaxStack = 32;

std::u32string codePoints(std::string_view s) {
  std::u32string out;
  platform::utf8::AppendCodePoints(out, s);
  return out;
}

std::string utf8Of(std::u32string_view s) {
  std::string out;
  platform::utf8::AppendUTF8(out, s);
  return out;
}

void collect(const Lexer& lexer, std::vector<const RegexLexer*>& out) {
  if (const auto* regex = dynamic_cast<const RegexLexer*>(&lexer)) {
    if (std::find(out.begin(), out.end(), regex) == out.end()) out.push_back(regex);
    return;
  }
  if (const auto* http = dynamic_cast<const h::httpBodyContentTyper*>(&lexer))
    collect(http->Inner(), out);
  for (const Lexer* inner : WrappedLexers(lexer)) collect(*inner, out);
}

}  // namespace

std::vector<const RegexLexer*> RegexLexersOf(const Lexer& lexer) {
  std::vector<const RegexLexer*> out;
  collect(lexer, out);
  return out;
}

struct RuleTexts::RuleInfo {
  std::unique_ptr<platform::regex::Sampler> sampler;  // null: no pattern, or one not read
  std::vector<std::size_t> pushes;                    // states, as indices
  bool mutates = false;
};

struct RuleTexts::StateInfo {
  std::string name;
  std::vector<RuleInfo*> rules;
};

RuleTexts::RuleTexts(const RegexLexer& lexer, uint64_t seed)
    : state_(seed * 0x9E3779B97F4A7C15ull + 1) {
  if (!lexer.Tokenise(nullptr, "")) return;  // compiled and expanded, or not at all
  const CompiledRules& rules = lexer.compiledRules();
  std::map<std::string, std::size_t> index;
  for (const auto& [name, list] : rules) {
    index[name] = states_.size();
    states_.push_back({name, {}});
  }
  // A rule may stand in several states' lists: it is read once.
  std::unordered_map<const CompiledRule*, RuleInfo*> seen;
  for (const auto& [name, list] : rules) {
    StateInfo& state = states_[index[name]];
    for (const auto& compiled : list) {
      RuleInfo*& info = seen[compiled.get()];
      if (!info) {
        auto made = std::make_unique<RuleInfo>();
        made->mutates = static_cast<bool>(compiled->Mutator);
        for (const std::string& pushed : PushedStates(compiled->Mutator))
          if (auto at = index.find(pushed); at != index.end()) made->pushes.push_back(at->second);
        if (!compiled->Pattern.empty()) {
          ++patterns_;
          made->sampler = platform::regex::Sampler::Make(
              compiled->Pattern, compiled->flags, seed ^ (rules_.size() * 0x2545F4914F6CDD1Dull));
          if (!made->sampler) ++unread_;
        }
        info = made.get();
        rules_.push_back(std::move(made));
      }
      state.rules.push_back(info);
    }
  }
  root_ = index.contains("root") ? index["root"] : 0;
}

RuleTexts::~RuleTexts() = default;

uint64_t RuleTexts::random() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::u32string RuleTexts::sampleOf(RuleInfo& rule, bool& lineStart, bool& textStart) {
  lineStart = textStart = false;
  if (!rule.sampler) return {};
  auto s = rule.sampler->Next();
  if (!s) return {};
  lineStart = s->lineStart;
  textStart = s->textStart;
  std::u32string out = std::move(s->before);
  out += s->text;
  out += s->after;
  if (s->lineEnd && s->after.empty()) out += U'\n';
  return out;
}

void RuleTexts::append(std::u32string& text, RuleInfo& rule) {
  bool lineStart = false, textStart = false;
  const std::u32string sample = sampleOf(rule, lineStart, textStart);
  // A rule anchored at a line start is placed at one; one anchored at the
  // text's start can only be met there.
  if ((lineStart || (textStart && random() % 2)) && !text.empty() && text.back() != U'\n')
    text += U'\n';
  text += sample;
}

void RuleTexts::appendPiece(std::u32string& text, RuleInfo& rule) {
  bool lineStart = false, textStart = false;
  const std::u32string sample = sampleOf(rule, lineStart, textStart);
  if (sample.empty()) return;
  const std::size_t cut = random() % sample.size();
  text += random() % 2 ? sample.substr(0, cut + 1) : sample.substr(cut);
}

RuleText RuleTexts::Next() {
  std::u32string text;
  std::vector<std::size_t> stack;
  RuleText out;
  // Most texts start at the root, as a file does; the rest in a state of
  // their own, as a nested call starts.
  if (!states_.empty()) {
    stack.push_back(random() % 4 ? root_ : random() % states_.size());
    out.state = states_[stack.back()].name;
  }
  const bool isLong = random() % kLongEvery == 0;
  const std::size_t pieces = 2 + random() % 24;
  // Every piece but a sample that comes out empty adds something.
  for (std::size_t i = 0;
       isLong ? text.size() < kLongText && i < 8 * kLongText : i < pieces && text.size() < kMaxText;
       ++i) {
    const uint64_t kind = random() % 100;
    StateInfo* top = stack.empty() ? nullptr : &states_[stack.back()];
    StateInfo* any = states_.empty() ? nullptr : &states_[random() % states_.size()];
    if (kind < 60 && top && !top->rules.empty()) {
      // A rule of the state the text has led to, and where its mutator
      // leads: into the states it pushes, or back out of this one.
      RuleInfo& rule = *top->rules[random() % top->rules.size()];
      append(text, rule);
      if (!rule.pushes.empty()) {
        for (std::size_t s : rule.pushes)
          if (stack.size() < kMaxStack) stack.push_back(s);
      } else if (rule.mutates && stack.size() > 1) {
        stack.pop_back();
      }
    } else if (kind < 68 && any && !any->rules.empty()) {
      append(text, *any->rules[random() % any->rules.size()]);
    } else if (kind < 76 && any && !any->rules.empty()) {
      appendPiece(text, *any->rules[random() % any->rules.size()]);
    } else {
      text += kBetween[random() % std::size(kBetween)];
    }
  }
  out.text = utf8Of(text);
  return out;
}

namespace {

// The tokens, or the fault's or error's message.
void lex(const Lexer& lexer, const RuleText& text, bool shortcuts, std::vector<Token>& tokens,
         std::string& fault) {
  TokeniseOptions options;
  options.State = text.state;
  options.Nested = text.state != "root";
  SetFirstCharFilter(shortcuts);
  struct On {
    ~On() { SetFirstCharFilter(true); }
  } on;
  tokens.clear();
  fault.clear();
  try {
    auto got = Tokenise(lexer, &options, text.text);
    if (got)
      tokens = std::move(*got);
    else
      fault = "error: " + got.error().Message;
  } catch (const BudgetExceeded&) {
    throw;
  } catch (const Fault& f) {
    fault = std::string("fault: ") + f.what();
  }
}

}  // namespace

// The budgets the shortcuts' tokens are compared at besides the caller's:
// the service's, none to speak of, and one so small that tries of a short
// text run out of their first step limit. Under a budget a try that reads
// far runs first with a step limit in proportion to it, and past that
// again, with larger bounds or in the interpreter (platform/regex/
// pattern.h, Deadline): what the engine remembers must hold across those
// too. A text that uses one up has nothing to compare under it.
constexpr struct {
  const char* name;
  WorkBudget budget;
} kBudgets[] = {
    {"at the service's budget", kDefaultWorkBudget},
    {"unbounded", {std::chrono::hours(1), std::chrono::nanoseconds(0)}},
    {"at a budget of 1 ms", {std::chrono::milliseconds(1), std::chrono::nanoseconds(0)}},
};

Verdict CompareShortcuts(const Lexer& lexer, const RuleText& text, ShortcutDifference* out) {
  ShortcutDifference d;
  try {
    lex(lexer, text, false, d.plain, d.plainFault);
    lex(lexer, text, true, d.fast, d.fastFault);
  } catch (const BudgetExceeded&) {
    return Verdict::kOverBudget;
  }
  const auto differ = [&] { return d.plain != d.fast || d.plainFault != d.fastFault; };
  for (const auto& [name, budget] : kBudgets) {
    if (differ()) break;
    const WorkBudget before = SetWorkBudget(budget);
    std::vector<Token> tokens;
    std::string fault;
    bool over = false;
    try {
      lex(lexer, text, true, tokens, fault);
    } catch (const BudgetExceeded&) {
      over = true;
    }
    SetWorkBudget(before);
    if (over) continue;
    d.fast = std::move(tokens);
    d.fastFault = std::move(fault);
    d.budget = name;
  }
  if (!differ()) return Verdict::kSame;
  if (out) {
    d.lexer = lexer.Config().Name;
    d.text = text;
    *out = std::move(d);
  }
  return Verdict::kDiffer;
}

ShortcutDifference Shrink(const Lexer& lexer, ShortcutDifference difference) {
  // Cuts of halves, quarters and so on down to single code points, each
  // kept when the tokens still differ.
  std::u32string cps = codePoints(difference.text.text);
  std::size_t parts = 2;
  while (cps.size() >= 2) {
    const std::size_t chunk = (cps.size() + parts - 1) / parts;
    bool cut = false;
    for (std::size_t at = 0; at < cps.size() && !cut; at += chunk) {
      std::u32string shorter = cps.substr(0, at) + cps.substr(std::min(cps.size(), at + chunk));
      RuleText text{utf8Of(shorter), difference.text.state};
      ShortcutDifference d;
      if (CompareShortcuts(lexer, text, &d) == Verdict::kDiffer) {
        cps = std::move(shorter);
        difference = std::move(d);
        parts = std::max<std::size_t>(parts - 1, 2);
        cut = true;
      }
    }
    if (!cut) {
      if (chunk == 1) break;
      parts = std::min(parts * 2, cps.size());
    }
  }
  return difference;
}

void CheckShortcuts(const Lexer& lexer, uint64_t seed, std::size_t count, ShortcutCheck& check) {
  for (const RegexLexer* inner : RegexLexersOf(lexer)) {
    RuleTexts texts(*inner, seed);
    std::vector<const Lexer*> through;
    for (std::size_t i = 0; i < count; ++i) {
      const RuleText text = texts.Next();
      through.assign(1, inner);
      if (inner != &lexer && text.state == "root") through.insert(through.begin(), &lexer);
      bool differs = false;
      for (const Lexer* l : through) {
        ShortcutDifference d;
        const Verdict v = CompareShortcuts(*l, text, &d);
        ++check.texts;
        check.bytes += text.text.size();
        if (v == Verdict::kOverBudget) ++check.overBudget;
        if (v != Verdict::kDiffer) continue;
        check.differences.push_back(Shrink(*l, std::move(d)));
        differs = true;
        break;
      }
      if (differs) break;
    }
  }
}

std::string ShortcutDifference::Describe() const {
  std::size_t at = 0;
  while (at < plain.size() && at < fast.size() && plain[at] == fast[at]) ++at;
  auto side = [at](const std::vector<Token>& tokens, const std::string& fault) {
    if (!fault.empty()) return fault;
    std::string out;
    for (std::size_t i = at; i < tokens.size() && i < at + 4; ++i)
      out += (i > at ? " " : "") + tokens[i].GoString();
    return out.empty() ? std::string("end") : out;
  };
  return fmt::format("{} from {} on {}: tokens part at {}: every rule tried {}, shortcuts{} {}",
                     lexer, text.state, platform::Quote(text.text), at, side(plain, plainFault),
                     budget.empty() ? "" : " " + budget, side(fast, fastFault));
}

}  // namespace tintel::lexers::testing
