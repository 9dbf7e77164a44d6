#pragma once
// The style catalogue: the 36 built-in styles by name, and the fallback style
// ("swapoff") for any other name.
//
// The catalogue is built once, on the first call of any function here (or of
// Init), from any thread; afterwards it never changes and is read without
// locks. The variables below are set by that build.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tintel/style.h"

namespace tintel::styles {

// Builds the catalogue unless it is built; a fault here is a broken built-in
// style and ends start-up.
void Init();

// Every style by name.
const std::map<std::string, std::unique_ptr<Style>, std::less<>>& Registry();

// The style of that exact name, or nullptr.
const Style* Lookup(std::string_view name);
// The style of that exact name, else the fallback style.
const Style& Get(std::string_view name);
// The names of all styles in ascending byte order.
std::vector<std::string> Names();

// Files a style under its name, replacing one of the same name, and gives it
// back. For start-up only: the registry is not locked. A replaced style is
// kept alive, so pointers to it stay valid.
const Style* Register(std::unique_ptr<Style> style);

// The style used for names the registry does not hold: SwapOff.
extern const Style* Fallback;

extern const Style* Abap;
extern const Style* Algol;
extern const Style* AlgolNu;
extern const Style* Arduino;
extern const Style* Autumn;
extern const Style* Borland;
extern const Style* BlackWhite;
extern const Style* Colorful;
extern const Style* Dracula;
extern const Style* Emacs;
extern const Style* Friendly;
extern const Style* Fruity;
extern const Style* GitHub;
extern const Style* Igor;
extern const Style* Monokai;
extern const Style* MonokaiLight;
extern const Style* Native;
extern const Style* ParaisoDark;
extern const Style* ParaisoLight;
extern const Style* Pastie;
extern const Style* Perldoc;
extern const Style* Pygments;
extern const Style* Quarnel;
extern const Style* RainbowDash;
extern const Style* Rrt;
extern const Style* SolarizedDark;
extern const Style* SolarizedDark256;
extern const Style* SolarizedLight;
extern const Style* SwapOff;
extern const Style* Tango;
extern const Style* Tobrik;
extern const Style* Trac;
extern const Style* Vim;
extern const Style* VisualStudio;
extern const Style* Weskel;
extern const Style* Xcode;

}  // namespace tintel::styles
