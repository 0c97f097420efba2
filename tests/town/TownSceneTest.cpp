// The town scene and its map, driven by taps, stepped game time and answers as the HTTP client hands them over.

#include <gtest/gtest.h>

#include "../battle/BattleFixture.h"
#include "TownFixture.h"
#include "battle/FightScene.h"
#include "core/Screens.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Menu.h"
#include "ui/GuideTown.h"
#include "ui/GuideView.h"
#include "ui/Town.h"

namespace rpg::towntest {
namespace {

/// The story NPC button of a target id in the area's menu.
engine::Node* npcButton(NpcsPath& map, std::string_view id) {
    for (const auto& child : map.getNpcMenu()->getChildren())
        if (child->getName() == id) return child.get();
    return nullptr;
}

using TownScene = TownTest;

TEST_F(TownScene, BuildsTheStoryAreaWithItsArtPortalsAndNpcs) {
    enterTown();
    EXPECT_EQ(dataManager().sceneId, "10000");
    // Full mode: the other players are asked for and both background layers are drawn.
    EXPECT_TRUE(map->showsOthers());
    EXPECT_EQ(bodiesOf("LoginService.getUserRound"),
              (std::vector<std::string>{"type=LoginService.getUserRound&value=7001,10000"}));
    EXPECT_EQ(map->getFarLayer()->getChildren().size(), 1u);
    EXPECT_EQ(map->getMiddleLayer()->getChildren().size(), 2u);
    EXPECT_NE(map->getGroundLayer()->getChildByTag(1), nullptr);
    EXPECT_NE(map->getGroundLayer()->getChildByTag(2), nullptr);
    // "exit" and "mid" lead somewhere; "enter" and "extra" are 0.
    EXPECT_EQ(map->getPortalLayer()->getChildByTag(1), nullptr);
    ASSERT_NE(map->getPortalLayer()->getChildByTag(2), nullptr);
    EXPECT_EQ(map->getPortalLayer()->getChildByTag(2)->getPosition(), (engine::Point{2800, 20}));
    EXPECT_EQ(map->getPortalLayer()->getChildByTag(3)->getPosition(), (engine::Point{1400, 20}));
    EXPECT_EQ(map->getPortalLayer()->getChildByTag(4), nullptr);
    // Story 30002: Mo (always) and the bandit (this step only); the ghost's range has not come; "0" is no one.
    ASSERT_EQ(map->getNpcMenu()->getChildren().size(), 2u);
    auto* mo = npcButton(*map, "20001");
    ASSERT_NE(mo, nullptr);
    EXPECT_EQ(mo->getPosition(), (engine::Point{300, 160}));
    // The name stands top to bottom, a character a label.
    EXPECT_TRUE(showsText(*mo, "长"));
    EXPECT_TRUE(showsText(*mo, "莫"));
    EXPECT_TRUE(showsText(*npcButton(*map, "20002"), "B"));

    EXPECT_TRUE(hero->isVisible());
    EXPECT_TRUE(map->isControllable());
    EXPECT_EQ(display->values, 1);
    EXPECT_EQ(display->levels, 1);
    // The fade of the area switch starts opaque and clears.
    ASSERT_EQ(scene->getFadeLayer()->getChildren().size(), 1u);
    wait(1);
    EXPECT_EQ(scene->getFadeLayer()->getChildren().front()->getOpacity(), 0);
    // The one-second tick.
    const int ticks = display->ticks;
    wait(3);
    EXPECT_EQ(display->ticks - ticks, 3);
}

TEST_F(TownScene, TapsWalkTheHeroAndTheCameraFollows) {
    enterTown();
    tap(1000, 300);  // above the walk band: clamped to 160
    EXPECT_TRUE(hero->isMoving());
    wait(4);
    EXPECT_EQ(hero->getPosition(), (engine::Point{1000, 160}));
    EXPECT_FALSE(hero->isMoving());
    EXPECT_FLOAT_EQ(map->getPositionX(), 512 - 1000);
    EXPECT_FLOAT_EQ(map->getMiddleLayer()->getPositionX(), (1000 - 512) * 0.44f);
    EXPECT_FLOAT_EQ(map->getFarLayer()->getPositionX(), (1000 - 512) * 0.86f);
    // The hero marker rides over his head.
    EXPECT_EQ(map->getTrail()->getPosition(), (engine::Point{1000, 260}));

    // Taps in the display's band do not walk him.
    tap(700, 461);
    EXPECT_FALSE(hero->isMoving());
    tap(700, 460);
    EXPECT_TRUE(hero->isMoving());
}

TEST_F(TownScene, WalkingToTheStoryNpcAsksForItsBattle) {
    enterTown();
    auto* bandit = npcButton(*map, "20002");
    ASSERT_NE(bandit, nullptr);
    // From 80 away, which the stop would not accept, the press walks him up to 64 first.
    hero->setPosition(820, 150);
    tap(900, 250);
    EXPECT_TRUE(hero->isMoving());
    EXPECT_TRUE(bodiesOf("StoryService.fightStory").empty());
    wait(1);
    EXPECT_EQ(hero->getPosition(), (engine::Point{836, 150}));
    EXPECT_EQ(bodiesOf("StoryService.fightStory"),
              (std::vector<std::string>{"type=StoryService.fightStory&value=7001,20002"}));

    // The battle's answer: the player's values, his new story step and, two seconds later, the chat notice.
    answer(R"({"type":"fightStory","ck":{"power":"55","level":"4","physical":"18","exp":"120"},"call":1,)"
           R"("id":"30003"})",
           bodiesOf("StoryService.fightStory").front());
    const auto& player = *dataManager().user;
    EXPECT_EQ(player.getPower(), "55");
    EXPECT_EQ(player.getLevel(), 4);
    EXPECT_EQ(player.getPhysical(), "18");
    EXPECT_EQ(player.getExp(), 120);
    EXPECT_EQ(player.getStory(), "30003");
    EXPECT_TRUE(GuideView::getInstance()->getContinue());
    // The notice names the target of the step that was fought.
    EXPECT_EQ(scene->getCallLine(), "0-,2^Hero beat Bandit!^0\n");
    EXPECT_TRUE(dataManager().canFight);
}

TEST_F(TownScene, AnNpcWhoIsNotTheStorysNextSaysNotNow) {
    enterTown();
    fake::ShownMessages shown;
    tap(300, 250);  // Mo, left of the hero
    wait(2);
    EXPECT_EQ(hero->getPosition(), (engine::Point{364, 150}));
    EXPECT_EQ(shown.words, (std::vector<std::string>{"40478"}));
    EXPECT_TRUE(bodiesOf("StoryService.fightStory").empty());

    // Pressed again from where he stands: at once, no walk.
    tap(300, 250);
    EXPECT_FALSE(hero->isMoving());
    EXPECT_EQ(shown.words.size(), 2u);
}

TEST_F(TownScene, APortalSwitchesAreasAndTheHeroStepsOutOfTheWayBack) {
    enterTown();
    tap(1000, 100);
    wait(4);
    ASSERT_EQ(hero->getPosition(), (engine::Point{1000, 100}));
    // The mid portal, 1400 to 1592 of the layer, now on screen.
    tap(1450 + map->getPositionX(), 100);
    wait(4);
    EXPECT_EQ(dataManager().sceneId, "10300");
    EXPECT_EQ(bodiesOf("LoginService.getUserRound").back(), "type=LoginService.getUserRound&value=7001,10300");
    // The room's exit leads back: he stands in it and the camera is there at once.
    EXPECT_EQ(hero->getPosition(), (engine::Point{2800, 100}));
    EXPECT_FLOAT_EQ(map->getPositionX(), 512 - 2800);
    EXPECT_EQ(map->getNpcMenu()->getChildren().size(), 0u);

    // Back through it: a stop at 140 or higher never enters.
    tap(2900 + map->getPositionX(), 140);
    wait(2);
    EXPECT_EQ(dataManager().sceneId, "10300");
    tap(2900 + map->getPositionX(), 139);
    wait(2);
    EXPECT_EQ(dataManager().sceneId, "10000");
    EXPECT_EQ(hero->getPosition(), (engine::Point{1400, 139}));
}

TEST_F(TownScene, TheWorldMapStartsAnAutoWalkAcrossAreas) {
    enterTown();
    ASSERT_TRUE(pushScreen(ScreenId::World));
    director().applyPendingSwitch();
    auto* world = director().getRunningScene();
    ASSERT_NE(world, scene.get());
    tap(540 + 60, 387 + 20);  // the town of 20000
    director().applyPendingSwitch();
    EXPECT_EQ(director().getRunningScene(), scene.get());
    EXPECT_TRUE(dataManager().autoWalking);
    EXPECT_TRUE(map->getPathingMark()->isVisible());
    EXPECT_FALSE(map->getRingEffect()->isVisible());

    // Three portals: 10000, 11000 and 12000 out through "exit", then the last leg.
    wait(60);
    EXPECT_EQ(dataManager().sceneId, "20000");
    EXPECT_EQ(
        bodiesOf("LoginService.getUserRound"),
        (std::vector<std::string>{
            "type=LoginService.getUserRound&value=7001,10000", "type=LoginService.getUserRound&value=7001,11000",
            "type=LoginService.getUserRound&value=7001,12000", "type=LoginService.getUserRound&value=7001,20000"}));
    EXPECT_EQ(hero->getPosition(), (engine::Point{930, 100}));
    // No NPC there: the walk stays on until the player taps.
    EXPECT_TRUE(dataManager().autoWalking);
    EXPECT_TRUE(map->getPathingMark()->isVisible());
    tap(500, 100);
    EXPECT_FALSE(dataManager().autoWalking);
    EXPECT_FALSE(map->getPathingMark()->isVisible());
}

TEST_F(TownScene, AnAutoWalkThatEndsAtAStoryNpcOnlyStopsThere) {
    enterTown("30003");
    map->switchSence("10000");
    scene->runTo(dataManager().getConfig(Table::Story, "30003"));
    EXPECT_EQ(display->tasks, (std::vector<std::string>{"30003"}));
    EXPECT_EQ(map->getTargetScene(), 11000);
    wait(40);
    EXPECT_EQ(dataManager().sceneId, "11000");
    EXPECT_EQ(hero->getPosition(), (engine::Point{1800, 150}));
    EXPECT_FALSE(dataManager().autoWalking);
    EXPECT_FALSE(map->getPathingMark()->isVisible());
    EXPECT_TRUE(bodiesOf("StoryService.fightStory").empty());
}

TEST_F(TownScene, OtherPlayersComeWanderAndLeave) {
    enterTown();
    answer(R"({"type":"getUserRound","user":[{"id":"21","name":"Lan","mid":"1001","level":"25"},)"
           R"({"id":"22","name":"Bo","mid":"1001","level":"61","car":"3101"}]})");
    ASSERT_EQ(others().size(), 2u);
    EXPECT_EQ(named("Bo")->getSpeed(), 300);
    EXPECT_TRUE(named("Bo")->hasCar());
    EXPECT_FALSE(named("Lan")->hasCar());
    EXPECT_TRUE(named("Lan")->isWandering());

    // A push: one comes in at the left; a descriptor with too few fields is no one.
    map->changeNpc("23|1001|30|0|Kai", true);
    map->changeNpc("24|1001|30|0", true);
    ASSERT_EQ(others().size(), 3u);
    NpcSprite* kai = named("Kai");
    ASSERT_NE(kai, nullptr);
    EXPECT_EQ(kai->getPosition(), (engine::Point{50, 30}));
    EXPECT_EQ(kai->getRecord().getName(), "Kai");

    // Another player's leave never takes the hero, even with his id.
    map->changeNpc("7001|1001|3|0|Hero", false);
    EXPECT_FALSE(hero->isLeaving());

    kai->stopAllActions();
    kai->setPosition(600, 60);
    map->changeNpc("23|1001|30|0|Kai", false);
    EXPECT_TRUE(kai->isLeaving());
    wait(15);
    EXPECT_EQ(kai->getPosition(), (engine::Point{2860, 30}));
    EXPECT_FALSE(kai->isVisible());
    EXPECT_EQ(others().size(), 3u);

    // Hidden, he takes no taps: the hero walks there instead.
    for (const char* name : {"Lan", "Bo"}) {
        named(name)->stopAllActions();
        named(name)->setPosition(3000, 30);
    }
    kai->setPosition(600, 60);
    tap(600, 120);
    EXPECT_EQ(map->getSelected(), nullptr);
    EXPECT_TRUE(hero->isMoving());

    // The next area starts without them.
    map->switchSence("11000");
    EXPECT_TRUE(others().empty());
}

TEST_F(TownScene, TheNewestStandsInFrontAndEqualHeightsKeepTheirOrder) {
    enterTown();
    map->changeNpc("31|1001|5|0|A", true);
    map->changeNpc("32|1001|5|0|B", true);
    for (auto* character : others()) character->stopAllActions();
    others()[0]->setPosition(300, 100);
    others()[1]->setPosition(400, 100);
    hero->setPosition(500, 20);
    wait(0.1f);
    const auto& order = map->getCharacterLayer()->getChildren();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[2].get(), hero);  // lowest, drawn last
    EXPECT_EQ(static_cast<NpcSprite*>(order[0].get())->getRecord().getName(), "A");
}

TEST_F(TownScene, AnotherPlayersButtonsAreaSwitchClosesThem) {
    enterTown();
    map->changeNpc("23|1001|30|0|Kai", true);
    NpcSprite* kai = others().front();
    kai->stopAllActions();
    kai->setPosition(600, 60);
    tap(600, 120);
    EXPECT_EQ(map->getSelected(), kai);
    EXPECT_FALSE(hero->isMoving());
    EXPECT_FALSE(kai->getToolsLayer()->getChildren().empty());
    map->switchSence("11000");
    EXPECT_EQ(map->getSelected(), nullptr);
    tap(600, 120);  // nothing left to close
    EXPECT_TRUE(hero->isMoving());
}

TEST_F(TownScene, AnswersThatChangeTheDisplayAndTheSession) {
    enterTown();
    struct Case {
        const char* body;
        int count;
        bool available;
    };
    const Case online[] = {
        {R"({"type":"onlinePrise","seat":"8"})", 8, true},
        {R"({"type":"onlinePrise","seat":"9","rcvTime":600})", 9, false},
        {R"({"type":"onlinePrise","seat":-1})", -1, true},
        {R"({"type":"onlinePrise"})", -1, true},
    };
    for (const auto& c : online) {
        answer(c.body);
        EXPECT_EQ(display->count, c.count) << c.body;
        EXPECT_EQ(display->available, c.available) << c.body;
    }
    EXPECT_EQ(display->rcvTime, 600);
    answer(R"({"type":"onlinePrise","gmid":"90001"})");
    EXPECT_NE(display->panel->getChildByTag(110), nullptr);
    answer(R"({"type":"onlinePrise","gmid":"99999"})");  // no such reward: the icons stay
    EXPECT_NE(display->panel->getChildByTag(110), nullptr);
    answer(R"({"type":"onlinePrise","seat":{}})");  // of the wrong kind: dropped whole
    EXPECT_EQ(display->count, -1);

    dataManager().fubenId = "5";
    answer(R"({"type":"deleteFuben","id":"7001"})");  // without "exit": nothing
    EXPECT_EQ(dataManager().fubenId, "5");
    answer(R"({"type":"deleteFuben","id":"7001","exit":0})");
    EXPECT_EQ(dataManager().fubenId, "0");

    answer(R"({"type":"getGoldNumber","gold":345})");
    EXPECT_EQ(dataManager().user->getGold(), "345");

    const int values = display->values;
    answer(R"({"type":"getFight"})");
    answer(R"({"type":"refresh"})");
    EXPECT_EQ(display->values, values + 2);

    answer(R"({"type":"finish"})");
    answer(R"({"type":"getGift"})");
    EXPECT_EQ(display->zhixian, (std::vector<int>{0, -1}));
    answer(R"({"type":"getHighGift"})");
    EXPECT_EQ(display->highGifts, 1);

    // A story id of "0" leaves the story; a call of 0 sends no line.
    answer(R"({"type":"fightStory","id":"0","call":0})");
    EXPECT_EQ(dataManager().user->getStory(), "30002");
    EXPECT_EQ(scene->getCallLine(), "");
    answer(R"({"type":"meetPk","call":2})");
    EXPECT_EQ(scene->getCallLine(), "0-,2^Hero fell to Bandit.^0\n");
}

TEST_F(TownScene, ReturningFromAPushedScreenRefreshesTheDisplay) {
    enterTown();
    EXPECT_EQ(display->values, 1);  // the build's own; the first entry came before it
    director().pushScene(engine::Scene::create());
    director().applyPendingSwitch();
    const int ticks = display->ticks;
    wait(3);
    EXPECT_EQ(display->ticks, ticks);  // the tick stands still under a pushed screen
    director().popScene();
    director().applyPendingSwitch();
    EXPECT_EQ(display->values, 2);
    EXPECT_EQ(display->levels, 2);
}

TEST_F(TownScene, OnlyTheOpeningKeepsANewHeroAway) {
    enterTown("30001", 1, "0");
    EXPECT_FALSE(map->isControllable());
    EXPECT_FALSE(hero->isVisible());
    tap(800, 100);
    EXPECT_FALSE(hero->isMoving());
    map->addFirstTalk();  // the entrance has no animation here, so he shows at once
    EXPECT_TRUE(map->isControllable());
    EXPECT_TRUE(hero->isVisible());
    EXPECT_TRUE(showsText(*map->getTalkLayer(), "Talk to me!"));
}

TEST_F(TownScene, ANewPlayerPastTheFirstStepCanMove) {
    enterTown("30002", 1, "0");
    EXPECT_TRUE(map->isControllable());
    tap(800, 100);
    EXPECT_TRUE(hero->isMoving());
}

TEST_F(TownScene, TheStoryGuideLocksTheMapAndTheDisplay) {
    enterTown();
    scene->lockMouse(true, true);
    EXPECT_FALSE(map->isTouchEnabled());
    EXPECT_FALSE(display->isTouchEnabled());
    EXPECT_FALSE(display->isVisible());
    tap(800, 100);
    EXPECT_FALSE(hero->isMoving());
    scene->lockMouse(false, false);
    EXPECT_TRUE(map->isTouchEnabled());
    EXPECT_FALSE(display->isVisible());
}

TEST_F(TownScene, WithoutADisplayTheTownStillWorks) {
    TownDisplay::setMaker({});
    enterTown();
    EXPECT_EQ(TownDisplay::getInstance(), nullptr);
    EXPECT_TRUE(map->isTouchEnabled());
    answer(R"({"type":"onlinePrise","seat":"8","gmid":"90001"})");
    tap(800, 100);
    EXPECT_TRUE(hero->isMoving());
}

TEST_F(TownScene, AMissingTableFailsTheTown) {
    std::filesystem::remove(folder.file("config/buff.txt"));
    const auto reader = JsonReader::parse(R"({"name":"Hero","mid":"1001","level":"3","story":"30002"})");
    dataManager().user = VUser::init(reader, dataManager().tables);
    EXPECT_EQ(GameScene::create(), nullptr);
}

}  // namespace
}  // namespace rpg::towntest

namespace rpg::towntest {
namespace {

TEST_F(TownScene, ATownDuelAnswerPlaysItsBattleOverTheTown) {
    enterTown();
    // The battle's own sheet, as the duel's tests draw it.
    std::vector<Frame> battleFrames;
    for (const auto& frame : battletest::battleFrames())
        battleFrames.push_back(
            {frame.name, {static_cast<float>(frame.width), static_cast<float>(frame.height)}, frame.color});
    writeSheet(folder, "ui/pk.plist", battleFrames);
    std::vector<Frame> shared;
    for (const auto& frame : battletest::startFrames())
        shared.push_back(
            {frame.name, {static_cast<float>(frame.width), static_cast<float>(frame.height)}, frame.color});
    writeSheet(folder, "ui/ui.plist", shared);
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(folder.file("ui/ui.plist"));
    const std::string side =
        R"({"id":"1","name":"Hero","iconId":"42001","level":"3","position":"1","hp":100,"hp_all":100,"skill":[]})";
    const std::string silver = dataManager().user->getSilver();
    // The check is the player before the battle; the reward adds to it, and its "exp" is the new total.
    answer(R"({"type":"meetPk","call":1,"ck":{"power":"40","level":"3","physical":"9","exp":"77"},)"
           R"("pk":{"win":1,"drop":{"silver":"7","power":30,"exp":190},"left":[)" +
           side + R"(],"right":[)" + side + R"(],"reports":[]}})");
    const auto& player = *dataManager().user;
    EXPECT_EQ(player.getPower(), "70");
    EXPECT_EQ(player.getExp(), 190);
    EXPECT_EQ(player.getPhysical(), "9");
    EXPECT_EQ(engine::toInt64(player.getSilver()), engine::toInt64(silver) + 7);
    wait(2);
    auto* battle = dynamic_cast<FightScene*>(director().getRunningScene());
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->getReport()->getPlace(), 6);
    // The chat notice waits for the town to show again.
    EXPECT_EQ(scene->getCallLine(), "0-,2^Hero beat Bandit!^0\n");
}

}  // namespace
}  // namespace rpg::towntest

namespace rpg::towntest {
namespace {

TEST_F(TownScene, AnAreaWithoutItsArtIsNotEntered) {
    write("config/scene.txt", std::string(kScenes) + "area^13000^Bare^9^20001^0^0^0^0\n");
    enterTown();
    dataManager().loadConfig(Table::Scene);
    map->switchSence("13000");
    // The sheet "scene/SC_9.plist" does not exist: the area stays as it was.
    EXPECT_EQ(dataManager().sceneId, "10000");
    EXPECT_NE(map->getPortalLayer()->getChildByTag(2), nullptr);
    EXPECT_EQ(map->getNpcMenu()->getChildren().size(), 2u);
    map->switchSence("99999");  // no such area
    EXPECT_EQ(dataManager().sceneId, "10000");
}

TEST_F(TownScene, ASlowDeviceDrawsOnlyTheGroundAndAsksForNoOne) {
    director().setFixedFrameTime(1.f / 15);
    enterTown();
    EXPECT_FALSE(map->showsOthers());
    EXPECT_TRUE(bodiesOf("LoginService.getUserRound").empty());
    EXPECT_TRUE(map->getFarLayer()->getChildren().empty());
    EXPECT_TRUE(map->getMiddleLayer()->getChildren().empty());
    EXPECT_NE(map->getGroundLayer()->getChildByTag(1), nullptr);
    EXPECT_EQ(dataManager().sceneId, "10000");
}

TEST_F(TownScene, WhatTheDialogsAndTheGuideAskOfTheTown) {
    enterTown();
    // A new mount rebuilds the hero and ends his walk.
    tap(900, 100);
    ASSERT_TRUE(hero->isMoving());
    dataManager().user->setCar("3101");
    town().updateHero();
    EXPECT_FALSE(hero->isMoving());
    EXPECT_TRUE(hero->hasCar());
    EXPECT_EQ(hero->getSpeed(), 300);

    town().setMapTouchEnabled(false);
    EXPECT_FALSE(map->isTouchEnabled());
    town().setMapTouchEnabled(true);

    // The branch screen's booked runs reach the display's timer.
    town().setZhixian(2700);
    ASSERT_FALSE(display->zhixian.empty());
    EXPECT_EQ(display->zhixian.back(), 2700);

    // A story NPC drops in from above.
    guideTown().comeIn("20003");
    auto* chief = npcButton(*map, "20003");
    ASSERT_NE(chief, nullptr);
    EXPECT_EQ(chief->getPosition(), (engine::Point{1800, 700}));
    wait(0.6f);
    EXPECT_EQ(chief->getPosition(), (engine::Point{1800, 160}));
    EXPECT_EQ(guideTown().mapLayer(), map);

    // The level-up flourish plays once over the hero and goes.
    const auto children = map->getChildren().size();
    map->runLevelEffect();
    EXPECT_EQ(map->getChildren().size(), children + 1);
    frames(1);  // no animation in this pack: gone at once
    EXPECT_EQ(map->getChildren().size(), children);
}

TEST_F(TownScene, AnswersBeforeTheTownIsBuiltWaitForNothing) {
    const auto reader = JsonReader::parse(R"({"name":"Hero","id":"7001","mid":"1001","level":"3","story":"30002"})");
    dataManager().user = VUser::init(reader, dataManager().tables);
    scene = GameScene::create();
    ASSERT_TRUE(scene);
    show(scene);
    ASSERT_FALSE(scene->isRendered());
    answer(R"({"type":"getUserRound","user":[{"id":"21","name":"Lan","mid":"1001","level":"25"}]})");
    answer(R"({"type":"onlinePrise","seat":"3","gmid":"90001","info":{"silver":"5"}})");
    answer(R"({"type":"finish","info":{}})");
    answer(R"({"type":"playStory","id":"30003"})");
    EXPECT_EQ(dataManager().user->getStory(), "30003");
    play(0.1f);
    EXPECT_TRUE(scene->isRendered());
    ASSERT_NE(NpcsPath::getInstance(), nullptr);
}

}  // namespace
}  // namespace rpg::towntest

namespace rpg::towntest {
namespace {

TEST_F(TownScene, AtTheFirstFightAnAutoWalkShowsTheSecondHintAndAWalkAsksTheGuide) {
    enterTown("30002");
    map->runTo(10000, 900, 150);
    wait(3);
    EXPECT_EQ(hero->getPosition(), (engine::Point{900, 150}));
    EXPECT_FALSE(dataManager().autoWalking);
    EXPECT_TRUE(showsText(*map->getTalkLayer(), "Talk to me!"));
    EXPECT_TRUE(bodiesOf("StoryService.fightStory").empty());
    // Walked there by hand, the same stop asks the guide, which sends the battle.
    tap(900 + map->getPositionX(), 250);
    EXPECT_TRUE(map->getTalkLayer()->getChildren().empty());
    EXPECT_EQ(bodiesOf("StoryService.fightStory").size(), 1u);
}

TEST_F(TownScene, TheWorldMapIsNotOpenedWithoutItsPicture) {
    enterTown();
    std::filesystem::remove(folder.file("ui/map.jpg"));
    EXPECT_FALSE(pushScreen(ScreenId::World));
    director().applyPendingSwitch();
    EXPECT_EQ(director().getRunningScene(), scene.get());
}

}  // namespace
}  // namespace rpg::towntest
