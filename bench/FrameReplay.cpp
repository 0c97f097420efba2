#include "bench/FrameReplay.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>

#include <SDL2/SDL.h>

#include "engine/render/GlTexture.h"
#include "engine/render/Image.h"

namespace bench {

namespace {

engine::Rect boundsOf(const engine::Quad& quad) {
    float left = quad.corners[0].x, right = left, bottom = quad.corners[0].y, top = bottom;
    for (const engine::Vertex& corner : quad.corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        bottom = std::min(bottom, corner.y);
        top = std::max(top, corner.y);
    }
    return {left, bottom, right - left, top - bottom};
}

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// The pixels of a texture, premultiplied as the engine keeps them: a file's are read again, since the engine lets
// go of them once they are uploaded; those made in memory (the glyph atlas) are still there.
std::optional<engine::Image> pixelsOf(const engine::Texture& texture) {
    std::error_code error;
    if (std::filesystem::is_regular_file(texture.source(), error)) {
        auto image = engine::loadImage(texture.source());
        if (image) engine::premultiply(*image);
        return image;
    }
    const auto* inMemory = dynamic_cast<const engine::GlTexture*>(&texture);
    if (inMemory == nullptr) return std::nullopt;
    // Reading the pixels does not change them.
    engine::Image image =
        const_cast<engine::GlTexture*>(inMemory)->image();  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    if (image.pixels.empty()) return std::nullopt;
    return image;
}

SDL_BlendMode premultipliedBlend(engine::Blend blend) {
    const SDL_BlendFactor destination =
        blend == engine::Blend::Additive ? SDL_BLENDFACTOR_ONE : SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, destination, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      destination, SDL_BLENDOPERATION_ADD);
}

std::uint8_t channel(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0F, 255.0F));
}

}  // namespace

void FrameRecorder::begin(RecordedFrame& frame) {
    frame.ops.clear();
    frame.batches = 0;
    frame_ = &frame;
    lastTexture_ = nullptr;
}

void FrameRecorder::drawQuad(const engine::Texture* texture, const engine::Quad& quad, engine::Blend blend) {
    if (frame_ == nullptr || !overlaps(boundsOf(quad), screen_)) return;
    if (frame_->ops.empty() || texture != lastTexture_ || blend != lastBlend_) ++frame_->batches;
    lastTexture_ = texture;
    lastBlend_ = blend;
    frame_->ops.push_back({RecordedFrame::Kind::Quad, texture, quad, blend, {}});
}

void FrameRecorder::pushClip(const engine::Rect& area) {
    if (frame_ != nullptr) frame_->ops.push_back({RecordedFrame::Kind::PushClip, nullptr, {}, {}, area});
    lastTexture_ = nullptr;
}

void FrameRecorder::popClip() {
    if (frame_ != nullptr) frame_->ops.push_back({RecordedFrame::Kind::PopClip, nullptr, {}, {}, {}});
    lastTexture_ = nullptr;
}

std::unique_ptr<SdlReplay> SdlReplay::create(int width, int height) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");  // SDL2's best: its own batching of like calls
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
    std::unique_ptr<SdlReplay> replay(new SdlReplay());
    replay->height_ = height;
    replay->window_ = SDL_CreateWindow("replay", 0, 0, width, height, SDL_WINDOW_OPENGL);
    if (replay->window_ == nullptr) return nullptr;
    replay->renderer_ = SDL_CreateRenderer(replay->window_, -1, SDL_RENDERER_ACCELERATED);
    if (replay->renderer_ == nullptr) return nullptr;
    replay->context_ = SDL_GL_GetCurrentContext();
    replay->finish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    if (replay->context_ == nullptr || replay->finish_ == nullptr) return nullptr;
    return replay;
}

SdlReplay::~SdlReplay() {
    for (const auto& [texture, copy] : textures_) SDL_DestroyTexture(copy);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void SdlReplay::makeCurrent() {
    // SDL2 keeps its own idea of the current context: make it forget it, so that it really makes its own current.
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_MakeCurrent(window_, context_);
}

void SdlReplay::upload(const RecordedFrame& frame) {
    for (const RecordedFrame::Op& op : frame.ops) {
        if (op.texture == nullptr || textures_.contains(op.texture)) continue;
        SDL_Texture* copy = nullptr;
        if (const auto image = pixelsOf(*op.texture)) {
            copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, image->width,
                                     image->height);
            if (copy != nullptr) SDL_UpdateTexture(copy, nullptr, image->pixels.data(), image->width * 4);
        }
        textures_[op.texture] = copy;  // null: drawn as plain colour, as the engine draws a picture it lacks
    }
}

void SdlReplay::draw(const RecordedFrame& frame) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    std::vector<engine::Rect> clips;
    constexpr int kCorners[6] = {0, 1, 2, 2, 1, 3};  // bottom-left, bottom-right, top-left; top-left, ..., top-right
    for (const RecordedFrame::Op& op : frame.ops) {
        if (op.kind != RecordedFrame::Kind::Quad) {
            if (op.kind == RecordedFrame::Kind::PushClip) {
                engine::Rect area = op.clip;
                if (!clips.empty()) {
                    const engine::Rect& outer = clips.back();
                    const float left = std::max(area.minX(), outer.minX()), right = std::min(area.maxX(), outer.maxX());
                    const float bottom = std::max(area.minY(), outer.minY()), top = std::min(area.maxY(), outer.maxY());
                    area = {left, bottom, std::max(0.0F, right - left), std::max(0.0F, top - bottom)};
                }
                clips.push_back(area);
            } else if (!clips.empty()) {
                clips.pop_back();
            }
            if (clips.empty()) {
                SDL_RenderSetClipRect(renderer_, nullptr);
            } else {
                const engine::Rect& area = clips.back();
                const SDL_Rect onWindow{static_cast<int>(area.minX()), height_ - static_cast<int>(area.maxY()),
                                        static_cast<int>(area.size.width), static_cast<int>(area.size.height)};
                SDL_RenderSetClipRect(renderer_, &onWindow);
            }
            continue;
        }
        SDL_Texture* texture = op.texture == nullptr ? nullptr : textures_[op.texture];
        if (texture != nullptr) SDL_SetTextureBlendMode(texture, premultipliedBlend(op.blend));
        SDL_Vertex vertices[6];
        for (int i = 0; i < 6; ++i) {
            const engine::Vertex& corner = op.quad.corners[kCorners[i]];
            const float alpha = corner.color.a;
            // A premultiplied picture is tinted with a premultiplied colour; plain colour blends straight.
            const float tint = texture != nullptr ? alpha / 255 : 1;
            vertices[i].position = {corner.x, static_cast<float>(height_) - corner.y};
            vertices[i].color = {channel(corner.color.r * tint), channel(corner.color.g * tint),
                                 channel(corner.color.b * tint), channel(alpha)};
            vertices[i].tex_coord = {corner.u, corner.v};
        }
        SDL_RenderGeometry(renderer_, texture, vertices, 6, nullptr, 0);
    }
    SDL_RenderFlush(renderer_);
    finish_();
}

}  // namespace bench
