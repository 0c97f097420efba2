#pragma once

// A line or box of text in a TrueType font.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/text/TextLayout.h"

namespace engine {

/// Anchored at its lower-left corner unless told otherwise. Without dimensions the label is as big as its text;
/// with a width it wraps at blanks and between CJK characters; with a height too it is that box and clips to it, and
/// a height of 0 fits the text. The size is known as soon as the text is set.
///
/// Fonts are found under the resource root by name ("fzlb.ttf"); a path that starts with "/" is taken as it is. A
/// missing font is logged once and its labels stay empty.
class Label : public Node {
public:
    static Ref<Label> create(std::string_view text, const std::string& fontName, float fontSize);
    static Ref<Label> create(std::string_view text, const std::string& fontName, float fontSize, Size dimensions,
                             TextAlign horizontal = TextAlign::Left, VerticalAlign vertical = VerticalAlign::Top);

    Label();
    ~Label() override;
    bool init(std::string_view text, const std::string& fontName, float fontSize, Size dimensions, TextAlign horizontal,
              VerticalAlign vertical);

    void setString(std::string_view text);
    const std::string& getString() const { return text_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    const std::string& getFontName() const { return fontName_; }
    /// Width 0: no wrapping. Height 0: as tall as the text.
    void setDimensions(Size dimensions);
    Size getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextAlign align);
    TextAlign getHorizontalAlignment() const { return horizontal_; }
    void setVerticalAlignment(VerticalAlign align);
    VerticalAlign getVerticalAlignment() const { return vertical_; }
    int getLineCount() const { return layout_.lineCount; }
    /// What the text itself takes, which can be smaller or, in a box, taller than the content size.
    Size getTextSize() const { return layout_.textSize; }
    /// What the glyphs drawn last cover, in the label's box: nothing before the label is first drawn or when it draws
    /// no glyph. Lines closer than their height can stand clear of one another in ink.
    std::optional<Rect> getInkBox() const;

    void draw(Renderer& renderer, const Transform& world, std::uint8_t opacity) override;

private:
    struct GlyphQuad {
        const Texture* texture;
        std::array<Point, 4> corners;  // in the label's box
        std::array<Point, 4> uv;
    };

    void relayout();
    /// False, with the quads left unfinished, when the atlas was emptied to make room on the way.
    bool buildQuads(int pixelSize);

    std::string text_;
    std::string fontName_;
    std::shared_ptr<Font> font_;
    float fontSize_ = 0;
    Size dimensions_;
    TextAlign horizontal_ = TextAlign::Left;
    VerticalAlign vertical_ = VerticalAlign::Top;
    TextLayout layout_;
    std::vector<GlyphQuad> quads_;
    int quadsPixelSize_ = 0;  // 0: to be built
    std::uint32_t quadsGeneration_ = 0;
};

}  // namespace engine
