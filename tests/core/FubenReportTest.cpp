/*
 * Builds dungeon battles from JSON with buildFubenReport and walks the resulting chain of steps,
 * each with its list of exchanges. The tests share one good answer and change a piece of its text
 * to get the other cases. As the drop holds 300 silver and the leader has 1000, the silver shows
 * whether the reward was merged, which must happen only when the whole answer reads.
 */
#include <gtest/gtest.h>

#include "core/FubenReport.h"
#include "core/TableText.h"
#include "core/VUser.h"
#include "engine/base/Strings.h"

namespace rpg {

namespace {

// The number n goes into both names, leftHp and rightRest, so an exchange out of order or a
// mixed-up field shows: exchange 2 has "l2", 102 and 72. The other values are the same in each.
std::string exchange(int n) {
    return engine::concat(R"({"left":"l)", n, R"(","right":"r)", n, R"(","leftHp":)", 100 + n,
                          R"(,"rightHp":90,"leftAll":200,"rightAll":180,"leftRest":80,"rightRest":)", 70 + n, "}");
}

// Three steps with four, one and no exchanges, so a step's size identifies it and the empty step
// is covered.
const std::string kAnswer =
    engine::concat(R"({"type":"getFubenReport","left":[{"id":"l0"}],"right":[{"id":"r0"}],"win":1,)",
                   R"("drop":{"silver":"300","matter1":"m1"},"pk":[[)", exchange(0), ",", exchange(1), ",", exchange(2),
                   ",", exchange(3), "],[", exchange(0), "],[]]}");

// Changes the first match only, so a fault in an exchange spoils one of the five and leaves the
// rest good.
std::string edited(std::string_view from, std::string_view to) {
    std::string text = kAnswer;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The tables are empty, so the leader's model has no row, and the leader is still built.
std::unique_ptr<VUser> leader() {
    return VUser::init(JsonReader::parse(R"({"name":"Li","mid":"1","level":"9","silver":"1000"})"), Tables());
}

}  // namespace

TEST(FubenReport, StepsChainWithTheirExchangesAndTheRewardIsMerged) {
    const auto player = leader();
    const JsonReader answer = JsonReader::parse(kAnswer);
    const auto battle = buildFubenReport(answer, player.get());
    ASSERT_TRUE(battle) << answer.error();
    EXPECT_EQ(battle->left.size(), 1u);
    EXPECT_EQ(battle->right[0].requiredText("id"), "r0");
    EXPECT_TRUE(battle->report->win);
    EXPECT_EQ(battle->report->getDrop().silver, "300");
    EXPECT_EQ(battle->report->getDrop().matter1, "m1");
    EXPECT_EQ(player->getSilver(), "1300");

    const VFBStep* step = battle->report->getStart();
    std::vector<bool> flags;
    std::vector<std::size_t> sizes;
    for (; step != nullptr; step = step->getTo()) {
        flags.push_back(step->flag);
        sizes.push_back(step->fues.size());
    }
    // Only the last step, the one without exchanges, has its flag down.
    EXPECT_EQ(flags, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(sizes, (std::vector<std::size_t>{4, 1, 0}));

    const auto& fues = battle->report->getStart()->fues;
    for (int i = 0; i < 4; ++i) {
        // The index is not in the answer; it is counted from 0 within the step.
        EXPECT_EQ(fues[i].index, i);
        EXPECT_EQ(fues[i].left, engine::concat("l", i));
        EXPECT_EQ(fues[i].leftHp, 100 + i);
        EXPECT_EQ(fues[i].rightRest, 70 + i);
    }
}

TEST(FubenReport, WinIsAboveZeroAndAnEmptyBattleHasNoStart) {
    // The empty replacement removes "win" altogether, which reads as a lost battle and not as a
    // fault.
    const std::pair<const char*, bool> wins[] = {
        {R"("win":1,)", true}, {R"("win":0,)", false}, {R"("win":-2,)", false}, {"", false}};
    for (const auto& [win, won] : wins) {
        const JsonReader answer = JsonReader::parse(edited(R"("win":1,)", win));
        // Without a player the battle still builds, although the answer has a drop to give.
        const auto battle = buildFubenReport(answer, nullptr);
        ASSERT_TRUE(battle) << answer.error();
        EXPECT_EQ(battle->report->win, won) << win;
    }
    const auto empty = buildFubenReport(JsonReader::parse(R"({"left":[],"right":[],"pk":[]})"), nullptr);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->report->getStart(), nullptr);
}

TEST(FubenReport, AnAnswerThatFailsAnywhereMergesNothing) {
    // Covers lists that are missing or of the wrong type, a step that is no list, and single
    // fields deep in an exchange. Renaming "pk" to "x" makes it missing while the JSON stays
    // valid.
    const std::pair<std::string_view, std::string_view> faults[] = {
        {R"("left":[{"id":"l0"}],)", ""},
        {R"("right":[{"id":"r0"}],)", R"("right":{},)"},
        {R"("pk":[[)", R"("x":[[)"},
        {R"(],[]]})", R"(],7]})"},
        {R"(,"leftAll":200)", ""},
        {R"("rightHp":90)", R"("rightHp":"90")"},
        {R"("left":"l1")", R"("left":1)"},
        {R"("win":1)", R"("win":"1")"},
        {R"("silver":"300")", R"("silver":300)"},  // the dungeon's reward is text only
        {R"("silver":"300")", R"("silver":"300","exp":"5")"},
    };
    for (const auto& [from, to] : faults) {
        const auto player = leader();
        const JsonReader answer = JsonReader::parse(edited(from, to));
        // Proves that the edited text is still valid JSON, so the error found afterwards comes
        // from the build.
        ASSERT_TRUE(answer.ok()) << to;
        EXPECT_FALSE(buildFubenReport(answer, player.get())) << to;
        EXPECT_FALSE(answer.ok()) << to;
        EXPECT_EQ(player->getSilver(), "1000") << to;
    }

    const auto player = leader();
    // The edit makes the drop a plain 5 and moves the old object under "x", which keeps the braces
    // balanced. Such a drop is skipped: the battle builds and the silver stays.
    const auto passedOver =
        buildFubenReport(JsonReader::parse(edited(R"("drop":{)", R"("drop":5,"x":{)")), player.get());
    ASSERT_TRUE(passedOver);
    EXPECT_EQ(player->getSilver(), "1000");
}

// Half a million steps that each freed the next in a nested call would exhaust the stack. The
// chain is freed as the test ends, so a crash there is the failure.
TEST(FubenReport, LongChainsAreFreedWithoutRecursion) {
    std::string steps;
    for (int i = 0; i < 500'000; ++i) steps += i == 0 ? "[]" : ",[]";
    const auto battle =
        buildFubenReport(JsonReader::parse(engine::concat(R"({"left":[],"right":[],"pk":[)", steps, "]}")), nullptr);
    ASSERT_TRUE(battle);
    int length = 0;
    for (const VFBStep* step = battle->report->getStart(); step != nullptr; step = step->getTo()) ++length;
    EXPECT_EQ(length, 500'000);
}

}  // namespace rpg
