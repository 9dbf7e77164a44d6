#include "lexers/p/p.h"
#include "tintel/tintel.h"

namespace tintel::lexers::p {

const Lexer* Plaintext = nullptr;

void initPlaintext(internal::Registry& r) {
  Plaintext = r.Register(MustNewLexer(
      Config{
          .Name = "plaintext",
          .Aliases = {"text", "plain", "no-highlight"},
          .Filenames = {"*.txt"},
          .MimeTypes = {"text/plain"},
      },
      [] { return // The fallback lexer's rules themselves, not a copy of them.
      internal::PlaintextRules(); }));
}

}  // namespace tintel::lexers::p
