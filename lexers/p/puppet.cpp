/*
 * Tokenizes Puppet manifests and registers the lexer. Root is assembled from named groups through
 * Include, and nothing pushes or pops, so the other states serve just as building blocks. The
 * order of the Include lines decides how overlapping patterns resolve, which makes it the part to
 * take care with when editing.
 */
#include "lexers/p/p.h"
#include "tintel/tintel.h"

namespace tintel::lexers::p {

// Null until initPuppet assigns it.
const Lexer* Puppet = nullptr;

void initPuppet(internal::Registry& r) {
  Puppet = r.Register(MustNewLexer(
      Config{.Name = "Puppet", .Aliases = {"puppet"}, .Filenames = {"*.pp"}},
      [] { return Rules{
          {"root", {
              Include("comments"),
              Include("keywords"),
              Include("operators"),
              Include("names"),
              Include("numbers"),
              Include("strings"),
              {R"([]{}:(),;[])", Punctuation},
              {R"([^\S\n]+)", Text},
          }},
          {"comments", {
              {R"(\s*#.*$)", Comment},
              {R"(/(\\\n)?[*](.|\n)*?[*](\\\n)?/)", CommentMultiline},
          }},
          {"operators", {
              {R"((=>|\?|<|>|=|\+|-|/|\*|~|!|\|))", Operator},
              {R"((in|and|or|not)\b)", OperatorWord},
          }},
          {"names", {
              {R"([a-zA-Z_]\w*)", NameAttribute},
              {R"((\$\S+)(\[)(\S+)(\]))",
               ByGroups(NameVariable, Punctuation, LiteralString, Punctuation)},
              {R"(\$\S+)", NameVariable},
          }},
          {"numbers", {
              {R"((\d+\.\d*|\d*\.\d+)([eE][+-]?[0-9]+)?j?)", LiteralNumberFloat},
              {R"(\d+[eE][+-]?[0-9]+j?)", LiteralNumberFloat},
              {R"(0[0-7]+j?)", LiteralNumberOct},
              {R"(0[xX][a-fA-F0-9]+)", LiteralNumberHex},
              {R"(\d+L)", LiteralNumberIntegerLong},
              {R"(\d+j?)", LiteralNumberInteger},
          }},
          {"keywords", {
              {Words(R"((?i))", R"(\b)", {
                  "absent", "alert", "alias", "audit", "augeas", "before", "case", "check",
                  "class", "computer", "configured", "contained", "create_resources", "crit",
                  "cron", "debug", "default", "define", "defined", "directory", "else", "elsif",
                  "emerg", "err", "exec", "extlookup", "fail", "false", "file", "filebucket",
                  "fqdn_rand", "generate", "host", "if", "import", "include", "info", "inherits",
                  "inline_template", "installed", "interface", "k5login", "latest", "link",
                  "loglevel", "macauthorization", "mailalias", "maillist", "mcx", "md5", "mount",
                  "mounted", "nagios_command", "nagios_contact", "nagios_contactgroup",
                  "nagios_host", "nagios_hostdependency", "nagios_hostescalation",
                  "nagios_hostextinfo", "nagios_hostgroup", "nagios_service",
                  "nagios_servicedependency", "nagios_serviceescalation", "nagios_serviceextinfo",
                  "nagios_servicegroup", "nagios_timeperiod", "node", "noop", "notice", "notify",
                  "package", "present", "purged", "realize", "regsubst", "resources", "role",
                  "router", "running", "schedule", "scheduled_task", "search", "selboolean",
                  "selmodule", "service", "sha1", "shellquote", "split", "sprintf",
                  "ssh_authorized_key", "sshkey", "stage", "stopped", "subscribe", "tag", "tagged",
                  "template", "tidy", "true", "undef", "unmounted", "user", "versioncmp", "vlan",
                  "warning", "yumrepo", "zfs", "zone", "zpool"}), Keyword},
          }},
          {"strings", {
              {R"("([^"])*")", LiteralString},
              {R"('(\\'|[^'])*')", LiteralString},
          }},
      }; }));
}

}  // namespace tintel::lexers::p
