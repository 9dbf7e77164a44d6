/*
 * Fills text for a terminal. Fill cuts the text into lines, then sorts them into blocks by looking
 * at blank lines and indentation: unindented runs go through fillParagraph, while indented runs
 * are copied with only their indentation changed. Lines and words are views into the caller's
 * text, so nothing is copied until it is appended to the output. TerminalColumns stands apart and
 * takes no part in filling.
 */
#include "platform/textfill/textfill.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <vector>

#include "platform/utf8.h"

namespace platform::textfill {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

bool blankLine(std::string_view l) {
  for (char c : l) {
    if (!isBlank(c)) return false;
  }
  return true;
}

std::size_t indentOf(std::string_view l) {
  std::size_t i = 0;
  while (i < l.size() && isBlank(l[i])) ++i;
  return i;
}

// A final "\n" ends the last line and adds no empty one: "a\n" gives one line, "a\n\n" gives two.
// The views point into text, which must outlive them.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      if (start < text.size()) lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

// Words flow across the line breaks of the input, since line and lineLen carry over from one input
// line to the next.
void fillParagraph(std::string& out, const std::vector<std::string_view>& lines, int width,
                   std::string_view prefix) {
  std::string line;
  std::size_t lineLen = 0;
  auto flush = [&] {
    out.append(prefix).append(line).append("\n");
    line.clear();
    lineLen = 0;
  };
  for (std::string_view l : lines) {
    std::size_t i = 0;
    while (i < l.size()) {
      while (i < l.size() && isBlank(l[i])) ++i;
      std::size_t j = i;
      while (j < l.size() && !isBlank(l[j])) ++j;
      if (j == i) break;
      const std::string_view word = l.substr(i, j - i);
      const std::size_t wordLen = utf8::Count(word);
      // The 1 is the joining blank. With width 5, "aa" and "bb" make 2+1+2 = 5 and stay together,
      // while "cc" would make 8 and starts a new line. The cast keeps the comparison signed, so a
      // negative width is not turned into a huge one. The check for an empty line stops a long
      // word from producing an empty line before it.
      if (!line.empty() && static_cast<long>(lineLen + 1 + wordLen) > width) flush();
      if (!line.empty()) {
        line += ' ';
        ++lineLen;
      }
      line.append(word);
      lineLen += wordLen;
      i = j;
    }
  }
  if (!line.empty()) flush();
}

}  // namespace

std::string Fill(std::string_view text, int width, std::string_view prefix,
                 std::string_view preIndent) {
  const auto lines = splitLines(text);
  std::string out;
  std::size_t i = 0;
  bool first = true;
  while (i < lines.size()) {
    if (blankLine(lines[i])) {
      ++i;
      continue;
    }
    // The separator goes before every block but the first, so blank lines at either end of the
    // text leave no trace.
    if (!first) out += "\n";
    first = false;
    std::vector<std::string_view> block;
    if (indentOf(lines[i]) > 0) {
      // Preformatted: indented lines, and blank lines between them.
      std::size_t end = i;
      while (end < lines.size() && (blankLine(lines[end]) || indentOf(lines[end]) > 0)) ++end;
      while (end > i && blankLine(lines[end - 1])) --end;
      // The block starts with an indented, non-blank line, so common is always lowered from npos
      // to a real indentation. Blank lines are left out, or an empty one would pull it to 0.
      std::size_t common = std::string_view::npos;
      for (std::size_t k = i; k < end; ++k) {
        if (!blankLine(lines[k])) common = std::min(common, indentOf(lines[k]));
      }
      for (std::size_t k = i; k < end; ++k) {
        if (blankLine(lines[k])) {
          out += "\n";
        } else {
          // With indentations of 4 and 6, common is 4 and the second line keeps 2 blanks after
          // preIndent.
          out.append(preIndent).append(lines[k].substr(common)).append("\n");
        }
      }
      i = end;
      continue;
    }
    // An indented line ends the paragraph even without a blank line before it. The first line is
    // known to qualify, so i moves forward each time round.
    while (i < lines.size() && !blankLine(lines[i]) && indentOf(lines[i]) == 0) {
      block.push_back(lines[i]);
      ++i;
    }
    fillParagraph(out, block, width, prefix);
  }
  return out;
}

// A successful request is passed on as it is, so the result can be 0 where the terminal has no
// size set.
std::optional<int> TerminalColumns(int fd) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0) return std::nullopt;
  return static_cast<int>(ws.ws_col);
}

}  // namespace platform::textfill
