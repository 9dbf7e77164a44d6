/*
 * Registers a lexer for Windows batch files whose long patterns are joined from shared regex
 * pieces. The command-level states come in pairs: the plain ones let ")" be part of an argument,
 * while the "/compound" ones, entered on "(", stop before it so that the block can close. "root"
 * matches a command word and usually pushes "follow", which colours the operands and pops at a
 * line end or a command separator. The for, if, set /a, call and goto forms go through states of
 * their own, and captured operands are often relexed through "text", "variable" or "arithmetic".
 */
#include <string>

#include "lexers/b/b.h"
#include "tintel/tintel.h"

namespace tintel::lexers::b {

// Null until initBatch has registered the lexer.
const Lexer* Batchfile = nullptr;

// ByGroups pairs its arguments with the capturing groups by position, so a capture added to a
// shared piece shifts the token types in the rules that use it. labelStart, setBlanks,
// arithmeticWord and forSetEnd bring captures of their own, which their rules count; the other
// pieces use only non-capturing groups and lookaheads.
void initBatch(internal::Registry& r) {
  // Recurring pieces of the long patterns. Line ends are "\n\x1a"; the
  // delimiters are "\t\v\f\r ,;=\xa0"; a caret escapes the next character and
  // continues the line before a line end.
  const std::string delimRun = R"((?:(?:(?:\^[\n\x1a])?[\t\v\f\r ,;=\xa0])+))";
  // Looks ahead without consuming, so the delimiter is left for the next piece or rule. "for %%i"
  // passes, but "format" does not, because "m" is not a delimiter, a line end or one of "&<>|".
  const std::string afterWord = R"((?=\^?[\t\v\f\r ,;=\xa0]|[&<>|\n\x1a]))";
  // Wider than afterWord, because a built-in command may be followed directly by path or
  // punctuation characters: "cd\temp", "echo." and "echo(" count as commands.
  const std::string afterCommand = R"((?=(?:\^[\n\x1a]?)?[\t\v\f\r ,;=\xa0+./:[\\\]]|[\n\x1a&<>|(]))";
  // Within a block ")" ends a word as well. It is only looked at, so "root/compound" can still use
  // it to pop.
  const std::string afterWordInBlock = R"((?:(?=\))|)" + afterWord + ")";
  // Lets "(pause)" match pause as a command. Without the ")" alternative the word would drop to
  // the Default rule and lose its keyword colour.
  const std::string afterCommandInBlock = R"((?:(?=\))|)" + afterCommand + ")";
  // Captures two groups, the text before the colon and the colon. Between the "^" position and the
  // colon there may be one other character and then delimiters. The lookbehind covers the case
  // where that first character has already been consumed. The command-level states use this only
  // inside a lookahead, so "follow" sees the same text again and colours it.
  const std::string labelStart = R"(((?:(?<=^[^:])|^[^:]?)[\t\v\f\r ,;=\xa0]*)(:))";
  // May match nothing. A caret takes the next character whatever it is, so "a^&b" is one label,
  // while a bare "&", "+", ":" or delimiter ends it.
  const std::string labelChars = R"((?:(?:[^\n\x1a&<>|\t\v\f\r ,;=\xa0+:^]|\^[\n\x1a]?[\w\W])*))";
  // Stops before ")" even when a caret precedes it: in "(goto end)" the label is "end" and the ")"
  // is left to close the block.
  const std::string labelCharsInBlock = R"((?:(?:[^\n\x1a&<>|\t\v\f\r ,;=\xa0+:^)]|\^[\n\x1a]?[^)])*))";
  // An unclosed quote runs up to the line end, which is not consumed. Separators inside the quotes
  // stay part of the argument, so "a&b" in quotes does not end the command.
  const std::string quotedArg = R"((?:"[^\n\x1a"]*(?:"|(?=[\n\x1a]))))";
  // One alternative for "%" and one for "!", the latter with an optional caret before either mark.
  // Arguments such as "%1", "%*" and "%~dp0" have no closing "%", but named variables need one. In
  // "%v:~1,3%" the name is "v", ":~" starts a substring, "1" is the offset and ",3" the length;
  // "%v:a=b%" takes the replacement branch instead. "%%i" does not match, which leaves "%%" to the
  // escape rule.
  const std::string varExpansion =
      R"((?:(?:%(?:\*|(?:~[a-z]*(?:\$[^:]+:)?)?\d|[^%:\n\x1a]+(?::(?:~(?:-?\d+)?(?:,(?:-?\d+)?)?|(?:[^%\n\x1a^]|\^[^%\n\x1a])[^=\n\x1a]*=(?:[^%\n\x1a^]|\^[^%\n\x1a])*)?)?%))|(?:\^?![^!:\n\x1a]+(?::(?:~(?:-?\d+)?(?:,(?:-?\d+)?)?|(?:[^!\n\x1a^]|\^[^!\n\x1a])[^=\n\x1a]*=(?:[^!\n\x1a^]|\^[^!\n\x1a])*)?)?\^?!)))";
  // An unquoted word. A caret and line end may stand before a character, so a word broken over two
  // lines still matches as one.
  const std::string plainArg = R"((?:(?:(?:\^[\n\x1a]?)?[^"\n\x1a&<>|\t\v\f\r ,;=\xa0])+))";
  // The same word, but ending before ")" so that a block's closing parenthesis is not swallowed.
  const std::string plainArgInBlock = R"((?:(?:(?:\^[\n\x1a]?)?[^"\n\x1a&<>|\t\v\f\r ,;=\xa0)])+))";
  // Either a run of operator signs or pieces that touch each other without a delimiter. For "My
  // Dir"\a.txt the quoted piece takes the first part with its space, and plainArg takes the rest,
  // giving one argument.
  const std::string argument =
      "(?:[&<>|]+|(?:" + quotedArg + "|" + varExpansion + "|" + plainArg + ")+)";
  // Used for redirection targets in a block: in "(dir >out.txt)" the target is "out.txt" without
  // the parenthesis.
  const std::string argumentInBlock =
      "(?:[&<>|]+|(?:" + quotedArg + "|" + varExpansion + "|" + plainArgInBlock + ")+)";
  // The lookahead rejects "12ab" as a number. With "019" the octal branch takes "01", fails at the
  // "9", and the match falls back to plain digits. Hex digits in capitals match because the lexer
  // ignores case.
  const std::string numberArg = R"((?:-?(?:0[0-7]+|0x[\da-f]+|\d+))" + afterWord + ")";
  // Used twice. "if" tries it between two numbers and relexes both sides as arithmetic; other
  // operands go to "if2", which accepts these words or "==" between general arguments.
  const std::string compareWord = R"((?:equ|geq|gtr|leq|lss|neq))";

  // Smaller pieces shared by a few rules of both command-level states.
  const std::string helpSwitch = R"((?:\^[\n\x1a]?)?/(?:\^[\n\x1a]?)?\?)";
  // A caret takes the following character, and a line end before it too, so a remark that ends a
  // line with a caret goes on into the next line.
  const std::string restOfLine = R"((?:(?:[^\n\x1a^]|\^[\n\x1a]?[\w\W])*))";
  // In a block a remark ends before ")", and a caret does not carry it past one.
  const std::string restOfLineInBlock = R"((?:(?:[^\n\x1a^)]|\^[\n\x1a]?[^)])*))";
  // Takes whitespace only, not delimRun's "," ";" or "=", because "=" must stay available to
  // separate name and value in a set command. It may be empty, but still fills a group.
  const std::string setBlanks = R"(((?:(?:\^[\n\x1a]?)?[^\S\n])*))";
  // Surrounds helpSwitch in the goto help rule. A quote can only be passed as a complete
  // quotedArg, so "/?" inside quotes is not mistaken for the switch.
  const std::string gotoArgs = "(?:" + quotedArg + "|" + varExpansion + R"(|[^"%\n\x1a&<>|])*)";
  // Excludes ")" from its single characters, so the help text of a goto in a block ends before the
  // closing parenthesis.
  const std::string gotoArgsInBlock =
      "(?:" + quotedArg + "|" + varExpansion + R"(|[^"%\n\x1a&<>|)])*)";
  // Deliberately incomplete: the group stays open, and the two arithmetic states append the
  // character allowed after a caret, then the closing ")+". "arithmetic" accepts any character
  // there and "arithmetic/compound" refuses ")". The number rules stand ahead of it, so "5" is a
  // number while "x1" is taken whole as a variable.
  const std::string arithmeticWord =
      "(" + quotedArg + "|" + varExpansion +
      R"(|(\^[\n\x1a]?)?[^()=+\-*/!~%^"\n\x1a&<>|\t\v\f\r ,;=\xa0]|\^[\n\x1a\t\v\f\r ,;=\xa0]?)";
  // Requires the quoted source of a for /f to be the last thing before ")". Its two groups supply
  // the final Text and Punctuation of those rules.
  const std::string forSetEnd = R"(([\n\x1a\t\v\f\r ,;=\xa0]*)(\)))";

  // The lookahead joined to these words keeps "ren" from matching the start of "rename", so their
  // order is not critical. Words with operand rules of their own, such as set, goto and call, are
  // left out; listed here, they would be caught before most of those rules.
  static constexpr std::string_view commands[] = {
      "assoc", "break", "cd",    "chdir",    "cls",   "color",  "copy",   "date",
      "del",   "dir",   "dpath", "echo",     "endlocal", "erase", "exit", "ftype",
      "keys",  "md",    "mkdir", "mklink",   "move",  "path",   "pause",  "popd",
      "prompt", "pushd", "rd",   "ren",      "rename", "rmdir", "setlocal", "shift",
      "start", "time",  "title", "type",     "ver",   "verify", "vol"};

  // The lambda copies the strings, so building the rules does not depend on this function's
  // locals. When one Push names several states, the last runs first. For "if 5 gtr 3 (pause) else
  // exit" the if rule pushes "(?" and "if"; "if" takes the comparison and pops. "(?" then replaces
  // itself with "else?" and "root/compound". The latter pops at ")", "else?" takes the else, and
  // "root" reads exit as a new command. Specific forms stand before general ones: for /f before
  // for, set /a before set.
  Batchfile = r.Register(MustNewLexer(
      Config{.Name = "Batchfile",
             .Aliases = {"bat", "batch", "dosbatch", "winbatch"},
             .Filenames = {"*.bat", "*.cmd"},
             .MimeTypes = {"application/x-dos-batch"},
             .CaseInsensitive = true},
      [=] { return Rules{
          {"root", {
              {R"(\)((?=\()|)" + afterWord + ")" + restOfLine, CommentSingle},
              {"(?=" + labelStart + ")", Text, Push("follow")},
              {delimRun, UsingSelf("text")},
              Include("redirect"),
              {R"([\n\x1a]+)", Text},
              {R"(\()", Punctuation, Push("root/compound")},
              {R"(@+)", Punctuation},
              {R"(((?:for|if|rem)(?:(?=(?:\^[\n\x1a]?)?/)|(?:(?!\^)|(?<=m))(?:(?=\()|)" + afterWord + ")))(" + delimRun + "?" + plainArg + "?" + helpSwitch + ")", ByGroups(Keyword, UsingSelf("text")), Push("follow")},
              {"(goto" + afterCommand + ")(" + gotoArgs + helpSwitch + gotoArgs + ")", ByGroups(Keyword, UsingSelf("text")), Push("follow")},
              {Words("", afterCommand, commands), Keyword, Push("follow")},
              {"(call)(" + delimRun + "?)(:)", ByGroups(Keyword, UsingSelf("text"), Punctuation), Push("call")},
              {"call" + afterCommand, Keyword},
              {"(for" + afterWord + R"((?!\^))()" + delimRun + ")(/f" + afterWord + ")", ByGroups(Keyword, UsingSelf("text"), Keyword), Push("for/f", "for")},
              {"(for" + afterWord + R"((?!\^))()" + delimRun + ")(/l" + afterWord + ")", ByGroups(Keyword, UsingSelf("text"), Keyword), Push("for/l", "for")},
              {"for" + afterWord + R"((?!\^))", Keyword, Push("for2", "for")},
              {"(goto" + afterCommand + ")(" + delimRun + "?)(:?)", ByGroups(Keyword, UsingSelf("text"), Punctuation), Push("label")},
              {R"((if(?:(?=\()|)" + afterWord + R"()(?!\^))()" + delimRun + "?)((?:/i" + afterWord + ")?)(" + delimRun + "?)((?:not" + afterWord + ")?)(" + delimRun + "?)", ByGroups(Keyword, UsingSelf("text"), Keyword, UsingSelf("text"), Keyword, UsingSelf("text")), Push("(?", "if")},
              {R"(rem(((?=\()|)" + afterWord + ")" + delimRun + "?" + argument + "?.*|" + afterCommand + restOfLine + ")", CommentSingle, Push("follow")},
              {"(set" + afterCommand + ")" + setBlanks + "(/a)", ByGroups(Keyword, UsingSelf("text"), Keyword), Push("arithmetic")},
              {"(set" + afterCommand + ")" + setBlanks + "((?:/p)?)" + setBlanks + R"(((?:(?:(?:\^[\n\x1a]?)?[^"\n\x1a&<>|^=]|\^[\n\x1a]?[^"=])+)?)((?:(?:\^[\n\x1a]?)?=)?))", ByGroups(Keyword, UsingSelf("text"), Keyword, UsingSelf("text"), UsingSelf("variable"), Punctuation), Push("follow")},
              Default(Push("follow")),
          }},
          {"follow", {
              {labelStart + R"(([\t\v\f\r ,;=\xa0]*)()" + labelChars + ")(.*)", ByGroups(Text, Punctuation, Text, NameLabel, CommentSingle)},
              Include("redirect"),
              {R"((?=[\n\x1a]))", Text, Pop(1)},
              {R"(\|\|?|&&?)", Punctuation, Pop(1)},
              Include("text"),
          }},
          {"arithmetic", {
              {R"(0[0-7]+)", LiteralNumberOct},
              {R"(0x[\da-f]+)", LiteralNumberHex},
              {R"(\d+)", LiteralNumberInteger},
              {R"([(),]+)", Punctuation},
              {R"(([=+\-*/!~]|%|\^\^)+)", Operator},
              {arithmeticWord + R"([\w\W])+)", UsingSelf("variable")},
              {R"((?=[\x00|&]))", Text, Pop(1)},
              Include("follow"),
          }},
          {"call", {
              {"(:?)(" + labelChars + ")", ByGroups(Punctuation, NameLabel), Pop(1)},
          }},
          {"label", {
              {"(" + labelChars + "?)((?:" + quotedArg + "|" + varExpansion + R"(|\^[\n\x1a]?[\w\W]|[^"%^\n\x1a&<>|])*))", ByGroups(NameLabel, CommentSingle), Pop(1)},
          }},
          {"redirect", {
              {R"(((?:(?<=[\n\x1a\t\v\f\r ,;=\xa0])\d)?)(>>?&|<&)([\n\x1a\t\v\f\r ,;=\xa0]*)(\d))", ByGroups(LiteralNumberInteger, Punctuation, Text, LiteralNumberInteger)},
              {R"(((?:(?<=[\n\x1a\t\v\f\r ,;=\xa0])(?<!\^[\n\x1a])\d)?)(>>?|<)()" + delimRun + "?" + argument + ")", ByGroups(LiteralNumberInteger, Punctuation, UsingSelf("text"))},
          }},
          {"root/compound", {
              {R"(\))", Punctuation, Pop(1)},
              {"(?=" + labelStart + ")", Text, Push("follow/compound")},
              {delimRun, UsingSelf("text")},
              Include("redirect/compound"),
              {R"([\n\x1a]+)", Text},
              {R"(\()", Punctuation, Push("root/compound")},
              {R"(@+)", Punctuation},
              {R"(((?:for|if|rem)(?:(?=(?:\^[\n\x1a]?)?/)|(?:(?!\^)|(?<=m))(?:(?=\()|)" + afterWordInBlock + ")))(" + delimRun + "?" + plainArgInBlock + "?" + helpSwitch + ")", ByGroups(Keyword, UsingSelf("text")), Push("follow/compound")},
              {"(goto" + afterCommandInBlock + ")(" + gotoArgsInBlock + helpSwitch + gotoArgsInBlock + ")", ByGroups(Keyword, UsingSelf("text")), Push("follow/compound")},
              {Words("", afterCommandInBlock, commands), Keyword, Push("follow/compound")},
              {"(call)(" + delimRun + "?)(:)", ByGroups(Keyword, UsingSelf("text"), Punctuation), Push("call/compound")},
              {"call" + afterCommandInBlock, Keyword},
              {"(for" + afterWordInBlock + R"((?!\^))()" + delimRun + ")(/f" + afterWordInBlock + ")", ByGroups(Keyword, UsingSelf("text"), Keyword), Push("for/f", "for")},
              {"(for" + afterWordInBlock + R"((?!\^))()" + delimRun + ")(/l" + afterWordInBlock + ")", ByGroups(Keyword, UsingSelf("text"), Keyword), Push("for/l", "for")},
              {"for" + afterWordInBlock + R"((?!\^))", Keyword, Push("for2", "for")},
              {"(goto" + afterCommandInBlock + ")(" + delimRun + "?)(:?)", ByGroups(Keyword, UsingSelf("text"), Punctuation), Push("label/compound")},
              {R"((if(?:(?=\()|)" + afterWordInBlock + R"()(?!\^))()" + delimRun + "?)((?:/i" + afterWordInBlock + ")?)(" + delimRun + "?)((?:not" + afterWordInBlock + ")?)(" + delimRun + "?)", ByGroups(Keyword, UsingSelf("text"), Keyword, UsingSelf("text"), Keyword, UsingSelf("text")), Push("(?", "if")},
              {R"(rem(((?=\()|)" + afterWordInBlock + ")" + delimRun + "?" + argument + "?.*|" + afterCommandInBlock + restOfLineInBlock + ")", CommentSingle, Push("follow/compound")},
              {"(set" + afterCommandInBlock + ")" + setBlanks + "(/a)", ByGroups(Keyword, UsingSelf("text"), Keyword), Push("arithmetic/compound")},
              {"(set" + afterCommandInBlock + ")" + setBlanks + "((?:/p)?)" + setBlanks + R"(((?:(?:(?:\^[\n\x1a]?)?[^"\n\x1a&<>|^=)]|\^[\n\x1a]?[^"=])+)?)((?:(?:\^[\n\x1a]?)?=)?))", ByGroups(Keyword, UsingSelf("text"), Keyword, UsingSelf("text"), UsingSelf("variable"), Punctuation), Push("follow/compound")},
              Default(Push("follow/compound")),
          }},
          {"follow/compound", {
              {R"((?=\)))", Text, Pop(1)},
              {labelStart + R"(([\t\v\f\r ,;=\xa0]*)()" + labelCharsInBlock + ")(.*)", ByGroups(Text, Punctuation, Text, NameLabel, CommentSingle)},
              Include("redirect/compound"),
              {R"((?=[\n\x1a]))", Text, Pop(1)},
              {R"(\|\|?|&&?)", Punctuation, Pop(1)},
              Include("text"),
          }},
          {"arithmetic/compound", {
              {R"((?=\)))", Text, Pop(1)},
              {R"(0[0-7]+)", LiteralNumberOct},
              {R"(0x[\da-f]+)", LiteralNumberHex},
              {R"(\d+)", LiteralNumberInteger},
              {R"([(),]+)", Punctuation},
              {R"(([=+\-*/!~]|%|\^\^)+)", Operator},
              {arithmeticWord + R"([^)])+)", UsingSelf("variable")},
              {R"((?=[\x00|&]))", Text, Pop(1)},
              Include("follow"),
          }},
          {"call/compound", {
              {R"((?=\)))", Text, Pop(1)},
              {"(:?)(" + labelCharsInBlock + ")", ByGroups(Punctuation, NameLabel), Pop(1)},
          }},
          {"label/compound", {
              {R"((?=\)))", Text, Pop(1)},
              {"(" + labelCharsInBlock + "?)((?:" + quotedArg + "|" + varExpansion + R"(|\^[\n\x1a]?[^)]|[^"%^\n\x1a&<>|)])*))", ByGroups(NameLabel, CommentSingle), Pop(1)},
          }},
          {"redirect/compound", {
              {R"(((?:(?<=[\n\x1a\t\v\f\r ,;=\xa0])\d)?)(>>?&|<&)([\n\x1a\t\v\f\r ,;=\xa0]*)(\d))", ByGroups(LiteralNumberInteger, Punctuation, Text, LiteralNumberInteger)},
              {R"(((?:(?<=[\n\x1a\t\v\f\r ,;=\xa0])(?<!\^[\n\x1a])\d)?)(>>?|<)()" + delimRun + "?" + argumentInBlock + ")", ByGroups(LiteralNumberInteger, Punctuation, UsingSelf("text"))},
          }},
          {"variable-or-escape", {
              {varExpansion, NameVariable},
              {R"(%%|\^[\n\x1a]?(\^!|[\w\W]))", LiteralStringEscape},
          }},
          {"string", {
              {R"(")", LiteralStringDouble, Pop(1)},
              {varExpansion, NameVariable},
              {R"(\^!|%%)", LiteralStringEscape},
              {R"([^"%^\n\x1a]+|[%^])", LiteralStringDouble},
              Default(Pop(1)),
          }},
          {"sqstring", {
              Include("variable-or-escape"),
              {R"([^%]+|%)", LiteralStringSingle},
          }},
          {"bqstring", {
              Include("variable-or-escape"),
              {R"([^%]+|%)", LiteralStringBacktick},
          }},
          {"text", {
              {R"(")", LiteralStringDouble, Push("string")},
              Include("variable-or-escape"),
              {R"([^"%^\n\x1a&<>|\t\v\f\r ,;=\xa0\d)]+|.)", Text},
          }},
          {"variable", {
              {R"(")", LiteralStringDouble, Push("string")},
              Include("variable-or-escape"),
              {R"([^"%^\n\x1a]+|.)", NameVariable},
          }},
          {"for", {
              {"(" + delimRun + ")(in)(" + delimRun + R"()(\())", ByGroups(UsingSelf("text"), Keyword, UsingSelf("text"), Punctuation), Pop(1)},
              Include("follow"),
          }},
          {"for2", {
              {R"(\))", Punctuation},
              {"(" + delimRun + ")(do" + afterWord + ")", ByGroups(UsingSelf("text"), Keyword), Pop(1)},
              {R"([\n\x1a]+)", Text},
              Include("follow"),
          }},
          {"for/f", {
              {R"((")((?:)" + varExpansion + R"(|[^"])*?"))" + forSetEnd, ByGroups(LiteralStringDouble, UsingSelf("string"), Text, Punctuation)},
              {R"(")", LiteralStringDouble, Push("#pop", "for2", "string")},
              {"('(?:%%|" + varExpansion + R"(|[\w\W])*?'))" + forSetEnd, ByGroups(UsingSelf("sqstring"), Text, Punctuation)},
              {"(`(?:%%|" + varExpansion + R"(|[\w\W])*?`))" + forSetEnd, ByGroups(UsingSelf("bqstring"), Text, Punctuation)},
              Include("for2"),
          }},
          {"for/l", {
              {R"(-?\d+)", LiteralNumberInteger},
              Include("for2"),
          }},
          {"if", {
              {"((?:cmdextversion|errorlevel)" + afterWord + ")(" + delimRun + R"()(\d+))", ByGroups(Keyword, UsingSelf("text"), LiteralNumberInteger), Pop(1)},
              {"(defined" + afterWord + ")(" + delimRun + ")(" + argument + ")", ByGroups(Keyword, UsingSelf("text"), UsingSelf("variable")), Pop(1)},
              {"(exist" + afterWord + ")(" + delimRun + argument + ")", ByGroups(Keyword, UsingSelf("text")), Pop(1)},
              {"(" + numberArg + delimRun + ")(" + compareWord + ")(" + delimRun + numberArg + ")", ByGroups(UsingSelf("arithmetic"), OperatorWord, UsingSelf("arithmetic")), Pop(1)},
              {argument, UsingSelf("text"), Push("#pop", "if2")},
          }},
          {"if2", {
              {"(" + delimRun + "?)(==)(" + delimRun + "?" + argument + ")", ByGroups(UsingSelf("text"), Operator, UsingSelf("text")), Pop(1)},
              {"(" + delimRun + ")(" + compareWord + ")(" + delimRun + argument + ")", ByGroups(UsingSelf("text"), OperatorWord, UsingSelf("text")), Pop(1)},
          }},
          {"(?", {
              {delimRun, UsingSelf("text")},
              {R"(\()", Punctuation, Push("#pop", "else?", "root/compound")},
              Default(Pop(1)),
          }},
          {"else?", {
              {delimRun, UsingSelf("text")},
              {"else" + afterWord, Keyword, Pop(1)},
              Default(Pop(1)),
          }},
      }; }));
}

}  // namespace tintel::lexers::b
