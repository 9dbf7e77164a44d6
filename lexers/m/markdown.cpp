#include "lexers/m/m.h"
#include "tintel/tintel.h"

namespace tintel::lexers::m {

const Lexer* Markdown = nullptr;

namespace {

// A fenced block with a language name: the code goes to whatever lexer the
// registry finds for the name, looked up each time a block is met. An empty
// block gets no lookup: a found lexer, lexing a text of its own, may append
// a line break (EnsureNL) that the block does not hold.
class FencedBlock : public EmitterImpl {
 public:
  Iterator Emit(const Groups& groups, const Lexer& lexer) const override {
    return (groups.size() > 4 && groups[4].empty() ? plain_ : lexed_).Emit(groups, lexer);
  }
  // The code is lexed where it lies in the text.
  Iterator EmitFrom(Groups& groups, GroupSpans spans, const Lexer& lexer) const override {
    return (groups.size() > 4 && spans[4].empty() ? plain_ : lexed_).EmitFrom(groups, spans, lexer);
  }

 private:
  Emitter lexed_ = UsingByGroup(internal::Get, 2, 4, LiteralString, LiteralString, LiteralString,
                                Text, LiteralString);
  Emitter plain_ = ByGroups(LiteralString, LiteralString, LiteralString, Text, LiteralString);
};

Emitter fencedBlock() { return std::make_shared<FencedBlock>(); }

}  // namespace

void initMarkdown(internal::Registry& r) {
  Markdown = r.Register(MustNewLexer(
      Config{
          .Name = "markdown",
          .Aliases = {"md", "mkd"},
          .Filenames = {"*.md", "*.mkd", "*.markdown"},
          .MimeTypes = {"text/x-markdown"},
      },
      [] {
        return Rules{
            {"root", {
                {R"(^(#[^#].+\n))", ByGroups(GenericHeading)},
                {R"(^(#{2,6}.+\n))", ByGroups(GenericSubheading)},
                {R"(^(\s*)([*-] )(\[[ xX]\])( .+\n))", ByGroups(Text, Keyword, Keyword, UsingSelf("inline"))},
                {R"(^(\s*)([*-])(\s)(.+\n))", ByGroups(Text, Keyword, Text, UsingSelf("inline"))},
                {R"(^(\s*)([0-9]+\.)( .+\n))", ByGroups(Text, Keyword, UsingSelf("inline"))},
                {R"(^(\s*>\s)(.+\n))", ByGroups(Keyword, GenericEmph)},
                {R"(^(```\n)([\w\W]*?)(^```$))", ByGroups(LiteralString, Text, LiteralString)},
                {R"(^(```)(\w+)(\n)([\w\W]*?)(^```$))", fencedBlock()},
                Include("inline"),
            }},
            {"inline", {
                {R"(\\.)", Text},
                {R"((\s)([*_][^*_]+[*_])(\W|\n))", ByGroups(Text, GenericEmph, Text)},
                // Group 3 (the opening delimiter, inside group 2) stands for the
                // closing one, which the back-reference matches outside any group.
                {R"((\s)((\*\*|__).*?)\3((?=\W|\n)))", ByGroups(Text, GenericStrong, GenericStrong, Text)},
                {R"((\s)(~~[^~]+~~)((?=\W|\n)))", ByGroups(Text, GenericDeleted, Text)},
                {R"(`[^`]+`)", LiteralStringBacktick},
                {R"([@#][\w/:]+)", NameEntity},
                {R"((!?\[)([^]]+)(\])(\()([^)]+)(\)))", ByGroups(Text, NameTag, Text, Text, NameAttribute, Text)},
                {R"([^\\\s]+)", Text},
                {R"(.|\n)", Text},
            }},
        };
      }));
}

}  // namespace tintel::lexers::m
