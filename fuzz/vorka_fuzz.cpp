// vorka parsing an argument vector (the input split at NUL bytes) against a
// record with commands, positionals and a flag of every decoder kind.
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "vorka/vorka.h"

namespace {

namespace in = platform::introspect;
namespace tp = platform::textparse;

// Used twice: as a command of All and, through Put, as a command below a command. The tag strings
// decide how a field is reached: arg makes it a positional, short gives a flag its letter.
struct Get {
  std::string Name;
  std::vector<int> Ids;
  bool Force = false;
  static void describe(in::Describer<Get>& d) {
    d.Name("Get");
    INTROSPECT_FIELD(d, Name, R"(arg help:"What to get.")");
    INTROSPECT_FIELD(d, Ids, R"(arg optional)");
    INTROSPECT_FIELD(d, Force, R"(short:"f")");
  }
};

// Adds a second command level, put then sub, and a map flag whose entries are separated by
// semicolons.
struct Put {
  Get Sub;
  std::map<std::string, int> Labels;
  static void describe(in::Describer<Put>& d) {
    d.Name("Put");
    INTROSPECT_FIELD(d, Sub, R"(cmd name:"sub")");
    INTROSPECT_FIELD(d, Labels, R"(short:"l" sep:";")");
  }
};

// String lists come with the default separator, with a semicolon and with none, since each splits
// a value differently.
struct All {
  bool B = false;
  int I = 0;
  int8_t I8 = 0;
  uint8_t U8 = 0;
  uint64_t U = 0;
  float F32 = 0;
  double F = 0;
  std::string S;
  tp::Duration D{};
  tp::Time T{};
  tp::Time Day{};
  std::shared_ptr<tp::URL> URL;
  std::vector<std::string> L;
  std::vector<std::string> Semi;
  std::vector<std::string> Whole;
  std::vector<int> Ints;
  std::vector<bool> Bools;
  std::map<std::string, std::string> M;
  std::map<std::string, int> MI;
  std::map<std::string, bool> MB;
  std::string P;
  std::string E;
  bool Quiet = false;
  Get GetCmd;
  Put PutCmd;
  static void describe(in::Describer<All>& d) {
    d.Name("All");
    INTROSPECT_FIELD(d, B, R"(short:"b")");
    INTROSPECT_FIELD(d, I, R"(env:"FUZZ_I")");
    INTROSPECT_FIELD(d, I8);
    INTROSPECT_FIELD(d, U8);
    INTROSPECT_FIELD(d, U);
    INTROSPECT_FIELD(d, F32);
    INTROSPECT_FIELD(d, F);
    INTROSPECT_FIELD(d, S, R"(default:"s" placeholder:"STR")");
    INTROSPECT_FIELD(d, D);
    INTROSPECT_FIELD(d, T);
    INTROSPECT_FIELD(d, Day, R"(format:"%F")");
    INTROSPECT_FIELD(d, URL);
    INTROSPECT_FIELD(d, L);
    INTROSPECT_FIELD(d, Semi, R"(sep:";")");
    INTROSPECT_FIELD(d, Whole, R"(sep:"none")");
    INTROSPECT_FIELD(d, Ints);
    INTROSPECT_FIELD(d, Bools);
    INTROSPECT_FIELD(d, M);
    INTROSPECT_FIELD(d, MI);
    INTROSPECT_FIELD(d, MB);
    INTROSPECT_FIELD(d, P, R"(type:"path")");
    INTROSPECT_FIELD(d, E, R"(enum:"red,green,blue" default:"red")");
    INTROSPECT_FIELD(d, Quiet, R"(short:"q" hidden group:"Output")");
    INTROSPECT_FIELD(d, GetCmd, R"(cmd name:"get")");
    INTROSPECT_FIELD(d, PutCmd, R"(cmd name:"put")");
  }
};

// Thrown in place of ending the process. It unwinds Parse back to the harness, so nothing after
// the exit call runs, just as after a real exit.
struct Exited {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string cur;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(std::move(cur));
      // A moved-from string has an unspecified value; clear makes it empty for the next argument.
      cur.clear();
    } else {
      cur.push_back(static_cast<char>(data[i]));
    }
  }
  // The last argument has no NUL after it. An input of a, NUL, b gives "a" and "b"; one that ends
  // in NUL gives a final empty argument; an empty input gives no arguments.
  if (size > 0) args.push_back(std::move(cur));

  // Record and parser are new for each input, so values from one parse cannot carry into the next.
  // The streams are declared before the parser that is given their addresses, and so outlive it.
  All record;
  std::ostringstream out, err;
  auto parser = vorka::Vorka::New(
      &record, {vorka::OptionFunc([&](vorka::Vorka& p) -> vorka::Status {
        // Help and errors print, then exit: end the parse there.
        p.Exit = [](int) { throw Exited{}; };
        p.Stdout = &out;
        p.Stderr = &err;
        return vorka::Ok();
      })});
  if (!parser) __builtin_trap();  // the record itself is valid
  try {
    (void)(*parser)->Parse(args);
  } catch (const Exited&) {
  }
  return 0;
}
