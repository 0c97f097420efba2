/*
 * Looks a colour word up in a fixed table, where some colours answer to two words: "red" and
 * "vermilion" give the same one.
 */
#include "Palette.h"

#include <array>
#include <utility>

namespace pack {

std::optional<Colour> colourNamed(std::string_view name) {
    // The 19 must equal the number of rows: a smaller count fails to compile, a larger one leaves
    // blank keys at the end.
    static constexpr std::array<std::pair<std::string_view, Colour>, 19> kNamed{{
        {"ink", palette::ink},
        {"inksoft", palette::inkSoft},
        {"parchment", palette::parchment},
        {"parchmentdeep", palette::parchmentDeep},
        {"wood", palette::wood},
        {"vermilion", palette::vermilion},
        {"red", palette::vermilion},
        {"jade", palette::jade},
        {"green", palette::jade},
        {"gold", palette::gold},
        {"indigo", palette::indigo},
        {"blue", palette::indigo},
        {"plum", palette::plum},
        {"slate", palette::slate},
        {"rose", palette::rose},
        {"lilac", palette::lilac},
        {"sky", palette::sky},
        {"white", palette::white},
        {"black", palette::black},
    }};
    for (const auto& [key, colour] : kNamed) {
        // The match is exact, case included, so "Jade" finds nothing.
        if (key == name) return colour;
    }
    // An unknown word is left to the caller: drawMount falls back to wood for a coat.
    return std::nullopt;
}

}  // namespace pack
