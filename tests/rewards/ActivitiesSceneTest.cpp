/*
 * Checks the events screen: its titles, the claim buttons of the chosen event, and the long page
 * that follows the finger. A claim button carries its event and step in one tag, which is how a
 * tap finds its way back to the step to claim. Page positions are y values that rest at 450 at the
 * start and grow as the page is pulled up. Tests choose a source with serve and login, or with
 * serveAnswers, before openEvents, which lets the list arrive before returning.
 */
#include <gmock/gmock.h>

#include "RewardsFixture.h"
#include "engine/widgets/Menu.h"
#include "rewards/ActivitiesScene.h"
#include "rewards/ActivityRules.h"
#include "rewards/MyLayer.h"
#include "ui/MiniChatLayer.h"

namespace rpg::rewardstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class ActivitiesSceneTest : public RewardsTest {
protected:
    // ASSERT macros need a void function, so a null screen is only recorded here and the callers
    // assert it again.
    ActivitiesScene* openEvents() {
        auto* events = open<ActivitiesScene>(ScreenId::Activities);
        EXPECT_NE(events, nullptr);
        answered();
        return events;
    }
    // The texts are read from the labels inside the title items, so just the titles of the page on
    // show are returned.
    static std::vector<std::string> titles(const ActivitiesScene& events) {
        std::vector<std::string> shown;
        for (auto* item : allOf<engine::MenuItemSprite>(*events.titleLayer()))
            for (auto* label : allOf<engine::Label>(*item)) shown.push_back(label->getString());
        return shown;
    }
    // The buttons come back in the order of the steps, which lets the tests use index 0 for step
    // 1.
    static std::vector<engine::MenuItemImage*> claims(const ActivitiesScene& events) {
        std::vector<engine::MenuItemImage*> buttons;
        for (auto* item : allOf<engine::MenuItemImage>(*events.eventLayer()->claimMenu())) buttons.push_back(item);
        return buttons;
    }
    static float pageY(const ActivitiesScene& events) { return events.eventLayer()->scrollLayer()->getPosition().y; }
};

TEST_F(ActivitiesSceneTest, TheRulesOfTagsAndSpringingBack) {
    // A tag is event * 1000 + step, so a step must lie between 0 and 999 and the product must fit
    // an int; 2147483647 * 1000 does not.
    EXPECT_EQ(claimTag(12, 3), 12003);
    // An event id or step that no tag can hold, as a spoilt answer may give.
    for (const auto& [event, step] : {std::pair{2147483647, 1}, {-1, 1}, {12, 1000}, {12, -1}})
        EXPECT_EQ(claimTag(event, step), std::nullopt) << event << " " << step;
    // Dividing by 1000 gives the event back and the remainder gives the step: 12003 is event 12,
    // step 3.
    EXPECT_EQ(eventOfTag(12003), 12);
    EXPECT_EQ(stepOfTag(12003), 3);
    const struct {
        float height, y;
        std::optional<float> rest;
    } cases[] = {{300, 600, 450}, {300, 200, 450}, {600, 700, 695}, {600, 420, 450}, {600, 500, std::nullopt}};
    // A page of height 300 goes back to 450 from either side. One of height 600 may rest between
    // its ends: 500 stays, 420 returns to 450, and 700 returns to 600 + 95 = 695.
    for (const auto& one : cases) EXPECT_EQ(springBack(one.height, one.y), one.rest) << one.height << " " << one.y;

    const auto skill = rewardLook(7, "5001", dataManager().tables);
    ASSERT_TRUE(skill);
    EXPECT_EQ(skill->icon, "skill/" + dataManager().getConfig(Table::Skill, "5001").text("iconId") + ".png");
    EXPECT_EQ(skill->text, dataManager().getConfig(Table::Skill, "5001").text("name"));
    const auto mount = rewardLook(9, "3101", dataManager().tables);
    ASSERT_TRUE(mount);
    EXPECT_TRUE(mount->icon.starts_with("ma/icon/"));
    // Kind 10 has no look, and the empty result tells the caller so.
    EXPECT_FALSE(rewardLook(10, "1", dataManager().tables));
}

TEST_F(ActivitiesSceneTest, TitlesPageBySixAndAClaimPaysOnce) {
    serve(20);
    login();
    ActivitiesScene* events = openEvents();
    ASSERT_NE(events, nullptr);
    // There are seven events, so the first page holds six and the second just one.
    EXPECT_THAT(titles(*events), SizeIs(6));
    EXPECT_EQ(events->titleLabel()->getString(), "Growing Up");
    EXPECT_FALSE(events->arrow(ActivitiesScene::kBack)->isVisible());
    ASSERT_TRUE(events->arrow(ActivitiesScene::kForward)->isVisible());
    EXPECT_THAT(missingResources(), IsEmpty());
    shoot("events");

    tap(*events->arrow(ActivitiesScene::kForward));
    EXPECT_THAT(titles(*events), ElementsAre("Lantern Night"));
    // Turning the page also selects its first event, as the heading shows.
    EXPECT_EQ(events->titleLabel()->getString(), "Lantern Night");
    EXPECT_TRUE(events->arrow(ActivitiesScene::kBack)->isVisible());
    EXPECT_FALSE(events->arrow(ActivitiesScene::kForward)->isVisible());
    tap(*events->arrow(ActivitiesScene::kBack));
    EXPECT_THAT(titles(*events), SizeIs(6));

    // Growing Up at level 20: its first two steps can be claimed, the rest not yet.
    auto buttons = claims(*events);
    ASSERT_THAT(buttons, SizeIs(6));
    // Steps count from 1, so the first button of event 12 has the tag 12001.
    EXPECT_EQ(buttons[0]->getTag(), 12001);
    std::vector<bool> enabled;
    for (auto* b : buttons) enabled.push_back(b->isEnabled());
    EXPECT_THAT(enabled, ElementsAre(true, true, false, false, false, false));

    // Gold is read from the server's player, so the check proves the payment itself and not merely
    // what the screen shows.
    const auto gold = [this] { return onServerRead([](server::Player& p) { return p.gold; }); };
    const auto before = gold();
    tap(*buttons[0]);
    answered();
    // The pointer dates from before the claim, so the answer must update the existing button and
    // not rebuild the page.
    EXPECT_FALSE(buttons[0]->isEnabled());
    EXPECT_EQ(gold(), before + 20);
}

TEST_F(ActivitiesSceneTest, ARefusedClaimLeavesTheButtonToTryAgain) {
    serve(20);
    login();
    ActivitiesScene* events = openEvents();
    ASSERT_NE(events, nullptr);
    auto buttons = claims(*events);
    ASSERT_THAT(buttons, SizeIs(6));
    onServer([](server::Player& p) { p.level = 5; });  // the step's condition no longer holds
    // The screen still shows step 2 as claimable, since the level was lowered on the server alone;
    // the refusal therefore comes from the server.
    tap(*buttons[1]);
    answered();
    EXPECT_TRUE(buttons[1]->isEnabled());
    // No step may be recorded for a refused claim, or a later try would count as a repeat.
    EXPECT_THAT(onServerRead([](server::Player& p) { return p.eventSteps; }), IsEmpty());
}

TEST_F(ActivitiesSceneTest, ALongPageFollowsTheFingerAndSpringsBack) {
    serve(20);
    login();
    ActivitiesScene* events = openEvents();
    ASSERT_NE(events, nullptr);
    const float height = events->eventLayer()->scrollLayer()->getContentSize().height;
    // A page of 355 or less would spring straight back to 450, and the drags below would prove
    // nothing.
    ASSERT_GT(height, 355);
    EXPECT_EQ(pageY(*events), 450);

    drag({600, 150}, {600, 350}, false);
    // The finger moves up by 200 and the page with it, from 450 to 650.
    EXPECT_NEAR(pageY(*events), 650, 1);
    // Outside the window the page stays where the finger left it.
    drag({600, 455}, {600, 560}, true);
    EXPECT_NEAR(pageY(*events), 650, 1);
    advance(0.3f);
    shoot("events-dragged");
    // The expected rest depends on the page's height: with 500, 650 lies beyond 585 and the page
    // returns to 595; with 600 the limit is 685 and it stays at 650.
    EXPECT_NEAR(pageY(*events), 650 > height + 85 ? height + 95 : 650, 1);

    // Pulled far past its end it comes back to rest just beyond it; pushed above its start it returns there.
    drag({600, 100}, {600, 440});
    drag({600, 100}, {600, 440});
    // The spring takes time, so the position is read only after these 0.3 seconds.
    advance(0.3f);
    EXPECT_NEAR(pageY(*events), height + 95, 1);
    drag({600, 440}, {600, 100});
    drag({600, 440}, {600, 100});
    drag({600, 440}, {600, 100});
    advance(0.3f);
    EXPECT_NEAR(pageY(*events), 450, 1);
}

TEST_F(ActivitiesSceneTest, ABadListChangesNothingAndAnEmptyOneSaysSo) {
    serveAnswers();
    // The first answer has a step that does not read, which drops the whole list; the second is
    // valid but holds no events.
    answers->answer("ActivityService.getActivities",
                    {R"({"type":"getActivities","allact":[{"id":"1","type":"1","title":"A","startTime":"s",)"
                     R"("endTime":"e","describes":"d","subact":[{"can":1,"num":1,"conditions":"c","giftType":"1"}]}]})",
                     R"({"type":"getActivities","allact":[]})"});
    ActivitiesScene* events = openEvents();
    ASSERT_NE(events, nullptr);
    EXPECT_THAT(events->eventLayer()->events, IsEmpty());
    EXPECT_THAT(titles(*events), IsEmpty());
    EXPECT_FALSE(events->arrow(ActivitiesScene::kForward)->isVisible());

    // Covering the screen with an empty scene and uncovering it makes it enter again and ask for
    // the second answer. The steps of zero seconds let the director carry out each change of
    // scene.
    engine::Director::instance().pushScene(engine::Scene::create());
    engine::Director::instance().step(0);
    engine::Director::instance().popScene();
    engine::Director::instance().step(0);
    answered();
    EXPECT_NE(labelOf(*events, text(42120)), nullptr);
    EXPECT_THAT(titles(*events), IsEmpty());
}

}  // namespace
}  // namespace rpg::rewardstest
