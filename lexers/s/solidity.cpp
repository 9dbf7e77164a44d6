/*
 * Builds the Solidity lexer from word lists and small shared states. "root" and "assembly" both
 * include the comment, number, string and whitespace states, but only "root" includes the two
 * keyword states, so inline assembly has its own vocabulary: "address" is a type in "root" and a
 * function name in "assembly". The sized types are spelled out in full, the fixed-point ones by a
 * loop, and handed to Words as alternatives. In each state the specific rules stand before the
 * general Name rule, which would otherwise take their words.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "lexers/s/s.h"
#include "tintel/tintel.h"

namespace tintel::lexers::s {

// Null until initSolidity has run; it then points to what the registry returned.
const Lexer* Solidity = nullptr;

namespace {

// Words gets an empty prefix and a trailing \b for this list. The \b stops "do" from matching in
// "double" and lets "returns" match after "return" has failed on it. Nothing checks the left side:
// the Name rule takes an identifier whole, so the "in" of "margin" is never tried.
constexpr std::string_view solidityKeywords[] = {  // 13
    "for", "in", "while", "do", "break", "return", "returns", "continue", "if", "else", "throw",
    "new", "delete",
};
constexpr std::string_view solidityDeclarations[] = {  // 10
    "contract", "interface", "enum", "event", "function", "library", "mapping", "modifier",
    "struct", "var",
};
// These are the names without a size. "int" can't match the start of "int8", since there is no
// word boundary between "t" and "8", which is why each sized name needs an entry of its own in the
// lists below.
constexpr std::string_view solidityTypes[] = {  // 9
    "address", "bool", "byte", "bytes", "int", "fixed", "string", "ufixed", "uint",
};
// Widths are in bits, from 8 to 256 in steps of 8, which gives 256 / 8 = 32 names.
constexpr std::string_view solidityIntTypes[] = {  // 32
    "int8", "int16", "int24", "int32", "int40", "int48", "int56", "int64", "int72", "int80",
    "int88", "int96", "int104", "int112", "int120", "int128", "int136", "int144", "int152",
    "int160", "int168", "int176", "int184", "int192", "int200", "int208", "int216", "int224",
    "int232", "int240", "int248", "int256",
};
constexpr std::string_view solidityUintTypes[] = {  // 32
    "uint8", "uint16", "uint24", "uint32", "uint40", "uint48", "uint56", "uint64", "uint72",
    "uint80", "uint88", "uint96", "uint104", "uint112", "uint120", "uint128", "uint136", "uint144",
    "uint152", "uint160", "uint168", "uint176", "uint184", "uint192", "uint200", "uint208",
    "uint216", "uint224", "uint232", "uint240", "uint248", "uint256",
};
// Sizes here count bytes, so they go up by one, and "bytes32" is as wide as "uint256". "bytes1"
// stands before "bytes16" without harm, because the trailing \b makes it fail there.
constexpr std::string_view solidityBytesTypes[] = {  // 32
    "bytes1", "bytes2", "bytes3", "bytes4", "bytes5", "bytes6", "bytes7", "bytes8", "bytes9",
    "bytes10", "bytes11", "bytes12", "bytes13", "bytes14", "bytes15", "bytes16", "bytes17",
    "bytes18", "bytes19", "bytes20", "bytes21", "bytes22", "bytes23", "bytes24", "bytes25",
    "bytes26", "bytes27", "bytes28", "bytes29", "bytes30", "bytes31", "bytes32",
};

// The fixed-point types "fixedMxN" (with `prefix` "u" the unsigned ones):
// M from 8 to 256 in steps of 8, N from 0 to 80 and at most 256 - M.
std::vector<std::string> fixedPointTypes(std::string_view prefix) {
  std::vector<std::string> out;
  for (int m = 8; m <= 256; m += 8) {
    // The limit of 80 holds up to M = 176, where 256 - 176 is exactly 80. Beyond that the second
    // limit takes over: M = 184 allows N up to 72, and M = 256 only N = 0. That makes 22 * 81 +
    // 370 = 2152 names per prefix.
    for (int n = 0; n <= std::min(80, 256 - m); ++n) {
      // "fixed8x1" is added before "fixed8x10", so the list works only with a trailing \b in the
      // pattern; without it the shorter name would match first and leave the "0" behind.
      out.push_back(std::string(prefix) + "fixed" + std::to_string(m) + "x" + std::to_string(n));
    }
  }
  return out;
}

}  // namespace

void initSolidity(internal::Registry& r) {
  Solidity = r.Register(MustNewLexer(
      Config{.Name = "Solidity", .Aliases = {"sol", "solidity"}, .Filenames = {"*.sol"},
             .DotAll = true},
      [] {
        // Order matters in several states. Comments come before the operators, or "//" would be
        // read as two divisions, and hex numbers before decimal ones, or "0x1F" would split after
        // the "0". A closed block comment is tried before the open form, which runs to the end of
        // the input. In "assembly" each "{" pushes the state again and each "}" pops one level;
        // the label rule refuses ":=" through [^=]. A quote enters a combined state in which the
        // other kind of quote is plain text.
        return Rules{
            {"assembly", {
                Include("comments"),
                Include("numbers"),
                Include("strings"),
                Include("whitespace"),
                {R"(\{)", Punctuation, Push()},
                {R"(\})", Punctuation, Pop(1)},
                {R"([(),])", Punctuation},
                {R"(:=|=:)", Operator},
                {R"((let)(\s*)(\w*\b))", ByGroups(OperatorWord, Text, NameVariable)},
                {R"((\w*\b)(\:[^=]))", ByGroups(NameLabel, Punctuation)},
                {R"((stop|add|mul|sub|div|sdiv|mod|smod|addmod|mulmod|exp|signextend|lt|gt|slt|sgt|eq|iszero|and|or|xor|not|byte|keccak256|sha3|address|balance|origin|caller|callvalue|calldataload|calldatasize|calldatacopy|codesize|codecopy|gasprice|extcodesize|extcodecopy|blockhash|coinbase|timestamp|number|difficulty|gaslimit|pop|mload|mstore|mstore8|sload|sstore|for|switch|jump|jumpi|pc|msize|gas|jumpdest|push1|push2|push32|dup1|dup2|dup16|swap1|swap2|swap16|log0|log1|log4|create|call|callcode|return|delegatecall|suicide|returndatasize|returndatacopy|staticcall|revert|invalid)\b)", NameFunction},
                {R"([a-zA-Z_]\w*)", Name},
            }},
            {"comments", {
                {R"(//([\w\W]*?\n))", CommentSingle},
                {R"(/[*][\w\W]*?[*]/)", CommentMultiline},
                {R"(/[*][\w\W]*)", CommentMultiline},
            }},
            {"keywords-other", {
                {Words("", R"(\b)", solidityKeywords), Keyword},
                {R"(assembly\b)", Keyword, Push("assembly")},
                {Words("", R"(\b)", solidityDeclarations), KeywordDeclaration},
                {R"((import|using)\b)", KeywordNamespace},
                {R"(pragma (solidity|experimental)\b)", KeywordReserved},
                {R"((_|as|constant|default|from|is)\b)", KeywordReserved},
                {R"(payable\b)", KeywordReserved},
                {R"((memory|storage)\b)", KeywordReserved},
                {R"((external|internal|private|public)\b)", KeywordReserved},
                {R"((anonymous|indexed)\b)", KeywordReserved},
                {R"((abstract|pure|static|view)\b)", KeywordReserved},
                {R"((true|false)\b)", KeywordConstant},
                {R"((wei|finney|szabo|ether)\b)", KeywordConstant},
                {R"((seconds|minutes|hours|days|weeks|years)\b)", KeywordConstant},
            }},
            {"keywords-types", {
                {Words("", R"(\b)", solidityTypes), KeywordType},
                {Words("", R"(\b)", solidityIntTypes), KeywordType},
                {Words("", R"(\b)", solidityUintTypes), KeywordType},
                {Words("", R"(\b)", solidityBytesTypes), KeywordType},
                {Words("", R"(\b)", fixedPointTypes("")), KeywordType},
                {Words("", R"(\b)", fixedPointTypes("u")), KeywordType},
            }},
            {"numbers", {
                {R"(0[xX][0-9a-fA-F]+)", LiteralNumberHex},
                {R"([0-9]+)", LiteralNumberInteger},
            }},
            // Only ever part of the two combined string states.
            {"string-parse-common", {
                {R"(\\(u[0-9a-fA-F]{4}|x..|[^x]))", LiteralStringEscape},
                {R"re([^\\"\'\n]+)re", LiteralString},
                {R"(\\\n)", LiteralString},
                {R"(\\)", LiteralString},
            }},
            {"string-parse-double", {
                {R"(")", LiteralString, Pop(1)},
                {R"(')", LiteralString},
            }},
            {"string-parse-single", {
                {R"(')", LiteralString, Pop(1)},
                {R"(")", LiteralString},
            }},
            {"strings", {
                {R"(hex'[0-9a-fA-F]+')", LiteralString},
                {R"re(hex"[0-9a-fA-F]+")re", LiteralString},
                {R"(")", LiteralString, Combined("string-parse-common", "string-parse-double")},
                {R"(')", LiteralString, Combined("string-parse-common", "string-parse-single")},
            }},
            {"whitespace", {
                {R"(\s+)", Text},
            }},
            {"root", {
                Include("comments"),
                Include("keywords-types"),
                Include("keywords-other"),
                Include("numbers"),
                Include("strings"),
                Include("whitespace"),
                {R"(\+\+|--|\*\*|\?|:|~|&&|\|\||=>|==?|!=?|(<<|>>>?|[-<>+*%&|^/])=?)", Operator},
                {R"([{(\[;,])", Punctuation},
                {R"([})\].])", Punctuation},
                {R"((block|msg|now|this|super|tx)\b)", NameBuiltin},
                {R"((sender|origin)\b)", NameBuiltin},
                {R"((gas|value)\b)", NameBuiltin},
                {R"((selfdestruct|suicide)\b)", NameBuiltin},
                {R"((balance|send|transfer)\b)", NameBuiltin},
                {R"((assert|revert|require)\b)", NameBuiltin},
                {R"((call|callcode|delegatecall)\b)", NameBuiltin},
                {R"(selector\b)", NameBuiltin},
                {R"((addmod|ecrecover|keccak256|mulmod|ripemd160|sha256|sha3)\b)", NameFunction},
                {R"([a-zA-Z_]\w*)", Name},
            }},
        };
      }));
}

}  // namespace tintel::lexers::s
