/*
 * Draws three short lines of figures, one textured quad per visible glyph. draw() first calls
 * refresh(), which rewrites the text buffers only when the interval has passed, then walks each
 * buffer up to its terminating zero. The time and frame count of the last rewrite are kept between
 * calls, since the rate is worked out from their differences.
 */
#include "engine/widgets/FrameStats.h"

#include <cmath>
#include <cstdio>

#include "engine/render/FrameGeometry.h"
#include "engine/render/GlTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/text/Font.h"

namespace engine {

namespace {

constexpr double kRefreshSeconds = 0.5;

}  // namespace

Ref<FrameStats> FrameStats::create(const std::string& fontName, float fontSize) {
    return makeNode<FrameStats>(fontName, fontSize);
}

bool FrameStats::init(const std::string& fontName, float fontSize) {
    font_ = Font::find(fontName);
    fontSize_ = fontSize;
    setContentSize({fontSize * 8, font_ ? font_->lineHeight(fontSize) * 3 : 0});
    return font_ != nullptr;
}

void FrameStats::refresh(const Renderer& renderer) {
    const Director& director = Director::instance();
    const double now = director.getTotalTime();
    // shownAt_ starts at -1, so the first call always gets past this test.
    if (shownAt_ >= 0 && now - shownAt_ < kRefreshSeconds) return;
    // The frame rate over the last interval: frames counted against game time.
    const double spent = now - shownAt_;
    const std::uint64_t frames = director.getFrameCount() - framesAt_;
    // 30 frames over 0.5 seconds give 60.0. The first refresh has no earlier sample to measure
    // from and takes the director's own rate.
    const double rate = shownAt_ >= 0 && spent > 0 ? static_cast<double>(frames) / spent : director.getFrameRate();
    std::snprintf(lines_[0].data(), lines_[0].size(), "%d", renderer.lastFrameCounts().drawCalls);
    std::snprintf(lines_[1].data(), lines_[1].size(), "%.3f", static_cast<double>(director.getSecondsPerFrame()));
    std::snprintf(lines_[2].data(), lines_[2].size(), "%.1f", rate);
    shownAt_ = now;
    framesAt_ = director.getFrameCount();
}

void FrameStats::draw(Renderer& renderer, const Transform& world, std::uint8_t opacity) {
    if (!font_) return;
    refresh(renderer);
    // At least one pixel, which also keeps the division below from dividing by zero. Size 16 at
    // scale 1.5 asks for 24-pixel glyphs, and each glyph pixel is then 2/3 of a unit.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * renderer.pixelScale())));
    const float unit = fontSize_ / static_cast<float>(pixelSize);
    const float lineHeight = font_->lineHeight(fontSize_);
    const Color4 color = tint(getColor(), opacity);
    for (std::size_t row = 0; row < lines_.size(); ++row) {
        float pen = 0;
        // Row 0 is the top line. With a line height of 20 and an ascender of 15 the baselines lie
        // at 45, 25 and 5.
        const float baseline =
            lineHeight * static_cast<float>(lines_.size() - 1 - row) + lineHeight - font_->ascender(fontSize_);
        for (const char* c = lines_[row].data(); *c; ++c) {
            // Going through unsigned char keeps a negative char from turning into a huge code
            // point.
            const char32_t code = static_cast<unsigned char>(*c);
            const Font::Glyph& glyph = font_->glyph(code, pixelSize);
            if (glyph.texture) {
                const float x0 = pen + glyph.left * unit, y1 = baseline + glyph.top * unit;
                const float x1 = x0 + glyph.width * unit, y0 = y1 - glyph.height * unit;
                const std::array<Point, 4> corners = {Point{x0, y0}, Point{x1, y0}, Point{x0, y1}, Point{x1, y1}};
                const std::array<Point, 4> uv = {Point{glyph.u0, glyph.v1}, Point{glyph.u1, glyph.v1},
                                                 Point{glyph.u0, glyph.v0}, Point{glyph.u1, glyph.v0}};
                renderer.drawQuad(glyph.texture, makeQuad(world, corners, uv, color));
            }
            // The pen moves on even when the glyph has no texture, so blanks keep their width.
            pen += font_->advance(code, fontSize_);
        }
    }
}

}  // namespace engine
