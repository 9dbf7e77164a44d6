#pragma once
// What the PostgreSQL SQL dialect shares with PL/pgSQL: the type names, the
// keywords, and the comment, string and quoted-identifier states.
#include <span>
#include <string_view>
#include <vector>

#include "tintel/tintel.h"

namespace tintel::lexers::p {

extern const std::string_view postgresTypes;
extern const std::span<const std::string_view> postgresKeywords;

std::vector<Rule> postgresMultilineComments();
std::vector<Rule> postgresString();
std::vector<Rule> postgresQuotedIdent();

}  // namespace tintel::lexers::p
