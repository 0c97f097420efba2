#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/GlTexture.h"
#include "engine/text/Font.h"
#include "engine/widgets/Label.h"

using namespace engine;
using namespace rendertest;

namespace {

constexpr const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// Each page of the atlas is a texture of its own, and the atlas keeps at most this many.
constexpr std::size_t kAtlasPages = 6;

/// `count` distinct ideographs, from `first` on.
std::string ideographs(char32_t first, int count) {
    std::string text;
    for (char32_t code = first; code < first + static_cast<char32_t>(count); ++code) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

/// How many pixels of the rectangle are brighter than half.
int lit(const Image& image, Rect area) {
    int count = 0;
    for (int y = static_cast<int>(area.minY()); y < static_cast<int>(area.maxY()); ++y) {
        for (int x = static_cast<int>(area.minX()); x < static_cast<int>(area.maxX()); ++x)
            count += pixel(image, x, y).r > 128;
    }
    return count;
}

class GlyphAtlasTest : public GlTest {
protected:
    void SetUp() override { open(1024, 576); }
    Image draw(Node& root) {
        begin({1, 1, {0, 0}});
        root.visit(*renderer_, Transform{}, 255);
        return end();
    }
};

// Text with more glyphs than the atlas holds empties it while a frame is being drawn, more than once when labels
// keep coming; the quads queued before then must still find their pages when the frame is flushed.
TEST_F(GlyphAtlasTest, TextBeyondTheAtlasDrawsSafelySettlesAndLetsOldPagesGo) {
    struct Case {
        const char* what;
        bool smallLabelFirst;
        int labels;
        int glyphsEach;
        float size;
    };
    const Case cases[] = {
        {"one label of 400 glyphs at 200 px", false, 1, 400, 200},
        {"a small label, then three of 130 glyphs at 200 px", true, 3, 130, 200},
        {"a small label, then three of 6,000 glyphs at 20 px", true, 3, 6000, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t texturesBefore = GlTexture::liveCount();
        auto root = Node::create();
        // A small label at the bottom left, and the large ones a line each above it, running off to the right.
        if (c.smallLabelFirst) {
            auto small = Label::create("剑", kCjkFont, 30);
            small->setPosition(10, 10);
            root->addChild(small);
        }
        for (int i = 0; i < c.labels; ++i) {
            auto label = Label::create(ideographs(0x4E00 + static_cast<char32_t>(i * c.glyphsEach), c.glyphsEach),
                                       kCjkFont, c.size, {0, 0}, TextAlign::Left, VerticalAlign::Top);
            label->setPosition(0, static_cast<float>(60 + i * 170));
            root->addChild(label);
        }

        // The first frames take their glyphs; after them, no frame empties the atlas or draws a glyph again.
        for (int frame = 0; frame < 6; ++frame) draw(*root);
        const auto generation = Font::atlasGeneration();
        const auto made = Font::glyphsMade();
        Image last;
        for (int frame = 0; frame < 3; ++frame) last = draw(*root);
        EXPECT_EQ(Font::atlasGeneration(), generation);
        EXPECT_EQ(Font::glyphsMade(), made);

        // What was drawn first keeps its glyphs.
        if (c.smallLabelFirst) {
            EXPECT_GT(lit(last, {10, 10, 40, 40}), 20);
        }
        EXPECT_GT(lit(last, {0, 60, 400, 100}), 200);
        // Pages left behind by a clearing are gone once the frame that drew from them is.
        EXPECT_LE(GlTexture::liveCount(), texturesBefore + kAtlasPages);
    }
}

}  // namespace
