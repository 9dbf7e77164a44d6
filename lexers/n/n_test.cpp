/*
 * Checks the five lexers of unit n from the outside, through the shared registry. One test fixes
 * their order in the catalogue. Then each lexer has a Lookups test, which ties its names, file
 * names and MIME type to its exported pointer and fixes the number of rules in its states, and a
 * Tokens test, which compares short inputs with the full list of tokens they give. Blanks and
 * Error tokens are part of those lists, so a rule that is moved, widened or dropped shows up even
 * when the visible words keep their types.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "lexers/lexers.h"
#include "lexers/n/n.h"
#include "lexers/testing/lexertest.h"

namespace tintel::lexers {
namespace {

using testing::Case;

// Compares positions pairwise, so lexers of other units may stand between these five without
// failing the test. The comparisons are strict, which also rules out two pointers naming the same
// lexer.
TEST(UnitNTest, RegisteredInFileOrder) {
  const auto& all = Registry().Lexers();
  // Gives the index of the lexer, or the size of the list when it is not there, as std::find then
  // returns the end. A pointer that was left null would come out as missing in the same way.
  const auto at = [&](const Lexer* l) {
    return std::find(all.begin(), all.end(), l) - all.begin();
  };
  EXPECT_LT(at(n::Nasm), at(n::Newspeak));
  EXPECT_LT(at(n::Newspeak), at(n::Nginx));
  EXPECT_LT(at(n::Nginx), at(n::Nim));
  EXPECT_LT(at(n::Nim), at(n::Nix));
  // The chain above cannot catch a missing Nix: its index would be the list size, which is still
  // greater than that of Nim. This check closes that gap, and with it all five are known to be
  // present. The cast keeps the comparison signed on both sides.
  EXPECT_LT(at(n::Nix), static_cast<std::ptrdiff_t>(all.size()));
}

// Compares pointers, so a lookup must return the very lexer that the unit exports and not another
// with the same name. The two spellings of the name and of the file name show that upper and lower
// case both find it.
TEST(NasmTest, Lookups) {
  EXPECT_EQ(Get("NASM"), n::Nasm);
  EXPECT_EQ(Get("nasm"), n::Nasm);
  EXPECT_EQ(Registry().Match("boot.asm"), n::Nasm);
  EXPECT_EQ(Registry().Match("BOOT.ASM"), n::Nasm);
  EXPECT_EQ(Registry().MatchMimeType("text/x-nasm"), n::Nasm);
  // Fixes the size of each state, 30 rules in all. Adding or removing a rule means changing the
  // number here too; a change inside a rule is left to the token cases to catch.
  testing::ExpectRuleCounts(n::Nasm, {{"root", 8},
                                      {"instruction-args", 11},
                                      {"preproc", 3},
                                      {"whitespace", 3},
                                      {"punctuation", 5}});
}

// Each case names the lexer, then the input, then the tokens in order; the token texts joined
// together give the input back. Neighbouring tokens of one type are not merged: in "x equ 5" the
// blank and equ are both KeywordDeclaration but stay two tokens. A character that no rule takes
// becomes an Error of its own and scanning goes on after it in the same state, which is why the x
// in "!x" is still read as an instruction.
TEST(NasmTest, Tokens) {
  // The number cases cover forms that overlap. 1bh begins like the binary 101b, so the hex form
  // with its final h has to win; $0ff is hex although a bare $ is a constant; and 1.e5 is a float
  // with no digit after the dot. Registers match by prefix, so blah splits into bl and ah, two
  // registers, while r8 counts as one only with a size letter, as in r8d. In the %if case the
  // leading blanks belong to the percent token.
  const Case cases[] = {
      // The line break pops back to "root": the next word is an instruction again.
      {"NASM", "start: mov eax, 1\nx",
       {{NameLabel, "start:"}, {Text, " "}, {NameFunction, "mov"}, {Text, " "},
        {NameBuiltin, "eax"}, {Punctuation, ","}, {Text, " "}, {LiteralNumberInteger, "1"},
        {Text, "\n"}, {NameFunction, "x"}}},
      {"NASM", "MOV EAX, 0FFH",
       {{NameFunction, "MOV"}, {Text, " "}, {NameBuiltin, "EAX"}, {Punctuation, ","}, {Text, " "},
        {LiteralNumberHex, "0FFH"}}},
      {"NASM", "x equ 5",
       {{NameConstant, "x"}, {KeywordDeclaration, " "}, {KeywordDeclaration, "equ"}, {Text, " "},
        {LiteralNumberInteger, "5"}}},
      {"NASM", "section .text", {{Keyword, "section"}, {Text, " "}, {NameVariable, ".text"}}},
      // Head words and registers take the start of a longer word.
      {"NASM", "cpuid", {{Keyword, "cpu"}, {NameVariable, "id"}}},
      // Data words are head words only.
      {"NASM", "times 10 db 0",
       {{KeywordDeclaration, "times"}, {Text, " "}, {LiteralNumberInteger, "10"}, {Text, " "},
        {NameVariable, "db"}, {Text, " "}, {LiteralNumberInteger, "0"}}},
      {"NASM", "mov alpha, blah",
       {{NameFunction, "mov"}, {Text, " "}, {NameBuiltin, "al"}, {NameVariable, "pha"},
        {Punctuation, ","}, {Text, " "}, {NameBuiltin, "bl"}, {NameBuiltin, "ah"}}},
      {"NASM", "mov r8d, r8",
       {{NameFunction, "mov"}, {Text, " "}, {NameBuiltin, "r8d"}, {Punctuation, ","}, {Text, " "},
        {NameVariable, "r8"}}},
      {"NASM", "mov bytes, dword ds",
       {{NameFunction, "mov"}, {Text, " "}, {KeywordType, "byte"}, {NameVariable, "s"},
        {Punctuation, ","}, {Text, " "}, {KeywordType, "dword"}, {Text, " "}, {NameBuiltin, "ds"}}},
      {"NASM", "dd 0x1F, $0ff, 0ffh, 1bh, 17q, 101b, 1.5, 1.e5, $, $$",
       {{KeywordDeclaration, "dd"}, {Text, " "}, {LiteralNumberHex, "0x1F"}, {Punctuation, ","},
        {Text, " "}, {LiteralNumberHex, "$0ff"}, {Punctuation, ","}, {Text, " "},
        {LiteralNumberHex, "0ffh"}, {Punctuation, ","}, {Text, " "}, {LiteralNumberHex, "1bh"},
        {Punctuation, ","}, {Text, " "}, {LiteralNumberOct, "17q"}, {Punctuation, ","},
        {Text, " "}, {LiteralNumberBin, "101b"}, {Punctuation, ","}, {Text, " "},
        {LiteralNumberFloat, "1.5"}, {Punctuation, ","}, {Text, " "}, {LiteralNumberFloat, "1.e5"},
        {Punctuation, ","}, {Text, " "}, {KeywordConstant, "$"}, {Punctuation, ","}, {Text, " "},
        {KeywordConstant, "$$"}}},
      {"NASM", "mov [ebx+4]",
       {{NameFunction, "mov"}, {Text, " "}, {Punctuation, "["}, {NameBuiltin, "ebx"},
        {Operator, "+"}, {LiteralNumberInteger, "4"}, {Punctuation, "]"}}},
      {"NASM", "%define X 1 ; c\nx",
       {{CommentPreproc, "%"}, {CommentPreproc, "define X 1 "}, {CommentSingle, "; c\n"},
        {NameFunction, "x"}}},
      // Without a final line break the comment rule cannot end the line.
      {"NASM", "%define X 1 ; c",
       {{CommentPreproc, "%"}, {CommentPreproc, "define X 1 "}, {Error, ";"},
        {CommentPreproc, " c"}}},
      {"NASM", "  %if 1\nx:",
       {{CommentPreproc, "  %"}, {CommentPreproc, "if 1"}, {CommentPreproc, "\n"},
        {NameLabel, "x:"}}},
      // A carriage return and line break are one token.
      {"NASM", "nop\r\n", {{NameFunction, "nop"}, {Text, "\r\n"}}},
      {"NASM", "\r\n", {{Text, "\r\n"}}},
      {"NASM", "mov {=}",
       {{NameFunction, "mov"}, {Text, " "}, {Error, "{"}, {Error, "="}, {Error, "}"}}},
      {"NASM", "!x", {{Error, "!"}, {NameFunction, "x"}}},
      {"NASM", "db \"a\\\"b\", `c`",
       {{KeywordDeclaration, "db"}, {Text, " "}, {LiteralString, "\"a\\\"b\""}, {Punctuation, ","},
        {Text, " "}, {LiteralString, "`c`"}}},
  };
  testing::ExpectCases(cases);
}

// The name and the alias differ only in case here. The file and MIME lookups must reach the same
// pointer.
TEST(NewspeakTest, Lookups) {
  EXPECT_EQ(Get("Newspeak"), n::Newspeak);
  EXPECT_EQ(Get("newspeak"), n::Newspeak);
  EXPECT_EQ(Registry().Match("Hello.ns2"), n::Newspeak);
  EXPECT_EQ(Registry().MatchMimeType("text/x-newspeak"), n::Newspeak);
  // Together 28 rules, nearly half of them in expressionstat.
  testing::ExpectRuleCounts(
      n::Newspeak, {{"root", 8}, {"expressionstat", 13}, {"literals", 5}, {"whitespace", 2}});
}

// Much depends on what follows a word. A word with = after it is a NameAttribute, and this is
// tried before numbers, so the 1 of "1 = 2" is one as well. In "x := 1." the colon comes between,
// so x is a variable; := is two operators, whereas :: is one. The final dot joins the number and
// makes it a float.
TEST(NewspeakTest, Tokens) {
  // Double quotes hold comments and single quotes hold strings, and both may span lines. Without
  // the closing quote neither rule matches: the quote alone becomes an Error and the text after it
  // is read as code. The pair of angle bracket cases shows the same idea, since <Integer> is one
  // token only because it is closed, and "a < b" falls back to the operator. Keywords need a whole
  // word, hence selfish and Newsqueak2x.
  const Case cases[] = {
      {"Newspeak", "Newsqueak2", {{KeywordDeclaration, "Newsqueak2"}}},
      {"Newspeak", "Newsqueak2x", {{NameVariable, "Newsqueak2x"}}},
      {"Newspeak", "class Foo = (",
       {{KeywordDeclaration, "class"}, {Text, " "}, {NameClass, "Foo"}, {Text, " "},
        {Operator, "="}, {Text, " "}, {Punctuation, "("}}},
      {"Newspeak", "at: index", {{NameFunction, "at:"}, {Text, " "}, {NameVariable, "index"}}},
      {"Newspeak", "at: i", {{NameFunction, "at:"}, {Text, " "}, {NameVariable, "i"}}},
      {"Newspeak", "x = 1",
       {{NameAttribute, "x"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralNumberInteger, "1"}}},
      {"Newspeak", "1 = 2",
       {{NameAttribute, "1"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralNumberInteger, "2"}}},
      {"Newspeak", "x := 1.",
       {{NameVariable, "x"}, {Text, " "}, {Operator, ":"}, {Operator, "="}, {Text, " "},
        {LiteralNumberFloat, "1."}}},
      {"Newspeak", "Foo::bar", {{NameVariable, "Foo"}, {Operator, "::"}, {NameVariable, "bar"}}},
      {"Newspeak", ":each", {{NameVariable, ":each"}}},
      {"Newspeak", "<Integer>", {{CommentSpecial, "<Integer>"}}},
      {"Newspeak", "a < b",
       {{NameVariable, "a"}, {Text, " "}, {Operator, "<"}, {Text, " "}, {NameVariable, "b"}}},
      {"Newspeak", "$a #foo: #+ #'a b'",
       {{LiteralString, "$a"}, {Text, " "}, {LiteralStringSymbol, "#foo:"}, {Text, " "},
        {LiteralStringSymbol, "#+"}, {Text, " "}, {LiteralStringSymbol, "#'a b'"}}},
      {"Newspeak", "# x", {{Error, "#"}, {Text, " "}, {NameVariable, "x"}}},
      {"Newspeak", "\"c\nd\" 's\nt'",
       {{Comment, "\"c\nd\""}, {Text, " "}, {LiteralString, "'s\nt'"}}},
      {"Newspeak", "\"open", {{Error, "\""}, {NameVariable, "open"}}},
      {"Newspeak", "'open", {{Error, "'"}, {NameVariable, "open"}}},
      {"Newspeak", "self super nil true false selfish",
       {{Keyword, "self"}, {Text, " "}, {Keyword, "super"}, {Text, " "}, {Keyword, "nil"},
        {Text, " "}, {Keyword, "true"}, {Text, " "}, {Keyword, "false"}, {Text, " "},
        {NameVariable, "selfish"}}},
  };
  testing::ExpectCases(cases);
}

TEST(NginxTest, Lookups) {
  EXPECT_EQ(Get("Nginx configuration file"), n::Nginx);
  EXPECT_EQ(Get("nginx"), n::Nginx);
  // The lookup is given a whole path here, not a bare file name.
  EXPECT_EQ(Registry().Match("/etc/nginx/nginx.conf"), n::Nginx);
  EXPECT_EQ(Registry().MatchMimeType("text/x-nginx-conf"), n::Nginx);
  // Three states of 3 rules and a base of 11, 20 in all.
  testing::ExpectRuleCounts(n::Nginx, {{"root", 3}, {"block", 3}, {"stmt", 3}, {"base", 11}});
}

// The type of a directive word shows which state read it: Keyword at the top level,
// KeywordNamespace inside a block. This makes the nesting visible in the expected tokens. In the
// first case server and y are both KeywordNamespace, so the inner brace returned to the stream
// block, and x is a Keyword again, so the outer one returned to root. A semicolon ends only the
// statement and leaves the block open.
TEST(NginxTest, Tokens) {
  // Arguments are sorted by shape. 10m is one number with its unit, but 10mb does not fit that
  // form and becomes a string. 1.5 has no rule of its own: 1 is taken as an integer and .5 as a
  // string. on is taken from the front of online, leaving line as a string. After a tilde and its
  // blank, the text up to the next blank is a regular expression; a dollar sign with no name after
  // it is plain Text.
  const Case cases[] = {
      // "}" pops the block and the statement that opened it, back to the
      // enclosing block, then to "root".
      {"Nginx configuration file", "stream {\n  server {\n    listen 80;\n  }\n  y;\n}\nx;",
       {{Keyword, "stream"}, {Text, " "}, {Punctuation, "{"}, {Text, "\n  "},
        {KeywordNamespace, "server"}, {Text, " "}, {Punctuation, "{"}, {Text, "\n    "},
        {KeywordNamespace, "listen"}, {Text, " "}, {LiteralNumberInteger, "80"},
        {Punctuation, ";"}, {Text, "\n  "}, {Punctuation, "}"}, {Text, "\n  "},
        {KeywordNamespace, "y"}, {Punctuation, ";"}, {Text, "\n"}, {Punctuation, "}"},
        {Text, "\n"}, {Keyword, "x"}, {Punctuation, ";"}}},
      // "include" takes its argument in one match only at the top level.
      {"Nginx configuration file", "include mime.types;",
       {{Keyword, "include"}, {Text, " "}, {Name, "mime.types"}, {Text, ";"}}},
      {"Nginx configuration file", "http {\n  include x.conf;\n}",
       {{Keyword, "http"}, {Text, " "}, {Punctuation, "{"}, {Text, "\n  "},
        {KeywordNamespace, "include"}, {Text, " "}, {LiteralString, "x.conf"}, {Punctuation, ";"},
        {Text, "\n"}, {Punctuation, "}"}}},
      {"Nginx configuration file", "listen a.b:80;",
       {{Keyword, "listen"}, {Text, " "}, {Name, "a.b"}, {Punctuation, ":"},
        {LiteralNumberInteger, "80"}, {Punctuation, ";"}}},
      {"Nginx configuration file", "default_type text/plain;",
       {{Keyword, "default_type"}, {Text, " "}, {LiteralString, "text/plain"}, {Punctuation, ";"}}},
      {"Nginx configuration file", "gzip on;",
       {{Keyword, "gzip"}, {Text, " "}, {NameConstant, "on"}, {Punctuation, ";"}}},
      {"Nginx configuration file", "x online;",
       {{Keyword, "x"}, {Text, " "}, {NameConstant, "on"}, {LiteralString, "line"},
        {Punctuation, ";"}}},
      {"Nginx configuration file", "client_max_body_size 10m;",
       {{Keyword, "client_max_body_size"}, {Text, " "}, {LiteralNumberInteger, "10m"},
        {Punctuation, ";"}}},
      {"Nginx configuration file", "x 10mb 1.5;",
       {{Keyword, "x"}, {Text, " "}, {LiteralString, "10mb"}, {Text, " "},
        {LiteralNumberInteger, "1"}, {LiteralString, ".5"}, {Punctuation, ";"}}},
      {"Nginx configuration file", "location ~ \\.php$ {",
       {{Keyword, "location"}, {Text, " "}, {Punctuation, "~"}, {Text, " "},
        {LiteralStringRegex, "\\.php$"}, {Text, " "}, {Punctuation, "{"}}},
      {"Nginx configuration file", "root /var/www;",
       {{Keyword, "root"}, {Text, " "}, {LiteralString, "/var/www"}, {Punctuation, ";"}}},
      {"Nginx configuration file", "x $host $ y;",
       {{Keyword, "x"}, {Text, " "}, {NameVariable, "$host"}, {Text, " "}, {Text, "$"},
        {Text, " "}, {LiteralString, "y"}, {Punctuation, ";"}}},
      // At the top level "}" is a directive word; in a statement no rule takes it.
      {"Nginx configuration file", "}", {{Keyword, "}"}}},
      {"Nginx configuration file", "x }", {{Keyword, "x"}, {Text, " "}, {Error, "}"}}},
      {"Nginx configuration file", "a; # c\nb;",
       {{Keyword, "a"}, {Punctuation, ";"}, {Text, " "}, {CommentSingle, "# c\n"}, {Keyword, "b"},
        {Punctuation, ";"}}},
      // A comment needs its line break: without one, "#" is an error.
      {"Nginx configuration file", "a # c",
       {{Keyword, "a"}, {Text, " "}, {Error, "#"}, {Text, " "}, {LiteralString, "c"}}},
      {"Nginx configuration file", "# c", {{Error, "#"}, {Text, " "}, {Keyword, "c"}}},
  };
  testing::ExpectCases(cases);
}

// A whole server block as people write them: every token, in order.
TEST(NginxTest, Configuration) {
  // These inputs check how the rules follow one another over several lines. In "~* \.(jpg|png)$"
  // no blank follows the tilde, so the blank group is an empty Text token, the star alone is the
  // regular expression, and the pattern after it is read as an ordinary argument whose dollar sign
  // splits off. Variables run on through text such as $host$request_uri and the slash of $uri/.
  // 30d is a string, since d is not taken as a number's unit as m is. After the if block closes,
  // rewrite is still KeywordNamespace, so the server block stayed open.
  const Case cases[] = {
      {"Nginx configuration file",
       "user www-data;\n"
       "worker_processes auto;\n"
       "events {\n"
       "\tworker_connections 768;\n"
       "}\n",
       {{Keyword, "user"}, {Text, " "}, {LiteralString, "www-data"}, {Punctuation, ";"},
        {Text, "\n"}, {Keyword, "worker_processes"}, {Text, " "}, {LiteralString, "auto"},
        {Punctuation, ";"}, {Text, "\n"}, {Keyword, "events"}, {Text, " "}, {Punctuation, "{"},
        {Text, "\n\t"}, {KeywordNamespace, "worker_connections"}, {Text, " "},
        {LiteralNumberInteger, "768"}, {Punctuation, ";"}, {Text, "\n"}, {Punctuation, "}"},
        {Text, "\n"}}},
      {"Nginx configuration file",
       "server {\n"
       "  listen [::]:443 ssl http2;\n"
       "  server_name example.com;\n"
       "  location = /favicon.ico { log_not_found off; }\n"
       "  location ~* \\.(jpg|png)$ {\n"
       "    expires 30d;\n"
       "  }\n"
       "  if ($request_method = POST) {\n"
       "    return 301 https://$host$request_uri;\n"
       "  }\n"
       "  rewrite ^/(.*)$ /index.php?q=$1 last;\n"
       "  try_files $uri $uri/ =404;\n"
       "  proxy_pass http://127.0.0.1:8080;\n"
       "  add_header X-Frame-Options \"SAMEORIGIN\" always;\n"
       "}\n",
       {{Keyword, "server"}, {Text, " "}, {Punctuation, "{"}, {Text, "\n  "},
        {KeywordNamespace, "listen"}, {Text, " "}, {LiteralString, "[::]:443"}, {Text, " "},
        {LiteralString, "ssl"}, {Text, " "}, {LiteralString, "http2"}, {Punctuation, ";"},
        {Text, "\n  "}, {KeywordNamespace, "server_name"}, {Text, " "},
        {LiteralString, "example.com"}, {Punctuation, ";"}, {Text, "\n  "},
        {KeywordNamespace, "location"}, {Text, " "}, {Punctuation, "="}, {Text, " "},
        {LiteralString, "/favicon.ico"}, {Text, " "}, {Punctuation, "{"}, {Text, " "},
        {KeywordNamespace, "log_not_found"}, {Text, " "}, {NameConstant, "off"},
        {Punctuation, ";"}, {Text, " "}, {Punctuation, "}"}, {Text, "\n  "},
        {KeywordNamespace, "location"}, {Text, " "}, {Punctuation, "~"}, {Text, ""},
        {LiteralStringRegex, "*"}, {Text, " "}, {LiteralString, "\\.(jpg|png)"}, {Text, "$"},
        {Text, " "}, {Punctuation, "{"}, {Text, "\n    "}, {KeywordNamespace, "expires"},
        {Text, " "}, {LiteralString, "30d"}, {Punctuation, ";"}, {Text, "\n  "},
        {Punctuation, "}"}, {Text, "\n  "}, {KeywordNamespace, "if"}, {Text, " "},
        {LiteralString, "("}, {NameVariable, "$request_method"}, {Text, " "}, {Punctuation, "="},
        {Text, " "}, {LiteralString, "POST)"}, {Text, " "}, {Punctuation, "{"}, {Text, "\n    "},
        {KeywordNamespace, "return"}, {Text, " "}, {LiteralNumberInteger, "301"}, {Text, " "},
        {LiteralString, "https://"}, {NameVariable, "$host$request_uri"}, {Punctuation, ";"},
        {Text, "\n  "}, {Punctuation, "}"}, {Text, "\n  "}, {KeywordNamespace, "rewrite"},
        {Text, " "}, {LiteralString, "^/(.*)"}, {Text, "$"}, {Text, " "},
        {LiteralString, "/index.php?q="}, {NameVariable, "$1"}, {Text, " "},
        {LiteralString, "last"}, {Punctuation, ";"}, {Text, "\n  "},
        {KeywordNamespace, "try_files"}, {Text, " "}, {NameVariable, "$uri"}, {Text, " "},
        {NameVariable, "$uri/"}, {Text, " "}, {Punctuation, "="}, {LiteralNumberInteger, "404"},
        {Punctuation, ";"}, {Text, "\n  "}, {KeywordNamespace, "proxy_pass"}, {Text, " "},
        {LiteralString, "http://127.0.0.1:8080"}, {Punctuation, ";"}, {Text, "\n  "},
        {KeywordNamespace, "add_header"}, {Text, " "}, {LiteralString, "X-Frame-Options"},
        {Text, " "}, {LiteralString, "\"SAMEORIGIN\""}, {Text, " "}, {LiteralString, "always"},
        {Punctuation, ";"}, {Text, "\n"}, {Punctuation, "}"}, {Text, "\n"}}},
  };
  testing::ExpectCases(cases);
}

TEST(NimTest, Lookups) {
  EXPECT_EQ(Get("Nim"), n::Nim);
  EXPECT_EQ(Get("nimrod"), n::Nim);
  // Both file endings must lead to the one lexer, as the older alias above does.
  EXPECT_EQ(Registry().Match("main.nim"), n::Nim);
  EXPECT_EQ(Registry().Match("old.nimrod"), n::Nim);
  EXPECT_EQ(Registry().MatchMimeType("text/x-nim"), n::Nim);
  // Eleven states with 52 rules. Strings, character literals, routine names and number endings
  // have states of their own, and this is where a rule lost from one of them would show first.
  testing::ExpectRuleCounts(n::Nim, {{"root", 25},
                                     {"chars", 3},
                                     {"strings", 4},
                                     {"dqs", 3},
                                     {"rdqs", 3},
                                     {"tdqs", 3},
                                     {"funcname", 2},
                                     {"nl", 1},
                                     {"float-number", 3},
                                     {"float-suffix", 2},
                                     {"int-suffix", 3}});
}

// Words are matched without regard to case and with single underscores allowed inside, so is_not
// and IsNot are the same operator word and int_32 is a type. A doubled underscore ends the match:
// foo__bar gives foo and one Error for the rest. The first part of a number already carries the
// type of the whole, so the 1 of 1.5 is a float before its .5 is read, and the 1 of 1..5 is typed
// as a float too, while the 5 after the dots is an integer.
TEST(NimTest, Tokens) {
  // The string cases differ by kind. A plain string turns \t into an escape and $x into an
  // interpolation, while $$ is two pieces of text and keeps x from being interpolated. A raw
  // string treats the backslash as text and takes only the doubled quote as an escape. A
  // triple-quoted string keeps its line break as text. With four quotes at its end, the first is
  // content and the last three close it.
  const Case cases[] = {
      // "proc" and one blank are one token when a name follows.
      {"Nim", "proc foo(x: int): int =",
       {{Keyword, "proc "}, {NameFunction, "foo"}, {Punctuation, "("}, {Name, "x"},
        {Punctuation, ":"}, {Text, " "}, {KeywordType, "int"}, {Punctuation, ")"},
        {Punctuation, ":"}, {Text, " "}, {KeywordType, "int"}, {Text, " "}, {Operator, "="}}},
      {"Nim", "proc (x: int)",
       {{Keyword, "proc"}, {Text, " "}, {Punctuation, "("}, {Name, "x"}, {Punctuation, ":"},
        {Text, " "}, {KeywordType, "int"}, {Punctuation, ")"}}},
      {"Nim", "PROC Foo", {{Keyword, "PROC "}, {NameFunction, "Foo"}}},
      {"Nim", "is_not IsNot and_",
       {{OperatorWord, "is_not"}, {Text, " "}, {OperatorWord, "IsNot"}, {Text, " "},
        {OperatorWord, "and_"}}},
      {"Nim", "int_32 Int32", {{KeywordType, "int_32"}, {Text, " "}, {KeywordType, "Int32"}}},
      {"Nim", "let_", {{Keyword, "let_"}}},
      // Where no rule matches, the rest of the line is one error.
      {"Nim", "var_ x", {{Name, "var"}, {Error, "_ x"}}},
      // Number parts and suffixes are tokens of their own.
      {"Nim", "1.5", {{LiteralNumberFloat, "1"}, {LiteralNumberFloat, ".5"}}},
      {"Nim", "1e10", {{LiteralNumberFloat, "1"}, {LiteralNumberFloat, "e10"}}},
      {"Nim", "1.5e3",
       {{LiteralNumberFloat, "1"}, {LiteralNumberFloat, ".5"}, {LiteralNumberFloat, "e3"}}},
      {"Nim", "1..5",
       {{LiteralNumberFloat, "1"}, {Punctuation, ".."}, {LiteralNumberInteger, "5"}}},
      {"Nim", "1'f32", {{LiteralNumberFloat, "1"}, {LiteralNumberFloat, "'f32"}}},
      {"Nim", "0xFF'i64", {{LiteralNumberHex, "0xFF"}, {LiteralNumberIntegerLong, "'i64"}}},
      {"Nim", "10'i8", {{LiteralNumberInteger, "10"}, {LiteralNumberInteger, "'i8"}}},
      {"Nim", "123abc d", {{LiteralNumberInteger, "123"}, {Error, "abc d"}}},
      {"Nim", "foo__bar", {{Name, "foo"}, {Error, "__bar"}}},
      {"Nim", "_", {{Name, "_"}}},
      {"Nim", "_x y", {{Error, "_x y"}}},
      {"Nim", "==", {{Operator, "="}, {Operator, "="}}},
      {"Nim", "{. .}", {{Punctuation, "{."}, {Text, " "}, {Punctuation, "."}, {Punctuation, "}"}}},
      // Comments do not nest.
      {"Nim", "#[ a #[ b ]# c ]#",
       {{CommentMultiline, "#[ a #[ b ]#"}, {Text, " "}, {Name, "c"}, {Text, " "}, {Operator, "]"},
        {Comment, "#"}}},
      {"Nim", "## d", {{LiteralStringDoc, "## d"}}},
      {"Nim", "# c", {{Comment, "# c"}}},
      {"Nim", "\"a\\t$x\"",
       {{LiteralString, "\""}, {LiteralString, "a"}, {LiteralStringEscape, "\\t"},
        {LiteralStringInterpol, "$x"}, {LiteralString, "\""}}},
      {"Nim", "\"$$x\"",
       {{LiteralString, "\""}, {LiteralString, "$"}, {LiteralString, "$"}, {LiteralString, "x"},
        {LiteralString, "\""}}},
      {"Nim", "r\"a\\b\"\"c\"",
       {{LiteralString, "r\""}, {LiteralString, "a"}, {LiteralString, "\\"}, {LiteralString, "b"},
        {LiteralStringEscape, "\"\""}, {LiteralString, "c"}, {LiteralString, "\""}}},
      {"Nim", "'a'",
       {{LiteralStringChar, "'"}, {LiteralStringChar, "a"}, {LiteralStringChar, "'"}}},
      {"Nim", "\"\"\"a\n\"b\"\"\"\"",
       {{LiteralString, "\"\"\""}, {LiteralString, "a"}, {LiteralString, "\n"},
        {LiteralString, "\""}, {LiteralString, "b"}, {LiteralString, "\""},
        {LiteralString, "\"\"\""}}},
      {"Nim", "proc `+`(a)",
       {{Keyword, "proc "}, {NameFunction, "`+`"}, {Punctuation, "("}, {Name, "a"},
        {Punctuation, ")"}}},
      // An open name or string ends at the line break.
      {"Nim", "proc =\nx", {{Keyword, "proc "}, {Error, "="}, {Text, "\n"}, {Name, "x"}}},
      {"Nim", "\"open\nx",
       {{LiteralString, "\""}, {LiteralString, "open"}, {Text, "\n"}, {Name, "x"}}},
  };
  testing::ExpectCases(cases);
}

TEST(NixTest, Lookups) {
  EXPECT_EQ(Get("Nix"), n::Nix);
  EXPECT_EQ(Get("nixos"), n::Nix);
  EXPECT_EQ(Registry().Match("default.nix"), n::Nix);
  EXPECT_EQ(Registry().MatchMimeType("text/x-nix"), n::Nix);
  // Eighteen states with 61 rules. Several hold a single rule, so a count of 1 here stands for a
  // whole kind of token, such as uri or float.
  testing::ExpectRuleCounts(n::Nix, {{"root", 14},   {"keywords", 2}, {"builtins", 2},
                                     {"literals", 5},  {"operators", 5}, {"comment", 2},
                                     {"paren", 2},     {"list", 2},     {"qstring", 4},
                                     {"istring", 7},   {"scope", 6},    {"interpol", 2},
                                     {"id", 1},        {"uri", 1},      {"path", 3},
                                     {"int", 1},       {"float", 1},    {"space", 1}});
}

// Blanks decide the meaning of a dash or slash. With a blank on both sides it is an operator and
// takes the blanks with it; with none, a-b is one name and a/b is a path. With a blank on the left
// only, as in "a -b", nothing fits and the dash is an Error, though -3 is a number. A colon works
// likewise: a:b is a URI, while in "x: x" the blank leaves it as punctuation.
TEST(NixTest, Tokens) {
  const Case cases[] = {
      {"Nix", "let x = 1; in x",
       {{Keyword, "let"}, {Text, " "}, {Name, "x"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralNumberInteger, "1"}, {Punctuation, ";"}, {Text, " "}, {Keyword, "in"}, {Text, " "},
        {Name, "x"}}},
      {"Nix", "{ a ? 1, b }: a",
       {{Punctuation, "{"}, {Text, " "}, {Name, "a"}, {Text, " "}, {Operator, "?"}, {Text, " "},
        {LiteralNumberInteger, "1"}, {Operator, ","}, {Text, " "}, {Name, "b"}, {Text, " "},
        {Punctuation, "}:"}, {Text, " "}, {Name, "a"}}},
      // Blanks around "-" and "/" belong to the operator.
      {"Nix", "a - b", {{Name, "a"}, {Operator, " - "}, {Name, "b"}}},
      {"Nix", "a / b", {{Name, "a"}, {Operator, " / "}, {Name, "b"}}},
      {"Nix", "a-b", {{Name, "a-b"}}},
      {"Nix", "a/b", {{LiteralStringRegex, "a/b"}}},
      {"Nix", "a -b", {{Name, "a"}, {Text, " "}, {Error, "-"}, {Name, "b"}}},
      {"Nix", "1.5", {{LiteralNumberInteger, "1"}, {LiteralNumberFloat, ".5"}}},
      {"Nix", "0.5", {{LiteralNumberInteger, "0"}, {LiteralNumberFloat, ".5"}}},
      {"Nix", ".5e3", {{LiteralNumberFloat, ".5e3"}}},
      {"Nix", "-3", {{LiteralNumberInteger, "-3"}}},
      // A number may not run into a letter.
      {"Nix", "12a", {{Error, "1"}, {Error, "2"}, {Name, "a"}}},
      {"Nix", "a:b", {{LiteralStringDoc, "a:b"}}},
      {"Nix", "x: x", {{Name, "x"}, {Punctuation, ":"}, {Text, " "}, {Name, "x"}}},
      {"Nix", "<a/b> ~/x",
       {{LiteralStringRegex, "<a/b>"}, {Text, " "}, {LiteralStringRegex, "~/x"}}},
      {"Nix", "a < b", {{Name, "a"}, {Text, " "}, {Operator, "<"}, {Text, " "}, {Name, "b"}}},
      {"Nix", "builtins.map", {{NameBuiltin, "builtins"}, {Operator, "."}, {NameBuiltin, "map"}}},
      {"Nix", "mapAttrs trueish import throw",
       {{Name, "mapAttrs"}, {Text, " "}, {Name, "trueish"}, {Text, " "},
        {KeywordNamespace, "import"}, {Text, " "}, {NameException, "throw"}}},
      {"Nix", "x.${y}",
       {{Name, "x"}, {Operator, "."}, {LiteralStringInterpol, "${"}, {Name, "y"},
        {LiteralStringInterpol, "}"}}},
      {"Nix", "\"a${b}\\\"\n\"",
       {{LiteralStringDouble, "\""}, {LiteralStringDouble, "a"}, {LiteralStringInterpol, "${"},
        {Name, "b"}, {LiteralStringInterpol, "}"}, {LiteralStringEscape, "\\\""},
        {LiteralStringDouble, "\n"}, {LiteralStringDouble, "\""}}},
      {"Nix", "''a''$ ''' ''\\n ${x} $y''",
       {{LiteralStringSingle, "''"}, {LiteralStringSingle, "a"}, {LiteralStringEscape, "''$"},
        {LiteralStringSingle, " "}, {LiteralStringEscape, "'''"}, {LiteralStringSingle, " "},
        {LiteralStringEscape, "''\\n"}, {LiteralStringSingle, " "}, {LiteralStringInterpol, "${"},
        {Name, "x"}, {LiteralStringInterpol, "}"}, {LiteralStringSingle, " "},
        {LiteralStringSingle, "$y"}, {LiteralStringSingle, "''"}}},
      // Outside braces and "let" blocks these are errors.
      {"Nix", "= , ' $ }",
       {{Error, "="}, {Text, " "}, {Error, ","}, {Text, " "}, {Error, "'"}, {Text, " "},
        {Error, "$"}, {Text, " "}, {Error, "}"}}},
      {"Nix", "/* a */",
       {{CommentMultiline, "/*"}, {CommentMultiline, " "}, {CommentMultiline, "a"},
        {CommentMultiline, " "}, {CommentMultiline, "*/"}}},
      {"Nix", "[ (a) ]",
       {{Punctuation, "["}, {Text, " "}, {Punctuation, "("}, {Name, "a"}, {Punctuation, ")"},
        {Text, " "}, {Punctuation, "]"}}},
      {"Nix", "let a = { b = 1; }; in a",
       {{Keyword, "let"}, {Text, " "}, {Name, "a"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {Punctuation, "{"}, {Text, " "}, {Name, "b"}, {Text, " "}, {Operator, "="}, {Text, " "},
        {LiteralNumberInteger, "1"}, {Punctuation, ";"}, {Text, " "}, {Punctuation, "}"},
        {Punctuation, ";"}, {Text, " "}, {Keyword, "in"}, {Text, " "}, {Name, "a"}}},
  };
  // The let case also shows the two levels closing in turn: the brace ends the inner set, and the
  // outer let still accepts the semicolon after it before in ends the block.
  testing::ExpectCases(cases);
}

}  // namespace
}  // namespace tintel::lexers
