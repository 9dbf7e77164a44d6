"""The benchmark corpus languages, shared by bench/peers and bench/endpoint.py."""

# corpus name -> (extension, tintel lexer, pygments lexer, highlight syntax,
#                 source-highlight language, highlight.js language)
LANGS = {
    "python": ("py", "python", "python", "py", "python", "python"),
    "perl": ("pm", "perl", "perl", "pl", "perl", "perl"),
    "ruby": ("rb", "ruby", "ruby", "rb", "ruby", "ruby"),
    "rust": ("rs", "rust", "rust", "rs", None, "rust"),
    "shell": ("sh", "bash", "bash", "sh", "sh", "bash"),
    "c": ("h", "c", "c", "c", "c", "c"),
    "cpp": ("hpp", "cpp", "cpp", "cpp", "cpp", "cpp"),
    "javascript": ("js", "javascript", "javascript", "js", "javascript", "javascript"),
    "json": ("json", "json", "json", "json", "json", "json"),
    "css": ("css", "css", "css", "css", "css", "css"),
    "html": ("html", "html", "html", "html", "html", "xml"),
    "go": ("go", "go", "go", "go", "go", "go"),
    "erlang": ("erl", "erlang", "erlang", "erlang", "erlang", "erlang"),
    "lua": ("lua", "lua", "lua", "lua", "lua", "lua"),
    "markdown": ("md", "markdown", "markdown", "md", None, "markdown"),
    "makefile": ("mk", "make", "make", "make", "makefile", "makefile"),
    "sql": ("sql", "sql", "sql", "sql", "sql", "sql"),
    "yaml": ("yaml", "yaml", "yaml", "yaml", None, "yaml"),
    "xml": ("xml", "xml", "xml", "xml", "xml", "xml"),
    "typescript": ("ts", "typescript", "typescript", "ts", None, "typescript"),
}
