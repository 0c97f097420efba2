// Where each of the display's buttons leads, by taps on the real town, with and without a tutorial step holding the
// taps: the screen it pushes (a screen that the game lacks or cannot make fails the route), the offers it lays over
// the display, the notice board and the walk to the story's target.

#include <gtest/gtest.h>

#include "HudFixture.h"
#include "town/FeatureMenu.h"
#include "ui/SysMsgLayer.h"

namespace rpg::hudtest {
namespace {

enum class Gate { None, Guiding, Step };

struct Route {
    const char* name;
    std::string_view opens;
    Gate gate;
    int step;
};

struct ButtonRoute {
    HudButton button;
    Route route;
};

const ButtonRoute kButtons[] = {
    {HudButton::Events, {"events", screenName(ScreenId::Activities), Gate::None, 0}},
    {HudButton::Feedback, {"feedback", screenName(ScreenId::Bug), Gate::None, 0}},
    {HudButton::Help, {"help", screenName(ScreenId::Help), Gate::None, 0}},
    {HudButton::Ranking, {"ranking", screenName(ScreenId::Order), Gate::Guiding, 0}},
    {HudButton::Gift, {"gift", screenName(ScreenId::Gift), Gate::None, 0}},
    {HudButton::Escort, {"escort", screenName(ScreenId::Escort), Gate::None, 0}},
    {HudButton::Lottery, {"lottery", screenName(ScreenId::Lottery), Gate::None, 0}},
    {HudButton::World, {"world map", screenName(ScreenId::World), Gate::Guiding, 0}},
    {HudButton::Arena, {"arena", screenName(ScreenId::Rank), Gate::Step, 700027}},
    {HudButton::Branch, {"branch quests", screenName(ScreenId::Branch), Gate::Step, 700050}},
    {HudButton::Fuben, {"dungeons", screenName(ScreenId::Fuben), Gate::Step, 700123}},
    {HudButton::Lake, {"lake", screenName(ScreenId::Lake), Gate::Step, 700120}},
    {HudButton::Home, {"home", screenName(ScreenId::Home), Gate::Step, 700125}},
    {HudButton::Vip, {"vip", screenName(ScreenId::Vip), Gate::None, 0}},
    {HudButton::Zhanli, {"combat power", screenName(ScreenId::Zhanli), Gate::Step, 700070}},
    {HudButton::HighGift, {"level-32 gift", "SELevelLayer", Gate::None, 0}},
    {HudButton::Recharge, {"recharge", "ChargeLayer", Gate::None, 0}},
    {HudButton::FirstCharge, {"first recharge", "FirstChargeLayer", Gate::None, 0}},
};

// The feature menu's entries at level 60, in their order from its left end.
const Route kFeatures[] = {
    {"heroes", screenName(ScreenId::Hero), Gate::Step, 700021},
    {"repair", screenName(ScreenId::Repair), Gate::Step, 700001},
    {"skills", screenName(ScreenId::Skill), Gate::Step, 700065},
    {"shop", screenName(ScreenId::Shop), Gate::Step, 700008},
    {"books", screenName(ScreenId::Tech), Gate::Step, 700043},
    {"tour", screenName(ScreenId::Tour), Gate::Step, 700035},
    {"mounts", screenName(ScreenId::Drive), Gate::Step, 700084},
    {"friends", screenName(ScreenId::FriendsList), Gate::Guiding, 0},
    {"bag", screenName(ScreenId::Package), Gate::Step, 700105},
    {"training", screenName(ScreenId::Study), Gate::Step, 700113},
};

// A step that none of these buttons completes.
constexpr int kOtherStep = 700093;

class UIViewNavigation : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        dataManager().displayStart.first = 1;
        enterTown(60);
        view->getNoticeBoard()->setVisible(false);
        map->setTouchEnabled(true);
    }
    /// The tutorial at `step`, holding the taps or not.
    static void tutorialAt(int step, bool holding) {
        guide().startGuide(GuideManager::kFinished);
        guide().setCurrentStep(step);
        dataManager().guiding = holding;
    }
    /// What a tap on `button` opened, and whether it moved the tutorial on, for each of the three cases of its gate.
    void checkRoute(const Route& route, const std::function<engine::Node&()>& button) {
        SCOPED_TRACE(route.name);
        tutorialAt(GuideManager::kFinished, false);
        EXPECT_EQ(opens(button()), route.opens);

        tutorialAt(kOtherStep, true);
        EXPECT_EQ(opens(button()), route.gate == Gate::None ? route.opens : "");
        EXPECT_EQ(guide().currentStep(), kOtherStep);

        if (route.gate != Gate::Step) return;
        tutorialAt(route.step, true);
        EXPECT_EQ(opens(button()), route.opens);
        EXPECT_NE(guide().currentStep(), route.step) << "the tutorial moves on";
    }
    engine::Node& featureEntry(std::size_t index) {
        view->showButton();
        wait(0.5f);
        return *view->getFeatureMenu()->getChildren().at(index);
    }
};

TEST_F(UIViewNavigation, EachButtonOpensItsScreenBehindItsGate) {
    for (const auto& [button, route] : kButtons)
        checkRoute(route, [&]() -> engine::Node& { return *view->getButton(button); });
}

TEST_F(UIViewNavigation, EachFeatureEntryOpensItsScreenBehindItsGate) {
    ASSERT_EQ(view->getFeatureMenu()->getChildren().size(), std::size(kFeatures));
    for (std::size_t i = 0; i < std::size(kFeatures); ++i)
        checkRoute(kFeatures[i], [&, i]() -> engine::Node& { return featureEntry(i); });
}

TEST_F(UIViewNavigation, TheEstateAndRepairCompleteEachOfTheirSteps) {
    for (const int step : {700125, 700030, 700128, 700081, 700102, 700116}) {
        tutorialAt(step, true);
        EXPECT_EQ(opens(HudButton::Home), screenName(ScreenId::Home)) << step;
        EXPECT_NE(guide().currentStep(), step);
    }
    for (const int step : {700001, 700012}) {
        tutorialAt(step, true);
        EXPECT_EQ(opens(featureEntry(1)), screenName(ScreenId::Repair)) << step;
    }
}

TEST_F(UIViewNavigation, AnOfferThatCannotBeMadeLeavesTheTownItsTouches) {
    // Without their close button the offers could not be left again, so they are not made: nothing is laid over
    // the display.
    engine::SpriteFrameCache::instance().removeSpriteFrameByName("btn_scclose_normal.png");
    const auto children = view->getChildren().size();
    for (const HudButton button : {HudButton::FirstCharge, HudButton::HighGift}) {
        tapButton(button);
        EXPECT_TRUE(map->isTouchEnabled());
    }
    EXPECT_EQ(view->getChildren().size(), children);
}

TEST_F(UIViewNavigation, TheNoticeButtonShowsTheBoardOverAnUntouchableTown) {
    tutorialAt(kOtherStep, true);
    tapButton(HudButton::Notice);
    EXPECT_TRUE(view->getNoticeBoard()->isVisible());
    EXPECT_TRUE(view->isNoticeBoardShown());
    EXPECT_FALSE(map->isTouchEnabled());
    view->getNoticeBoard()->menucallback();
    EXPECT_TRUE(map->isTouchEnabled());
}

TEST_F(UIViewNavigation, TheGiftButtonPutsOutItsGlow) {
    auto* glow = view->getButton(HudButton::Gift)->getChildByTag(UIView::kGlowTag);
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->isVisible());
    tapButton(HudButton::Gift);
    EXPECT_FALSE(glow->isVisible());
}

TEST_F(UIViewNavigation, TheTargetButtonWalksTheHeroToTheStorysNpc) {
    const Row story = dataManager().getConfig(Table::Story, dataManager().user->getStory());
    const Row target = dataManager().getConfig(Table::Target, story.text("target"));
    ASSERT_TRUE(target);
    const int area = target.integer("ui");

    tutorialAt(700050, true);
    tapButton(HudButton::Target);
    EXPECT_NE(map->getTargetScene(), area) << "held by another step";

    tutorialAt(700093, true);
    tapButton(HudButton::Target);
    EXPECT_EQ(map->getTargetScene(), area);
    EXPECT_NE(guide().currentStep(), 700093);
}

}  // namespace
}  // namespace rpg::hudtest
