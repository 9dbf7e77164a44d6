/*
 * Defines the QBasic lexer and publishes it through Qbasic. The work is done by one root state,
 * which pulls in six smaller states of keywords and operators by name; no rule enters or leaves a
 * state, so the lexer keeps no context between tokens. What a word becomes therefore depends on
 * the order of the rules: specific phrases come first, then the word lists, then numbers,
 * operators and punctuation, with a catch-all for remaining words at the end.
 */
#include "lexers/q/q.h"
#include "tintel/tintel.h"

namespace tintel::lexers::q {

// Null until initQbasic has run; the lookup tests compare against this pointer.
const Lexer* Qbasic = nullptr;

// Order among registrations matters here: the tests expect "game.bas" to find this lexer because
// it is registered before another one that matches the name. Both spellings of the extension are
// listed as patterns.
void initQbasic(internal::Registry& r) {
  // The lambda captures nothing and builds the table when called. Keep the order in root. DIM
  // SHARED precedes plain DIM, which would otherwise take SHARED as the variable. A word followed
  // by "=" is a variable even if it is also a keyword. DATA and LET are also in statements, but
  // declarations comes earlier and gives them its type. Numbers precede operators, so "-3" is one
  // token, and the rule needing @, | or # precedes the integer rule, so "5#" is a float.
  Qbasic = r.Register(MustNewLexer(
      Config{
          .Name = "QBasic",
          .Aliases = {"qbasic", "basic"},
          .Filenames = {"*.BAS", "*.bas"},
          .MimeTypes = {"text/basic"},
      },
      [] { return Rules{
          {"root", {
              {R"(\n+)", Text},
              {R"(\s+)", TextWhitespace},
              {R"(^(\s*)(\d*)(\s*)(REM .*)$)",
               ByGroups(TextWhitespace, NameLabel, TextWhitespace, CommentSingle)},
              {R"(^(\s*)(\d+)(\s*))", ByGroups(TextWhitespace, NameLabel, TextWhitespace)},
              {R"((?=[\s]*)(\w+)(?=[\s]*=))", NameVariableGlobal},
              // A look-ahead that may match nothing always holds; written
              // before the quote, it read on to the next '"' at every try.
              {R"(\'.*$)", CommentSingle},
              {R"("[^\n"]*")", LiteralStringDouble},
              {R"((END)(\s+)(FUNCTION|IF|SELECT|SUB))",
               ByGroups(KeywordReserved, TextWhitespace, KeywordReserved)},
              {R"((DECLARE)(\s+)([A-Z]+)(\s+)(\S+))",
               ByGroups(KeywordDeclaration, TextWhitespace, NameVariable, TextWhitespace, Name)},
              {R"((DIM)(\s+)(SHARED)(\s+)([^\s(]+))",
               ByGroups(KeywordDeclaration, TextWhitespace, NameVariable, TextWhitespace,
                        NameVariableGlobal)},
              {R"((DIM)(\s+)([^\s(]+))",
               ByGroups(KeywordDeclaration, TextWhitespace, NameVariableGlobal)},
              {R"((GOTO|GOSUB)(\s+)(\w+\:?))",
               ByGroups(KeywordReserved, TextWhitespace, NameLabel)},
              {R"((SUB)(\s+)(\w+\:?))", ByGroups(KeywordReserved, TextWhitespace, NameLabel)},
              Include("declarations"),
              Include("functions"),
              Include("metacommands"),
              Include("operators"),
              Include("statements"),
              Include("keywords"),
              {R"([a-zA-Z_]\w*[$@#&!])", NameVariableGlobal},
              {R"([a-zA-Z_]\w*\:)", NameLabel},
              {R"(\-?\d*\.\d+[@|#]?)", LiteralNumberFloat},
              {R"(\-?\d+[@|#])", LiteralNumberFloat},
              {R"(\-?\d+#?)", LiteralNumberIntegerLong},
              {R"(!=|==|:=|\.=|<<|>>|[-~+/\\*%=<>&^|?:!.])", Operator},
              {R"([\[\]{}(),;])", Punctuation},
              {R"([\w]+)", NameVariableGlobal},
          }},
          {"declarations", {
              {R"(\b(DATA|LET)(?=\(|\b))", KeywordDeclaration},
          }},
          {"functions", {
              {R"(\b(ABS|ASC|ATN|CDBL|CHR\$|CINT|CLNG|COMMAND\$|COS|CSNG|CSRLIN|CVD|CVDMBF|CVI|CVL|CVS|CVSMBF|DATE\$|ENVIRON\$|EOF|ERDEV|ERDEV\$|ERL|ERR|EXP|FILEATTR|FIX|FRE|FREEFILE|HEX\$|INKEY\$|INP|INPUT\$|INSTR|INT|IOCTL\$|LBOUND|LCASE\$|LEFT\$|LEN|LOC|LOF|LOG|LPOS|LTRIM\$|MID\$|MKD\$|MKDMBF\$|MKI\$|MKL\$|MKS\$|MKSMBF\$|OCT\$|PEEK|PEN|PLAY|PMAP|POINT|POS|RIGHT\$|RND|RTRIM\$|SADD|SCREEN|SEEK|SETMEM|SGN|SIN|SPACE\$|SPC|SQR|STICK|STR\$|STRIG|STRING\$|TAB|TAN|TIME\$|TIMER|UBOUND|UCASE\$|VAL|VARPTR|VARPTR\$|VARSEG)(?=\(|\b))",
               KeywordReserved},
          }},
          {"metacommands", {
              {R"(\b(\$DYNAMIC|\$INCLUDE|\$STATIC)(?=\(|\b))", KeywordConstant},
          }},
          {"operators", {
              {R"(\b(AND|EQV|IMP|NOT|OR|XOR)(?=\(|\b))", OperatorWord},
          }},
          {"statements", {
              {R"(\b(BEEP|BLOAD|BSAVE|CALL|CALL\ ABSOLUTE|CALL\ INTERRUPT|CALLS|CHAIN|CHDIR|CIRCLE|CLEAR|CLOSE|CLS|COLOR|COM|COMMON|CONST|DATA|DATE\$|DECLARE|DEF\ FN|DEF\ SEG|DEFDBL|DEFINT|DEFLNG|DEFSNG|DEFSTR|DEF|DIM|DO|LOOP|DRAW|END|ENVIRON|ERASE|ERROR|EXIT|FIELD|FILES|FOR|NEXT|FUNCTION|GET|GOSUB|GOTO|IF|THEN|INPUT|INPUT\ \#|IOCTL|KEY|KEY|KILL|LET|LINE|LINE\ INPUT|LINE\ INPUT\ \#|LOCATE|LOCK|UNLOCK|LPRINT|LSET|MID\$|MKDIR|NAME|ON\ COM|ON\ ERROR|ON\ KEY|ON\ PEN|ON\ PLAY|ON\ STRIG|ON\ TIMER|ON\ UEVENT|ON|OPEN|OPEN\ COM|OPTION\ BASE|OUT|PAINT|PALETTE|PCOPY|PEN|PLAY|POKE|PRESET|PRINT|PRINT\ \#|PRINT\ USING|PSET|PUT|PUT|RANDOMIZE|READ|REDIM|REM|RESET|RESTORE|RESUME|RETURN|RMDIR|RSET|RUN|SCREEN|SEEK|SELECT\ CASE|SHARED|SHELL|SLEEP|SOUND|STATIC|STOP|STRIG|SUB|SWAP|SYSTEM|TIME\$|TIMER|TROFF|TRON|TYPE|UEVENT|UNLOCK|VIEW|WAIT|WHILE|WEND|WIDTH|WINDOW|WRITE)\b)",
               KeywordReserved},
          }},
          {"keywords", {
              {R"(\b(ACCESS|ALIAS|ANY|APPEND|AS|BASE|BINARY|BYVAL|CASE|CDECL|DOUBLE|ELSE|ELSEIF|ENDIF|INTEGER|IS|LIST|LOCAL|LONG|LOOP|MOD|NEXT|OFF|ON|OUTPUT|RANDOM|SIGNAL|SINGLE|STEP|STRING|THEN|TO|UNTIL|USING|WEND)\b)",
               Keyword},
          }},
      }; }));
}

}  // namespace tintel::lexers::q
