/*
 * Builds and registers a lexer that splits indented Sass into coloured tokens one line at a time.
 * The root state looks at the start of a line and pushes a state for the rest of it: an import, a
 * property with its value, a selector or a comment. Those states push further ones for strings,
 * interpolations and names, which pop when they end. A newline in the line-level states pushes
 * root again, so the next line is judged afresh. The word lists, the value rules and the shared
 * states stand apart from the registration, so a rule table can be assembled from them.
 */
#include "lexers/s/s.h"
#include "lexers/s/sass.h"
#include "tintel/tintel.h"

namespace tintel::lexers::s {

// Null until initSass has run, so code that reads it must come after registration. It then holds
// the pointer that Register returned, and nothing here deletes it.
const Lexer* Sass = nullptr;

namespace {

// Each list in its order: the first word that a word boundary follows wins.
constexpr std::string_view sassConstantWords[] = {  // 548
    "align-content", "align-items", "align-self", "alignment-baseline", "all", "animation",
    "animation-delay", "animation-direction", "animation-duration", "animation-fill-mode",
    "animation-iteration-count", "animation-name", "animation-play-state",
    "animation-timing-function", "appearance", "azimuth", "backface-visibility", "background",
    "background-attachment", "background-blend-mode", "background-clip", "background-color",
    "background-image", "background-origin", "background-position", "background-repeat",
    "background-size", "baseline-shift", "bookmark-label", "bookmark-level", "bookmark-state",
    "border", "border-bottom", "border-bottom-color", "border-bottom-left-radius",
    "border-bottom-right-radius", "border-bottom-style", "border-bottom-width", "border-boundary",
    "border-collapse", "border-color", "border-image", "border-image-outset", "border-image-repeat",
    "border-image-slice", "border-image-source", "border-image-width", "border-left",
    "border-left-color", "border-left-style", "border-left-width", "border-radius", "border-right",
    "border-right-color", "border-right-style", "border-right-width", "border-spacing",
    "border-style", "border-top", "border-top-color", "border-top-left-radius",
    "border-top-right-radius", "border-top-style", "border-top-width", "border-width", "bottom",
    "box-decoration-break", "box-shadow", "box-sizing", "box-snap", "box-suppress", "break-after",
    "break-before", "break-inside", "caption-side", "caret", "caret-animation", "caret-color",
    "caret-shape", "chains", "clear", "clip", "clip-path", "clip-rule", "color",
    "color-interpolation-filters", "column-count", "column-fill", "column-gap", "column-rule",
    "column-rule-color", "column-rule-style", "column-rule-width", "column-span", "column-width",
    "columns", "content", "counter-increment", "counter-reset", "counter-set", "crop", "cue",
    "cue-after", "cue-before", "cursor", "direction", "display", "dominant-baseline", "elevation",
    "empty-cells", "filter", "flex", "flex-basis", "flex-direction", "flex-flow", "flex-grow",
    "flex-shrink", "flex-wrap", "float", "float-defer", "float-offset", "float-reference",
    "flood-color", "flood-opacity", "flow", "flow-from", "flow-into", "font", "font-family",
    "font-feature-settings", "font-kerning", "font-language-override", "font-size",
    "font-size-adjust", "font-stretch", "font-style", "font-synthesis", "font-variant",
    "font-variant-alternates", "font-variant-caps", "font-variant-east-asian",
    "font-variant-ligatures", "font-variant-numeric", "font-variant-position", "font-weight",
    "footnote-display", "footnote-policy", "glyph-orientation-vertical", "grid", "grid-area",
    "grid-auto-columns", "grid-auto-flow", "grid-auto-rows", "grid-column", "grid-column-end",
    "grid-column-gap", "grid-column-start", "grid-gap", "grid-row", "grid-row-end", "grid-row-gap",
    "grid-row-start", "grid-template", "grid-template-areas", "grid-template-columns",
    "grid-template-rows", "hanging-punctuation", "height", "hyphenate-character",
    "hyphenate-limit-chars", "hyphenate-limit-last", "hyphenate-limit-lines",
    "hyphenate-limit-zone", "hyphens", "image-orientation", "image-resolution", "initial-letter",
    "initial-letter-align", "initial-letter-wrap", "isolation", "justify-content", "justify-items",
    "justify-self", "left", "letter-spacing", "lighting-color", "line-break", "line-grid",
    "line-height", "line-snap", "list-style", "list-style-image", "list-style-position",
    "list-style-type", "margin", "margin-bottom", "margin-left", "margin-right", "margin-top",
    "marker-side", "marquee-direction", "marquee-loop", "marquee-speed", "marquee-style", "mask",
    "mask-border", "mask-border-mode", "mask-border-outset", "mask-border-repeat",
    "mask-border-slice", "mask-border-source", "mask-border-width", "mask-clip", "mask-composite",
    "mask-image", "mask-mode", "mask-origin", "mask-position", "mask-repeat", "mask-size",
    "mask-type", "max-height", "max-lines", "max-width", "min-height", "min-width",
    "mix-blend-mode", "motion", "motion-offset", "motion-path", "motion-rotation", "move-to",
    "nav-down", "nav-left", "nav-right", "nav-up", "object-fit", "object-position", "offset-after",
    "offset-before", "offset-end", "offset-start", "opacity", "order", "orphans", "outline",
    "outline-color", "outline-offset", "outline-style", "outline-width", "overflow",
    "overflow-style", "overflow-wrap", "overflow-x", "overflow-y", "padding", "padding-bottom",
    "padding-left", "padding-right", "padding-top", "page", "page-break-after", "page-break-before",
    "page-break-inside", "page-policy", "pause", "pause-after", "pause-before", "perspective",
    "perspective-origin", "pitch", "pitch-range", "play-during", "polar-angle", "polar-distance",
    "position", "presentation-level", "quotes", "region-fragment", "resize", "rest", "rest-after",
    "rest-before", "richness", "right", "rotation", "rotation-point", "ruby-align", "ruby-merge",
    "ruby-position", "running", "scroll-snap-coordinate", "scroll-snap-destination",
    "scroll-snap-points-x", "scroll-snap-points-y", "scroll-snap-type", "shape-image-threshold",
    "shape-inside", "shape-margin", "shape-outside", "size", "speak", "speak-as", "speak-header",
    "speak-numeral", "speak-punctuation", "speech-rate", "stress", "string-set", "tab-size",
    "table-layout", "text-align", "text-align-last", "text-combine-upright", "text-decoration",
    "text-decoration-color", "text-decoration-line", "text-decoration-skip",
    "text-decoration-style", "text-emphasis", "text-emphasis-color", "text-emphasis-position",
    "text-emphasis-style", "text-indent", "text-justify", "text-orientation", "text-overflow",
    "text-shadow", "text-space-collapse", "text-space-trim", "text-spacing", "text-transform",
    "text-underline-position", "text-wrap", "top", "transform", "transform-origin",
    "transform-style", "transition", "transition-delay", "transition-duration",
    "transition-property", "transition-timing-function", "unicode-bidi", "user-select",
    "vertical-align", "visibility", "voice-balance", "voice-duration", "voice-family",
    "voice-pitch", "voice-range", "voice-rate", "voice-stress", "voice-volume", "volume",
    "white-space", "widows", "width", "will-change", "word-break", "word-spacing", "word-wrap",
    "wrap-after", "wrap-before", "wrap-flow", "wrap-inside", "wrap-through", "writing-mode",
    "z-index", "above", "absolute", "always", "armenian", "aural", "auto", "avoid", "baseline",
    "behind", "below", "bidi-override", "blink", "block", "bold", "bolder", "both", "capitalize",
    "center-left", "center-right", "center", "circle", "cjk-ideographic", "close-quote", "collapse",
    "condensed", "continuous", "crop", "crosshair", "cross", "cursive", "dashed",
    "decimal-leading-zero", "decimal", "default", "digits", "disc", "dotted", "double", "e-resize",
    "embed", "extra-condensed", "extra-expanded", "expanded", "fantasy", "far-left", "far-right",
    "faster", "fast", "fixed", "georgian", "groove", "hebrew", "help", "hidden", "hide", "higher",
    "high", "hiragana-iroha", "hiragana", "icon", "inherit", "inline-table", "inline", "inset",
    "inside", "invert", "italic", "justify", "katakana-iroha", "katakana", "landscape", "larger",
    "large", "left-side", "leftwards", "level", "lighter", "line-through", "list-item", "loud",
    "lower-alpha", "lower-greek", "lower-roman", "lowercase", "ltr", "lower", "low", "medium",
    "message-box", "middle", "mix", "monospace", "n-resize", "narrower", "ne-resize",
    "no-close-quote", "no-open-quote", "no-repeat", "none", "normal", "nowrap", "nw-resize",
    "oblique", "once", "open-quote", "outset", "outside", "overline", "pointer", "portrait", "px",
    "relative", "repeat-x", "repeat-y", "repeat", "rgb", "ridge", "right-side", "rightwards",
    "s-resize", "sans-serif", "scroll", "se-resize", "semi-condensed", "semi-expanded", "separate",
    "serif", "show", "silent", "slow", "slower", "small-caps", "small-caption", "smaller", "soft",
    "solid", "spell-out", "square", "static", "status-bar", "super", "sw-resize", "table-caption",
    "table-cell", "table-column", "table-column-group", "table-footer-group", "table-header-group",
    "table-row", "table-row-group", "text", "text-bottom", "text-top", "thick", "thin",
    "transparent", "ultra-condensed", "ultra-expanded", "underline", "upper-alpha", "upper-latin",
    "upper-roman", "uppercase", "url", "visible", "w-resize", "wait", "wider", "x-fast", "x-high",
    "x-large", "x-loud", "x-low", "x-small", "x-soft", "xx-large", "xx-small", "yes",
};
// Sixteen words that also stand in sassColourNameWords. Which token they get is therefore decided
// by the order of the two rules in sassValueRules, not by the lists.
constexpr std::string_view sassBasicColourWords[] = {  // 16
    "black", "silver", "gray", "white", "maroon", "red", "purple", "fuchsia", "green", "lime",
    "olive", "yellow", "navy", "blue", "teal", "aqua",
};
// Order within this list has no effect, because no name contains a hyphen and the closing word
// boundary rejects a mere prefix. In "blueviolet", "blue" is followed by "v", which is no
// boundary, so the search goes on to the full name.
constexpr std::string_view sassColourNameWords[] = {  // 149
    "aliceblue", "antiquewhite", "aqua", "aquamarine", "azure", "beige", "bisque", "black",
    "blanchedalmond", "blue", "blueviolet", "brown", "burlywood", "cadetblue", "chartreuse",
    "chocolate", "coral", "cornflowerblue", "cornsilk", "crimson", "cyan", "darkblue", "darkcyan",
    "darkgoldenrod", "darkgray", "darkgreen", "darkgrey", "darkkhaki", "darkmagenta",
    "darkolivegreen", "darkorange", "darkorchid", "darkred", "darksalmon", "darkseagreen",
    "darkslateblue", "darkslategray", "darkslategrey", "darkturquoise", "darkviolet", "deeppink",
    "deepskyblue", "dimgray", "dimgrey", "dodgerblue", "firebrick", "floralwhite", "forestgreen",
    "fuchsia", "gainsboro", "ghostwhite", "gold", "goldenrod", "gray", "green", "greenyellow",
    "grey", "honeydew", "hotpink", "indianred", "indigo", "ivory", "khaki", "lavender",
    "lavenderblush", "lawngreen", "lemonchiffon", "lightblue", "lightcoral", "lightcyan",
    "lightgoldenrodyellow", "lightgray", "lightgreen", "lightgrey", "lightpink", "lightsalmon",
    "lightseagreen", "lightskyblue", "lightslategray", "lightslategrey", "lightsteelblue",
    "lightyellow", "lime", "limegreen", "linen", "magenta", "maroon", "mediumaquamarine",
    "mediumblue", "mediumorchid", "mediumpurple", "mediumseagreen", "mediumslateblue",
    "mediumspringgreen", "mediumturquoise", "mediumvioletred", "midnightblue", "mintcream",
    "mistyrose", "moccasin", "navajowhite", "navy", "oldlace", "olive", "olivedrab", "orange",
    "orangered", "orchid", "palegoldenrod", "palegreen", "paleturquoise", "palevioletred",
    "papayawhip", "peachpuff", "peru", "pink", "plum", "powderblue", "purple", "rebeccapurple",
    "red", "rosybrown", "royalblue", "saddlebrown", "salmon", "sandybrown", "seagreen", "seashell",
    "sienna", "silver", "skyblue", "slateblue", "slategray", "slategrey", "snow", "springgreen",
    "steelblue", "tan", "teal", "thistle", "tomato", "turquoise", "violet", "wheat", "white",
    "whitesmoke", "yellow", "yellowgreen", "transparent",
};

}  // namespace

// Views of the arrays above, which live as long as the program, so the spans cannot dangle and
// take their length from the arrays. Order matters in this list, since a hyphen counts as a word
// boundary. In "center-left" the word "center" would match too, and the longer word is found only
// because it stands first. Put a new hyphenated word ahead of any listed word that it begins with.
const std::span<const std::string_view> sassConstants = sassConstantWords;
// Tried before sassColourNames in the value rules, so "aqua", which is in both, becomes
// NameBuiltin and not NameEntity.
const std::span<const std::string_view> sassBasicColours = sassBasicColourWords;
// The last of the three lists to be tried, so a word that an earlier list holds gets its token
// there: "transparent" is also in sassConstants and comes out as NameConstant.
const std::span<const std::string_view> sassColourNames = sassColourNameWords;

// Returns a fresh vector on each call, so a caller may add rules of its own. The rules push states
// that the caller's table must contain: "string-url", "interpolation", "string-double" and
// "string-single" come from addSassSharedStates, but "inline-comment" has to be defined by the
// caller. No rule here starts at a newline, so the caller also decides what the end of a line
// does.
std::vector<Rule> sassValueRules() {
  // Order decides between rules that match at the same place. "!important" must come before the
  // variable rule, which also accepts "!". "url(" comes before the function rule so that the "//"
  // in an address is string text and not a comment. "rgb(" reaches the function rule before the
  // constant "rgb", and the lookahead leaves the bracket for Punctuation. The word lists precede
  // and/or/not, which have no closing boundary: "orange" would otherwise split into "or" and
  // "ange". Both comment rules precede Operator, which accepts "/" and "*" as well.
  return {
      {R"([ \t]+)", Text},
      {R"(\!(important|default))", NameException},
      {R"([!$][\w-]+)", NameVariable},
      {R"(url\()", LiteralStringOther, Push("string-url")},
      {R"([a-z_-][\w-]*(?=\())", NameFunction},
      {Words("", R"(\b)", sassConstants), NameConstant},
      {Words("", R"(\b)", sassBasicColours), NameBuiltin},
      {Words("", R"(\b)", sassColourNames), NameEntity},
      {R"((true|false))", NamePseudo},
      {R"((and|or|not))", OperatorWord},
      {R"(/\*)", CommentMultiline, Push("inline-comment")},
      {R"(//[^\n]*)", CommentSingle},
      {R"(\#[a-z0-9]{1,6})", LiteralNumberHex},
      {R"((-?\d+)(\%|[a-z]+)?)", ByGroups(LiteralNumberInteger, KeywordType)},
      {R"((-?\d*\.\d+)(\%|[a-z]+)?)", ByGroups(LiteralNumberFloat, KeywordType)},
      {R"(#\{)", LiteralStringInterpol, Push("interpolation")},
      {R"([~^*!&%<>|+=@:,./?-]+)", Operator},
      {R"([\[\]()]+)", Punctuation},
      {R"(")", LiteralStringDouble, Push("string-double")},
      {R"(')", LiteralStringSingle, Push("string-single")},
      {R"([a-z_-][\w-]*)", Name},
  };
}

// Adds the states that the value and selector rules push, replacing entries of the same name. The
// table must also have a "value" state, because "interpolation" and "for" include it.
void addSassSharedStates(Rules& rules) {
  // None of the value rules accepts a closing brace, so the first rule is the only way out.
  // Because the state is pushed and popped, a string inside an interpolation may hold another
  // interpolation, and each brace returns to the text around its own opening.
  rules["interpolation"] = {
      {R"(\})", LiteralStringInterpol, Pop(1)},
      Include("value"),
  };
  // The lookahead after "#" ends the run of plain text just before "#{", so the next rule can open
  // the interpolation. For "a#{$b}c" the tokens are the opening quote, a, #{, $b, }, c and the
  // closing quote. A backslash takes the next character with it, so an escaped quote does not end
  // the string and an escaped "#" opens no interpolation.
  rules["string-double"] = {
      {R"((\\.|#(?=[^\n{])|[^\n"#])+)", LiteralStringDouble},
      {R"(#\{)", LiteralStringInterpol, Push("interpolation")},
      {R"(")", LiteralStringDouble, Pop(1)},
  };
  // Works as "string-double" does, but a double quote is plain text here and only an unescaped
  // single quote pops.
  rules["string-single"] = {
      {R"((\\.|#(?=[^\n{])|[^\n'#])+)", LiteralStringSingle},
      {R"(#\{)", LiteralStringInterpol, Push("interpolation")},
      {R"(')", LiteralStringSingle, Pop(1)},
  };
  // Entered after "url(" has been consumed, and left at the first closing bracket outside an
  // interpolation. Only "#" can be escaped here: a backslash before the bracket is plain text, and
  // the bracket still ends the state.
  rules["string-url"] = {
      {R"((\\#|#(?=[^\n{])|[^\n#)])+)", LiteralStringOther},
      {R"(#\{)", LiteralStringInterpol, Push("interpolation")},
      {R"(\))", LiteralStringOther, Pop(1)},
  };
  // Entered after the colon of a selector. The default consumes nothing and must stay last: it
  // returns to the selector as soon as neither a name nor an interpolation follows. In "::before"
  // the first colon pushes this state, the second colon makes it pop, and that colon pushes it
  // again for "before".
  rules["pseudo-class"] = {
      {R"([\w-]+)", NameDecorator},
      {R"(#\{)", LiteralStringInterpol, Push("interpolation")},
      Default(Pop(1)),
  };
  // Name parts and interpolations may alternate before the default pops. In ".col-#{$n}-wide" both
  // "col-" and "-wide" become NameClass, although an interpolation stands between them.
  rules["class"] = {
      {R"([\w-]+)", NameClass},
      {R"(#\{)", LiteralStringInterpol, Push("interpolation")},
      Default(Pop(1)),
  };
  // Entered after "#" in a selector. The selector state tests for "#{" before the bare "#", so an
  // interpolation there is not taken for the start of an id.
  rules["id"] = {
      {R"([\w-]+)", NameNamespace},
      {R"(#\{)", LiteralStringInterpol, Push("interpolation")},
      Default(Pop(1)),
  };
  // The loop words must come before the included value rules, where they would end as plain names.
  // In "@for $i from 1 through 3", "from" and "through" become OperatorWord, and the variable and
  // numbers are left to the value rules. There is no pop here: the state is left through the
  // newline rule that the caller puts in "value".
  rules["for"] = {
      {R"((from|to|through))", OperatorWord},
      Include("value"),
  };
}

// Sets the global Sass pointer, so run it before anything reads that pointer.
void initSass(internal::Registry& r) {
  // Matching ignores case, which is why the word lists and classes such as [a-z] are written in
  // lower case only. The function that builds the rules captures nothing, so each call gives an
  // independent table.
  Sass = r.Register(MustNewLexer(
      Config{.Name = "Sass",
             .Aliases = {"sass"},
             .Filenames = {"*.sass"},
             .MimeTypes = {"text/x-sass"},
             .CaseInsensitive = true},
      [] {
        // In root the named at-rules must precede the general "@" rule, which would send "@if" to
        // "selector" instead of "value". The last lookahead tells a property from a selector
        // without consuming anything: it wants "=" or ":" followed by something other than a
        // letter. "color: red" passes and goes to "new-style-attr", where "color" is the attribute
        // and the colon opens "value". "a:hover" fails and falls through to the default,
        // "selector". A line that starts with a colon, such as ":color red", has been caught
        // earlier by "old-style-attr".
        Rules rules{
            {"root", {
                {R"([ \t]*\n)", Text},
                {R"(@import)", Keyword, Push("import")},
                {R"(@for)", Keyword, Push("for")},
                {R"(@(debug|warn|if|while))", Keyword, Push("value")},
                {R"((@mixin)( [\w-]+))", ByGroups(Keyword, NameFunction), Push("value")},
                {R"((@include)( [\w-]+))", ByGroups(Keyword, NameDecorator), Push("value")},
                {R"(@extend)", Keyword, Push("selector")},
                {R"(@[\w-]+)", Keyword, Push("selector")},
                {R"(=[\w-]+)", NameFunction, Push("value")},
                {R"(\+[\w-]+)", NameDecorator, Push("value")},
                {R"(([!$][\w-]\w*)([ \t]*(?:(?:\|\|)?=|:)))", ByGroups(NameVariable, Operator),
                 Push("value")},
                {R"(:)", NameAttribute, Push("old-style-attr")},
                // Nested lines are indented: the indentation is text, so that
                // the property and selector rules see the line from its first
                // word, and comment lines start a comment.
                {R"([ \t]+)", Text},
                {R"(//)", CommentSingle, Push("single-comment")},
                {R"(/\*)", CommentMultiline, Push("multi-comment")},
                {R"((?=.+?[=:]([^a-z]|$)))", NameAttribute, Push("new-style-attr")},
                Default(Push("selector")),
            }},
            {"import", {
                {R"([ \t]+)", Text},
                {R"(\S+)", LiteralString},
                {R"(\n)", Text, Push("root")},
            }},
            {"old-style-attr", {
                {R"(#\{)", LiteralStringInterpol, Push("interpolation")},
                {R"([^\s:="\[]+)", NameAttribute},
                {R"([ \t]*=)", Operator, Push("value")},
                Default(Push("value")),
            }},
            {"new-style-attr", {
                {R"(#\{)", LiteralStringInterpol, Push("interpolation")},
                {R"([^\s:="\[]+)", NameAttribute},
                {R"([ \t]*[=:])", Operator, Push("value")},
            }},
            {"inline-comment", {
                {R"((\\#|#(?=[^\n{])|\*(?=[^\n/])|[^\n#*])+)", CommentMultiline},
                {R"(#\{)", LiteralStringInterpol, Push("interpolation")},
                {R"(\*/)", Comment, Pop(1)},
            }},
            {"selector", {
                {R"([ \t]+)", Text},
                {R"(\:)", NameDecorator, Push("pseudo-class")},
                {R"(\.)", NameClass, Push("class")},
                {R"(#\{)", LiteralStringInterpol, Push("interpolation")},
                {R"(\#)", NameNamespace, Push("id")},
                {R"([\w-]+)", NameTag},
                {R"(&)", Keyword},
                {R"([~^*!&\[\]()<>|+=@:;,./?-])", Operator},
                {R"(")", LiteralStringDouble, Push("string-double")},
                {R"(')", LiteralStringSingle, Push("string-single")},
                {R"(\n)", Text, Push("root")},
            }},
            {"single-comment", {
                {R"(.+)", CommentSingle},
                {R"(\n)", Text, Push("root")},
            }},
            {"multi-comment", {
                {R"(.+)", CommentMultiline},
                {R"(\n)", Text, Push("root")},
            }},
        };
        // Kept apart from the literal table because the shared rules need one more rule before
        // they can serve as a state.
        std::vector<Rule> value = sassValueRules();
        // Ends the value at the end of its line. Its place at the back is harmless, since no other
        // value rule can match at a newline. Without it, "value" and the states that include it
        // would have no rule for the line end. It pushes root instead of popping, so it works from
        // any depth of the stack.
        value.push_back({R"(\n)", Text, Push("root")});
        // The local vector is given up here and must not be used afterwards.
        rules["value"] = std::move(value);
        // Supplies the states that the table above pushes but does not define: the strings, the
        // interpolation, "for", and the name states that follow ":", "." and "#" in a selector.
        addSassSharedStates(rules);
        return rules;
      }));
}

}  // namespace tintel::lexers::s
