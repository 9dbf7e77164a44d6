#pragma once
// Colours of the style model.
//
// A colour is an RGB value stored plus one, so that 0 means unset. Components
// are read from the stored value minus one, so an unset colour reads as white.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace tintel {

struct Colour {
  int32_t value = 0;

  constexpr Colour() = default;
  constexpr explicit Colour(int32_t v) : value(v) {}

  constexpr bool IsSet() const { return value != 0; }
  constexpr uint8_t Red() const { return static_cast<uint8_t>(rgb() >> 16); }
  constexpr uint8_t Green() const { return static_cast<uint8_t>(rgb() >> 8); }
  constexpr uint8_t Blue() const { return static_cast<uint8_t>(rgb()); }

  // "#rrggbb" in lower case; meant for set colours (unset prints as "#-00001").
  std::string String() const;
  // "Colour(0xrrggbb)", the number as String() writes it.
  std::string GoString() const;

  // (r + g + b) / 255 / 3: 0 for black, 1 for white.
  double Brightness() const;
  // Moves each component toward white (factor >= 0) or black (factor < 0);
  // the factor lies in [-1, 1].
  Colour Brighten(double factor) const;
  // Brightens a dark colour, darkens a light one.
  Colour BrightenOrDarken(double factor) const;
  // Weighted distance in which red counts by the mean red of both colours.
  double Distance(Colour other) const;

  friend constexpr bool operator==(Colour, Colour) = default;

 private:
  constexpr uint32_t rgb() const { return static_cast<uint32_t>(value) - 1u; }
};

constexpr Colour NewColour(uint8_t r, uint8_t g, uint8_t b) {
  return Colour(static_cast<int32_t>((uint32_t{r} << 16 | uint32_t{g} << 8 | b) + 1));
}

// The colour a text names ("#rrggbb", "#rgb", "rrggbb", or a key of
// ANSI2RGB), or the unset colour when it names none.
Colour ParseColour(std::string_view text);

// Colour names usable wherever a colour is: "#ansired" and "#red" to "ff0000".
const std::map<std::string, std::string, std::less<>>& ANSI2RGB();

}  // namespace tintel
