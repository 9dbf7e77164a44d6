/*
 * Registers a lexer for GLSL shader source that works in a single state, "root", with no pushes or
 * pops. Every token therefore depends on the order of the rules alone: comments come before
 * operators, longer number forms before shorter ones, and the two word lists before the general
 * name rule. Both lists give Keyword.
 */
#include <string_view>

#include "lexers/g/g.h"
#include "tintel/tintel.h"

namespace tintel::lexers::g {

// Null until initGLSL has registered the lexer.
const Lexer* GLSL = nullptr;

namespace {

// Matched as whole words: "vec3" is a Keyword, but "vec3x" fails the closing word boundary and
// falls through to Name.
constexpr std::string_view glslKeywords[] = {
    "attribute", "const", "uniform", "varying", "centroid", "break", "continue", "do", "for",
    "while", "if", "else", "in", "out", "inout", "float", "int", "void", "bool", "true", "false",
    "invariant", "discard", "return", "mat2", "mat3", "mat4", "mat2x2", "mat3x2", "mat4x2",
    "mat2x3", "mat3x3", "mat4x3", "mat2x4", "mat3x4", "mat4x4", "vec2", "vec3", "vec4", "ivec2",
    "ivec3", "ivec4", "bvec2", "bvec3", "bvec4", "sampler1D", "sampler2D", "sampler3D",
    "samplerCube", "sampler1DShadow", "sampler2DShadow", "struct",
};

// Reserved for future use.
constexpr std::string_view glslReserved[] = {
    "asm", "class", "union", "enum", "typedef", "template", "this", "packed", "goto", "switch",
    "default", "inline", "noinline", "volatile", "public", "static", "extern", "external",
    "interface", "long", "short", "double", "half", "fixed", "unsigned", "lowp", "mediump",
    "highp", "precision", "input", "output", "hvec2", "hvec3", "hvec4", "dvec2", "dvec3", "dvec4",
    "fvec2", "fvec3", "fvec4", "sampler2DRect", "sampler3DRect", "sampler2DRectShadow", "sizeof",
    "cast", "namespace", "using",
};

}  // namespace

void initGLSL(internal::Registry& r) {
  GLSL = r.Register(MustNewLexer(
      Config{.Name = "GLSL",
             .Aliases = {"glsl"},
             .Filenames = {"*.vert", "*.frag", "*.geo"},
             .MimeTypes = {"text/x-glslsrc"}},
      [] {
        // Comments precede operators because "/" alone is an operator. Hex precedes octal, or
        // "0x1F" would split after the "0"; a lone "0" counts as octal. Signs are taken by the
        // operator rule first, so "-1.5" gives Operator "-" and then the float "1.5". The "." rule
        // follows the floats, which keeps ".5" whole while "v.xy" still splits at the dot. A
        // preprocessor line starting with "#" is one token to its end, including a "defined" in
        // it.
        return Rules{
            {"root", {
                {R"(^#.*)", CommentPreproc},
                {R"(//.*)", CommentSingle},
                {R"(/(\\\n)?[*](.|\n)*?[*](\\\n)?/)", CommentMultiline},
                {R"(\+|-|~|!=?|\*|/|%|<<|>>|<=?|>=?|==?|&&?|\^|\|\|?)", Operator},
                {R"([?:])", Operator},
                {R"(\bdefined\b)", Operator},
                {R"([;{}(),\[\]])", Punctuation},
                {R"([+-]?\d*\.\d+([eE][-+]?\d+)?)", LiteralNumberFloat},
                {R"([+-]?\d+\.\d*([eE][-+]?\d+)?)", LiteralNumberFloat},
                {R"(0[xX][0-9a-fA-F]*)", LiteralNumberHex},
                {R"(0[0-7]*)", LiteralNumberOct},
                {R"([1-9][0-9]*)", LiteralNumberInteger},
                {Words(R"(\b)", R"(\b)", glslKeywords), Keyword},
                {Words(R"(\b)", R"(\b)", glslReserved), Keyword},
                {R"([a-zA-Z_]\w*)", Name},
                {R"(\.)", Punctuation},
                {R"(\s+)", Text},
            }},
        };
      }));
}

}  // namespace tintel::lexers::g
