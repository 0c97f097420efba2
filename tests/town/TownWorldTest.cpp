// The world map over the town, and pictures of both drawn offscreen.

#include <gtest/gtest.h>

#include "TownFixture.h"
#include "core/Screens.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "town/WorldScene.h"

namespace rpg::towntest {
namespace {

class TownWorld : public TownTest {
protected:
    // Pushing only queues the switch, so it is applied here before the running scene is read. The
    // cast gives null when some other scene is running. The check is an EXPECT because gtest's
    // fatal ASSERT cannot be used in a function that returns a value; callers that use the result
    // test it for null themselves.
    WorldScene* openWorld() {
        EXPECT_TRUE(pushScreen(ScreenId::World));
        director().applyPendingSwitch();
        return dynamic_cast<WorldScene*>(director().getRunningScene());
    }
};

TEST_F(TownWorld, TheFigureStandsBesideTheTownOfTheArea) {
    enterTown();
    struct Case {
        const char* area;
        engine::Point figure;
    };
    // Each spot is written as the town button's corner plus 130 to the right: 300 + 130 puts the
    // figure at x 430. The areas 11300 and 10000 share one town, so both expect the same spot.
    const Case cases[] = {{"11300", {300 + 130, 430}}, {"10000", {300 + 130, 430}}, {"80000", {107 + 130, 347}}};
    for (const auto& c : cases) {
        // Only the id changes, the town behind keeps its area. It has to be set before the world
        // map opens, since the figure is placed from it.
        dataManager().sceneId = c.area;
        auto* world = openWorld();
        ASSERT_NE(world, nullptr);
        ASSERT_NE(world->getFigure(), nullptr);
        EXPECT_EQ(world->getFigure()->getPosition(), c.figure) << c.area;
        EXPECT_EQ(world->getFigure()->getScale(), 0.5f);
        EXPECT_EQ(world->getFigure()->getRecord().getName(), "Hero");
        // Leaving by the exit brings the town back without starting a walk, and lets the next case
        // open a new world map.
        tap(850 + 50, 4 + 25);  // the exit button
        director().applyPendingSwitch();
        EXPECT_EQ(director().getRunningScene(), scene.get()) << c.area;
        EXPECT_FALSE(dataManager().autoWalking);
    }
}

TEST_F(TownWorld, ChoosingTheTownOfTheAreaStillWalks) {
    enterTown();
    openWorld();
    tap(300 + 60, 430 + 20);  // 10000, where he is
    director().applyPendingSwitch();
    EXPECT_EQ(director().getRunningScene(), scene.get());
    EXPECT_TRUE(dataManager().autoWalking);
    // The target is the area he already stands in, so the walk crosses no portal and ends at its
    // stop with the area unchanged.
    EXPECT_EQ(map->getTargetScene(), 10000);
    wait(3);
    EXPECT_EQ(hero->getPosition(), (engine::Point{930, 100}));
    EXPECT_EQ(dataManager().sceneId, "10000");
}

TEST_F(TownWorld, AnAnswerWhileTheMapIsOpenIsOnlyPreParsed) {
    enterTown();
    openWorld();
    // Compared with the count before the answer, so the player it lists must not have joined the
    // town underneath.
    const auto before = others().size();
    answer(R"({"type":"getUserRound","user":[{"id":"21","name":"Lan","mid":"1001","level":"25"}],)"
           R"("info":{"silver":"5"}})");
    EXPECT_EQ(others().size(), before);
}

/// Draws the running scene offscreen and keeps the picture in the build folder's "shots".
class TownShots : public TownWorld {
protected:
    void SetUp() override {
        context_ = engine::OffscreenContext::create(1024, 576);
        // The skip returns before the base set-up has run, but gtest still calls TearDown, which
        // therefore checks the context before undoing the base.
        if (!context_) GTEST_SKIP() << "no offscreen GL context";
        renderer_ = std::make_unique<engine::GlRenderer>();
        TownWorld::SetUp();
    }
    void TearDown() override {
        if (context_) TownWorld::TearDown();
        // The renderer goes first, while the GL context it was made in still exists.
        renderer_.reset();
        context_.reset();
    }
    engine::Image shoot(const std::string& name) {
        renderer_->beginFrame(1024, 576, {1, 1, {0, 0}}, {0, 0, 0, 255});
        director().drawScene(*renderer_);
        renderer_->endFrame();
        const std::string shots = support::buildFolder() + "/shots";
        std::filesystem::create_directories(shots);
        renderer_->saveScreenshot(shots + "/" + name + ".png");
        return renderer_->readPixels();
    }

    std::unique_ptr<engine::OffscreenContext> context_;
    std::unique_ptr<engine::GlRenderer> renderer_;
};

TEST_F(TownShots, TheTownAndTheWorldMap) {
    enterTown();
    answer(R"({"type":"getUserRound","user":[{"id":"21","name":"Lan","mid":"1001","level":"25"},)"
           R"({"id":"22","name":"Bo","mid":"1001","level":"61"}]})");
    // Wandering would carry them off during the wait below, so their actions end before they are
    // placed.
    for (auto* other : others()) other->stopAllActions();
    named("Lan")->setPosition(700, 40);
    named("Bo")->setPosition(150, 110);
    named("Bo")->openTool();
    wait(1);  // the fade has cleared and the buttons have risen
    const auto town = shoot("town");
    // The ground right of the chat strip, the far background above it, an NPC's button and the hero's body.
    EXPECT_TRUE(rendertest::near(rendertest::pixel(town, 900, 40), {150, 120, 80, 255}, 8));
    EXPECT_TRUE(rendertest::near(rendertest::pixel(town, 512, 520), {120, 160, 210, 255}, 8));
    EXPECT_TRUE(rendertest::near(rendertest::pixel(town, 300, 300), {230, 200, 150, 255}, 8));
    EXPECT_TRUE(rendertest::near(rendertest::pixel(town, 500, 140), {200, 60, 60, 255}, 8));

    openWorld();
    const auto world = shoot("world");
    EXPECT_TRUE(rendertest::near(rendertest::pixel(world, 20, 560), {190, 170, 120, 255}, 8));
    // One pixel inside the corner of the button at 300, 430, so a shift of the button would show
    // here.
    EXPECT_TRUE(rendertest::near(rendertest::pixel(world, 301, 431), {45, 30, 20, 255}, 8));  // a button's rim
}

}  // namespace
}  // namespace rpg::towntest
