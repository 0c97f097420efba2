/*
 * Plays a team fight from a JSON answer and checks, at chosen moments, where the fighters stand,
 * how their hit points and bars fall, and when the result comes down. A test builds the answer,
 * copies the coming random draws where it needs them, enters the fight and then moves the clock on
 * with playTo. The draws set the meeting spots and the number of blows, so the expected times and
 * hurts are worked out from them instead of being fixed. Later tests cover faulty answers, answers
 * arriving mid-fight, the back key, leaving the fight, and fights using the sample server and the
 * art pack.
 */
#include <algorithm>
#include <map>
#include <random>

#include "FubenFixture.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteFrameCache.h"
#include "sample/server/Battle.h"
#include "support/PackContents.h"
#include "ui/DialogViewLayer.h"

namespace rpg::battletest {

namespace {

// Each of these is the JSON text of one fighter, ready to be put into a team list. The ids tie a
// fighter to the exchanges, which name their two sides by id.
const std::string kAda = npc("1", "m1", "Ada");
const std::string kBo = npc("2", "m1", "Bo", 9);
const std::string kCai = npc("11", "m2", "Cai");
const std::string kDou = npc("12", "m2", "Dou");

/// The fighters of the field, in the order they were placed.
std::vector<FbNpcSprite*> fightersOf(const FubenFightScene& fight) {
    // A child of another type would stay in the list as a null entry, so the size still counts
    // every child of the fighters layer.
    std::vector<FbNpcSprite*> found;
    for (const auto& child : fight.getFighters()->getChildren())
        found.push_back(dynamic_cast<FbNpcSprite*>(child.get()));
    return found;
}

// Seconds a step lasts: the exchange with the most blows decides, at 1.8 s a blow plus 0.6 s. With
// exchanges of 2 and 3 blows that is 3 * 1.8 + 0.6 = 6.0 s. An empty list gives 0.6.
float longestOf(const std::vector<Draw>& draws) {
    int blows = 0;
    for (const auto& draw : draws) blows = std::max(blows, draw.blows);
    return static_cast<float>(blows) * 1.8F + 0.6F;
}

// One unit of slack on each axis, since the fight moves in frames and a sampled position need not
// fall exactly on the computed path.
void expectNear(engine::Point actual, engine::Point expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1) << what;
    EXPECT_NEAR(actual.y, expected.y, 1) << what;
}

TEST_F(FubenTest, BothTeamsStandInColumnsFacingEachOther) {
    const std::string answer =
        fubenAnswer({kAda, kBo, npc("3", "m1", "Chen"), npc("4", "m2", "Dai")}, {kCai, kDou}, {});
    FubenFightScene* fight = enter(answer);
    ASSERT_NE(fight, nullptr);
    const auto fighters = fightersOf(*fight);
    ASSERT_EQ(fighters.size(), 6U);
    // Left column at x 124, right at x 900, both filled downwards from y 220 in rows of 60. The
    // fourth fighter therefore stands at 220 - 3 * 60 = 40.
    const engine::Point places[] = {{124, 220}, {124, 160}, {124, 100}, {124, 40}, {900, 220}, {900, 160}};
    const char* ids[] = {"1", "2", "3", "4", "11", "12"};
    for (std::size_t i = 0; i < fighters.size(); ++i) {
        EXPECT_EQ(fighters[i]->getPosition(), places[i]) << i;
        EXPECT_EQ(fighters[i]->getID(), ids[i]);
        EXPECT_EQ(fighters[i]->isLeft(), i < 4);
        // The negative scale mirrors the right team's art, so that one drawing serves both sides.
        EXPECT_EQ(fighters[i]->getBody()->getScaleX(), i < 4 ? 0.6F : -0.6F);
    }
    EXPECT_EQ(textsOf(*fighters[1]), (std::vector<std::string>{"Lv9", "Bo"}));
    // Until the last step is over the result waits at y 576; the other tests tell by this position
    // whether it has come down.
    EXPECT_EQ(fight->getResult()->getPosition(), (engine::Point{0, 576}));
}

// Two steps. In the first, Ada meets Cai and knocks him out while Bo meets Dou; in the second Ada meets Dou and
// knocks her out. The spots and the blows are the fight's own draws, predicted from a copy of its random source.
TEST_F(FubenTest, EachExchangeMeetsAtItsSpotAndTradesItsBlows) {
    // The numbers of an exchange are the hit points of left and right before it, their full
    // values, and what is left to each after it. Ada starts at 800 of 1000 and keeps 500, so she
    // loses 300; Cai loses all his 1000.
    const std::string answer =
        fubenAnswer({kAda, kBo}, {kCai, kDou},
                    {{{"1", "11", 800, 1000, 1000, 1000, 500, 0}, {"2", "12", 600, 900, 600, 1200, 600, 300}},
                     {{"1", "12", 500, 300, 1000, 1200, 450, 0}}},
                    1, R"({"oriexp":"120","silver":"50"})");
    // Must come before enter: entering already makes the first step's draws, and a copy taken
    // afterwards would predict the wrong ones.
    const auto first = nextDraws({0, 1});
    FubenFightScene* fight = enter(answer);
    ASSERT_NE(fight, nullptr);
    FbNpcSprite* ada = fight->findFighter("1");
    FbNpcSprite* bo = fight->findFighter("2");
    FbNpcSprite* cai = fight->findFighter("11");
    FbNpcSprite* dou = fight->findFighter("12");
    ASSERT_TRUE(ada && bo && cai && dou);
    const float longest = longestOf(first);
    EXPECT_FLOAT_EQ(fight->getLongest(), longest);

    // Everybody walks towards the pair's spot; the left fighter stops 30 to its left, the right one 60 to its right.
    playTo(0.6F);
    // A full bar is 99.9 wide and shows hit points over the full value: 800 / 1000 * 99.9 = 79.92
    // for Ada, and 900 / 1200 * 99.9 = 74.925 for Dou.
    EXPECT_NEAR(barOf(*ada), 79.92F, 0.01);
    EXPECT_NEAR(barOf(*cai), 99.9F, 0.01);
    EXPECT_NEAR(barOf(*dou), 74.925F, 0.01);
    playTo(1.6F);
    expectNear(ada->getPosition(), walked({124, 220}, meeting(first[0], true), 1.6F), "Ada");
    expectNear(cai->getPosition(), walked({900, 220}, meeting(first[0], false), 1.6F), "Cai");
    expectNear(bo->getPosition(), walked({124, 160}, meeting(first[1], true), 1.6F), "Bo");
    expectNear(dou->getPosition(), walked({900, 160}, meeting(first[1], false), 1.6F), "Dou");

    // The right fighters are hurt first, at 2.0 s, each hurt an equal share of their loss and one.
    playTo(1.95F);
    // Sampled just before and just after 2.0 s, so that a hurt falling early or late fails one of
    // the two checks.
    EXPECT_EQ(cai->getHpNow(), 1000);
    playTo(2.05F);
    // The division drops the remainder before one is added. With 3 blows Cai loses 1000 / 3 + 1 =
    // 334 and stands at 666.
    EXPECT_EQ(cai->getHpNow(), 1000 - (1000 / first[0].blows + 1));
    EXPECT_EQ(dou->getHpNow(), 900 - (600 / first[1].blows + 1));
    EXPECT_EQ(ada->getHpNow(), 800);
    playTo(2.95F);
    // By now exactly one hurt has reached Ada; with 3 blows it is 300 / 3 + 1 = 101, leaving 699.
    EXPECT_EQ(ada->getHpNow(), 800 - (300 / first[0].blows + 1));

    // The second step begins once the longest exchange of the first is over: Dou takes its values.
    playTo(longest - 0.1F);
    // The added one makes the hurts sum to more than the loss. With 3 blows Dou has lost 3 * 201 =
    // 603 and stands at 297, not at the 300 the report leaves her.
    EXPECT_LT(dou->getHpNow(), 300);
    // The second walk starts where the first exchange left the two, not from their places in the
    // columns, so the positions are kept just before the step changes.
    const engine::Point adaFrom = ada->getPosition();
    const engine::Point douFrom = dou->getPosition();
    // Taken in the last tenth of a second of the first step: its own draws are already used up,
    // and those of the second are still to come.
    const auto second = nextDraws({0});
    playTo(longest + 0.05F);
    // The values of the new exchange replace the running count, so the overshoot of one step isn't
    // carried into the next.
    EXPECT_EQ(dou->getHpNow(), 300);
    EXPECT_EQ(ada->getHpNow(), 500);
    EXPECT_FLOAT_EQ(fight->getLongest(), longestOf(second));
    playTo(longest + 1.6F);
    expectNear(ada->getPosition(), walked(adaFrom, meeting(second[0], true), 1.6F), "Ada, second step");
    expectNear(dou->getPosition(), walked(douFrom, meeting(second[0], false), 1.6F), "Dou, second step");

    // After the last step the result comes down, one second after its longest exchange, in 0.3 s.
    const float end = longest + longestOf(second);
    playTo(end + 0.95F);
    EXPECT_EQ(fight->getResult()->getPosition(), (engine::Point{0, 576}));
    playTo(end + 1.35F);
    EXPECT_EQ(fight->getResult()->getPosition(), (engine::Point{0, 0}));
    // Cai and Dou, out of hit points, have left the field.
    EXPECT_EQ(fight->findFighter("11"), nullptr);
    EXPECT_EQ(fight->findFighter("12"), nullptr);
    // Ada's last hurt falls after the step's end and still plays: her bar ends where her hurts leave her.
    playTo(end + 2);
    // Ada loses 50 in the second step. With 3 blows a hurt is 50 / 3 + 1 = 17, so she ends at 500
    // - 51 = 449.
    const int adaEnd = 500 - second[0].blows * (50 / second[0].blows + 1);
    EXPECT_EQ(ada->getHpNow(), adaEnd);
    EXPECT_NEAR(barOf(*ada), static_cast<float>(adaEnd) * 99.9F / 1000, 0.01);
    // Bo lost nothing: 1 a hurt, one hurt after each of his blows and the one more.
    EXPECT_EQ(bo->getHpNow(), 600 - (first[1].blows + 1));
    EXPECT_EQ(textsOf(*fight->getResult()->getLinesLayer()), (std::vector<std::string>{"Exp 120", "Silver 50"}));
    // The player starts with 250 silver, and the drop adds 50.
    EXPECT_EQ(dataManager().user->getSilver(), "300");
}

// With no step to wait for, the one second before the result counts from the start of the fight,
// so it is down at 1.3 s.
TEST_F(FubenTest, AReportWithoutStepsGoesToTheResult) {
    FubenFightScene* fight = enter(fubenAnswer({kAda}, {kCai}, {}, 0));
    ASSERT_NE(fight, nullptr);
    playTo(0.95F);
    EXPECT_EQ(fight->getResult()->getPosition(), (engine::Point{0, 576}));
    playTo(1.35F);
    EXPECT_EQ(fight->getResult()->getPosition(), (engine::Point{0, 0}));
    EXPECT_EQ(framesOf(*fight->getResult()->getLinesLayer()), std::vector<std::string>{"pk_result_5.png"});

    // A step without exchanges passes at once to the next.
    fight = enter(fubenAnswer({kAda}, {kCai}, {{}, {{"1", "11", 100, 100, 100, 100, 100, 50}}}));
    ASSERT_NE(fight, nullptr);
    playTo(0.2F);
    // The empty first step takes no time at all: were it given even the 0.6 s that longestOf
    // yields for no exchanges, Ada would still be in her place at 0.2 s.
    EXPECT_NE(fight->findFighter("1")->getPosition(), (engine::Point{124, 220}));
}

TEST_F(FubenTest, WhatTheTeamsOrArtLackIsLeftOut) {
    // Exchange 0 names a left fighter nobody is; exchange 1 a right one. A model without art stands as a shadow.
    const std::string answer =
        fubenAnswer({kAda}, {npc("11", "nomodel", "Ghost")},
                    {{{"9", "11", 100, 100, 100, 100, 0, 40}, {"1", "99", 100, 100, 100, 100, 60, 0}}}, 1,
                    R"({"matter1":"555","matter2":"100001"})");
    // Both exchanges are predicted although each lacks a fighter, and the end of the step is
    // reckoned from the two together.
    const auto draws = nextDraws({0, 1});
    FubenFightScene* fight = enter(answer);
    ASSERT_NE(fight, nullptr);
    FbNpcSprite* ghost = fight->findFighter("11");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->getBody(), nullptr);
    playTo(2.05F);
    // An absent opponent doesn't spare the other side: the ghost loses 100 - 40 = 60 in shares,
    // with 3 blows 60 / 3 + 1 = 21 at a time.
    EXPECT_EQ(ghost->getHpNow(), 100 - (60 / draws[0].blows + 1));
    const float end = longestOf(draws);
    playTo(end + 1.35F);
    EXPECT_EQ(fight->getResult()->getPosition(), (engine::Point{0, 0}));
    // The first item id yields no entry, and this doesn't keep the second from being shown.
    EXPECT_EQ(textsOf(*fight->getResult()->getItemsLayer()), std::vector<std::string>{"Jade Ring"});
}

// A fault in one fighter rejects both teams and the drop with them, so that no half-filled field
// and no silver come from a bad answer.
TEST_F(FubenTest, AMalformedFighterDropsTheWholeAnswer) {
    const std::string good = R"({"id":"1","mid":"m1","level":"3","name":"Ada"})";
    const struct {
        const char* what;
        std::string left;
    } cases[] = {
        {"a level as a number", R"([{"id":"1","mid":"m1","level":3,"name":"Ada"}])"},
        {"no name", R"([)" + good + R"(,{"id":"2","mid":"m1","level":"3"}])"},
        {"a team that is no list", good},
    };
    for (const auto& [what, left] : cases) {
        SCOPED_TRACE(what);
        const JsonReader answer = JsonReader::parse(R"({"type":"getFubenReport","left":)" + left + R"(,"right":[)" +
                                                    kCai + R"(],"pk":[],"drop":{"silver":"50"}})");
        auto fight = FubenFightScene::create();
        ASSERT_TRUE(fight);
        EXPECT_FALSE(fight->setNpcs(answer.member("left"), answer.member("right")));
        // The failed read is remembered by the answer itself, even though setNpcs was only handed
        // members of it.
        EXPECT_FALSE(answer.ok());
        EXPECT_TRUE(fight->getFighters()->getChildren().empty());
        EXPECT_FALSE(buildFubenReport(answer, dataManager().user.get()));
        // Still the starting 250: the 50 silver of the drop must not be credited.
        EXPECT_EQ(dataManager().user->getSilver(), "250");
    }
}

TEST_F(FubenTest, AnswersDuringTheFightGetTheirFirstLook) {
    FubenFightScene* fight = enter(fubenAnswer({kAda}, {kCai}, {{{"1", "11", 100, 100, 100, 100, 90, 10}}}));
    ASSERT_NE(fight, nullptr);
    // Puts the game into its waiting state, which the first answer below has to end while the
    // fight is on screen.
    ASSERT_TRUE(dataManager().callWait(Request::forPlayer("BoatService.getBoatInfo")));
    playTo(1);
    fake::ShownMessages shown;
    engine::Director::instance().deliverResponse(
        fake::answer(R"({"type":"getBoatInfo","info":{"silver":"40"}})", "type=BoatService.getBoatInfo&value=1001"));
    EXPECT_FALSE(dataManager().isWaiting());
    // 250 at the start and 40 from the answer; the fight's own report carried no drop.
    EXPECT_EQ(dataManager().user->getSilver(), "290");
    engine::Director::instance().deliverResponse(fake::answer(R"({"type":"getFubenReport","msg":"40019"})"));
    EXPECT_EQ(shown.words, std::vector<std::string>{"40019"});
    // A second report that holds only a message shows it and leaves the running fight in place,
    // without opening another.
    EXPECT_EQ(running(), fight);
    EXPECT_TRUE(BattleScene::isRunning());
}

TEST_F(FubenTest, TheBackKeyAsksToQuitOverTheRunningFight) {
    FubenFightScene* fight = enter(fubenAnswer({kAda}, {kCai}, {{{"1", "11", 100, 100, 100, 100, 90, 10}}}));
    ASSERT_NE(fight, nullptr);
    playTo(1);
    engine::handleBackKey();
    const auto boxes = allOf<DialogViewLayer>(*fight);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0]->getType(), DialogViewLayer::Quit);
    EXPECT_EQ(textsOf(*boxes[0]).front(), "Leave the game now?");
}

// A report as the sample server writes it, played to its end: whoever it leaves at 0 HP has left the field.
TEST_F(FubenTest, AReportOfTheSampleServerPlaysToItsEnd) {
    std::string error;
    const auto tables = server::Tables::load(support::resourceFolder() + "/", error);
    if (!tables) GTEST_SKIP() << "no sample pack: " << error;
    server::Answer made("getFubenReport");
    // A fixed seed, so that repeated runs start from the same random state.
    std::mt19937 random(5);
    server::dungeonFight({server::foe(*tables, "40001", 30, "a1"), server::foe(*tables, "41001", 28, "a2")},
                         {server::foe(*tables, "42004", 3, "b1"), server::foe(*tables, "42007", 3, "b2"),
                          server::foe(*tables, "42010", 2, "b3")},
                         random, made.out());
    const std::string text = made.text();

    const JsonReader answer = JsonReader::parse(text);
    std::map<std::string, int> rest;
    const JsonReader steps = answer.requiredArray("pk");
    ASSERT_GT(steps.size(), 0U);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        for (std::size_t j = 0; j < steps[i].size(); ++j) {
            // Later exchanges overwrite earlier ones, so each id ends up with what its last
            // exchange left it. A fighter who met nobody has no entry.
            rest[steps[i][j].requiredText("left")] = steps[i][j].requiredInt("leftRest");
            rest[steps[i][j].requiredText("right")] = steps[i][j].requiredInt("rightRest");
        }
    }
    // Checked after the loops because a failed required read is recorded in the reader; this one
    // check covers all the reads above.
    ASSERT_TRUE(answer.ok()) << answer.error();
    // Without a fallen fighter the last loop would never test that anyone leaves the field.
    ASSERT_TRUE(std::ranges::any_of(rest, [](const auto& fighter) { return fighter.second <= 0; }));

    FubenFightScene* fight = enter(text);
    ASSERT_NE(fight, nullptr);
    // A step lasts at most 13.2 s, that is 7 blows: 7 * 1.8 + 0.6. One turn for each step and one
    // for the result is therefore enough, and the bound keeps a fight that never ends from hanging
    // the test.
    for (std::size_t i = 0; i < steps.size() + 1 && fight->getResult()->getPositionY() > 0; ++i) playTo(clock + 13.2F);
    playTo(clock + 2);
    EXPECT_EQ(fight->getResult()->getPosition(), (engine::Point{0, 0}));
    for (const auto& [id, hp] : rest) EXPECT_EQ(fight->findFighter(id) != nullptr, hp > 0) << id << " at " << hp;
}

TEST_F(FubenTest, TheExitReturnsBeneathTheLobbyAndUnloadsOnlyTheSheetItLoaded) {
    auto& frames = engine::SpriteFrameCache::instance();
    const std::string sheet = art.root() + "ui/pk.plist";
    // The sheet has to be absent at first, otherwise the fight would not be the one that loaded it
    // and the unloading below would prove nothing.
    ASSERT_FALSE(frames.isSheetLoaded(sheet));
    FubenFightScene* fight = enter(fubenAnswer({kAda}, {kCai}, {}));
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(engine::Director::instance().sceneCount(), 2);
    EXPECT_TRUE(frames.isSheetLoaded(sheet));
    // Without steps the result has landed at 1.3 s, so its exit button is in place for the tap.
    playTo(1.4F);
    tap(centreOf(*fight->getResult()->getExitButton()));
    // The change of scene shows only after the director's next step, not right after the tap.
    engine::Director::instance().step(kFrame);
    EXPECT_EQ(running(), town.get());
    EXPECT_FALSE(frames.isSheetLoaded(sheet));
    // A frame the lobby still needs survives the exit.
    EXPECT_TRUE(frames.spriteFrameByName("npc_shadow.png"));

    // A screen beneath that holds the sheet keeps it.
    ASSERT_TRUE(frames.addSpriteFramesWithFile(sheet));
    fight = enter(fubenAnswer({kAda}, {kCai}, {}));
    ASSERT_NE(fight, nullptr);
    playTo(1.4F);
    tap(centreOf(*fight->getResult()->getExitButton()));
    engine::Director::instance().step(kFrame);
    EXPECT_EQ(running(), town.get());
    EXPECT_TRUE(frames.spriteFrameByName("fb_blood_bar.jpg"));
}

}  // namespace

}  // namespace rpg::battletest

namespace rpg::battletest {

namespace {

// Checks that the pack holds the frames, texts and files named here, then plays a fight with them
// and takes a picture in the middle and one at the end.
TEST_F(FubenTest, MidBattleWithThePacksArt) {
    const auto& contents = support::PackContents::generated();
    if (contents.empty()) GTEST_SKIP() << "no sample pack in " << support::resourceFolder();
    EXPECT_TRUE(contents.hasFile("ui/fb_bg.jpg"));
    for (const char* frame :
         {"fb_blood_bg.jpg", "fb_blood_bar.jpg", "IC_NUM_0.png", "IC_NUM_9.png", "IC_NUM_jian.png", "pk_final_bg.png",
          "PK_btn_finalexit_normal.png", "PK_btn_finalexit_over.png", "pk_result_2.png", "pk_result_5.png"})
        EXPECT_EQ(contents.sheetOf(frame), "ui/pk.plist") << frame;
    EXPECT_TRUE(contents.hasFrame("npc_shadow.png"));
    for (int text : {40014, 40019, 40020, 40047}) EXPECT_TRUE(contents.hasText(text)) << text;

    const std::string pack = support::resourceFolder() + "/";
    auto& frames = engine::SpriteFrameCache::instance();
    // Empties the cache before the roots change, so that frames loaded earlier from the fixture's
    // art can't stand in for those of the pack.
    frames.clear();
    dataManager().setResRoot(pack);
    engine::setResourceRoot(pack);
    ASSERT_TRUE(dataManager().loadConfig(Table::Text));
    ASSERT_TRUE(dataManager().loadConfig(Table::Matter));
    ASSERT_TRUE(frames.addSpriteFramesWithFile(pack + "ui/ui.plist"));

    const std::string answer = fubenAnswer(
        {npc("1", "40001", "Li"), npc("2", "40002", "Mei", 11), npc("3", "40003", "Shan", 10)},
        {npc("11", "42004", "Tiger", 14), npc("12", "42007", "Shade", 13), npc("13", "42010", "Iron Fist", 15)},
        {{{"1", "11", 900, 1400, 1000, 1400, 700, 600},
          {"2", "12", 800, 900, 800, 900, 500, 300},
          {"3", "13", 1200, 1500, 1200, 1500, 900, 0}},
         {{"1", "12", 700, 300, 1000, 900, 600, 0}, {"2", "11", 500, 600, 800, 1400, 200, 100}}},
        1, R"({"oriexp":"240","power":"12","silver":"180","matter1":"800001","matter2":"800002"})");
    // Pairs may share a spot; for the picture, a source that sends the three to three.
    for (std::uint64_t seed = 1;; ++seed) {
        // nextDraws works on a copy, so the shared source still stands at the start of this seed
        // when the loop ends. Nothing may draw between here and enter, or the fight would get
        // other spots than those checked.
        engine::Random::shared().reseed(seed);
        const auto draws = nextDraws({0, 1, 2});
        if (draws[0].spot != draws[1].spot && draws[1].spot != draws[2].spot && draws[0].spot != draws[2].spot) break;
    }
    FubenFightScene* fight = enter(answer);
    ASSERT_NE(fight, nullptr);
    // Just after the first hurts at 2.0 s, when the pairs have met.
    playTo(2.1F);
    const auto middle = shoot("fuben-fight");
    // Without a picture the test ends here as skipped, and the checks below don't run.
    if (!middle) GTEST_SKIP() << "no GL context";
    for (const char* id : {"1", "2", "3", "11", "12", "13"}) ASSERT_NE(fight->findFighter(id), nullptr) << id;

    // At most 2 * 13.2 + 1.3 = 27.7 s, so 30 leaves some time to spare.
    playTo(30);  // two steps of at most 13.2 s, then the result
    EXPECT_EQ(fight->getResult()->getPosition(), (engine::Point{0, 0}));
    shoot("fuben-result");
}

}  // namespace

}  // namespace rpg::battletest
