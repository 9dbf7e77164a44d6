/*
 * Registers a Haskell lexer whose patterns are partly joined from written-out letter lists, as the
 * case of the first letter decides whether a word is a name or a type. "root" reads ordinary code
 * and hands over to "import" and "module" for their headers, which in turn use "funclist" for
 * bracketed lists. Comments, character literals and strings have states of their own, and the last
 * two share "escape", which handles one escape and returns. The strings are built when the
 * program's statics are initialised, so initHaskell must not run before that.
 */
#include <string>

#include "lexers/h/h.h"
#include "tintel/tintel.h"

namespace tintel::lexers::h {

const Lexer* Haskell = nullptr;

namespace {
// Lower-case and upper-case letters of an earlier Unicode version, as class
// bodies; kept as they are rather than the engine's own categories.
const std::string kLower =
    R"(a-zµß-öø-ÿāăąćĉċčďđēĕėęěĝğġģĥħĩīĭįıĳĵķ-ĸĺļľŀłńņň-ŉŋōŏőœŕŗřśŝşšţťŧũūŭůűųŵŷźżž-ƀƃƅƈƌ-ƍƒƕƙ-ƛƞơƣƥƨƪ-ƫƭưƴƶƹ-ƺƽ-ƿǆǉǌǎǐǒǔǖǘǚǜ-ǝǟǡǣǥǧǩǫǭǯ-ǰǳǵǹǻǽǿȁȃȅȇȉȋȍȏȑȓȕȗșțȝȟȡȣȥȧȩȫȭȯȱȳ-ȹȼȿ-ɀɂɇɉɋɍɏ-ʓʕ-ʯͱͳͷͻ-ͽΐά-ώϐ-ϑϕ-ϗϙϛϝϟϡϣϥϧϩϫϭϯ-ϳϵϸϻ-ϼа-џѡѣѥѧѩѫѭѯѱѳѵѷѹѻѽѿҁҋҍҏґғҕҗҙқҝҟҡңҥҧҩҫҭүұҳҵҷҹһҽҿӂӄӆӈӊӌӎ-ӏӑӓӕӗәӛӝӟӡӣӥӧөӫӭӯӱӳӵӷӹӻӽӿԁԃԅԇԉԋԍԏԑԓԕԗԙԛԝԟԡԣԥԧա-ևᴀ-ᴫᵫ-ᵷᵹ-ᶚḁḃḅḇḉḋḍḏḑḓḕḗḙḛḝḟḡḣḥḧḩḫḭḯḱḳḵḷḹḻḽḿṁṃṅṇṉṋṍṏṑṓṕṗṙṛṝṟṡṣṥṧṩṫṭṯṱṳṵṷṹṻṽṿẁẃẅẇẉẋẍẏẑẓẕ-ẝẟạảấầẩẫậắằẳẵặẹẻẽếềểễệỉịọỏốồổỗộớờởỡợụủứừửữựỳỵỷỹỻỽỿ-ἇἐ-ἕἠ-ἧἰ-ἷὀ-ὅὐ-ὗὠ-ὧὰ-ώᾀ-ᾇᾐ-ᾗᾠ-ᾧᾰ-ᾴᾶ-ᾷιῂ-ῄῆ-ῇῐ-ΐῖ-ῗῠ-ῧῲ-ῴῶ-ῷℊℎ-ℏℓℯℴℹℼ-ℽⅆ-ⅉⅎↄⰰ-ⱞⱡⱥ-ⱦⱨⱪⱬⱱⱳ-ⱴⱶ-ⱻⲁⲃⲅⲇⲉⲋⲍⲏⲑⲓⲕⲗⲙⲛⲝⲟⲡⲣⲥⲧⲩⲫⲭⲯⲱⲳⲵⲷⲹⲻⲽⲿⳁⳃⳅⳇⳉⳋⳍⳏⳑⳓⳕⳗⳙⳛⳝⳟⳡⳣ-ⳤⳬⳮⳳⴀ-ⴥⴧⴭꙁꙃꙅꙇꙉꙋꙍꙏꙑꙓꙕꙗꙙꙛꙝꙟꙡꙣꙥꙧꙩꙫꙭꚁꚃꚅꚇꚉꚋꚍꚏꚑꚓꚕꚗꜣꜥꜧꜩꜫꜭꜯ-ꜱꜳꜵꜷꜹꜻꜽꜿꝁꝃꝅꝇꝉꝋꝍꝏꝑꝓꝕꝗꝙꝛꝝꝟꝡꝣꝥꝧꝩꝫꝭꝯꝱ-ꝸꝺꝼꝿꞁꞃꞅꞇꞌꞎꞑꞓꞡꞣꞥꞧꞩꟺﬀ-ﬆﬓ-ﬗａ-ｚ𐐨-𐑏𝐚-𝐳𝑎-𝑔𝑖-𝑧𝒂-𝒛𝒶-𝒹𝒻𝒽-𝓃𝓅-𝓏𝓪-𝔃𝔞-𝔷𝕒-𝕫𝖆-𝖟𝖺-𝗓𝗮-𝘇𝘢-𝘻𝙖-𝙯𝚊-𝚥𝛂-𝛚𝛜-𝛡𝛼-𝜔𝜖-𝜛𝜶-𝝎𝝐-𝝕𝝰-𝞈𝞊-𝞏𝞪-𝟂𝟄-𝟉𝟋)";
// Has no brackets of its own so that it can be set inside a larger character class, as "escape"
// does for control escapes such as `\^A`.
const std::string kUpper =
    R"(A-ZÀ-ÖØ-ÞĀĂĄĆĈĊČĎĐĒĔĖĘĚĜĞĠĢĤĦĨĪĬĮİĲĴĶĹĻĽĿŁŃŅŇŊŌŎŐŒŔŖŘŚŜŞŠŢŤŦŨŪŬŮŰŲŴŶŸ-ŹŻŽƁ-ƂƄƆ-ƇƉ-ƋƎ-ƑƓ-ƔƖ-ƘƜ-ƝƟ-ƠƢƤƦ-ƧƩƬƮ-ƯƱ-ƳƵƷ-ƸƼǄǇǊǍǏǑǓǕǗǙǛǞǠǢǤǦǨǪǬǮǱǴǶ-ǸǺǼǾȀȂȄȆȈȊȌȎȐȒȔȖȘȚȜȞȠȢȤȦȨȪȬȮȰȲȺ-ȻȽ-ȾɁɃ-ɆɈɊɌɎͰͲͶΆΈ-ΊΌΎ-ΏΑ-ΡΣ-ΫϏϒ-ϔϘϚϜϞϠϢϤϦϨϪϬϮϴϷϹ-ϺϽ-ЯѠѢѤѦѨѪѬѮѰѲѴѶѸѺѼѾҀҊҌҎҐҒҔҖҘҚҜҞҠҢҤҦҨҪҬҮҰҲҴҶҸҺҼҾӀ-ӁӃӅӇӉӋӍӐӒӔӖӘӚӜӞӠӢӤӦӨӪӬӮӰӲӴӶӸӺӼӾԀԂԄԆԈԊԌԎԐԒԔԖԘԚԜԞԠԢԤԦԱ-ՖႠ-ჅჇჍḀḂḄḆḈḊḌḎḐḒḔḖḘḚḜḞḠḢḤḦḨḪḬḮḰḲḴḶḸḺḼḾṀṂṄṆṈṊṌṎṐṒṔṖṘṚṜṞṠṢṤṦṨṪṬṮṰṲṴṶṸṺṼṾẀẂẄẆẈẊẌẎẐẒẔẞẠẢẤẦẨẪẬẮẰẲẴẶẸẺẼẾỀỂỄỆỈỊỌỎỐỒỔỖỘỚỜỞỠỢỤỦỨỪỬỮỰỲỴỶỸỺỼỾἈ-ἏἘ-ἝἨ-ἯἸ-ἿὈ-ὍὙὛὝὟὨ-ὯᾸ-ΆῈ-ΉῘ-ΊῨ-ῬῸ-Ώℂℇℋ-ℍℐ-ℒℕℙ-ℝℤΩℨK-ℭℰ-ℳℾ-ℿⅅↃⰀ-ⰮⱠⱢ-ⱤⱧⱩⱫⱭ-ⱰⱲⱵⱾ-ⲀⲂⲄⲆⲈⲊⲌⲎⲐⲒⲔⲖⲘⲚⲜⲞⲠⲢⲤⲦⲨⲪⲬⲮⲰⲲⲴⲶⲸⲺⲼⲾⳀⳂⳄⳆⳈⳊⳌⳎⳐⳒⳔⳖⳘⳚⳜⳞⳠⳢⳫⳭⳲꙀꙂꙄꙆꙈꙊꙌꙎꙐꙒꙔꙖꙘꙚꙜꙞꙠꙢꙤꙦꙨꙪꙬꚀꚂꚄꚆꚈꚊꚌꚎꚐꚒꚔꚖꜢꜤꜦꜨꜪꜬꜮꜲꜴꜶꜸꜺꜼꜾꝀꝂꝄꝆꝈꝊꝌꝎꝐꝒꝔꝖꝘꝚꝜꝞꝠꝢꝤꝦꝨꝪꝬꝮꝹꝻꝽ-ꝾꞀꞂꞄꞆꞋꞍꞐꞒꞠꞢꞤꞦꞨꞪＡ-Ｚ𐐀-𐐧𝐀-𝐙𝐴-𝑍𝑨-𝒁𝒜𝒞-𝒟𝒢𝒥-𝒦𝒩-𝒬𝒮-𝒵𝓐-𝓩𝔄-𝔅𝔇-𝔊𝔍-𝔔𝔖-𝔜𝔸-𝔹𝔻-𝔾𝕀-𝕄𝕆𝕊-𝕐𝕬-𝖅𝖠-𝖹𝗔-𝗭𝘈-𝘡𝘼-𝙕𝙰-𝚉𝚨-𝛀𝛢-𝛺𝜜-𝜴𝝖-𝝮𝞐-𝞨𝟊)";
// The underscore counts as lower case, so `_x` is a name; a bare `_` is caught earlier in "root"
// as a reserved word. These strings are initialised in the order written, so this one must stay
// below the list it is built from.
const std::string kLowerClass = "[_" + kLower + "]";
// Matches exactly one letter. The patterns that use it add what may follow: kModule allows dots as
// well as word characters, which keeps `Data.Map` in one token.
const std::string kUpperClass = "[" + kUpper + "]";
// A module name.
const std::string kModule = kUpperClass + R"([\w.]*)";
}  // namespace

// The pop counts must balance the pushes. "import" or "module" and then "funclist" lie above
// "root", so a closing bracket pops two states; an inner "(" therefore pushes "funclist" twice to
// let the same rule close it. For `import Foo hiding (a, (+)) x` the stack depth goes 1, 2, 3,
// then 5 at the inner "(", 3 after the first ")" and 1 after the second.
void initHaskell(internal::Registry& r) {
  // Order carries much of the meaning in "root". `'[^\\]'` stands before the name rules, which
  // allow quotes and would take `'a'` as a Name. Floats, octal and hex stand before plain digits,
  // or `0x1F` would become `0` and a name. The reserved operators refuse a following symbol, so
  // `==` is an Operator and not two "=" signs. In "import", the `as` and `hiding` forms precede
  // the bare name rule, which pops at once. In "comment", Push() repeats the current state, so `{-
  // a {- b -} c -}` goes one level deeper and back.
  Haskell = r.Register(MustNewLexer(
      Config{.Name = "Haskell",
             .Aliases = {"haskell", "hs"},
             .Filenames = {"*.hs"},
             .MimeTypes = {"text/x-haskell"}},
      [] { return Rules{
          {"root", {
              {R"(\s+)", Text},
              {R"(--(?![!#$%&*+./<=>?@^|_~:\\]).*?$)", CommentSingle},
              {R"(\{-)", CommentMultiline, Push("comment")},
              {R"(\bimport\b)", KeywordReserved, Push("import")},
              {R"(\bmodule\b)", KeywordReserved, Push("module")},
              {R"(\berror\b)", NameException},
              {R"(\b(case|class|data|default|deriving|do|else|family|if|in|infix[lr]?|instance|let|newtype|of|then|type|where|_)(?!\')\b)", KeywordReserved},
              {R"('[^\\]')", LiteralStringChar},
              {"^" + kLowerClass + R"([\w\']*)", NameFunction},
              {"'?" + kLowerClass + R"([\w']*)", Name},
              {"('')?" + kUpperClass + R"([\w\']*)", KeywordType},
              {"(')" + kUpperClass + R"([\w\']*)", KeywordType},
              {R"((')\[[^\]]*\])", KeywordType},
              {R"((')\([^)]*\))", KeywordType},
              {R"(\\(?![:!#$%&*+.\\/<=>?@^|~-]+))", NameFunction},
              {R"((<-|::|->|=>|=)(?![:!#$%&*+.\\/<=>?@^|~-]+))", OperatorWord},
              {R"(:[:!#$%&*+.\\/<=>?@^|~-]*)", KeywordType},
              {R"([:!#$%&*+.\\/<=>?@^|~-]+)", Operator},
              {R"(\d+[eE][+-]?\d+)", LiteralNumberFloat},
              {R"(\d+\.\d+([eE][+-]?\d+)?)", LiteralNumberFloat},
              {R"(0[oO][0-7]+)", LiteralNumberOct},
              {R"(0[xX][\da-fA-F]+)", LiteralNumberHex},
              {R"(\d+)", LiteralNumberInteger},
              {R"(')", LiteralStringChar, Push("character")},
              {R"(")", LiteralString, Push("string")},
              {R"(\[\])", KeywordType},
              {R"(\(\))", NameBuiltin},
              {R"([][(),;`{}])", Punctuation},
          }},
          {"import", {
              {R"(\s+)", Text},
              {R"(")", LiteralString, Push("string")},
              {R"(\))", Punctuation, Pop(1)},
              {R"(qualified\b)", Keyword},
              {"(" + kModule + R"()(\s+)(as)(\s+)()" + kModule + ")",
               ByGroups(NameNamespace, Text, Keyword, Text, Name), Pop(1)},
              {"(" + kModule + R"()(\s+)(hiding)(\s+)(\())",
               ByGroups(NameNamespace, Text, Keyword, Text, Punctuation), Push("funclist")},
              {"(" + kModule + R"()(\s+)(\())", ByGroups(NameNamespace, Text, Punctuation),
               Push("funclist")},
              {R"([\w.]+)", NameNamespace, Pop(1)},
          }},
          {"module", {
              {R"(\s+)", Text},
              {"(" + kModule + R"()(\s+)(\())", ByGroups(NameNamespace, Text, Punctuation),
               Push("funclist")},
              {kModule, NameNamespace, Pop(1)},
          }},
          {"funclist", {
              {R"(\s+)", Text},
              {kUpperClass + R"(\w*)", KeywordType},
              {R"((_[\w\']+|[)" + kLower + R"(][\w\']*))", NameFunction},
              {R"(--(?![!#$%&*+./<=>?@^|_~:\\]).*?$)", CommentSingle},
              {R"(\{-)", CommentMultiline, Push("comment")},
              {R"(,)", Punctuation},
              {R"([:!#$%&*+.\\/<=>?@^|~-]+)", Operator},
              {R"(\()", Punctuation, Push("funclist", "funclist")},
              {R"(\))", Punctuation, Pop(2)},
          }},
          {"comment", {
              {R"([^-{}]+)", CommentMultiline},
              {R"(\{-)", CommentMultiline, Push()},
              {R"(-\})", CommentMultiline, Pop(1)},
              {R"([-{}])", CommentMultiline},
          }},
          {"character", {
              {R"([^\\']')", LiteralStringChar, Pop(1)},
              {R"(\\)", LiteralStringEscape, Push("escape")},
              {R"(')", LiteralStringChar, Pop(1)},
          }},
          {"string", {
              {R"([^\\"]+)", LiteralString},
              {R"(\\)", LiteralStringEscape, Push("escape")},
              {R"(")", LiteralString, Pop(1)},
          }},
          {"escape", {
              {R"([abfnrtv"\'&\\])", LiteralStringEscape, Pop(1)},
              {R"(\^[][)" + kUpper + R"(@^_])", LiteralStringEscape, Pop(1)},
              {R"(NUL|SOH|[SE]TX|EOT|ENQ|ACK|BEL|BS|HT|LF|VT|FF|CR|S[OI]|DLE|DC[1-4]|NAK|SYN|ETB|CAN|EM|SUB|ESC|[FGRU]S|SP|DEL)", LiteralStringEscape, Pop(1)},
              {R"(o[0-7]+)", LiteralStringEscape, Pop(1)},
              {R"(x[\da-fA-F]+)", LiteralStringEscape, Pop(1)},
              {R"(\d+)", LiteralStringEscape, Pop(1)},
              {R"(\s+\\)", LiteralStringEscape, Pop(1)},
          }},
      }; }));
}

}  // namespace tintel::lexers::h
