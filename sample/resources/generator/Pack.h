#pragma once

// Draws the whole resource root from the art lists and tables.

#include <string>

namespace pack {

/// Writes the pack into `out` from the committed text under `sources`; false with `error` at the first fault.
bool buildPack(const std::string& sources, const std::string& out, const std::string& font, std::string& error);

}  // namespace pack
