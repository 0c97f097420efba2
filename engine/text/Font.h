#pragma once

// TrueType fonts: measures for laying out text, and glyph pictures from a shared atlas.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GlTexture;

/// Sizes are in logical units, as a label's font size is: the em height. Used on the main thread only.
class Font {
public:
    /// A font by name under the resource root ("fzlb.ttf"), or by a path that starts with "/". Null when it is
    /// missing or not a font, which is logged once a name.
    static std::shared_ptr<Font> find(const std::string& name);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// How far the pen moves after `code`. U+FFFD, which broken text reads as, has a mark of its own in a font that
    /// lacks it.
    float advance(char32_t code, float size) const;
    /// From the baseline up to the top of a line, and the distance from one baseline to the next.
    float ascender(float size) const;
    float lineHeight(float size) const;

    /// A glyph drawn at `pixelSize` pixels an em. Blanks have no texture.
    struct Glyph {
        GlTexture* texture = nullptr;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        /// In pixels: from the pen to the bitmap's left edge, from the baseline up to its top, and its size.
        float left = 0, top = 0, width = 0, height = 0;
    };
    const Glyph& glyph(char32_t code, int pixelSize);

    /// How many advances and glyphs the font keeps. Bounded, whatever text has gone through it.
    std::size_t remembered() const { return advances_.size() + glyphs_.size(); }

    /// Counts each time the atlas is emptied to make room, at most once a frame; glyphs taken before then are stale,
    /// though their pages last until the frame has been drawn.
    static std::uint32_t atlasGeneration();
    /// How many glyphs all fonts have rendered into the atlas so far: a frame that draws a character at a size for
    /// the first time makes one. Main thread only.
    static std::uint64_t glyphsMade();

private:
    Font() = default;

    /// A glyph's picture: one coverage byte a pixel, rows from the top; `left` and `top` as in `Glyph`.
    struct Coverage {
        int width = 0, height = 0;
        float left = 0, top = 0;
        std::vector<std::uint8_t> values;
    };
    bool drawsOwnMark(char32_t code) const;
    void setPixelSize(int pixelSize);
    Coverage coverageOfLoaded() const;
    Coverage replacementMark(int pixelSize);
    /// Empties the shared atlas and this font's glyphs, when the atlas is full.
    void startAtlasAgain();
    /// Copies the picture into the atlas and says where it went in `glyph`; leaves `glyph` blank when there is no room,
    /// which is when the atlas is full and was already emptied in this frame.
    void store(const Coverage& coverage, Glyph& glyph);

    struct Face;
    std::unique_ptr<Face> face_;
    std::string name_;
    mutable std::unordered_map<char32_t, float> advances_;  // in font units
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::uint32_t glyphsGeneration_ = 0;
    int pixelSize_ = 0;
};

}  // namespace engine
