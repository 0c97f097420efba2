// The pack's sheets as the game loads them: a figure's frames are stored cut to what is not clear, and the areas'
// back and front layers are opaque, so that the renderer draws them without blending.

#include <gtest/gtest.h>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "support/BuildTree.h"

namespace rpg {
namespace {

class PackFrames : public ::testing::Test {
protected:
    void TearDown() override {
        engine::SpriteFrameCache::instance().clear();
        engine::TextureCache::instance().clear();
    }
    static std::shared_ptr<const engine::SpriteFrame> load(const std::string& sheet, const std::string& name) {
        auto& cache = engine::SpriteFrameCache::instance();
        cache.clear();
        if (!cache.addSpriteFramesWithFile(support::resourceFolder() + "/" + sheet)) return nullptr;
        return cache.spriteFrameByName(name);
    }
};

TEST_F(PackFrames, FiguresAreCutToTheirContentAndBackgroundsAreOpaque) {
    const struct {
        const char* sheet;
        const char* frame;
        bool trimmed;
        bool opaque;
    } cases[] = {
        {"npc/animation/40001.plist", "40001z (1).png", true, false},
        {"npc/animation/40003.plist", "40003p (20).png", true, false},
        {"ma/3101.plist", "3101s (3).png", true, false},
        {"scene/SC_1.plist", "bg.png", false, true},
        {"scene/SC_1.plist", "ft.png", false, true},
        {"scene/SC_1.plist", "md.png", false, false},
        {"scene/SC_3.plist", "bg.png", false, true},
    };
    for (const auto& c : cases) {
        const auto frame = load(c.sheet, c.frame);
        ASSERT_TRUE(frame && frame->content) << c.frame;
        const engine::Size stored = frame->rect.size;
        EXPECT_EQ(stored.width * stored.height < frame->originalSize.width * frame->originalSize.height, c.trimmed)
            << c.sheet << " " << c.frame;
        EXPECT_EQ(frame->content->opaque, c.opaque) << c.sheet << " " << c.frame;
        // The content lies within the frame.
        const float w = static_cast<float>(frame->texture->width()), h = static_cast<float>(frame->texture->height());
        const engine::Rect area = frame->content->area;
        EXPECT_GE(area.minX() * w, frame->rect.minX() - 0.01F) << c.frame;
        EXPECT_LE(area.maxX() * w, frame->rect.maxX() + 0.01F) << c.frame;
        EXPECT_GE(area.minY() * h, frame->rect.minY() - 0.01F) << c.frame;
        EXPECT_LE(area.maxY() * h, frame->rect.maxY() + 0.01F) << c.frame;
    }
}

}  // namespace
}  // namespace rpg
