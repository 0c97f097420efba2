#pragma once

// Sprite sheets: frames packed into one texture, and the property list that names each frame's place in it.

#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Manifest.h"

namespace pack {

struct Frame {
    std::string name;
    std::unique_ptr<Canvas> canvas;
};

/// Writes `root`/`plist` and the texture beside it (same name, ".png"); `frames` are packed in rows, tallest
/// first, with a clear margin around each so that filtering never bleeds one frame into the next.
bool writeSheet(const std::string& root, const std::string& plist, std::vector<Frame>& frames, Manifest& manifest,
                std::string& error);

/// Creates the folders of `path` below `root`.
bool makeParent(const std::string& root, const std::string& path);

}  // namespace pack
