/*
 * Checks how text is broken into lines, aligned in a box and turned into placed glyphs, and how
 * fonts are found and cached. Real fonts are used, so expected widths come from the font's own
 * advances instead of fixed numbers. Positions have y growing upward: the pen falls from one line
 * to the next.
 */
#include <string>

#include "RenderFixture.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

using namespace engine;

namespace {

constexpr const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::find(kCjkFont);
        // A fatal failure here keeps the test body from running, where lay() and width() would
        // dereference a null font.
        ASSERT_TRUE(font) << "the CJK test font is not installed";
    }
    // A box side of 0 is left open: the text is not wrapped, or the height follows the lines.
    TextLayout lay(std::string_view text, Size box = {}, TextAlign h = TextAlign::Left,
                   VerticalAlign v = VerticalAlign::Top) const {
        return layoutText(*font, 20, text, box, h, v);
    }
    float width(std::string_view word) const {
        float sum = 0;
        // Takes one byte as one character, so it suits ASCII words. The cast matters where char is
        // signed: a byte above 127 would otherwise turn into a huge code point.
        for (const char c : word) sum += font->advance(static_cast<unsigned char>(c), 20);
        return sum;
    }
    std::shared_ptr<Font> font;
};

TEST_F(TextLayoutTest, WrapsBetweenCjkCharacters) {
    // Each of these is one em wide: two fit in 50.
    const TextLayout layout = lay("中文字符测试", {50, 0});
    EXPECT_EQ(layout.lineCount, 3);
    EXPECT_NEAR(layout.textSize.width, 40, 0.5);
    EXPECT_EQ(layout.boxSize.width, 50);
    EXPECT_NEAR(layout.boxSize.height, 3 * font->lineHeight(20), 0.01);  // height 0 fits the text
    ASSERT_EQ(layout.glyphs.size(), 6U);
    EXPECT_EQ(layout.glyphs[2].pen.x, 0);  // the third character starts the second line
    EXPECT_LT(layout.glyphs[2].pen.y, layout.glyphs[1].pen.y);
}

TEST_F(TextLayoutTest, KeepsClosingPunctuationOffTheStartOfALine) {
    // Two fit a line, but the comma may not start one: the character before it comes down with it.
    const TextLayout layout = lay("一二，三", {45, 0});
    ASSERT_EQ(layout.glyphs.size(), 4U);
    EXPECT_EQ(layout.lineCount, 3);  // 一 / 二， / 三
    EXPECT_EQ(layout.glyphs[1].pen.x, 0);
    // The comma shares the baseline of the character before it, so the two moved down together.
    EXPECT_EQ(layout.glyphs[1].pen.y, layout.glyphs[2].pen.y);
}

TEST_F(TextLayoutTest, WrapsLatinAtBlanksAndCutsLongWords) {
    // The spare unit keeps rounding from wrapping a line that fits exactly.
    const float fits = width("aaa bbb") + 1;
    const TextLayout words = lay("aaa bbb ccc", {fits, 0});
    EXPECT_EQ(words.lineCount, 2);
    EXPECT_NEAR(words.textSize.width, width("aaa bbb"), 0.01);
    // Blanks yield no glyph, so the eleven characters give nine and index 6 is the first c. The
    // blank at the break does not add to the measured width either.
    ASSERT_EQ(words.glyphs.size(), 9U);
    EXPECT_EQ(words.glyphs[6].code, U'c');
    EXPECT_EQ(words.glyphs[6].pen.x, 0);

    // Mixed: a Latin word may break right after a CJK character.
    const TextLayout mixed = lay("中abcdefgh", {width("abcdefgh") + 1, 0});
    // The word alone fits the line but not together with the character before it, so the break
    // must lie between them.
    EXPECT_EQ(mixed.lineCount, 2);

    const TextLayout cut = lay("abcdefghij", {width("abcd") + 1, 0});
    // With no blank to break at, ten letters at about four a line take three lines.
    EXPECT_EQ(cut.lineCount, 3);
    EXPECT_LE(cut.textSize.width, width("abcd") + 1);
}

TEST_F(TextLayoutTest, LeadingBlanksCountAndNewlinesBreak) {
    const TextLayout plain = lay("ab");
    const TextLayout indented = lay("      ab");
    EXPECT_NEAR(indented.textSize.width - plain.textSize.width, 6 * font->advance(U' ', 20), 0.01);
    EXPECT_GT(indented.glyphs[0].pen.x, 0);

    const TextLayout lines = lay("ab\n\ncd");
    // The empty line between the two newlines counts and takes its full height.
    EXPECT_EQ(lines.lineCount, 3);
    EXPECT_NEAR(lines.textSize.height, 3 * font->lineHeight(20), 0.01);
}

TEST_F(TextLayoutTest, AlignsWithinItsBox) {
    const float lineWidth = width("ab");
    const float lineHeight = font->lineHeight(20);
    const Size box{200, 100};
    const struct {
        TextAlign h;
        VerticalAlign v;
        float x;
        float top;  // of the line
    } cases[] = {
        {TextAlign::Left, VerticalAlign::Top, 0, 100},
        {TextAlign::Center, VerticalAlign::Center, (200 - lineWidth) / 2, 100 - (100 - lineHeight) / 2},
        {TextAlign::Right, VerticalAlign::Bottom, 200 - lineWidth, lineHeight},
    };
    for (const auto& c : cases) {
        const TextLayout layout = lay("ab", box, c.h, c.v);
        ASSERT_EQ(layout.glyphs.size(), 2U);
        EXPECT_NEAR(layout.glyphs[0].pen.x, c.x, 0.01);
        // The pen stands on the baseline, one ascender below the line's top, with y measured from
        // the bottom of the box.
        EXPECT_NEAR(layout.glyphs[0].pen.y, c.top - font->ascender(20), 0.01);
        EXPECT_EQ(layout.boxSize, box);
    }
}

TEST_F(TextLayoutTest, BoxOfFixedHeightLeavesOutLinesBelowIt) {
    const float lineHeight = font->lineHeight(20);
    const TextLayout layout = lay("一二三四五六", {45, lineHeight * 1.5F});
    // The count and the text size still cover all three lines; the glyphs alone are left out.
    EXPECT_EQ(layout.lineCount, 3);
    EXPECT_GT(layout.textSize.height, layout.boxSize.height);
    EXPECT_EQ(layout.glyphs.size(), 4U);  // the first line whole and the second cut; the third is gone
}

TEST_F(TextLayoutTest, EmptyBrokenAndHugeTextAreSafe) {
    const TextLayout empty = lay("");
    EXPECT_EQ(empty.lineCount, 0);
    EXPECT_EQ(empty.textSize, Size(0, 0));

    // The literal is split because a and b are hex digits and would be read as part of the escape.
    // It ends after two bytes of a three-byte character, and neither letter may be lost to the
    // damage around it.
    const TextLayout broken =
        lay("\xff\xfe"
            "ab\xe4\xb8");
    EXPECT_EQ(broken.lineCount, 1);
    EXPECT_GE(broken.glyphs.size(), 2U);

    std::string huge;
    for (int i = 0; i < 20000; ++i) huge += "武侠 word ";
    const TextLayout wrapped = lay(huge, {300, 0});
    EXPECT_GT(wrapped.lineCount, 1000);
    EXPECT_LE(wrapped.textSize.width, 300);
}

TEST(FontTest, RemembersNoMoreThanAFewThousandCharactersHoweverManyGoThrough) {
    // The sample pack's font: most of these it lacks, which must not make them free to keep.
    const auto font = Font::find("/usr/share/fonts/opentype/yanone-kaffeesatz/YanoneKaffeesatz-Regular.otf");
    ASSERT_TRUE(font);
    for (char32_t code = 0x4E00; code < 0x4E00 + 40000; ++code) {
        (void)font->advance(code, 20);
        (void)font->glyph(code, 20);
    }
    // Half as many as the codes just asked for, so passing needs entries to be dropped.
    EXPECT_LE(font->remembered(), 20000u);
    // What it forgot it finds again.
    EXPECT_GT(font->advance(U'W', 20), 0);
    EXPECT_NE(font->glyph(U'W', 20).texture, nullptr);
}

TEST(FontTest, MissingFontIsNullAndSaidOnce) {
    rendertest::LogCapture log;
    EXPECT_FALSE(Font::find("/nonexistent/font.ttf"));
    EXPECT_FALSE(Font::find("/nonexistent/font.ttf"));
    EXPECT_FALSE(Font::find("/etc/hostname"));  // not a font
    EXPECT_FALSE(Font::find("/etc/hostname"));
    // Four lookups of two names leave two lines, for a missing file as for one that is no font.
    ASSERT_EQ(log.lines.size(), 2U);
    EXPECT_EQ(log.lines[0], std::string(kMissingPrefix) + "font: /nonexistent/font.ttf");
}

}  // namespace
