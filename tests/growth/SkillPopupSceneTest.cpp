#include <gmock/gmock.h>

#include "GrowthFixture.h"
#include "core/Format.h"
#include "engine/widgets/ProgressBar.h"
#include "growth/BagGrid.h"
#include "growth/SkillLayer.h"
#include "growth/SkillPopupScene.h"
#include "ui/ProgressRing.h"

namespace rpg::growthtest {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr engine::Point kFireworksAt{810, 290};

class SkillPopupSceneTest : public GrowthTest {
protected:
    /// A player of level 20 whose lead hero knows Sky Cut, three quarters through its first level.
    void loginWithBlade(std::int64_t soul, int process) {
        serve(20);
        login([&](server::Player& player) {
            player.power = soul;
            server::Hero& lead = player.heroes.front();
            lead.position = 1;
            lead.skills = {"5001"};
            player.skillProcess[lead.id + "1"] = process;
        });
    }

    SkillPopupScene* openSkills() {
        auto* scene = openOverTown<SkillPopupScene>(ScreenId::Skill);
        EXPECT_NE(scene, nullptr);
        answered();
        return scene;
    }

    /// How many skills the player's heroes know on the server.
    std::size_t skillCount() {
        std::size_t count = 0;
        for (const auto& hero : onServerNow().heroes) count += hero.skills.size();
        return count;
    }

    static std::string levelWord(int level) { return getChineseNumber(level, dataManager().tables) + text(40058); }
};

TEST_F(SkillPopupSceneTest, APressThatCompletesALevelPlaysFireworksAndTheSkillMovesToItsNextLevel) {
    loginWithBlade(100, 7500);
    SkillPopupScene* scene = openSkills();
    SkillLayer& layer = *scene->layer();
    ASSERT_TRUE(layer.loaded());
    ASSERT_THAT(layer.skills(), SizeIs(skillCount()));
    ASSERT_NE(layer.target(), nullptr);
    EXPECT_EQ(layer.target()->getModelId(), "5001");
    EXPECT_EQ(layer.nameLabel()->getString(), "Sky Cut");
    EXPECT_EQ(layer.levelLabel()->getString(), levelWord(1));
    EXPECT_EQ(layer.costLabel()->getString(), text(40030) + " 20");
    EXPECT_EQ(layer.ring()->percentLabel()->getString(), "75%");
    EXPECT_EQ(layer.grid()->cellCount(), static_cast<int>(skillCount()));
    EXPECT_EQ(layer.pageLabel()->getString(), "1/1");
    EXPECT_FALSE(layer.leftArrow()->isEnabled());
    EXPECT_FALSE(layer.rightArrow()->isEnabled());
    advance(1);
    ASSERT_TRUE(shoot("skill-upgrade"));

    const int powerBefore = serverPower();
    ASSERT_TRUE(layer.upgradeButton()->isVisible());
    tap(*layer.upgradeButton());
    // 7500 with a step of 2500 completes the level: the fireworks start before the answer.
    EXPECT_THAT(fireworksIn(layer, kFireworksAt), SizeIs(1));
    EXPECT_FALSE(layer.upgradeButton()->isEnabled());
    answered();
    advance(0.2F);
    ASSERT_TRUE(shoot("skill-fireworks"));

    EXPECT_EQ(layer.target()->getModelId(), "5011");
    EXPECT_EQ(layer.levelLabel()->getString(), levelWord(2));
    EXPECT_EQ(layer.powerLabel()->getString(), "160");
    EXPECT_EQ(layer.costLabel()->getString(), text(40030) + " 40");
    EXPECT_EQ(layer.ring()->percentLabel()->getString(), "0%");
    EXPECT_EQ(onServerNow().power, 80);
    EXPECT_EQ(dataManager().user->getPower(), "80");
    advance(1);
    EXPECT_THAT(fireworksIn(layer, kFireworksAt), IsEmpty());
    EXPECT_TRUE(layer.upgradeButton()->isEnabled());

    // A press that does not complete the level plays nothing.
    tap(*layer.upgradeButton());
    EXPECT_THAT(fireworksIn(layer, kFireworksAt), IsEmpty());
    answered();
    EXPECT_EQ(layer.ring()->percentLabel()->getString(), "30%");

    // Closing asks for the combat power, which the player's record takes from the answer.
    const int powerAfter = serverPower();
    EXPECT_GT(powerAfter, powerBefore);
    tap(*scene->exitButton());
    answered();
    EXPECT_EQ(sceneCount(), 1);
    EXPECT_EQ(dataManager().user->getZhanli(), powerAfter);
    EXPECT_THAT(missingResources(), IsEmpty());
}

TEST_F(SkillPopupSceneTest, EachSkillsNameEndsBeforeTheTypeBadgeBesideIt) {
    // The badge stands at x 792 of the detail, over the lower part of the name's line, so a longer name runs under it.
    constexpr float kBadgeLeft = 802 - 10;
    const std::vector<std::string> skills = {"5001", "5002", "5003", "5004", "5005"};
    serve(20);
    login([&](server::Player& player) {
        server::Hero& lead = player.heroes.front();
        lead.position = 1;
        lead.skills = skills;
    });
    SkillLayer& layer = *openSkills()->layer();
    ASSERT_GE(layer.pager().shown(), static_cast<int>(skills.size()));
    for (int cell = 0; cell < layer.pager().shown(); ++cell) {
        tap(BagGridShape::cellAt(cell) + engine::Point{140, 40});
        ASSERT_NE(layer.target(), nullptr);
        EXPECT_LE(layer.nameLabel()->boundingBox().maxX(), kBadgeLeft) << layer.target()->getName();
    }
}

TEST_F(SkillPopupSceneTest, AnUnaffordablePressIsRefusedAndTheButtonComesBack) {
    loginWithBlade(5, 2500);
    SkillLayer& layer = *openSkills()->layer();
    tap(*layer.upgradeButton());
    answered();
    EXPECT_EQ(layer.ring()->percentLabel()->getString(), "25%");
    EXPECT_EQ(layer.target()->getModelId(), "5001");
    EXPECT_EQ(onServerNow().power, 5);
    EXPECT_EQ(dataManager().user->getPower(), "5");
    advance(0.4F);
    ASSERT_TRUE(layer.upgradeButton()->isEnabled());

    // Given the soul, the same press goes through.
    onServer([](server::Player& player) { player.power = 20; });
    tap(*layer.upgradeButton());
    answered();
    EXPECT_EQ(layer.ring()->percentLabel()->getString(), "50%");
    EXPECT_EQ(onServerNow().power, 0);
}

TEST_F(SkillPopupSceneTest, TheAnswerChangesTheSkillItsRequestNamedAndAListAnswerReplacesTheList) {
    loginWithBlade(100, 0);
    SkillPopupScene* scene = openSkills();
    SkillLayer& layer = *scene->layer();
    ASSERT_GE(layer.skills().size(), 2U);
    const std::string blade = layer.skills()[0]->getID();
    tap(*layer.upgradeButton());
    // Another skill is chosen before the answer comes.
    tap(BagGridShape::cellAt(1) + engine::Point{140, 40});
    ASSERT_NE(layer.target()->getID(), blade);
    const std::string other = layer.target()->getProcess();
    answered();
    EXPECT_EQ(layer.target()->getProcess(), other);
    EXPECT_EQ(layer.skills()[0]->getProcess(), "2500");

    // Entering again (as after a scene over it) asks for the list again: it replaces the one shown.
    scene->onEnter();
    answered();
    EXPECT_THAT(layer.skills(), SizeIs(skillCount()));
    EXPECT_EQ(layer.grid()->cellCount(), static_cast<int>(skillCount()));
}

TEST_F(SkillPopupSceneTest, WhileATutorialStepHoldsTheTapsTheButtonsWaitAndAnUnloadedExitAsksAgain) {
    serveAnswers();
    answers->answer("SkillService.getSkillInfo", {R"({"type":"getSkillInfo","skills":"none","heros":[]})"});
    auto* scene = open<SkillPopupScene>(ScreenId::Skill);
    ASSERT_NE(scene, nullptr);
    answered();
    ASSERT_FALSE(scene->layer()->loaded());

    dataManager().guiding = true;
    tap(*scene->exitButton());
    answered();
    EXPECT_EQ(sceneCount(), 2);
    EXPECT_THAT(requestsOf("SkillService.getSkillInfo"), SizeIs(2));
    dataManager().guiding = false;
    tap(*scene->exitButton());
    answered();
    EXPECT_EQ(sceneCount(), 1);
}

}  // namespace
}  // namespace rpg::growthtest

namespace rpg::growthtest {
namespace {

TEST_F(SkillPopupSceneTest, TheTutorialsStepOnTheScreenIsDrawnAndTheUpgradeButtonCompletesIt) {
    loginWithBlade(100, 0);
    // The town's step has led here: the next one talks on this screen.
    guide().setCurrentStep(700066);
    SkillPopupScene* scene = openSkills();
    ASSERT_NE(guide().getLayer(), nullptr);
    EXPECT_EQ(guide().getLayer()->getParent(), scene);
    SkillLayer& layer = *scene->layer();

    // A step that holds the taps elsewhere leaves the button without effect.
    dataManager().guiding = true;
    guide().setCurrentStep(700001);
    tap(*layer.upgradeButton());
    answered();
    EXPECT_EQ(layer.target()->getProcess(), "0");

    guide().setCurrentStep(700066);
    tap(*layer.upgradeButton());
    answered();
    EXPECT_EQ(layer.target()->getProcess(), "2500");
    EXPECT_NE(guide().currentStep(), 700066);
}

}  // namespace
}  // namespace rpg::growthtest
