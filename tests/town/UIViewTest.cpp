// The heads-up display in the real town: the player's values, what the level unlocks, the sliding feature menu by
// taps, the combat-power notice, the new skill's flight, the back key, and pictures of the display at a new player's
// level and at level 60.

#include <algorithm>

#include <gtest/gtest.h>

#include "HudFixture.h"
#include "engine/actions/Actions.h"
#include "engine/input/Input.h"
#include "engine/widgets/ProgressBar.h"
#include "support/Loopback.h"
#include "support/PackContents.h"
#include "town/FeatureMenu.h"
#include "town/IdlePanel.h"
#include "ui/DialogViewLayer.h"
#include "ui/MiniChatLayer.h"
#include "ui/SysMsgLayer.h"

namespace rpg::hudtest {
namespace {

using UIViewValues = HudTest;

TEST_F(UIViewValues, ShowsThePlayerAndFillsTheExperienceBarWithoutALevelUp) {
    enterTown(60, R"("gold":"2950","silver":"170000","power":"5900","physical":"110","exp":"18610","vip":"3",)"
                  R"("zhanli":9704)");
    EXPECT_EQ(view->getNameLabel()->getString(), "HuJun");
    EXPECT_EQ(view->getLevelLabel()->getString(), "60");
    EXPECT_EQ(view->getExpLabel()->getString(), "18610/37220");
    EXPECT_EQ(view->getGoldLabel()->getString(), "2950");
    EXPECT_EQ(view->getStaminaLabel()->getString(), "110");
    EXPECT_EQ(view->getPowerLabel()->getString(), "5900");
    // Above ten thousand: the ten-thousands and their unit.
    EXPECT_EQ(view->getSilverLabel()->getString(), "17" + dataManager().text(40021));
    EXPECT_EQ(view->getZhanliLabel()->getString(), "9704");
    ASSERT_EQ(view->getVipLayer()->getChildren().size(), 1u);
    EXPECT_EQ(view->getVipLayer()->getChildren().front()->getPosition(), (engine::Point{49, 460}));

    // The first values are no level-up: the bar fills from 0 in 1.2 s and nothing else happens.
    wait(0.6f);
    EXPECT_NEAR(view->getExpBar()->getPercentage(), 24.98f, 1.5f);
    wait(0.7f);
    EXPECT_FLOAT_EQ(view->getExpBar()->getPercentage(), 49.95f);
}

TEST_F(UIViewValues, AGainFillsInOneStepAndALevelUpWrapsTheBar) {
    enterTown(8, R"("physical":"20","exp":"900")");
    wait(1.3f);
    // A gain on the same level: one step of 1.2 s.
    levelTo(8, 1350);
    wait(0.6f);
    EXPECT_GT(view->getExpBar()->getPercentage(), 49.95f);
    EXPECT_LT(view->getExpBar()->getPercentage(), 74.9f);
    wait(0.7f);
    EXPECT_FLOAT_EQ(view->getExpBar()->getPercentage(), 74.925f);

    // A level-up that lowers the experience: up to 99.9, empty, then up to the new share, 0.6 s each way.
    levelTo(9, 220);
    wait(0.55f);
    EXPECT_GT(view->getExpBar()->getPercentage(), 95);
    wait(0.1f);
    EXPECT_LT(view->getExpBar()->getPercentage(), 5);
    wait(0.6f);
    EXPECT_FLOAT_EQ(view->getExpBar()->getPercentage(), 9.99f);
    EXPECT_EQ(view->getLevelLabel()->getString(), "9");
}

TEST_F(UIViewValues, StaminaBelowZeroReadsZero) {
    enterTown(3, R"("physical":"-3")");
    EXPECT_EQ(view->getStaminaLabel()->getString(), "0");
}

TEST_F(UIViewValues, LevelReactions) {
    enterTown(8);
    auto* glow = view->getButton(HudButton::Gift)->getChildByTag(UIView::kGlowTag);
    ASSERT_NE(glow, nullptr);
    // 8 straight to 10 is no glow; 9 to 10 is.
    levelTo(10);
    EXPECT_EQ(glow->numberOfRunningActions(), 0);
    levelTo(9);
    levelTo(10);
    EXPECT_EQ(glow->numberOfRunningActions(), 1);
    EXPECT_TRUE(glow->isVisible());

    // A level whose row names a tutorial step starts it.
    levelTo(12);
    EXPECT_EQ(guide().currentStep(), 700050);
}

TEST_F(UIViewValues, PassingLevel51LoadsTheSecondStoryFromAnyLevelBelow) {
    enterTown(50);
    const std::string secondStory = "31001";  // a step of the second story file
    ASSERT_FALSE(dataManager().getConfig(Table::Story, secondStory));
    levelTo(52);
    EXPECT_TRUE(dataManager().getConfig(Table::Story, secondStory));
}

TEST_F(UIViewValues, TheLevelOpensButtonsPanelsAndFeatures) {
    enterTown(5);
    EXPECT_EQ(view->getFeatureMenu()->getCount(), 3);  // hero, repair, skills: the bag needs 6
    EXPECT_FALSE(view->getButton(HudButton::Arena)->isVisible());
    EXPECT_FALSE(view->getButton(HudButton::Zhanli)->isEnabled());
    EXPECT_FALSE(view->getBranchPanel()->isVisible());
    EXPECT_TRUE(view->getNoticeBoard()->isVisible());

    levelTo(60);
    EXPECT_EQ(view->getFeatureMenu()->getCount(), 10);
    for (const HudButton shown : {HudButton::Arena, HudButton::Home, HudButton::Branch, HudButton::Fuben,
                                  HudButton::Lake, HudButton::Escort, HudButton::Lottery})
        EXPECT_TRUE(view->getButton(shown)->isVisible()) << static_cast<int>(shown);
    EXPECT_TRUE(view->getButton(HudButton::Zhanli)->isEnabled());
    EXPECT_TRUE(view->getBranchPanel()->isVisible());
    EXPECT_TRUE(view->getStudyPanel()->isVisible());
}

TEST_F(UIViewValues, TheActivityRowMovesUpWhenTheLevelGiftIsTaken) {
    dataManager().displayStart.gift = 0;
    dataManager().displayStart.first = 1;
    enterTown(3);
    EXPECT_EQ(view->getButton(HudButton::HighGift)->getPositionX(), 745);
    EXPECT_EQ(view->getButton(HudButton::FirstCharge)->getPositionX(), 677);
    EXPECT_EQ(view->getButton(HudButton::OnlineReward)->getPositionX(), 609);
    // The town scene's answer to the level-gift claim.
    director().deliverResponse(fake::answer(R"({"type":"getHighGift"})"));
    EXPECT_FALSE(view->getButton(HudButton::HighGift)->isVisible());
    EXPECT_EQ(view->getButton(HudButton::FirstCharge)->getPositionX(), 745);
}

TEST_F(UIViewValues, TheStoryTargetFollowsTheTask) {
    enterTown(3);
    EXPECT_EQ(view->getTaskLabel()->getString(), dataManager().getConfig(Table::Story, "30001").text("content"));
    const Row next = dataManager().getConfig(Table::Story, "30002");
    view->setTask(next);
    EXPECT_EQ(view->getTaskLabel()->getString(), next.text("content"));
    // An unknown row leaves the target as it was.
    view->setTask(Row());
    EXPECT_EQ(view->getTaskLabel()->getString(), next.text("content"));
}

TEST_F(UIViewValues, ACombatPowerRiseFloatsANoticeThatFadesAndGoes) {
    enterTown(3, R"("zhanli":500)");
    const auto before = view->getChildren();
    dataManager().user->setZhanli(620);
    ASSERT_EQ(view->getChildren().size(), before.size() + 1);
    engine::Node* notice = nullptr;
    for (const auto& child : view->getChildren())
        if (std::find(before.begin(), before.end(), child) == before.end()) notice = child.get();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getPosition(), (engine::Point{512, 75}));
    ASSERT_EQ(notice->getChildren().size(), 2u);
    const auto* line = dynamic_cast<engine::Label*>(notice->getChildren().back().get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getString(), dataManager().text(40283) + " 500 +120");
    wait(2.5f);
    EXPECT_LT(notice->getOpacity(), 255);
    wait(0.7f);
    EXPECT_EQ(view->getChildren().size(), before.size());
}

TEST_F(UIViewValues, TheNewSkillFliesToTheMenuThenTheTutorialGoesOn) {
    enterTown(3);
    view->moveSkillClip();
    auto* flight = view->getSkillFlight();
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->getPosition(), (engine::Point{480, 256}));
    EXPECT_FLOAT_EQ(flight->getScale(), 0.8f);
    wait(0.8f);
    EXPECT_EQ(view->getSkillFlight(), nullptr);
    EXPECT_EQ(guide().currentStep(), 700021);
}

TEST_F(UIViewValues, TheBackKeyAsksBeforeQuitting) {
    enterTown(3);
    engine::handleBackKey();
    DialogViewLayer* box = nullptr;
    for (const auto& child : scene->getChildren())
        if (auto* found = dynamic_cast<DialogViewLayer*>(child.get())) box = found;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getType(), DialogViewLayer::Quit);
}

/// The feature menu by taps: where it stands, its mark and the chat strip.
class UIViewFeatureMenu : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        ChatConnection::Options options;
        options.host = "127.0.0.1";
        options.port = closed.port();
        options.uid = "7001";
        strip = MiniChatLayer::create(std::move(options));
        ASSERT_TRUE(strip);
        MiniChatLayer::setInstance(strip);
    }
    void TearDown() override {
        MiniChatLayer::setInstance(nullptr);
        strip.reset();
        HudTest::TearDown();
    }
    FeatureMenu& menu() const { return *view->getFeatureMenu(); }
    /// A tap on open town that no button takes.
    void enterWithStrip(int level) {
        enterTown(level);
        // The town carries the chat strip; the notice board is closed.
        MiniChatLayer::showIn(*scene, 1);
        view->getNoticeBoard()->setVisible(false);
    }
    void freeTap() {
        tap(500, 300);
        director().step(0);
    }

    support::Socket closed = support::Socket::bound();
    engine::Ref<MiniChatLayer> strip;
};

TEST_F(UIViewFeatureMenu, TheMainButtonOpensAndClosesAndAFreeTapCloses) {
    enterWithStrip(60);
    EXPECT_TRUE(menu().isMarkedClosed());
    EXPECT_EQ(menu().getPosition(), (engine::Point{1000, -3}));

    tapButton(HudButton::Main);
    EXPECT_FALSE(menu().isMarkedClosed());
    wait(0.5f);
    EXPECT_EQ(menu().getPosition(), (engine::Point{180, -3}));
    EXPECT_EQ(strip->getPosition(), (engine::Point{0, -80}));
    EXPECT_FLOAT_EQ(view->getButton(HudButton::Main)->getRotation(), -360);

    freeTap();
    EXPECT_TRUE(menu().isMarkedClosed());
    wait(0.5f);
    EXPECT_EQ(menu().getPosition(), (engine::Point{1000, -3}));
    EXPECT_EQ(strip->getPosition(), (engine::Point{0, 0}));

    tapButton(HudButton::Main);
    wait(0.5f);
    tapButton(HudButton::Main);
    EXPECT_TRUE(menu().isMarkedClosed());
    wait(0.5f);
    EXPECT_EQ(menu().getPosition(), (engine::Point{1000, -3}));
    // A free tap on a closed menu leaves it.
    freeTap();
    EXPECT_EQ(menu().numberOfRunningActions(), 0);
}

TEST_F(UIViewFeatureMenu, ATutorialStepOfTheTownHoldsItOpenAgainstFreeTaps) {
    enterWithStrip(3);
    // A town step ("in" 1) is current.
    guide().setCurrentStep(700021);
    ASSERT_EQ(guide().checkIn(), static_cast<int>(GuideScene::Town));
    tapButton(HudButton::Main);
    wait(0.5f);
    EXPECT_EQ(menu().getPosition(), (engine::Point{900 - 72 * 2, -3}));
    EXPECT_TRUE(menu().isMarkedClosed());
    freeTap();
    wait(0.5f);
    EXPECT_EQ(menu().getPosition(), (engine::Point{900 - 72 * 2, -3}));

    // Once the step is over, the next press flips the mark to open and slides in again; the one after closes.
    guide().setCurrentStep(GuideManager::kFinished);
    tapButton(HudButton::Main);
    EXPECT_FALSE(menu().isMarkedClosed());
    tapButton(HudButton::Main);
    EXPECT_TRUE(menu().isMarkedClosed());
}

TEST_F(UIViewFeatureMenu, TheTutorialOpensItAndTheDungeonButtonClosesItEvenWhenClosed) {
    enterWithStrip(60);
    view->showButton();
    wait(0.5f);
    EXPECT_FALSE(menu().isMarkedClosed());
    EXPECT_EQ(menu().getPosition(), (engine::Point{180, -3}));

    // The button also opens the dungeon lobby over the town; the town's actions wait until it is back.
    engine::Director& director = engine::Director::instance();
    engine::Scene* const town = director.getRunningScene();
    const auto backFromTheLobby = [&] {
        if (director.getRunningScene() != town) director.popScene();
    };
    tapButton(HudButton::Fuben);
    EXPECT_TRUE(menu().isMarkedClosed());
    backFromTheLobby();
    wait(0.6f);
    EXPECT_EQ(menu().getPosition(), (engine::Point{1000, -3}));

    const float turned = view->getButton(HudButton::Main)->getRotation();
    tapButton(HudButton::Fuben);
    EXPECT_EQ(menu().numberOfRunningActions(), 1);
    backFromTheLobby();
    wait(0.6f);
    EXPECT_FLOAT_EQ(view->getButton(HudButton::Main)->getRotation(), turned + 360);
}

/// Pictures of the display, to look at: nothing may overlap, be cut off or show the default icon.
TEST_F(HudShots, TheDisplayOfANewPlayerAndOfAVeteran) {
    const auto& pack = support::PackContents::generated();
    enterTown(1, R"("gold":"0","silver":"1000","power":"0","physical":"51","exp":"0","vip":"0","zhanli":202)");
    EXPECT_TRUE(pack.hasFile("npc/icon/" + dataManager().user->getIcon() + ".png"));
    const Row story = dataManager().getConfig(Table::Story, dataManager().user->getStory());
    EXPECT_TRUE(pack.hasFile("npc/icon/" + story.text("iconId") + ".png"));
    wait(1.5f);
    shoot("hud-level-1");

    dataManager().user->setLevel(60);
    dataManager().user->setExp(18610);
    dataManager().displayStart.first = 1;
    dataManager().displayStart.onlineReward = true;
    dataManager().displayStart.rcvTime = 300;
    dataManager().displayStart.dropId = "7001";
    dataManager().zhixian = 1800;
    dataManager().xiulian = 0;
    enterTown(60, R"("gold":"2950","silver":"170000","power":"5900","physical":"110","exp":"18610","vip":"3",)"
                  R"("zhanli":9704)");
    view->getNoticeBoard()->setVisible(false);
    wait(1.5f);
    shoot("hud-level-60");
    view->showButton();
    tapButton(HudButton::OnlineReward);
    wait(1.5f);
    shoot("hud-level-60-menu-and-online-reward");
}

}  // namespace
}  // namespace rpg::hudtest
