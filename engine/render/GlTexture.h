#pragma once

// A texture that uploads itself to GL when first drawn, and again after the GL surface is re-created.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

/// Every texture uploads again on its next use after this; the GL names of the old context are forgotten, not
/// deleted. Called when the GL surface is re-created or a context is destroyed.
void markGlContextLost();
std::uint32_t glContextGeneration();

class GlTexture final : public Texture {
public:
    /// A texture of an image file, which is read again from the file when the surface is re-created. Null, with one
    /// log line, when the file cannot be decoded.
    static std::shared_ptr<GlTexture> fromFile(const std::string& path);
    /// A texture that keeps its pixels in memory, so that they can change and be uploaded again.
    static std::shared_ptr<GlTexture> fromImage(Image image, std::string source);

    ~GlTexture() override;
    /// How many textures exist now, in memory or in GL. Main thread only.
    static std::size_t liveCount();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    int width() const override { return width_; }
    int height() const override { return height_; }
    bool premultiplied() const override { return premultiplied_; }
    bool opaque() const override { return opaque_; }
    Rect contentArea() const override { return content_; }
    bool contentOpaque() const override { return contentOpaque_; }
    const std::string& source() const override { return source_; }

    /// The decoded pixels while they are in memory (a file's until their first upload), else null.
    const Image* pixelsInMemory() const { return image_.pixels.empty() ? nullptr : &image_; }
    /// The GL texture, uploaded first where needed; 0 when the pixels cannot be had. Needs a current context.
    unsigned glName();
    /// The pixels of a texture kept in memory; call `touch` after changing them. As they may change, the whole
    /// picture counts as content from now on.
    Image& image();
    void touch() { dirty_ = true; }
    /// Only rows `first` to `last` changed, which then are all that is uploaded again.
    void touchRows(int first, int last);

private:
    GlTexture();

    std::string source_;
    Image image_;  // empty once a file's texture is uploaded
    unsigned name_ = 0;
    std::uint32_t generation_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    bool opaque_ = false;
    Rect content_{0, 0, 1, 1};
    bool contentOpaque_ = false;
    bool fromFile_ = false;
    bool dirty_ = true;  // all of it
    int dirtyFirst_ = 0, dirtyLast_ = -1;
    bool failed_ = false;
};

}  // namespace engine
