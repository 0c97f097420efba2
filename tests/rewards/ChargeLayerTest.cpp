/*
 * Checks the gold purchase board in a plain scene over a node that counts the touches reaching it.
 * openBoard builds the scene, creates the board through the overlay factory and steps the
 * director, so a test can then tap fixed points and read what the host, the server answers and the
 * counting node received. It must run first, because it sets beneath_ for the touch checks.
 */
#include <gmock/gmock.h>

#include "RewardsFixture.h"
#include "core/Overlays.h"
#include "rewards/ChargeLayer.h"

namespace rpg::rewardstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class ChargeLayerTest : public RewardsTest {
protected:
    /// A plain scene stands for the town, with a layer that would take any touch the board lets through.
    ChargeLayer* openBoard() {
        engine::Director::instance().runWithScene(engine::Scene::create());
        engine::Director::instance().step(0);
        auto beneath = engine::makeNode<Beneath>();
        beneath_ = beneath.get();
        scene()->addChild(std::move(beneath));
        auto board = createOverlay(OverlayId::Charge);
        // The raw pointer is taken before the move hands the board to the scene. A null board
        // casts to null, so a refused creation reaches the caller as nullptr.
        auto* raw = dynamic_cast<ChargeLayer*>(board.get());
        if (board) scene()->addChild(std::move(board), 151);
        engine::Director::instance().step(0);
        return raw;
    }
    static engine::Scene* scene() { return engine::Director::instance().getRunningScene(); }
    /// The corner of package i's buy button: two columns of four, top to bottom.
    static engine::Point buyButton(int i) {
        // Whole-number division picks the column and the remainder the row: i = 5 gives column 1,
        // row 1, so {710, 314}.
        return {310.0f + 400 * static_cast<float>(i / 4), 420.0f - 106 * static_cast<float>(i % 4)};
    }
    static void tapExit() { tap(engine::Point{870, 24}); }

    Beneath* beneath_ = nullptr;
};

TEST_F(ChargeLayerTest, TheBonusIsTheGoldOverTenAUnitInWholePercent) {
    std::vector<int> bonuses;
    for (const auto& package : kGoldPackages) bonuses.push_back(goldBonusPercent(package));
    EXPECT_THAT(bonuses, ElementsAre(0, 5, 7, 10, 10, 15, 20, 25));
}

TEST_F(ChargeLayerTest, EachBuyButtonHandsItsOwnPackageToTheHostAndTheBoardStays) {
    ChargeLayer* board = openBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_THAT(missingResources(), IsEmpty());
    EXPECT_NE(labelOf(*board, "1100" + text(40166) + "\n" + text(40389) + "10%"), nullptr);
    EXPECT_NE(labelOf(*board, text(40323) + "2000"), nullptr);
    shoot("charge");

    for (int i = 0; i < 8; ++i) tap(buyButton(i) + engine::Point{20, 20});
    tap(buyButton(2) + engine::Point{20, 20});  // twice is twice: the host guards its payments
    EXPECT_THAT(host.packages, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 2));
    EXPECT_EQ(board->getParent(), scene());
    EXPECT_EQ(beneath_->touches, 0);
}

TEST_F(ChargeLayerTest, TheBoardSwallowsTouchesUntilItClosesAndAsksForTheGoldOnlyAfterABuy) {
    serveAnswers();
    answers->answer("GoldService.getGoldNumber", {R"({"type":"getGoldNumber","gold":1050})"});
    for (const bool buy : {false, true}) {
        SCOPED_TRACE(buy);
        // A fresh scene each round starts the touch count at zero again, so both rounds expect the
        // same counts.
        ChargeLayer* board = openBoard();
        ASSERT_NE(board, nullptr);
        tap(engine::Point{900, 300});
        EXPECT_EQ(beneath_->touches, 0);
        if (buy) tap(buyButton(4) + engine::Point{20, 20});

        tapExit();
        answered();
        EXPECT_THAT(allOf<ChargeLayer>(*scene()), IsEmpty());
        EXPECT_THAT(requestsOf("GoldService.getGoldNumber"), SizeIs(buy ? 1 : 0));
        tap(engine::Point{900, 300});
        EXPECT_EQ(beneath_->touches, 1);
    }
}

TEST_F(ChargeLayerTest, ABoardThatCannotCloseIsNotShownAndKeepsNoTouches) {
    // The frames must go before the board is created. The touch count of 1 below then shows that
    // the failed creation left nothing behind that swallows touches.
    engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(root() + "ui/ui.plist");
    EXPECT_EQ(openBoard(), nullptr);
    tap(engine::Point{900, 300});
    EXPECT_EQ(beneath_->touches, 1);
}

}  // namespace
}  // namespace rpg::rewardstest
