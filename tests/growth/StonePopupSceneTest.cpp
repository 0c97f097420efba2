/*
 * Checks the stone workshop on two levels: the client's list of stones by itself, and the whole
 * screen driven by taps against a test server. A screen test logs in a player with known stones
 * and gold, opens the workshop over the town, taps, and calls answered() so that the server's
 * reply is in before anything is compared. The grid's captions, the server's bag and the cached
 * user then have to agree. Animations are moved on by advance(), so flights and fades can be
 * checked at exact times.
 */
#include <gmock/gmock.h>

#include "GrowthFixture.h"
#include "engine/widgets/Menu.h"
#include "growth/StoneInlayLayer.h"
#include "growth/StonePopupScene.h"
#include "growth/StoneStock.h"
#include "ui/DialogViewLayer.h"

namespace rpg::growthtest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

TEST(StoneStock, StonesAreKeptByKindWithTheirCounts) {
    auto& tables = dataManager().tables;
    StoneStock stock;
    // The third digit gives the kind, 1 in 1013 and 6 in 1062. 1071 would give 7, which is no
    // kind, so it yields 0 like text that is no stone.
    EXPECT_EQ(stoneType("1013"), 1);
    EXPECT_EQ(stoneType("1062"), 6);
    EXPECT_EQ(stoneType("1071"), 0);
    EXPECT_EQ(stoneType("abc"), 0);

    // The second member is the count, kept as text, and the last one is the kind whose list the
    // stone joins. One more of 1011 therefore turns "3" into "4".
    stock.load({"1011", "3", "1011", "1", 1});
    stock.load({"1071", "3", "1071", "1", 7});  // of no kind: dropped
    EXPECT_THAT(stock.list(1), SizeIs(1));
    EXPECT_THAT(stock.list(7), IsEmpty());

    // A stone not listed joins the end of its list with a count of 1.
    EXPECT_EQ(stock.addOne("1012", tables), 1);
    // An ASSERT, because the next line reads index 1 and would run past the end of a shorter list.
    ASSERT_THAT(stock.list(1), SizeIs(2));
    EXPECT_EQ(stock.list(1)[1].number, "1");
    EXPECT_EQ(stock.addOne("1011", tables), 1);
    EXPECT_EQ(stock.list(1)[0].number, "4");
    // Three of four leave one; three of three leave none; a stone not listed changes nothing.
    EXPECT_EQ(stock.takeThree("1011"), 1);
    EXPECT_EQ(stock.list(1)[0].number, "1");
    // A change returns the stone's kind, and 0 tells that nothing changed: 1021 is of kind 2, yet
    // with none in stock the result is 0.
    EXPECT_EQ(stock.takeThree("1021"), 0);
    // Taking the last 1011 removes its entry instead of leaving a count of 0, so 1012 moves up to
    // index 0.
    EXPECT_EQ(stock.takeOne("1011"), 1);
    ASSERT_THAT(stock.list(1), SizeIs(1));
    EXPECT_EQ(stock.list(1)[0].mid, "1012");
    EXPECT_EQ(stock.addOne("9", tables), 0);
}

// A test calls loginWithStones() before openWorkshop(), since the screen shows the bag of the
// player who is logged in.
class StonePopupSceneTest : public GrowthTest {
protected:
    // EXPECT and not ASSERT: a fatal gtest assertion returns from its function and cannot be used
    // in a constructor.
    StonePopupSceneTest() { EXPECT_TRUE(dataManager().loadConfig(Table::Stone)); }

    /// A player of level 20 with four rubies and a jade, one free make left today and some gold.
    void loginWithStones() {
        serve(20);
        login([&](server::Player& player) {
            player.stones = {"1011", "1011", "1011", "1011", "1021"};
            player.gold = 200;
            // The makes count for the day stored beside them, in whole days of the server's clock.
            // Four used today leave one free.
            player.stoneMakes = 4;
            player.stoneMakeDay = clock.load() / (24 * 3600);
        });
    }

    // The reply to the opening request is taken in before the scene is handed out, so a test can
    // read the grid at once. A function that returns a value cannot use ASSERT, hence the EXPECT.
    StonePopupScene* openWorkshop() {
        auto* scene = openOverTown<StonePopupScene>(ScreenId::Stone);
        EXPECT_NE(scene, nullptr);
        answered();
        return scene;
    }

    static std::vector<engine::MenuItemImage*> cells(const StonePopupScene& scene) {
        return allOf<engine::MenuItemImage>(*scene.grid());
    }

    /// What each cell of the grid counts, in order.
    static std::vector<std::string> counts(const StonePopupScene& scene) { return textsOf(*scene.grid()); }

    // The server's bag is a flat list with one entry a stone, so four rubies are four equal ids
    // and the count is the number of repeats.
    int bagCount(const std::string& mid) {
        const auto stones = onServerNow().stones;
        return static_cast<int>(std::ranges::count(stones, mid));
    }
};

TEST_F(StonePopupSceneTest, MakeOneFreeThenOneForGoldAfterConfirming) {
    loginWithStones();
    StonePopupScene* scene = openWorkshop();
    ASSERT_TRUE(scene->loaded());
    EXPECT_EQ(scene->freeMakes(), 1);
    EXPECT_EQ(scene->freeMakesLabel()->getString(), text(40274) + "1");
    // The grid ends with a caption that is no count. The jade, of kind 2, does not show beside the
    // rubies.
    EXPECT_THAT(counts(*scene), ElementsAre("x 4", text(40275)));
    advance(0.5F);
    ASSERT_TRUE(shoot("stone-make"));

    tap(*scene->makeOneButton());
    // The label drops at the tap, before the reply has come.
    EXPECT_EQ(scene->freeMakesLabel()->getString(), text(40274) + "0");
    answered();
    EXPECT_EQ(onServerNow().stones.size(), 6U);
    EXPECT_EQ(onServerNow().gold, 200);
    EXPECT_THAT(scene->flyQueue(), SizeIs(1));
    advance(1);
    EXPECT_THAT(scene->flyQueue(), IsEmpty());

    // No free make is left: the press asks first.
    tap(*scene->makeOneButton());
    // Nothing may reach the server before the dialog is confirmed, so the bag still holds 6 stones
    // after the replies are in.
    answered();
    EXPECT_EQ(onServerNow().stones.size(), 6U);
    auto dialogs = allOf<DialogViewLayer>(*scene);
    ASSERT_THAT(dialogs, SizeIs(1));
    EXPECT_THAT(textsOf(*dialogs.front()), testing::Contains(text(40286) + "9"));
    engine::MenuItemImage* yes = buttonOf(*dialogs.front(), "btn_uisure_normal.png");
    ASSERT_NE(yes, nullptr);
    tap(*yes);
    answered();
    EXPECT_EQ(onServerNow().stones.size(), 7U);
    // The free make left the 200 gold alone; this one takes 9 and leaves 191, on the server and in
    // the cached user.
    EXPECT_EQ(onServerNow().gold, 191);
    EXPECT_EQ(dataManager().user->getGold(), "191");
}

TEST_F(StonePopupSceneTest, ThreeRubiesCombineIntoOneFinerWithFireworks) {
    loginWithStones();
    StonePopupScene* scene = openWorkshop();
    tap(*scene->tab(StonePopupScene::Combine));
    ASSERT_EQ(scene->face(), StonePopupScene::Combine);
    EXPECT_FALSE(scene->combineButton()->isEnabled());
    ASSERT_THAT(cells(*scene), SizeIs(1));
    tap(*cells(*scene).front());
    EXPECT_EQ(scene->selectedMid(), "1011");
    EXPECT_TRUE(scene->combineButton()->isEnabled());
    EXPECT_THAT(scene->previewLayer()->getChildren(), SizeIs(3));
    EXPECT_EQ(scene->priceLabel()->getString(), text(40088) + "10" + text(40166));
    // The preview fades in over a fifth of a second, from the frame after the tap.
    EXPECT_TRUE(scene->previewLayer()->isVisible());
    EXPECT_EQ(scene->previewLayer()->getOpacity(), 0);
    // A step of no time gives the fade its first frame without moving it on. The next 0.1 s is
    // then half of the 0.2 s, and half of 255 is about 128.
    engine::Director::instance().step(0);
    EXPECT_EQ(scene->previewLayer()->getOpacity(), 0);
    advance(0.1F);
    EXPECT_NEAR(scene->previewLayer()->getOpacity(), 128, 10);
    advance(0.1F);
    EXPECT_EQ(scene->previewLayer()->getOpacity(), 255);
    tap(*scene->goldUnticked());
    EXPECT_TRUE(scene->goldTicked()->isVisible());
    advance(0.5F);
    ASSERT_TRUE(shoot("stone-combine"));

    tap(*scene->combineButton());
    answered();
    EXPECT_EQ(bagCount("1011"), 1);
    EXPECT_EQ(bagCount("1012"), 1);
    // Three of the four rubies became one 1012, and 200 gold less the price of 10 leaves 190.
    EXPECT_EQ(onServerNow().gold, 190);
    EXPECT_THAT(counts(*scene), ElementsAre("x 1", "x 1", text(40275)));
    EXPECT_THAT(fireworksIn(*scene, {625, 206}), SizeIs(1));
    // One ruby is left: nothing to combine, so the grid cannot mark it again.
    EXPECT_TRUE(cells(*scene).front()->isEnabled());
}

TEST_F(StonePopupSceneTest, TenStonesMadeFlyToTheGridOneAfterAnotherFourTenthsOfASecondEach) {
    loginWithStones();
    StonePopupScene* scene = openWorkshop();
    tap(*buttonOf(*scene, "btn_jlbs_normal.png"));
    auto dialogs = allOf<DialogViewLayer>(*scene);
    ASSERT_THAT(dialogs, SizeIs(1));
    // Ten at once cost 81, where ten single makes at 9 would cost 90. The free make still left
    // does not lower the price.
    EXPECT_THAT(textsOf(*dialogs.front()), testing::Contains(text(40286) + "81"));
    tap(*buttonOf(*dialogs.front(), "btn_uisure_normal.png"));
    answered();
    // A stone stays in the queue until it has landed, so the one in flight is counted too.
    ASSERT_THAT(scene->flyQueue(), SizeIs(10));
    EXPECT_EQ(onServerNow().stones.size(), 15U);

    // Each flight moves for 0.2 s and fades for 0.2 s, and the next one starts as it ends: the tenth is still in
    // the air after 3.9 s and has landed after 4.
    advance(0.4F);
    EXPECT_THAT(scene->flyQueue(), SizeIs(9));
    advance(0.1F);
    ASSERT_TRUE(shoot("stone-make-ten"));
    // The total is now 0.4 + 0.1 + 0.3 = 0.8 s, which is two whole flights.
    advance(0.3F);
    EXPECT_THAT(scene->flyQueue(), SizeIs(8));
    // The total becomes 0.8 + 2.8 + 0.3 = 3.9 s. The ninth flight ended at 3.6 s, so the tenth is
    // alone.
    advance(0.4F * 7 + 0.3F);
    ASSERT_THAT(scene->flyQueue(), SizeIs(1));
    EXPECT_THAT(scene->flyLayer()->getChildren(), SizeIs(1));
    advance(0.1F);
    EXPECT_THAT(scene->flyQueue(), IsEmpty());
    EXPECT_THAT(scene->flyLayer()->getChildren(), IsEmpty());
}

TEST_F(StonePopupSceneTest, AStoneIsSetIntoTheChosenItemAndTakenOutAgain) {
    loginWithStones();
    StonePopupScene* scene = openWorkshop();
    tap(*scene->tab(StonePopupScene::Inlay));
    StoneInlayLayer& inlay = *scene->inlay();
    // Opening the tab chooses an item by itself; no tap on one is needed.
    ASSERT_NE(inlay.target(), nullptr);
    const std::string item = inlay.target()->getID();
    EXPECT_THAT(inlay.matters(), SizeIs(3));  // weapon, armour, helmet
    EXPECT_EQ(inlay.pageLabel()->getString(), "1/1");
    // The blade's refine level and its attack with the first refine's bonus.
    EXPECT_THAT(textsOf(*inlay.detail()), ElementsAre("Lv 1", text(40005) + " +34"));
    // Read before the stone goes in, as the measure for both later checks: higher with the stone,
    // equal again without it.
    const int powerBefore = serverPower();

    tap(*cells(*scene).front());
    answered();
    EXPECT_EQ(inlay.target()->getStone1(), "1011");
    // The server counts sockets from 0, so its first one is what the client reads with
    // getStone1(). at() throws if the item has no entry, which fails the test.
    EXPECT_EQ(onServerNow().sockets.at(item)[0], "1011");
    EXPECT_EQ(bagCount("1011"), 3);
    EXPECT_THAT(counts(*scene), ElementsAre("x 3", text(40275)));
    EXPECT_GT(serverPower(), powerBefore);
    advance(0.5F);
    ASSERT_TRUE(shoot("stone-inlay"));

    auto sockets = allOf<engine::MenuItemImage>(*inlay.sockets());
    ASSERT_THAT(sockets, SizeIs(3));
    // A filled socket can be tapped to empty it, while an empty one is disabled.
    EXPECT_TRUE(sockets[0]->isEnabled());
    EXPECT_FALSE(sockets[1]->isEnabled());
    tap(*sockets[0]);
    // The socket is disabled at the tap, before the reply, so a second tap cannot ask for the same
    // stone again.
    EXPECT_FALSE(sockets[0]->isEnabled());
    answered();
    // An empty socket reads "0", not an empty string.
    EXPECT_EQ(inlay.target()->getStone1(), "0");
    EXPECT_EQ(bagCount("1011"), 4);
    EXPECT_THAT(counts(*scene), ElementsAre("x 4", text(40275)));
    EXPECT_EQ(serverPower(), powerBefore);
    EXPECT_THAT(missingResources(), IsEmpty());
}

}  // namespace
}  // namespace rpg::growthtest
