#pragma once

// A frame as data: every quad and clip that a scene hands its renderer, in order. Recording it is the work that the
// engine's renderer does before it calls GL (culling, clipping, grouping by texture); replaying it through SDL2's
// GL ES 2 renderer draws the same pictures the way a game written on SDL2 would, one call a sprite, and replaying it
// through plain GL calls draws them as a game written straight on GL ES 2 would: one buffer of every quad, one draw
// call for each run of quads of one texture, every quad blended, none cut to what its picture shows.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/GlRenderer.h"
#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace bench {

struct RecordedFrame {
    enum class Kind { Quad, PushClip, PopClip };
    struct Op {
        Kind kind = Kind::Quad;
        const engine::Texture* texture = nullptr;
        engine::Quad quad;
        engine::Blend blend = engine::Blend::Normal;
        engine::Rect clip;
    };
    std::vector<Op> ops;
    /// The quads of each texture in a row, as the engine's renderer batches them; counted while recording.
    int batches = 0;
};

/// A renderer that draws nothing: it keeps what it is given, culled to the screen as the engine's renderer culls.
class FrameRecorder final : public engine::Renderer {
public:
    FrameRecorder(float width, float height) : screen_{0, 0, width, height} {}

    void begin(RecordedFrame& frame);

    void drawQuad(const engine::Texture* texture, const engine::Quad& quad, engine::Blend blend) override;
    void pushClip(const engine::Rect& area) override;
    void popClip() override;
    engine::Rect visibleArea() const override { return screen_; }

private:
    engine::Rect screen_;
    RecordedFrame* frame_ = nullptr;
    const engine::Texture* lastTexture_ = nullptr;
    engine::Blend lastBlend_ = engine::Blend::Normal;
};

/// A frame read back from GL: four bytes a pixel, rows from the top.
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

/// The current GL context's frame, `width` x `height` from the bottom-left corner.
FramePixels readGlFrame(int width, int height);

/// How many pixels differ by more than `tolerance` in a colour channel; every pixel when the sizes differ.
int differingPixels(const FramePixels& a, const FramePixels& b, int tolerance);

/// Plain GL ES 2 calls in the context that is current when it is made, drawing the engine's own GL textures.
class RawGlReplay {
public:
    /// Null when the shaders do not build.
    static std::unique_ptr<RawGlReplay> create();
    ~RawGlReplay();
    RawGlReplay(const RawGlReplay&) = delete;
    RawGlReplay& operator=(const RawGlReplay&) = delete;

    /// Draws `frame` into a window of `width` x `height` pixels that shows the logical screen at `scale`, shifted
    /// by `offsetX`, `offsetY` window pixels; waits for GL to finish it.
    void draw(const RecordedFrame& frame, int width, int height, float scale, float offsetX, float offsetY);
    /// The clear and then the fragments of `drawn`, the quads that the engine's renderer sent to GL, each where it lay
    /// and within its clip, all blended and sampled from the one texture of GL name `texture`, with a draw call for
    /// each run of quads in one clip; waits for GL to finish. What drawing the frame's own fragments costs at the
    /// least, with no texture to change and no blending to turn off.
    void fill(const std::vector<engine::DrawnQuad>& drawn, unsigned texture, int width, int height, float scale,
              float offsetX, float offsetY);
    /// Draw calls in the last `draw` or `fill`.
    int drawCalls() const { return drawCalls_; }

private:
    RawGlReplay() = default;
    void bindProgram(int width, int height, float scale, float offsetX, float offsetY);

    unsigned program_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned white_ = 0;
    int mapping_ = -1;
    int drawCalls_ = 0;
    std::vector<engine::Vertex> vertices_;
};

/// SDL2's own GL ES 2 renderer on its offscreen video driver, with a copy of every texture a recorded frame uses.
class SdlReplay {
public:
    /// Null when SDL2 has no offscreen GL ES 2 renderer here.
    static std::unique_ptr<SdlReplay> create(int width, int height);
    ~SdlReplay();
    SdlReplay(const SdlReplay&) = delete;
    SdlReplay& operator=(const SdlReplay&) = delete;

    /// Makes SDL2's context current, as it must be before `upload` and `draw`.
    void makeCurrent();
    /// Gives SDL2 a texture of its own for each picture of `frame`, read from its file or from memory. A picture
    /// made in memory, such as the glyph atlas, may have changed since the last frame, and is copied again.
    void upload(const RecordedFrame& frame);
    /// Draws `frame` and waits for GL to finish it.
    void draw(const RecordedFrame& frame);
    /// The frame last drawn.
    FramePixels readPixels();

private:
    SdlReplay() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    void* context_ = nullptr;
    void (*finish_)() = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::unordered_map<const engine::Texture*, SDL_Texture*> textures_;
};

}  // namespace bench
