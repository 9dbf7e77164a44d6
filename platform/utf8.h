#pragma once
// UTF-8 decoding as the whole system reads text: every byte that is not part
// of a well-formed sequence (stray continuation bytes, truncated or overlong
// sequences, surrogates, code points above U+10FFFF) reads as U+FFFD on its own.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the sequence at s[i]; sets `len` to the bytes it takes (1 for an
// invalid byte, which yields kReplacement).
char32_t Decode(std::string_view s, std::size_t i, std::size_t& len);

// Writes the UTF-8 form of one code point (one to four bytes) at p; gives
// the end.
char* Encode(char* p, char32_t c);
// Appends the UTF-8 form of one code point.
void Append(std::string& out, char32_t c);

// Writes the code points of a text at d, invalid bytes as kReplacement,
// and gives the end: never more code points than the text has bytes.
char32_t* WriteCodePoints(char32_t* d, std::string_view s);
// Appends the code points of a text, invalid bytes as kReplacement.
void AppendCodePoints(std::u32string& out, std::string_view s);

// Appends the UTF-8 form of a run of code points.
void AppendUTF8(std::string& out, std::u32string_view cps);

// The text with every invalid byte replaced by U+FFFD.
std::string Repair(std::string_view s);

// True when the text holds no invalid byte.
bool Valid(std::string_view s);

// Code points in the text (invalid bytes count one each).
std::size_t Count(std::string_view s);

// Unicode simple lower case of every letter.
std::string ToLower(std::string_view s);

}  // namespace platform::utf8
