#pragma once
// The Haxe rule table, split by the constructs it reads. The pattern pieces
// below recur word for word across the files.
#include <string>

#include "tintel/tintel.h"

namespace tintel::lexers::h::haxe {

// An identifier, a macro identifier ("$x") included.
inline const std::string kIdent = R"((?:_*[a-z]\w*|_+[0-9]\w*|_*[A-Z]\w*|_+|\$\w+))";
// The reserved words a name must not be, where one must not.
inline const std::string kKeywordGuard =
    R"((?!(?:function|class|static|var|if|else|while|do|for|break|return|continue|extends|implements|import|switch|case|default|public|private|try|untyped|catch|new|this|throw|extern|enum|in|interface|cast|override|dynamic|typedef|package|inline|using|null|true|false|abstract)\b))";
inline const std::string kNameNotKeyword = kKeywordGuard + kIdent;

// The number rules, tried in this order.
inline const std::string kFloatDot = R"(\.[0-9]+)";
inline const std::string kFloatExp = R"([0-9]+[eE][+\-]?[0-9]+)";
inline const std::string kFloatFracExp = R"([0-9]+\.[0-9]*[eE][+\-]?[0-9]+)";
inline const std::string kFloatFrac = R"([0-9]+\.[0-9]+)";
// A trailing point only when no field access or range follows.
inline const std::string kFloatPoint = R"([0-9]+\.(?!)" + kIdent + R"(|\.\.))";
inline const std::string kHex = R"(0x[0-9a-fA-F]+)";
inline const std::string kInteger = R"([0-9]+)";

inline const std::string kOperator =
    R"((?:%=|&=|\|=|\^=|\+=|\-=|\*=|/=|<<=|>\s*>\s*=|>\s*>\s*>\s*=|==|!=|<=|>\s*=|&&|\|\||<<|>>>|>\s*>|\.\.\.|<|>|%|&|\||\^|\+|\*|/|\-|=>|=))";

// Top level, whitespace and preprocessor lines, metadata, single tokens.
Rules TopLevelRules();
// Abstracts, typedefs, enums, classes, functions, variables.
Rules DeclarationRules();
// Type expressions and type parameters.
Rules TypeRules();
// Strings, expressions, statements.
Rules ExpressionRules();

// Follows conditional compilation: each branch is lexed from the stack its
// "#if" stood in.
Status haxePreProcMutator(LexerState& state);

}  // namespace tintel::lexers::h::haxe
