#pragma once

// Textures loaded from image files, shared by path.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

/// Holds every texture loaded by path. A texture that a sprite, frame or animation still holds lives on after a
/// purge; asking for its path again gives that same texture.
class TextureCache {
public:
    static TextureCache& instance();

    /// The texture of a PNG, JPEG or uncompressed 32-bit PVR file; null, with one log line, when the file is missing,
    /// cut short or of another format.
    std::shared_ptr<Texture> load(const std::string& path);
    /// Only what is cached already; no loading and no log.
    std::shared_ptr<Texture> find(const std::string& path) const;
    /// Drops every texture that nothing outside the cache holds.
    void purgeUnused();
    void clear();
    std::size_t size() const { return textures_.size(); }
    /// The paths of the cached textures, in order.
    std::vector<std::string> paths() const;

private:
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace engine
