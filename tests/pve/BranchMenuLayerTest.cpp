/*
 * Drives the branch quest list by its setters and by taps, with no popup around it and a server
 * that answers nothing. Since no answer comes, the tests play the server's part: setData passes in
 * a list value, setCount the runs done, and then buttons, positions and labels are read back. A
 * list value packs a page and a progress: 10023 is page 1 at progress 23, which reaches quests
 * 10000, 10010 and 10020. What the list sends is compared as whole request strings, after
 * answered().
 */
#include <gmock/gmock.h>

#include "TowerFixture.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/Sprite.h"
#include "pve/BranchMenuLayer.h"
#include "ui/DialogViewLayer.h"

namespace rpg::estatetest {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

class BranchMenuLayerTest : public PveTest {
protected:
    BranchMenuLayerTest() {
        for (const char* sheet : {"ui/branch_popup.plist", "ui/normal_popup.plist"})
            engine::SpriteFrameCache::instance().addSpriteFramesWithFile(root() + sheet);
    }

    /// The list alone on a scene of its own, for a player of `level` on a server that answers nothing.
    BranchMenuLayer& showList(int level) {
        serveAnswers(level);
        auto scene = engine::Scene::create();
        auto layer = BranchMenuLayer::create();
        EXPECT_NE(layer, nullptr);
        // Taken before the move below, which empties the pointer and hands the layer to the scene;
        // the reference holds as long as the scene keeps it.
        BranchMenuLayer& list = *layer;
        scene->addChild(std::move(layer));
        engine::Director::instance().runWithScene(std::move(scene));
        engine::Director::instance().step(0);
        return list;
    }

    /// Which of the five quest buttons show, and which is chosen (shown disabled).
    static std::vector<int> shownQuests(const BranchMenuLayer& list) {
        std::vector<int> shown;
        // The result keeps the order in which allOf finds the buttons, and the tests compare it
        // with ElementsAre, so a change of order fails as well as a wrong set.
        for (const auto* button : allOf<engine::MenuItemImage>(*list.questLayer()))
            if (button->isVisible()) shown.push_back(button->getTag());
        return shown;
    }
    // Finds a button by its tag, which is the quest id, whether it is visible or not. An id that
    // is not among the tags gives nullptr, and the callers dereference the result at once, so pass
    // an id of the page on show.
    static engine::MenuItemImage* questButton(const BranchMenuLayer& list, int quest) {
        for (auto* button : allOf<engine::MenuItemImage>(*list.questLayer()))
            if (button->getTag() == quest) return button;
        return nullptr;
    }
};

TEST_F(BranchMenuLayerTest, TheListShowsTheQuestsReachedAndChoosesTheNewest) {
    BranchMenuLayer& list = showList(25);
    EXPECT_FALSE(list.leftItem()->isEnabled()) << "no page before the first list value";
    EXPECT_FALSE(list.rightItem()->isEnabled());

    list.setData("10023");
    EXPECT_THAT(shownQuests(list), ElementsAre(10000, 10010, 10020));
    EXPECT_EQ(list.chosenQuest(), 10020);
    EXPECT_FALSE(questButton(list, 10020)->isEnabled());
    // The buttons stand 150 apart: 450 is the third quest's column and 300, further down, the
    // second's. The marker sits 62 to the right of the chosen one.
    EXPECT_EQ(list.marker()->getPosition(), (engine::Point{450 + 62, 269}));
    EXPECT_TRUE(list.moreItem()->isVisible()) << "10020 is below 10023: its runs can be booked";
    EXPECT_EQ(list.attackItem()->getPosition(), (engine::Point{550, 110}));
    EXPECT_FALSE(list.leftItem()->isEnabled());
    EXPECT_FALSE(list.rightItem()->isEnabled()) << "page 2 needs level 30";
    EXPECT_THAT(allOf<engine::Sprite>(*list.rewardLayer()), SizeIs(1));

    // The same page and quest as before, but now the chosen quest equals the list value, so there
    // is nothing to book: the booking button hides and the attack button moves from 550 to 400.
    list.setData("10020");
    EXPECT_EQ(list.chosenQuest(), 10020);
    EXPECT_FALSE(list.moreItem()->isVisible());
    EXPECT_EQ(list.attackItem()->getPosition(), (engine::Point{400, 110}));

    // Progress of 40 or more shows all five; tapping another quest chooses it.
    list.setData("10067");
    // Progress 67 would reach seven quests by its tens, but a page has five buttons, so the count
    // stops there and the fifth is chosen.
    EXPECT_THAT(shownQuests(list), ElementsAre(10000, 10010, 10020, 10030, 10040));
    EXPECT_EQ(list.chosenQuest(), 10040);
    tap(*questButton(list, 10010));
    EXPECT_EQ(list.chosenQuest(), 10010);
    EXPECT_FALSE(questButton(list, 10010)->isEnabled());
    // The chosen quest is the disabled button, so choosing another must also enable the former
    // one, or it could not be tapped again.
    EXPECT_TRUE(questButton(list, 10040)->isEnabled());
    EXPECT_EQ(list.marker()->getPosition(), (engine::Point{300 + 62, 269}));
    EXPECT_TRUE(list.moreItem()->isVisible());

    // The back key asks whether to leave the game.
    engine::handleBackKey();
    EXPECT_THAT(allOf<DialogViewLayer>(*engine::Director::instance().getRunningScene()), SizeIs(1));
}

TEST_F(BranchMenuLayerTest, ThePagesFollowTheLevelAndAskTheServer) {
    BranchMenuLayer& list = showList(30);
    list.setData("20005");
    EXPECT_TRUE(list.leftItem()->isEnabled());
    EXPECT_FALSE(list.rightItem()->isEnabled()) << "page 3 needs level 40";
    tap(*list.leftItem());
    // Stands in for the answer to the tap on the left arrow. Without it the list would still be on
    // page 2 and the right arrow would stay disabled at level 30.
    list.setData("10045");
    EXPECT_FALSE(list.leftItem()->isEnabled());
    EXPECT_TRUE(list.rightItem()->isEnabled());
    tap(*list.rightItem());
    answered();
    // Each request asks for ten times the page: 10 when going left from page 2, 20 when going
    // right from page 1.
    EXPECT_THAT(requestsOf("BranchService.show"), ElementsAre("type=BranchService.show&value=7001,10&sid=S1",
                                                              "type=BranchService.show&value=7001,20&sid=S1"));
}

TEST_F(BranchMenuLayerTest, BookingRunsPricesThemFromTheRunsDone) {
    BranchMenuLayer& list = showList(30);
    list.setCount("15");
    list.setData("10023");
    // 15 runs done put the next one in the fourth price band, at 23. Setting the count to 0 below
    // brings the price back to 5 without another setData.
    EXPECT_EQ(list.priceLabel()->getString(), "23");
    list.setCount("0");
    EXPECT_EQ(list.priceLabel()->getString(), "5");

    tap(*list.moreItem());
    EXPECT_TRUE(list.countPanel()->isVisible());
    EXPECT_FALSE(list.attackItem()->isVisible());
    EXPECT_FALSE(list.moreItem()->isVisible());
    EXPECT_EQ(list.frame()->getContentSize(), (engine::Size{720, 240}));
    // Booking starts at two runs, which is also the least it takes, so the reduce button is
    // disabled until a run is added.
    EXPECT_EQ(list.countLabel()->getString(), "2");
    EXPECT_FALSE(list.reduceItem()->isEnabled());
    for (int i = 0; i < 3; ++i) tap(*list.addItem());
    EXPECT_EQ(list.runs(), 5);
    // With no runs done, all five fall into the first band: 5 x 5 = 25. The time is 5 x 900 = 4500
    // seconds.
    EXPECT_EQ(list.priceLabel()->getString(), "25");
    EXPECT_EQ(list.timeLabel()->getString(), toTime(4500));
    EXPECT_TRUE(list.reduceItem()->isEnabled());
    tap(*list.reduceItem());
    EXPECT_EQ(list.runs(), 4);
    shoot("branch-list-booking");

    // Confirming books the chosen quest's runs and goes back to a single run.
    tap(*list.sureItem());
    EXPECT_FALSE(list.countPanel()->isVisible());
    EXPECT_TRUE(list.attackItem()->isVisible());
    EXPECT_EQ(list.frame()->getContentSize(), (engine::Size{720, 160}));
    EXPECT_EQ(list.priceLabel()->getString(), "5");
    tap(*list.attackItem());
    answered();
    // The last number is the four runs left after one reduce, though the panel is back to a single
    // run by now. Both requests name the chosen quest 10020, not the list value 10023.
    EXPECT_THAT(requestsOf("BranchService.beginMore"),
                ElementsAre("type=BranchService.beginMore&value=7001,10020,4&sid=S1"));
    EXPECT_THAT(requestsOf("BranchService.begin"), ElementsAre("type=BranchService.begin&value=7001,10020&sid=S1"));
}

}  // namespace
}  // namespace rpg::estatetest
