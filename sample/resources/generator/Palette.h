#pragma once

// The one palette of the pack: ink on parchment, with a few lacquer and mineral accents.

#include <optional>
#include <string_view>

namespace pack {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;

    /// `t` 0 gives this colour, 1 gives `other`.
    Colour mix(Colour other, double t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
    }
    Colour darker(double t) const { return mix({0, 0, 0, a}, t); }
    Colour lighter(double t) const { return mix({1, 1, 1, a}, t); }
    bool operator==(const Colour&) const = default;
    Colour alpha(double value) const { return {r, g, b, value}; }
};

namespace palette {

constexpr Colour ink{0.13, 0.10, 0.08};
constexpr Colour inkSoft{0.27, 0.22, 0.18};
constexpr Colour parchment{0.95, 0.90, 0.77};
constexpr Colour parchmentDeep{0.85, 0.76, 0.58};
constexpr Colour wood{0.42, 0.27, 0.16};
constexpr Colour vermilion{0.72, 0.20, 0.15};
constexpr Colour jade{0.22, 0.50, 0.40};
constexpr Colour gold{0.87, 0.66, 0.26};
constexpr Colour indigo{0.17, 0.27, 0.47};
constexpr Colour plum{0.45, 0.21, 0.40};
constexpr Colour slate{0.36, 0.38, 0.41};
constexpr Colour skin{0.93, 0.78, 0.62};
// Mid tones, on which black words and yellow ones both read.
constexpr Colour rose{0.74, 0.34, 0.46};
constexpr Colour lilac{0.56, 0.42, 0.66};
constexpr Colour sky{0.40, 0.50, 0.70};
constexpr Colour white{1, 1, 1};
constexpr Colour black{0, 0, 0};

}  // namespace palette

/// A palette colour by the name that the art lists use ("ink", "jade", ...).
std::optional<Colour> colourNamed(std::string_view name);

}  // namespace pack
