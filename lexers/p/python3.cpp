/*
 * Defines the Python 3 lexer as a table of named states, each a list of regular expressions with
 * the token type they give. Control starts in initPython3, which passes a config and the table
 * builder to MustNewLexer, registers the result and publishes it through Python3. The table comes
 * from three sources: the root state from pythonRoot, the word lists, numbers, names, imports and
 * string bodies written out here, and the quoted-string states merged in last. Two character sets
 * are joined into one identifier pattern that five states share, so the same word becomes a plain
 * name, function, class or namespace depending on the current state.
 */
#include <string>
#include <string_view>

#include "lexers/p/p.h"
#include "tintel/tintel.h"

namespace tintel::lexers::p {

// Null until initPython3 has run; after that it holds what Register returned. The pointer itself
// is not const, so that function can set it, while the lexer behind it is read-only to users of
// this name.
const Lexer* Python3 = nullptr;

namespace {

// The identifier pattern: a start character, then any number of start or
// continue characters (Unicode letters, digits, marks and connectors).
constexpr std::string_view kIdentifierStart =
    "A-Z_a-z\u00AA\u00B5\u00BA\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u02C1\u02C6-\u02D1"
    "\u02E0-\u02E4\u02EC\u02EE\u0370-\u0374\u0376\u0377\u037B-\u037D\u0386\u0388-\u038A"
    "\u038C\u038E-\u03A1\u03A3-\u03F5\u03F7-\u0481\u048A-\u0527\u0531-\u0556\u0559"
    "\u0561-\u0587\u05D0-\u05EA\u05F0-\u05F2\u0620-\u064A\u066E\u066F\u0671-\u06D3\u06D5"
    "\u06E5\u06E6\u06EE\u06EF\u06FA-\u06FC\u06FF\u0710\u0712-\u072F\u074D-\u07A5\u07B1"
    "\u07CA-\u07EA\u07F4\u07F5\u07FA\u0800-\u0815\u081A\u0824\u0828\u0840-\u0858\u08A0"
    "\u08A2-\u08AC\u0904-\u0939\u093D\u0950\u0958-\u0961\u0971-\u0977\u0979-\u097F"
    "\u0985-\u098C\u098F\u0990\u0993-\u09A8\u09AA-\u09B0\u09B2\u09B6-\u09B9\u09BD\u09CE"
    "\u09DC\u09DD\u09DF-\u09E1\u09F0\u09F1\u0A05-\u0A0A\u0A0F\u0A10\u0A13-\u0A28"
    "\u0A2A-\u0A30\u0A32\u0A33\u0A35\u0A36\u0A38\u0A39\u0A59-\u0A5C\u0A5E\u0A72-\u0A74"
    "\u0A85-\u0A8D\u0A8F-\u0A91\u0A93-\u0AA8\u0AAA-\u0AB0\u0AB2\u0AB3\u0AB5-\u0AB9\u0ABD"
    "\u0AD0\u0AE0\u0AE1\u0B05-\u0B0C\u0B0F\u0B10\u0B13-\u0B28\u0B2A-\u0B30\u0B32\u0B33"
    "\u0B35-\u0B39\u0B3D\u0B5C\u0B5D\u0B5F-\u0B61\u0B71\u0B83\u0B85-\u0B8A\u0B8E-\u0B90"
    "\u0B92-\u0B95\u0B99\u0B9A\u0B9C\u0B9E\u0B9F\u0BA3\u0BA4\u0BA8-\u0BAA\u0BAE-\u0BB9"
    "\u0BD0\u0C05-\u0C0C\u0C0E-\u0C10\u0C12-\u0C28\u0C2A-\u0C33\u0C35-\u0C39\u0C3D"
    "\u0C58\u0C59\u0C60\u0C61\u0C85-\u0C8C\u0C8E-\u0C90\u0C92-\u0CA8\u0CAA-\u0CB3"
    "\u0CB5-\u0CB9\u0CBD\u0CDE\u0CE0\u0CE1\u0CF1\u0CF2\u0D05-\u0D0C\u0D0E-\u0D10"
    "\u0D12-\u0D3A\u0D3D\u0D4E\u0D60\u0D61\u0D7A-\u0D7F\u0D85-\u0D96\u0D9A-\u0DB1"
    "\u0DB3-\u0DBB\u0DBD\u0DC0-\u0DC6\u0E01-\u0E30\u0E32\u0E40-\u0E46\u0E81\u0E82\u0E84"
    "\u0E87\u0E88\u0E8A\u0E8D\u0E94-\u0E97\u0E99-\u0E9F\u0EA1-\u0EA3\u0EA5\u0EA7"
    "\u0EAA\u0EAB\u0EAD-\u0EB0\u0EB2\u0EBD\u0EC0-\u0EC4\u0EC6\u0EDC-\u0EDF\u0F00"
    "\u0F40-\u0F47\u0F49-\u0F6C\u0F88-\u0F8C\u1000-\u102A\u103F\u1050-\u1055\u105A-\u105D"
    "\u1061\u1065\u1066\u106E-\u1070\u1075-\u1081\u108E\u10A0-\u10C5\u10C7\u10CD"
    "\u10D0-\u10FA\u10FC-\u1248\u124A-\u124D\u1250-\u1256\u1258\u125A-\u125D\u1260-\u1288"
    "\u128A-\u128D\u1290-\u12B0\u12B2-\u12B5\u12B8-\u12BE\u12C0\u12C2-\u12C5\u12C8-\u12D6"
    "\u12D8-\u1310\u1312-\u1315\u1318-\u135A\u1380-\u138F\u13A0-\u13F4\u1401-\u166C"
    "\u166F-\u167F\u1681-\u169A\u16A0-\u16EA\u16EE-\u16F0\u1700-\u170C\u170E-\u1711"
    "\u1720-\u1731\u1740-\u1751\u1760-\u176C\u176E-\u1770\u1780-\u17B3\u17D7\u17DC"
    "\u1820-\u1877\u1880-\u18A8\u18AA\u18B0-\u18F5\u1900-\u191C\u1950-\u196D\u1970-\u1974"
    "\u1980-\u19AB\u19C1-\u19C7\u1A00-\u1A16\u1A20-\u1A54\u1AA7\u1B05-\u1B33\u1B45-\u1B4B"
    "\u1B83-\u1BA0\u1BAE\u1BAF\u1BBA-\u1BE5\u1C00-\u1C23\u1C4D-\u1C4F\u1C5A-\u1C7D"
    "\u1CE9-\u1CEC\u1CEE-\u1CF1\u1CF5\u1CF6\u1D00-\u1DBF\u1E00-\u1F15\u1F18-\u1F1D"
    "\u1F20-\u1F45\u1F48-\u1F4D\u1F50-\u1F57\u1F59\u1F5B\u1F5D\u1F5F-\u1F7D\u1F80-\u1FB4"
    "\u1FB6-\u1FBC\u1FBE\u1FC2-\u1FC4\u1FC6-\u1FCC\u1FD0-\u1FD3\u1FD6-\u1FDB\u1FE0-\u1FEC"
    "\u1FF2-\u1FF4\u1FF6-\u1FFC\u2071\u207F\u2090-\u209C\u2102\u2107\u210A-\u2113\u2115"
    "\u2118-\u211D\u2124\u2126\u2128\u212A-\u2139\u213C-\u213F\u2145-\u2149\u214E"
    "\u2160-\u2188\u2C00-\u2C2E\u2C30-\u2C5E\u2C60-\u2CE4\u2CEB-\u2CEE\u2CF2\u2CF3"
    "\u2D00-\u2D25\u2D27\u2D2D\u2D30-\u2D67\u2D6F\u2D80-\u2D96\u2DA0-\u2DA6\u2DA8-\u2DAE"
    "\u2DB0-\u2DB6\u2DB8-\u2DBE\u2DC0-\u2DC6\u2DC8-\u2DCE\u2DD0-\u2DD6\u2DD8-\u2DDE"
    "\u3005-\u3007\u3021-\u3029\u3031-\u3035\u3038-\u303C\u3041-\u3096\u309D-\u309F"
    "\u30A1-\u30FA\u30FC-\u30FF\u3105-\u312D\u3131-\u318E\u31A0-\u31BA\u31F0-\u31FF"
    "\u3400-\u4DB5\u4E00-\u9FCC\uA000-\uA48C\uA4D0-\uA4FD\uA500-\uA60C\uA610-\uA61F"
    "\uA62A\uA62B\uA640-\uA66E\uA67F-\uA697\uA6A0-\uA6EF\uA717-\uA71F\uA722-\uA788"
    "\uA78B-\uA78E\uA790-\uA793\uA7A0-\uA7AA\uA7F8-\uA801\uA803-\uA805\uA807-\uA80A"
    "\uA80C-\uA822\uA840-\uA873\uA882-\uA8B3\uA8F2-\uA8F7\uA8FB\uA90A-\uA925\uA930-\uA946"
    "\uA960-\uA97C\uA984-\uA9B2\uA9CF\uAA00-\uAA28\uAA40-\uAA42\uAA44-\uAA4B\uAA60-\uAA76"
    "\uAA7A\uAA80-\uAAAF\uAAB1\uAAB5\uAAB6\uAAB9-\uAABD\uAAC0\uAAC2\uAADB-\uAADD"
    "\uAAE0-\uAAEA\uAAF2-\uAAF4\uAB01-\uAB06\uAB09-\uAB0E\uAB11-\uAB16\uAB20-\uAB26"
    "\uAB28-\uAB2E\uABC0-\uABE2\uAC00-\uD7A3\uD7B0-\uD7C6\uD7CB-\uD7FB\uF900-\uFA6D"
    "\uFA70-\uFAD9\uFB00-\uFB06\uFB13-\uFB17\uFB1D\uFB1F-\uFB28\uFB2A-\uFB36\uFB38-\uFB3C"
    "\uFB3E\uFB40\uFB41\uFB43\uFB44\uFB46-\uFBB1\uFBD3-\uFC5D\uFC64-\uFD3D\uFD50-\uFD8F"
    "\uFD92-\uFDC7\uFDF0-\uFDF9\uFE71\uFE73\uFE77\uFE79\uFE7B\uFE7D\uFE7F-\uFEFC"
    "\uFF21-\uFF3A\uFF41-\uFF5A\uFF66-\uFF9D\uFFA0-\uFFBE\uFFC2-\uFFC7\uFFCA-\uFFCF"
    "\uFFD2-\uFFD7\uFFDA-\uFFDC\U00010000-\U0001000B\U0001000D-\U00010026"
    "\U00010028-\U0001003A\U0001003C\U0001003D\U0001003F-\U0001004D\U00010050-\U0001005D"
    "\U00010080-\U000100FA\U00010140-\U00010174\U00010280-\U0001029C\U000102A0-\U000102D0"
    "\U00010300-\U0001031E\U00010330-\U0001034A\U00010380-\U0001039D\U000103A0-\U000103C3"
    "\U000103C8-\U000103CF\U000103D1-\U000103D5\U00010400-\U0001049D\U00010800-\U00010805"
    "\U00010808\U0001080A-\U00010835\U00010837\U00010838\U0001083C\U0001083F-\U00010855"
    "\U00010900-\U00010915\U00010920-\U00010939\U00010980-\U000109B7\U000109BE\U000109BF"
    "\U00010A00\U00010A10-\U00010A13\U00010A15-\U00010A17\U00010A19-\U00010A33"
    "\U00010A60-\U00010A7C\U00010B00-\U00010B35\U00010B40-\U00010B55\U00010B60-\U00010B72"
    "\U00010C00-\U00010C48\U00011003-\U00011037\U00011083-\U000110AF\U000110D0-\U000110E8"
    "\U00011103-\U00011126\U00011183-\U000111B2\U000111C1-\U000111C4\U00011680-\U000116AA"
    "\U00012000-\U0001236E\U00012400-\U00012462\U00013000-\U0001342E\U00016800-\U00016A38"
    "\U00016F00-\U00016F44\U00016F50\U00016F93-\U00016F9F\U0001B000\U0001B001"
    "\U0001D400-\U0001D454\U0001D456-\U0001D49C\U0001D49E\U0001D49F\U0001D4A2"
    "\U0001D4A5\U0001D4A6\U0001D4A9-\U0001D4AC\U0001D4AE-\U0001D4B9\U0001D4BB"
    "\U0001D4BD-\U0001D4C3\U0001D4C5-\U0001D505\U0001D507-\U0001D50A\U0001D50D-\U0001D514"
    "\U0001D516-\U0001D51C\U0001D51E-\U0001D539\U0001D53B-\U0001D53E\U0001D540-\U0001D544"
    "\U0001D546\U0001D54A-\U0001D550\U0001D552-\U0001D6A5\U0001D6A8-\U0001D6C0"
    "\U0001D6C2-\U0001D6DA\U0001D6DC-\U0001D6FA\U0001D6FC-\U0001D714\U0001D716-\U0001D734"
    "\U0001D736-\U0001D74E\U0001D750-\U0001D76E\U0001D770-\U0001D788\U0001D78A-\U0001D7A8"
    "\U0001D7AA-\U0001D7C2\U0001D7C4-\U0001D7CB\U0001EE00-\U0001EE03\U0001EE05-\U0001EE1F"
    "\U0001EE21\U0001EE22\U0001EE24\U0001EE27\U0001EE29-\U0001EE32\U0001EE34-\U0001EE37"
    "\U0001EE39\U0001EE3B\U0001EE42\U0001EE47\U0001EE49\U0001EE4B\U0001EE4D-\U0001EE4F"
    "\U0001EE51\U0001EE52\U0001EE54\U0001EE57\U0001EE59\U0001EE5B\U0001EE5D\U0001EE5F"
    "\U0001EE61\U0001EE62\U0001EE64\U0001EE67-\U0001EE6A\U0001EE6C-\U0001EE72"
    "\U0001EE74-\U0001EE77\U0001EE79-\U0001EE7C\U0001EE7E\U0001EE80-\U0001EE89"
    "\U0001EE8B-\U0001EE9B\U0001EEA1-\U0001EEA3\U0001EEA5-\U0001EEA9\U0001EEAB-\U0001EEBB"
    "\U00020000-\U0002A6D6\U0002A700-\U0002B734\U0002B740-\U0002B81D\U0002F800-\U0002FA1D";
constexpr std::string_view kIdentifierContinue =
    "0-9\u00B7\u0300-\u036F\u0387\u0483-\u0487\u0591-\u05BD\u05BF\u05C1\u05C2\u05C4\u05C5"
    "\u05C7\u0610-\u061A\u064B-\u0669\u0670\u06D6-\u06DC\u06DF-\u06E4\u06E7\u06E8"
    "\u06EA-\u06ED\u06F0-\u06F9\u0711\u0730-\u074A\u07A6-\u07B0\u07C0-\u07C9\u07EB-\u07F3"
    "\u0816-\u0819\u081B-\u0823\u0825-\u0827\u0829-\u082D\u0859-\u085B\u08E4-\u08FE"
    "\u0900-\u0903\u093A-\u093C\u093E-\u094F\u0951-\u0957\u0962\u0963\u0966-\u096F"
    "\u0981-\u0983\u09BC\u09BE-\u09C4\u09C7\u09C8\u09CB-\u09CD\u09D7\u09E2\u09E3"
    "\u09E6-\u09EF\u0A01-\u0A03\u0A3C\u0A3E-\u0A42\u0A47\u0A48\u0A4B-\u0A4D\u0A51"
    "\u0A66-\u0A71\u0A75\u0A81-\u0A83\u0ABC\u0ABE-\u0AC5\u0AC7-\u0AC9\u0ACB-\u0ACD"
    "\u0AE2\u0AE3\u0AE6-\u0AEF\u0B01-\u0B03\u0B3C\u0B3E-\u0B44\u0B47\u0B48\u0B4B-\u0B4D"
    "\u0B56\u0B57\u0B62\u0B63\u0B66-\u0B6F\u0B82\u0BBE-\u0BC2\u0BC6-\u0BC8\u0BCA-\u0BCD"
    "\u0BD7\u0BE6-\u0BEF\u0C01-\u0C03\u0C3E-\u0C44\u0C46-\u0C48\u0C4A-\u0C4D\u0C55\u0C56"
    "\u0C62\u0C63\u0C66-\u0C6F\u0C82\u0C83\u0CBC\u0CBE-\u0CC4\u0CC6-\u0CC8\u0CCA-\u0CCD"
    "\u0CD5\u0CD6\u0CE2\u0CE3\u0CE6-\u0CEF\u0D02\u0D03\u0D3E-\u0D44\u0D46-\u0D48"
    "\u0D4A-\u0D4D\u0D57\u0D62\u0D63\u0D66-\u0D6F\u0D82\u0D83\u0DCA\u0DCF-\u0DD4\u0DD6"
    "\u0DD8-\u0DDF\u0DF2\u0DF3\u0E31\u0E33-\u0E3A\u0E47-\u0E4E\u0E50-\u0E59\u0EB1"
    "\u0EB3-\u0EB9\u0EBB\u0EBC\u0EC8-\u0ECD\u0ED0-\u0ED9\u0F18\u0F19\u0F20-\u0F29\u0F35"
    "\u0F37\u0F39\u0F3E\u0F3F\u0F71-\u0F84\u0F86\u0F87\u0F8D-\u0F97\u0F99-\u0FBC\u0FC6"
    "\u102B-\u103E\u1040-\u1049\u1056-\u1059\u105E-\u1060\u1062-\u1064\u1067-\u106D"
    "\u1071-\u1074\u1082-\u108D\u108F-\u109D\u135D-\u135F\u1369-\u1371\u1712-\u1714"
    "\u1732-\u1734\u1752\u1753\u1772\u1773\u17B4-\u17D3\u17DD\u17E0-\u17E9\u180B-\u180D"
    "\u1810-\u1819\u18A9\u1920-\u192B\u1930-\u193B\u1946-\u194F\u19B0-\u19C0\u19C8\u19C9"
    "\u19D0-\u19DA\u1A17-\u1A1B\u1A55-\u1A5E\u1A60-\u1A7C\u1A7F-\u1A89\u1A90-\u1A99"
    "\u1B00-\u1B04\u1B34-\u1B44\u1B50-\u1B59\u1B6B-\u1B73\u1B80-\u1B82\u1BA1-\u1BAD"
    "\u1BB0-\u1BB9\u1BE6-\u1BF3\u1C24-\u1C37\u1C40-\u1C49\u1C50-\u1C59\u1CD0-\u1CD2"
    "\u1CD4-\u1CE8\u1CED\u1CF2-\u1CF4\u1DC0-\u1DE6\u1DFC-\u1DFF\u203F\u2040\u2054"
    "\u20D0-\u20DC\u20E1\u20E5-\u20F0\u2CEF-\u2CF1\u2D7F\u2DE0-\u2DFF\u302A-\u302F"
    "\u3099\u309A\uA620-\uA629\uA66F\uA674-\uA67D\uA69F\uA6F0\uA6F1\uA802\uA806\uA80B"
    "\uA823-\uA827\uA880\uA881\uA8B4-\uA8C4\uA8D0-\uA8D9\uA8E0-\uA8F1\uA900-\uA909"
    "\uA926-\uA92D\uA947-\uA953\uA980-\uA983\uA9B3-\uA9C0\uA9D0-\uA9D9\uAA29-\uAA36\uAA43"
    "\uAA4C\uAA4D\uAA50-\uAA59\uAA7B\uAAB0\uAAB2-\uAAB4\uAAB7\uAAB8\uAABE\uAABF\uAAC1"
    "\uAAEB-\uAAEF\uAAF5\uAAF6\uABE3-\uABEA\uABEC\uABED\uABF0-\uABF9\uFB1E\uFE00-\uFE0F"
    "\uFE20-\uFE26\uFE33\uFE34\uFE4D-\uFE4F\uFF10-\uFF19\uFF3F\uFF9E\uFF9F\U000101FD"
    "\U000104A0-\U000104A9\U00010A01-\U00010A03\U00010A05\U00010A06\U00010A0C-\U00010A0F"
    "\U00010A38-\U00010A3A\U00010A3F\U00011000-\U00011002\U00011038-\U00011046"
    "\U00011066-\U0001106F\U00011080-\U00011082\U000110B0-\U000110BA\U000110F0-\U000110F9"
    "\U00011100-\U00011102\U00011127-\U00011134\U00011136-\U0001113F\U00011180-\U00011182"
    "\U000111B3-\U000111C0\U000111D0-\U000111D9\U000116AB-\U000116B7\U000116C0-\U000116C9"
    "\U00016F51-\U00016F7E\U00016F8F-\U00016F92\U0001D165-\U0001D169\U0001D16D-\U0001D172"
    "\U0001D17B-\U0001D182\U0001D185-\U0001D18B\U0001D1AA-\U0001D1AD\U0001D242-\U0001D244"
    "\U0001D7CE-\U0001D7FF\U000E0100-\U000E01EF";

}  // namespace

Rules python3Rules() {
  // The pattern below is joined with +, and a character literal plus a string_view does not
  // concatenate, so the first operand after the opening bracket has to be a std::string. The copy
  // is named because it is used twice: the start characters form the whole first class and also
  // the first part of the second.
  const std::string start(kIdentifierStart);
  // Both fragments are pasted between brackets unescaped, so neither may contain a closing
  // bracket, and the start set must not begin with ^, which would negate both classes. It must not
  // end in a hyphen either: in the second class its last character is followed directly by 0-9,
  // and a hyphen there would form a range across the seam. The first class is required and the
  // second may repeat zero times, so a single underscore matches, x1 matches as x then 1, and the
  // pattern can never match empty text.
  const std::string python3Identifier =
      "[" + start + "][" + start + std::string(kIdentifierContinue) + "]*";
  // In import, "os.path as p, sys" is taken piece by piece: os, the dot and path as namespaces, "
  // as " as text, keyword and text, then p, the comma with its space, and sys. Default(Pop(1))
  // stands last in import and fromimport because it needs no input: when nothing else fits, as at
  // the end of the line, the state ends without taking a character. fromimport also pops on the
  // word import itself, as in "from .pkg import x". funcname and classname have no such default
  // and match no space, so the space before the name must be consumed before they are entered.
  Rules rules{
      {"root", pythonRoot(false)},
      {"keywords", {
          {Words("", R"(\b)", {
              "assert", "async", "await", "break", "continue", "del", "elif", "else", "except",
              "finally", "for", "global", "if", "lambda", "pass", "raise", "nonlocal",
              "return", "try", "while", "yield", "yield from", "as", "with"}), Keyword},
          {Words("", R"(\b)", {
              "True", "False", "None"}), KeywordConstant},
      }},
      {"builtins", {
          {Words(R"((?<!\.))", R"(\b)", {
              "__import__", "abs", "all", "any", "bin", "bool", "bytearray", "bytes", "chr",
              "classmethod", "cmp", "compile", "complex", "delattr", "dict", "dir", "divmod",
              "enumerate", "eval", "filter", "float", "format", "frozenset", "getattr",
              "globals", "hasattr", "hash", "hex", "id", "input", "int", "isinstance",
              "issubclass", "iter", "len", "list", "locals", "map", "max", "memoryview", "min",
              "next", "object", "oct", "open", "ord", "pow", "print", "property", "range",
              "repr", "reversed", "round", "set", "setattr", "slice", "sorted", "staticmethod",
              "str", "sum", "super", "tuple", "type", "vars", "zip"}), NameBuiltin},
          {R"((?<!\.)(self|Ellipsis|NotImplemented|cls)\b)", NameBuiltinPseudo},
          {Words(R"((?<!\.))", R"(\b)", {
              "ArithmeticError", "AssertionError", "AttributeError", "BaseException",
              "BufferError", "BytesWarning", "DeprecationWarning", "EOFError",
              "EnvironmentError", "Exception", "FloatingPointError", "FutureWarning",
              "GeneratorExit", "IOError", "ImportError", "ImportWarning", "IndentationError",
              "IndexError", "KeyError", "KeyboardInterrupt", "LookupError", "MemoryError",
              "NameError", "NotImplementedError", "OSError", "OverflowError",
              "PendingDeprecationWarning", "ReferenceError", "ResourceWarning", "RuntimeError",
              "RuntimeWarning", "StopIteration", "SyntaxError", "SyntaxWarning", "SystemError",
              "SystemExit", "TabError", "TypeError", "UnboundLocalError", "UnicodeDecodeError",
              "UnicodeEncodeError", "UnicodeError", "UnicodeTranslateError", "UnicodeWarning",
              "UserWarning", "ValueError", "VMSError", "Warning", "WindowsError",
              "ZeroDivisionError", "BlockingIOError", "ChildProcessError", "ConnectionError",
              "BrokenPipeError", "ConnectionAbortedError", "ConnectionRefusedError",
              "ConnectionResetError", "FileExistsError", "FileNotFoundError",
              "InterruptedError", "IsADirectoryError", "NotADirectoryError", "PermissionError",
              "ProcessLookupError", "TimeoutError"}), NameException},
      }},
      {"magicfuncs", {
          {Words("", R"(\b)", {
              "__abs__", "__add__", "__aenter__", "__aexit__", "__aiter__", "__and__",
              "__anext__", "__await__", "__bool__", "__bytes__", "__call__", "__complex__",
              "__contains__", "__del__", "__delattr__", "__delete__", "__delitem__", "__dir__",
              "__divmod__", "__enter__", "__eq__", "__exit__", "__float__", "__floordiv__",
              "__format__", "__ge__", "__get__", "__getattr__", "__getattribute__",
              "__getitem__", "__gt__", "__hash__", "__iadd__", "__iand__", "__ifloordiv__",
              "__ilshift__", "__imatmul__", "__imod__", "__import__", "__imul__", "__index__",
              "__init__", "__instancecheck__", "__int__", "__invert__", "__ior__", "__ipow__",
              "__irshift__", "__isub__", "__iter__", "__itruediv__", "__ixor__", "__le__",
              "__len__", "__length_hint__", "__lshift__", "__lt__", "__matmul__",
              "__missing__", "__mod__", "__mul__", "__ne__", "__neg__", "__new__", "__next__",
              "__or__", "__pos__", "__pow__", "__prepare__", "__radd__", "__rand__",
              "__rdivmod__", "__repr__", "__reversed__", "__rfloordiv__", "__rlshift__",
              "__rmatmul__", "__rmod__", "__rmul__", "__ror__", "__round__", "__rpow__",
              "__rrshift__", "__rshift__", "__rsub__", "__rtruediv__", "__rxor__", "__set__",
              "__setattr__", "__setitem__", "__str__", "__sub__", "__subclasscheck__",
              "__truediv__", "__xor__"}), NameFunctionMagic},
      }},
      {"magicvars", {
          {Words("", R"(\b)", {
              "__annotations__", "__bases__", "__class__", "__closure__", "__code__",
              "__defaults__", "__dict__", "__doc__", "__file__", "__func__", "__globals__",
              "__kwdefaults__", "__module__", "__mro__", "__name__", "__objclass__",
              "__qualname__", "__self__", "__slots__", "__weakref__"}), NameVariableMagic},
      }},
      {"numbers", {
          {R"((\d+\.\d*|\d*\.\d+)([eE][+-]?[0-9]+)?)", LiteralNumberFloat},
          {R"(\d+[eE][+-]?[0-9]+j?)", LiteralNumberFloat},
          {R"(0[oO][0-7]+)", LiteralNumberOct},
          {R"(0[bB][01]+)", LiteralNumberBin},
          {R"(0[xX][a-fA-F0-9]+)", LiteralNumberHex},
          {R"(\d+)", LiteralNumberInteger},
      }},
      {"name", {
          {R"(@\w+)", NameDecorator},
          {R"(@)", Operator},
          {python3Identifier, Name},
      }},
      {"funcname", {
          {python3Identifier, NameFunction, Pop(1)},
      }},
      {"classname", {
          {python3Identifier, NameClass, Pop(1)},
      }},
      {"import", {
          {R"((\s+)(as)(\s+))", ByGroups(Text, Keyword, Text)},
          {R"(\.)", NameNamespace},
          {python3Identifier, NameNamespace},
          {R"((\s*)(,)(\s*))", ByGroups(Text, Operator, Text)},
          Default(Pop(1)),
      }},
      {"fromimport", {
          {R"((\s+)(import)\b)", ByGroups(Text, Keyword), Pop(1)},
          {R"(\.)", NameNamespace},
          {python3Identifier, NameNamespace},
          Default(Pop(1)),
      }},
      {"strings-single", {
          {R"(%(\(\w+\))?[-#0 +]*([0-9]+|[*])?(\.([0-9]+|[*]))?[hlL]?[E-GXc-giorsux%])",
           LiteralStringInterpol},
          {R"(\{((\w+)((\.\w+)|(\[[^\]]+\]))*)?(\![sra])?(\:(.?[<>=\^])?[-+ ]?#?0?(\d+)?,?(\.\d+)?[E-GXb-gnosx%]?)?\})",
           LiteralStringInterpol},
          {R"([^\\\'"%{\n]+)", LiteralStringSingle},
          {R"([\'"\\])", LiteralStringSingle},
          {R"(%|(\{{1,2}))", LiteralStringSingle},
      }},
      {"strings-double", {
          {R"(%(\(\w+\))?[-#0 +]*([0-9]+|[*])?(\.([0-9]+|[*]))?[hlL]?[E-GXc-giorsux%])",
           LiteralStringInterpol},
          {R"(\{((\w+)((\.\w+)|(\[[^\]]+\]))*)?(\![sra])?(\:(.?[<>=\^])?[-+ ]?#?0?(\d+)?,?(\.\d+)?[E-GXb-gnosx%]?)?\})",
           LiteralStringInterpol},
          {R"([^\\\'"%{\n]+)", LiteralStringDouble},
          {R"([\'"\\])", LiteralStringDouble},
          {R"(%|(\{{1,2}))", LiteralStringDouble},
      }},
  };
  // strings-single and strings-double have no rule that pops and none for a bare newline, so
  // closing a string and handling a line end are left to the states that use them. They have the
  // same patterns and differ only in the token type of plain text. "%5.2f" and "{0.name!r:>10}"
  // match as interpolation; a percent sign that starts no valid format falls to the last rule.
  // That rule takes two braces at once, so in "{{x}}" the x stays plain text; taking one brace
  // would leave "{x}" to match as a placeholder.
  rules.merge(pythonQuotedStates());
  // State names are plain strings, so the compiler cannot notice a mismatch. Renaming a state here
  // also means changing each rule that refers to it by name, including rules in the tables that
  // other functions supply. The name __import__ is listed in both builtins and magicfuncs, so
  // whichever of the two states is tried first decides its token type.
  return rules;
}

// Has to run before Python3 is read, since the pointer is null until then. It is not guarded
// against repetition: a second call would build another lexer, pass it to Register again and
// overwrite the pointer with the new result.
void initPython3(internal::Registry& r) {
  // Designated initialisers must follow the order in which Config declares its members, so a new
  // field has to go in its proper place. No Filenames are given here, which means this lexer
  // claims no file pattern of its own and offers only its name, aliases and MIME types for lookup.
  const Config config{
      .Name = "Python 3",
      .Aliases = {"python3", "py3"},
      .MimeTypes = {"text/x-python3", "application/x-python3"},
  };
  // python3Rules is passed as a function, not called here, so the table is built when the receiver
  // asks for it. The pointer is assigned only after both calls have returned; if either throws,
  // Python3 keeps its earlier value.
  Python3 = r.Register(MustNewLexer(config, python3Rules));
}

}  // namespace tintel::lexers::p
