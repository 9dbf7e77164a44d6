#pragma once
// Paragraph filling for help texts, and the terminal's width.
#include <optional>
#include <string>
#include <string_view>

namespace platform::textfill {

// Fills text to `width` code points. Paragraphs are separated by empty
// lines; words (runs of non-blank characters) are joined by single blanks and
// a line takes words while it stays within the width (a longer word stands
// alone, so a width of 0 or less puts every word on its own line). Indented
// lines form preformatted blocks: kept as they are, with their common
// indentation replaced by `preIndent`. Filled lines get `prefix` in front.
// Blocks are separated by one empty line; every line ends with "\n".
std::string Fill(std::string_view text, int width, std::string_view prefix,
                 std::string_view preIndent);

// The column count of the terminal open on fd; nothing when fd is not a
// terminal or the request fails.
std::optional<int> TerminalColumns(int fd);

}  // namespace platform::textfill
