// The contextual part of the engine: a small HTML, CSS and script state
// machine run over the template text at parse time, and the escapers that
// the state at each action selects.
#include <cctype>
#include <cstdio>
#include <optional>

#include "platform/template/tree.h"
#include "platform/template/value.h"

namespace platform::template_ {

namespace {

// The order must match the names table in stateName, which is indexed by the enumerator's value.
enum class State {
  Text,
  Tag,
  AttrName,
  AfterName,
  BeforeValue,
  Attr,
  RCDATA,
  Script,
  Style,
  Comment
};
enum class Element { None, Script, Style, Textarea, Title };
enum class AttrKind { Normal, URL, JS, CSS };
// One field serves two purposes. The string and comment kinds track script and CSS code, while
// QueryOrFrag and PreQuery track the position in a URL attribute. None means plain code in the
// first case and no URL text yet in the second.
enum class Sub { None, DQ, SQ, Tmpl, LineComment, BlockComment, QueryOrFrag, PreQuery };

// The parser position carried from node to node. The default value is plain HTML text, and
// equality compares every field, so join has to reconcile contexts that differ in just one of
// them.
struct Context {
  State state = State::Text;
  Delim delim = Delim::None;
  AttrKind attr = AttrKind::Normal;
  Element element = Element::None;
  Sub sub = Sub::None;
  bool operator==(const Context&) const = default;
};

// The word must be given in lower case, since only the text is folded. The index must not exceed
// the text's size, or the unsigned subtraction would wrap.
bool startsWithFold(std::string_view s, std::size_t i, std::string_view word) {
  if (s.size() - i < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(s[i + k])) != word[k]) return false;
  return true;
}

AttrKind kindOf(std::string name) {
  for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A namespace prefix is dropped before the name is judged, so "xlink:href" is treated as "href"
  // and counts as a URL.
  if (auto colon = name.find(':'); colon != std::string::npos) name = name.substr(colon + 1);
  if (name.starts_with("on")) return AttrKind::JS;
  if (name == "style") return AttrKind::CSS;
  static const char* kURL[] = {"href",     "src",     "action",     "formaction", "cite",
                               "data",     "poster",  "background", "longdesc",   "usemap",
                               "codebase", "icon",    "manifest",   "xmlns",      "srcset",
                               "profile",  "archive", "classid"};
  for (const char* u : kURL)
    if (name == u) return AttrKind::URL;
  // Custom attributes are judged by a substring, so "data-url" is a URL too. This comes after the
  // script test, so a name that starts with "on" stays script even if it contains "url".
  if (name.find("url") != std::string::npos || name.find("uri") != std::string::npos)
    return AttrKind::URL;
  return AttrKind::Normal;
}

Element elementOf(std::string name) {
  for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name == "script") return Element::Script;
  if (name == "style") return Element::Style;
  if (name == "textarea") return Element::Textarea;
  if (name == "title") return Element::Title;
  return Element::None;
}

// Script and CSS text: strings and comments.
void stepCode(Context& c, std::string_view s, std::size_t& i, bool js) {
  // On return, i stands on the last character consumed and the caller takes the final step. The
  // branches below therefore advance only for the second character of a pair.
  char ch = s[i];
  switch (c.sub) {
    case Sub::DQ:
    case Sub::SQ:
    case Sub::Tmpl:
      if (ch == '\\')
        ++i;
      else if ((ch == '"' && c.sub == Sub::DQ) || (ch == '\'' && c.sub == Sub::SQ) ||
               (ch == '`' && c.sub == Sub::Tmpl))
        c.sub = Sub::None;
      break;
    case Sub::LineComment:
      if (ch == '\n') c.sub = Sub::None;
      break;
    case Sub::BlockComment:
      if (ch == '*' && i + 1 < s.size() && s[i + 1] == '/') {
        c.sub = Sub::None;
        ++i;
      }
      break;
    // Template literals and line comments exist only in script. Without the js test, the "//" in a
    // CSS value such as url(//host/x) would hide the rest of the line.
    default:
      if (ch == '"')
        c.sub = Sub::DQ;
      else if (ch == '\'')
        c.sub = Sub::SQ;
      else if (ch == '`' && js)
        c.sub = Sub::Tmpl;
      else if (ch == '/' && i + 1 < s.size() && s[i + 1] == '*')
        c.sub = Sub::BlockComment, ++i;
      else if (ch == '/' && i + 1 < s.size() && s[i + 1] == '/' && js)
        c.sub = Sub::LineComment, ++i;
  }
}

// Runs the text through the machine; `out` gets the text to write (HTML
// comments are dropped).
Context run(Context c, std::string_view s, std::string& out) {
  std::size_t i = 0;
  auto emit = [&](std::size_t from, std::size_t to) { out.append(s.substr(from, to - from)); };
  // Each pass handles one token and copies the range from start to i at the bottom of the loop.
  // Branches that use continue skip that copy, so they either emit their own range or drop the
  // text on purpose.
  while (i < s.size()) {
    std::size_t start = i;
    char ch = s[i];
    switch (c.state) {
      case State::Comment: {
        auto end = s.find("-->", i);
        // An unterminated comment swallows the rest of this text and leaves the state at Comment,
        // so the next text node goes on looking for the end and actions in between are elided.
        if (end == std::string_view::npos) return c;
        c.state = State::Text;
        i = end + 3;
        continue;
      }
      case State::Text:
        if (s.substr(i, 4) == "<!--") {
          c.state = State::Comment;
          i += 4;
          continue;
        }
        // Only a letter, or a slash and a letter, after the bracket opens a tag. In "a < b" the
        // bracket is ordinary text.
        if (ch == '<' && i + 1 < s.size()) {
          std::size_t k = i + 1;
          bool end = s[k] == '/';
          if (end) ++k;
          if (k < s.size() && std::isalpha(static_cast<unsigned char>(s[k]))) {
            std::size_t b = k;
            while (k < s.size() && (std::isalnum(static_cast<unsigned char>(s[k])) || s[k] == '-'))
              ++k;
            c = Context{State::Tag};
            // An end tag records no element, so its closing bracket leads back to Text instead of
            // into a script, style or RCDATA body.
            c.element = end ? Element::None : elementOf(std::string(s.substr(b, k - b)));
            emit(i, k);
            i = k;
            continue;
          }
        }
        ++i;
        break;
      case State::Tag:
      case State::AttrName:
      case State::AfterName:
        if (std::isspace(static_cast<unsigned char>(ch))) {
          // The attribute is kept across the space because an equals sign may still follow, as in
          // "href = x".
          if (c.state == State::AttrName) c.state = State::AfterName;
          ++i;
        } else if (ch == '>') {
          // The element remembered since the tag name decides how the body is read. Textarea and
          // title are the two that remain for RCDATA.
          c.state = c.element == Element::Script  ? State::Script
                    : c.element == Element::Style ? State::Style
                    : c.element == Element::None  ? State::Text
                                                  : State::RCDATA;
          c.attr = AttrKind::Normal;
          c.sub = Sub::None;
          ++i;
        } else if (ch == '=' && c.state != State::Tag) {
          c.state = State::BeforeValue;
          ++i;
        } else if (ch == '/' && i + 1 < s.size() && s[i + 1] == '>') {
          c = Context{};
          i += 2;
        } else {
          // An equals sign straight after the tag name or a finished value yields an empty name
          // here without advancing. The state is then AttrName, so the next pass consumes the sign
          // and the loop still makes progress.
          std::size_t b = i;
          while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])) && s[i] != '=' &&
                 s[i] != '>' && !(s[i] == '/' && i + 1 < s.size() && s[i + 1] == '>'))
            ++i;
          c.state = State::AttrName;
          c.attr = kindOf(std::string(s.substr(b, i - b)));
        }
        break;
      case State::BeforeValue:
        if (std::isspace(static_cast<unsigned char>(ch))) {
          ++i;
        } else {
          c.state = State::Attr;
          c.sub = Sub::None;
          c.delim = ch == '"' ? Delim::Double : ch == '\'' ? Delim::Single : Delim::Space;
          // An opening quote is consumed, but the first character of an unquoted value is left for
          // the Attr state, which must see it as part of the value.
          if (c.delim != Delim::Space) ++i;
        }
        break;
      case State::Attr: {
        bool ends = (c.delim == Delim::Double && ch == '"') ||
                    (c.delim == Delim::Single && ch == '\'') ||
                    (c.delim == Delim::Space &&
                     (std::isspace(static_cast<unsigned char>(ch)) || ch == '>'));
        if (ends) {
          c.state = State::Tag;
          c.delim = Delim::None;
          c.sub = Sub::None;
          c.attr = AttrKind::Normal;
          // A closing bracket ends an unquoted value and the tag as well, so it is left for the
          // Tag state to handle. A quote or space is consumed here.
          if (ch != '>') ++i;
          break;
        }
        if (c.attr == AttrKind::URL) {
          // In "/s?q=" the slash moves None to PreQuery and the question mark moves it to
          // QueryOrFrag. Later characters leave that alone, so an action after the equals sign is
          // escaped as a query value.
          if (ch == '?' || ch == '#')
            c.sub = Sub::QueryOrFrag;
          else if (c.sub == Sub::None)
            c.sub = Sub::PreQuery;
        } else if (c.attr == AttrKind::JS || c.attr == AttrKind::CSS) {
          stepCode(c, s, i, c.attr == AttrKind::JS);
        }
        ++i;
        break;
      }
      case State::RCDATA:
      case State::Script:
      case State::Style: {
        std::string_view close = c.element == Element::Script     ? "</script"
                                 : c.element == Element::Style    ? "</style"
                                 : c.element == Element::Textarea ? "</textarea"
                                                                  : "</title";
        // The end tag is looked for before the code is stepped, so "</script" closes the element
        // even inside an open string literal, as it does in an HTML parser.
        if (ch == '<' && startsWithFold(s, i, close)) {
          // The fresh context drops the element, so the bracket that ends this tag returns to
          // Text.
          c = Context{State::Tag};
          emit(i, i + close.size());
          i += close.size();
          continue;
        }
        if (c.state != State::RCDATA) stepCode(c, s, i, c.state == State::Script);
        ++i;
        break;
      }
    }
    // A backslash as the last character of a string makes stepCode and the step after it move i
    // one past the end, so the range is clamped.
    emit(start, std::min(i, s.size()));
  }
  return c;
}

// Contexts that differ only in a way the next text settles join.
std::optional<Context> join(Context a, Context b) {
  if (a == b) return a;
  // Inside a tag with no value begun, it does not matter whether a name was just read. For an
  // optional " checked" after "<input", one branch ends in AttrName and the other in Tag; both are
  // nudged to AttrName and join as AfterName.
  auto nudge = [](Context c) {
    if (c.state == State::Tag || c.state == State::AfterName)
      c.state = State::AttrName, c.attr = AttrKind::Normal;
    return c;
  };
  Context na = nudge(a), nb = nudge(b);
  if (na.state == State::AttrName && nb.state == State::AttrName) {
    na.state = State::AfterName;
    return na;
  }
  if (a.state == State::Attr && b.state == State::Attr && a.attr == AttrKind::URL &&
      a.delim == b.delim) {
    a.sub = Sub::PreQuery;  // after some URL text either way
    return a;
  }
  return std::nullopt;
}

std::string stateName(const Context& c) {
  static const char* names[] = {"text",
                                "tag",
                                "attribute name",
                                "after attribute name",
                                "before attribute value",
                                "attribute value",
                                "RCDATA",
                                "script",
                                "style",
                                "comment"};
  return names[static_cast<int>(c.state)];
}

// The escaping of an action in context `c`, and the context after it.
Context place(Node& n, Context c) {
  // The delimiter is recorded only for attribute values, because it tells EscapeFor to add a
  // second, HTML-level escape on top of the one for the inner language.
  n.delim = c.state == State::Attr ? c.delim : Delim::None;
  switch (c.state) {
    case State::Text:
      n.esc = Esc::HTML;
      return c;
    case State::RCDATA:
      n.esc = Esc::RCDATA;
      return c;
    case State::Comment:
      // Comment text is dropped from the output, so the value of an action inside it must vanish
      // too.
      n.esc = Esc::Elide;
      return c;
    case State::Tag:
    case State::AttrName:
    case State::AfterName:
      n.esc = Esc::AttrName;
      c.state = State::AttrName;
      c.attr = AttrKind::Normal;
      return c;
    case State::BeforeValue:
      // An action right after the equals sign begins an unquoted value, as in "title={{.T}}". The
      // delimiter is set on both the context and the node, so the text that follows ends the value
      // at a space or bracket.
      c.state = State::Attr;
      c.delim = Delim::Space;
      c.sub = Sub::None;
      n.delim = Delim::Space;
      [[fallthrough]];
    case State::Attr:
      switch (c.attr) {
        case AttrKind::Normal:
          n.esc = Esc::AttrValue;
          break;
        case AttrKind::URL:
          n.esc = c.sub == Sub::None       ? Esc::URLStart
                  : c.sub == Sub::PreQuery ? Esc::URLPart
                                           : Esc::URLQuery;
          // Once an action has supplied URL text, the next one is no longer at the start. In
          // "{{.A}}{{.B}}" A gets URLStart and B gets URLPart.
          if (c.sub == Sub::None) c.sub = Sub::PreQuery;
          break;
        case AttrKind::JS:
          n.esc = c.sub == Sub::None                                             ? Esc::JSVal
                  : (c.sub == Sub::DQ || c.sub == Sub::SQ || c.sub == Sub::Tmpl) ? Esc::JSStr
                                                                                 : Esc::Elide;
          break;
        case AttrKind::CSS:
          n.esc = c.sub == Sub::None                       ? Esc::CSSVal
                  : (c.sub == Sub::DQ || c.sub == Sub::SQ) ? Esc::CSSStr
                                                           : Esc::Elide;
          break;
      }
      return c;
    case State::Script:
      n.esc = c.sub == Sub::None                                             ? Esc::JSVal
              : (c.sub == Sub::DQ || c.sub == Sub::SQ || c.sub == Sub::Tmpl) ? Esc::JSStr
                                                                             : Esc::Elide;
      return c;
    case State::Style:
      // Sub::Tmpl needs no case here, because stepCode enters it only for script.
      n.esc = c.sub == Sub::None                       ? Esc::CSSVal
              : (c.sub == Sub::DQ || c.sub == Sub::SQ) ? Esc::CSSStr
                                                       : Esc::Elide;
      return c;
  }
  return c;
}

// Walks the tree depth first, passing the context left by each node to the next one. The walk also
// rewrites the tree: text loses its HTML comments and actions receive their escapers. A non-empty
// err makes each list return when it reaches its next node, which unwinds the recursion.
struct Analyser {
  std::string err;

  Context list(std::vector<Node>& nodes, Context c) {
    for (auto& n : nodes) {
      if (!err.empty()) return c;
      switch (n.kind) {
        case Node::Text: {
          std::string out;
          c = run(c, n.text, out);
          n.text = std::move(out);
          break;
        }
        case Node::Action:
          c = place(n, c);
          break;
        case Node::If:
        case Node::With:
        case Node::Range: {
          Context a = list(n.list, c);
          if (n.kind == Node::Range) {
            // The body may run again after itself.
            auto loop = join(a, c);
            if (!loop || !(*loop == c || join(*loop, c))) {
              fail(n, "range", a, c);
              return c;
            }
            a = *loop;
            // The second walk starts from the joined context and overwrites the escapers chosen by
            // the first. It must end exactly where it began, or a third turn would need yet
            // another choice.
            Context again = list(n.list, a);
            if (!(again == a)) {
              fail(n, "range", again, a);
              return c;
            }
          }
          // The else branch runs instead of the body, so it starts from the context before the
          // node. A missing else returns that context unchanged, which means a body without one
          // must end in a context that joins with its start.
          Context b = list(n.elseList, c);
          auto joined = join(a, b);
          if (!joined) {
            fail(n, n.kind == Node::If ? "if" : n.kind == Node::With ? "with" : "range", a, b);
            return c;
          }
          c = *joined;
          break;
        }
      }
    }
    return c;
  }

  void fail(const Node& n, const char* what, const Context& a, const Context& b) {
    err = std::to_string(n.line) + ": {{" + what +
          "}} branches end in different contexts: " + stateName(a) + ", " + stateName(b);
  }
};

void htmlEscape(std::string& out, std::string_view s, bool nospace) {
  for (char ch : s) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&#34;";
        break;
      case '\'':
        out += "&#39;";
        break;
      case '\0':
        // A NUL byte is replaced by the UTF-8 form of U+FFFD, the replacement character.
        out += "\xEF\xBF\xBD";
        break;
      default:
        // In an unquoted attribute a space would end the value, so it is written as a character
        // reference, &#32;. Quoted values and text keep such characters as they are.
        if (nospace && (std::isspace(static_cast<unsigned char>(ch)) || ch == '=' || ch == '`')) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "&#%d;", ch);
          out += buf;
        } else {
          out.push_back(ch);
        }
    }
  }
}

std::string stripTags(std::string_view s) {
  std::string out;
  bool inTag = false;
  for (char ch : s) {
    // Any opening bracket starts a tag, and one that is never closed drops the rest: "a < b"
    // becomes "a ". A closing bracket outside a tag is kept.
    if (ch == '<')
      inTag = true;
    else if (ch == '>' && inTag)
      inTag = false;
    else if (!inTag)
      out.push_back(ch);
  }
  return out;
}

bool safeScheme(std::string_view u) {
  auto colon = u.find(':');
  // A colon after a slash, question mark or hash does not end a scheme, so "/a:b" is relative and
  // accepted. "javascript:x" has a scheme that is not on the list, and ":x" has an empty one, so
  // both are refused.
  if (colon == std::string_view::npos ||
      u.substr(0, colon).find_first_of("/?#") != std::string_view::npos)
    return true;
  std::string scheme(u.substr(0, colon));
  for (auto& ch : scheme) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

// Percent-encodes what may not stand in a URL; with `query`, also the
// characters that would end or split a query value.
std::string urlEscape(std::string_view s, bool query) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The byte must be unsigned: a negative char would be an invalid argument to isalnum and would
    // give a negative index into kHex below.
    unsigned char ch = static_cast<unsigned char>(s[i]);
    bool keep = std::isalnum(ch) ||
                std::string_view("-._~").find(static_cast<char>(ch)) != std::string_view::npos;
    if (!query) {
      keep = keep || std::string_view("!#$&*+,/:;=?@[]'").find(static_cast<char>(ch)) !=
                         std::string_view::npos;
      // An existing escape is kept so that it is not encoded twice: "%20" stays, while the bare
      // sign in "100%" becomes "%25". Query values are taken literally, so there "%20" becomes
      // "%2520".
      if (ch == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
          std::isxdigit(static_cast<unsigned char>(s[i + 2])))
        keep = true;
    }
    if (keep) {
      out.push_back(static_cast<char>(ch));
    } else {
      out.push_back('%');
      out.push_back(kHex[ch >> 4]);
      out.push_back(kHex[ch & 15]);
    }
  }
  return out;
}

std::string jsStrEscape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char ch = static_cast<unsigned char>(s[i]);
    if (ch < 0x20 ||
        std::string_view("\\'\"`<>&/+=").find(static_cast<char>(ch)) != std::string_view::npos) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", ch);
      out += buf;
    } else if (ch == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(s[i + 2]) & 0xFE) == 0xA8) {
      out += static_cast<unsigned char>(s[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out.push_back(static_cast<char>(ch));
    }
  }
  return out;
}

// Filters instead of escaping: one character outside the allowed set replaces the whole value with
// a fixed placeholder. "12px" passes unchanged, while "url(x)" fails on its parenthesis.
std::string cssValue(const Value& v) {
  if (v.trust() == Trust::CSS) return v.str();
  std::string s = v.text(), lower;
  for (char ch : s) {
    unsigned char u = static_cast<unsigned char>(ch);
    if (!(std::isalnum(u) || u >= 0x80 ||
          std::string_view(" #%+,-.!_").find(ch) != std::string_view::npos))
      return "ZgotmplZ";
    lower.push_back(static_cast<char>(std::tolower(u)));
  }
  if (lower.find("expression") != std::string::npos ||
      lower.find("mozbinding") != std::string::npos)
    return "ZgotmplZ";
  return s;
}

std::string cssStrEscape(std::string_view s) {
  std::string out;
  for (char ch : s) {
    unsigned char u = static_cast<unsigned char>(ch);
    if (std::isalnum(u) || u >= 0x80 || ch == ' ' || ch == '-' || ch == '_' || ch == '.') {
      out.push_back(ch);
    } else {
      char buf[8];
      // The space ends the hexadecimal escape. Without it, a quote followed by "a" would be
      // written \22a and read as one different code point.
      std::snprintf(buf, sizeof buf, "\\%x ", u);
      out += buf;
    }
  }
  return out;
}

}  // namespace

// Changes the tree in place and returns an empty string on success. It has to run before
// rendering, because it chooses the esc and delim values that EscapeFor takes.
std::string Analyse(Tree& tree) {
  Analyser a;
  a.list(tree.root, Context{});
  return a.err;
}

// Works in up to two layers. The cases that return at once are complete, while those that break
// leave raw escaped for the inner language only, and the code after the switch adds the attribute
// layer where a delimiter was recorded.
std::string EscapeFor(Esc esc, Delim delim, const Value& v) {
  std::string raw;
  switch (esc) {
    case Esc::Elide:
      return {};
    case Esc::HTML:
      if (v.trust() == Trust::HTML) return v.str();
      htmlEscape(raw, v.text(), false);
      return raw;
    case Esc::RCDATA:
      // Markup is not parsed inside a textarea or title, so tags in an HTML value would show up as
      // text; they are removed before escaping.
      htmlEscape(raw, v.trust() == Trust::HTML ? stripTags(v.str()) : v.text(), false);
      return raw;
    case Esc::AttrName: {
      std::string s = v.text();
      for (char ch : s)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_'))
          return "ZgotmplZ";
      return s;
    }
    case Esc::AttrValue:
      raw = v.trust() == Trust::HTML ? stripTags(v.str()) : v.text();
      break;
    case Esc::URLStart:
      raw = v.text();
      // A value marked as a URL skips the scheme check but is still percent-encoded. A refused one
      // becomes a bare fragment, which stays on the current page.
      raw = (v.trust() == Trust::URL || safeScheme(raw)) ? urlEscape(raw, false) : "#ZgotmplZ";
      break;
    case Esc::URLPart:
      raw = urlEscape(v.text(), false);
      break;
    case Esc::URLQuery:
      raw = urlEscape(v.text(), true);
      break;
    case Esc::JSVal:
      // The spaces keep the value from fusing with neighbouring tokens: -1 after "x-" gives "x-
      // -1" and not the decrement "x--1".
      raw = " " + ToJSON(v) + " ";
      break;
    case Esc::JSStr:
      raw = jsStrEscape(v.text());
      break;
    case Esc::CSSVal:
      raw = cssValue(v);
      break;
    case Esc::CSSStr:
      raw = cssStrEscape(v.text());
      break;
  }
  // Script and style bodies stop here, since HTML does not decode character references in them. In
  // an attribute the browser decodes those first, so the quotes of a JSON string must go out as
  // &#34;.
  if (delim == Delim::None) return raw;
  std::string out;
  htmlEscape(out, raw, delim == Delim::Space);
  return out;
}

}  // namespace platform::template_
