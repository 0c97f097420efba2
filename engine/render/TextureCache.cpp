/*
 * Keeps loaded pictures in a map by path, so that callers asking for one path share one texture;
 * the map's own reference keeps it alive until a purge or `clear`.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Immortal.h"
#include "engine/render/GlTexture.h"

namespace engine {

TextureCache& TextureCache::instance() {
    // Never destroyed: textures may outlive the GL context, but not be deleted after it.
    static Immortal<TextureCache> cache;
    return *cache;
}

std::shared_ptr<Texture> TextureCache::load(const std::string& path) {
    if (auto found = textures_.find(path); found != textures_.end()) return found->second;
    std::shared_ptr<Texture> texture = GlTexture::fromFile(path);
    // Failures are not remembered, so the next request tries the file again.
    if (texture) textures_.emplace(path, texture);
    return texture;
}

std::shared_ptr<Texture> TextureCache::find(const std::string& path) const {
    const auto found = textures_.find(path);
    return found == textures_.end() ? nullptr : found->second;
}

void TextureCache::purgeUnused() {
    // A count of one is the map's own reference.
    std::erase_if(textures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void TextureCache::clear() {
    textures_.clear();
}

std::vector<std::string> TextureCache::paths() const {
    std::vector<std::string> paths;
    paths.reserve(textures_.size());
    for (const auto& entry : textures_) paths.push_back(entry.first);
    return paths;
}

}  // namespace engine
