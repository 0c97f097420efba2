#pragma once

// A texture that uploads itself to GL when first drawn, and again after the GL surface is re-created. An image file's
// pixels are decoded only when it is first drawn and let go once they are uploaded, so that a picture nobody draws
// costs none of them.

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
    /// A texture of an image file: only its header is read now; its pixels are decoded when it is first drawn, and
    /// again from the file after the surface is re-created. Null, with one log line, when the file is missing, cut
    /// short or of another format; a file whose compressed pixels turn out broken is logged once when first drawn and
    /// draws nothing.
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
    bool opaque() const override;
    Rect contentArea() const override;
    bool contentOpaque() const override;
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
    /// Whether the texture holds decoded pixels on the CPU now: one made in memory always, a file's only between its
    /// decoding at a first draw and its upload.
    bool holdsPixels() const { return image_.pixels.capacity() > 0; }

private:
    GlTexture();
    /// A file's pixels decoded, and what is opaque and clear in them worked out the first time; false when the file
    /// cannot be decoded. What a draw asks of the picture before it is uploaded needs this.
    bool decode() const;

    std::string source_;
    // A file's pixels are decoded at the first draw that needs them; the pixels and what is learnt of them are a
    // cache of the file, filled from the const questions that a draw asks.
    mutable Image image_;  // empty before a file's texture is drawn and once it is uploaded
    unsigned name_ = 0;
    std::uint32_t generation_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    mutable bool opaque_ = false;
    mutable Rect content_{0, 0, 1, 1};
    mutable bool contentOpaque_ = false;
    mutable bool analysed_ = false;  // opaque_ and the content are known
    bool fromFile_ = false;
    bool dirty_ = true;  // all of it
    int dirtyFirst_ = 0, dirtyLast_ = -1;
    mutable bool failed_ = false;
};

/// Keeps a texture alive until the frame being drawn has been flushed, whoever else lets go of it: quads queued for
/// the frame may still point at it. Main thread only.
void keepUntilFrameDrawn(std::shared_ptr<GlTexture> texture);
/// Lets go of what was kept for the frame; the renderer calls it once the frame is drawn.
void frameDrawn();
/// How many frames have been drawn so far.
std::uint64_t framesDrawn();

}  // namespace engine
