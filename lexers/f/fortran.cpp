/*
 * Builds the Fortran lexer out of three word lists and four rule states, and exports it through a
 * pointer that stays null until initFortran runs. The lists reach the table through Words, with a
 * word boundary in front and optional white space plus a boundary behind. No rule pushes a state:
 * the lexer stays in root, which includes the other three. Comments and strings are tried before
 * words, so a keyword inside a matched comment or string stays part of it.
 */
#include <string_view>

#include "lexers/f/f.h"
#include "tintel/tintel.h"

namespace tintel::lexers::f {

const Lexer* Fortran = nullptr;

namespace {

// Matched case-insensitively, like every rule of the lexer.
constexpr std::string_view fortranKeywords[] = {
    "ABSTRACT", "ACCEPT", "ALL", "ALLSTOP", "ALLOCATABLE", "ALLOCATE", "ARRAY", "ASSIGN",
    "ASSOCIATE", "ASYNCHRONOUS", "BACKSPACE", "BIND", "BLOCK", "BLOCKDATA", "BYTE", "CALL", "CASE",
    "CLASS", "CLOSE", "CODIMENSION", "COMMON", "CONCURRRENT", "CONTIGUOUS", "CONTAINS", "CONTINUE",
    "CRITICAL", "CYCLE", "DATA", "DEALLOCATE", "DECODE", "DEFERRED", "DIMENSION", "DO", "ELEMENTAL",
    "ELSE", "ENCODE", "END", "ENTRY", "ENUM", "ENUMERATOR", "EQUIVALENCE", "EXIT", "EXTENDS",
    "EXTERNAL", "EXTRINSIC", "FILE", "FINAL", "FORALL", "FORMAT", "FUNCTION", "GENERIC", "GOTO",
    "IF", "IMAGES", "IMPLICIT", "IMPORT", "IMPURE", "INCLUDE", "INQUIRE", "INTENT", "INTERFACE",
    "INTRINSIC", "IS", "LOCK", "MEMORY", "MODULE", "NAMELIST", "NULLIFY", "NONE", "NON_INTRINSIC",
    "NON_OVERRIDABLE", "NOPASS", "OPEN", "OPTIONAL", "OPTIONS", "PARAMETER", "PASS", "PAUSE",
    "POINTER", "PRINT", "PRIVATE", "PROGRAM", "PROCEDURE", "PROTECTED", "PUBLIC", "PURE", "READ",
    "RECURSIVE", "RESULT", "RETURN", "REWIND", "SAVE", "SELECT", "SEQUENCE", "STOP", "SUBMODULE",
    "SUBROUTINE", "SYNC", "SYNCALL", "SYNCIMAGES", "SYNCMEMORY", "TARGET", "THEN", "TYPE", "UNLOCK",
    "USE", "VALUE", "VOLATILE", "WHERE", "WRITE", "WHILE",
};

// The boundary behind each word keeps the C kinds apart: "C_INT" cannot match the start of
// "C_INT8_T", since no boundary lies between "T" and "8". "DOUBLE PRECISION" is one token only
// when written with a single space. "REAL", "COMPLEX" and "LOGICAL" are in fortranIntrinsics as
// well and count as types, because "core" tries this list first.
constexpr std::string_view fortranTypes[] = {
    "CHARACTER", "COMPLEX", "DOUBLE PRECISION", "DOUBLE COMPLEX", "INTEGER", "LOGICAL", "REAL",
    "C_INT", "C_SHORT", "C_LONG", "C_LONG_LONG", "C_SIGNED_CHAR", "C_SIZE_T", "C_INT8_T",
    "C_INT16_T", "C_INT32_T", "C_INT64_T", "C_INT_LEAST8_T", "C_INT_LEAST16_T", "C_INT_LEAST32_T",
    "C_INT_LEAST64_T", "C_INT_FAST8_T", "C_INT_FAST16_T", "C_INT_FAST32_T", "C_INT_FAST64_T",
    "C_INTMAX_T", "C_INTPTR_T", "C_FLOAT", "C_DOUBLE", "C_LONG_DOUBLE", "C_FLOAT_COMPLEX",
    "C_DOUBLE_COMPLEX", "C_LONG_DOUBLE_COMPLEX", "C_BOOL", "C_CHAR", "C_PTR", "C_FUNPTR",
};

// Tried last in "core", so an entry shared with an earlier list has no effect: "All" and "Exit"
// are found as keywords and "Real" as a type. The mixed case is for the reader alone, as matching
// ignores it. A name missing here falls to the plain name rule in root.
constexpr std::string_view fortranIntrinsics[] = {
    "Abort", "Abs", "Access", "AChar", "ACos", "ACosH", "AdjustL", "AdjustR", "AImag", "AInt",
    "Alarm", "All", "Allocated", "ALog", "AMax", "AMin", "AMod", "And", "ANInt", "Any", "ASin",
    "ASinH", "Associated", "ATan", "ATanH", "Atomic_Define", "Atomic_Ref", "BesJ", "BesJN",
    "Bessel_J0", "Bessel_J1", "Bessel_JN", "Bessel_Y0", "Bessel_Y1", "Bessel_YN", "BesY", "BesYN",
    "BGE", "BGT", "BLE", "BLT", "Bit_Size", "BTest", "CAbs", "CCos", "Ceiling", "CExp", "Char",
    "ChDir", "ChMod", "CLog", "Cmplx", "Command_Argument_Count", "Complex", "Conjg", "Cos", "CosH",
    "Count", "CPU_Time", "CShift", "CSin", "CSqRt", "CTime", "C_Loc", "C_Associated", "C_Null_Ptr",
    "C_Null_Funptr", "C_F_Pointer", "C_F_ProcPointer", "C_Null_Char", "C_Alert", "C_Backspace",
    "C_Form_Feed", "C_FunLoc", "C_Sizeof", "C_New_Line", "C_Carriage_Return", "C_Horizontal_Tab",
    "C_Vertical_Tab", "DAbs", "DACos", "DASin", "DATan", "Date_and_Time", "DbesJ", "DbesJN",
    "DbesY", "DbesYN", "Dble", "DCos", "DCosH", "DDiM", "DErF", "DErFC", "DExp", "Digits", "DiM",
    "DInt", "DLog", "DMax", "DMin", "DMod", "DNInt", "Dot_Product", "DProd", "DSign", "DSinH",
    "DShiftL", "DShiftR", "DSin", "DSqRt", "DTanH", "DTan", "DTime", "EOShift", "Epsilon", "ErF",
    "ErFC", "ErFC_Scaled", "ETime", "Execute_Command_Line", "Exit", "Exp", "Exponent",
    "Extends_Type_Of", "FDate", "FGet", "FGetC", "FindLoc", "Float", "Floor", "Flush", "FNum",
    "FPutC", "FPut", "Fraction", "FSeek", "FStat", "FTell", "Gamma", "GError", "GetArg",
    "Get_Command", "Get_Command_Argument", "Get_Environment_Variable", "GetCWD", "GetEnv", "GetGId",
    "GetLog", "GetPId", "GetUId", "GMTime", "HostNm", "Huge", "Hypot", "IAbs", "IAChar", "IAll",
    "IAnd", "IAny", "IArgC", "IBClr", "IBits", "IBSet", "IChar", "IDate", "IDiM", "IDInt", "IDNInt",
    "IEOr", "IErrNo", "IFix", "Imag", "ImagPart", "Image_Index", "Index", "Int", "IOr", "IParity",
    "IRand", "IsaTty", "IShft", "IShftC", "ISign", "Iso_C_Binding", "Is_Contiguous",
    "Is_Iostat_End", "Is_Iostat_Eor", "ITime", "Kill", "Kind", "LBound", "LCoBound", "Len",
    "Len_Trim", "LGe", "LGt", "Link", "LLe", "LLt", "LnBlnk", "Loc", "Log", "Log_Gamma", "Logical",
    "Long", "LShift", "LStat", "LTime", "MaskL", "MaskR", "MatMul", "Max", "MaxExponent", "MaxLoc",
    "MaxVal", "MClock", "Merge", "Merge_Bits", "Move_Alloc", "Min", "MinExponent", "MinLoc",
    "MinVal", "Mod", "Modulo", "MvBits", "Nearest", "New_Line", "NInt", "Norm2", "Not", "Null",
    "Num_Images", "Or", "Pack", "Parity", "PError", "Precision", "Present", "Product", "Radix",
    "Rand", "Random_Number", "Random_Seed", "Range", "Real", "RealPart", "Rename", "Repeat",
    "Reshape", "RRSpacing", "RShift", "Same_Type_As", "Scale", "Scan", "Second",
    "Selected_Char_Kind", "Selected_Int_Kind", "Selected_Real_Kind", "Set_Exponent", "Shape",
    "ShiftA", "ShiftL", "ShiftR", "Short", "Sign", "Signal", "SinH", "Sin", "Sleep", "Sngl",
    "Spacing", "Spread", "SqRt", "SRand", "Stat", "Storage_Size", "Sum", "SymLnk", "System",
    "System_Clock", "Tan", "TanH", "Time", "This_Image", "Tiny", "TrailZ", "Transfer", "Transpose",
    "Trim", "TtyNam", "UBound", "UCoBound", "UMask", "Unlink", "Unpack", "Verify", "XOr", "ZAbs",
    "ZCos", "ZExp", "ZLog", "ZSin", "ZSqRt",
};

}  // namespace

void initFortran(internal::Registry& r) {
  // CaseInsensitive matters beyond the word lists: the name rule and the kind suffixes are written
  // with "a-z" only, so without it "Total" would not match as a name.
  Fortran = r.Register(MustNewLexer(
      Config{.Name = "Fortran",
             .Aliases = {"fortran"},
             .Filenames = {"*.f03", "*.f90", "*.F03", "*.F90"},
             .MimeTypes = {"text/x-fortran"},
             .CaseInsensitive = true},
      [] {
        // "core" must precede the name rule, which would take every keyword as a name. Inside
        // "core", "::" and the dotted words precede the punctuation class, which would split
        // ".eq." into dot, name and dot. For "INTEGER x" the suffix draws the space into the type
        // token; for "INTEGER :: x" no boundary follows the space, so the token ends at "R". In
        // "nums", "3.14_dp" fails the integer rule at its point and becomes one float with its
        // kind. The double-quoted rule needs the "re" delimiter, because its '(?s)"' would end a
        // plain raw string.
        return Rules{
            {"root", {
                {R"(^#.*\n)", CommentPreproc},
                {R"(!.*\n)", Comment},
                Include("strings"),
                Include("core"),
                {R"([a-z][\w$]*)", Name},
                Include("nums"),
                {R"([\s]+)", Text},
            }},
            {"core", {
                {Words(R"(\b)", R"(\s*\b)", fortranKeywords), Keyword},
                {Words(R"(\b)", R"(\s*\b)", fortranTypes), KeywordType},
                {R"((\*\*|\*|\+|-|\/|<|>|<=|>=|==|\/=|=))", Operator},
                {R"((::))", KeywordDeclaration},
                {R"(\.(true|false)\.)", NameBuiltin},
                {R"(\.(eq|ne|lt|le|gt|ge|not|and|or|eqv|neqv)\.)", OperatorWord},
                {R"([()\[\],:&%;.])", Punctuation},
                {Words(R"(\b)", R"(\s*\b)", fortranIntrinsics), NameBuiltin},
            }},
            {"strings", {
                {R"re((?s)"(\\\\|\\[0-7]+|\\.|[^"\\])*")re", LiteralStringDouble},
                {R"((?s)'(\\\\|\\[0-7]+|\\.|[^'\\])*')", LiteralStringSingle},
            }},
            {"nums", {
                {R"(\d+(?![.e])(_[a-z]\w+)?)", LiteralNumberInteger},
                {R"([+-]?\d*\.\d+([ed][-+]?\d+)?(_[a-z]\w+)?)", LiteralNumberFloat},
                {R"([+-]?\d+\.\d*([ed][-+]?\d+)?(_[a-z]\w+)?)", LiteralNumberFloat},
            }},
        };
      }));
}

}  // namespace tintel::lexers::f
