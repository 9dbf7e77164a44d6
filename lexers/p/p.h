#pragma once
// Catalogue unit p: its exported lexers and its initialiser.
#include "lexers/internal/registry.h"
#include "tintel/regexlexer.h"

namespace tintel::lexers::p {

// Builds and registers the unit's lexers, in the order of their files.
void Init(internal::Registry& registry);

extern const Lexer* Pacmanconf;
extern const Lexer* Perl;
extern const Lexer* Pig;
extern const Lexer* Pkgconfig;
extern const Lexer* Plaintext;
extern const Lexer* PLpgSQL;
extern const Lexer* PostgreSQL;
extern const Lexer* Postscript;
extern const Lexer* Povray;
extern const Lexer* Powershell;
extern const Lexer* Prolog;
extern const Lexer* ProtocolBuffer;
extern const Lexer* Puppet;
extern const Lexer* Python;
extern const Lexer* Python3;

// One per source file, called by Init in file order.
void initPacman(internal::Registry& r);
void initPerl(internal::Registry& r);
void initPig(internal::Registry& r);
void initPkgconfig(internal::Registry& r);
void initPlaintext(internal::Registry& r);
void initPlsql(internal::Registry& r);
void initPostgres(internal::Registry& r);
void initPostscript(internal::Registry& r);
void initPovray(internal::Registry& r);
void initPowershell(internal::Registry& r);
void initProlog(internal::Registry& r);
void initProtobuf(internal::Registry& r);
void initPuppet(internal::Registry& r);
void initPython(internal::Registry& r);
void initPython3(internal::Registry& r);

// The escape and quoted-string states that Python and Python 3 share.
tintel::Rules pythonQuotedStates();
// Their common start state; Python's also takes backtick strings.
std::vector<tintel::Rule> pythonRoot(bool backticks);

}  // namespace tintel::lexers::p
