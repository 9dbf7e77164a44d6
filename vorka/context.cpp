// The parse context: tracing the arguments over the model, then resetting,
// resolving, applying and validating values.
#include <algorithm>

#include "platform/quote.h"
#include "platform/utf8.h"
#include "vorka/text.h"
#include "vorka/vorka.h"

namespace vorka {

using platform::Quote;

namespace {

// Decoding first makes the edit distance count characters rather than bytes, so one changed
// accented letter costs 1.
std::vector<char32_t> codePoints(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0, len; i < s.size(); i += len)
    out.push_back(platform::utf8::Decode(s, i, len));
  return out;
}

// Expects a non-empty text. The rest is a view into the caller's string, which must stay alive
// while it is used.
std::string firstCodePoint(std::string_view s, std::string_view* rest) {
  std::size_t len = 0;
  platform::utf8::Decode(s, 0, len);
  *rest = s.substr(len);
  return std::string(s.substr(0, len));
}

}  // namespace

// Edit distance with a single row: after round i, row[j] is the distance between the first i
// points of a and the first j of b. For ab and b the row goes from 0 1 to 1 1 to 2 1, so the
// result is 1.
std::size_t levenshtein(std::string_view a, std::string_view b) {
  const auto x = codePoints(a), y = codePoints(b);
  std::vector<std::size_t> row(y.size() + 1);
  for (std::size_t j = 0; j <= y.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= x.size(); ++i) {
    // Holds the diagonal cell, the value of row[j - 1] before this round overwrote it.
    std::size_t prev = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= y.size(); ++j) {
      const std::size_t old = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, prev + (x[i - 1] == y[j - 1] ? 0 : 1)});
      prev = old;
    }
  }
  return row[y.size()];
}

// The message for a text that matched nothing, with the close candidates.
Err findPotentialCandidates(const std::string& needle, const std::vector<std::string>& haystack,
                            const std::string& message) {
  if (haystack.empty()) return Err(message);
  std::vector<std::string> close;
  for (const auto& c : haystack) {
    // Either an unfinished name or up to two edits counts as close, so --bnd suggests --bind.
    // Short flags are so short that nearly any other short flag qualifies.
    if (c.starts_with(needle) || levenshtein(c, needle) <= 2) close.push_back(Quote(c));
  }
  if (close.size() == 1) return Errorf("{}, did you mean {}?", message, close[0]);
  if (close.size() > 1)
    return Errorf("{}, did you mean one of {}?", message, text::Join(close, ", "));
  return Err(message);
}

// The path starts with the application entry, which carries the root's flags, so Resolve and
// Validate treat them like those of a command. It points into the parser's model, so the parser
// must outlive the context.
Context::Context(Vorka* parser, std::vector<std::string> args)
    : Args(args), parser_(parser), scan_(Scanner::Scan(args)) {
  vorka::Path app;
  app.App = parser->Model.get();
  for (const auto& f : parser->Model->Flags) app.Flags.push_back(f.get());
  Path.push_back(std::move(app));
}

// Parsed values are held in a box per option, created on first use, and reach the record only in
// Apply. Later calls return the same box, so a flag given twice parses into it twice.
introspect::Ref Context::getValue(vorka::Value* v) {
  auto it = values_.find(v);
  if (it == values_.end()) it = values_.emplace(v, introspect::Box(v->Target.type)).first;
  return it->second.ref();
}

// Gives an empty Ref if nothing was parsed for the entry. An application or command entry has no
// value and throws.
introspect::Ref Context::Value(const vorka::Path& entry) const {
  const vorka::Value* v = nullptr;
  if (entry.Positional) {
    v = entry.Positional;
  } else if (entry.Flag) {
    v = entry.Flag;
  } else if (entry.Argument) {
    v = entry.Argument->Argument.get();
  } else {
    throw Fault("can only retrieve value for flag, argument or positional");
  }
  auto it = values_.find(v);
  return it == values_.end() ? introspect::Ref() : it->second.ref();
}

// The deepest command or branch entered, or null when the arguments never left the root.
Node* Context::Selected() const {
  Node* out = nullptr;
  for (const auto& e : Path) {
    if (e.Command) out = e.Command;
    if (e.Argument) out = e.Argument;
  }
  return out;
}

// Flags filled in by resolvers do not count, so a configuration file alone leaves the command line
// empty.
bool Context::Empty() const {
  return std::all_of(Path.begin(), Path.end(),
                     [](const vorka::Path& e) { return e.App || e.Resolved; });
}

std::vector<Flag*> Context::Flags() const {
  std::vector<Flag*> out;
  for (const auto& e : Path) out.insert(out.end(), e.Flags.begin(), e.Flags.end());
  return out;
}

std::string Context::Command() const {
  std::vector<std::string> words;
  for (const auto& e : Path) {
    if (e.Positional) words.push_back("<" + e.Positional->Name + ">");
    if (e.Argument) words.push_back("<" + e.Argument->Name + ">");
    if (e.Command) words.push_back(e.Command->Name);
  }
  return text::Join(words, " ");
}

// Prefers the parsed value, then the field in the record, and last the boxed default for a flag
// with no target. A box counts only if the path has an entry for the flag, so a failed parse is
// not shown as its value.
introspect::Ref Context::FlagValue(const vorka::Flag& flag) const {
  for (const auto& e : Path) {
    if (e.Flag != &flag) continue;
    if (auto it = values_.find(&flag); it != values_.end()) return it->second.ref();
  }
  if (flag.Target) return flag.Target;
  return flag.DefaultValue.ref();
}

Status Context::PrintUsage(bool summary) {
  // Works on a copy, so the parser's own help options keep their summary setting.
  HelpOptions o = parser_->helpOptions;
  o.Summary = summary;
  return parser_->help(o, *this);
}

// Walks the tokens for one node and calls itself for the command or branch it enters. An untyped
// token is popped, pushed back as one or more typed tokens and handled by the next rounds of the
// loop.
Status Context::trace(Node* node) {
  std::vector<vorka::Flag*> flags;
  for (const auto& g : node->AllFlags(false)) flags.insert(flags.end(), g.begin(), g.end());
  std::size_t positional = 0;
  while (true) {
    const Token tok = scan_.Peek();
    switch (tok.Type) {
      case EOLToken:
        return Ok();
      case UntypedToken: {
        scan_.Pop();
        if (!tok.Value.is_string()) {
          // A value that is not text cannot be spelled as a flag, so it goes straight to the
          // positionals.
          scan_.PushTyped(tok.Value, PositionalArgumentToken);
          break;
        }
        const std::string v = tok.Value.get<std::string>();
        if (v == "--") {
          std::vector<Token> rest;
          while (scan_.Len() > 0) rest.push_back(scan_.Pop());
          // Pushed tokens come out last in, first out, so the rest goes back in reverse to keep
          // its order. Everything after -- is positional from here on, even if it starts with a
          // dash.
          for (auto it = rest.rbegin(); it != rest.rend(); ++it) {
            scan_.PushTyped(it->String(), PositionalArgumentToken);
          }
        } else if (v.starts_with("--")) {
          const std::string body = v.substr(2);
          // Splits at the first equals sign and pushes the value before the flag, so the flag
          // comes out first: --bind=a=b gives the flag bind and the value a=b. A trailing equals
          // sign still gives an empty value.
          const auto eq = body.find('=');
          if (eq != std::string::npos) scan_.PushTyped(body.substr(eq + 1), FlagValueToken);
          scan_.PushTyped(body.substr(0, eq), FlagToken);
        } else if (v.starts_with("-") && v.size() >= 2) {
          // Short flags are split by code points, so a non-ASCII letter works.
          std::string_view rest;
          const std::string first = firstCodePoint(std::string_view(v).substr(1), &rest);
          if (!rest.empty()) scan_.PushTyped(std::string(rest), ShortFlagTailToken);
          scan_.PushTyped(first, ShortFlagToken);
        } else {
          scan_.PushTyped(v, PositionalArgumentToken);
        }
        break;
      }
      // The token is only peeked at here; parseFlag pops it once a flag matches.
      case FlagToken:
      case ShortFlagToken:
        if (auto st = parseFlag(flags, tok.String()); !st) return st;
        break;
      // A value still waiting here was not consumed by the flag it was attached to.
      case FlagValueToken:
        return Failf("unexpected flag argument {}", Quote(tok.String()));
      // The preceding short flag did not take the tail as its value, so the tail is split into
      // further flags: -abc is handled as a, then b, then c.
      case ShortFlagTailToken: {
        scan_.Pop();
        std::string_view rest;
        const std::string s = tok.String();
        const std::string first = firstCodePoint(s, &rest);
        if (!rest.empty()) scan_.PushTyped(std::string(rest), ShortFlagTailToken);
        scan_.PushTyped(first, ShortFlagToken);
        break;
      }
      // The node's own positionals are filled first, then commands are compared by name and last
      // the argument branches are tried. A command therefore wins over a branch that would accept
      // the same text.
      case PositionalArgumentToken: {
        if (positional < node->Positional.size()) {
          vorka::Value* arg = node->Positional[positional].get();
          if (auto st = arg->Parse(scan_, getValue(arg)); !st) return st;
          vorka::Path e;
          e.Parent = node;
          e.Positional = arg;
          Path.push_back(std::move(e));
          ++positional;
          break;
        }
        std::vector<std::string> candidates;
        for (const auto& child : node->Children) {
          if (child->Type != CommandNode) continue;
          // Hidden commands are left out of the suggestions but still match below.
          if (!child->Hidden) candidates.push_back(child->Name);
          if (tok.Value.is_string() && tok.Value.get_ref<const std::string&>() == child->Name) {
            scan_.Pop();
            vorka::Path e;
            e.Parent = node;
            e.Command = child.get();
            for (const auto& f : child->Flags) e.Flags.push_back(f.get());
            Path.push_back(std::move(e));
            // The child takes over all remaining tokens and this loop does not resume, so flags
            // after the command are looked up from the child's node.
            return trace(child.get());
          }
        }
        for (const auto& child : node->Children) {
          if (child->Type != ArgumentNode) continue;
          // A failed attempt leaves the scanner as it was for the next branch.
          Scanner saved = scan_;
          vorka::Value* arg = child->Argument.get();
          // Only the branch's own argument can be retried. Once it parses, the descent is final
          // and an error further down is returned as it is.
          if (arg->Parse(scan_, getValue(arg))) {
            vorka::Path e;
            e.Parent = node;
            e.Argument = child.get();
            for (const auto& f : child->Flags) e.Flags.push_back(f.get());
            Path.push_back(std::move(e));
            return trace(child.get());
          }
          // Drops the partly parsed box, which would otherwise look like a given value.
          values_.erase(arg);
          scan_ = std::move(saved);
        }
        return Fail(findPotentialCandidates(tok.String(), candidates,
                                            "unexpected argument " + tok.String()));
      }
      default:
        return Failf("unexpected token {}", tok.String());
    }
  }
}

// Compares the token, dashes included, with the long and short form of each flag. The names
// collected on the way are used for suggestions only if none matches.
Status Context::parseFlag(const std::vector<vorka::Flag*>& flags, const std::string& match) {
  return Catch([&]() -> Status {
    std::vector<std::string> candidates;
    for (vorka::Flag* flag : flags) {
      const std::string longForm = "--" + flag->Name;
      std::string shortForm;
      candidates.push_back(longForm);
      if (flag->Short) {
        shortForm = "-";
        platform::utf8::Append(shortForm, flag->Short);
        candidates.push_back(shortForm);
      }
      // The token stays in the scanner until a flag matches.
      if (match != longForm && (shortForm.empty() || match != shortForm)) continue;
      scan_.Pop();
      if (auto st = flag->Parse(scan_, getValue(flag)); !st) {
        // Kept in a local because ee points into the error it owns. If the flag wanted a value but
        // met something that reads as a flag, the message suggests the form with an equals sign,
        // which attaches the text as a value.
        const Err cause = st.error().Innermost();
        if (const auto* ee = dynamic_cast<const ExpectedError*>(cause.get());
            ee && IsAny(ee->token.InferredType(), FlagToken, ShortFlagToken)) {
          return Failf("{}; perhaps try {}={}?", st.error().Message(), flag->ShortSummary(),
                       Quote(ee->token.String()));
        }
        return st;
      }
      vorka::Path e;
      e.Flag = flag;
      Path.push_back(std::move(e));
      return Ok();
    }
    return Fail(findPotentialCandidates(match, candidates, "unknown flag " + match));
  });
}

// Visits the whole model, not just the chosen path. Calling next continues the visit, and
// returning an error without it stops there.
Status Context::Reset() {
  return Visit(&Model(), [](Visitable el, Next next) -> Status {
    if (auto* v = std::get_if<vorka::Value*>(&el)) {
      if (auto st = (*v)->Reset(); !st) return st;
    }
    return next(Ok());
  });
}

// The parser's resolvers come before the context's own. The order matters because Resolve lets
// later ones win.
std::vector<std::shared_ptr<Resolver>> Context::allResolvers() const {
  auto all = parser_->resolvers;
  all.insert(all.end(), resolvers_.begin(), resolvers_.end());
  return all;
}

// Asks the resolvers about flags of the entered nodes that have no parsed value yet, so the
// command line takes precedence over them.
Status Context::Resolve() {
  const auto resolvers = allResolvers();
  if (resolvers.empty()) return Ok();
  std::vector<vorka::Path> inserted;
  // Loops over a copy because resolvers receive this context and a change to Path would invalidate
  // the iteration.
  const std::vector<vorka::Path> trail = Path;
  for (const auto& entry : trail) {
    for (vorka::Flag* flag : entry.Flags) {
      if (values_.contains(flag)) continue;
      // Does not stop at the first answer: if one resolver gives base and the next gives over,
      // over remains.
      for (const auto& r : resolvers) {
        auto v = r->Resolve(*this, entry, *flag);
        if (!v) return Fail(v.error());
        if (!*v) continue;
        // The value gets its own scanner and is already typed as a flag value, so a leading dash
        // does not turn it into an option.
        Scanner s = Scanner::Of(**v, FlagValueToken);
        // Starts with a fresh box, so a later resolver replaces the earlier value instead of
        // parsing on top of it.
        values_.erase(flag);
        if (auto st = flag->Parse(s, getValue(flag)); !st) return st;
        vorka::Path e;
        e.Flag = flag;
        e.Resolved = true;
        inserted.push_back(std::move(e));
      }
    }
  }
  // Resolved entries go to the front, so the application entry is not necessarily the first one
  // afterwards.
  Path.insert(Path.begin(), inserted.begin(), inserted.end());
  return Ok();
}

// Copies the boxed values to their targets in path order and returns the route in the same form as
// Command. Defaults are handled separately by ApplyDefaults.
std::expected<std::string, Err> Context::Apply() {
  std::vector<std::string> words;
  for (const auto& e : Path) {
    vorka::Value* v = nullptr;
    if (e.App) continue;
    if (e.Argument) {
      words.push_back("<" + e.Argument->Name + ">");
      v = e.Argument->Argument.get();
    } else if (e.Command) {
      words.push_back(e.Command->Name);
    } else if (e.Flag) {
      v = e.Flag;
    } else if (e.Positional) {
      words.push_back("<" + e.Positional->Name + ">");
      v = e.Positional;
    } else {
      throw Fault("unsupported path ?!");
    }
    if (v) v->Apply(getValue(v));
  }
  return text::Join(words, " ");
}

Status Context::ApplyDefaults() {
  return Visit(&Model(), [](Visitable el, Next next) -> Status {
    if (auto* v = std::get_if<vorka::Value*>(&el)) {
      if (auto st = (*v)->ApplyDefault(); !st) return st;
    }
    return next(Ok());
  });
}

namespace {

// Validate passes only flags of entered nodes, so a required flag of a command that was not chosen
// is not demanded.
Status checkMissingFlags(const std::vector<Flag*>& flags) {
  std::vector<std::string> missing;
  for (const Flag* f : flags) {
    if (f->Required && !f->Set) missing.push_back(f->Summary());
  }
  if (missing.empty()) return Ok();
  return Failf("missing flags: {}", text::Join(missing, ", "));
}

// Lists what could come next at this node: the missing required positionals as one entry, then
// visible commands and branches with a required argument. A node that has visible commands is thus
// incomplete until one is chosen, while a leaf with all it needs passes.
Status checkMissingChildren(const Node& node) {
  std::vector<std::string> missing, entries;
  for (const auto& p : node.Positional) {
    if (p->Required && !p->Set) missing.push_back(p->Summary());
  }
  if (!missing.empty()) entries.push_back(Quote(text::Join(missing, " ")));
  for (const auto& c : node.Children) {
    if (c->Hidden) continue;
    if (c->Type == CommandNode) {
      entries.push_back(Quote(c->Name));
    } else if (c->Argument && c->Argument->Required) {
      entries.push_back(Quote(c->Summary()));
    }
  }
  if (entries.empty()) return Ok();
  // With seven entries the message shows the first five and then dots.
  if (entries.size() > 5) {
    entries.resize(5);
    entries.push_back("...");
  }
  if (entries.size() == 1) return Failf("expected {}", entries[0]);
  return Failf("expected one of {}", text::Join(entries, ",  "));
}

// Here given is the index of the first positional not supplied. Checking that one is enough
// because required arguments cannot follow optional ones. The message names all from there on:
// with a given and b required, it lists <b> <c>.
Status checkMissingPositionals(std::size_t given,
                               const std::vector<std::unique_ptr<Value>>& values) {
  if (given >= values.size() || !values[given]->Required) return Ok();
  std::vector<std::string> names;
  for (std::size_t i = given; i < values.size(); ++i) names.push_back("<" + values[i]->Name + ">");
  return Failf("missing positional arguments {}", text::Join(names, " "));
}

}  // namespace

// Must run after the values are applied, since it reads the record's fields and the Set marks. The
// first failing check decides the message.
Status Context::Validate() {
  auto st = Visit(&Model(), [](Visitable el, Next next) -> Status {
    auto* pv = std::get_if<vorka::Value*>(&el);
    if (!pv || (*pv)->Enum.empty()) return next(Ok());
    const vorka::Value& v = **pv;
    const auto allowed = v.EnumMap();
    // Reads the target rather than a parsed box, so a default or an untouched field must be in the
    // list as well.
    const std::string current = v.Target.Format();
    if (std::find(allowed.begin(), allowed.end(), current) == allowed.end()) {
      std::vector<std::string> quoted;
      for (const auto& a : allowed) quoted.push_back(Quote(a));
      return Failf("{} must be one of {} but got {}", v.ShortSummary(), text::Join(quoted, ","),
                   Quote(current));
    }
    return next(Ok());
  });
  if (!st) return st;
  for (const auto& r : allResolvers()) {
    if (auto rs = r->Validate(Model()); !rs) return rs;
  }
  for (const auto& e : Path) {
    if (auto fs = checkMissingFlags(e.Flags); !fs) return fs;
  }
  // With no command or branch entered, the root itself is checked.
  Node* node = Selected();
  if (!node) node = &Model();
  std::size_t given = 0;
  for (const auto& e : Path) {
    // The last positional in the path decides: position 1 means that two were given.
    if (e.Positional) given = static_cast<std::size_t>(e.Positional->Position) + 1;
  }
  if (auto cs = checkMissingChildren(*node); !cs) return cs;
  if (auto ps = checkMissingPositionals(given, node->Positional); !ps) return ps;
  // A branch's own argument was taken out of Positional when the model was built, so the checks
  // above do not cover it.
  if (node->Type == ArgumentNode && node->Argument->Required && !node->Argument->Set) {
    return Failf("{} is required", node->Summary());
  }
  return Ok();
}

}  // namespace vorka
