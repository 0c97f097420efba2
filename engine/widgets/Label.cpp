/*
 * Keeps text laid out in logical units and turns it into textured quads only when it is drawn. The
 * setters lead to relayout(), which updates the layout and content size at once and marks the
 * quads as stale. draw() rebuilds them through buildQuads() when they are stale, when the pixel
 * size differs or when the font atlas has a new generation, and reuses them otherwise. getInkBox()
 * measures those same quads.
 */
#include "engine/widgets/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FrameGeometry.h"
#include "engine/render/GlTexture.h"
#include "engine/text/Font.h"

namespace engine {

namespace {

// Cuts a glyph's rectangle to the box, moving its texture coordinates along. False when nothing is left.
bool clipToBox(std::array<Point, 4>& corners, std::array<Point, 4>& uv, Size box, bool clipX, bool clipY) {
    // Corners run lower left, lower right, upper left, upper right, so entries 0, 1 and 2 hold all
    // four edges.
    float x0 = corners[0].x, x1 = corners[1].x, y0 = corners[0].y, y1 = corners[2].y;
    float u0 = uv[0].x, u1 = uv[1].x, v0 = uv[0].y, v1 = uv[2].y;  // v0 at the bottom edge
    // Trims one axis and moves the texture range in proportion. An edge from -2 to 10 with texture
    // 0 to 1.2, cut to a box from 0 to 8, first gets tLow 0.2, then tHigh 1.0. The second cut
    // divides by the already shortened length, not by `span`, because tLow has moved too.
    auto cut = [](float& low, float& high, float& tLow, float& tHigh, float min, float max) {
        if (high <= min || low >= max) return false;
        const float span = high - low;
        // An empty extent must leave before the divisions by its length.
        if (span <= 0) return false;
        if (low < min) {
            tLow += (tHigh - tLow) * (min - low) / span;
            low = min;
        }
        if (high > max) {
            tHigh -= (tHigh - tLow) * (high - max) / (high - low);
            high = max;
        }
        return true;
    };
    if (clipX && !cut(x0, x1, u0, u1, 0, box.width)) return false;
    if (clipY && !cut(y0, y1, v0, v1, 0, box.height)) return false;
    // Written back only once both axes have something left; a rejected glyph leaves its arrays
    // untouched.
    corners = {Point{x0, y0}, Point{x1, y0}, Point{x0, y1}, Point{x1, y1}};
    uv = {Point{u0, v0}, Point{u1, v0}, Point{u0, v1}, Point{u1, v1}};
    return true;
}

}  // namespace

Ref<Label> Label::create(std::string_view text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, {}, TextAlign::Left, VerticalAlign::Top);
}

Ref<Label> Label::create(std::string_view text, const std::string& fontName, float fontSize, Size dimensions,
                         TextAlign horizontal, VerticalAlign vertical) {
    return makeNode<Label>(text, fontName, fontSize, dimensions, horizontal, vertical);
}

Label::Label() = default;
Label::~Label() = default;

bool Label::init(std::string_view text, const std::string& fontName, float fontSize, Size dimensions,
                 TextAlign horizontal, VerticalAlign vertical) {
    text_ = text;
    fontName_ = fontName;
    font_ = Font::find(fontName);
    fontSize_ = std::max(0.0F, fontSize);
    dimensions_ = {std::max(0.0F, dimensions.width), std::max(0.0F, dimensions.height)};
    horizontal_ = horizontal;
    vertical_ = vertical;
    relayout();
    // A missing font is no failure here: relayout() then yields no glyphs and draw() returns
    // early.
    return true;
}

void Label::setString(std::string_view text) {
    // Setting the same text again costs no layout and keeps the quads already built.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontSize(float size) {
    fontSize_ = std::max(0.0F, size);
    relayout();
}

void Label::setDimensions(Size dimensions) {
    dimensions_ = {std::max(0.0F, dimensions.width), std::max(0.0F, dimensions.height)};
    relayout();
}

void Label::setHorizontalAlignment(TextAlign align) {
    horizontal_ = align;
    relayout();
}

void Label::setVerticalAlignment(VerticalAlign align) {
    vertical_ = align;
    relayout();
}

void Label::relayout() {
    if (font_ && fontSize_ > 0) {
        layoutText(layout_, *font_, fontSize_, text_, dimensions_, horizontal_, vertical_);
    } else {
        // Without a font or a size there is nothing to lay out, but the box keeps the dimensions
        // asked for, so the content size still follows them.
        layout_.glyphs.clear();
        layout_.textSize = {};
        layout_.lineCount = 0;
        layout_.boxSize = dimensions_;
    }
    setContentSize(layout_.boxSize);
    // draw() never asks for fewer than 1 pixel, so 0 cannot match and forces a rebuild.
    quadsPixelSize_ = 0;
}

bool Label::buildQuads(int pixelSize) {
    quads_.clear();
    quadsPixelSize_ = pixelSize;
    // Taken before the first glyph is fetched, so that a change during the loop shows up in the
    // comparison there.
    quadsGeneration_ = Font::atlasGeneration();
    // Glyph pixels to logical units.
    const float unit = fontSize_ / static_cast<float>(pixelSize);
    // A dimension of 0 means the box fits the text on that axis, so nothing is cut there.
    const bool clipX = dimensions_.width > 0, clipY = dimensions_.height > 0;
    for (const TextLayout::Glyph& placed : layout_.glyphs) {
        const Font::Glyph& glyph = font_->glyph(placed.code, pixelSize);
        // Fetching a glyph can empty the atlas, and the quads gathered so far would then point at
        // texture places that no longer hold their glyphs.
        if (quadsGeneration_ != Font::atlasGeneration()) return false;
        if (!glyph.texture) continue;
        const float x0 = placed.pen.x + glyph.left * unit;
        // `top` counts glyph pixels up from the baseline: at size 16 drawn with 24-pixel glyphs, a
        // top of 18 lies 12 units above the pen.
        const float y1 = placed.pen.y + glyph.top * unit;
        const float x1 = x0 + glyph.width * unit;
        const float y0 = y1 - glyph.height * unit;
        GlyphQuad quad{glyph.texture,
                       {Point{x0, y0}, Point{x1, y0}, Point{x0, y1}, Point{x1, y1}},
                       {Point{glyph.u0, glyph.v1}, Point{glyph.u1, glyph.v1}, Point{glyph.u0, glyph.v0},
                        Point{glyph.u1, glyph.v0}}};
        if (clipToBox(quad.corners, quad.uv, layout_.boxSize, clipX, clipY)) quads_.push_back(quad);
    }
    return true;
}

std::optional<Rect> Label::getInkBox() const {
    if (quads_.empty()) return std::nullopt;
    // Starting from a real corner instead of zero keeps the box from stretching to the origin.
    float x0 = quads_.front().corners[0].x, y0 = quads_.front().corners[0].y;
    float x1 = x0, y1 = y0;
    for (const GlyphQuad& quad : quads_) {
        for (const Point& corner : quad.corners) {
            x0 = std::min(x0, corner.x), x1 = std::max(x1, corner.x);
            y0 = std::min(y0, corner.y), y1 = std::max(y1, corner.y);
        }
    }
    return Rect({x0, y0}, {x1 - x0, y1 - y0});
}

void Label::draw(Renderer& renderer, const Transform& world, std::uint8_t opacity) {
    if (!font_ || layout_.glyphs.empty() || opacity == 0) return;
    // Glyphs are drawn at the window's own pixel size, so that text stays sharp however the screen is scaled.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * renderer.pixelScale())));
    if (pixelSize != quadsPixelSize_ || quadsGeneration_ != Font::atlasGeneration()) {
        // Making room in a full atlas drops what was taken before; one more pass takes it all from the new pages,
        // which are not emptied again in this frame: what does not fit on them is left out.
        if (!buildQuads(pixelSize)) buildQuads(pixelSize);
    }
    // Colour, opacity and the world transform are applied afresh on each draw, so changing them
    // needs no rebuild.
    const Color4 color = tint(getColor(), opacity);
    for (const GlyphQuad& quad : quads_) renderer.drawQuad(quad.texture, makeQuad(world, quad.corners, quad.uv, color));
}

}  // namespace engine
