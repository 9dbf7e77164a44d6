/*
 * Lexes an HTTP request or response and passes its body to the lexer for its content type. An
 * inner rule-based lexer splits the start line, the headers and the body, and BodyIterator filters
 * its tokens as they are pulled. The two halves agree on token types: a header name is Name, its
 * value Literal and the body Generic. Changing what the emitters produce therefore breaks the body
 * switch.
 */
#include "lexers/h/http.h"

#include "lexers/h/h.h"
#include "tintel/tintel.h"

namespace tintel::lexers::h {

const Lexer* HTTP = nullptr;

namespace {

Iterator httpHeaderBlock(const Groups& g, const Lexer&) {
  return Literator({{Name, g[1]}, {Text, g[2]}, {Operator, g[3]}, {Text, g[4]}, {Literal, g[5]},
                    {Text, g[6]}});
}

// A continuation line also yields a Literal, but the header's own value has already cleared
// isContentType_, so it cannot alter the content type.
Iterator httpContinuousHeaderBlock(const Groups& g, const Lexer&) {
  return Literator({{Text, g[1]}, {Literal, g[2]}, {Text, g[3]}});
}

// With DotAll, ".+" takes the whole body as one token, so BodyIterator can hand it over in one
// piece.
Iterator httpContentBlock(const Groups& g, const Lexer&) { return Literator({{Generic, g[0]}}); }

std::string_view trimSpace(std::string_view s) {
  constexpr std::string_view space = " \t\n\v\f\r";
  const auto from = s.find_first_not_of(space);
  // Text that is empty or all space ends here, before npos could enter the arithmetic below.
  if (from == std::string_view::npos) return {};
  return s.substr(from, s.find_last_not_of(space) - from + 1);
}

// Folds ASCII letters in the first argument only, so the second must already be lower case.
bool equalsLower(std::string_view s, std::string_view lower) {
  if (s.size() != lower.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

// The lexer of a body with that content type; "application/hal+json" falls
// back to "application/json".
const Lexer* bodyLexer(std::string& contentType) {
  // The full type is tried first, so a lexer registered for a "+" type beats the fallback.
  if (const Lexer* l = internal::MatchMimeType(contentType)) return l;
  const auto plus = contentType.rfind('+');
  if (plus == std::string::npos) return nullptr;
  const auto slash = contentType.find('/');
  const std::string prefix = slash == std::string::npos ? "" : contentType.substr(0, slash + 1);
  // "application/hal+json" becomes "application/" plus "json". The caller's string is changed in
  // place.
  contentType = prefix + contentType.substr(plus + 1);
  return internal::MatchMimeType(contentType);
}

// Watches the inner stream for the content type and hands the body to the
// lexer of that type. All per-call state lives here.
class BodyIterator {
 public:
  explicit BodyIterator(Iterator inner) : inner_(std::move(inner)) {}

  Token operator()() {
    Token t = inner_();
    // Once the body has been handed over, the inner stream is at its end and each further call
    // draws from sub_. This relies on the inner iterator returning EOF again when asked again.
    if (t.IsEOF()) return sub_ ? sub_() : t;
    if (t.Type == Name && equalsLower(t.Value, "content-type")) {
      isContentType_ = true;
    } else if (t.Type == Literal && isContentType_) {
      isContentType_ = false;
      contentType_ = trimSpace(t.Value);
      const auto semi = contentType_.find(';');
      // Cuts parameters, so "application/json; charset=utf-8" becomes "application/json". A
      // semicolon at position 0 is left, as cutting there would leave an empty type.
      if (semi != std::string::npos && semi != 0)
        contentType_ = trimSpace(std::string_view(contentType_).substr(0, semi));
    } else if (t.Type == Generic && !contentType_.empty()) {
      const Lexer* l = bodyLexer(contentType_);
      if (!l) return {Text, std::move(t.Value)};
      auto it = l->Tokenise(nullptr, t.Value);
      // An iterator can return only a Token, so a failure to start the body's lexer is thrown.
      if (!it) throw Fault(it.error().Message);
      sub_ = std::move(*it);
      return sub_();
    }
    return t;
  }

 private:
  Iterator inner_;
  Iterator sub_;
  // Each Content-Type header overwrites it, and while it is empty the body passes through as
  // Generic.
  std::string contentType_;
  bool isContentType_ = false;
};

}  // namespace

std::expected<Iterator, Err> httpBodyContentTyper::Tokenise(const TokeniseOptions* options,
                                                            std::string_view text) const {
  auto it = lexer_->Tokenise(options, text);
  // A failure to start the inner lexer is returned here, before any token is read.
  if (!it) return std::unexpected(it.error());
  return Iterator(BodyIterator(std::move(*it)));
}

std::unique_ptr<Lexer> httpBodyContentTypeLexer(std::unique_ptr<Lexer> lexer) {
  return std::make_unique<httpBodyContentTyper>(std::move(lexer));
}

void initHTTP(internal::Registry& r) {
  // The lexer is wrapped before it is registered, so lookups find the body switching version. In
  // "headers", a line that begins with a space or tab cannot match the header rule and falls to
  // the continuation rule, and a blank line starts the body.
  HTTP = r.Register(httpBodyContentTypeLexer(MustNewLexer(
      Config{.Name = "HTTP", .Aliases = {"http"}, .DotAll = true, .NotMultiline = true},
      [] { return Rules{
          {"root", {
              {R"((GET|POST|PUT|DELETE|HEAD|OPTIONS|TRACE|PATCH|CONNECT)( +)([^ ]+)( +)(HTTP)(/)(1\.[01])(\r?\n|\Z))",
               ByGroups(NameFunction, Text, NameNamespace, Text, KeywordReserved, Operator, LiteralNumber, Text),
               Push("headers")},
              {R"((HTTP)(/)(1\.[01])( +)(\d{3})( +)([^\r\n]+)(\r?\n|\Z))",
               ByGroups(KeywordReserved, Operator, LiteralNumber, Text, LiteralNumber, Text, NameException, Text),
               Push("headers")},
          }},
          {"headers", {
              {R"(([^\s:]+)( *)(:)( *)([^\r\n]+)(\r?\n|\Z))", EmitterFunc(httpHeaderBlock)},
              {R"(([\t ]+)([^\r\n]+)(\r?\n|\Z))", EmitterFunc(httpContinuousHeaderBlock)},
              {R"(\r?\n)", Text, Push("content")},
          }},
          {"content", {
              {R"(.+)", EmitterFunc(httpContentBlock)},
          }},
      }; })));
}

}  // namespace tintel::lexers::h
