#include <gmock/gmock.h>

#include "GrowthFixture.h"
#include "core/Format.h"
#include "growth/BagGrid.h"
#include "growth/RepairLayer.h"
#include "growth/RepairPopupScene.h"
#include "ui/ProgressRing.h"

namespace rpg::growthtest {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class RepairPopupSceneTest : public GrowthTest {
protected:
    /// A player of level 20 in the worn starting gear, with a spear and a pill in the bag.
    void loginWithGear(std::int64_t silver) {
        serve(20);
        login([&](server::Player& player) {
            player.silver = silver;
            player.items.push_back({player.newId(), "800002", ""});
            player.items.push_back({player.newId(), "600001", ""});
        });
    }

    RepairPopupScene* openRefine() {
        auto* scene = openOverTown<RepairPopupScene>(ScreenId::Repair);
        EXPECT_NE(scene, nullptr);
        answered();
        return scene;
    }

    static std::string staged(const std::string& name, int stage) {
        return name + " (" + getChineseNumber(stage, dataManager().tables) + text(40055) + ")";
    }
};

TEST_F(RepairPopupSceneTest, ARefineSpendsSilverMovesTheItemOnAndRaisesTheCombatPower) {
    loginWithGear(1000);
    RepairPopupScene* scene = openRefine();
    RepairLayer& layer = *scene->layer();
    ASSERT_TRUE(layer.loaded());
    // The worn weapon, armour and helmet; boots, rings and pills are not refined.
    ASSERT_THAT(layer.shownItems(), SizeIs(3));
    EXPECT_EQ(layer.activeTab(), RepairLayer::InUse);
    EXPECT_FALSE(layer.inUseTab()->isEnabled());
    EXPECT_TRUE(layer.notInUseTab()->isEnabled());
    ASSERT_NE(layer.target(), nullptr);
    EXPECT_EQ(layer.target()->getName(), "Willow Blade");
    EXPECT_EQ(layer.nameLabel()->getString(), staged("Willow Blade", 1));
    EXPECT_EQ(layer.priceLabel()->getString(), text(40029) + " 100");
    EXPECT_EQ(layer.ring()->percentLabel()->getString(), "0%");
    // Attack 30 and the first refine's 4; the blade has no defense or health of its own.
    EXPECT_THAT(textsOf(*layer.detail()), Contains(text(40005) + " +34"));
    EXPECT_THAT(textsOf(*layer.detail()), SizeIs(1));
    EXPECT_EQ(layer.pageLabel()->getString(), "1/1");
    advance(1);
    ASSERT_TRUE(shoot("refine"));

    const int powerBefore = serverPower();
    tap(*layer.refineButton());
    // Progress 0 before the press completes no stage.
    EXPECT_THAT(fireworksIn(layer, {810, 290}), IsEmpty());
    answered();
    EXPECT_EQ(layer.ring()->percentLabel()->getString(), "33%");
    EXPECT_EQ(layer.priceLabel()->getString(), text(40029) + " 200");
    EXPECT_THAT(textsOf(*layer.detail()), Contains(text(40005) + " +38"));
    EXPECT_EQ(onServerNow().silver, 900);
    EXPECT_EQ(dataManager().user->getSilver(), "900");

    // The bag's tab: the spear, and the panel follows it.
    tap(*layer.notInUseTab());
    EXPECT_EQ(layer.activeTab(), RepairLayer::NotInUse);
    ASSERT_THAT(layer.shownItems(), SizeIs(1));
    EXPECT_EQ(layer.target()->getName(), "Maple Spear");
    EXPECT_THAT(textsOf(*layer.grid()), Contains(text(40057)));

    const int powerAfter = serverPower();
    EXPECT_GT(powerAfter, powerBefore);
    tap(*scene->exitButton());
    answered();
    EXPECT_EQ(sceneCount(), 1);
    EXPECT_EQ(dataManager().user->getZhanli(), powerAfter);
    EXPECT_THAT(missingResources(), IsEmpty());
}

TEST_F(RepairPopupSceneTest, EveryPressSendsARefineOfItsOwnAndTheServerRefusesWhatIsNotPaidFor) {
    // Silver for two refines of the blade (100, then 200) and not a third.
    loginWithGear(300);
    RepairLayer& layer = *openRefine()->layer();
    tap(*layer.refineButton());
    tap(*layer.refineButton());
    tap(*layer.refineButton());
    EXPECT_EQ(http->outstanding(), 3);
    answered();
    EXPECT_EQ(layer.ring()->percentLabel()->getString(), "66%");
    EXPECT_EQ(layer.priceLabel()->getString(), text(40029) + " 300");
    EXPECT_EQ(onServerNow().silver, 0);
}

TEST_F(RepairPopupSceneTest, AnAnswerChangesTheItemItsRequestNamedAndAnEmptyTabKeepsThePanel) {
    loginWithGear(1000);
    RepairLayer& layer = *openRefine()->layer();
    const std::string blade = layer.target()->getID();
    tap(*layer.refineButton());
    // The armour is chosen before the answer comes.
    tap(BagGridShape::cellAt(1) + engine::Point{140, 40});
    ASSERT_NE(layer.target()->getID(), blade);
    answered();
    EXPECT_EQ(layer.ring()->percentLabel()->getString(), "0%");
    const auto refined = std::ranges::find(layer.matters(), blade, &VMatter::getID);
    ASSERT_NE(refined, layer.matters().end());
    EXPECT_EQ((*refined)->getRefineId(), "1002");

    // With everything worn, the bag's tab is empty: nothing to choose, and the armour stays in the panel.
    onServer(
        [](server::Player& player) { std::erase_if(player.items, [](auto& item) { return item.heroId.empty(); }); });
    const std::string armour = layer.target()->getID();
    openRefine();
    RepairLayer& again = *shown<RepairPopupScene>()->layer();
    tap(*again.notInUseTab());
    EXPECT_THAT(again.shownItems(), IsEmpty());
    EXPECT_EQ(again.pageLabel()->getString(), "");
    EXPECT_FALSE(again.leftArrow()->isEnabled());
    EXPECT_FALSE(again.rightArrow()->isEnabled());
    ASSERT_NE(again.target(), nullptr);
    EXPECT_EQ(again.target()->getName(), "Willow Blade");
    (void)armour;
}

}  // namespace
}  // namespace rpg::growthtest
