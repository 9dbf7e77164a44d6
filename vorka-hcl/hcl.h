#pragma once
// The HCL resolver of vorka: option values from an HCL (or HCL JSON) file.
//
// Keys name options; nested blocks join their names with "-", so a block
// `csrf { key = "x" }` and a key `csrf-key = "x"` both set --csrf-key, and
// the longest dashed key the file holds wins. A key that names no option
// fails validation with "unknown configuration key %q".
//
//   auto ctx = vorka::Parse(&cli, {vorka::Configuration(vorka::hcl::Loader, {})});
#include <istream>
#include <nlohmann/json.hpp>

#include "vorka/vorka.h"

namespace vorka::hcl {

class Resolver : public vorka::Resolver {
 public:
  explicit Resolver(nlohmann::json config) : config_(std::move(config)) {}
  std::expected<std::optional<nlohmann::json>, Err> Resolve(Context& ctx, const Path& entry,
                                                            const Flag& flag) override;
  Status Validate(Application& app) override;

 private:
  nlohmann::json config_;
};

// Reads the whole stream; a syntax error gives "invalid HCL: <message>".
std::expected<std::shared_ptr<vorka::Resolver>, Err> Loader(std::istream& in);

// Internal, exposed for tests: the key path of a flag, and the lookup of a
// key path in a decoded document.
std::vector<std::string> pathForFlag(const Path& entry, const Flag& flag);
std::optional<nlohmann::json> find(const nlohmann::json& config,
                                   const std::vector<std::string>& path);

}  // namespace vorka::hcl
