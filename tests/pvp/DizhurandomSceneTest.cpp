/*
 * Drives the contest screen through taps, game time and server answers, and reads back its labels,
 * lists and buttons. One test plays a whole round with the chat: join, three duels with a cooldown
 * between them, result and claim. The others queue their own answers, and where several states are
 * queued, each call of onEnter() makes the screen read the next one. Answers reach the screen in
 * answered() and countdowns move with advance(), so the order of these calls is part of what is
 * tested.
 */
#include <gmock/gmock.h>

#include "ContestFixture.h"
#include "engine/widgets/Label.h"
#include "pvp/DizhurandomScene.h"

namespace rpg::pvptest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class DizhurandomSceneTest : public ContestTest {
protected:
    // Uses EXPECT_NE because the ASSERT macros need a function that returns void; the caller
    // therefore asserts the pointer again before using it. When this returns, the first state has
    // already been read.
    DizhurandomScene* openContest() {
        auto* contest = open<DizhurandomScene>(ScreenId::Dizhurandom);
        EXPECT_NE(contest, nullptr);
        answered();
        return contest;
    }

    /// The streak line's text for `streak` wins and a bonus of `bonus` ("" for none).
    static std::string streakLine(const std::string& name, int streak, const std::string& bonus) {
        // The words around the bonus stay even when it is empty, so a line without one has texts
        // 40365 and 40357 side by side.
        return name + text(40364) + std::to_string(streak) + text(40366) + "," + text(40365) + bonus + text(40357);
    }

    /// The lines the talk log draws, from the top.
    static std::vector<std::pair<float, std::string>> talkShown(const DizhurandomScene& contest) {
        std::vector<std::pair<float, std::string>> lines;
        for (const auto* label : allOf<engine::Label>(*contest.talkLayer()))
            lines.emplace_back(label->getPositionY(), label->getString());
        // A greater y is higher on the screen, so descending order puts the newest line at the
        // front.
        std::ranges::sort(lines, std::greater{});
        return lines;
    }
};

TEST_F(DizhurandomSceneTest, APlayerJoinsFightsHisThreeDuelsAndClaimsTheReward) {
    serveWithChat(60);
    DizhurandomScene* contest = openContest();
    ASSERT_NE(contest, nullptr);
    EXPECT_EQ(contest->getTag(), 39) << "the chat strip finds the contest by it";
    EXPECT_TRUE(contest->selectLayer()->isVisible());
    EXPECT_FALSE(contest->fightLayer()->isVisible());
    EXPECT_TRUE(contest->selectHintLabel()->isVisible());
    EXPECT_TRUE(contest->selectItem()->isVisible());
    (void)shoot("rob-select");

    tap(*contest->selectItem());
    answered();
    answered();  // the join asks for the state again
    EXPECT_FALSE(contest->selectLayer()->isVisible());
    EXPECT_TRUE(contest->fightLayer()->isVisible());
    // Either side is accepted after the join; the flag remembers which one it was, for the list to
    // search here and for the result text at the end.
    const bool first = contest->sideLabel()->getString() == text(40317) + text(40315);
    EXPECT_TRUE(first || contest->sideLabel()->getString() == text(40317) + text(40316));
    EXPECT_EQ(contest->winLabel()->getString(), text(40318) + "0" + text(40324));
    EXPECT_EQ(contest->lostLabel()->getString(), text(40319) + "0" + text(40324));
    const auto& own = first ? contest->leftUsers() : contest->rightUsers();
    EXPECT_TRUE(std::ranges::any_of(own, [](const Puser& user) { return user.name == "Hero"; }));
    EXPECT_TRUE(std::ranges::is_sorted(contest->leftUsers(), rule));
    // One text for each contestant of both sides.
    EXPECT_THAT(textsOf(*contest->listLayer()), SizeIs(contest->leftUsers().size() + contest->rightUsers().size()));
    EXPECT_NE(contest->leftTotalLabel()->getString(), "");
    ASSERT_TRUE(contest->pkItem()->isEnabled());

    for (int duel = 1; duel <= 3; ++duel) {
        tap(*contest->pkItem());
        // The button goes dead with the tap itself, before the answer is there.
        EXPECT_FALSE(contest->pkItem()->isEnabled());
        answered();
        // The streak comes back from the chat server into the talk log while the contest runs.
        ASSERT_TRUE(until([&] { return contest->talks().size() == static_cast<std::size_t>(duel); })) << duel;
        EXPECT_EQ(contest->talks().back(), streakLine("Hero", duel, ""));
        ASSERT_NE(duelShown(), nullptr) << duel;
        leaveDuel();
        answered();  // back from the duel the state is read again
        // The contest stayed beneath the duel: the same object is back, so its talk log goes on
        // growing through the three rounds of the loop.
        ASSERT_EQ(shown<DizhurandomScene>(), contest);
        // The third duel ends the round, so no cooldown follows it.
        if (duel < 3) {
            EXPECT_EQ(contest->cooldownLabel()->getString(), text(40331) + toTime(20));
            EXPECT_TRUE(contest->cooldownLabel()->isVisible());
            if (duel == 1) {
                // Too early: the server refuses, and the button comes back.
                advance(0.5f);
                tap(*contest->pkItem());
                answered();
                EXPECT_EQ(duelShown(), nullptr);
                EXPECT_TRUE(contest->pkItem()->isEnabled());
                // Still one win: the refused duel was not counted.
                EXPECT_EQ(contest->winLabel()->getString(), text(40318) + "1" + text(40324));
            }
            if (duel == 2) (void)shoot("rob-battle");
            // The 20 s of the cooldown pass on the clock as well as in game time; advance() alone
            // moves the countdown on the screen.
            clock += 20;
            advance(20);
            EXPECT_FALSE(contest->cooldownLabel()->isVisible());
            EXPECT_TRUE(contest->pkItem()->isEnabled());
        }
    }
    EXPECT_EQ(talkShown(*contest).front(), (std::pair{303.0f, streakLine("Hero", 3, "")}));

    // The round is over: the result panel slides in with the side's outcome.
    EXPECT_FALSE(contest->pkItem()->isVisible());
    advance(0.6f);
    EXPECT_EQ(contest->resultLayer()->getPosition(), (engine::Point{220, 165}));
    const auto results = textsOf(*contest->resultLayer());
    ASSERT_THAT(results, SizeIs(3));
    const std::string side = text(first ? 40315 : 40316);
    // The round may end either way for the side, so both outcome texts pass, but the side named
    // must be the one that the player joined.
    EXPECT_TRUE(results[0] == text(40342) + side + text(40343) || results[0] == text(40342) + side + text(40344));
    EXPECT_EQ(results[1], text(40318) + "3" + text(40324));
    EXPECT_EQ(results[2], text(40319) + "0" + text(40324));
    EXPECT_EQ(contest->contiLabel()->getString(), text(40325) + "3" + text(40326));
    (void)shoot("rob-result");

    // Kept from before the claim. The test asks for a change and not for a certain amount.
    const std::string silver = dataManager().user->getSilver();
    engine::MenuItem* claim = buttonOf(*contest->resultLayer(), "btn_lqjl_normal.png");
    ASSERT_NE(claim, nullptr);
    tap(*claim);
    answered();
    EXPECT_NE(dataManager().user->getSilver(), silver);
    // The two steps enclose the closing time: at 2.5 s the contest still stands, at 3.1 s it is
    // gone.
    advance(2.5f);
    EXPECT_EQ(shown<DizhurandomScene>(), contest);
    advance(0.6f);
    EXPECT_EQ(shown<DizhurandomScene>(), nullptr) << "closed 3 s after the claim";
}

TEST_F(DizhurandomSceneTest, TheSelectionCountdownRunsDownToTheJoinButton) {
    serveAnswers(30);
    // One answer for each read: -1 shows a fixed text without a button, 0 leaves that text alone,
    // and 3 starts the countdown.
    answers->answer("JiefuService.getJiefuInfo", {R"({"type":"getJiefuInfo","select":1,"rectime":-1})",
                                                  R"({"type":"getJiefuInfo","select":1,"rectime":0})",
                                                  R"({"type":"getJiefuInfo","select":1,"rectime":3})"});
    DizhurandomScene* contest = openContest();
    ASSERT_NE(contest, nullptr);
    EXPECT_EQ(contest->countdownLabel()->getString(), text(40322));
    EXPECT_FALSE(contest->selectItem()->isVisible());

    // Called directly to make the screen ask for its state again, which takes the next answer of
    // the list.
    contest->onEnter();
    answered();
    EXPECT_EQ(contest->countdownLabel()->getString(), text(40322)) << "0 changes nothing";
    EXPECT_FALSE(contest->selectHintLabel()->isVisible());

    contest->onEnter();
    answered();
    std::vector<std::string> shownTimes{contest->countdownLabel()->getString()};
    for (int second = 0; second < 3; ++second) {
        EXPECT_FALSE(contest->selectItem()->isVisible());
        advance(1);
        shownTimes.push_back(contest->countdownLabel()->getString());
    }
    // The label runs one step behind: 3 on arrival, still 3 after the first second, then 2 and 1.
    // The third second also hides the label and shows the button, so a 0 is never displayed.
    EXPECT_THAT(shownTimes, ElementsAre(text(40321) + toTime(3), text(40321) + toTime(3), text(40321) + toTime(2),
                                        text(40321) + toTime(1)));
    EXPECT_TRUE(contest->selectItem()->isVisible());
    EXPECT_TRUE(contest->selectHintLabel()->isVisible());
    EXPECT_FALSE(contest->countdownLabel()->isVisible());
}

// The wins rise by one from firstWin, so the best contestant comes last and the screen has to
// sort. The level is the digit 2 followed by the index as text, not a sum: contestant 10 has level
// 210. With a count of 11 and a firstWin of 0 the wins run from 0 to 10, which makes 55.
std::string contestants(int count, int firstWin) {
    std::string list;
    for (int i = 0; i < count; ++i) {
        if (i > 0) list += ",";
        list += R"({"name":"P)" + std::to_string(i) + R"(","level":"2)" + std::to_string(i) + R"(","win":")" +
                std::to_string(firstWin + i) + R"("})";
    }
    return "[" + list + "]";
}

TEST_F(DizhurandomSceneTest, TheListsShowTheTenBestAndTheSharesWeighTheSides) {
    serveAnswers(30);
    answers->answer(
        "JiefuService.getJiefuInfo",
        {// Without "right" the battle phase cannot be shown: nothing of it is.
         R"({"type":"getJiefuInfo","self":{"side":"1"},"cdtime":0,"left":[]})",
         R"({"type":"getJiefuInfo","self":{"side":"1","win":"2","conti":"2","lost":"1"},"cdtime":5,"left":)" +
             contestants(11, 0) + R"(,"right":[{"level":"9"},{"name":"Q","level":"8","win":"4"}]})",
         R"({"type":"getJiefuInfo","cdtime":0,"left":[{"name":"A","level":"1","win":"3"},)"
         R"({"name":"B","level":"1","win":"5"}],"right":[{"level":"1"},{"level":"1"},{"level":"1"}]})",
         R"({"type":"getJiefuInfo","left":[],"right":[]})"});
    DizhurandomScene* contest = openContest();
    ASSERT_NE(contest, nullptr);
    EXPECT_FALSE(contest->fightLayer()->isVisible());
    // The answer did name the player's side, but the label stays empty too, because the phase is
    // dropped as a whole.
    EXPECT_EQ(contest->sideLabel()->getString(), "");

    contest->onEnter();
    answered();
    EXPECT_TRUE(contest->fightLayer()->isVisible());
    // Side 1 is the right one, whose name is text 40316.
    EXPECT_EQ(contest->sideLabel()->getString(), text(40317) + text(40316));
    EXPECT_EQ(contest->winLabel()->getString(), text(40318) + "2" + text(40324));
    EXPECT_EQ(contest->contiLabel()->getString(), text(40325) + "2" + text(40326));
    EXPECT_EQ(contest->cooldownLabel()->getString(), text(40331) + toTime(5));
    EXPECT_FALSE(contest->pkItem()->isEnabled());
    // Eleven came. P0, who has no win, is cut off, so the last of the ten has 1.
    ASSERT_THAT(contest->leftUsers(), SizeIs(10));
    EXPECT_EQ(contest->leftUsers().front().win, "10");
    EXPECT_EQ(contest->leftUsers().back().win, "1");
    const engine::Label* best = labelOf(*contest->listLayer(), "Lv 210  P10");
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->getPosition(), (engine::Point{50, 447}));
    // The nameless contestant without wins sorts last and shows its level alone.
    EXPECT_EQ(contest->rightUsers().back().win, "");
    // The two blanks after the level stay although no name follows them.
    ASSERT_NE(labelOf(*contest->listLayer(), "Lv 9  "), nullptr);
    EXPECT_EQ(labelOf(*contest->listLayer(), "Lv 9  ")->getPosition(), (engine::Point{758, 412}));
    // All eleven count: 55 wins x 2 x 100 / 13, and 4 x 11 x 100 / 13.
    EXPECT_EQ(contest->leftTotalLabel()->getString(), "846");
    EXPECT_EQ(contest->rightTotalLabel()->getString(), "338");
    advance(5);
    EXPECT_TRUE(contest->pkItem()->isEnabled()) << "the cooldown ran out";

    contest->onEnter();
    answered();
    // 8 wins x 3 opponents x 100 / 5 contestants = 480. The right side has no wins, so its share
    // is 0.
    EXPECT_EQ(contest->leftTotalLabel()->getString(), "480");
    EXPECT_EQ(contest->rightTotalLabel()->getString(), "0");
    // Two on the left and three on the right. Were the rows added to the twelve from before, there
    // would be seventeen.
    EXPECT_THAT(textsOf(*contest->listLayer()), SizeIs(5)) << "the lists are drawn afresh";

    contest->onEnter();
    answered();
    EXPECT_EQ(contest->leftTotalLabel()->getString(), "0") << "two empty sides share nothing";
    EXPECT_EQ(contest->rightTotalLabel()->getString(), "0");
    EXPECT_THAT(textsOf(*contest->listLayer()), IsEmpty());
}

TEST_F(DizhurandomSceneTest, AStreakIsToldAndPaidOnlyWhenTheDuelReads) {
    serveAnswers(30);
    // The chat must be connected before the duels, because the streak is told through it and the
    // lines that come out are compared below.
    chatForAnswers();
    const std::string fighters = R"("left":[],"right":[],"reports":[])";
    answers->answer("JiefuService.getJiefuInfo", {R"({"type":"getJiefuInfo","cdtime":0,"left":[],"right":[]})"});
    // The streak is 10 in the first two answers, so they differ just in whether the duel can be
    // read: the first must neither pay nor tell anything.
    answers->answer("JiefuService.pkJiefu",
                    {R"({"type":"pkJiefu","pk":{"win":1,"conti":10,"left":[]}})",  // no "right": no duel
                     R"({"type":"pkJiefu","pk":{"win":1,"conti":10,)" + fighters + "}}",
                     R"({"type":"pkJiefu","pk":{"win":1,"conti":25,)" + fighters + "}}"});
    DizhurandomScene* contest = openContest();
    ASSERT_NE(contest, nullptr);
    ASSERT_TRUE(contest->pkItem()->isEnabled());

    tap(*contest->pkItem());
    answered();
    EXPECT_EQ(duelShown(), nullptr);
    EXPECT_EQ(dataManager().user->getPower(), "50");
    advance(0.5f);
    EXPECT_TRUE(contest->pkItem()->isEnabled()) << "back after half a second";

    tap(*contest->pkItem());
    answered();
    // The bonus for ten wins in a row is added to the power: 50 + 10000.
    EXPECT_EQ(dataManager().user->getPower(), "10050");
    const std::string line = "0-,8^" + streakLine("Hero", 10, "10000") + "^0\n";
    // The NUL after the line is appended as a character, since within a literal it would end the
    // string early. No other line stands before this one, so the unreadable duel sent none.
    EXPECT_EQ(linesBecome(line + '\0'), line + '\0');
    ASSERT_NE(duelShown(), nullptr);
    leaveDuel();
    answered();

    tap(*contest->pkItem());
    answered();
    // A streak of 25 lies between two that pay: it is told with an empty bonus, and the power
    // stays as it was.
    EXPECT_EQ(dataManager().user->getPower(), "10050");
    const std::string second = "0-,8^" + streakLine("Hero", 25, "") + "^0\n";
    EXPECT_EQ(linesBecome(line + '\0' + second + '\0'), line + '\0' + second + '\0');
}

TEST_F(DizhurandomSceneTest, TheTalkLogKeepsTheEightNewestLines) {
    serveAnswers(30);
    answers->answer("JiefuService.getJiefuInfo", {R"({"type":"getJiefuInfo","select":1})"});
    DizhurandomScene* contest = openContest();
    ASSERT_NE(contest, nullptr);
    contest->showTalk("line 1");
    EXPECT_THAT(talkShown(*contest), ElementsAre(std::pair{303.0f, std::string("line 1")}));
    for (int i = 2; i <= 9; ++i) contest->showTalk("line " + std::to_string(i));
    const auto lines = talkShown(*contest);
    ASSERT_THAT(lines, SizeIs(8));
    EXPECT_EQ(lines.front(), (std::pair{303.0f, std::string("line 9")}));
    EXPECT_EQ(lines.back(), (std::pair{93.0f, std::string("line 2")}));
    // The stored lines are cut to eight as well, not just the drawn ones, so the log cannot grow
    // with the length of a contest.
    EXPECT_THAT(contest->talks(), SizeIs(8));
}

TEST_F(DizhurandomSceneTest, AResultPanelIsDrawnOnceAndTwoClaimsCloseTheScreenOnce) {
    serveAnswers(30);
    answers->answer("JiefuService.getJiefuInfo",
                    {R"({"type":"getJiefuInfo","drop":{"side":"0","jdrop":"284001","win":"4","lost":"1"}})",
                     R"({"type":"getJiefuInfo","drop":{}})"});
    answers->answer("JiefuService.giftJiefu", {R"({"type":"giftJiefu","info":{"silver":100}})"});
    DizhurandomScene* contest = openContest();
    ASSERT_NE(contest, nullptr);
    EXPECT_THAT(textsOf(*contest->resultLayer()),
                ElementsAre(text(40342) + text(40315) + text(40343), text(40318) + "4" + text(40324),
                            text(40319) + "1" + text(40324)));
    EXPECT_EQ(contest->sideLabel()->getString(), text(40317) + text(40315));

    contest->onEnter();
    answered();
    // An empty result leaves the opening text alone. The three texts of the first panel must be
    // gone, and there must be one claim button, not two.
    EXPECT_THAT(textsOf(*contest->resultLayer()), ElementsAre(text(40342)));
    ASSERT_THAT(buttonsOf(*contest->resultLayer()), ElementsAre("btn_lqjl_normal.png"));

    // Looked up after the last redraw, so that the pointer belongs to the panel now shown.
    engine::MenuItem* claim = buttonOf(*contest->resultLayer(), "btn_lqjl_normal.png");
    // Gives the panel time to slide in before it is tapped.
    advance(0.6f);
    tap(*claim);
    advance(1);
    tap(*claim);
    answered();
    // Both taps reach the server; it is the closing that must happen once.
    EXPECT_THAT(requestsOf("JiefuService.giftJiefu"), SizeIs(2));
    // 1 s + 2.1 s is just past the 3 s of the first claim. The further 1.1 s lead past 4 s, where
    // the second claim's wait would end; another pop there would take away the scene beneath.
    advance(2.1f);
    EXPECT_EQ(shown<DizhurandomScene>(), nullptr);
    EXPECT_EQ(sceneCount(), 1) << "only the contest was popped";
    advance(1.1f);
    EXPECT_EQ(sceneCount(), 1);
}

}  // namespace
}  // namespace rpg::pvptest
