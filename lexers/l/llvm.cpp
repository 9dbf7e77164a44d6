/*
 * Builds and registers the LLVM assembly lexer. The root state pulls in white space and comments
 * first, then tries labels, then the word lists, and only then the sigil names, strings, numbers
 * and punctuation. The two word arrays are turned into patterns by Words when the rules are built,
 * with a closing word boundary for keywords and none for types. No rule pushes or pops a state, so
 * every token is decided in root by its own text.
 */
#include <string_view>

#include "lexers/l/l.h"
#include "tintel/tintel.h"

namespace tintel::lexers::l {

// Null until initLlvm has run.
const Lexer* Llvm = nullptr;

namespace {

// The order of the entries does not matter, because the pattern ends in \b. On "linkonce_odr" the
// shorter "linkonce" fails, as the underscore is a word character, and the longer entry is found.
// The one-letter entries "c" and "x" take those letters before the string and punctuation rules in
// root can.
constexpr std::string_view llvmKeywords[] = {
    "begin", "end", "true", "false", "declare", "define", "global", "constant", "private",
    "linker_private", "internal", "available_externally", "linkonce", "linkonce_odr", "weak",
    "weak_odr", "appending", "dllimport", "dllexport", "common", "default", "hidden", "protected",
    "extern_weak", "external", "thread_local", "zeroinitializer", "undef", "null", "to", "tail",
    "target", "triple", "datalayout", "volatile", "nuw", "nsw", "nnan", "ninf", "nsz", "arcp",
    "fast", "exact", "inbounds", "align", "addrspace", "section", "alias", "module", "asm",
    "sideeffect", "gc", "dbg", "linker_private_weak", "attributes", "blockaddress", "initialexec",
    "localdynamic", "localexec", "prefix", "unnamed_addr", "ccc", "fastcc", "coldcc",
    "x86_stdcallcc", "x86_fastcallcc", "arm_apcscc", "arm_aapcscc", "arm_aapcs_vfpcc", "ptx_device",
    "ptx_kernel", "intel_ocl_bicc", "msp430_intrcc", "spir_func", "spir_kernel", "x86_64_sysvcc",
    "x86_64_win64cc", "x86_thiscallcc", "cc", "c", "signext", "zeroext", "inreg", "sret",
    "nounwind", "noreturn", "noalias", "nocapture", "byval", "nest", "readnone", "readonly",
    "inlinehint", "noinline", "alwaysinline", "optsize", "ssp", "sspreq", "noredzone",
    "noimplicitfloat", "naked", "builtin", "cold", "nobuiltin", "noduplicate", "nonlazybind",
    "optnone", "returns_twice", "sanitize_address", "sanitize_memory", "sanitize_thread",
    "sspstrong", "uwtable", "returned", "type", "opaque", "eq", "ne", "slt", "sgt", "sle", "sge",
    "ult", "ugt", "ule", "uge", "oeq", "one", "olt", "ogt", "ole", "oge", "ord", "uno", "ueq",
    "une", "x", "acq_rel", "acquire", "alignstack", "atomic", "catch", "cleanup", "filter",
    "inteldialect", "max", "min", "monotonic", "nand", "personality", "release", "seq_cst",
    "singlethread", "umax", "umin", "unordered", "xchg", "add", "fadd", "sub", "fsub", "mul",
    "fmul", "udiv", "sdiv", "fdiv", "urem", "srem", "frem", "shl", "lshr", "ashr", "and", "or",
    "xor", "icmp", "fcmp", "phi", "call", "trunc", "zext", "sext", "fptrunc", "fpext", "uitofp",
    "sitofp", "fptoui", "fptosi", "inttoptr", "ptrtoint", "bitcast", "addrspacecast", "select",
    "va_arg", "ret", "br", "switch", "invoke", "unwind", "unreachable", "indirectbr", "landingpad",
    "resume", "malloc", "alloca", "free", "load", "store", "getelementptr", "extractelement",
    "insertelement", "shufflevector", "getresult", "extractvalue", "insertvalue", "atomicrmw",
    "cmpxchg", "fence", "allocsize", "amdgpu_cs", "amdgpu_gs", "amdgpu_kernel", "amdgpu_ps",
    "amdgpu_vs", "any", "anyregcc", "argmemonly", "avr_intrcc", "avr_signalcc", "caller",
    "catchpad", "catchret", "catchswitch", "cleanuppad", "cleanupret", "comdat", "convergent",
    "cxx_fast_tlscc", "deplibs", "dereferenceable", "dereferenceable_or_null", "distinct",
    "exactmatch", "externally_initialized", "from", "ghccc", "hhvm_ccc", "hhvmcc", "ifunc",
    "inaccessiblemem_or_argmemonly", "inaccessiblememonly", "inalloca", "jumptable", "largest",
    "local_unnamed_addr", "minsize", "musttail", "noduplicates", "none", "nonnull", "norecurse",
    "notail", "preserve_allcc", "preserve_mostcc", "prologue", "safestack", "samesize",
    "source_filename", "swiftcc", "swifterror", "swiftself", "webkit_jscc", "within", "writeonly",
    "x86_intrcc", "x86_vectorcallcc",
};

// These are matched without a closing boundary, so "floaty" yields "float" and leaves the y. No
// entry is the beginning of another, which keeps their order irrelevant; a new one that breaks
// this would make it count. "x86_fp80" gets here because the keyword "x" fails its boundary before
// the 8.
constexpr std::string_view llvmTypes[] = {
    "void", "half", "float", "double", "x86_fp80", "fp128", "ppc_fp128", "label", "metadata",
    "token",
};

}  // namespace

void initLlvm(internal::Registry& r) {
  Llvm = r.Register(MustNewLexer(
      Config{.Name = "LLVM", .Aliases = {"llvm"}, .Filenames = {"*.ll"}, .MimeTypes = {"text/x-llvm"}},
      [] {
        // The label rule stands ahead of the keywords because a label may be spelled like one:
        // "define :" is a label, "define i32" is not. Hex comes before decimal, or "0x1F" would
        // stop after the 0. The rules for "!" names and numbers precede the punctuation, which
        // then gets the bare "!" of "!{". The comment rule needs a closing line break.
        return Rules{
            {"root", {
                Include("whitespace"),
                {R"(([-a-zA-Z$._][\w\-$.]*|"[^"]*?")\s*:)", NameLabel},
                Include("keyword"),
                {R"(%([-a-zA-Z$._][\w\-$.]*|"[^"]*?"))", NameVariable},
                {R"(@([-a-zA-Z$._][\w\-$.]*|"[^"]*?"))", NameVariableGlobal},
                {R"(%\d+)", NameVariableAnonymous},
                {R"(@\d+)", NameVariableGlobal},
                {R"(#\d+)", NameVariableGlobal},
                {R"(!([-a-zA-Z$._][\w\-$.]*|"[^"]*?"))", NameVariable},
                {R"(!\d+)", NameVariableAnonymous},
                {R"(c?"[^"]*?")", LiteralString},
                {R"(0[xX][a-fA-F0-9]+)", LiteralNumber},
                {R"(-?\d+(?:[.]\d+)?(?:[eE][-+]?\d+(?:[.]\d+)?)?)", LiteralNumber},
                {R"([=<>{}\[\]()*.,!]|x\b)", Punctuation},
            }},
            {"whitespace", {
                {R"((\n|\s)+)", Text},
                {R"(;.*?\n)", Comment},
            }},
            {"keyword", {
                {Words("", R"(\b)", llvmKeywords), Keyword},
                {Words("", "", llvmTypes), KeywordType},
                {R"(i[1-9]\d*)", Keyword},
            }},
        };
      }));
}

}  // namespace tintel::lexers::l
