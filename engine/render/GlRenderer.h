#pragma once

// The renderer on OpenGL ES 2: quads batched by texture and blending, clipped with the scissor test.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

class GlTexture;

/// How the logical screen lies in the window: window pixel = offset + logical point x scale, both from the
/// window's lower-left corner. A letterboxed window has one scale and an offset on one axis.
struct ScreenMapping {
    float scaleX = 1;
    float scaleY = 1;
    Point offset;
};

/// A quad as it went to GL, cut to its picture's content, with the logical clip that it was drawn in.
struct DrawnQuad {
    Quad quad;
    std::optional<Rect> clip;
    bool blended = true;
};

/// Needs the GL context current on the thread that draws, for the whole of its life.
class GlRenderer final : public Renderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// After the GL surface was re-created, with the new context current: the shader and buffers are made again and
    /// every texture uploads again when next drawn.
    void surfaceRecreated();

    /// Starts a frame in a window of that many pixels, cleared to `background`.
    void beginFrame(int windowWidth, int windowHeight, const ScreenMapping& mapping,
                    Color4 background = {0, 0, 0, 255});
    /// Draws what is still queued.
    void endFrame();

    void drawQuad(const Texture* texture, const Quad& quad, Blend blend = Blend::Normal) override;
    void drawContentQuad(const Texture* texture, const Quad& quad, Blend blend, const Content& content) override;
    void pushClip(const Rect& area) override;
    void popClip() override;
    Rect visibleArea() const override { return visible_; }
    float pixelScale() const override;

    FrameCounts lastFrameCounts() const override { return last_; }
    const FrameCounts& lastFrame() const { return last_; }
    /// Keeps in `drawn` every quad of each frame that follows as it goes to GL, emptied at the frame's start, so that a
    /// measure can draw the same fragments another way; null stops it.
    void keepDrawnQuads(std::vector<DrawnQuad>* drawn) { drawn_ = drawn; }
    /// The window's pixels as drawn so far, rows from the top, alpha made opaque.
    Image readPixels();
    /// Writes `readPixels` as a PNG; false, with a log line, when it cannot.
    bool saveScreenshot(const std::string& path);

private:
    enum class Blending : std::uint8_t { Off, Normal, Additive };
    /// Quads that share their texture, blending and clip, drawn with one call. A quad joins an earlier batch when
    /// nothing queued after that batch covers any of its place, so that what lies over what never changes.
    struct Batch {
        const Texture* texture;
        Blending blending;
        int scissor;  // into `scissors_`; -1 for none
        std::uint32_t first;
        std::uint32_t count;
    };
    /// The logical screen in cells, each holding the last batch that drew into it: a quad may join no batch before
    /// the latest one over any of its cells.
    static constexpr int kCellsX = 64, kCellsY = 36;
    struct Scissor {
        int x, y, width, height;
    };

    void createObjects();
    /// Adds a quad to the batch of its texture, blending and clip.
    void queue(const Texture* source, const Quad& quad, Blending blending);
    /// Decodes and uploads `source` if it is not the texture of the quad before.
    void prepare(const Texture* source);
    /// Uploads the frame's quads at once and draws them batch by batch.
    void flush();
    void clearQueue();
    void applyScissor(int index);
    void pointAttributesAt(std::uint32_t firstQuad);

    // The frame is recorded and drawn at its end, which lets one upload carry all of it. Quads are kept as they come
    // with their batch, and put in batch order for the upload.
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> quadBatches_;
    std::vector<Vertex> ordered_;
    std::vector<Batch> batches_;
    std::vector<int> cells_;
    std::vector<Scissor> scissors_;
    std::vector<Rect> clips_;
    std::vector<int> clipScissors_;  // the scissor of each clip in force
    std::shared_ptr<GlTexture> white_;
    const Texture* lastUploaded_ = nullptr;  // the texture of the last quad queued, made ready in GL then
    std::optional<Blending> appliedBlending_;
    int appliedScissor_ = -1;
    unsigned program_ = 0;
    unsigned vertexBuffer_ = 0;
    std::size_t vertexBufferSize_ = 0;
    unsigned indexBuffer_ = 0;
    int mappingUniform_ = -1;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    ScreenMapping mapping_;
    Rect visible_{0, 0, 1024, 576};
    FrameCounts counts_;
    FrameCounts last_;
    std::vector<DrawnQuad>* drawn_ = nullptr;
};

}  // namespace engine
