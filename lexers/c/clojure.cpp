/*
 * Registers a lexer that splits Clojure source into tokens with one flat state, root: no rule
 * pushes or pops, so brackets are not matched against each other. Three word tables feed the
 * keyword and builtin rules, and the rest are plain patterns. Rules are tried from the top, so
 * their order carries meaning: numbers, strings and quoted symbols come first, then the word
 * tables, with the broad symbol patterns as the fallback. initClojure builds the lexer, hands it
 * to the registry and keeps the result in Clojure.
 */
#include "lexers/c/c.h"
#include "tintel/tintel.h"

namespace tintel::lexers::c {

// Null until initClojure runs; code that reads it earlier, for instance from a static initializer,
// gets null.
const Lexer* Clojure = nullptr;

namespace {

// The words new and loop are also in builtins, but the rule for this table comes first, so they
// become Keyword.
constexpr std::string_view specialForms[] = {  // 10
    ".", "def", "do", "fn", "if", "let", "new", "quote", "var", "loop",
};

// The order inside the table does not matter, since the space required after a word forces the
// full match: for "defn- f" the entry defn meets "-" instead of a space and fails, and defn-
// matches.
constexpr std::string_view declarations[] = {  // 16
    "def-", "defn", "defn-", "defmacro", "defmulti", "defmethod", "defstruct", "defonce",
    "declare", "definline", "definterface", "defprotocol", "defrecord", "deftype", "defproject",
    "ns",
};

// A word counts here when a space follows it. In (map inc xs) both map and inc are NameBuiltin,
// but in (map inc) the ")" after inc breaks the match and inc falls through to NameVariable.
constexpr std::string_view builtins[] = {  // 301
    "*", "+", "-", "->", "/", "<", "<=", "=", "==", ">", ">=", "..", "accessor", "agent",
    "agent-errors", "aget", "alength", "all-ns", "alter", "and", "append-child", "apply",
    "array-map", "aset", "aset-boolean", "aset-byte", "aset-char", "aset-double", "aset-float",
    "aset-int", "aset-long", "aset-short", "assert", "assoc", "await", "await-for", "bean",
    "binding", "bit-and", "bit-not", "bit-or", "bit-shift-left", "bit-shift-right", "bit-xor",
    "boolean", "branch?", "butlast", "byte", "cast", "char", "children", "class",
    "clear-agent-errors", "comment", "commute", "comp", "comparator", "complement", "concat",
    "conj", "cons", "constantly", "cond", "if-not", "construct-proxy", "contains?", "count",
    "create-ns", "create-struct", "cycle", "dec", "deref", "difference", "disj", "dissoc",
    "distinct", "doall", "doc", "dorun", "doseq", "dosync", "dotimes", "doto", "double", "down",
    "drop", "drop-while", "edit", "end?", "ensure", "eval", "every?", "false?", "ffirst",
    "file-seq", "filter", "find", "find-doc", "find-ns", "find-var", "first", "float", "flush",
    "for", "fnseq", "frest", "gensym", "get-proxy-class", "get", "hash-map", "hash-set",
    "identical?", "identity", "if-let", "import", "in-ns", "inc", "index", "insert-child",
    "insert-left", "insert-right", "inspect-table", "inspect-tree", "instance?", "int",
    "interleave", "intersection", "into", "into-array", "iterate", "join", "key", "keys",
    "keyword", "keyword?", "last", "lazy-cat", "lazy-cons", "left", "lefts", "line-seq", "list*",
    "list", "load", "load-file", "locking", "long", "loop", "macroexpand", "macroexpand-1",
    "make-array", "make-node", "map", "map-invert", "map?", "mapcat", "max", "max-key", "memfn",
    "merge", "merge-with", "meta", "min", "min-key", "name", "namespace", "neg?", "new", "newline",
    "next", "nil?", "node", "not", "not-any?", "not-every?", "not=", "ns-imports", "ns-interns",
    "ns-map", "ns-name", "ns-publics", "ns-refers", "ns-resolve", "ns-unmap", "nth", "nthrest",
    "or", "parse", "partial", "path", "peek", "pop", "pos?", "pr", "pr-str", "print", "print-str",
    "println", "println-str", "prn", "prn-str", "project", "proxy", "proxy-mappings", "quot",
    "rand", "rand-int", "range", "re-find", "re-groups", "re-matcher", "re-matches", "re-pattern",
    "re-seq", "read", "read-line", "reduce", "ref", "ref-set", "refer", "rem", "remove",
    "remove-method", "remove-ns", "rename", "rename-keys", "repeat", "replace", "replicate",
    "resolve", "rest", "resultset-seq", "reverse", "rfirst", "right", "rights", "root", "rrest",
    "rseq", "second", "select", "select-keys", "send", "send-off", "seq", "seq-zip", "seq?", "set",
    "short", "slurp", "some", "sort", "sort-by", "sorted-map", "sorted-map-by", "sorted-set",
    "special-symbol?", "split-at", "split-with", "str", "string?", "struct", "struct-map", "subs",
    "subvec", "symbol", "symbol?", "sync", "take", "take-nth", "take-while", "test", "time",
    "to-array", "to-array-2d", "tree-seq", "true?", "union", "up", "update-proxy", "val", "vals",
    "var-get", "var-set", "var?", "vector", "vector-zip", "vector?", "when", "when-first",
    "when-let", "when-not", "with-local-vars", "with-meta", "with-open", "with-out-str", "xml-seq",
    "xml-zip", "zero?", "zipmap", "zipper",
};

}  // namespace

void initClojure(internal::Registry& r) {
  // Floats go before integers, or 3.14 would yield 3 and leave .14 to the symbol rules. Numbers
  // also precede builtins, so -5 is one integer while "- 5" starts with a builtin. A quote
  // directly before a symbol is taken with it, yet in '(a b) the "(" cannot belong to a symbol, so
  // the quote becomes an Operator. The lookbehind makes a symbol right after "(" a NameFunction;
  // that rule must stay above NameVariable, which would match the same text.
  Clojure = r.Register(MustNewLexer(
      Config{.Name = "Clojure",
             .Aliases = {"clojure", "clj"},
             .Filenames = {"*.clj"},
             .MimeTypes = {"text/x-clojure", "application/x-clojure"}},
      [] { return Rules{
          {"root", {
              {R"(;.*$)", CommentSingle},
              {R"([,\s]+)", Text},
              {R"(-?\d+\.\d+)", LiteralNumberFloat},
              {R"(-?\d+)", LiteralNumberInteger},
              {R"re("(\\\\|\\"|[^"])*")re", LiteralString},
              {R"('(?!#)[\w!$%*+<=>?/.#-]+)", LiteralStringSymbol},
              {R"(\\(.|[a-z]+))", LiteralStringChar},
              {R"(::?#?(?!#)[\w!$%*+<=>?/.#-]+)", LiteralStringSymbol},
              {R"(~@|[`\'#^~&@])", Operator},
              {Words("", " ", specialForms), Keyword},
              {Words("", " ", declarations), KeywordDeclaration},
              {Words("", " ", builtins), NameBuiltin},
              {R"((?<=\()(?!#)[\w!$%*+<=>?/.#-]+)", NameFunction},
              {R"((?!#)[\w!$%*+<=>?/.#-]+)", NameVariable},
              {R"((\[|\]))", Punctuation},
              {R"((\{|\}))", Punctuation},
              {R"((\(|\)))", Punctuation},
          }},
      }; }));
}

}  // namespace tintel::lexers::c
