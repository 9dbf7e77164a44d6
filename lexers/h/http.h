#pragma once
// The HTTP lexer's wrapper, which re-lexes a message body in the language of
// its content type.
#include <memory>

#include "tintel/lexer.h"

namespace tintel::lexers::h {

class httpBodyContentTyper : public Lexer {
 public:
  explicit httpBodyContentTyper(std::unique_ptr<Lexer> lexer) : lexer_(std::move(lexer)) {}

  const tintel::Config& Config() const override { return lexer_->Config(); }
  std::expected<Iterator, Err> Tokenise(const TokeniseOptions* options,
                                        std::string_view text) const override;

  // The regular-expression lexer of the start line, headers and body.
  const Lexer& Inner() const { return *lexer_; }

 private:
  std::unique_ptr<Lexer> lexer_;
};

std::unique_ptr<Lexer> httpBodyContentTypeLexer(std::unique_ptr<Lexer> lexer);

}  // namespace tintel::lexers::h
