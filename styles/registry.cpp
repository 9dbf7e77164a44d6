/*
 * Builds the set of styles on first use and serves them by name from one shared map. Init() runs
 * the style files' functions once; they pass their styles to Register(), which takes ownership and
 * returns the raw pointer that goes into the style's variable. Lookup() and Names() go through
 * Registry(), and so through Init(), while Get() adds a default on top of Lookup(). Displaced
 * styles are kept, so pointers already given out remain valid.
 */
#include <mutex>

#include "styles/catalogue.h"

namespace tintel::styles {
namespace {

struct Catalogue {
  // The transparent std::less<> lets find() take a string_view without first building a
  // std::string.
  std::map<std::string, std::unique_ptr<Style>, std::less<>> byName;
  // Keeps styles pushed out of byName by a later one of the same name, so raw pointers to them do
  // not dangle.
  std::vector<std::unique_ptr<Style>> replaced;
};

Catalogue& catalogue() {
  static Catalogue& c = *new Catalogue;  // never destroyed, like the lexers
  return c;
}

void build() {
  initAbap();
  initAlgol();
  initAlgolNu();
  initArduino();
  initAutumn();
  initBorland();
  initBlackWhite();
  initColorful();
  initDracula();
  initEmacs();
  initFriendly();
  initFruity();
  initGitHub();
  initIgor();
  initMonokai();
  initMonokaiLight();
  initNative();
  initParaisoDark();
  initParaisoLight();
  initPastie();
  initPerldoc();
  initPygments();
  initQuarnel();
  initRainbowDash();
  initRrt();
  initSolarizedDark();
  initSolarizedDark256();
  initSolarizedLight();
  initSwapOff();
  // Has to follow initSwapOff(): this copies the pointer's current value, and a copy taken earlier
  // would not see what that call stores.
  Fallback = SwapOff;
  initTango();
  initTobrik();
  initTrac();
  initVim();
  initVisualStudio();
  initWeskel();
  initXcode();
}

}  // namespace

// Keeps pointing at the style chosen in build(), even if another is later registered under that
// name.
const Style* Fallback = nullptr;

void Init() {
  static std::once_flag once;
  // Concurrent first callers wait here until build() is done. If build() throws, the flag stays
  // unset and the next call runs it again.
  std::call_once(once, build);
}

// The style must not be null, since its Name is read to find the slot.
const Style* Register(std::unique_ptr<Style> style) {
  const Style* out = style.get();
  // Uses catalogue() and not Registry(), because build() gets here inside call_once and Registry()
  // would enter the same once_flag again.
  auto& c = catalogue();
  // A new name gets an empty slot. For a name already taken nothing is inserted and the slot still
  // holds the old style, which moves to replaced before the new one goes in.
  auto [it, inserted] = c.byName.try_emplace(style->Name);
  if (!inserted) c.replaced.push_back(std::move(it->second));
  it->second = std::move(style);
  return out;
}

const std::map<std::string, std::unique_ptr<Style>, std::less<>>& Registry() {
  Init();
  return catalogue().byName;
}

const Style* Lookup(std::string_view name) {
  const auto& r = Registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second.get();
}

const Style& Get(std::string_view name) {
  const Style* s = Lookup(name);
  // Lookup() has run Init() by this point, so Fallback has been assigned before it is
  // dereferenced.
  return s != nullptr ? *s : *Fallback;
}

// The names come out sorted, because they follow the order of the map.
std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const auto& [name, style] : Registry()) names.push_back(name);
  return names;
}

}  // namespace tintel::styles
