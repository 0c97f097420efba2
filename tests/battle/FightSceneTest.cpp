#include <algorithm>

#include "BattleFixture.h"
#include "engine/render/SpriteFrameCache.h"

namespace rpg::battletest {

namespace {

const std::string kAda = fighter("1", "Ada", "m1", 1000, 1000, R"("2101","2102","2103")");
const std::string kBo = fighter("2", "Bo", "m1", 900, 900);
const std::string kCai = fighter("1", "Cai", "m2", 800, 1000, R"("2102")");
const std::string kDou = fighter("2", "Dou", "m2", 300, 300);

/// Two rounds: Ada beats Cai on points, then knocks Dou out.
///  1.4 s  Ada strikes: 100 to Cai (a cut), then a blank hit.        1.2 s of play
///  2.6 s  Cai's skill 2101: 350 to Ada (blocked), a miss on Cai.   last of round 1
///  5.2 s  round 2 walks in;  6.1 s  Ada strikes Dou down.           last of the battle
///  8.7 s  the result panel.
std::string twoRounds(int win = 1, const std::string& drop = R"({"oriexp":"120","silver":50,"iron":2,
                                                                 "matter1":"100001"})") {
    return storyAnswer(
        win, kAda + "," + kBo, kCai + "," + kDou,
        {round(kAda, kCai, {"1,1000,700,0,1|1|100^1|0|0,2,1", "0,700,650,2101,1|3|350^0|2|0,2.5,3"}),
         round(fighter("1", "Ada", "m1", 650, 1000, R"("2101","2102","2103")"), kDou, {"1,650,0,0,1|1|300,3,0"})},
        drop);
}

/// One round of one step.
std::string oneStep(const std::string& step, int win = 1, int lost = 0, const std::string& drop = "{}") {
    return storyAnswer(win, kAda, kCai, {round(kAda, kCai, {step})}, drop, lost);
}

bool hasFrame(const engine::Node& root, const std::string& frame) {
    const auto frames = BattleTest::framesOf(root);
    return std::ranges::find(frames, frame) != frames.end();
}

/// The number layers of the arena: the layers whose pictures are digits.
std::vector<engine::Node*> numbersOf(const FightViewLayer& view) {
    std::vector<engine::Node*> found;
    for (const auto& child : view.getChildren()) {
        const auto frames = BattleTest::framesOf(*child);
        if (!frames.empty() && frames.front().starts_with("IC_NUM")) found.push_back(child.get());
    }
    return found;
}

}  // namespace

TEST_F(BattleTest, StoryDuelPlaysThroughToTheStory) {
    FightScene* duel = show(twoRounds());
    ASSERT_NE(duel, nullptr);
    FightViewLayer& view = *duel->getFightView();
    PKUILayer& ui = *duel->getUI();

    // Walk-in: the round's fighters come from both ends to the meeting point, under the round banner.
    playTo(0.1F);
    ASSERT_NE(view.getLeft(), nullptr);
    ASSERT_NE(view.getRight(), nullptr);
    EXPECT_GT(view.getLeft()->getPositionX(), 500);
    EXPECT_LT(view.getLeft()->getPositionX(), 768);
    EXPECT_EQ(view.getRight()->getScaleX(), -1);
    EXPECT_TRUE(hasFrame(ui, "sc_number.png"));
    EXPECT_TRUE(hasFrame(ui, "sc_pk_number_1.png"));
    EXPECT_EQ(ui.getNameLabel(true)->getString(), "Lv10 Ada");
    EXPECT_EQ(ui.getNameLabel(false)->getString(), "Lv10 Cai");
    EXPECT_EQ(ui.getHpLabel(true)->getString(), "1000/1000");
    EXPECT_EQ(ui.getHpLabel(false)->getString(), "800/1000");
    EXPECT_EQ(ui.getSkillLabel(true)->getString(), "Whirl Lv3");
    EXPECT_EQ(ui.getSkillLabel(false)->getString(), "Palm Lv2");
    // Bo and Dou wait under the portraits.
    EXPECT_EQ(textsOf(*ui.getPortraitLayer(true)), (std::vector<std::string>{"Lv10", "Bo", "Palm Lv2", "Guard Lv1"}));
    playTo(1.0F);
    EXPECT_EQ(view.getLeft()->getPosition(), FightViewLayer::kMeetingPoint);
    EXPECT_EQ(view.getRight()->getPosition(), FightViewLayer::kMeetingPoint);

    // Every delay starts on the frame after the call-back that set it, so the times below allow a frame or two of
    // lag for each link of the chain that leads to them.

    // Ada's plain strike lands 0.4 s after it starts: a flash by Cai, who is thrown 100 / 1000 of 800 units.
    playTo(1.75F);
    EXPECT_FALSE(hasFrame(view, "PK_EFF_hurtnormal.png"));
    playTo(1.9F);
    EXPECT_TRUE(hasFrame(view, "PK_EFF_hurtnormal.png"));
    playTo(2.0F);
    EXPECT_EQ(view.getRight()->getPositionX(), 848);
    EXPECT_TRUE(numbersOf(view).empty());

    // Its first hit, 0.2 s after the impact: the cut, the digits 100 by Cai, his bar and figure.
    playTo(2.1F);
    EXPECT_TRUE(hasFrame(view, "cut_pk.png"));
    const auto numbers = numbersOf(view);
    ASSERT_EQ(numbers.size(), 1U);
    EXPECT_EQ(framesOf(*numbers[0]),
              (std::vector<std::string>{"IC_NUM_0.png", "IC_NUM_0.png", "IC_NUM_1.png", "IC_NUM_jian.png"}));
    EXPECT_EQ(numbers[0]->getPositionX(), 848 + 60);
    EXPECT_EQ(ui.getHpLabel(false)->getString(), "700/1000");
    EXPECT_EQ(ui.getHp(false), 700);

    // Ada closes in, and the camera brings Cai to the middle of the screen.
    playTo(2.6F);
    EXPECT_EQ(view.getLeft()->getPositionX(), 848);
    EXPECT_NEAR(view.getPositionX(), 512 - 848, 0.01);
    EXPECT_EQ(view.getPositionY(), 88);

    // Cai's skill: the dark backdrop and the flash at once, then its name, its buff on his side and its effect on
    // Ada, who is thrown back until the blow's hurt stops her where she is.
    playTo(2.7F);
    EXPECT_TRUE(hasFrame(view, "effct_skill.png"));
    EXPECT_TRUE(
        std::ranges::any_of(framesOf(view), [](const std::string& name) { return name.ends_with("black_bg.jpg"); }));
    playTo(3.35F);
    EXPECT_EQ(textsOf(*view.getEffectLayer()), std::vector<std::string>{"Whirl"});
    EXPECT_TRUE(hasFrame(view, "st1 (1).png") || hasFrame(view, "st1 (2).png"));
    EXPECT_EQ(ui.getBuffs(false), std::vector<std::string>{"7"});
    EXPECT_TRUE(ui.getBuffs(true).empty());
    EXPECT_EQ(textsOf(*ui.getBuffLayer()), std::vector<std::string>{"Rage"});
    playTo(3.55F);
    EXPECT_NEAR(ui.getGasBar(true)->getPercentage(), 2.5 * 99.9 / 8, 0.01);
    EXPECT_NEAR(ui.getGasBar(false)->getPercentage(), 3 * 99.9 / 8, 0.01);
    EXPECT_TRUE(hasFrame(view, "short_pk.png"));
    EXPECT_EQ(ui.getHpLabel(true)->getString(), "650/1000");
    EXPECT_TRUE(std::ranges::any_of(framesOf(ui), [](const std::string& name) {
        return name.ends_with("redmask.png");  // 350 is more than a quarter of Ada's 1000
    }));
    EXPECT_NEAR(view.getLeft()->getPositionX(), 848 - 280 * 0.2 / 0.35, 40);
    const float stopped = view.getLeft()->getPositionX();

    // The round's end: KO a second after its last step started, the next round 2.6 s after.
    EXPECT_FALSE(hasFrame(ui, "ko.png"));
    playTo(3.8F);
    EXPECT_TRUE(hasFrame(ui, "ko.png"));
    EXPECT_TRUE(hasFrame(view, "miss_pk.png"));
    EXPECT_EQ(view.getLeft()->getPositionX(), stopped);
    EXPECT_NEAR(view.getPositionX(), 512 - 848, 0.01);  // no closing-in, no camera move
    playTo(5.15F);
    EXPECT_EQ(ui.getNameLabel(false)->getString(), "Lv10 Cai");
    playTo(5.4F);
    EXPECT_EQ(ui.getNameLabel(false)->getString(), "Lv10 Dou");
    EXPECT_EQ(view.getPositionX(), -256);
    EXPECT_LT(view.getRight()->getPositionX(), 1036);
    EXPECT_EQ(ui.getHpLabel(true)->getString(), "650/1000");
    // Cai stands beaten under the waiting ones: none wait now, so the beaten sit 10 below the portrait.
    const auto right = textsOf(*ui.getPortraitLayer(false));
    EXPECT_NE(std::ranges::find(right, "Cai"), right.end());
    EXPECT_TRUE(hasFrame(*ui.getPortraitLayer(false), "pk_npcsmall_ng.png"));

    // Ada knocks Dou out: he falls at the stance change after his hurt.
    playTo(6.65F);
    EXPECT_TRUE(view.getRight()->isDying());
    EXPECT_FALSE(view.getRight()->isDead());
    playTo(7.35F);
    EXPECT_TRUE(view.getRight()->isDead());
    EXPECT_EQ(ui.getHpLabel(false)->getString(), "0/300");
    EXPECT_LE(view.getRight()->getPositionX(), 1500);

    // The result panel slides down 2.6 s after the battle's last step.
    PKFinalLayer& panel = *ui.getFinalLayer();
    playTo(8.65F);
    EXPECT_EQ(panel.getPositionY(), 576);
    playTo(9.2F);
    EXPECT_EQ(panel.getPosition(), (engine::Point{0, 0}));
    EXPECT_FALSE(ui.getSkipButton()->isVisible());
    EXPECT_EQ(textsOf(*panel.getLinesLayer()), (std::vector<std::string>{"Exp 120", "Silver 50", "Iron 2"}));
    std::vector<engine::Point> places;
    for (const auto* label : allOf<engine::Label>(*panel.getLinesLayer())) places.push_back(label->getPosition());
    EXPECT_EQ(places, (std::vector<engine::Point>{{216, 390}, {376, 390}, {536, 390}}));
    EXPECT_TRUE(hasFrame(*panel.getLinesLayer(), "pk_result_1.png"));
    EXPECT_EQ(textsOf(*panel.getItemsLayer()), std::vector<std::string>{"Jade Ring"});
    EXPECT_FALSE(panel.getEmptyLabel()->isVisible());
    EXPECT_EQ(dataManager().user->getSilver(), "300");  // the reward was merged when the answer came

    // Its exit goes on with the story and returns to the screen that started the battle.
    dataManager().canFight = false;
    tap(centreOf(*panel.getExitButton()));
    engine::Director::instance().step(kFrame);
    EXPECT_EQ(running(), town.get());
    EXPECT_EQ(storyProbe.storiesPlayed, 1);
    EXPECT_EQ(storyProbe.arrowsHidden, 0);
    EXPECT_TRUE(dataManager().canFight);
}

TEST_F(BattleTest, ARoundEndsOnItsLastStepsStartWhateverItsPlayTime) {
    // A skill step of three hits plays 2.0 s, yet the battle's end is counted from its start.
    FightScene* duel = show(oneStep("1,1000,500,2102,1|1|100^1|1|100^1|1|100,1,1"));
    ASSERT_NE(duel, nullptr);
    PKUILayer& ui = *duel->getUI();
    playTo(2.35F);
    EXPECT_FALSE(hasFrame(ui, "ko.png"));
    playTo(2.55F);
    EXPECT_TRUE(hasFrame(ui, "ko.png"));
    playTo(3.95F);
    EXPECT_EQ(ui.getFinalLayer()->getPositionY(), 576);
    EXPECT_EQ(ui.getFinalLayer()->numberOfRunningActions(), 0);
    playTo(4.2F);
    EXPECT_EQ(ui.getFinalLayer()->numberOfRunningActions(), 1);
    EXPECT_TRUE(ui.getFinalLayer()->getEmptyLabel()->isVisible());
}

TEST_F(BattleTest, TheExitOfAStoryBattleHandsALossToTheTutorial) {
    struct Case {
        int place;
        int win;
        int level;
        int step;
        int lostHint;
        int arrowsHidden;
        int storiesPlayed;
    };
    const Case cases[] = {
        {place::kStory, 4, 15, PKFinalLayer::kLostStepHigh, 7, 1, 0},
        {place::kStory, 5, 14, PKFinalLayer::kLostStepMiddle, 0, 1, 0},
        {place::kStory, 4, 12, PKFinalLayer::kLostStepMiddle, 0, 1, 0},
        {place::kStory, 4, 11, PKFinalLayer::kLostStepLow, 0, 1, 0},
        {place::kStory, 3, 15, Tutorial::kNoStep, 0, 0, 1},
        {place::kRanking, 4, 15, Tutorial::kNoStep, 0, 0, 0},
        {place::kTower, 2, 15, Tutorial::kNoStep, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.place) + " " + std::to_string(c.win) + " " + std::to_string(c.level));
        login(c.level);
        tutorialProbe.step = Tutorial::kNoStep;
        dataManager().lostHint = 0;
        storyProbe.arrowsHidden = storyProbe.storiesPlayed = 0;
        DuelOptions options = duels::kStoryBattle;
        options.place = c.place;
        FightScene* duel = show(oneStep("1,1000,700,0,1|1|100,0,0", c.win, 7), options);
        ASSERT_NE(duel, nullptr);
        playTo(5);
        tap(centreOf(*duel->getUI()->getFinalLayer()->getExitButton()));
        engine::Director::instance().step(kFrame);
        EXPECT_EQ(running(), town.get());
        EXPECT_EQ(tutorialProbe.step, c.step);
        EXPECT_EQ(dataManager().lostHint, c.lostHint);
        EXPECT_EQ(storyProbe.arrowsHidden, c.arrowsHidden);
        EXPECT_EQ(storyProbe.storiesPlayed, c.storiesPlayed);
    }
}

TEST_F(BattleTest, SkipShowsTheResultAndStopsThePlayback) {
    std::vector<std::string> steps;
    for (int i = 0; i < 12; ++i) steps.push_back("1,1000," + std::to_string(990 - 10 * i) + ",0,1|1|10,0,0");
    const std::string longBattle = storyAnswer(1, kAda, kCai, {round(kAda, kCai, steps)});

    FightScene* duel = show(longBattle);
    ASSERT_NE(duel, nullptr);
    PKUILayer& ui = *duel->getUI();
    engine::MenuItem& skip = *ui.getSkipButton();
    EXPECT_TRUE(skip.isVisible());
    playTo(9.9F);
    EXPECT_FALSE(skip.isEnabled());
    tap(centreOf(skip));
    EXPECT_EQ(ui.getFinalLayer()->getPositionY(), 576);
    playTo(10.1F);
    EXPECT_TRUE(skip.isEnabled());

    playTo(11);
    tap(centreOf(skip));
    EXPECT_FALSE(skip.isVisible());
    EXPECT_EQ(duel->numberOfRunningActions(), 0);
    const int hpAtSkip = ui.getHp(false);
    playTo(11.5F);
    EXPECT_EQ(ui.getFinalLayer()->getPosition(), (engine::Point{0, 0}));
    playTo(16);
    // The step under way may still land its hit; no later step starts.
    EXPECT_GE(ui.getHp(false), hpAtSkip - 10);
    EXPECT_GT(ui.getHp(false), 800 - 10 * 12);

    // At level 19 there is no button at any time.
    engine::Director::instance().popScene();
    engine::Director::instance().step(kFrame);
    login(19);
    FightScene* shorter = show(longBattle);
    ASSERT_NE(shorter, nullptr);
    playTo(11);
    EXPECT_FALSE(shorter->getUI()->getSkipButton()->isVisible());
}

TEST_F(BattleTest, AReportWithoutStepsGoesToTheResult) {
    // No rounds at all: the result after the opening delay.
    FightScene* duel = show(storyAnswer(1, kAda, kCai, {}, R"({"silver":"10"})"));
    ASSERT_NE(duel, nullptr);
    PKFinalLayer& panel = *duel->getUI()->getFinalLayer();
    playTo(1.35F);
    EXPECT_EQ(panel.numberOfRunningActions(), 0);
    playTo(1.9F);
    EXPECT_EQ(panel.getPosition(), (engine::Point{0, 0}));
    EXPECT_EQ(textsOf(*panel.getLinesLayer()), std::vector<std::string>{"Silver 10"});
    tap(centreOf(*panel.getExitButton()));
    engine::Director::instance().step(kFrame);
    EXPECT_EQ(running(), town.get());

    // An empty round is passed over: the next one walks in and plays.
    FightScene* skipping = show(
        storyAnswer(1, kAda + "," + kBo, kCai, {round(kAda, kCai, {}), round(kBo, kCai, {"1,900,700,0,1|1|100,0,0"})}));
    ASSERT_NE(skipping, nullptr);
    playTo(0.1F);
    EXPECT_EQ(skipping->getUI()->getNameLabel(true)->getString(), "Lv10 Bo");
    playTo(2.2F);
    EXPECT_EQ(skipping->getUI()->getHp(false), 700);
    playTo(4.6F);
    EXPECT_EQ(skipping->getUI()->getFinalLayer()->getPosition(), (engine::Point{0, 0}));
}

TEST_F(BattleTest, WhatTheTablesOrArtLackIsLeftOut) {
    // A fighter without a model, a skill without a row, one whose buff has no row and one whose effect has no
    // pictures, and items the table lacks.
    const std::string ghost = fighter("1", "Ghost", "zz", 500, 0, R"("9999","2105")");
    const std::string cai = fighter("1", "Cai", "m2", 800, 1000, R"("2104")");
    FightScene* duel = show(storyAnswer(4, ghost, cai,
                                        {round(ghost, cai,
                                               {"1,500,700,9999,1|1|100,1,1", "0,800,400,2104,1|1|100,1,1",
                                                "1,400,600,2105,1|1|100,1,1", "0,800,0,0,1|1|400,1,1"})},
                                        R"({"matter1":"555","matter2":"556"})"));
    ASSERT_NE(duel, nullptr);
    FightViewLayer& view = *duel->getFightView();
    PKUILayer& ui = *duel->getUI();
    ASSERT_NE(view.getLeft(), nullptr);
    EXPECT_EQ(view.getLeft()->getBody(), nullptr);
    EXPECT_EQ(ui.getSkillLabel(true)->getString(), "");

    playTo(3.5F);
    EXPECT_TRUE(view.getEffectLayer()->getChildren().empty());  // skill 9999 has no name to show
    playTo(5.5F);
    EXPECT_EQ(ui.getBuffs(false), std::vector<std::string>{"99"});
    EXPECT_TRUE(allOf<engine::Sprite>(*ui.getBuffLayer()).empty());
    // Full hit points of 0 throw nobody and fill no bar.
    EXPECT_EQ(ui.getHpBar(true)->getPercentage(), 0);
    playTo(14);
    PKFinalLayer& panel = *ui.getFinalLayer();
    EXPECT_EQ(panel.getPosition(), (engine::Point{0, 0}));
    EXPECT_TRUE(panel.getItemsLayer()->getChildren().empty());
    EXPECT_TRUE(panel.getEmptyLabel()->isVisible());
    EXPECT_TRUE(view.getLeft()->isDead());
}

TEST_F(BattleTest, AnswersDuringTheBattleGetTheirFirstLook) {
    FightScene* duel = show(oneStep("1,1000,700,0,1|1|100,0,0"));
    ASSERT_NE(duel, nullptr);
    ASSERT_TRUE(dataManager().callWait(Request::forPlayer("BoatService.getBoatInfo")));
    EXPECT_TRUE(dataManager().isWaiting());
    playTo(1);

    fake::ShownMessages shown;
    engine::Director::instance().deliverResponse(
        fake::answer(R"({"type":"getBoatInfo","info":{"silver":"40"}})", "type=BoatService.getBoatInfo&value=1001"));
    EXPECT_FALSE(dataManager().isWaiting());
    EXPECT_EQ(dataManager().user->getSilver(), "290");
    engine::Director::instance().deliverResponse(fake::answer(R"({"type":"getBoatInfo","notice":"40019"})"));
    EXPECT_EQ(shown.words, std::vector<std::string>{"40019"});
    EXPECT_EQ(running(), duel);
}

TEST_F(BattleTest, LeavingUnloadsOnlyTheSheetItLoaded) {
    auto& frames = engine::SpriteFrameCache::instance();
    const std::string sheet = art.root() + "ui/pk.plist";
    ASSERT_FALSE(frames.isSheetLoaded(sheet));
    FightScene* duel = show(storyAnswer(1, kAda, kCai, {}));
    ASSERT_NE(duel, nullptr);
    EXPECT_TRUE(frames.isSheetLoaded(sheet));
    playTo(2);
    tap(centreOf(*duel->getUI()->getFinalLayer()->getExitButton()));
    engine::Director::instance().step(kFrame);
    EXPECT_FALSE(frames.isSheetLoaded(sheet));
    EXPECT_TRUE(frames.spriteFrameByName("npc_shadow.png"));  // the start-up sheet's own

    // A screen beneath that holds the sheet, as the branch map does for its walkers, keeps it.
    ASSERT_TRUE(frames.addSpriteFramesWithFile(sheet));
    duel = show(storyAnswer(1, kAda, kCai, {}));
    ASSERT_NE(duel, nullptr);
    playTo(2);
    tap(centreOf(*duel->getUI()->getFinalLayer()->getExitButton()));
    engine::Director::instance().step(kFrame);
    EXPECT_EQ(running(), town.get());
    EXPECT_TRUE(frames.isSheetLoaded(sheet));
    EXPECT_TRUE(frames.spriteFrameByName("bg.png"));
    EXPECT_TRUE(PKNpcSprite::create());
}

TEST_F(BattleTest, ASecondDuelDuringTheOpeningLeavesTheFirstWhole) {
    const JsonReader first = JsonReader::parse(twoRounds());
    const JsonReader second = JsonReader::parse(
        storyAnswer(1, fighter("1", "Eve", "m2", 10, 10), kCai, {round(fighter("1", "Eve", "m2", 10, 10), kCai, {})}));
    ASSERT_TRUE(startDuel(first, duels::kStoryBattle));
    engine::Director::instance().step(0.3F);
    ASSERT_TRUE(startDuel(second, duels::kStoryBattle));
    for (int i = 0; i < 30; ++i) engine::Director::instance().step(kFrame);
    auto* duel = dynamic_cast<FightScene*>(running());
    ASSERT_NE(duel, nullptr);
    EXPECT_EQ(engine::Director::instance().sceneCount(), 2);
    EXPECT_EQ(duel->getUI()->getNameLabel(true)->getString(), "Lv10 Ada");
    clock = 0;
    playTo(2.1F);
    EXPECT_EQ(duel->getUI()->getHp(false), 700);
    playTo(9.2F);
    EXPECT_EQ(duel->getUI()->getFinalLayer()->getPosition(), (engine::Point{0, 0}));
}

TEST_F(BattleTest, AnAnswerThatDoesNotReadStartsNothing) {
    const JsonReader noWin = JsonReader::parse(R"({"type":"fightStory","pk":{"drop":{"silver":"99"},
        "left":[],"right":[],"reports":[]}})");
    EXPECT_FALSE(startDuel(noWin, duels::kStoryBattle));
    EXPECT_FALSE(noWin.ok());
    // A step that is not text drops the whole answer, its reward with it.
    std::string answer = storyAnswer(1, kAda, kCai, {round(kAda, kCai, {})}, R"({"silver":"99"})");
    answer.replace(answer.find(R"("pk":[])"), 7, R"("pk":[5])");
    const JsonReader badStep = JsonReader::parse(answer);
    EXPECT_FALSE(startDuel(badStep, duels::kStoryBattle));
    EXPECT_FALSE(badStep.ok());
    const JsonReader badDrop =
        JsonReader::parse(R"({"type":"pk","pk":{"win":1,"drop":7,"left":[],"right":[],"reports":[]}})");
    EXPECT_FALSE(startDuel(badDrop, duels::kRanking));
    for (int i = 0; i < 30; ++i) engine::Director::instance().step(kFrame);
    EXPECT_EQ(running(), town.get());
    EXPECT_EQ(dataManager().user->getSilver(), "250");
}

}  // namespace rpg::battletest
