/*
 * Draws widgets into an image and reads its pixels back, so the tests judge what appears on
 * screen. The fixture opens a 1024 x 576 surface; draw() visits a tree of nodes between begin()
 * and end(), and pixel() and lit() inspect the result in logical points, with y growing upward.
 * Pictures and sheets are written to a temporary folder and come in through the texture and sprite
 * frame caches, which hold on to them until the fixture clears them.
 */
#include "RenderFixture.h"
#include "engine/render/FrameGeometry.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/ClippingNode.h"
#include "engine/widgets/ColorLayer.h"
#include "engine/widgets/FrameStats.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/ParticleSystem.h"
#include "engine/widgets/ProgressBar.h"
#include "engine/widgets/Sprite.h"

using namespace engine;
using namespace rendertest;

namespace {

constexpr Color4 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};
constexpr Color4 kBlack{0, 0, 0, 255}, kWhite4{255, 255, 255, 255};
constexpr const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// The sample pack's font, which has no U+FFFD of its own.
constexpr const char* kLatinFont = "/usr/share/fonts/opentype/yanone-kaffeesatz/YanoneKaffeesatz-Regular.otf";

/// Columns of colour, left to right, each `width` wide.
Image stripes(std::initializer_list<Color4> colours, int width, int height) {
    Image image;
    image.width = static_cast<int>(colours.size()) * width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (const Color4& c : colours) {
            for (int x = 0; x < width; ++x) image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    // Set without a look at the colours, so callers must pass an alpha of 255, as the constants
    // above have.
    image.opaque = true;
    return image;
}

/// Draws at one window pixel a logical unit, so that pixels are logical points.
class WidgetDrawTest : public GlTest {
protected:
    void SetUp() override { open(1024, 576); }
    void TearDown() override {
        // The caches outlive the test object, so they are emptied here, while the context their
        // textures belong to is still open. Frames go before the textures they refer to.
        SpriteFrameCache::instance().clear();
        TextureCache::instance().clear();
        GlTest::TearDown();
    }
    Image draw(Node& root) {
        begin({1, 1, {0, 0}});
        root.visit(*renderer_, Transform{}, 255);
        return end();
    }
    /// How many pixels of the rectangle are brighter than half in any channel.
    static int lit(const Image& image, Rect area) {
        int count = 0;
        // The upper bounds are left out, so an area of 25 x 10 on whole coordinates looks at
        // exactly 250 pixels.
        for (int y = static_cast<int>(area.minY()); y < static_cast<int>(area.maxY()); ++y) {
            for (int x = static_cast<int>(area.minX()); x < static_cast<int>(area.maxX()); ++x) {
                const Color4 c = pixel(image, x, y);
                if (c.r > 128 || c.g > 128 || c.b > 128) ++count;
            }
        }
        return count;
    }
    TempFolder folder;
};

TEST_F(WidgetDrawTest, SpritesFromASheetLandWhereTheyArePlaced) {
    // The texture: a red square at the left; at (32, 0) a 10 x 20 picture turned a quarter clockwise, which
    // upright is 20 x 10, blue on its left half and yellow on its right.
    Image texture = stripes({kRed, kRed, kBlack}, 16, 32);
    // Rows are stored from the top down, and a quarter turn clockwise brings the upright picture's
    // left side to the top. Blue therefore fills the first ten rows and yellow the next ten.
    for (int y = 0; y < 20; ++y) {
        for (int x = 32; x < 42; ++x) {
            const Color4 c = y < 10 ? kBlue : kYellow;
            // Copies four bytes starting at r, which relies on Color4 holding r, g, b and a next
            // to each other in that order. A texture row is 48 pixels, three stripes of 16.
            std::copy_n(&c.r, 4, &texture.pixels[(static_cast<std::size_t>(y) * 48 + x) * 4]);
        }
    }
    folder.writePng("ui.png", texture);
    // The frame of the turned picture gives its upright size, 20 x 10, although it takes up 10 x
    // 20 in the texture. The sheet names its texture by file name, and both files lie in the same
    // folder.
    const std::string sheet = folder.write(
        "ui.plist",
        "<plist version=\"1.0\"><dict><key>frames</key><dict>"
        "<key>red.png</key><dict><key>frame</key><string>{{0,0},{32,32}}</string><key>offset</key>"
        "<string>{4,-2}</string><key>rotated</key><false/><key>sourceSize</key><string>{64,64}</string></dict>"
        "<key>turned (1).png</key><dict><key>frame</key><string>{{32,0},{20,10}}</string><key>offset</key>"
        "<string>{0,0}</string><key>rotated</key><true/><key>sourceSize</key><string>{20,10}</string></dict>"
        "</dict><key>metadata</key><dict><key>textureFileName</key><string>ui.png</string></dict></dict></plist>");
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile(sheet));

    auto root = Node::create();
    auto trimmed = Sprite::createWithFrameName("red.png");
    auto turned = Sprite::createWithFrameName("turned (1).png");
    auto flipped = Sprite::createWithFrameName("turned (1).png");
    ASSERT_TRUE(trimmed && turned && flipped);
    // The size is that of the untrimmed source and not of the 32 x 32 cut out of the texture.
    EXPECT_EQ(trimmed->getContentSize(), Size(64, 64));
    trimmed->setPosition(100, 100);
    turned->setPosition(300, 100);
    flipped->setPosition(400, 100);
    flipped->setFlipX(true);
    root->addChild(trimmed);
    root->addChild(turned);
    root->addChild(flipped);
    const Image frame = draw(*root);

    // The trimmed square sits at the centre of its 64 x 64 box, moved by its offset: (20..52, 14..46).
    EXPECT_TRUE(near(pixel(frame, 121, 115), kRed));
    EXPECT_TRUE(near(pixel(frame, 151, 145), kRed));
    EXPECT_TRUE(near(pixel(frame, 118, 115), kBlack));
    EXPECT_TRUE(near(pixel(frame, 121, 112), kBlack));
    // Upright, the picture spans x 300 to 320 and y 100 to 110 with the colours meeting at 310.
    // The flipped one has them the other way round from x 400.
    EXPECT_TRUE(near(pixel(frame, 302, 105), kBlue));
    EXPECT_TRUE(near(pixel(frame, 317, 105), kYellow));
    EXPECT_TRUE(near(pixel(frame, 302, 112), kBlack));
    EXPECT_TRUE(near(pixel(frame, 402, 105), kYellow));
    EXPECT_TRUE(near(pixel(frame, 417, 105), kBlue));

    LogCapture log;
    EXPECT_FALSE(Sprite::createWithFrameName("absent.png"));
    // A failed change leaves the sprite with the frame it had. Each of the two misses is logged
    // once.
    EXPECT_FALSE(turned->setDisplayFrameName("absent.png"));
    EXPECT_TRUE(turned->getDisplayFrame());
    EXPECT_EQ(log.lines.size(), 2U);
}

TEST_F(WidgetDrawTest, NineSliceKeepsItsCapsAndShrinksThemWhenThinner) {
    auto slice = NineSlice::createWithFrame(wholeTextureFrame(
        TextureCache::instance().load(folder.writePng("frame.png", stripes({kRed, kGreen, kBlue}, 10, 30)))));
    ASSERT_TRUE(slice);
    auto thin = NineSlice::createWithFile(folder.file("frame.png"));
    ASSERT_TRUE(thin);
    // The picture is 30 wide with caps of 10. At 90 the caps keep their width, red up to 165 and
    // blue from 235, and the middle stretches from 10 to 70.
    slice->setPreferredSize({90, 30});
    slice->setPosition(200, 300);  // by its centre: 155..245
    thin->setPreferredSize({10, 30});
    thin->setPosition(500, 300);  // 495..505, two caps of 5
    auto root = Node::create();
    root->addChild(slice);
    root->addChild(thin);
    const Image frame = draw(*root);
    EXPECT_TRUE(near(pixel(frame, 156, 300), kRed));
    EXPECT_TRUE(near(pixel(frame, 164, 300), kRed));
    EXPECT_TRUE(near(pixel(frame, 200, 300), kGreen));
    EXPECT_TRUE(near(pixel(frame, 234, 300), kGreen));
    EXPECT_TRUE(near(pixel(frame, 244, 300), kBlue));
    EXPECT_TRUE(near(pixel(frame, 496, 300), kRed));
    EXPECT_TRUE(near(pixel(frame, 503, 300), kBlue));
    EXPECT_TRUE(near(pixel(frame, 507, 300), kBlack));
    // Pure green would read 255. The limit leaves room for some blending where the two caps meet.
    for (int x = 495; x < 505; ++x) EXPECT_LT(pixel(frame, x, 300).g, 100) << x;  // no middle

    // Where each point of the box is drawn from, in the picture's pixels from its top left: the caps as they are,
    // the middle stretched, shrunk caps in proportion, and rows counted down.
    const struct {
        const NineSlice* slice;
        Point local;
        Point picture;
    } kDrawnFrom[] = {{slice.get(), {4, 29}, {4, 1}},
                      {slice.get(), {45, 15}, {15, 15}},
                      {slice.get(), {86, 0}, {26, 30}},
                      {thin.get(), {2.5F, 20}, {5, 10}},
                      {thin.get(), {7.5F, 20}, {25, 10}}};
    for (const auto& [drawn, local, picture] : kDrawnFrom) {
        // Each stretch is undone on its own. In the wide slice x 45 lies 35 into a middle of 70,
        // halfway, so it comes from 10 + 5 = 15, and 86 lies 6 into the right cap, so from 26. In
        // the thin one a cap of 5 stands for 10, so 2.5 comes from 5. Local y 29 of 30 is row 1
        // from the top.
        const Point at = drawn->pictureAt(local);
        EXPECT_NEAR(at.x, picture.x, 0.01F) << local.x << "," << local.y;
        EXPECT_NEAR(at.y, picture.y, 0.01F) << local.x << "," << local.y;
    }
}

TEST_F(WidgetDrawTest, ProgressBarsFillFromTheirMidpoint) {
    folder.writePng("bar.png", stripes({kWhite4}, 100, 20));
    folder.writePng("ring.png", stripes({kWhite4}, 100, 100));
    auto left = ProgressBar::createWithFile(folder.file("bar.png"));
    auto right = ProgressBar::createWithFile(folder.file("bar.png"));
    auto ring = ProgressBar::createWithFile(folder.file("ring.png"));
    ASSERT_TRUE(left && right && ring);
    for (ProgressBar* bar : {left.get(), right.get()}) {
        bar->setType(ProgressType::Bar);
        // The fill starts at the left edge and grows along x alone, at full height, so 25 percent
        // of a bar 100 wide is 25 pixels.
        bar->setMidpoint({0, 0.5F});
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(25);
    }
    left->setPosition(200, 500);   // 150..250
    right->setPosition(500, 500);  // mirrored: fills from its right end, 525..550
    // Mirroring happens about the bar's centre, so it still spans 450 to 550 and just its filled
    // end changes sides.
    right->setScaleX(-1);
    ring->setPosition(800, 200);  // a quarter, clockwise from twelve: the upper right
    // The ring is given no type, midpoint or change rate, so it shows the defaults: a sweep about
    // the centre.
    ring->setPercentage(25);
    auto root = Node::create();
    for (const auto& bar : {left, right, ring}) root->addChild(bar);
    const Image frame = draw(*root);

    // The lit part of 25 x 10 is counted exactly, while the areas next to an edge start a pixel
    // away from it so that the edge itself cannot disturb the count.
    EXPECT_EQ(lit(frame, {150, 495, 25, 10}), 250);
    EXPECT_EQ(lit(frame, {176, 495, 74, 10}), 0);
    EXPECT_EQ(lit(frame, {526, 495, 24, 10}), 240);
    EXPECT_EQ(lit(frame, {450, 495, 74, 10}), 0);
    // The ring is centred on (800, 200). Each sampled square starts 2 pixels off the centre lines
    // and lies in one quarter: upper right lit, upper left and lower right dark.
    EXPECT_EQ(lit(frame, {802, 202, 46, 46}), 46 * 46);
    EXPECT_EQ(lit(frame, {752, 202, 46, 46}), 0);
    EXPECT_EQ(lit(frame, {802, 152, 46, 46}), 0);

    ring->setPercentage(150);
    // Values outside 0 to 100 are clamped.
    EXPECT_EQ(ring->getPercentage(), 100);
    ring->setPercentage(-3);
    EXPECT_EQ(ring->getPercentage(), 0);
}

TEST_F(WidgetDrawTest, ClippingNodeCutsItsChildrenToItsBox) {
    auto clip = ClippingNode::create({200, 100});
    clip->setPosition(100, 100);
    auto layer = ColorLayer::create({0, 255, 0, 255});
    ASSERT_TRUE(clip && layer);
    clip->addChild(layer);
    auto root = Node::create();
    root->addChild(clip);
    auto veil = ColorLayer::create({255, 0, 0, 128}, 100, 50);
    veil->setPosition(600, 100);
    root->addChild(veil);
    const Image frame = draw(*root);
    // The search area is much larger than the clip, so an exact 200 x 100 shows both that the box
    // is filled and that nothing leaks past it.
    EXPECT_EQ(lit(frame, {0, 0, 400, 400}), 200 * 100);
    EXPECT_TRUE(near(pixel(frame, 299, 199), kGreen));
    // Red at alpha 128 over black comes out at half strength, 255 * 128 / 255 = 128.
    EXPECT_TRUE(near(pixel(frame, 650, 120), {128, 0, 0, 255}));
    // The clip spans x 100 to 300 and y 100 to 200 on screen, so a point at x 310 is cut off and
    // one at 290 is not.
    EXPECT_TRUE(clip->clipsOut({310, 150}));
    EXPECT_FALSE(clip->clipsOut({290, 150}));
}

TEST_F(WidgetDrawTest, LabelWrapsCjkTextAndClipsToItsBox) {
    auto label = Label::create("", kCjkFont, 20, {60, 0});
    ASSERT_TRUE(label);
    label->setString("武侠世界");  // three fit in 60; the fourth starts a second line
    // The label has two lines, checked just below, so half its height is one line.
    const float line = label->getContentSize().height / 2;
    EXPECT_EQ(label->getLineCount(), 2);
    EXPECT_EQ(label->getContentSize().width, 60);
    EXPECT_GT(line, 20);
    label->setPosition(100, 300);

    // The box is lower than a line of size 20, so the glyphs must be cut. All eight characters fit
    // its width of 200, which leaves the height as the one limit that is tested.
    auto boxed = Label::create("武侠世界武侠世界", kCjkFont, 20, {200, 10});
    boxed->setPosition(400, 300);
    auto root = Node::create();
    root->addChild(label);
    root->addChild(boxed);
    const Image frame = draw(*root);

    // The label's lower left corner is at (100, 300) and lines run downward from its top, so the
    // first line is the upper one.
    const float top = 300 + 2 * line;
    EXPECT_GT(lit(frame, {100, top - line, 60, line}), 100);  // first line, all three
    EXPECT_GT(lit(frame, {140, top - line, 20, line}), 30);   // its third character
    EXPECT_GT(lit(frame, {100, 300, 20, line}), 30);          // the second line's one character
    // Starts one pixel past the character's cell of 20, which leaves its soft edge out of the
    // count.
    EXPECT_EQ(lit(frame, {121, 300, 60, line}), 0);           // and nothing after it
    EXPECT_EQ(lit(frame, {60, 250, 40, 150}), 0);             // nothing left of the label
    EXPECT_GT(lit(frame, {400, 300, 200, 10}), 50);           // the boxed text shows in its box
    EXPECT_EQ(lit(frame, {400, 311, 200, 40}), 0);            // and not above it
    EXPECT_EQ(lit(frame, {400, 260, 200, 40}), 0);            // nor below

    label->setString("");
    // A fixed width stays when the text is gone; the height follows the lines and falls to 0.
    EXPECT_EQ(label->getContentSize(), Size(60, 0));
    auto missing = Label::create("text", "absent-font.ttf", 20);
    // A missing font still gives a label, one that measures nothing, so callers need not expect
    // null for it.
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
}

TEST_F(WidgetDrawTest, EverythingDrawsAgainAfterTheSurfaceIsMadeAgain) {
    // Fonts come by name from under the resource root.
    std::filesystem::copy_file(kCjkFont, folder.file("fzlb.ttf"));
    setResourceRoot(folder.file(""));
    folder.writePng("sheet.png", stripes({kRed, kBlue}, 8, 8));
    folder.write("sheet.plist",
                 "<plist version=\"1.0\"><dict><key>frames</key><dict><key>blue.png</key><dict><key>frame</key>"
                 "<string>{{8,0},{8,8}}</string></dict></dict><key>metadata</key><dict><key>textureFileName</key>"
                 "<string>sheet.png</string></dict></dict></plist>");
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile(folder.file("sheet.plist")));
    auto root = Node::create();
    auto sprite = Sprite::createWithFrameName("blue.png");
    auto label = Label::create("武侠", "fzlb.ttf", 30);
    ASSERT_TRUE(sprite && label);
    sprite->setPosition(10, 10);
    label->setPosition(100, 100);
    root->addChild(sprite);
    root->addChild(label);
    const int before = lit(draw(*root), {100, 100, 70, 40});
    // Makes sure that there was something to see: two blank pictures would also agree in the
    // comparison below.
    EXPECT_GT(before, 100);

    // The base class's version is called so that the caches keep their entries. The same frames,
    // textures and glyphs must then come back to life in a new context without being loaded anew
    // by the test.
    GlTest::TearDown();
    open(1024, 576);
    // Tells the renderer that what it had in the old context is gone, and has to come before the
    // first draw in the new one.
    renderer_->surfaceRecreated();
    const Image frame = draw(*root);
    // The sprite shows the right half of the sheet, 8 x 8 from (10, 10), so this is its middle.
    // Red here would mean the wrong part of the texture.
    EXPECT_TRUE(near(pixel(frame, 14, 14), kBlue));
    EXPECT_EQ(lit(frame, {100, 100, 70, 40}), before);
    // The root is not part of the test object, so it is put back for the tests that follow.
    setResourceRoot("");
}

TEST_F(WidgetDrawTest, ABrokenByteDrawsAReplacementMarkWithOrWithoutOneInTheFont) {
    for (const char* font : {kCjkFont, kLatinFont}) {
        SCOPED_TRACE(font);
        auto plain = Label::create("ab", font, 40);
        // Split so that the b, a hex digit, is not read as part of the escape before it.
        auto broken = Label::create(
            "a\xff"
            "b",
            font, 40);
        auto mark = Label::create("\xEF\xBF\xBD", font, 40);
        ASSERT_TRUE(plain && broken && mark);
        // The two texts differ by the one broken byte, so the difference in width is what its mark
        // takes up.
        const float markWidth = broken->getContentSize().width - plain->getContentSize().width;
        EXPECT_GT(markWidth, 15);
        EXPECT_FLOAT_EQ(mark->getContentSize().width, markWidth) << "a broken byte reads as U+FFFD";

        broken->setPosition(100, 300);
        mark->setPosition(100, 100);
        auto root = Node::create();
        root->addChild(broken);
        root->addChild(mark);
        const Image frame = draw(*root);
        // The width of "ab" less that of "b" is the a's share, and so the distance from the
        // label's left edge to the mark.
        const float a = plain->getContentSize().width - Label::create("b", font, 40)->getContentSize().width;
        const float height = broken->getContentSize().height;
        // Between the a and the b: the mark, as much of it lit as the real U+FFFD.
        const int litMark = lit(frame, {100 + a, 300, markWidth, height});
        EXPECT_GT(litMark, 100);
        // The mark between the letters may begin at a fraction of a pixel, while the lone one
        // begins on a whole pixel, so a few edge pixels may differ.
        EXPECT_NEAR(litMark, lit(frame, {100, 100, markWidth, height}), 5);
    }
}

TEST_F(WidgetDrawTest, ALabelsInkBoxHoldsEveryPixelItsGlyphsLight) {
    // Two lines of figures set 21 apart at size 30, as a counter over another.
    auto upper = Label::create("10/10", kLatinFont, 30);
    auto lower = Label::create("10/10", kLatinFont, 30);
    ASSERT_TRUE(upper && lower);
    EXPECT_FALSE(upper->getInkBox()) << "nothing is drawn yet";
    upper->setPosition(100, 221);
    lower->setPosition(100, 200);
    auto root = Node::create();
    root->addChild(upper);
    root->addChild(lower);
    const Image frame = draw(*root);

    // The ink box is known after a draw and is relative to the label's own lower left corner; the
    // label's position is added below to get to the screen.
    const auto ink = lower->getInkBox();
    ASSERT_TRUE(ink);
    const Size box = lower->getContentSize();
    EXPECT_GT(ink->size.height, 10);
    EXPECT_LT(ink->size.height, box.height) << "figures take less than a line";
    // Their boxes share more than a quarter of their height, their ink far less: the glyphs barely touch.
    const float inkShared = ink->maxY() + 200 - (upper->getInkBox()->minY() + 221);
    EXPECT_LT(inkShared, ink->size.height / 4);
    EXPECT_GT(200 + box.height - 221, box.height / 4);
    // Every lit pixel of the lower line lies in its ink box, give or take the edge's antialiasing.
    const Rect inkOnScreen({100 + ink->minX() - 1, 200 + ink->minY() - 1}, {ink->size.width + 2, ink->size.height + 2});
    // Stops at y 221, where the upper label's box begins, so that the figures above are not
    // counted with the lower ones. The loop below covers the same rows.
    const int inBox = lit(frame, {100, 200, box.width, 21});
    int inInk = 0;
    for (int y = 200; y < 221; ++y) {
        for (int x = 100; x < static_cast<int>(100 + box.width); ++x) {
            const Color4 c = pixel(frame, x, y);
            // Tests the centre of the pixel, half a unit in from its corner, and uses the same
            // brightness limit as lit() so that the two counts can be compared.
            if ((c.r > 128 || c.g > 128 || c.b > 128) && inkOnScreen.contains({x + 0.5F, y + 0.5F})) ++inInk;
        }
    }
    EXPECT_GT(inBox, 50);
    EXPECT_EQ(inInk, inBox);
}

TEST_F(WidgetDrawTest, LabelsAreDrawnAtTheWindowsOwnPixelSize) {
    // Size 20 on a screen scaled twice must look like size 40 unscaled, not like 20 blown up.
    auto small = Label::create("剑", kCjkFont, 20);
    auto large = Label::create("剑", kCjkFont, 40);
    small->setPosition(50, 50);
    large->setPosition(100, 100);
    // At this scale the point (50, 50) falls on pixel (100, 100), where the large label stands in
    // the second picture. Both can then be compared pixel by pixel.
    begin({2, 2, {0, 0}});
    small->visit(*renderer_, Transform{}, 255);
    const Image scaled = end();
    begin({1, 1, {0, 0}});
    large->visit(*renderer_, Transform{}, 255);
    const Image native = end();
    int differing = 0;
    for (int y = 100; y < 160; ++y) {
        // Counts the pixels whose red differs clearly. Of the 3600 compared fewer than 20 may,
        // which a glyph enlarged from size 20 would exceed along its blurred edges.
        for (int x = 100; x < 160; ++x) differing += std::abs(pixel(scaled, x, y).r - pixel(native, x, y).r) > 40;
    }
    EXPECT_GT(lit(native, {100, 100, 60, 60}), 200);
    EXPECT_LT(differing, 20);
}

TEST_F(WidgetDrawTest, FrameStatsShowTheLastFramesDrawCalls) {
    auto stats = FrameStats::create(kCjkFont);
    ASSERT_TRUE(stats);
    auto root = Node::create();
    for (int i = 0; i < 3; ++i) {
        // Three pictures of their own, one draw call each, and plain squares that nothing covers, one call for all.
        auto layer = ColorLayer::create({255, 255, 255, 255}, 10, 10);
        layer->setPosition(static_cast<float>(500 + 20 * i), 300);
        root->addChild(layer);
        auto sprite = Sprite::createWithFile(folder.writePng("p" + std::to_string(i) + ".png", stripes({kRed}, 4, 4)));
        sprite->setPosition(static_cast<float>(500 + 20 * i), 350);
        root->addChild(sprite);
    }
    draw(*root);
    begin({1, 1, {0, 0}});
    stats->visit(*renderer_, Transform{}, 255);
    const Image frame = end();
    // The panel is drawn in a frame of its own after draw(), so it reports the frame before: three
    // calls for the pictures and one for the squares make 4.
    EXPECT_EQ(stats->line(0), "4");
    EXPECT_GT(lit(frame, {0, 0, 120, 60}), 50);
    // Unlike a label, the panel is not created at all without its font.
    EXPECT_FALSE(FrameStats::create("absent.ttf"));
}

// An endless emitter whose particles stay in the parent's space. It leaves emissionRate unset, and
// the test below reads the derived value: 60 particles over a life of 4 seconds give 15 a second.
// Lives spread by 3 seconds either way, from 1 to 7.
ParticleConfig trail() {
    ParticleConfig c;
    c.totalParticles = 60;
    c.duration = ParticleConfig::kEndless;
    c.positions = ParticleConfig::Positions::Relative;
    c.gravity = {0, -1};
    c.angle = 90;
    c.angleVariance = 360;
    c.speed = 50;
    c.speedVariance = 10;
    c.tangentialAcceleration = 30;
    c.life = 4;
    c.lifeVariance = 3;
    c.startSize = 16;
    c.startSizeVariance = 10;
    c.startColor = {0.5F, 0.5F, 0.5F, 1};
    c.startColorVariance = {0.5F, 0.5F, 0.5F, 1};
    c.endColor = {0.1F, 0.1F, 0.1F, 0.2F};
    c.endColorVariance = {0.1F, 0.1F, 0.1F, 0.2F};
    c.blend = Blend::Additive;
    return c;
}

TEST_F(WidgetDrawTest, ParticlesEmitAtTheirRateAndStayWhereThrown) {
    auto emitter = ParticleSystem::create(trail(), nullptr);
    ASSERT_TRUE(emitter);
    EXPECT_FLOAT_EQ(emitter->config().emissionRate, 15);  // the count over the life
    auto root = Node::create();
    root->addChild(emitter);
    emitter->setPosition(200, 300);
    for (int frame = 0; frame < 30; ++frame) emitter->update(1.0F / 30);
    // Thirty updates make one second and so 15 particles. The shortest life is about as long, so
    // hardly one has gone yet; the margin allows for that and for rounding.
    EXPECT_NEAR(emitter->getParticleCount(), 15, 1);
    for (int frame = 0; frame < 600; ++frame) emitter->update(1.0F / 30);
    // Twenty more seconds at that rate throw some 300 particles, yet no more than the configured
    // 60 may be alive at once.
    EXPECT_LE(emitter->getParticleCount(), 60);
    EXPECT_TRUE(emitter->isActive());

    // Stopped and moved away: what was thrown stays about the old place, in the parent's space.
    emitter->stopSystem();
    // Nothing new is thrown after the stop, so light around x 800 could come only from old
    // particles dragged along with the emitter.
    emitter->setPosition(800, 300);
    const Image frame = draw(*root);
    EXPECT_GT(lit(frame, {0, 0, 500, 576}), 200);
    EXPECT_EQ(lit(frame, {700, 200, 200, 200}), 0);

    // Once empty it takes itself away.
    emitter->setAutoRemoveOnFinish(true);
    // Up to 300 steps make ten seconds, longer than the longest life. The loop ends as soon as the
    // emitter has left its parent, and the local handle keeps the object valid for the check after
    // it.
    for (int step = 0; step < 300 && emitter->getParent(); ++step) emitter->update(1.0F / 30);
    EXPECT_EQ(emitter->getParent(), nullptr);
}

}  // namespace
