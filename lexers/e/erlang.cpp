/*
 * Registers a lexer for Erlang source, with word lists for keywords, built-in functions and word
 * operators. The root state does most of the work, helped by pattern pieces for atoms, variables
 * and escapes that the other states share. A double quote pushes string, which picks out escapes
 * and format sequences; a hyphen at the start of a line pushes directive, which reads the
 * directive's name and returns to root for the rest.
 */
#include <string>
#include <string_view>

#include "lexers/e/e.h"
#include "tintel/tintel.h"

namespace tintel::lexers::e {

// Null until initErlang has run.
const Lexer* Erlang = nullptr;

namespace {

// The word boundary required after each word makes the order here free: in "fun_info", "fun" fails
// at the underscore and the text goes on to the built-ins.
constexpr std::string_view erlangKeywords[] = {
    "after", "begin", "case", "catch", "cond", "end", "fun", "if", "let", "of", "query", "receive",
    "try", "when",
};

// Tried in root before the atom and function rules, so a listed name is NameBuiltin even after a
// module: "maps:get(" gives "maps", ":" and then "get" as a built-in.
constexpr std::string_view erlangBuiltins[] = {
    "abs", "append_element", "apply", "atom_to_list", "binary_to_list", "bitstring_to_list",
    "binary_to_term", "bit_size", "bump_reductions", "byte_size", "cancel_timer",
    "check_process_code", "delete_module", "demonitor", "disconnect_node", "display", "element",
    "erase", "exit", "float", "float_to_list", "fun_info", "fun_to_list", "function_exported",
    "garbage_collect", "get", "get_keys", "group_leader", "hash", "hd", "integer_to_list",
    "iolist_to_binary", "iolist_size", "is_atom", "is_binary", "is_bitstring", "is_boolean",
    "is_builtin", "is_float", "is_function", "is_integer", "is_list", "is_number", "is_pid",
    "is_port", "is_process_alive", "is_record", "is_reference", "is_tuple", "length", "link",
    "list_to_atom", "list_to_binary", "list_to_bitstring", "list_to_existing_atom", "list_to_float",
    "list_to_integer", "list_to_pid", "list_to_tuple", "load_module", "localtime_to_universaltime",
    "make_tuple", "md5", "md5_final", "md5_update", "memory", "module_loaded", "monitor",
    "monitor_node", "node", "nodes", "open_port", "phash", "phash2", "pid_to_list", "port_close",
    "port_command", "port_connect", "port_control", "port_call", "port_info", "port_to_list",
    "process_display", "process_flag", "process_info", "purge_module", "put", "read_timer",
    "ref_to_list", "register", "resume_process", "round", "send", "send_after", "send_nosuspend",
    "set_cookie", "setelement", "size", "spawn", "spawn_link", "spawn_monitor", "spawn_opt",
    "split_binary", "start_timer", "statistics", "suspend_process", "system_flag", "system_info",
    "system_monitor", "system_profile", "term_to_binary", "tl", "trace", "trace_delivered",
    "trace_info", "trace_pattern", "trunc", "tuple_size", "tuple_to_list",
    "universaltime_to_localtime", "unlink", "unregister", "whereis",
};

constexpr std::string_view erlangOperatorWords[] = {
    "and", "andalso", "band", "bnot", "bor", "bsl", "bsr", "bxor", "div", "not", "or", "orelse",
    "rem", "xor",
};

}  // namespace

void initErlang(internal::Registry& r) {
  Erlang = r.Register(MustNewLexer(
      Config{.Name = "Erlang",
             .Aliases = {"erlang"},
             .Filenames = {"*.erl", "*.hrl", "*.es", "*.escript"},
             .MimeTypes = {"text/x-erlang"}},
      [] {
        // A plain or quoted atom (the empty quoted atom is not one).
        const std::string atom = R"((?:[a-z]\w*|'[^\n']*[^\\]'))";
        // Cannot clash with atom, which starts with a small letter or a quote, so the two stand
        // side by side for the first argument of define and record. Both are (?:...) groups, since
        // a capture here would shift the groups that ByGroups pairs with token types.
        const std::string variable = R"((?:[A-Z_]\w*))";
        // Octal takes at most three digits, so "\1234" is the escape "\123" and a plain "4".
        // Serves strings and, after "$", character literals.
        const std::string escape = R"((?:\\(?:[bdefnrstv\'"\\]|[0-7][0-7]?[0-7]?|(?:x[0-9a-fA-F]{2}|x\{[0-9a-fA-F]+\})|\^[a-zA-Z])))";
        // NameFunction needs the start of a line or a colon before the name and "(" after it; an
        // indented "foo(X)" gives a plain Name. The "16#FF" rule precedes the integer rule, which
        // would stop after "16". In string, text halts at "~" so that "~10.2f" is one format
        // token. In directive, define and record come before the general atom rule, which would
        // match the word alone and leave the "MAX" of "-define(MAX" to root.
        return Rules{
            {"root", {
                {R"(\s+)", Text},
                {R"(%.*\n)", Comment},
                {Words("", R"(\b)", erlangKeywords), Keyword},
                {Words("", R"(\b)", erlangBuiltins), NameBuiltin},
                {Words("", R"(\b)", erlangOperatorWords), OperatorWord},
                {R"(^-)", Punctuation, Push("directive")},
                {R"((\+\+?|--?|\*|/|<|>|/=|=:=|=/=|=<|>=|==?|<-|!|\?))", Operator},
                {R"(")", LiteralString, Push("string")},
                {"(" + atom + ")(:)", ByGroups(NameNamespace, Punctuation)},
                {"(?:^|(?<=:))(" + atom + R"()(\s*)(\())", ByGroups(NameFunction, Text, Punctuation)},
                {R"([+-]?(?:[2-9]|[12][0-9]|3[0-6])#[0-9a-zA-Z]+)", LiteralNumberInteger},
                {R"([+-]?\d+)", LiteralNumberInteger},
                {R"([]\[:_@\".{}()|;,])", Punctuation},
                {variable, NameVariable},
                {atom, Name},
                {R"(\$(?:)" + escape + R"(|\\[ %]|[^\\]))", LiteralStringChar},
                {"#" + atom + R"((:?\.)" + atom + ")?", NameLabel},
                {R"(\A#!.+\n)", CommentHashbang},
                {R"(#\{)", Punctuation},
            }},
            {"string", {
                {escape, LiteralStringEscape},
                {R"(")", LiteralString, Pop(1)},
                {R"(~[0-9.*]*[~#+BPWXb-ginpswx])", LiteralStringInterpol},
                {R"([^"\\~]+)", LiteralString},
                {R"(~)", LiteralString},
            }},
            // The directive's name, with the first argument of define and record.
            {"directive", {
                {R"((define)(\s*)(\()((?:)" + variable + "|" + atom + "))", ByGroups(NameEntity, Text, Punctuation, NameConstant), Pop(1)},
                {R"((record)(\s*)(\()((?:)" + variable + "|" + atom + "))", ByGroups(NameEntity, Text, Punctuation, NameLabel), Pop(1)},
                {atom, NameEntity, Pop(1)},
            }},
        };
      }));
}

}  // namespace tintel::lexers::e
