#pragma once

// Short synthesised music and hit sounds, encoded as MP3.

#include <string>

namespace pack {

/// `style`: "town", "calm" or "battle" for music; "thud", "clash" or "slap" for hits.
bool writeSound(const std::string& path, const std::string& style, bool music, std::string& error);

}  // namespace pack
