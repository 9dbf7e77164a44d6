/*
 * Builds the Forth lexer and exports it through a pointer that initForth fills. Forth code is
 * words set apart by white space, so the long word lists ask for a white-space character behind
 * the word, and a word no list knows falls to the last root rule as a function name. Defining
 * words push a state that marks the next word as the name being defined. String words push one
 * that reads up to the closing quote, line ends included, and leaves that quote to root.
 */
#include "lexers/f/f.h"
#include "tintel/tintel.h"

namespace tintel::lexers::f {

const Lexer* Forth = nullptr;

// CaseInsensitive lets "DUP" and "dup" share one entry, and lets the word list mix cases, as it
// does with "BIN" and "bye".
void initForth(internal::Registry& r) {
  // Registered before FSharp, so a ".fs" file finds Forth.
  Forth = r.Register(MustNewLexer(
      Config{.Name = "Forth",
             .Aliases = {"forth"},
             .Filenames = {"*.frt", "*.fth", "*.fs"},
             .MimeTypes = {"application/x-forth"},
             .CaseInsensitive = true},
      [] {
        // Order carries the table. The defining and string words stand before the long list, which
        // holds ":", "variable" and 's"' too and would take them without pushing a state. The list
        // stands before the numbers, or "2dup" would begin with the number 2. In ": sq dup * ;"
        // plus a line end, ":" pushes "worddef", "sq" becomes a class name and pops, and "dup",
        // "*" and ";" are keywords, each token holding the white-space character behind it. "dupe"
        // fails the list, since "dup" is not followed by white space there, and ends as a function
        // name.
        return Rules{
            {"root", {
                {R"(\s+)", Text},
                {R"(\\.*?\n)", CommentSingle},
                {R"(\([\s].*?\))", CommentSingle},
                {R"((:|variable|constant|value|buffer:)(\s+))", ByGroups(KeywordNamespace, Text), Push("worddef")},
                {R"(([.sc]")(\s+?))", ByGroups(LiteralString, Text), Push("stringdef")},
                {R"((blk|block|buffer|evaluate|flush|load|save-buffers|update|empty-buffers|list|refill|scr|thru|\#s|\*\/mod|\+loop|\/mod|0<|0=|1\+|1-|2!|2\*|2\/|2@|2drop|2dup|2over|2swap|>body|>in|>number|>r|\?dup|abort|abort\"|abs|accept|align|aligned|allot|and|base|begin|bl|c!|c,|c@|cell\+|cells|char|char\+|chars|constant|count|cr|create|decimal|depth|do|does>|drop|dup|else|emit|environment\?|evaluate|execute|exit|fill|find|fm\/mod|here|hold|i|if|immediate|invert|j|key|leave|literal|loop|lshift|m\*|max|min|mod|move|negate|or|over|postpone|quit|r>|r@|recurse|repeat|rot|rshift|s\"|s>d|sign|sm\/rem|source|space|spaces|state|swap|then|type|u\.|u\<|um\*|um\/mod|unloop|until|variable|while|word|xor|\[char\]|\[\'\]|@|!|\#|<\#|\#>|:|;|\+|-|\*|\/|,|<|>|\|1\+|1-|\.|\.r|0<>|0>|2>r|2r>|2r@|:noname|\?do|again|c\"|case|compile,|endcase|endof|erase|false|hex|marker|nip|of|pad|parse|pick|refill|restore-input|roll|save-input|source-id|to|true|tuck|u\.r|u>|unused|value|within|\[compile\]|\#tib|convert|expect|query|span|tib|2constant|2literal|2variable|d\+|d-|d\.|d\.r|d0<|d0=|d2\*|d2\/|d<|d=|d>s|dabs|dmax|dmin|dnegate|m\*\/|m\+|2rot|du<|catch|throw|abort|abort\"|at-xy|key\?|page|ekey|ekey>char|ekey\?|emit\?|ms|time&date|BIN|CLOSE-FILE|CREATE-FILE|DELETE-FILE|FILE-POSITION|FILE-SIZE|INCLUDE-FILE|INCLUDED|OPEN-FILE|R\/O|R\/W|READ-FILE|READ-LINE|REPOSITION-FILE|RESIZE-FILE|S\"|SOURCE-ID|W/O|WRITE-FILE|WRITE-LINE|FILE-STATUS|FLUSH-FILE|REFILL|RENAME-FILE|>float|d>f|f!|f\*|f\+|f-|f\/|f0<|f0=|f<|f>d|f@|falign|faligned|fconstant|fdepth|fdrop|fdup|fliteral|float\+|floats|floor|fmax|fmin|fnegate|fover|frot|fround|fswap|fvariable|represent|df!|df@|dfalign|dfaligned|dfloat\+|dfloats|f\*\*|f\.|fabs|facos|facosh|falog|fasin|fasinh|fatan|fatan2|fatanh|fcos|fcosh|fe\.|fexp|fexpm1|fln|flnp1|flog|fs\.|fsin|fsincos|fsinh|fsqrt|ftan|ftanh|f~|precision|set-precision|sf!|sf@|sfalign|sfaligned|sfloat\+|sfloats|\(local\)|to|locals\||allocate|free|resize|definitions|find|forth-wordlist|get-current|get-order|search-wordlist|set-current|set-order|wordlist|also|forth|only|order|previous|-trailing|\/string|blank|cmove|cmove>|compare|search|sliteral|.s|dump|see|words|;code|ahead|assembler|bye|code|cs-pick|cs-roll|editor|state|\[else\]|\[if\]|\[then\]|forget|defer|defer@|defer!|action-of|begin-structure|field:|buffer:|parse-name|buffer:|traverse-wordlist|n>r|nr>|2value|fvalue|name>interpret|name>compile|name>string|cfield:|end-structure)\s)", Keyword},
                {R"((\$[0-9A-F]+))", LiteralNumberHex},
                {R"((\#|%|&|\-|\+)?[0-9]+)", LiteralNumberInteger},
                {R"((\#|%|&|\-|\+)?[0-9.]+)", KeywordType},
                {R"((@i|!i|@e|!e|pause|noop|turnkey|sleep|itype|icompare|sp@|sp!|rp@|rp!|up@|up!|>a|a>|a@|a!|a@+|a@-|>b|b>|b@|b!|b@+|b@-|find-name|1ms|sp0|rp0|\(evaluate\)|int-trap|int!)\s)", NameConstant},
                {R"((do-recognizer|r:fail|recognizer:|get-recognizers|set-recognizers|r:float|r>comp|r>int|r>post|r:name|r:word|r:dnum|r:num|recognizer|forth-recognizer|rec:num|rec:float|rec:word)\s)", NameDecorator},
                {R"((Evalue|Rvalue|Uvalue|Edefer|Rdefer|Udefer)(\s+))", ByGroups(KeywordNamespace, Text), Push("worddef")},
                {R"([^\s]+(?=[\s]))", NameFunction},
            }},
            {"worddef", {
                {R"(\S+)", NameClass, Pop(1)},
            }},
            {"stringdef", {
                {R"([^"]+)", LiteralString, Pop(1)},
            }},
        };
      }));
}

}  // namespace tintel::lexers::f
