#pragma once

// A frame as data: every quad and clip that a scene hands its renderer, in order. Recording it is the work that the
// engine's renderer does before it calls GL (culling, clipping, grouping by texture); replaying it through SDL2's
// GL ES 2 renderer draws the same pictures the way a game written on SDL2 would, one call a sprite.

#include <memory>
#include <unordered_map>
#include <vector>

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
    /// Gives SDL2 a texture of its own for each picture of `frame`, read from its file or from memory.
    void upload(const RecordedFrame& frame);
    /// Draws `frame` and waits for GL to finish it.
    void draw(const RecordedFrame& frame);

private:
    SdlReplay() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    void* context_ = nullptr;
    void (*finish_)() = nullptr;
    int height_ = 0;
    std::unordered_map<const engine::Texture*, SDL_Texture*> textures_;
};

}  // namespace bench
