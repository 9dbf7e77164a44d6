/*
 * Tokenises Swift source with a table of states, each an ordered list of regular expressions in
 * which the first match wins. Lexing starts in root, which pulls in the keywords rules ahead of
 * the built-in names and pushes a state for comments, strings, import lines and # directives.
 * Block comments and interpolation brackets push their own state again, so they nest. Several
 * states include root, which lets ordinary code appear inside them. The word arrays are constants
 * the rules read, and initSwift must run before the Swift pointer is of use.
 */
#include "lexers/s/s.h"
#include "tintel/tintel.h"

namespace tintel::lexers::s {

// Null until initSwift stores the registered lexer here, so it must not be dereferenced earlier.
// The lexer is const, but the pointer itself can be reassigned.
const Lexer* Swift = nullptr;

namespace {

// Standard-library types and functions, key words, reserved words and
// attributes, declaring words; each in its order.
constexpr std::string_view swiftBuiltins[] = {  // 199
    "Array", "AutoreleasingUnsafeMutablePointer", "BidirectionalReverseView", "Bit", "Bool",
    "CFunctionPointer", "COpaquePointer", "CVaListPointer", "Character", "ClosedInterval",
    "CollectionOfOne", "ContiguousArray", "Dictionary", "DictionaryGenerator", "DictionaryIndex",
    "Double", "EmptyCollection", "EmptyGenerator", "EnumerateGenerator", "EnumerateSequence",
    "FilterCollectionView", "FilterCollectionViewIndex", "FilterGenerator", "FilterSequenceView",
    "Float", "Float80", "FloatingPointClassification", "GeneratorOf", "GeneratorOfOne",
    "GeneratorSequence", "HalfOpenInterval", "HeapBuffer", "HeapBufferStorage",
    "ImplicitlyUnwrappedOptional", "IndexingGenerator", "Int", "Int16", "Int32", "Int64", "Int8",
    "LazyBidirectionalCollection", "LazyForwardCollection", "LazyRandomAccessCollection",
    "LazySequence", "MapCollectionView", "MapSequenceGenerator", "MapSequenceView",
    "MirrorDisposition", "ObjectIdentifier", "OnHeap", "Optional", "PermutationGenerator",
    "QuickLookObject", "RandomAccessReverseView", "Range", "RangeGenerator", "RawByte", "Repeat",
    "ReverseBidirectionalIndex", "ReverseRandomAccessIndex", "SequenceOf", "SinkOf", "Slice",
    "StaticString", "StrideThrough", "StrideThroughGenerator", "StrideTo", "StrideToGenerator",
    "String", "UInt", "UInt16", "UInt32", "UInt64", "UInt8", "UTF16", "UTF32", "UTF8",
    "UnicodeDecodingResult", "UnicodeScalar", "Unmanaged", "UnsafeBufferPointer",
    "UnsafeBufferPointerGenerator", "UnsafeMutableBufferPointer", "UnsafeMutablePointer",
    "UnsafePointer", "Zip2", "ZipGenerator2", "AbsoluteValuable", "AnyObject",
    "ArrayLiteralConvertible", "BidirectionalIndexType", "BitwiseOperationsType",
    "BooleanLiteralConvertible", "BooleanType", "CVarArgType", "CollectionType", "Comparable",
    "DebugPrintable", "DictionaryLiteralConvertible", "Equatable",
    "ExtendedGraphemeClusterLiteralConvertible", "ExtensibleCollectionType",
    "FloatLiteralConvertible", "FloatingPointType", "ForwardIndexType", "GeneratorType", "Hashable",
    "IntegerArithmeticType", "IntegerLiteralConvertible", "IntegerType", "IntervalType",
    "MirrorType", "MutableCollectionType", "MutableSliceable", "NilLiteralConvertible",
    "OutputStreamType", "Printable", "RandomAccessIndexType", "RangeReplaceableCollectionType",
    "RawOptionSetType", "RawRepresentable", "Reflectable", "SequenceType", "SignedIntegerType",
    "SignedNumberType", "SinkType", "Sliceable", "Streamable", "Strideable",
    "StringInterpolationConvertible", "StringLiteralConvertible", "UnicodeCodecType",
    "UnicodeScalarLiteralConvertible", "UnsignedIntegerType", "_ArrayBufferType",
    "_BidirectionalIndexType", "_CocoaStringType", "_CollectionType", "_Comparable",
    "_ExtensibleCollectionType", "_ForwardIndexType", "_Incrementable", "_IntegerArithmeticType",
    "_IntegerType", "_ObjectiveCBridgeable", "_RandomAccessIndexType", "_RawOptionSetType",
    "_SequenceType", "_Sequence_Type", "_SignedIntegerType", "_SignedNumberType", "_Sliceable",
    "_Strideable", "_SwiftNSArrayRequiredOverridesType", "_SwiftNSArrayType", "_SwiftNSCopyingType",
    "_SwiftNSDictionaryRequiredOverridesType", "_SwiftNSDictionaryType", "_SwiftNSEnumeratorType",
    "_SwiftNSFastEnumerationType", "_SwiftNSStringRequiredOverridesType", "_SwiftNSStringType",
    "_UnsignedIntegerType", "C_ARGC", "C_ARGV", "Process", "Any", "AnyClass", "BooleanLiteralType",
    "CBool", "CChar", "CChar16", "CChar32", "CDouble", "CFloat", "CInt", "CLong", "CLongLong",
    "CShort", "CSignedChar", "CUnsignedInt", "CUnsignedLong", "CUnsignedShort", "CWideChar",
    "ExtendedGraphemeClusterType", "Float32", "Float64", "FloatLiteralType", "IntMax",
    "IntegerLiteralType", "StringLiteralType", "UIntMax", "UWord", "UnicodeScalarType", "Void",
    "Word", "NSErrorPointer", "NSObjectProtocol", "Selector",
};
// These get NameBuiltinPseudo, while the types above get NameBuiltin. The words lazy and prefix
// also stand in swiftReserved; root includes the keywords state before it tries this table, so
// both come out as KeywordReserved. The trailing \b makes an entry cover a whole word: on println,
// print fails at the boundary and the longer entry is taken.
constexpr std::string_view swiftBuiltinFunctions[] = {  // 75
    "abs", "advance", "alignof", "alignofValue", "assert", "assertionFailure", "contains", "count",
    "countElements", "debugPrint", "debugPrintln", "distance", "dropFirst", "dropLast", "dump",
    "enumerate", "equal", "extend", "fatalError", "filter", "find", "first", "getVaList", "indices",
    "insert", "isEmpty", "join", "last", "lazy", "lexicographicalCompare", "map", "max",
    "maxElement", "min", "minElement", "numericCast", "overlaps", "partition", "precondition",
    "preconditionFailure", "prefix", "print", "println", "reduce", "reflect", "removeAll",
    "removeAtIndex", "removeLast", "removeRange", "reverse", "sizeof", "sizeofValue", "sort",
    "sorted", "splice", "split", "startsWith", "stride", "strideof", "strideofValue", "suffix",
    "swap", "toDebugString", "toString", "transcode", "underestimateCount", "unsafeAddressOf",
    "unsafeBitCast", "unsafeDowncast", "withExtendedLifetime", "withUnsafeMutablePointer",
    "withUnsafeMutablePointers", "withUnsafePointer", "withUnsafePointers", "withVaList",
};
// #selector begins with a character that is not a word character, so the Words call has an empty
// prefix: a \b in front would demand a word character before the #. The \b at the end keeps "in"
// from matching the start of init or internal, which belong to swiftDeclarations.
constexpr std::string_view swiftKeywords[] = {  // 23
    "as", "break", "case", "catch", "continue", "default", "defer", "do", "else", "fallthrough",
    "for", "guard", "if", "in", "is", "repeat", "return", "#selector", "switch", "throw", "try",
    "where", "while",
};
// The entries with @ are matched whole because the keywords state comes before root's punctuation
// rule, which would take the @ alone. An attribute that is not listed, say @foo, does split that
// way, into Punctuation @ and Name foo. The bare @availability is the fallback for the rule just
// before this table, which takes the attribute and its bracketed arguments as one token.
constexpr std::string_view swiftReserved[] = {  // 41
    "associativity", "convenience", "dynamic", "didSet", "final", "get", "indirect", "infix",
    "inout", "lazy", "left", "mutating", "none", "nonmutating", "optional", "override", "postfix",
    "precedence", "prefix", "Protocol", "required", "rethrows", "right", "set", "throws", "Type",
    "unowned", "weak", "willSet", "@availability", "@autoclosure", "@noreturn",
    "@NSApplicationMain", "@NSCopying", "@NSManaged", "@objc", "@UIApplicationMain", "@IBAction",
    "@IBDesignable", "@IBInspectable", "@IBOutlet",
};
// Fallback for declaring words that the earlier rules did not pair with a name. "var x" is split
// into keyword, space and NameVariable before this table is tried, but in "var (a, b)" no name
// follows, so var is matched here. The import entry must stay behind the import rule, which also
// pushes module.
constexpr std::string_view swiftDeclarations[] = {  // 18
    "class", "deinit", "enum", "extension", "func", "import", "init", "internal", "let", "operator",
    "private", "protocol", "public", "static", "struct", "subscript", "typealias", "var",
};

}  // namespace

// Builds the lexer, hands it to the registry and keeps the pointer that Register returns. Calling
// it again would build another lexer and overwrite the pointer.
void initSwift(internal::Registry& r) {
  // The rules are passed as a function without captures, not as a finished table; the word arrays
  // it reads have static storage, so it can run after this call has returned. No EnsureNL is set:
  // a // comment on an unterminated last line still lexes, since comment-single needs the newline
  // only to pop.
  Swift = r.Register(MustNewLexer(
      Config{.Name = "Swift",
             .Aliases = {"swift"},
             .Filenames = {"*.swift"},
             .MimeTypes = {"text/x-swift"}},
      [] {
        return Rules{
            {"root", {
                {R"(\n)", Text},
                {R"(\s+)", Text},
                {R"(//)", CommentSingle, Push("comment-single")},
                {R"(/\*)", CommentMultiline, Push("comment-multi")},
                {R"(#(if|elseif|else|endif|available)\b)", CommentPreproc, Push("preproc")},
                Include("keywords"),
                {Words("", R"(\b)", swiftBuiltins), NameBuiltin},
                {Words("", R"(\b)", swiftBuiltinFunctions), NameBuiltinPseudo},
                {R"(\$\d+)", NameVariable},
                {R"(0b[01_]+)", LiteralNumberBin},
                {R"(0o[0-7_]+)", LiteralNumberOct},
                {R"(0x[0-9a-fA-F_]+)", LiteralNumberHex},
                {R"([0-9][0-9_]*(\.[0-9_]+[eE][+\-]?[0-9_]+|\.[0-9_]*|[eE][+\-]?[0-9_]+))",
                 LiteralNumberFloat},
                {R"([0-9][0-9_]*)", LiteralNumberInteger},
                {R"(")", LiteralString, Push("string")},
                {R"([(){}\[\].,:;=@#`?]|->|[<&?](?=\w)|(?<=\w)[>!?])", Punctuation},
                {R"([/=\-+!*%<>&|^?~]+)", Operator},
                {R"([a-zA-Z_]\w*)", Name},
            }},
            {"keywords", {
                {Words("", R"(\b)", swiftKeywords), Keyword},
                {R"(@availability\([^)]+\))", KeywordReserved},
                {Words("", R"(\b)", swiftReserved), KeywordReserved},
                {R"((as|dynamicType|false|is|nil|self|Self|super|true|__COLUMN__|__FILE__|__FUNCTION__|__LINE__|_|#(?:file|line|column|function))\b)", KeywordConstant},
                {R"(import\b)", KeywordDeclaration, Push("module")},
                {R"((class|enum|extension|struct|protocol)(\s+)([a-zA-Z_]\w*))",
                 ByGroups(KeywordDeclaration, Text, NameClass)},
                {R"((func)(\s+)([a-zA-Z_]\w*))", ByGroups(KeywordDeclaration, Text, NameFunction)},
                {R"((var|let)(\s+)([a-zA-Z_]\w*))", ByGroups(KeywordDeclaration, Text, NameVariable)},
                {Words("", R"(\b)", swiftDeclarations), KeywordDeclaration},
            }},
            {"comment", {
                {R"(:param: [a-zA-Z_]\w*|:returns?:|(FIXME|MARK|TODO):)", CommentSpecial},
            }},
            {"comment-single", {
                {R"(\n)", Text, Pop(1)},
                Include("comment"),
                {R"([^\n])", CommentSingle},
            }},
            {"comment-multi", {
                Include("comment"),
                {R"([^*/])", CommentMultiline},
                {R"(/\*)", CommentMultiline, Push()},
                {R"(\*/)", CommentMultiline, Pop(1)},
                {R"([*/])", CommentMultiline},
            }},
            {"module", {
                {R"(\n)", Text, Pop(1)},
                {R"([a-zA-Z_]\w*)", NameClass},
                Include("root"),
            }},
            {"preproc", {
                {R"(\n)", Text, Pop(1)},
                Include("keywords"),
                {R"([A-Za-z]\w*)", CommentPreproc},
                Include("root"),
            }},
            {"string", {
                {R"(\\\()", LiteralStringInterpol, Push("string-intp")},
                {R"(")", LiteralString, Pop(1)},
                {R"re(\\['"\\nrt]|\\x[0-9a-fA-F]{2}|\\[0-7]{1,3}|\\u[0-9a-fA-F]{4}|\\U[0-9a-fA-F]{8})re",
                 LiteralStringEscape},
                {R"re([^\\"]+)re", LiteralString},
                {R"(\\)", LiteralString},
            }},
            {"string-intp", {
                {R"(\()", LiteralStringInterpol, Push()},
                {R"(\))", LiteralStringInterpol, Pop(1)},
                Include("root"),
            }},
        };
      }));
}

}  // namespace tintel::lexers::s
