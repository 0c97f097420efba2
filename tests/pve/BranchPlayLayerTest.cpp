#include <gmock/gmock.h>

#include "TowerFixture.h"
#include "battle/PKNpcSprite.h"
#include "pve/BranchPlayLayer.h"

namespace rpg::estatetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BranchPlayLayerTest : public PveTest {
protected:
    BranchPlayLayerTest() {
        for (const char* sheet : {"scene/SC_1.plist", "ui/branch_popup.plist"})
            engine::SpriteFrameCache::instance().addSpriteFramesWithFile(root() + sheet);
    }

    /// The map alone on a scene of its own, against a server that answers nothing.
    BranchPlayLayer& showMap(std::string_view target) {
        serveAnswers(30);
        auto scene = engine::Scene::create();
        auto layer = BranchPlayLayer::create();
        EXPECT_NE(layer, nullptr);
        BranchPlayLayer& map = *layer;
        scene->addChild(std::move(layer));
        engine::Director::instance().runWithScene(std::move(scene));
        engine::Director::instance().step(0);
        map.setAllData(target);
        map.setData(target);
        return map;
    }

    /// Puts the hero down at x, as the last step of a walk would.
    void stepTo(BranchPlayLayer& map, float x) {
        map.hero()->setPosition({x, 100});
        advance(1.0f / 30);
        answered();
    }
};

TEST_F(BranchPlayLayerTest, TheHeroStandsBeforeTheCheckpointAheadAndAStepOntoItCrossesIt) {
    EXPECT_EQ(BranchPlayLayer::getX(0), 500);
    EXPECT_EQ(BranchPlayLayer::getX(5), 3200);
    EXPECT_EQ(BranchPlayLayer::getX(7), 3200);

    BranchPlayLayer& map = showMap("10023");
    EXPECT_EQ(map.hero()->getPosition(), (engine::Point{1850, 100}));
    advance(1.0f / 30);
    EXPECT_EQ(map.getPositionX(), 512 - 1850) << "the camera comes to the hero without crossing anything";
    EXPECT_THAT(requestsOf("BranchService.play"), IsEmpty());

    // A step that ends exactly on the checkpoint's x passes it.
    stepTo(map, 2000);
    EXPECT_THAT(requestsOf("BranchService.play"), ElementsAre("type=BranchService.play&value=7001,10023&sid=S1"));

    // Hidden, the map takes no taps and asks for no battle.
    map.setVisible(false);
    tap(engine::Point{900, 150});
    stepTo(map, 2700);
    EXPECT_THAT(requestsOf("BranchService.play"), ElementsAre("type=BranchService.play&value=7001,10023&sid=S1"));
}

TEST_F(BranchPlayLayerTest, AQuestsFirstCheckpointResetsTheCameraAndTheFixedDisplay) {
    BranchPlayLayer& map = showMap("10023");
    advance(1.0f / 30);
    ASSERT_NE(map.hudLayer()->getPositionX(), 0);
    map.setData("10011");
    EXPECT_EQ(map.getPositionX(), 0);
    EXPECT_EQ(map.midLayer()->getPositionX(), 0);
    EXPECT_EQ(map.hudLayer()->getPositionX(), 0);
    EXPECT_EQ(map.hero()->getPositionX(), 0);
    advance(2.0f);
    EXPECT_EQ(map.hero()->getPosition(), (engine::Point{500, 100})) << "it walks in to the entry point";

    // A tap left of the hero, or above the top band, walks nobody.
    tap(engine::Point{300, 150});
    tap(engine::Point{900, 500});
    advance(1.0f);
    EXPECT_EQ(map.hero()->getPosition(), (engine::Point{500, 100}));
}

}  // namespace
}  // namespace rpg::estatetest
