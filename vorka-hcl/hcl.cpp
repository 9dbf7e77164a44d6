/*
 * Supplies option values from an HCL document held as JSON. Loader reads and decodes the stream
 * into a Resolver; Resolve turns a flag into a key path and looks it up, and Validate walks the
 * application's flags to reject document keys that belong to none. Names are joined with "-" on
 * both sides, so nested blocks and dashed keys can name the same option.
 */
#include "vorka-hcl/hcl.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>

#include "platform/hcl/hcl.h"
#include "platform/introspect/introspect.h"
#include "platform/quote.h"
#include "vorka/text.h"

namespace vorka::hcl {

using json = nlohmann::json;

namespace {

// An empty array also passes, so callers must handle a list without elements.
bool isListOfMaps(const json& v) {
  return v.is_array() &&
         std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_object(); });
}

// The key paths of the leaves of a decoded value.
std::expected<std::vector<std::vector<std::string>>, Err> flattenNode(const json& v) {
  std::vector<std::vector<std::string>> out;
  if (v.is_object()) {
    for (const auto& [k, sub] : v.items()) {
      auto paths = flattenNode(sub);
      if (!paths) return paths;
      // No paths below means the value is a scalar, a list of scalars or empty, so the key itself
      // is the leaf.
      if (paths->empty()) {
        out.push_back({k});
        continue;
      }
      for (auto& p : *paths) {
        p.insert(p.begin(), k);
        out.push_back(std::move(p));
      }
    }
    return out;
  }
  // List elements add no index to the path: {"csrf": [{"key": "x"}]} yields {"csrf", "key"}, and
  // repeated blocks yield repeated paths.
  if (v.is_array()) {
    for (const auto& e : v) {
      auto paths = flattenNode(e);
      if (!paths) return paths;
      std::move(paths->begin(), paths->end(), std::back_inserter(out));
    }
    return out;
  }
  // Scalars return no paths, which tells the caller to use their key. A null reaches the error
  // below.
  if (v.is_string() || v.is_number() || v.is_boolean()) return out;
  return Failf("unsupported type {}", platform::introspect::JsonTypeName(v));
}

std::expected<std::vector<std::string>, Err> flattenConfig(const std::set<std::string>& valid,
                                                           const json& config) {
  auto paths = flattenNode(config);
  if (!paths) return std::unexpected(paths.error());
  std::vector<std::string> keys;
  for (const auto& p : *paths) {
    std::string key = text::Join(p, "-");
    // Keys nested under a map-valued option belong to that option: with "env" valid, the path
    // {"env", "a"} is reported as "env". Longer prefixes are tried first. A path has at least one
    // element, so size() - 1 cannot wrap.
    for (std::size_t n = p.size() - 1; n > 0; --n) {
      const std::string prefix =
          text::Join(std::vector<std::string>(p.begin(), p.begin() + static_cast<long>(n)), "-");
      if (valid.contains(prefix)) {
        key = prefix;
        break;
      }
    }
    keys.push_back(std::move(key));
  }
  return keys;
}

}  // namespace

std::vector<std::string> pathForFlag(const Path& entry, const Flag& flag) {
  std::vector<std::string> path;
  // Walks from the innermost node up to the application, inserting at the front so that outer
  // commands come first; a flag port without a group on command serve gives {"serve", "port"}.
  for (const Node* n = entry.Node(); n && n->Type != ApplicationNode; n = n->Parent) {
    path.insert(path.begin(), n->Name);
  }
  if (!flag.Group.empty()) path.insert(path.begin(), flag.Group);
  path.push_back(flag.Name);
  return path;
}

std::optional<json> find(const json& config, const std::vector<std::string>& path) {
  // Ends the recursion: when the path is used up, the value reached is the answer.
  if (path.empty()) return config;
  std::vector<std::string> parts;
  // Joining and splitting again breaks up names that contain dashes themselves, so {"csrf-key"}
  // becomes {"csrf", "key"} and can match a nested block.
  const std::string joined = text::Join(path, "-");
  std::size_t start = 0;
  while (true) {
    const auto dash = joined.find('-', start);
    parts.push_back(joined.substr(start, dash == std::string::npos ? dash : dash - start));
    if (dash == std::string::npos) break;
    start = dash + 1;
  }
  // Tries the longest key first. For csrf-key in {"csrf": [{"key": "x"}]}, "csrf-key" is absent,
  // "csrf" holds one map, and the search goes on inside it with {"key"} to find "x". A null counts
  // as absent.
  for (std::size_t i = parts.size(); i >= 1; --i) {
    const std::string key = text::Join(
        std::vector<std::string>(parts.begin(), parts.begin() + static_cast<long>(i)), "-");
    if (!config.is_object() || !config.contains(key) || config.at(key).is_null()) continue;
    const json& v = config.at(key);
    if (!isListOfMaps(v)) return v;
    // Several blocks under one key are returned as a list, since no single one can be chosen to
    // descend into.
    if (v.size() > 1) return v;
    if (v.empty()) continue;
    return find(v.front(),
                std::vector<std::string>(parts.begin() + static_cast<long>(i), parts.end()));
  }
  return std::nullopt;
}

std::expected<std::optional<json>, Err> Resolver::Resolve(Context&, const Path& entry,
                                                          const Flag& flag) {
  return find(config_, pathForFlag(entry, flag));
}

Status Resolver::Validate(Application& app) {
  // Must be complete before the document is flattened, because flattenConfig shortens keys by
  // looking them up here.
  std::set<std::string> valid;
  std::vector<std::string> rawPrefixes;
  std::vector<std::string> names;
  // The walk keeps the names of the command and argument nodes on the way
  // down; a flag's key is those names, its group and its name.
  std::function<void(const Node&)> walk = [&](const Node& n) {
    if (n.Type != ApplicationNode) names.push_back(n.Name);
    for (const auto& f : n.Flags) {
      std::vector<std::string> parts = names;
      if (!f->Group.empty()) parts.push_back(f->Group);
      parts.push_back(f->Name);
      const std::string key = text::Join(parts, "-");
      const auto* decode = f->Target.type->FindMethod("Decode");
      // A target whose Decode method returns Status can take nested content of its own, so its key
      // is kept apart and matched as a prefix below.
      if (decode && decode->result == typeid(Status)) {
        rawPrefixes.push_back(key);
      } else {
        valid.insert(key);
      }
    }
    for (const auto& c : n.Children) walk(*c);
    // Undoes the push above, so sibling nodes do not inherit this node's name.
    if (n.Type != ApplicationNode) names.pop_back();
  };
  walk(app);
  auto keys = flattenConfig(valid, config_);
  if (!keys) return Fail(keys.error());
  for (const auto& k : *keys) {
    if (valid.contains(k)) continue;
    if (std::any_of(rawPrefixes.begin(), rawPrefixes.end(),
                    [&](const std::string& p) { return k.starts_with(p); })) {
      continue;
    }
    return Failf("unknown configuration key {}", platform::Quote(k));
  }
  return Ok();
}

std::expected<std::shared_ptr<vorka::Resolver>, Err> Loader(std::istream& in) {
  std::ostringstream buf;
  // An empty stream sets the fail bit on buf only, and the decoder then gets an empty text.
  buf << in.rdbuf();
  if (in.bad()) return Failf("read error");
  auto doc = platform::hcl::Decode(buf.str());
  if (!doc) return Fail(Wrap(Err(doc.error()), "invalid HCL"));
  return std::make_shared<Resolver>(std::move(*doc));
}

}  // namespace vorka::hcl
