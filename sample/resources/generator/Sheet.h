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
    /// Stored cut to what is not clear, with its offset and its size before the cut, as a figure's frames are.
    bool trim = false;
};

/// Writes `root`/`plist` and the texture beside it (same name, ".png"); `frames` are packed in rows, tallest
/// first, with a clear margin around each so that filtering never bleeds one frame into the next. Each frame's entry
/// gives the box of its pixels that are not clear ("content", in texture pixels) and whether they are all opaque.
bool writeSheet(const std::string& root, const std::string& plist, std::vector<Frame>& frames, Manifest& manifest,
                std::string& error);

/// Creates the folders of `path` below `root`.
bool makeParent(const std::string& root, const std::string& path);

}  // namespace pack
