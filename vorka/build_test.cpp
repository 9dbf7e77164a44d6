// Building the model: names, flags, commands, branches, embedding.
#include <gtest/gtest.h>

#include "vorka/test_util.h"
#include "vorka/vorka.h"

namespace vorka {
namespace {

namespace in = platform::introspect;
using testing::NewError;

using testing::Service;

TEST(Build, ServiceRecord) {
  Service s;
  auto h = testing::Make(&s);
  const Application& app = *h->parser->Model;
  std::vector<std::string> names;
  for (const auto& f : app.Flags) names.push_back(f->Name);
  // The parser's own help flag comes first, then the record's fields in declaration order.
  EXPECT_EQ(names, (std::vector<std::string>{"help", "config", "bind", "csrf-key"}));
  EXPECT_TRUE(app.Positional.empty());
  EXPECT_TRUE(app.Children.empty());
  EXPECT_EQ(app.HelpFlag, app.Flags[0].get());
  EXPECT_EQ(app.Flags[1]->FormatPlaceHolder(), "FILE");
  // A flag with a default shows it quoted as the placeholder; csrf-key falls back to its type
  // name.
  EXPECT_EQ(app.Flags[2]->FormatPlaceHolder(), "\"127.0.0.1:8080\"");
  EXPECT_EQ(app.Flags[3]->FormatPlaceHolder(), "STRING");
  EXPECT_EQ(app.Flags[0]->Summary(), "--help");
  EXPECT_EQ(app.Flags[0]->Help, "Show context-sensitive help.");
  // Zero means that the flag has no short form.
  EXPECT_EQ(app.Flags[0]->Short, 0u);
  EXPECT_EQ(app.Summary(), "");
}

// Its derived name, help, collides with the flag the parser adds.
struct HelpField {
  bool Help = false;
  static void describe(in::Describer<HelpField>& d) { INTROSPECT_FIELD(d, Help); }
};

struct Verbose {
  bool Verbose = false;
  // The member Verbose hides the type of the same name inside the class, so the struct keyword is
  // needed to name the type. RootBefore and RootAfter need it for the same reason.
  static void describe(in::Describer<struct Verbose>& d) {
    d.Name("Verbose");
    INTROSPECT_FIELD(d, Verbose);
  }
};

struct Siblings {
  struct Verbose A, B;
  static void describe(in::Describer<Siblings>& d) {
    INTROSPECT_FIELD(d, A, "cmd");
    INTROSPECT_FIELD(d, B, "cmd");
  }
};

// Differs from RootAfter only in field order: here the root's --verbose is already registered
// while the command is being built.
struct RootBefore {
  bool Verbose = false;
  struct Verbose Sub;
  static void describe(in::Describer<RootBefore>& d) {
    INTROSPECT_FIELD(d, Verbose);
    INTROSPECT_FIELD(d, Sub, "cmd");
  }
};

struct RootAfter {
  struct Verbose Sub;
  bool Verbose = false;
  static void describe(in::Describer<RootAfter>& d) {
    INTROSPECT_FIELD(d, Sub, "cmd");
    INTROSPECT_FIELD(d, Verbose);
  }
};

struct CmdHelp {
  HelpField Sub;
  static void describe(in::Describer<CmdHelp>& d) { INTROSPECT_FIELD(d, Sub, "cmd"); }
};

// A name clashes only while it is registered. The parser's --help is there throughout, even for a
// command. Sibling commands release their names when finished, so Siblings passes, and so does
// RootAfter, whose command is complete before the root's own flag is added.
TEST(Build, DuplicateFlags) {
  HelpField h;
  EXPECT_EQ(NewError(&h), "duplicate flag --help");
  CmdHelp c;
  EXPECT_EQ(NewError(&c), "duplicate flag --help");
  Siblings s;
  EXPECT_EQ(NewError(&s), "");
  RootBefore rb;
  EXPECT_EQ(NewError(&rb), "duplicate flag --verbose");
  RootAfter ra;
  EXPECT_EQ(NewError(&ra), "");
}

// Three ways to carry a tag: Host has none, Port sets its own group and Name sets its own name, so
// embedding can be checked against each.
struct DB {
  std::string Host;
  int Port = 0;
  std::string Name;
  static void describe(in::Describer<DB>& d) {
    d.Name("DB");
    INTROSPECT_FIELD(d, Host);
    INTROSPECT_FIELD(d, Port, R"(group:"Net")");
    INTROSPECT_FIELD(d, Name, R"(name:"Foo")");
  }
};

struct Embedding {
  DB Store;
  static void describe(in::Describer<Embedding>& d) {
    INTROSPECT_EMBED(d, Store, R"(prefix:"db-" group:"Database")");
  }
};

TEST(Build, EmbeddedRecordsTakePrefixAndGroup) {
  Embedding e;
  auto h = testing::Make(&e);
  const auto& flags = h->parser->Model->Flags;
  // The parser's help flag at index 0 plus the three embedded fields.
  ASSERT_EQ(flags.size(), 4u);
  EXPECT_EQ(flags[1]->Name, "db-host");
  EXPECT_EQ(flags[1]->Group, "Database");
  EXPECT_EQ(flags[2]->Name, "db-port");
  EXPECT_EQ(flags[2]->Group, "Net");
  EXPECT_EQ(flags[3]->Name, "db-Foo");  // a given name keeps its case
  // The target is the field inside the caller's nested record, not a copy.
  EXPECT_EQ(flags[1]->Target.ptr, &e.Store.Host);
}

// A plain record field without cmd, arg or embedding has to be read as one value, and no mapper
// exists for DB.
struct Unsupported {
  DB Plain;
  static void describe(in::Describer<Unsupported>& d) {
    d.Name("Unsupported");
    INTROSPECT_FIELD(d, Plain);
  }
};

// Skip would be an unsupported type, as in Unsupported, if its tag did not exclude it first. Fixed
// is const and cannot be set, so it yields no flag.
struct IgnoredAndFixed {
  DB Skip;
  const int Fixed = 1;
  bool Flag = false;
  static void describe(in::Describer<IgnoredAndFixed>& d) {
    INTROSPECT_FIELD(d, Skip, R"(vorka:"-")");
    INTROSPECT_FIELD(d, Fixed);
    INTROSPECT_FIELD(d, Flag, "cmd");
  }
};

// The unclosed quote is reported although the const field would be dropped, because the tag is
// parsed before that check.
struct FixedBadTag {
  const int Fixed = 1;
  static void describe(in::Describer<FixedBadTag>& d) { INTROSPECT_FIELD(d, Fixed, R"(help:"x)"); }
};

TEST(Build, FieldKinds) {
  Unsupported u;
  EXPECT_EQ(NewError(&u), "unsupported field type Unsupported.Plain (of type DB)");
  IgnoredAndFixed i;
  auto h = testing::Make(&i);
  ASSERT_EQ(h->parser->Model->Flags.size(), 2u);  // cmd on a non-record is a flag
  EXPECT_EQ(h->parser->Model->Flags[1]->Name, "flag");
  FixedBadTag b;
  EXPECT_EQ(NewError(&b), R"(help:"x is not quoted properly)");
}

// Fits as a branch only under a field whose derived name is id, because its first positional has
// that name.
struct User {
  std::string ID;
  std::string Extra;
  static void describe(in::Describer<User>& d) {
    d.Name("User");
    INTROSPECT_FIELD(d, ID, R"(arg help:"The user.")");
    INTROSPECT_FIELD(d, Extra, "arg");
  }
};

struct Branching {
  User ID;
  static void describe(in::Describer<Branching>& d) {
    d.Name("Branching");
    INTROSPECT_FIELD(d, ID, "arg");
  }
};

// The field gives the name who, while the first positional of User is called id.
struct BadBranch {
  User Who;
  static void describe(in::Describer<BadBranch>& d) {
    d.Name("BadBranch");
    INTROSPECT_FIELD(d, Who, "arg");
  }
};

struct EmptyRec {
  static void describe(in::Describer<EmptyRec>& d) { d.Name("EmptyRec"); }
};

struct NoArgBranch {
  EmptyRec Who;
  static void describe(in::Describer<NoArgBranch>& d) {
    d.Name("NoArgBranch");
    INTROSPECT_FIELD(d, Who, "arg");
  }
};

// B is required by default, which is not allowed after the optional A.
struct OptionalFirst {
  std::string A, B;
  static void describe(in::Describer<OptionalFirst>& d) {
    INTROSPECT_FIELD(d, A, "arg optional");
    INTROSPECT_FIELD(d, B, "arg");
  }
};

// A positional next to a command at the root, where the error names the record alone instead of
// record and field.
struct Mixed {
  std::string A;
  struct Verbose C;
  static void describe(in::Describer<Mixed>& d) {
    d.Name("Mixed");
    INTROSPECT_FIELD(d, A, "arg");
    INTROSPECT_FIELD(d, C, "cmd");
  }
};

TEST(Build, BranchingArguments) {
  Branching b;
  auto h = testing::Make(&b);
  const Node& node = *h->parser->Model->Children.at(0);
  EXPECT_EQ(node.Type, ArgumentNode);
  EXPECT_EQ(node.Name, "id");
  // The branch field has no help of its own, so it takes over the text from its first positional.
  EXPECT_EQ(node.Help, "The user.");
  ASSERT_TRUE(node.Argument);
  EXPECT_EQ(node.Argument->Name, "id");
  // ID has moved into Argument and only Extra remains. It keeps position 1 because positions are
  // assigned before the first argument is taken out.
  ASSERT_EQ(node.Positional.size(), 1u);
  EXPECT_EQ(node.Positional[0]->Position, 1);

  BadBranch bad;
  EXPECT_EQ(NewError(&bad),
            "first field in positional branch BadBranch.Who must have the same name as the "
            "parent field (id).");
  NoArgBranch none;
  EXPECT_EQ(
      NewError(&none),
      R"(positional branch NoArgBranch.Who must have at least one child positional argument named "who")");
  OptionalFirst of;
  EXPECT_EQ(NewError(&of), R"(argument "b" can not be required after an optional)");
  Mixed m;
  EXPECT_EQ(NewError(&m), "can't mix positional arguments and branching arguments on *Mixed");
}

// A null pointer is reported with a star before the type name, while a valid pointer to something
// that is not a record shows the plain type, here int.
TEST(Build, NeedsARecord) {
  Service* none = nullptr;
  EXPECT_EQ(NewError(none), "expected a pointer to a struct but got *Service");
  int notRecord = 0;
  auto p = Vorka::New(in::RefOf(notRecord));
  ASSERT_FALSE(p.has_value());
  EXPECT_EQ(p.error().Message(), "expected a pointer to a struct but got int");
}

}  // namespace
}  // namespace vorka
