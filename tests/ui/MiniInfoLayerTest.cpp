/*
 * Checks the player's info bar: the text and place of its values, when it reads the player's data,
 * and what the back key does while it stands in a scene. The bar takes its texts from the
 * logged-in player when it is created and again in updateInfo, so a change in the data between the
 * two does not show.
 */
#include <gmock/gmock.h>

#include "DialogsFixture.h"
#include "ui/DialogViewLayer.h"
#include "ui/MiniInfoLayer.h"

namespace rpg::uitest {
namespace {

using ::testing::SizeIs;

class MiniInfoLayerTest : public DialogsTest {};

TEST_F(MiniInfoLayerTest, TheBarShowsThePlayerWhereTheLayoutPutsEachValue) {
    // The values are picked for the edges of the shortening: 125000 is cut, not rounded, to 12wan
    // (a wan is 10000), 10001 becomes 1wan, 9800 stays whole, and a stamina of -3 shows as 0.
    login(23, R"("silver":"9800","gold":"125000","physical":"-3","power":"10001")");
    auto bar = MiniInfoLayer::create();
    ASSERT_TRUE(bar);
    const auto& shown = bar->labels();
    struct Expected {
        const engine::Label* label;
        const char* text;
        engine::Point place;
        float size;
    };
    const Expected expected[] = {
        {shown.name, "Li", {50, 26}, 30},     {shown.level, "23", {16, 30}, 30},
        {shown.gold, "12wan", {344, 32}, 25}, {shown.silver, "9800", {426, 32}, 25},
        {shown.physical, "0", {200, 32}, 25}, {shown.power, "1wan", {270, 32}, 25},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(e.label->getString(), e.text);
        EXPECT_EQ(e.label->getPosition(), e.place) << e.text;
        EXPECT_EQ(e.label->getFontSize(), e.size) << e.text;
    }
    EXPECT_EQ(shown.level->getAnchorPoint(), (engine::Point{0.5f, 0}));
    EXPECT_EQ(shown.level->getColor(), (engine::Color3{247, 210, 0}));

    // The bar keeps what it read until it is told to read again.
    dataManager().user->setSilver("20000");
    EXPECT_EQ(shown.silver->getString(), "9800");
    bar->updateInfo();
    EXPECT_EQ(shown.silver->getString(), "2wan");
}

TEST_F(MiniInfoLayerTest, NegativeStaminaReadsAsNoneAndAnyOtherTextAsItStands) {
    // Only a number below zero is replaced. The empty text and "x" are no numbers and pass through
    // unchanged.
    const std::pair<const char*, const char*> cases[] = {{"-3", "0"}, {"0", "0"}, {"12", "12"}, {"", ""}, {"x", "x"}};
    for (const auto& [physical, shown] : cases) EXPECT_EQ(shownPhysical(physical), shown) << physical;
}

TEST_F(MiniInfoLayerTest, WithoutItsFrameThereIsNoBar) {
    engine::SpriteFrameCache::instance().removeSpriteFrameByName("mini_info_bg.png");
    EXPECT_FALSE(MiniInfoLayer::create());
}

TEST_F(MiniInfoLayerTest, TheBackKeyOpensOneQuitBox) {
    auto bar = MiniInfoLayer::create();
    bar->setPosition(MiniInfoLayer::kPlace);
    running()->addChild(std::move(bar));
    engine::handleBackKey();
    // The second press comes while the first box is open and must not stack another on it.
    engine::handleBackKey();
    const auto boxes = childrenOf<DialogViewLayer>(*running());
    ASSERT_THAT(boxes, SizeIs(1));
    EXPECT_EQ(boxes[0]->getType(), DialogViewLayer::Quit);
    EXPECT_EQ(textsOf(*boxes[0]).front(), "Leave the game now?");
}

}  // namespace
}  // namespace rpg::uitest
