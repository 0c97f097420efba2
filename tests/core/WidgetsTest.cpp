/*
 * Checks the helpers that build pictures, panels, buttons and labels: where each ends up, and what
 * happens without its image. The frames come from the shared sprite frame cache, which the fixture
 * fills with two names and clears again, so no image file is read.
 */
#include <gmock/gmock.h>

#include "Fakes.h"
#include "core/Widgets.h"
#include "engine/render/SpriteFrameCache.h"

namespace rpg {
namespace {

class Widgets : public ::testing::Test {
protected:
    Widgets() {
        // Both names share one frame of 40 by 20, the size that the picture and button boxes below
        // are worked out from.
        auto frame = std::make_shared<engine::SpriteFrame>();
        frame->rect = {0, 0, 40, 20};
        frame->originalSize = {40, 20};
        engine::SpriteFrameCache::instance().addSpriteFrame(frame, "btn.png");
        engine::SpriteFrameCache::instance().addSpriteFrame(frame, "btn_over.png");
    }
    ~Widgets() override { engine::SpriteFrameCache::instance().clear(); }
};

TEST_F(Widgets, EachIsPlacedAsTheLayoutSays) {
    const auto picture = makePicture("btn.png", {10, 20});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getPosition(), (engine::Point{10, 20}));
    EXPECT_EQ(picture->boundingBox(), (engine::Rect{10, 20, 40, 20})) << "by its lower-left corner";

    const auto panel = makePanel("btn.png", {200, 100}, {512, 288});
    ASSERT_TRUE(panel);
    // Half of 200 by 100 is taken from the centre: 512 - 100 = 412 and 288 - 50 = 238.
    EXPECT_EQ(panel->boundingBox(), (engine::Rect{412, 238, 200, 100})) << "by its centre";

    int taps = 0;
    const auto button = makeButton("btn.png", "btn_over.png", {5, 6}, [&](engine::Node*) { ++taps; });
    ASSERT_TRUE(button);
    EXPECT_EQ(button->boundingBox(), (engine::Rect{5, 6, 40, 20}));
    button->activate();
    EXPECT_EQ(taps, 1);

    const auto push = makePushButton("btn.png", "btn_over.png", {142, 142}, {835, 77}, {});
    ASSERT_TRUE(push);
    // Also placed by its centre: 835 - 71 = 764 and 77 - 71 = 6.
    EXPECT_EQ(push->boundingBox(), (engine::Rect{764, 6, 142, 142}));

    const auto label = makeLabel("Lv 3", 20, {1, 2}, engine::kBlack);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "Lv 3");
    EXPECT_EQ(label->getColor(), engine::kBlack);
    EXPECT_EQ(label->getAnchorPoint(), (engine::Point{0, 0}));
}

TEST_F(Widgets, AMissingFrameGivesNothingAndALogLine) {
    fake::CapturedLog log;
    EXPECT_FALSE(makePicture("absent.png", {}));
    EXPECT_FALSE(makePanel("absent.png", {1, 1}, {}));
    // One absent frame is enough to give nothing, whether it is the normal or the pressed one.
    EXPECT_FALSE(makeButton("absent.png", "btn.png", {}, {}));
    EXPECT_FALSE(makePushButton("btn.png", "absent.png", {1, 1}, {}, {}));
    EXPECT_TRUE(log.contains("absent.png"));
}

}  // namespace
}  // namespace rpg
