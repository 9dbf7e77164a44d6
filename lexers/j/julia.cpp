/*
 * Registers the Julia lexer, whose rules combine fixed word lists with patterns built around one
 * shared identifier pattern. initJulia joins that pattern into the name, macro and interpolation
 * rules, then hands the table to the lexer in a closure. Lexing starts in "root"; strings,
 * regexes, commands and block comments have states of their own, entered at the opening delimiter
 * and left at the closing one. Code inside $( ) goes back through the rules of "root", so strings
 * and interpolations can nest.
 */
#include <string>
#include <string_view>

#include "lexers/j/j.h"
#include "tintel/tintel.h"

namespace tintel::lexers::j {

const Lexer* Julia = nullptr;

namespace {

// Matched with a trailing \b, so else does not match at the start of elseif. The two-word entries
// hold exactly one space: "abstract type" is a Keyword, but with two spaces between the words
// abstract is read as a Name. Words such as in, isa, true and const are absent because rules of
// their own come earlier.
constexpr std::string_view juliaKeywords[] = {
    "function", "abstract type", "primitive type", "baremodule", "begin", "bitstype", "break",
    "catch", "ccall", "continue", "do", "else", "elseif", "end", "export", "finally", "for",
    "if", "import", "let", "macro", "module", "mutable", "quote", "return", "struct", "try",
    "using", "while",
};

// These are tried after the keywords and before the general name rule, which would otherwise take
// them as a Name. Only whole words count: Int128 is not cut into Int and 128, and Integers, which
// is not listed, falls through to Name.
constexpr std::string_view juliaTypes[] = {
    "ASCIIString", "AbstractArray", "AbstractChannel", "AbstractDict", "AbstractFloat",
    "AbstractMatrix", "AbstractRNG", "AbstractSparseArray", "AbstractSparseMatrix",
    "AbstractSparseVector", "AbstractString", "AbstractVecOrMat", "AbstractVector", "Any",
    "ArgumentError", "Array", "AssertionError", "Base64DecodePipe", "Base64EncodePipe",
    "Bidiagonal", "BigFloat", "BigInt", "BitArray", "BitMatrix", "BitVector", "Bool",
    "BoundsError", "Box", "BufferStream", "CapturedException", "CartesianIndex",
    "CartesianRange", "Cchar", "Cdouble", "Cfloat", "Channel", "Char", "Cint", "Cintmax_t",
    "Clong", "Clonglong", "ClusterManager", "Cmd", "Coff_t", "Colon", "Complex", "Complex128",
    "Complex32", "Complex64", "CompositeException", "Condition", "Cptrdiff_t", "Cshort",
    "Csize_t", "Cssize_t", "Cstring", "Cuchar", "Cuint", "Cuintmax_t", "Culong", "Culonglong",
    "Cushort", "Cwchar_t", "Cwstring", "DataType", "Date", "DateTime", "DenseArray",
    "DenseMatrix", "DenseVecOrMat", "DenseVector", "Diagonal", "Dict", "DimensionMismatch",
    "Dims", "DirectIndexString", "Display", "DivideError", "DomainError", "EOFError",
    "EachLine", "Enum", "Enumerate", "ErrorException", "Exception", "Expr", "Factorization",
    "FileMonitor", "FileOffset", "Filter", "Float16", "Float32", "Float64", "FloatRange",
    "Function", "GenSym", "GlobalRef", "GotoNode", "HTML", "Hermitian", "IO", "IOBuffer",
    "IOStream", "IPv4", "IPv6", "InexactError", "InitError", "Int", "Int128", "Int16",
    "Int32", "Int64", "Int8", "IntSet", "Integer", "InterruptException", "IntrinsicFunction",
    "InvalidStateException", "Irrational", "KeyError", "LabelNode", "LambdaStaticData",
    "LinSpace", "LineNumberNode", "LoadError", "LocalProcess", "LowerTriangular", "MIME",
    "Matrix", "MersenneTwister", "Method", "MethodError", "MethodTable", "Module", "NTuple",
    "NewvarNode", "NullException", "Nullable", "Number", "ObjectIdDict", "OrdinalRange",
    "OutOfMemoryError", "OverflowError", "Pair", "ParseError", "PartialQuickSort", "Pipe",
    "PollingFileWatcher", "ProcessExitedException", "ProcessGroup", "Ptr", "QuoteNode",
    "RandomDevice", "Range", "Rational", "RawFD", "ReadOnlyMemoryError", "Real",
    "ReentrantLock", "Ref", "Regex", "RegexMatch", "RemoteException", "RemoteRef",
    "RepString", "RevString", "RopeString", "RoundingMode", "SegmentationFault",
    "SerializationState", "Set", "SharedArray", "SharedMatrix", "SharedVector", "Signed",
    "SimpleVector", "SparseMatrixCSC", "StackOverflowError", "StatStruct", "StepRange",
    "StridedArray", "StridedMatrix", "StridedVecOrMat", "StridedVector", "SubArray",
    "SubString", "SymTridiagonal", "Symbol", "SymbolNode", "Symmetric", "SystemError",
    "TCPSocket", "Task", "Text", "TextDisplay", "Timer", "TopNode", "Tridiagonal", "Tuple",
    "Type", "TypeConstructor", "TypeError", "TypeName", "TypeVar", "UDPSocket", "UInt",
    "UInt128", "UInt16", "UInt32", "UInt64", "UInt8", "UTF16String", "UTF32String",
    "UTF8String", "UndefRefError", "UndefVarError", "UnicodeError", "UniformScaling", "Union",
    "UnitRange", "Unsigned", "UpperTriangular", "Val", "Vararg", "VecOrMat", "Vector",
    "VersionNumber", "Void", "WString", "WeakKeyDict", "WeakRef", "WorkerConfig", "Zip",
};

constexpr std::string_view juliaBuiltins[] = {
    "ARGS", "CPU_CORES", "C_NULL", "DevNull", "ENDIAN_BOM", "ENV", "I", "Inf", "Inf16",
    "Inf32", "Inf64", "InsertionSort", "JULIA_HOME", "LOAD_PATH", "MergeSort", "NaN", "NaN16",
    "NaN32", "NaN64", "OS_NAME", "QuickSort", "RoundDown", "RoundFromZero", "RoundNearest",
    "RoundNearestTiesAway", "RoundNearestTiesUp", "RoundToZero", "RoundUp", "STDERR", "STDIN",
    "STDOUT", "VERSION", "WORD_SIZE", "catalan", "e", "eu", "eulergamma", "golden", "im",
    "nothing", "pi", "γ", "π", "φ",
};

// Plain text, not patterns: the C++ string "\\=" stands for the two characters \=. They are
// matched without \b, which would fail between an operator and a space. Shorter entries stand
// before longer ones that begin with them, such as "=" before "==", so picking the longest is left
// to Words and not to this order.
constexpr std::string_view juliaOperators[] = {
    "=", ":=", "+=", "-=", "*=", "/=", "//=", ".//=", ".*=", "./=", "\\=", ".\\=", "^=",
    ".^=", "÷=", ".÷=", "%=", ".%=", "|=", "&=", "$=", "=>", "<<=", ">>=", ">>>=", "~", ".+=",
    ".-=", "?", "--", "-->", "||", "&&", ">", "<", ">=", "≥", "<=", "≤", "==", "===", "≡",
    "!=", "≠", "!==", "≢", ".>", ".<", ".>=", ".≥", ".<=", ".≤", ".==", ".!=", ".≠", ".=",
    ".!", "<:", ">:", "∈", "∉", "∋", "∌", "⊆", "⊈", "⊂", "⊄", "⊊", "|>", "<|", ":", "+", "-",
    ".+", ".-", "|", "∪", "$", "<<", ">>", ">>>", ".<<", ".>>", ".>>>", "*", "/", "./", "÷",
    ".÷", "%", "⋅", ".%", ".*", "\\", ".\\", "&", "∩", "//", ".//", "^", ".^", "::", ".", "+",
    "-", "!", "√", "∛", "∜",
};

// A name: ASCII letters, "_" and every code point from U+00A1 up, then
// digits too, then any number of "!".
constexpr std::string_view juliaName = R"((?:[a-zA-Z_¡-￿]|[𐀀-􏿿])(?:[a-zA-Z_0-9¡-￿]|[𐀀-􏿿])*!*)";

}  // namespace

// The quoted states take text one character at a time with ".|\s", so the closing delimiter is
// tried again at every position; the \s lets them cross a line end, as DotAll is not set here. In
// the two string states escapes come before interpolation, which keeps \$x from being
// interpolated. In "$(f(1))" the $( enters "in-intp", the inner ( pushes it again, and the two )
// pop back to the string. Block comments nest the same way: each inner "#=" needs its own "=#".
void initJulia(internal::Registry& r) {
  // Joining with + needs a std::string, since a view cannot be added to a literal. The pattern has
  // only non-capturing groups, so in the name rules group 1 is the name and group 2 the quote, as
  // ByGroups expects; a capturing group added to it would shift them.
  const std::string name(juliaName);
  // Covers the bare form only, and a trailing ! belongs to the name, so "$x!" interpolates x!. The
  // form with parentheses has a rule of its own.
  const std::string juliaInterpolation = R"(\$)" + name;
  // Order settles several clashes. "#=" comes before "#", or a block comment would stop at its
  // line end; """ comes before ", or it would read as an empty string and a new opening quote. The
  // name rule takes a directly following ' as an Operator, so in [x','a'] the text ',' is not
  // mistaken for a character literal. Numbers with underscores come before plain ones, which keeps
  // 1_000 from splitting into 1 and _000. The provider captures by value because both strings are
  // gone once this function returns.
  Julia = r.Register(MustNewLexer(
      Config{.Name = "Julia",
             .Aliases = {"julia", "jl"},
             .Filenames = {"*.jl"},
             .MimeTypes = {"text/x-julia", "application/x-julia"}},
      [=] { return Rules{
          {"root", {
              {R"(\n)", Text},
              {R"([^\S\n]+)", Text},
              {R"(#=)", CommentMultiline, Push("blockcomment")},
              {R"(#.*$)", Comment},
              {R"([\[\]{}(),;])", Punctuation},
              {R"(in\b)", KeywordPseudo},
              {R"(isa\b)", KeywordPseudo},
              {R"((true|false)\b)", KeywordConstant},
              {R"((local|global|const)\b)", KeywordDeclaration},
              {Words("", R"(\b)", juliaKeywords), Keyword},
              {Words("", R"(\b)", juliaTypes), KeywordType},
              {Words("", R"(\b)", juliaBuiltins), NameBuiltin},
              {Words("", "", juliaOperators), Operator},
              {R"('(\\.|\\[0-7]{1,3}|\\x[a-fA-F0-9]{1,3}|\\u[a-fA-F0-9]{1,4}|\\U[a-fA-F0-9]{1,6}|[^\\\'\n])')", LiteralStringChar},
              {R"((?<=[.\w)\]])\'+)", Operator},
              {R"(""")", LiteralString, Push("tqstring")},
              {R"(")", LiteralString, Push("string")},
              {R"(r""")", LiteralStringRegex, Push("tqregex")},
              {R"(r")", LiteralStringRegex, Push("regex")},
              {R"(`)", LiteralStringBacktick, Push("command")},
              {"(" + name + ")(')?", ByGroups(Name, Operator)},
              {"(@" + name + ")(')?", ByGroups(NameDecorator, Operator)},
              {R"((\d+(_\d+)+\.\d*|\d*\.\d+(_\d+)+)([eEf][+-]?[0-9]+)?)", LiteralNumberFloat},
              {R"((\d+\.\d*|\d*\.\d+)([eEf][+-]?[0-9]+)?)", LiteralNumberFloat},
              {R"(\d+(_\d+)+[eEf][+-]?[0-9]+)", LiteralNumberFloat},
              {R"(\d+[eEf][+-]?[0-9]+)", LiteralNumberFloat},
              {R"(0b[01]+(_[01]+)+)", LiteralNumberBin},
              {R"(0b[01]+)", LiteralNumberBin},
              {R"(0o[0-7]+(_[0-7]+)+)", LiteralNumberOct},
              {R"(0o[0-7]+)", LiteralNumberOct},
              {R"(0x[a-fA-F0-9]+(_[a-fA-F0-9]+)+)", LiteralNumberHex},
              {R"(0x[a-fA-F0-9]+)", LiteralNumberHex},
              {R"(\d+(_\d+)+)", LiteralNumberInteger},
              {R"(\d+)", LiteralNumberInteger},
          }},
          {"blockcomment", {
              {R"([^=#])", CommentMultiline},
              {R"(#=)", CommentMultiline, Push()},
              {R"(=#)", CommentMultiline, Pop(1)},
              {R"([=#])", CommentMultiline},
          }},
          {"string", {
              {R"(")", LiteralString, Pop(1)},
              {R"(\\([\\"\'$nrbtfav]|(x|u|U)[a-fA-F0-9]+|\d+))", LiteralStringEscape},
              {juliaInterpolation, LiteralStringInterpol},
              {R"((\$)(\())", ByGroups(LiteralStringInterpol, Punctuation), Push("in-intp")},
              {R"(%[-#0 +]*([0-9]+|[*])?(\.([0-9]+|[*]))?[hlL]?[E-GXc-giorsux%])", LiteralStringInterpol},
              {R"(.|\s)", LiteralString},
          }},
          {"tqstring", {
              {R"(""")", LiteralString, Pop(1)},
              {R"(\\([\\"\'$nrbtfav]|(x|u|U)[a-fA-F0-9]+|\d+))", LiteralStringEscape},
              {juliaInterpolation, LiteralStringInterpol},
              {R"((\$)(\())", ByGroups(LiteralStringInterpol, Punctuation), Push("in-intp")},
              {R"(.|\s)", LiteralString},
          }},
          {"regex", {
              {R"(")", LiteralStringRegex, Pop(1)},
              {R"(\\")", LiteralStringRegex},
              {R"(.|\s)", LiteralStringRegex},
          }},
          {"tqregex", {
              {R"(""")", LiteralStringRegex, Pop(1)},
              {R"(.|\s)", LiteralStringRegex},
          }},
          {"command", {
              {R"(`)", LiteralStringBacktick, Pop(1)},
              {juliaInterpolation, LiteralStringInterpol},
              {R"((\$)(\())", ByGroups(LiteralStringInterpol, Punctuation), Push("in-intp")},
              {R"(.|\s)", LiteralStringBacktick},
          }},
          {"in-intp", {
              {R"(\()", Punctuation, Push()},
              {R"(\))", Punctuation, Pop(1)},
              Include("root"),
          }},
      }; }));
}

}  // namespace tintel::lexers::j
