// The lottery wheel opened by its id over a stand-in town, against the sample server in the process or a server that
// answers what the test gives it.

#include <cmath>

#include <gmock/gmock.h>

#include "RewardsFixture.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/Sprite.h"
#include "rewards/LotteryRules.h"
#include "rewards/LotteryScene.h"
#include "ui/DialogViewLayer.h"

namespace rpg::rewardstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

TEST(LotteryRules, ThePointerStopsInsideTheDrawnSector) {
    const struct {
        float rotation;
        int seat, turns, spread;
        int degrees;
    } cases[] = {
        {0, 1, 1, 0, 362},
        {700, 3, 2, 5, 819},       // 108 lies behind 340: one more turn
        {340, 10, 1, 31, 377},     // 360 is not behind 340
        {1080.9f, 5, 3, 0, 1226},  // whole degrees count
    };
    for (const auto& one : cases) {
        // The target is the sector's start plus 2 plus the spread. From 700 (340 within the turn)
        // to seat 3 with spread 5 it is 72 + 2 + 5 = 79. Then 79 - 340 + 2 * 360 = 459, and the
        // extra turn makes 819.
        const int degrees = lottery::spinDegrees(one.rotation, one.seat, one.turns, one.spread);
        EXPECT_EQ(degrees, one.degrees) << one.rotation << " to " << one.seat;
        // The start is cut to whole degrees, as in the fourth case: 1080.9 counts as 1080, and
        // 1080 + 1226 = 2306 stops at 146, inside seat 5.
        const int stop = (static_cast<int>(one.rotation) + degrees) % 360;
        // The margins keep the pointer off the lines between sectors. Spreads of 0 to 31 fill
        // exactly this range: seat 10 with spread 31 stops at 324 + 33 = 357.
        EXPECT_GE(stop, 36 * (one.seat - 1) + 2);
        EXPECT_LE(stop, 36 * (one.seat - 1) + 33);
    }
    // Two turns more take one second more, half a second for each turn.
    EXPECT_FLOAT_EQ(lottery::spinSeconds(1), 0.75f);
    EXPECT_FLOAT_EQ(lottery::spinSeconds(3), 1.75f);
    // Up to ten prizes keep the long pause; the eleventh switches to the short one.
    EXPECT_FLOAT_EQ(lottery::prizePause(10), 0.2f);
    EXPECT_FLOAT_EQ(lottery::prizePause(11), 0.05f);
    // Seats run from 1 to 10, ten sectors of 36 degrees, so both neighbours of that range are
    // refused.
    EXPECT_FALSE(lottery::isSector(0));
    EXPECT_FALSE(lottery::isSector(11));
}

class LotterySceneTest : public RewardsTest {
protected:
    // A constructor cannot return a value, so gtest's ASSERT macros do not compile here and EXPECT
    // reports a failed load.
    LotterySceneTest() { EXPECT_TRUE(dataManager().loadConfig(Table::Stone)); }

    LotteryScene* openLottery() {
        auto* lottery = open<LotteryScene>(ScreenId::Lottery);
        EXPECT_NE(lottery, nullptr);
        answered();
        return lottery;
    }

    // Reads the server's own figure, not the client's copy, so a test can tell a real payment from
    // one that was merely displayed.
    std::int64_t serverGold() {
        return onServerRead([](server::Player& p) { return p.gold; });
    }

    /// Confirms the open dialog.
    void confirm(LotteryScene& lottery) {
        // Exactly one dialog must be open, or the button found next could belong to another. A
        // failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_THAT(allOf<DialogViewLayer>(lottery), SizeIs(1));
        tap(*buttonOf(lottery, "btn_uisure_normal.png"));
        answered();
    }

    /// Game time, a frame at a time, until the first spin of the pointer has ended and the lamps are still again.
    void spinOut(LotteryScene& lottery) {
        // At most 90 frames, three seconds of game time. The loop stops on the first frame without
        // a running action, so the prizes have barely begun to fly when it returns.
        for (int frame = 0; frame < 90 && lottery.pointer()->numberOfRunningActions() > 0; ++frame) advance(1.0f / 30);
        ASSERT_EQ(lottery.pointer()->numberOfRunningActions(), 0);
        ASSERT_TRUE(lottery.lights()->isVisible());
    }
    /// The gold that the prizes of the draw just answered hold.
    static std::int64_t prizeGold(const LotteryScene& lottery) {
        // Sum this before the prizes fly: each one leaves drops() as it goes, and a later call
        // would miss its gold.
        std::int64_t gold = 0;
        for (const auto& drop : lottery.drops()) gold += dataManager().getConfig(Table::Drop, drop).integer("gold");
        return gold;
    }

    static std::int64_t silverOf() { return engine::toInt64(dataManager().user->getSilver()); }
    static std::string freeSpins(int n) { return text(40368) + std::to_string(n) + text(42050); }
    static std::string drew(int n) { return text(40371) + std::to_string(n) + text(42050); }
};

TEST_F(LotterySceneTest, ASpinTurnsThePointerAndThePrizeFliesOut) {
    serve(60);
    login();
    LotteryScene* lottery = openLottery();
    ASSERT_NE(lottery, nullptr);
    EXPECT_EQ(lottery->count(), 3);
    EXPECT_EQ(lottery->countLabel()->getString(), freeSpins(3));
    EXPECT_TRUE(lottery->todayPage()->isVisible());
    EXPECT_FALSE(lottery->yesterdayPage()->isVisible());
    EXPECT_THAT(missingResources(), IsEmpty());
    const std::int64_t gold = serverGold();
    const std::int64_t silver = silverOf();

    tap(*lottery->startButton());
    EXPECT_FALSE(lottery->startButton()->isEnabled());
    EXPECT_TRUE(lottery->blinkLights()->isVisible());
    EXPECT_FALSE(lottery->lights()->isVisible());
    // After this pause the button is usable again and the free spin is already counted off, both
    // before the server's answer is taken in.
    advance(0.55f);
    EXPECT_TRUE(lottery->startButton()->isEnabled());
    EXPECT_EQ(lottery->countLabel()->getString(), freeSpins(2));
    answered();
    ASSERT_THAT(lottery->drops(), SizeIs(1));
    // Copied, because the list is empty by the time the reward is looked up.
    const std::string prize = lottery->drops().front();
    EXPECT_GT(lottery->pointer()->numberOfRunningActions(), 0);
    advance(0.5f);
    shoot("lottery-spin");
    spinOut(*lottery);
    EXPECT_TRUE(lottery->lights()->isVisible());
    EXPECT_FALSE(lottery->blinkLights()->isVisible());
    ASSERT_THAT(lottery->dropLayer()->getChildren(), SizeIs(1));
    advance(0.5f);
    EXPECT_THAT(lottery->drops(), IsEmpty());
    EXPECT_THAT(lottery->dropLayer()->getChildren(), IsEmpty());

    // The free spin cost nothing, its prize is the player's on both sides, and the day's list names him.
    const Row reward = dataManager().getConfig(Table::Drop, prize);
    // The gold changes by the prize alone. A charge for the free spin would show here as a
    // difference.
    EXPECT_EQ(serverGold(), gold + reward.integer("gold"));
    EXPECT_EQ(silverOf(), silver + reward.integer("silver"));
    EXPECT_EQ(onServerRead([](server::Player& p) { return p.silver; }), silverOf());
    EXPECT_NE(labelOf(*lottery->todayPage(), "Hero"), nullptr);
    EXPECT_NE(labelOf(*lottery->todayPage(), drew(1)), nullptr);
    EXPECT_EQ(lottery->count(), 2);
}

TEST_F(LotterySceneTest, TenAndAHundredDrawsAreBoughtAfterAskingAndParadeTheirPrizes) {
    serve(60);
    login();
    LotteryScene* lottery = openLottery();
    ASSERT_NE(lottery, nullptr);
    const std::int64_t gold = serverGold();

    tap(*buttonOf(*lottery, "btn_pan10_normal.png"));
    EXPECT_FALSE(lottery->blinkLights()->isVisible()) << "the lamps do not change";
    confirm(*lottery);
    ASSERT_THAT(lottery->drops(), SizeIs(10));
    // Ten draws cost 90 and a hundred cost 800. The prizes' own gold comes back on top, so it has
    // to be part of the expected sum.
    const std::int64_t afterTen = gold - 90 + prizeGold(*lottery);
    EXPECT_EQ(serverGold(), afterTen);
    spinOut(*lottery);
    // One prize at a time, a fifth of a second apart (and the flight, and the frame on which the next one starts),
    // from the last of the answer to the first.
    EXPECT_THAT(lottery->dropLayer()->getChildren(), SizeIs(1));
    // Each prize is given 0.45 seconds: the 0.2 pause and the rest for flight and frame. Three of
    // them leave 10 - 3 = 7.
    advance(0.45f * 3);
    EXPECT_THAT(lottery->drops(), SizeIs(7));

    // A hundred draws: the new draw ends the parade that runs, and its prizes hurry.
    tap(*buttonOf(*lottery, "btn_pan100_normal.png"));
    confirm(*lottery);
    ASSERT_THAT(lottery->drops(), SizeIs(100));
    EXPECT_EQ(serverGold(), afterTen - 800 + prizeGold(*lottery));
    // Seven prizes of the first draw were still waiting. The new draw must clear both the list and
    // the sprites in flight, or old prizes would mix with the hundred.
    EXPECT_THAT(lottery->dropLayer()->getChildren(), IsEmpty());
    spinOut(*lottery);
    // With the short pause 0.3 seconds a prize are enough, 0.15 less than before, just as 0.05 is
    // less than 0.2. Eight prizes leave 92.
    advance(0.3f * 8);
    EXPECT_THAT(lottery->drops(), SizeIs(92));
    shoot("lottery-hundred");
    // The pause was chosen as the spin ended: the last ten of a hundred hurry as the first ninety did.
    for (int frame = 0; frame < 40 * 30 && lottery->drops().size() > 10; ++frame) advance(1.0f / 30);
    ASSERT_THAT(lottery->drops(), SizeIs(10));
    // Three seconds clear ten prizes at the fast pace. At 0.45 seconds each, six would have gone
    // by then.
    advance(0.3f * 10);
    EXPECT_THAT(lottery->drops(), IsEmpty());
    // The day's line adds up both purchases, 10 + 100.
    EXPECT_NE(labelOf(*lottery->todayPage(), drew(110)), nullptr);
    EXPECT_EQ(engine::toInt64(dataManager().user->getGold()), serverGold());
}

TEST_F(LotterySceneTest, APointerStopsInTheAnsweredSectorAndASeatOffTheWheelTurnsNothing) {
    serveAnswers();
    answers->answer("ChoujiangService.getZpInfo", {R"({"type":"getZpInfo","count":0})"});
    answers->answer("ChoujiangService.oneGuess",
                    {R"({"type":"oneGuess","drops":[{"seat":3,"drop":"259702","dropinfo":{"silver":2000}}]})",
                     R"({"type":"oneGuess","drops":[{"seat":11,"drop":"259702"}]})"});
    LotteryScene* lottery = openLottery();
    ASSERT_NE(lottery, nullptr);
    // No free spin left: the spin asks all the same, and the line stays.
    const std::string line = lottery->countLabel()->getString();
    tap(*lottery->startButton());
    advance(0.55f);
    // With no free spin left the line must not count down below zero.
    EXPECT_EQ(lottery->countLabel()->getString(), line);
    answered();
    EXPECT_EQ(silverOf(), 3000);
    spinOut(*lottery);
    const int stop = static_cast<int>(lottery->pointer()->getRotation()) % 360;
    // Seat 3 starts at 72 degrees, so with the margins the stop lies from 74 to 105.
    EXPECT_GE(stop, 74);
    EXPECT_LE(stop, 105);
    advance(0.5f);

    tap(*lottery->startButton());
    advance(0.55f);
    answered();
    // The second answer names seat 11, past the last sector. The pointer neither starts turning
    // nor loses the place where it stopped.
    EXPECT_EQ(lottery->pointer()->numberOfRunningActions(), 0);
    EXPECT_EQ(static_cast<int>(lottery->pointer()->getRotation()) % 360, stop);
    // One request on entering and one after each of the two draws, including the draw whose seat
    // was refused.
    EXPECT_THAT(requestsOf("ChoujiangService.getZpInfo"), SizeIs(3)) << "the lists follow every draw";
}

TEST_F(LotterySceneTest, YesterdaysOwnLineClaimsItsGiftOnce) {
    serveAnswers();
    answers->answer("ChoujiangService.getZpInfo",
                    {R"({"type":"getZpInfo","today":[{"name":"Kai","count":"9"}],"old":[
              {"name":"Kai","count":"30","cdrop":"1","seat":"1"},
              {"name":"Hero","count":"20","cdrop":"2","seat":"2"},
              {"count":"5"}],"count":3})",
                     R"({"type":"getZpInfo","old":[{"name":"Hero","count":"20","cdrop":"0","seat":"2"},
              {"name":"Mei","count":"1","cdrop":"0","seat":"9"}]})",
                     R"({"type":"getZpInfo","today":[],"old":[{"name":"Hero","count":"1"}]})"});
    answers->answer("ChoujiangService.getYesterdayGift",
                    {R"({"type":"getYesterdayGift","info":{"matter1":"1011","matter3":"1021"}})"});
    LotteryScene* lottery = openLottery();
    ASSERT_NE(lottery, nullptr);
    tap(*buttonOf(*lottery, "btn_panyesterday_normal.png"));
    ASSERT_TRUE(lottery->yesterdayPage()->isVisible());
    EXPECT_FALSE(lottery->todayPage()->isVisible());
    EXPECT_NE(labelOf(*lottery->todayPage(), "Kai"), nullptr);

    // The list holds its claim buttons in the order of the answer's rows, so index 1 is the
    // player's own line.
    const auto claims = allOf<engine::MenuItemImage>(*lottery->yesterdayList());
    ASSERT_THAT(claims, SizeIs(3));
    EXPECT_FALSE(claims[0]->isEnabled()) << "another player's line";
    EXPECT_TRUE(claims[1]->isEnabled());
    EXPECT_FALSE(claims[2]->isEnabled()) << "a line without a name";
    // The labels for claimed gifts carry the tags 1 to 5, one for each seat on the page. A row's
    // seat chooses the label.
    const auto claimedShown = [&] {
        std::vector<int> shown;
        for (int tag = 1; tag <= 5; ++tag)
            if (lottery->yesterdayPage()->getChildByTag(tag)->isVisible()) shown.push_back(tag);
        return shown;
    };
    EXPECT_THAT(claimedShown(), IsEmpty());
    shoot("lottery-yesterday");

    tap(*claims[1]);
    // The button goes and the label comes at the tap, before the claim has been answered.
    EXPECT_FALSE(claims[1]->isVisible());
    EXPECT_THAT(claimedShown(), ElementsAre(2));
    advance(0.2f);  // the answer before it
    answered();
    // The answer has matter1 and matter3 but no matter2. The line joins the two that are there and
    // leaves no gap for the missing one.
    const std::string gift =
        text(40384) + " " + text(40062) + text(40026) + " Ruby 1 " + text(40062) + text(40026) + " Jade 1";
    ASSERT_NE(labelOf(*lottery, gift), nullptr) << "the stones' line floats up";
    advance(2);
    EXPECT_EQ(labelOf(*lottery, gift), nullptr) << "and goes";

    // Entered again: the claimed line shows its label, and a seat off the page shows none. A row with a name but no
    // gift state drops the whole answer.
    for (int entry = 0; entry < 2; ++entry) {
        engine::Director::instance().pushScene(engine::Scene::create());
        engine::Director::instance().step(0);
        engine::Director::instance().popScene();
        engine::Director::instance().step(0);
        answered();
        // On the first re-entry the player's row has cdrop "0" with seat 2, so label 2 shows. The
        // other row's seat 9 matches no label.
        EXPECT_THAT(claimedShown(), ElementsAre(2));
        const auto again = allOf<engine::MenuItemImage>(*lottery->yesterdayList());
        // Two rows come from the second answer. The third answer, with its single row, is dropped,
        // so the same two are still there on the second pass.
        ASSERT_THAT(again, SizeIs(2));
        EXPECT_FALSE(again[0]->isEnabled());
        // The second answer has no list for today, and the third's empty one is dropped with the
        // rest, so the first answer's entry stays.
        EXPECT_NE(labelOf(*lottery->todayPage(), "Kai"), nullptr);
    }
}

TEST_F(LotterySceneTest, TheNextDayYesterdaysDrawsListTheFreeSpinsComeBackAndTheGiftIsTaken) {
    serve(60);
    login();
    LotteryScene* lottery = openLottery();
    ASSERT_NE(lottery, nullptr);
    // A free spin and a hundred draws put him first among yesterday's players by the next day.
    tap(*lottery->startButton());
    advance(0.55f);
    answered();
    spinOut(*lottery);
    tap(*buttonOf(*lottery, "btn_pan100_normal.png"));
    confirm(*lottery);
    // The hundred draws were bought and use up no free spin; just the single spin counts.
    EXPECT_EQ(lottery->count(), 2);

    // Moving the clock one day on turns today's draws into yesterday's. The screen sees it when it
    // enters again and asks the server.
    clock += 24 * 3600;
    engine::Director::instance().pushScene(engine::Scene::create());
    engine::Director::instance().step(0);
    engine::Director::instance().popScene();
    engine::Director::instance().step(0);
    answered();
    EXPECT_EQ(lottery->count(), 3);
    EXPECT_EQ(labelOf(*lottery->todayPage(), "Hero"), nullptr) << "today has no draws of his yet";
    ASSERT_NE(labelOf(*lottery->yesterdayList(), "Hero"), nullptr);
    EXPECT_NE(labelOf(*lottery->yesterdayList(), drew(101)), nullptr);
    // The player's line is found by its enabled button and not by its place, since the list can
    // name other players too.
    engine::MenuItemImage* mine = nullptr;
    for (auto* claim : allOf<engine::MenuItemImage>(*lottery->yesterdayList()))
        if (claim->isEnabled()) mine = claim;
    ASSERT_NE(mine, nullptr);

    const auto stones = onServerRead([](server::Player& p) { return p.stones.size(); });
    tap(*buttonOf(*lottery, "btn_panyesterday_normal.png"));
    // The list has to be on the visible page before its button can take the tap.
    tap(*mine);
    answered();
    EXPECT_EQ(onServerRead([](server::Player& p) { return p.stones.size(); }), stones + 3) << "three for the first";
    EXPECT_FALSE(mine->isVisible());
}

TEST_F(LotterySceneTest, ARefusedClaimGivesTheButtonBackAndARefusedSpinKeepsTheLampsBlinking) {
    serve(60);
    login([](server::Player& p) {
        p.gold = 5;
        p.lotteryFree = 3;
        // 100000 / 86400 is day 1 in whole numbers. The three used spins must belong to the
        // current day, or the free spins would come back and the label would not read 0.
        p.lotteryDay = 100000 / (24 * 3600);
    });
    LotteryScene* lottery = openLottery();
    ASSERT_NE(lottery, nullptr);
    EXPECT_EQ(lottery->countLabel()->getString(), freeSpins(0));
    tap(*lottery->startButton());
    advance(0.55f);
    answered();
    // Waits as long as spinOut would at most, to show that nothing stops the blinking later on.
    advance(3);
    EXPECT_TRUE(lottery->blinkLights()->isVisible());
    EXPECT_THAT(lottery->drops(), IsEmpty());
    EXPECT_EQ(serverGold(), 5);

    // Yesterday's gift is taken from another screen meanwhile: the claim is refused and the list says so again.
    onServer([](server::Player& p) { p.lotteryYesterday = 100; });
    ASSERT_NO_FATAL_FAILURE(engine::Director::instance().pushScene(engine::Scene::create()));
    engine::Director::instance().step(0);
    engine::Director::instance().popScene();
    engine::Director::instance().step(0);
    answered();
    auto claims = allOf<engine::MenuItemImage>(*lottery->yesterdayList());
    engine::MenuItemImage* mine = nullptr;
    for (auto* claim : claims)
        if (claim->isEnabled()) mine = claim;
    ASSERT_NE(mine, nullptr);
    // Changed after the list was fetched, so the button on the screen is still enabled while the
    // server already counts the gift as taken.
    onServer([](server::Player& p) { p.lotteryGiftTaken = true; });
    tap(*buttonOf(*lottery, "btn_panyesterday_normal.png"));
    const auto stones = onServerRead([](server::Player& p) { return p.stones.size(); });
    tap(*mine);
    answered();
    // The first wait covers the refused claim, the second the list that is asked for after it.
    answered();
    // The list has been filled anew, so the buttons are collected again. The old claims and mine
    // must not be used from here on.
    claims = allOf<engine::MenuItemImage>(*lottery->yesterdayList());
    EXPECT_TRUE(std::ranges::none_of(claims, [](auto* c) { return c->isEnabled(); }));
    EXPECT_EQ(onServerRead([](server::Player& p) { return p.stones.size(); }), stones);
}

}  // namespace
}  // namespace rpg::rewardstest
