/*
 * Builds the Scala lexer out of tables of code points, which are expanded into regular-expression
 * character classes. charClass joins an ASCII head, the expanded runs and a tail; ScalaTexts keeps
 * the resulting pattern texts, and scalaRules splices them into a table of states. While text is
 * read, a pushed state stands for what is expected next, such as a class name, a type, type
 * parameters or the inside of a string, and a pop returns to the state beneath it. initScala ties
 * this together by registering the lexer and storing the result in Scala.
 */
#include <span>
#include <string>

#include "lexers/s/s.h"
#include "platform/utf8.h"
#include "tintel/tintel.h"

namespace tintel::lexers::s {

// Null until initScala has run, so code that can execute before registration has to allow for
// that.
const Lexer* Scala = nullptr;

namespace {

// A member of a character class: one code point, a range, or every second
// code point of a range (upper-case letters alternate with their lower case).
struct CodeRun {
  // Must be above ASCII: appendRuns writes it without a backslash, and a character such as "]" or
  // "^" could change the meaning of the class.
  char32_t first;
  char32_t last = 0;  // 0: the code point `first` alone
  // Has to be at least 1, since 0 would keep the loop in appendRuns from ending. With 2, both ends
  // need the same parity, or the loop steps past `last` without writing it.
  int step = 1;
};

// The members beyond ASCII, in class order.
constexpr CodeRun letterRuns[] = {
    {0x00AA}, {0x00B5}, {0x00BA}, {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x02AF},
    {0x0370, 0x0373}, {0x0376, 0x0377}, {0x037B, 0x037D}, {0x0386}, {0x0388, 0x03F5},
    {0x03F7, 0x0481}, {0x048A, 0x0556}, {0x0561, 0x0587}, {0x05D0, 0x05F2}, {0x0621, 0x063F},
    {0x0641, 0x064A}, {0x066E, 0x066F}, {0x0671, 0x06D3}, {0x06D5}, {0x06EE, 0x06EF},
    {0x06FA, 0x06FC}, {0x06FF}, {0x0710}, {0x0712, 0x072F}, {0x074D, 0x07A5}, {0x07B1},
    {0x07CA, 0x07EA}, {0x0904, 0x0939}, {0x093D}, {0x0950}, {0x0958, 0x0961}, {0x0972, 0x097F},
    {0x0985, 0x09B9}, {0x09BD}, {0x09CE}, {0x09DC, 0x09E1}, {0x09F0, 0x09F1}, {0x0A05, 0x0A39},
    {0x0A59, 0x0A5E}, {0x0A72, 0x0A74}, {0x0A85, 0x0AB9}, {0x0ABD}, {0x0AD0, 0x0AE1},
    {0x0B05, 0x0B39}, {0x0B3D}, {0x0B5C, 0x0B61}, {0x0B71}, {0x0B83, 0x0BB9}, {0x0BD0},
    {0x0C05, 0x0C3D}, {0x0C58, 0x0C61}, {0x0C85, 0x0CB9}, {0x0CBD}, {0x0CDE, 0x0CE1},
    {0x0D05, 0x0D3D}, {0x0D60, 0x0D61}, {0x0D7A, 0x0D7F}, {0x0D85, 0x0DC6}, {0x0E01, 0x0E30},
    {0x0E32, 0x0E33}, {0x0E40, 0x0E45}, {0x0E81, 0x0EB0}, {0x0EB2, 0x0EB3}, {0x0EBD, 0x0EC4},
    {0x0EDC, 0x0F00}, {0x0F40, 0x0F6C}, {0x0F88, 0x0F8B}, {0x1000, 0x102A}, {0x103F},
    {0x1050, 0x1055}, {0x105A, 0x105D}, {0x1061}, {0x1065, 0x1066}, {0x106E, 0x1070},
    {0x1075, 0x1081}, {0x108E}, {0x10A0, 0x10FA}, {0x1100, 0x135A}, {0x1380, 0x138F},
    {0x13A0, 0x166C}, {0x166F, 0x1676}, {0x1681, 0x169A}, {0x16A0, 0x16EA}, {0x16EE, 0x1711},
    {0x1720, 0x1731}, {0x1740, 0x1751}, {0x1760, 0x1770}, {0x1780, 0x17B3}, {0x17DC},
    {0x1820, 0x1842}, {0x1844, 0x18A8}, {0x18AA, 0x191C}, {0x1950, 0x19A9}, {0x19C1, 0x19C7},
    {0x1A00, 0x1A16}, {0x1B05, 0x1B33}, {0x1B45, 0x1B4B}, {0x1B83, 0x1BA0}, {0x1BAE, 0x1BAF},
    {0x1C00, 0x1C23}, {0x1C4D, 0x1C4F}, {0x1C5A, 0x1C77}, {0x1D00, 0x1D2B}, {0x1D62, 0x1D77},
    {0x1D79, 0x1D9A}, {0x1E00, 0x1FBC}, {0x1FBE}, {0x1FC2, 0x1FCC}, {0x1FD0, 0x1FDB},
    {0x1FE0, 0x1FEC}, {0x1FF2, 0x1FFC}, {0x2071}, {0x207F}, {0x2102}, {0x2107}, {0x210A, 0x2113},
    {0x2115}, {0x2119, 0x211D}, {0x2124}, {0x2126}, {0x2128}, {0x212A, 0x212D}, {0x212F, 0x2139},
    {0x213C, 0x213F}, {0x2145, 0x2149}, {0x214E}, {0x2160, 0x2188}, {0x2C00, 0x2C7C},
    {0x2C80, 0x2CE4}, {0x2D00, 0x2D65}, {0x2D80, 0x2DDE}, {0x3006, 0x3007}, {0x3021, 0x3029},
    {0x3038, 0x303A}, {0x303C}, {0x3041, 0x3096}, {0x309F}, {0x30A1, 0x30FA}, {0x30FF, 0x318E},
    {0x31A0, 0x31B7}, {0x31F0, 0x31FF}, {0x3400, 0x4DB5}, {0x4E00, 0xA014}, {0xA016, 0xA48C},
    {0xA500, 0xA60B}, {0xA610, 0xA61F}, {0xA62A, 0xA66E}, {0xA680, 0xA697}, {0xA722, 0xA76F},
    {0xA771, 0xA787}, {0xA78B, 0xA801}, {0xA803, 0xA805}, {0xA807, 0xA80A}, {0xA80C, 0xA822},
    {0xA840, 0xA873}, {0xA882, 0xA8B3}, {0xA90A, 0xA925}, {0xA930, 0xA946}, {0xAA00, 0xAA28},
    {0xAA40, 0xAA42}, {0xAA44, 0xAA4B}, {0xAC00, 0xD7A3}, {0xF900, 0xFB1D}, {0xFB1F, 0xFB28},
    {0xFB2A, 0xFD3D}, {0xFD50, 0xFDFB}, {0xFE70, 0xFEFC}, {0xFF21, 0xFF3A}, {0xFF41, 0xFF5A},
    {0xFF66, 0xFF6F}, {0xFF71, 0xFF9D}, {0xFFA0, 0xFFDC},
};

// The run {0x0100, 0x0136, 2} yields U+0100, U+0102 and so on to U+0136, 28 characters. As a plain
// range it would also admit the lower-case U+0101, and a name opening with that letter could then
// match the NameClass rule. Upper case moves from even to odd code points at U+0139 and back to
// even at U+014A, so a new run starts at each of these places.
constexpr CodeRun upperRuns[] = {
    {0x00C0, 0x00D6}, {0x00D8, 0x00DE}, {0x0100, 0x0136, 2}, {0x0139, 0x0147, 2},
    {0x014A, 0x0176, 2}, {0x0178, 0x0179}, {0x017B}, {0x017D}, {0x0181, 0x0182}, {0x0184},
    {0x0186, 0x0187}, {0x0189, 0x018B}, {0x018E, 0x0191}, {0x0193, 0x0194}, {0x0196, 0x0198},
    {0x019C, 0x019D}, {0x019F, 0x01A0}, {0x01A2}, {0x01A4}, {0x01A6, 0x01A7}, {0x01A9}, {0x01AC},
    {0x01AE, 0x01AF}, {0x01B1, 0x01B3}, {0x01B5}, {0x01B7, 0x01B8}, {0x01BC}, {0x01C4}, {0x01C7},
    {0x01CA}, {0x01CD, 0x01DB, 2}, {0x01DE, 0x01EE, 2}, {0x01F1}, {0x01F4}, {0x01F6, 0x01F8},
    {0x01FA, 0x0232, 2}, {0x023A, 0x023B}, {0x023D, 0x023E}, {0x0241}, {0x0243, 0x0246},
    {0x0248, 0x024E, 2}, {0x0370}, {0x0372}, {0x0376}, {0x0386}, {0x0388, 0x038F}, {0x0391, 0x03AB},
    {0x03CF}, {0x03D2, 0x03D4}, {0x03D8, 0x03EE, 2}, {0x03F4}, {0x03F7}, {0x03F9, 0x03FA},
    {0x03FD, 0x042F}, {0x0460, 0x0480, 2}, {0x048A, 0x04BE, 2}, {0x04C0, 0x04C1},
    {0x04C3, 0x04CD, 2}, {0x04D0, 0x0522, 2}, {0x0531, 0x0556}, {0x10A0, 0x10C5},
    {0x1E00, 0x1E94, 2}, {0x1E9E, 0x1EFE, 2}, {0x1F08, 0x1F0F}, {0x1F18, 0x1F1D}, {0x1F28, 0x1F2F},
    {0x1F38, 0x1F3F}, {0x1F48, 0x1F4D}, {0x1F59, 0x1F5F}, {0x1F68, 0x1F6F}, {0x1FB8, 0x1FBB},
    {0x1FC8, 0x1FCB}, {0x1FD8, 0x1FDB}, {0x1FE8, 0x1FEC}, {0x1FF8, 0x1FFB}, {0x2102}, {0x2107},
    {0x210B, 0x210D}, {0x2110, 0x2112}, {0x2115}, {0x2119, 0x211D}, {0x2124}, {0x2126}, {0x2128},
    {0x212A, 0x212D}, {0x2130, 0x2133}, {0x213E, 0x213F}, {0x2145}, {0x2183}, {0x2C00, 0x2C2E},
    {0x2C60}, {0x2C62, 0x2C64}, {0x2C67}, {0x2C69}, {0x2C6B}, {0x2C6D, 0x2C6F}, {0x2C72}, {0x2C75},
    {0x2C80, 0x2CE2, 2}, {0xA640, 0xA65E, 2}, {0xA662, 0xA66C, 2}, {0xA680, 0xA696, 2},
    {0xA722, 0xA72E, 2}, {0xA732, 0xA76E, 2}, {0xA779}, {0xA77B}, {0xA77D, 0xA77E},
    {0xA780, 0xA786, 2}, {0xA78B}, {0xFF21, 0xFF3A},
};

// The run from U+2190 to U+2328 contains the arrows ← and ⇒, which Scala also uses as keywords.
// That is why the keyword rule in "root" stands before the scalaOp rule. The keyword rule wants a
// word boundary, a blank or the line's end after the arrow, so "⇒ x" gives a Keyword, while "⇒+"
// falls through and becomes one Operator.
constexpr CodeRun opRuns[] = {
    {0x00A6, 0x00A7}, {0x00A9}, {0x00AC}, {0x00AE}, {0x00B0, 0x00B1}, {0x00B6}, {0x00D7}, {0x00F7},
    {0x03F6}, {0x0482}, {0x0606, 0x0608}, {0x060E, 0x060F}, {0x06E9}, {0x06FD, 0x06FE}, {0x07F6},
    {0x09FA}, {0x0B70}, {0x0BF3, 0x0BF8}, {0x0BFA}, {0x0C7F}, {0x0CF1, 0x0CF2}, {0x0D79},
    {0x0F01, 0x0F03}, {0x0F13, 0x0F17}, {0x0F1A, 0x0F1F}, {0x0F34}, {0x0F36}, {0x0F38},
    {0x0FBE, 0x0FC5}, {0x0FC7, 0x0FCF}, {0x109E, 0x109F}, {0x1360}, {0x1390, 0x1399}, {0x1940},
    {0x19E0, 0x19FF}, {0x1B61, 0x1B6A}, {0x1B74, 0x1B7C}, {0x2044}, {0x2052}, {0x207A, 0x207C},
    {0x208A, 0x208C}, {0x2100, 0x2101}, {0x2103, 0x2106}, {0x2108, 0x2109}, {0x2114},
    {0x2116, 0x2118}, {0x211E, 0x2123}, {0x2125}, {0x2127}, {0x2129}, {0x212E}, {0x213A, 0x213B},
    {0x2140, 0x2144}, {0x214A, 0x214D}, {0x214F}, {0x2190, 0x2328}, {0x232B, 0x244A},
    {0x249C, 0x24E9}, {0x2500, 0x2767}, {0x2794, 0x27C4}, {0x27C7, 0x27E5}, {0x27F0, 0x2982},
    {0x2999, 0x29D7}, {0x29DC, 0x29FB}, {0x29FE, 0x2B54}, {0x2CE5, 0x2CEA}, {0x2E80, 0x2FFB},
    {0x3004}, {0x3012, 0x3013}, {0x3020}, {0x3036, 0x3037}, {0x303E, 0x303F}, {0x3190, 0x3191},
    {0x3196, 0x319F}, {0x31C0, 0x31E3}, {0x3200, 0x321E}, {0x322A, 0x3250}, {0x3260, 0x327F},
    {0x328A, 0x32B0}, {0x32C0, 0x33FF}, {0x4DC0, 0x4DFF}, {0xA490, 0xA4C6}, {0xA828, 0xA82B},
    {0xFB29}, {0xFDFD}, {0xFE62}, {0xFE64, 0xFE66}, {0xFF0B}, {0xFF1C, 0xFF1E}, {0xFF5C}, {0xFF5E},
    {0xFFE2}, {0xFFE4}, {0xFFE8, 0xFFEE}, {0xFFFC, 0xFFFD},
};

// Written as the characters themselves: "a", "a-b", or a, a+2, ... b.
void appendRuns(std::string& out, std::span<const CodeRun> runs) {
  for (const CodeRun& r : runs) {
    // Zero can mark a single character because no run in the tables ends at U+0000.
    if (r.last == 0) {
      platform::utf8::Append(out, r.first);
    } else if (r.step == 1) {
      // The bare "-" between two characters is the range sign of the class, so {0x00C0, 0x00D6}
      // comes out as À-Ö, three characters for 23 members.
      platform::utf8::Append(out, r.first);
      out += '-';
      platform::utf8::Append(out, r.last);
    } else {
      // A class has no notation for a range with gaps, so the members are listed: {0x0139, 0x0147,
      // 2} becomes eight characters, U+0139, U+013B and on to U+0147, with `last` included.
      for (char32_t c = r.first; c <= r.last; c += r.step) platform::utf8::Append(out, c);
    }
  }
}

// The head is copied as it stands, so its special characters must already be escaped. The tail has
// to close the bracket and may add a quantifier: head "a", the runs {0x00AA} and {0x00C0, 0x00D6}
// and tail "]+" give [aªÀ-Ö]+.
std::string charClass(std::string_view head, std::span<const CodeRun> runs,
                      std::string_view tail) {
  // The head comes directly after the bracket. The operator head relies on this: its leading "-"
  // is a literal character there, whereas between two others it would form a range.
  std::string out = "[" + std::string(head);
  appendRuns(out, runs);
  return out += tail;
}

// The unit's pattern texts for Scala, composed once, when the Scala rules
// are first built.
struct ScalaTexts {
  // An identifier character besides the digits (the head holds the backslash).
  std::string scalaLetter = charClass(R"(a-zA-Z\\$_)", letterRuns, "]");
  // A character that opens a class name.
  std::string scalaUpper = charClass(R"(A-Z\$_)", upperRuns, "]");
  // A run of operator characters.
  std::string scalaOp = charClass(R"(-~\^\*!%&\\<>\|+=:/?@)", opRuns, "]+");
  // An identifier: letters and digits, then after "_" optionally operator characters.
  std::string scalaIDRest =
      scalaLetter + "(?:" + scalaLetter + "|[0-9])*(?:(?<=_)" + scalaOp + ")?";
};

// The static is built on the first call, once even if several threads arrive together, and stays
// until the program ends, so the references taken in scalaRules remain valid. Its members are
// initialised in the order of their declaration: scalaIDRest is put together from scalaLetter and
// scalaOp and has to stay below both.
const ScalaTexts& scalaTexts() {
  static const ScalaTexts texts;
  return texts;
}

Rules scalaRules() {
  const ScalaTexts& t = scalaTexts();
  const std::string& scalaLetter = t.scalaLetter;
  const std::string& scalaUpper = t.scalaUpper;
  const std::string& scalaOp = t.scalaOp;
  // In foo_+ the letters run up to "_", so the lookbehind holds and "+" joins the name; in foo+
  // the name stops before "+". The anyName made from this is a bare alternation. A pattern that
  // continues after it must put it in a group, or the continuation would belong to the back-quoted
  // form alone.
  const std::string& scalaIDRest = t.scalaIDRest;
  // A name, an operator run or a back-quoted name.
  const std::string anyName = scalaIDRest + "|" + scalaOp + "|`[^`]+`";
  // The order inside "root" decides between overlapping patterns. The triple-quoted string comes
  // before the plain one, which would read """a""" as an empty string first. 'a' is tried as a
  // character before 'a as a symbol, and 0x1F as hexadecimal before the integer rule can take the
  // 0. The prefixes s" and f" precede scalaIDRest, which would take the letter as a Name. The
  // (?!") after a closing """ leaves extra quotes in the string, so """"hi"""" ends at its last
  // quote.
  return Rules{
      {"root", {
          {R"((class|trait|object)(\s+))", ByGroups(Keyword, Text), Push("class")},
          {R"([^\S\n]+)", Text},
          {R"(//.*?\n)", CommentSingle},
          {R"(/\*)", CommentMultiline, Push("comment")},
          {"@" + scalaIDRest, NameDecorator},
          {R"((abstract|ca(?:se|tch)|d(?:ef|o)|e(?:lse|xtends)|f(?:inal(?:ly)?|or(?:Some)?)|i(?:f|mplicit)|lazy|match|new|override|pr(?:ivate|otected)|re(?:quires|turn)|s(?:ealed|uper)|t(?:h(?:is|row)|ry)|va[lr]|w(?:hile|ith)|yield)\b|(<[%:-]|=>|>:|[#=@_⇒←])(\b|(?=\s)|$))", Keyword},
          {":(?!" + scalaOp + ")", Keyword, Push("type")},
          {scalaUpper + scalaIDRest + R"(\b)", NameClass},
          {R"((true|false|null)\b)", KeywordConstant},
          {R"((import|package)(\s+))", ByGroups(Keyword, Text), Push("import")},
          {R"((type)(\s+))", ByGroups(Keyword, Text), Push("type")},
          {R"re(""".*?"""(?!"))re", LiteralString},
          {R"re("(\\\\|\\"|[^"])*")re", LiteralString},
          {R"('\\.'|'[^\\]'|'\\u[0-9a-fA-F]{4}')", LiteralStringChar},
          {"'" + scalaIDRest, TextSymbol},
          {R"re([fs]""")re", LiteralString, Push("interptriplestring")},
          {R"re([fs]")re", LiteralString, Push("interpstring")},
          {R"re(raw"(\\\\|\\"|[^"])*")re", LiteralString},
          {scalaIDRest, Name},
          {R"(`[^`]+`)", Name},
          {R"(\[)", Operator, Push("typeparam")},
          {R"([(){};,.#])", Operator},
          {scalaOp, Operator},
          {R"(([0-9][0-9]*\.[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?[fFdD]?)", LiteralNumberFloat},
          {R"(0x[0-9a-fA-F]+)", LiteralNumberHex},
          {R"([0-9]+L?)", LiteralNumberInteger},
          {R"(\n)", Text},
      }},
      {"class", {
          {"(" + anyName + R"()(\s*)(\[))", ByGroups(NameClass, Text, Operator), Push("typeparam")},
          {R"(\s+)", Text},
          {R"(\{)", Operator, Pop(1)},
          {R"(\()", Operator, Pop(1)},
          {R"(//.*?\n)", CommentSingle, Pop(1)},
          {anyName, NameClass, Pop(1)},
      }},
      {"type", {
          {R"(\s+)", Text},
          {R"(<[%:]|>:|[#_]|forSome|type)", Keyword},
          {R"(([,);}]|=>|=|⇒)(\s*))", ByGroups(Operator, Text), Pop(1)},
          {R"([({])", Operator, Push()},
          {"((?:" + anyName + R"()(?:\.(?:)" + anyName + R"())*)(\s*)(\[))",
           ByGroups(KeywordType, Text, Operator), Push("#pop", "typeparam")},
          {"((?:" + anyName + R"()(?:\.(?:)" + anyName + R"())*)(\s*)$)",
           ByGroups(KeywordType, Text), Pop(1)},
          {R"(//.*?\n)", CommentSingle, Pop(1)},
          {R"(\.|)" + anyName, KeywordType},
      }},
      {"typeparam", {
          {R"([\s,]+)", Text},
          {R"(<[%:]|=>|>:|[#_⇒]|forSome|type)", Keyword},
          {R"(([\])}]))", Operator, Pop(1)},
          {R"([(\[{])", Operator, Push()},
          {R"(\.|)" + anyName, KeywordType},
      }},
      {"comment", {
          {R"([^/*]+)", CommentMultiline},
          {R"(/\*)", CommentMultiline, Push()},
          {R"(\*/)", CommentMultiline, Pop(1)},
          {R"([*/])", CommentMultiline},
      }},
      {"import", {
          {"(" + scalaIDRest + R"(|\.)+)", NameNamespace, Pop(1)},
      }},
      {"interpstringcommon", {
          {R"re([^"$\\]+)re", LiteralString},
          {R"(\$\$)", LiteralString},
          {R"(\$)" + scalaLetter + "(?:" + scalaLetter + R"(|\d)*)", LiteralStringInterpol},
          {R"(\$\{)", LiteralStringInterpol, Push("interpbrace")},
          {R"(\\.)", LiteralString},
      }},
      {"interptriplestring", {
          {R"re("""(?!"))re", LiteralString, Pop(1)},
          {R"(")", LiteralString},
          Include("interpstringcommon"),
      }},
      {"interpstring", {
          {R"(")", LiteralString, Pop(1)},
          Include("interpstringcommon"),
      }},
      {"interpbrace", {
          {R"(\})", LiteralStringInterpol, Pop(1)},
          {R"(\{)", LiteralStringInterpol, Push()},
          Include("root"),
      }},
  };
}

}  // namespace

void initScala(internal::Registry& r) {
  // DotAll lets "." match a newline, so """...""" may span lines. The lazy .*? is then what ends a
  // // comment at its own newline instead of the last one in the text. scalaRules is handed over
  // as a function and is not called in this expression.
  Scala = r.Register(MustNewLexer(
      Config{.Name = "Scala",
             .Aliases = {"scala"},
             .Filenames = {"*.scala"},
             .MimeTypes = {"text/x-scala"},
             .DotAll = true},
      scalaRules));
}

}  // namespace tintel::lexers::s
