/*
 * Runs the whole branch screen against the sample server, from its first answer to the battle or
 * the booking. The popup holds two faces, the quest list and the map, and the server's answers
 * decide which one shows. The tests act by taps, let answers arrive with answered() and time pass
 * with advance(), and then compare the screen with the player's record on the server. Order
 * matters: a check made before the answer or the walk is over would see the former state.
 */
#include <gmock/gmock.h>

#include "TowerFixture.h"
#include "battle/PKNpcSprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/Sprite.h"
#include "pve/BranchMenuLayer.h"
#include "pve/BranchPlayLayer.h"
#include "pve/BranchPopup.h"
#include "ui/Town.h"

namespace rpg::estatetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

/// The town's display, as far as the branch quests tell it something.
struct TownDisplay : Town {
    void setZhixian(int seconds) override { zhixian = seconds; }
    // Starts at -1, a value no countdown gives, so a call with 0 can be told from no call at all.
    int zhixian = -1;
};

// Puts a recording display in the town's place, so that what the branch screen tells the town can
// be read without building a town scene.
class BranchPopupTest : public PveTest {
protected:
    BranchPopupTest() { Upcall<Town>::install(&display); }
    // The installed pointer leads to a member of this fixture. It is taken back here, while
    // display still exists, because the base class is torn down after the members are gone and
    // must not reach it.
    ~BranchPopupTest() override { Upcall<Town>::install(nullptr); }

    BranchPopup& openBranch() {
        BranchPopup* popup = open<BranchPopup>(ScreenId::Branch);
        EXPECT_NE(popup, nullptr);
        EXPECT_FALSE(popup->menuLayer()->isVisible()) << "neither face before the first answer";
        EXPECT_FALSE(popup->playLayer()->isVisible());
        answered();
        return *popup;
    }

    // Checks both faces as well as the stop button: a map shown with the list still over it does
    // not count as being on the map.
    static bool onMap(const BranchPopup& popup) {
        return popup.playLayer()->isVisible() && popup.stopItem()->isVisible() && !popup.menuLayer()->isVisible();
    }

    TownDisplay display;
};

TEST_F(BranchPopupTest, AQuestIsWalkedToItsCheckpointAndItsBattleMovesTheHeroOn) {
    serve(30);
    login([](server::Player& player) { player.gold = 100; });
    BranchPopup& popup = openBranch();
    BranchMenuLayer& list = *popup.menuLayer();
    EXPECT_TRUE(list.isVisible());
    // A target of "0" goes with no quest under way, which is why the list is the face that shows.
    EXPECT_EQ(popup.target(), "0");
    EXPECT_EQ(list.chosenQuest(), 10000);
    EXPECT_FALSE(list.moreItem()->isVisible()) << "the newest quest is walked, not booked";
    EXPECT_EQ(list.priceLabel()->getString(), "5");

    // A tap on the hidden map walks nobody.
    BranchPlayLayer& map = *popup.playLayer();
    // The position is compared after half a second, since a walk started by the tap would need
    // time to show.
    const engine::Point before = map.hero()->getPosition();
    tap(engine::Point{900, 150});
    advance(0.5f);
    EXPECT_EQ(map.hero()->getPosition(), before);

    tap(*list.attackItem());
    answered();
    EXPECT_TRUE(onMap(popup));
    EXPECT_EQ(map.target(), "10001");
    EXPECT_EQ(popup.target(), "0") << "a begin answer does not change the point";
    // The single run cost the 5 shown on the list: 100 - 5 = 95.
    EXPECT_EQ(dataManager().user->getGold(), "95");
    EXPECT_THAT(map.npcLayer()->getChildren(), SizeIs(5));
    // The scenery is the battles' own, which the screen loads: no town beneath has to lend it.
    EXPECT_THAT(missingResources(), IsEmpty());
    for (const auto& [layer, pictures] :
         {std::pair{map.backLayer(), 1}, std::pair{map.midLayer(), 2}, std::pair{map.frontLayer(), 3}}) {
        // Must stop the test if it fails, because front() on an empty list is undefined.
        ASSERT_THAT(layer->getChildren(), SizeIs(pictures));
        const auto* picture = dynamic_cast<const engine::Sprite*>(layer->getChildren().front().get());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(engine::SpriteFrameCache::instance().sheetOf(picture->getDisplayFrame().get()),
                  root() + "ui/pk.plist");
    }
    advance(2.0f);
    EXPECT_EQ(map.hero()->getPosition(), (engine::Point{500, 100})) << "the hero walks in";
    shoot("branch-map");

    // Walking right past x 800 stops the hero and asks for the first checkpoint's battle.
    tap(engine::Point{1000, 300});
    advance(2.0f);
    // The hero stops on the first frame that reaches 800, so it may end a little beyond it, by
    // less than one step; hence a range and not an exact x.
    EXPECT_GE(map.hero()->getPositionX(), 800);
    EXPECT_LT(map.hero()->getPositionX(), 820);
    answered();
    playDuelThrough();
    // The battle has to return to the same popup object, as map and list below still refer to its
    // layers.
    ASSERT_EQ(shown<BranchPopup>(), &popup);
    onServer([](server::Player& player) { EXPECT_EQ(player.branchTarget, "10002"); });
    EXPECT_EQ(popup.target(), "10002");
    EXPECT_TRUE(onMap(popup));
    // The checkpoints at 800 and 1400 are 600 apart, and 1400 - 150 = 1250.
    EXPECT_EQ(map.hero()->getPosition(), (engine::Point{1250, 100})) << "150 before the next checkpoint";
    advance(0.1f);
    EXPECT_EQ(map.getPositionX(), 512 - 1250) << "the camera keeps the hero in the middle";
    // The map is shifted by 512 - 1250 = -738 and this layer by 738, so the two cancel out.
    EXPECT_EQ(map.hudLayer()->getPositionX(), 1250 - 512) << "the masks stay on screen";

    // The stop button ends the quest that the list has chosen.
    tap(*popup.stopItem());
    answered();
    EXPECT_TRUE(list.isVisible());
    EXPECT_FALSE(popup.stopItem()->isVisible());
    onServer([](server::Player& player) { EXPECT_EQ(player.branchTarget, "0"); });
}

TEST_F(BranchPopupTest, BookedRunsCloseTheScreenAndCountDownOnTheTownsDisplay) {
    serve(30);
    login([](server::Player& player) {
        player.gold = 100;
        player.branchDone = 2;
        player.branchRuns = 3;
    });
    BranchPopup& popup = openBranch();
    BranchMenuLayer& list = *popup.menuLayer();
    EXPECT_EQ(list.chosenQuest(), 10020);
    // The newest quest, 10020, cannot be booked, so an earlier one is chosen first; the assertion
    // confirms that the front button is quest 10000.
    tap(*allOf<engine::MenuItemImage>(*list.questLayer()).front());
    ASSERT_EQ(list.chosenQuest(), 10000);
    tap(*list.moreItem());
    // Booking opens at two runs, so one tap makes three. With three already done, the fourth and
    // fifth cost 5 each and the sixth 10.
    tap(*list.addItem());
    EXPECT_EQ(list.priceLabel()->getString(), "20") << "5 + 5 + 10 after three runs";
    tap(*list.sureItem());
    answered();
    advance(0.1f);

    EXPECT_EQ(shown<BranchPopup>(), nullptr) << "the screen closed";
    // Three runs of 900 seconds. The display gets the seconds left, while the server's record
    // below holds the moment of the end, clock + 2700.
    EXPECT_EQ(display.zhixian, 2700);
    EXPECT_NE(labelOf(*engine::Director::instance().getRunningScene(), text(40164)), nullptr)
        << "the word shows on the screen beneath";
    EXPECT_EQ(dataManager().user->getGold(), "80");
    onServer([&](server::Player& player) { EXPECT_EQ(player.branchEnd, clock + 2700); });

    // Another booking while the runs go is refused, and the list stays.
    BranchPopup& again = openBranch();
    tap(*again.menuLayer()->moreItem());
    tap(*again.menuLayer()->sureItem());
    answered();
    EXPECT_EQ(shown<BranchPopup>(), &again);
    EXPECT_THAT(missingResources(), IsEmpty());
}

}  // namespace
}  // namespace rpg::estatetest
