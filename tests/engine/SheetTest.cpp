/*
 * Exercises the sprite frame cache end to end: small sheet files are generated as XML text,
 * written to a temporary folder beside a real PNG, loaded, and the frames looked up by name. Frame
 * entries are turned into a sheet whose path serves both to load it and later to unload it. The
 * sprite frame cache and the texture cache are shared by the whole process, so the fixture empties
 * both after each test. The cases cover parsing, sheets that share a frame name, lifetimes after
 * unloading, the content box of each frame, and failed loads that must leave one log line and no
 * frame.
 */
#include "RenderFixture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

using namespace engine;
using namespace rendertest;

namespace {

// One frame as it will appear in the sheet. The strings are pasted into the XML without escaping,
// so a name with an ampersand has to be given as "&amp;", and an offset or size must already have
// its braces.
struct FrameEntry {
    std::string name;
    std::string frame;
    std::string offset = "{0,0}";
    bool rotated = false;
    std::string sourceSize;
    std::string more;  // further keys, as they stand
};

// Builds the sheet by plain concatenation, which lets a test put malformed values in and have them
// reach the parser unchanged. An empty `sourceSize` is written as {1,1}, and `more` lands inside
// the frame's own dict, after the standard keys.
std::string sheetXml(const std::vector<FrameEntry>& frames, const std::string& texture) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    for (const auto& f : frames) {
        xml += "<key>" + f.name + "</key>\n<dict>\n<key>frame</key><string>" + f.frame +
               "</string>\n<key>offset</key><string>" + f.offset + "</string>\n<key>rotated</key>" +
               (f.rotated ? "<true/>" : "<false/>") + "\n<key>sourceColorRect</key><string>{{0,0},{1,1}}</string>\n" +
               "<key>sourceSize</key><string>" + (f.sourceSize.empty() ? "{1,1}" : f.sourceSize) + "</string>\n" +
               f.more + "</dict>\n";
    }
    xml +=
        "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>2</integer>\n<key>textureFileName</key>"
        "<string>" +
        texture + "</string>\n<key>size</key><string>{64,32}</string>\n</dict>\n</dict>\n</plist>\n";
    return xml;
}

class SheetTest : public ::testing::Test {
protected:
    // Its 64 x 32 pixels agree with the size that `sheetXml` writes into the metadata.
    void SetUp() override { folder.writePng("sheet.png", solid(64, 32, {255, 255, 255, 255})); }
    // Frame names such as "a.png" recur between tests, and some tests expect them to be absent, so
    // nothing may be left in the shared caches.
    void TearDown() override {
        SpriteFrameCache::instance().clear();
        TextureCache::instance().clear();
    }
    std::string writeSheet(const std::string& name, const std::vector<FrameEntry>& frames,
                           const std::string& texture = "sheet.png") {
        return folder.write(name, sheetXml(frames, texture));
    }
    // Gives an empty pointer for an unknown name, so tests assert on the result before they read
    // through it. A kept result also keeps the frame alive after its sheet is unloaded.
    static std::shared_ptr<const SpriteFrame> frame(std::string_view name) {
        return SpriteFrameCache::instance().spriteFrameByName(name);
    }

    TempFolder folder;
    SpriteFrameCache& cache = SpriteFrameCache::instance();
};

TEST_F(SheetTest, ReadsFramesWithAwkwardNames) {
    // The third entry has spaces inside its braces and leaves offset and source size at their
    // defaults; the second is written with "&amp;" but looked up with a bare "&".
    const std::string sheet =
        writeSheet("ui.plist", {{"round_eff (1).png", "{{2,4},{20,10}}", "{1,-2}", false, "{24,16}"},
                                {"bg &amp; more.jpg", "{{30,0},{8,16}}", "{0,0}", true, "{8,16}"},
                                {"[boss] 1.png", "{ {0 , 20} , {5, 5} }"}});
    ASSERT_TRUE(cache.addSpriteFramesWithFile(sheet));

    const auto ring = frame("round_eff (1).png");
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->rect, Rect(2, 4, 20, 10));
    EXPECT_EQ(ring->name, "round_eff (1).png");
    EXPECT_EQ(ring->offset, Point(1, -2));
    EXPECT_EQ(ring->originalSize, Size(24, 16));
    EXPECT_FALSE(ring->rotated);
    ASSERT_TRUE(ring->texture);
    EXPECT_EQ(ring->texture->width(), 64);

    const auto turned = frame("bg & more.jpg");
    ASSERT_TRUE(turned);
    EXPECT_TRUE(turned->rotated);
    EXPECT_EQ(turned->texture, ring->texture);
    ASSERT_TRUE(frame("[boss] 1.png"));
    EXPECT_EQ(frame("[boss] 1.png")->rect, Rect(0, 20, 5, 5));
    EXPECT_FALSE(frame("round_eff (2).png"));
}

TEST_F(SheetTest, UnloadingTakesOnlyTheSheetsOwnEntries) {
    const std::string town = writeSheet("town.plist", {{"shared.png", "{{0,0},{4,4}}"}, {"town.png", "{{4,0},{4,4}}"}});
    const std::string popup =
        writeSheet("popup.plist", {{"shared.png", "{{8,0},{4,4}}"}, {"popup.png", "{{12,0},{4,4}}"}});
    ASSERT_TRUE(cache.addSpriteFramesWithFile(town));
    ASSERT_TRUE(cache.addSpriteFramesWithFile(popup));
    EXPECT_EQ(frame("shared.png")->rect.origin.x, 8);  // the later sheet's
    EXPECT_EQ(cache.sheetOf(frame("shared.png").get()), popup);
    // Held across the unloading so that its address still belongs to a live frame when `sheetOf`
    // is asked about it.
    const auto popupShared = frame("shared.png");

    cache.removeSpriteFramesFromFile(popup);
    EXPECT_FALSE(frame("popup.png"));
    ASSERT_TRUE(frame("shared.png"));  // the town still supplies it
    EXPECT_EQ(frame("shared.png")->rect.origin.x, 0);
    EXPECT_EQ(cache.sheetOf(frame("shared.png").get()), town);
    EXPECT_EQ(cache.sheetOf(popupShared.get()), "") << "its sheet has gone";
    EXPECT_TRUE(frame("town.png"));

    cache.removeSpriteFramesFromFile(town);
    EXPECT_FALSE(frame("shared.png"));
    EXPECT_FALSE(cache.isSheetLoaded(town));
}

TEST_F(SheetTest, AddingASheetAgainRestoresFramesRemovedByName) {
    const std::string sheet = writeSheet("a.plist", {{"a.png", "{{0,0},{4,4}}"}, {"b.png", "{{4,0},{4,4}}"}});
    ASSERT_TRUE(cache.addSpriteFramesWithFile(sheet));
    // Compared by pointer at the end: adding the sheet again must fill in only what is gone, and
    // leave the frame object that others may hold.
    const auto kept = frame("b.png");
    cache.removeSpriteFrameByName("a.png");
    EXPECT_FALSE(frame("a.png"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile(sheet));
    EXPECT_TRUE(frame("a.png"));
    EXPECT_EQ(frame("b.png"), kept);
}

TEST_F(SheetTest, FramesKeepTheirTextureThroughAPurge) {
    const std::string sheet = writeSheet("a.plist", {{"a.png", "{{0,0},{4,4}}"}});
    ASSERT_TRUE(cache.addSpriteFramesWithFile(sheet));
    const auto held = frame("a.png");
    // From here on `held` is the only thing left from the sheet, so the texture survives the purge
    // through the frame's own reference.
    cache.removeSpriteFramesFromFile(sheet);
    TextureCache::instance().purgeUnused();
    ASSERT_TRUE(held->texture);
    EXPECT_EQ(held->texture->width(), 64);
    EXPECT_EQ(TextureCache::instance().size(), 1U);  // still cached while held, so a reload shares it
    const std::string other = writeSheet("b.plist", {{"b.png", "{{0,0},{4,4}}"}});
    ASSERT_TRUE(cache.addSpriteFramesWithFile(other));
    EXPECT_EQ(frame("b.png")->texture, held->texture);
}

TEST_F(SheetTest, EachFrameKnowsItsContentAndWhetherItIsOpaque) {
    // A 64 x 32 texture: a figure of 8 x 8 opaque pixels amid clear ones, an opaque tile and a clear corner.
    Image image = solid(64, 32, {0, 0, 0, 0});
    const auto paint = [&](int x0, int y0, int width, int height, std::uint8_t alpha) {
        for (int y = y0; y < y0 + height; ++y) {
            for (int x = x0; x < x0 + width; ++x) {
                // Four bytes a pixel in rows of 64: pixel (6, 8) starts at byte (8 * 64 + 6) * 4 =
                // 2072.
                std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)) * 4];
                p[0] = 200, p[1] = 100, p[2] = 50, p[3] = alpha;
            }
        }
    };
    paint(6, 8, 8, 8, 255);
    paint(32, 0, 16, 16, 255);
    paint(20, 20, 4, 4, 128);
    folder.writePng("parts.png", image);
    // Each rectangle is in texels of the whole texture. The figure's frame spans 2 to 18 across
    // and 4 to 20 down, with clear pixels on every side of the painted 8 x 8. The area of
    // "told.png" has nothing painted in it, so its expected content can come only from the sheet's
    // keys.
    const std::string sheet =
        writeSheet("parts.plist",
                   {{"figure.png", "{{2,4},{16,16}}"},
                    {"tile.png", "{{32,0},{16,16}}"},
                    {"mist.png", "{{18,18},{8,8}}"},
                    {"clear.png", "{{50,20},{10,10}}"},
                    // What the sheet says is taken as it stands.
                    {"told.png", "{{32,16},{8,8}}", "{0,0}", false, "",
                     "<key>content</key><string>{{34,18},{2,2}}</string><key>opaque</key><true/>"}},
                   "parts.png");
    ASSERT_TRUE(cache.addSpriteFramesWithFile(sheet));
    // Content is kept as fractions of the whole texture, not of the frame: the figure's 6, 8, 8, 8
    // becomes 0.09375, 0.25, 0.125, 0.25.
    const auto texels = [](float x, float y, float width, float height) {
        return Rect{x / 64, y / 32, width / 64, height / 32};
    };
    const struct {
        const char* name;
        Content content;
    } cases[] = {
        {"figure.png", {texels(6, 8, 8, 8), true}},  {"tile.png", {texels(32, 0, 16, 16), true}},
        {"mist.png", {texels(20, 20, 4, 4), false}}, {"clear.png", {Rect{}, false}},
        {"told.png", {texels(34, 18, 2, 2), true}},
    };
    for (const auto& c : cases) {
        const auto f = frame(c.name);
        // A wholly clear frame still has a content value, with an empty area; that differs from
        // having none.
        ASSERT_TRUE(f && f->content) << c.name;
        EXPECT_EQ(f->content->area, c.content.area) << c.name;
        EXPECT_EQ(f->content->opaque, c.content.opaque) << c.name;
    }
}

TEST_F(SheetTest, BrokenSheetsLoadNothingAndSayItOnce) {
    // Would load if left whole, so "cut.plist" fails only because half of it is missing.
    const std::string good = sheetXml({{"a.png", "{{0,0},{4,4}}"}}, "sheet.png");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"fallback.plist", encodePng(solid(2, 2, {0, 0, 0, 255})).value()},  // the fallback picture in its place
        {"cut.plist", good.substr(0, good.size() / 2)},
        {"no-texture.plist", sheetXml({{"a.png", "{{0,0},{4,4}}"}}, "absent.png")},
        {"bad-rect.plist", sheetXml({{"a.png", "{{0,0},{4}}"}}, "sheet.png")},
        {"words.plist", sheetXml({{"a.png", "{{zero,0},{4,4}}"}}, "sheet.png")},
        {"content-outside.plist",
         sheetXml({{"a.png", "{{0,0},{4,4}}", "{0,0}", false, "", "<key>content</key><string>{{60,0},{8,8}}</string>"}},
                  "sheet.png")},
        {"not-a-sheet.plist", "<plist version=\"1.0\"><array><string>x</string></array></plist>"},
    };
    // The log capture is made anew for each case, so the count of one line belongs to that sheet
    // alone. The last check shows that a failed load leaves no frame behind, which also keeps the
    // next case's check meaningful.
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(cache.addSpriteFramesWithFile(folder.write(c.name, c.bytes))) << c.name;
        EXPECT_EQ(log.lines.size(), 1U) << c.name;
        EXPECT_FALSE(frame("a.png")) << c.name;
    }
    LogCapture log;
    EXPECT_FALSE(cache.addSpriteFramesWithFile(folder.file("absent.plist")));
    // Asserted rather than expected, since the next line reads the first entry.
    ASSERT_EQ(log.lines.size(), 1U);
    EXPECT_EQ(log.lines[0], std::string(kMissingPrefix) + "sheet: " + folder.file("absent.plist"));
}

}  // namespace
