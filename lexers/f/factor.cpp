/*
 * Turns Factor source into tokens and registers the lexer that does it. Text starts in root, which
 * takes an opening "#!" line and then moves to base, where no rule leads back. Base works down its
 * list from definitions through strings, comments and numbers to eleven lists of built-in words,
 * and ends with a catch-all for what is left. An opening "(" and some headers push a small state
 * for stack effects, slots, vocabularies, classes or words, and its closing ")" or ";" pops it.
 * Whitespace is matched like other text, because it decides where a word ends.
 */
#include <string_view>

#include "lexers/f/f.h"
#include "tintel/tintel.h"

namespace tintel::lexers::f {

// Null until initFactor stores the registered lexer here, so code that reads it earlier gets a
// null pointer. The null is a constant initialiser, set before any start-up code runs, so it can't
// overwrite a value stored during start-up. The tests compare this pointer with the results of
// registry lookups, so it has to be the registry's own entry and not an equal copy.
const Lexer* Factor = nullptr;

namespace {

// The built-in words, by vocabulary; "Words" escapes them, so "2bi*" and
// "(clone)" match only themselves.
constexpr std::string_view factorKernel[] = {
    "-rot", "2bi", "2bi@", "2bi*", "2curry", "2dip", "2drop", "2dup", "2keep", "2nip", "2over",
    "2tri", "2tri@", "2tri*", "3bi", "3curry", "3dip", "3drop", "3dup", "3keep", "3tri", "4dip",
    "4drop", "4dup", "4keep", "<wrapper>", "=", ">boolean", "clone", "?", "?execute", "?if", "and",
    "assert", "assert=", "assert?", "bi", "bi-curry", "bi-curry@", "bi-curry*", "bi@", "bi*", "boa",
    "boolean", "boolean?", "both?", "build", "call", "callstack", "callstack>array", "callstack?",
    "clear", "(clone)", "compose", "compose?", "curry", "curry?", "datastack", "die", "dip", "do",
    "drop", "dup", "dupd", "either?", "eq?", "equal?", "execute", "hashcode", "hashcode*",
    "identity-hashcode", "identity-tuple", "identity-tuple?", "if", "if*", "keep", "loop", "most",
    "new", "nip", "not", "null", "object", "or", "over", "pick", "prepose", "retainstack", "rot",
    "same?", "swap", "swapd", "throw", "tri", "tri-curry", "tri-curry@", "tri-curry*", "tri@",
    "tri*", "tuple", "tuple?", "unless", "unless*", "until", "when", "when*", "while", "with",
    "wrapper", "wrapper?", "xor",
};

// The order of words within a list doesn't matter, even where one begins another. The rule wants
// whitespace after the word, so on "at* " the choice "at" fails at the star and "at*" is taken. A
// longer unlisted word isn't matched in part either: "my-keys " fits no list at its first letter,
// and the catch-all then takes "my-keys" whole as Text.
constexpr std::string_view factorAssocs[] = {
    "2cache", "<enum>", ">alist", "?at", "?of", "assoc", "assoc-all?", "assoc-any?",
    "assoc-clone-like", "assoc-combine", "assoc-diff", "assoc-diff!", "assoc-differ", "assoc-each",
    "assoc-empty?", "assoc-filter", "assoc-filter!", "assoc-filter-as", "assoc-find",
    "assoc-hashcode", "assoc-intersect", "assoc-like", "assoc-map", "assoc-map-as",
    "assoc-partition", "assoc-refine", "assoc-size", "assoc-stack", "assoc-subset?", "assoc-union",
    "assoc-union!", "assoc=", "assoc>map", "assoc?", "at", "at+", "at*", "cache", "change-at",
    "clear-assoc", "delete-at", "delete-at*", "enum", "enum?", "extract-keys", "inc-at", "key?",
    "keys", "map>assoc", "maybe-set-at", "new-assoc", "of", "push-at", "rename-at", "set-at",
    "sift-keys", "sift-values", "substitute", "unzip", "value-at", "value-at*", "value?", "values",
    "zip",
};

// Escaping matters for the names ending in a question mark. As a raw pattern, "no-case?" would
// make the last "e" optional: it would accept "no-cas " and "no-case " but not the word itself.
// Write new words here just as they look in Factor source, without adding backslashes.
constexpr std::string_view factorCombinators[] = {
    "2cleave", "2cleave>quot", "3cleave", "3cleave>quot", "4cleave", "4cleave>quot", "alist>quot",
    "call-effect", "case", "case-find", "case>quot", "cleave", "cleave>quot", "cond", "cond>quot",
    "deep-spread>quot", "execute-effect", "linear-case-quot", "no-case", "no-case?", "no-cond",
    "no-cond?", "recursive-hashcode", "shallow-spread>quot", "spread", "to-fixed-point",
    "wrong-values", "wrong-values?",
};

// The number rules come before this list, yet the operators still reach it. "- " has no digit, so
// the number rules fail; "2/ " starts with one, but the integer rule wants whitespace straight
// after the digits and finds "/". "-5 " is a LiteralNumber. The "<" in a header such as "TUPLE: a
// < b" never gets here, since the header's rule takes it as Text.
constexpr std::string_view factorMath[] = {
    "-", "/", "/f", "/i", "/mod", "2/", "2^", "<", "<=", "<fp-nan>", ">", ">=", ">bignum",
    ">fixnum", ">float", ">integer", "(all-integers?)", "(each-integer)", "(find-integer)", "*",
    "+", "?1+", "abs", "align", "all-integers?", "bignum", "bignum?", "bit?", "bitand", "bitnot",
    "bitor", "bits>double", "bits>float", "bitxor", "complex", "complex?", "denominator",
    "double>bits", "each-integer", "even?", "find-integer", "find-last-integer", "fixnum",
    "fixnum?", "float", "float>bits", "float?", "fp-bitwise=", "fp-infinity?", "fp-nan-payload",
    "fp-nan?", "fp-qnan?", "fp-sign", "fp-snan?", "fp-special?", "if-zero", "imaginary-part",
    "integer", "integer>fixnum", "integer>fixnum-strict", "integer?", "log2",
    "log2-expects-positive", "log2-expects-positive?", "mod", "neg", "neg?", "next-float",
    "next-power-of-2", "number", "number=", "number?", "numerator", "odd?", "out-of-fixnum-range",
    "out-of-fixnum-range?", "power-of-2?", "prev-float", "ratio", "ratio?", "rational", "rational?",
    "real", "real-part", "real?", "recip", "rem", "sgn", "shift", "sq", "times", "u<", "u<=", "u>",
    "u>=", "unless-zero", "unordered?", "when-zero", "zero?",
};

// Some of these words look like the start of something else. "3each " begins like a number with an
// exponent, but no digit follows the "e", so the number rules give up and the word is found here.
// "filter! " is taken in one piece, so its "!" can't begin a comment; the comment rule applies
// only where a token starts with "!".
constexpr std::string_view factorSequences[] = {
    "1sequence", "2all?", "2each", "2map", "2map-as", "2map-reduce", "2reduce", "2selector",
    "2sequence", "3append", "3append-as", "3each", "3map", "3map-as", "3sequence", "4sequence",
    "<repetition>", "<reversed>", "<slice>", "?first", "?last", "?nth", "?second", "?set-nth",
    "accumulate", "accumulate!", "accumulate-as", "all?", "any?", "append", "append!", "append-as",
    "assert-sequence", "assert-sequence=", "assert-sequence?", "binary-reduce", "bounds-check",
    "bounds-check?", "bounds-error", "bounds-error?", "but-last", "but-last-slice",
    "cartesian-each", "cartesian-map", "cartesian-product", "change-nth", "check-slice",
    "check-slice-error", "clone-like", "collapse-slice", "collector", "collector-for", "concat",
    "concat-as", "copy", "count", "cut", "cut-slice", "cut*", "delete-all", "delete-slice",
    "drop-prefix", "each", "each-from", "each-index", "empty?", "exchange", "filter", "filter!",
    "filter-as", "find", "find-from", "find-index", "find-index-from", "find-last",
    "find-last-from", "first", "first2", "first3", "first4", "flip", "follow", "fourth", "glue",
    "halves", "harvest", "head", "head-slice", "head-slice*", "head*", "head?", "if-empty",
    "immutable", "immutable-sequence", "immutable-sequence?", "immutable?", "index", "index-from",
    "indices", "infimum", "infimum-by", "insert-nth", "interleave", "iota", "iota-tuple",
    "iota-tuple?", "join", "join-as", "last", "last-index", "last-index-from", "length", "lengthen",
    "like", "longer", "longer?", "longest", "map", "map!", "map-as", "map-find", "map-find-last",
    "map-index", "map-integers", "map-reduce", "map-sum", "max-length", "member-eq?", "member?",
    "midpoint@", "min-length", "mismatch", "move", "new-like", "new-resizable", "new-sequence",
    "non-negative-integer-expected", "non-negative-integer-expected?", "nth", "nths", "pad-head",
    "pad-tail", "padding", "partition", "pop", "pop*", "prefix", "prepend", "prepend-as", "produce",
    "produce-as", "product", "push", "push-all", "push-either", "push-if", "reduce", "reduce-index",
    "remove", "remove!", "remove-eq", "remove-eq!", "remove-nth", "remove-nth!", "repetition",
    "repetition?", "replace-slice", "replicate", "replicate-as", "rest", "rest-slice", "reverse",
    "reverse!", "reversed", "reversed?", "second", "selector", "selector-for", "sequence",
    "sequence-hashcode", "sequence=", "sequence?", "set-first", "set-fourth", "set-last",
    "set-length", "set-nth", "set-second", "set-third", "short", "shorten", "shorter", "shorter?",
    "shortest", "sift", "slice", "slice-error", "slice-error?", "slice?", "snip", "snip-slice",
    "start", "start*", "subseq", "subseq?", "suffix", "suffix!", "sum", "sum-lengths", "supremum",
    "supremum-by", "surround", "tail", "tail-slice", "tail-slice*", "tail*", "tail?", "third",
    "trim", "trim-head", "trim-head-slice", "trim-slice", "trim-tail", "trim-tail-slice", "unclip",
    "unclip-last", "unclip-last-slice", "unclip-slice", "unless-empty", "virtual-exemplar",
    "virtual-sequence", "virtual-sequence?", "virtual@", "when-empty",
};

// "+@" passes the number rules, which allow a sign but need a digit or a point after it. Short
// words such as "on" and "get" are found only when they stand alone, so "get-global" isn't cut
// after "get".
constexpr std::string_view factorNamespaces[] = {
    "+@", "change", "change-global", "counter", "dec", "get", "get-global", "global", "inc",
    "init-namespaces", "initialize", "is-global", "make-assoc", "namespace", "namestack", "off",
    "on", "set", "set-global", "set-namestack", "toggle", "with-global", "with-scope",
    "with-variable", "with-variables",
};

// Four of these start with a digit. On "1array " the integer rule reads the "1", finds a letter
// where it needs whitespace and fails, which leaves the whole word for this list.
constexpr std::string_view factorArrays[] = {
    "1array", "2array", "3array", "4array", "<array>", ">array", "array", "array?", "pair", "pair?",
    "resize-array",
};

// The names in parentheses don't open a stack effect, because that rule needs whitespace right
// after "(". On "(each-stream-block) " it fails at the "e" and the word is found here. Plus signs
// and stars, as in "with-output+error-stream*", are plain characters after escaping, not
// repetition.
constexpr std::string_view factorIO[] = {
    "(each-stream-block-slice)", "(each-stream-block)", "(stream-contents-by-block)",
    "(stream-contents-by-element)", "(stream-contents-by-length-or-block)",
    "(stream-contents-by-length)", "+byte+", "+character+", "bad-seek-type", "bad-seek-type?", "bl",
    "contents", "each-block", "each-block-size", "each-block-slice", "each-line", "each-morsel",
    "each-stream-block", "each-stream-block-slice", "each-stream-line", "error-stream", "flush",
    "input-stream", "input-stream?", "invalid-read-buffer", "invalid-read-buffer?", "lines", "nl",
    "output-stream", "output-stream?", "print", "read", "read-into", "read-partial",
    "read-partial-into", "read-until", "read1", "readln", "seek-absolute", "seek-absolute?",
    "seek-end", "seek-end?", "seek-input", "seek-output", "seek-relative", "seek-relative?",
    "stream-bl", "stream-contents", "stream-contents*", "stream-copy", "stream-copy*",
    "stream-element-type", "stream-flush", "stream-length", "stream-lines", "stream-nl",
    "stream-print", "stream-read", "stream-read-into", "stream-read-partial",
    "stream-read-partial-into", "stream-read-partial-unsafe", "stream-read-unsafe",
    "stream-read-until", "stream-read1", "stream-readln", "stream-seek", "stream-seekable?",
    "stream-tell", "stream-write", "stream-write1", "tell-input", "tell-output",
    "with-error-stream", "with-error-stream*", "with-error>output",
    "with-input-output+error-streams", "with-input-output+error-streams*", "with-input-stream",
    "with-input-stream*", "with-output-stream", "with-output-stream*", "with-output>error",
    "with-output+error-stream", "with-output+error-stream*", "with-streams", "with-streams*",
    "write", "write1",
};

// Consulted in base alone. Inside a stack effect such as "( string -- x ) " the same word is a
// NameVariable, because that state has no built-in lists.
constexpr std::string_view factorStrings[] = {
    "1string", "<string>", ">string", "resize-string", "string", "string?",
};

// Like the other lists it gives NameBuiltin, so moving a word from one list to another leaves its
// token unchanged. The grouping is for the reader.
constexpr std::string_view factorVectors[] = {
    "1vector", "<vector>", ">vector", "?push", "vector", "vector?",
};

// The last list before base's catch-all, so a word that is in none of the eleven ends as Text. So
// does a listed word at the very end of the text, where the whitespace it needs is missing:
// "recover " is a NameBuiltin, "recover" as the final word is not.
constexpr std::string_view factorContinuations[] = {
    "<condition>", "<continuation>", "<restart>", "attempt-all", "attempt-all-error",
    "attempt-all-error?", "callback-error-hook", "callcc0", "callcc1", "cleanup",
    "compute-restarts", "condition", "condition?", "continuation", "continuation?", "continue",
    "continue-restart", "continue-with", "current-continuation", "error", "error-continuation",
    "error-in-thread", "error-thread", "ifcc", "ignore-errors", "in-callback?", "original-error",
    "recover", "restart", "restart?", "restarts", "rethrow", "rethrow-restarts", "return",
    "return-continuation", "thread-error-hook", "throw-continue", "throw-restarts",
    "with-datastack", "with-return",
};

}  // namespace

// Runs first among the unit's initialisers, and the registration test expects Factor directly
// ahead of Fish. A call builds a new lexer and overwrites the exported pointer, so copies of the
// old value don't follow. To add a construct, put its rule in base above the more general ones
// that would also match it, then update the rule counts in the tests.
void initFactor(internal::Registry& r) {
  // What Register returns is stored, not the lexer passed in, so the exported pointer is the one
  // lookups find. The alias, file pattern and MIME type are the keys the Lookups test uses. The
  // patterns below count on "$" matching at the end of each line and "." stopping at a line break:
  // that is how "#!.*$" takes just the first line of a longer text.
  Factor = r.Register(MustNewLexer(
      Config{.Name = "Factor",
             .Aliases = {"factor"},
             .Filenames = {"*.factor"},
             .MimeTypes = {"text/x-factor"}},
      [] {
        // The first rule that matches wins, so order carries meaning. The "TUPLE:" rule with a "<"
        // part stands above the one without; the other way round, "TUPLE: a < b" would stop after
        // "a" and give "<" and "b" as slots. Apart from root, the states pair a rule for blanks
        // with a final one for any run of other characters, so no character is left unmatched.
        // "stackeffect" pushes itself on an inner "(", and each ")" pops one level, which keeps
        // nested effects balanced.
        return Rules{
            {"root", {
                {R"(#!.*$)", CommentPreproc},
                Default(Push("base")),
            }},
            {"base", {
                {R"(\s+)", Text},
                {R"(((?:MACRO|MEMO|TYPED)?:[:]?)(\s+)(\S+))", ByGroups(Keyword, Text, NameFunction)},
                {R"((M:[:]?)(\s+)(\S+)(\s+)(\S+))", ByGroups(Keyword, Text, NameClass, Text, NameFunction)},
                {R"((C:)(\s+)(\S+)(\s+)(\S+))", ByGroups(Keyword, Text, NameFunction, Text, NameClass)},
                {R"((GENERIC:)(\s+)(\S+))", ByGroups(Keyword, Text, NameFunction)},
                {R"((HOOK:|GENERIC#)(\s+)(\S+)(\s+)(\S+))", ByGroups(Keyword, Text, NameFunction, Text, NameFunction)},
                {R"(\(\s)", NameFunction, Push("stackeffect")},
                {R"(;\s)", Keyword},
                {R"((USING:)(\s+))", ByGroups(KeywordNamespace, Text), Push("vocabs")},
                {R"((USE:|UNUSE:|IN:|QUALIFIED:)(\s+)(\S+))", ByGroups(KeywordNamespace, Text, NameNamespace)},
                {R"((QUALIFIED-WITH:)(\s+)(\S+)(\s+)(\S+))", ByGroups(KeywordNamespace, Text, NameNamespace, Text, NameNamespace)},
                {R"((FROM:|EXCLUDE:)(\s+)(\S+)(\s+=>\s))", ByGroups(KeywordNamespace, Text, NameNamespace, Text), Push("words")},
                {R"((RENAME:)(\s+)(\S+)(\s+)(\S+)(\s+=>\s+)(\S+))", ByGroups(KeywordNamespace, Text, NameFunction, Text, NameNamespace, Text, NameFunction)},
                {R"((ALIAS:|TYPEDEF:)(\s+)(\S+)(\s+)(\S+))", ByGroups(KeywordNamespace, Text, NameFunction, Text, NameFunction)},
                {R"((DEFER:|FORGET:|POSTPONE:)(\s+)(\S+))", ByGroups(KeywordNamespace, Text, NameFunction)},
                {R"((TUPLE:|ERROR:)(\s+)(\S+)(\s+<\s+)(\S+))", ByGroups(Keyword, Text, NameClass, Text, NameClass), Push("slots")},
                {R"((TUPLE:|ERROR:|BUILTIN:)(\s+)(\S+))", ByGroups(Keyword, Text, NameClass), Push("slots")},
                {R"((MIXIN:|UNION:|INTERSECTION:)(\s+)(\S+))", ByGroups(Keyword, Text, NameClass)},
                {R"((PREDICATE:)(\s+)(\S+)(\s+<\s+)(\S+))", ByGroups(Keyword, Text, NameClass, Text, NameClass)},
                {R"((INSTANCE:)(\s+)(\S+)(\s+)(\S+))", ByGroups(Keyword, Text, NameClass, Text, NameClass)},
                {R"((SLOT:)(\s+)(\S+))", ByGroups(Keyword, Text, NameFunction)},
                {R"((SINGLETON:)(\s+)(\S+))", ByGroups(Keyword, Text, NameClass)},
                {R"(SINGLETONS:)", Keyword, Push("classes")},
                {R"((CONSTANT:|SYMBOL:|MAIN:|HELP:)(\s+)(\S+))", ByGroups(Keyword, Text, NameFunction)},
                {R"(SYMBOLS:\s)", Keyword, Push("words")},
                {R"(SYNTAX:\s)", Keyword},
                {R"(ALIEN:\s)", Keyword},
                {R"((STRUCT:)(\s+)(\S+))", ByGroups(Keyword, Text, NameClass)},
                {R"((FUNCTION:)(\s+\S+\s+)(\S+)(\s+\(\s+[^)]+\)\s))", ByGroups(KeywordNamespace, Text, NameFunction, Text)},
                {R"((FUNCTION-ALIAS:)(\s+)(\S+)(\s+\S+\s+)(\S+)(\s+\(\s+[^)]+\)\s))", ByGroups(KeywordNamespace, Text, NameFunction, Text, NameFunction, Text)},
                {R"((?:<PRIVATE|PRIVATE>)\s)", KeywordNamespace},
                // This rule and the block comment's below look for their
                // closing text once before they begin: failing, the greedy
                // blanks and the lazy body would try every way to share a
                // run of blanks, and read the rest of the text for each.
                {R"("""(?=\s(?:.|\n)*?\s""")\s+(?:.|\n)*?\s+""")", LiteralString},
                {R"("(?:\\\\|\\"|[^"])*")", LiteralString},
                {R"(\S+"\s+(?:\\\\|\\"|[^"])*")", LiteralString},
                {R"(CHAR:\s+(?:\\[\\abfnrstv]|[^\\]\S*)\s)", LiteralStringChar},
                {R"(!\s+.*$)", Comment},
                {R"(#!\s+.*$)", Comment},
                {R"(/\*(?=\s(?:.|\n)*?\s\*/\s)\s+(?:.|\n)*?\s\*/\s)", Comment},
                {R"([tf]\s)", NameConstant},
                {R"([\\$]\s+\S+)", NameConstant},
                {R"(M\\\s+\S+\s+\S+)", NameConstant},
                {R"([+-]?(?:[\d,]*\d)?\.(?:\d([\d,]*\d)?)?(?:[eE][+-]?\d+)?\s)", LiteralNumber},
                {R"([+-]?\d(?:[\d,]*\d)?(?:[eE][+-]?\d+)?\s)", LiteralNumber},
                {R"(0x[a-fA-F\d](?:[a-fA-F\d,]*[a-fA-F\d])?(?:p\d([\d,]*\d)?)?\s)", LiteralNumber},
                {R"(NAN:\s+[a-fA-F\d](?:[a-fA-F\d,]*[a-fA-F\d])?(?:p\d([\d,]*\d)?)?\s)", LiteralNumber},
                {R"(0b[01]+\s)", LiteralNumberBin},
                {R"(0o[0-7]+\s)", LiteralNumberOct},
                {R"((?:\d([\d,]*\d)?)?\+\d(?:[\d,]*\d)?/\d(?:[\d,]*\d)?\s)", LiteralNumber},
                {R"((?:\-\d([\d,]*\d)?)?\-\d(?:[\d,]*\d)?/\d(?:[\d,]*\d)?\s)", LiteralNumber},
                {R"((?:deprecated|final|foldable|flushable|inline|recursive)\s)", Keyword},
                {Words("", R"(\s)", factorKernel), NameBuiltin},
                {Words("", R"(\s)", factorAssocs), NameBuiltin},
                {Words("", R"(\s)", factorCombinators), NameBuiltin},
                {Words("", R"(\s)", factorMath), NameBuiltin},
                {Words("", R"(\s)", factorSequences), NameBuiltin},
                {Words("", R"(\s)", factorNamespaces), NameBuiltin},
                {Words("", R"(\s)", factorArrays), NameBuiltin},
                {Words("", R"(\s)", factorIO), NameBuiltin},
                {Words("", R"(\s)", factorStrings), NameBuiltin},
                {Words("", R"(\s)", factorVectors), NameBuiltin},
                {Words("", R"(\s)", factorContinuations), NameBuiltin},
                {R"(\S+)", Text},
            }},
            {"stackeffect", {
                {R"(\s+)", Text},
                {R"(\(\s+)", NameFunction, Push("stackeffect")},
                {R"(\)\s)", NameFunction, Pop(1)},
                {R"(--\s)", NameFunction},
                {R"(\S+)", NameVariable},
            }},
            {"slots", {
                {R"(\s+)", Text},
                {R"(;\s)", Keyword, Pop(1)},
                {R"((\{\s+)(\S+)(\s+[^}]+\s+\}\s))", ByGroups(Text, NameVariable, Text)},
                {R"(\S+)", NameVariable},
            }},
            {"vocabs", {
                {R"(\s+)", Text},
                {R"(;\s)", Keyword, Pop(1)},
                {R"(\S+)", NameNamespace},
            }},
            {"classes", {
                {R"(\s+)", Text},
                {R"(;\s)", Keyword, Pop(1)},
                {R"(\S+)", NameClass},
            }},
            {"words", {
                {R"(\s+)", Text},
                {R"(;\s)", Keyword, Pop(1)},
                {R"(\S+)", NameFunction},
            }},
        };
      }));
}

}  // namespace tintel::lexers::f
