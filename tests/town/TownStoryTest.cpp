// The story's talk when it is set while another screen covers the town: a duel won at the seats goes on with the
// story as its result panel closes, and the town shows, locks and lets go of what that leaves once it is back.

#include <gtest/gtest.h>

#include "../battle/BattleFixture.h"
#include "TownFixture.h"
#include "battle/PKFinalLayer.h"
#include "core/DuelReport.h"
#include "engine/widgets/MenuItem.h"
#include "ui/DialogManager.h"
#include "ui/DropViewLayer.h"
#include "ui/GuideView.h"

namespace rpg::towntest {
namespace {

/// A step at Mo, who stands in the first area: a marker, then his one line, which reports the step as played.
constexpr const char* kVisitMo = "step^30004^20001^500031^Visit Mo^42001^0^talk^0\n";
constexpr const char* kMoRows =
    "mark^500031^2^0^0^500032^0^0^0^0\n"
    "talk^500032^1^42001^0^0^Mo^Back again, and welcome.^1^0\n";
constexpr const char* kLine = "Back again, and welcome.";

class TownStory : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        write("config/story.txt", std::string(kStories) + kVisitMo);
        write("config/guide.txt", std::string(kGuides) + kMoRows);
        std::filesystem::create_directories(folder.file("npc/big"));
        folder.writePng("npc/big/42001.png", rendertest::solid(200, 260, {230, 200, 150, 255}));
        std::vector<Frame> battle;
        for (const auto& frame : battletest::battleFrames())
            battle.push_back(
                {frame.name, {static_cast<float>(frame.width), static_cast<float>(frame.height)}, frame.color});
        writeSheet(folder, "ui/pk.plist", battle);
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(folder.file("ui/pk.plist"));
        writeSheet(folder, "ui/drop.plist",
                   {{"drop_bg.png", {110, 66}, {60, 50, 90, 255}},
                    {"btn_look_normal.png", {96, 44}, {50, 70, 160, 255}},
                    {"btn_look_over.png", {96, 44}, {30, 40, 110, 255}}});
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(folder.file("ui/drop.plist"));
        enterTown("30004", 60);
        view = GuideView::getInstance();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->getCurrentRow().text("id"), "500031");
        report = buildDuelReport(JsonReader::parse(R"({"pk":{"win":1,"left":[],"right":[],"reports":[]}})"),
                                 duels::kMonarch, dataManager().tables, nullptr);
        ASSERT_TRUE(report);
    }

    /// Opens a screen over the town, as the lake's seats are.
    void leaveTown() {
        director().pushScene(engine::Scene::create());
        director().applyPendingSwitch();
    }

    /// A duel won on that screen and left by its result panel's button.
    void winDuel() {
        auto duel = engine::Scene::create();
        auto panel = PKFinalLayer::create();
        ASSERT_TRUE(panel);
        panel->initData(report.get());
        duel->addChild(panel);
        director().pushScene(duel);
        director().applyPendingSwitch();
        panel->startShow();
        wait(0.5f);
        const engine::MenuItem* exit = findButton(*panel);
        ASSERT_NE(exit, nullptr);
        const engine::Rect box = exit->boundingBox();
        const engine::Point at = exit->getParent()->convertToWorldSpace({box.midX(), box.midY()});
        tap(at.x, at.y);
        director().applyPendingSwitch();
        ASSERT_NE(director().getRunningScene(), duel.get());
        wait(1);
    }

    void backToTown() {
        director().popScene();
        director().applyPendingSwitch();
        ASSERT_EQ(director().getRunningScene(), scene.get());
    }

    static const engine::MenuItem* findButton(const engine::Node& node) {
        if (const auto* item = dynamic_cast<const engine::MenuItem*>(&node)) return item;
        for (const auto& child : node.getChildren())
            if (const auto* found = findButton(*child)) return found;
        return nullptr;
    }

    /// Where the letter-box frame's lower band stands: 0 in view, -300 out of it.
    float lowerBand() const { return view->getTextLabel()->getParent()->getPositionY(); }

    void expectTalkShownAndLocked() {
        EXPECT_EQ(view->getCurrentRow().text("id"), "500032");
        EXPECT_EQ(lowerBand(), 0);
        EXPECT_EQ(view->getTextLabel()->getString(), kLine);
        EXPECT_EQ(view->getPortraitLayer()->getChildren().size(), 1u);
        EXPECT_FALSE(display->isVisible());
        EXPECT_FALSE(display->isTouchEnabled());
        EXPECT_FALSE(map->isTouchEnabled());
    }

    void expectTownFree() {
        EXPECT_EQ(lowerBand(), -300);
        EXPECT_FALSE(view->getTextLabel()->getParent()->isVisible()) << "the last talk's words stay off the scene";
        EXPECT_FALSE(view->framesIn());
        EXPECT_TRUE(display->isVisible());
        EXPECT_TRUE(display->isTouchEnabled());
        EXPECT_TRUE(map->isTouchEnabled());
    }

    /// The server's answer to the play of the step, which stays at its last step.
    void answerPlay() {
        const auto plays = bodiesOf("StoryService.playStory");
        ASSERT_FALSE(plays.empty());
        answer(R"({"type":"playStory","id":"30004"})", plays.back());
    }

    GuideView* view = nullptr;
    std::unique_ptr<VPKData> report;
};

TEST_F(TownStory, ALineSetUnderAnotherScreenSlidesInLocksAndIsLeftByATapOnceTheTownIsBack) {
    leaveTown();
    winDuel();
    backToTown();
    wait(0.5f);
    expectTalkShownAndLocked();
    tap(800, 100);
    EXPECT_FALSE(hero->isMoving()) << "the locked town does not walk";
    EXPECT_EQ(bodiesOf("StoryService.playStory").size(), 1u);
    wait(0.5f);
    expectTownFree();

    // The answer brings back the step's marker over Mo; a second seat won brings his line again, and a tap at once,
    // while the frame is still sliding in, leaves it as well.
    answerPlay();
    EXPECT_EQ(view->getCurrentRow().text("id"), "500031");
    leaveTown();
    winDuel();
    backToTown();
    wait(0.1f);
    EXPECT_FALSE(display->isVisible());
    tap(800, 100);
    EXPECT_EQ(bodiesOf("StoryService.playStory").size(), 2u);
    wait(1);
    expectTownFree();
}

TEST_F(TownStory, TwoWinsAwayLeaveTheMarkerAndAFreeTownNotAnEmptyFrame) {
    // The first win sets the line, the second goes past it to the step's marker: the town comes back to the marker,
    // with the frame out and the town free, and a tap walks the hero.
    leaveTown();
    winDuel();
    winDuel();
    backToTown();
    wait(1);
    EXPECT_EQ(view->getCurrentRow().text("id"), "500031");
    ASSERT_NE(view->getMarker(), nullptr);
    EXPECT_TRUE(view->getMarker()->isVisible());
    expectTownFree();
    hero->stop();
    tap(800, 100);
    EXPECT_TRUE(hero->isMoving());
}

TEST_F(TownStory, TheRewardPanelGivesWayToATalkAndComesBackWithWhatCameMeanwhile) {
    DropViewLayer* panel = dialogs().getLayer();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getParent(), scene.get());
    panel->addHero("1001");
    ASSERT_TRUE(panel->isVisible());
    const engine::MenuItem* look = findButton(*panel);
    ASSERT_NE(look, nullptr);
    const engine::Rect box = look->boundingBox();
    const engine::Point lookAt = look->getParent()->convertToWorldSpace({box.midX(), box.midY()});

    // A line that begins while the panel shows: the panel goes with the display, and a reward in the talk keeps it
    // away until the talk is over.
    leaveTown();
    winDuel();
    backToTown();
    wait(0.5f);
    expectTalkShownAndLocked();
    EXPECT_FALSE(panel->isVisible()) << "the panel would stand over the speaker's portrait";
    panel->addHero("1001");
    EXPECT_FALSE(panel->isVisible());

    // A tap where its look button was leaves the talk, and the panel is back once the frame is out.
    tap(lookAt.x, lookAt.y);
    EXPECT_EQ(bodiesOf("StoryService.playStory").size(), 1u);
    wait(0.5f);
    expectTownFree();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getType(), DropViewLayer::HeroScreen);

    // A panel closed before the talk (as its look button closes it) stays closed after it.
    answerPlay();
    panel->setVisible(false);
    leaveTown();
    winDuel();
    backToTown();
    wait(0.5f);
    expectTalkShownAndLocked();
    tap(800, 100);
    wait(0.5f);
    expectTownFree();
    EXPECT_FALSE(panel->isVisible());
}

}  // namespace
}  // namespace rpg::towntest
