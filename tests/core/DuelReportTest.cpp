/*
 * Feeds duel answers in JSON to buildDuelReport and step strings to VPKStep::create, then walks
 * the chains of rounds and steps that come out. One sample report serves nearly every answer: a
 * test wraps it, swaps one piece of its text where it needs a fault, parses it and builds from it.
 * The leader starts with 1000 silver and the sample's drop holds 100, so the silver afterwards
 * tells whether the drop was merged. A build that fails must return null, leave its error in the
 * reader and leave that silver alone.
 */
#include <gtest/gtest.h>

#include "core/DuelReport.h"
#include "core/JsonReader.h"
#include "core/TableText.h"
#include "core/VUser.h"

namespace rpg {

namespace {

using testing::tablesOf;

// One row is enough: model 5001 with icon 40005 and attack 120. Being static, the tables outlive
// whatever a test builds from the reference.
const Tables& npcTables() {
    static const Tables tables = tablesOf({{Table::Npc, "#^id^iconId^attack\nc^5001^40005^120\n"}});
    return tables;
}

// Model 5001 stands on the left in the list of fighters but on the right in the first round's
// info, so the icon and the attack checked later come from different places. The first round has
// two steps and the second none, which covers the empty chain too.
const std::string kReport = R"({"win":2,"lma":"c1","rma":"c2",
    "drop":{"silver":"100","oriexp":50,"iron":3,"matter1":"m1"},
    "left":[{"id":"1","mid":"5001"}],"right":[{"id":"2"},{"id":"3"}],
    "reports":[{"info":{"left":{"id":"1"},"right":{"id":"2","mid":"5001"}},
                "pk":["1,820,640,0,1|1|180,0.5,1.2","0,500,300,2101,1|3|60^1|1|90^0|2|0,2,0"]},
               {"info":{"left":{"id":"1"},"right":{"id":"3"}},"pk":[]}]})";

/// An answer that carries the report as its "pk", or, as the tournament's does, at its top level.
std::string answerWith(std::string_view report, bool atTop = false) {
    // At the top level, the report's own opening brace is cut off so that its members follow
    // "lost", and its closing brace ends the answer. Nested under "pk" it stays whole, and one
    // more brace closes the answer around it.
    const std::string head = atTop ? R"({"type":"getHuashanInfo","lost":7,)" : R"({"type":"fightStory","lost":7,"pk":)";
    return atTop ? head + std::string(report.substr(1)) : head + std::string(report) + "}";
}

// Replaces the first match only. A piece that is not found fails the test, since the unedited
// report would otherwise be tested under the fault's name; the second check keeps replace from
// throwing on npos.
std::string edited(std::string_view from, std::string_view to) {
    std::string report = kReport;
    const auto at = report.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) report.replace(at, from.size(), to);
    return report;
}

std::unique_ptr<VUser> leader() {
    return VUser::init(JsonReader::parse(R"({"name":"Li","mid":"5001","level":"9","silver":"1000"})"), npcTables());
}

}  // namespace

TEST(DuelReport, StepStringsSplitIntoActionHitsAndTime) {
    // Brace order matters in the hits: a hit "1|3|60" is written {60, 3, false, true}, its last
    // piece first, then its middle one. The flag is true where the first piece is 0, as "0|2|0"
    // gives {0, 2, true, true}.
    struct Case {
        const char* text;
        bool order;
        int fromHp, toHp, skill;
        float fromGas, toGas, time;
        std::vector<PKHit> hits;
    };
    // The times of the rows that have a hits field fit 0.8, plus 0.2 for each hit kept, plus 0.6
    // when the skill is above zero. Three hits with skill 2101 give 0.8 + 0.6 + 0.6 = 2.0, and
    // "^^" with skill -1 gives the bare 0.8. Without a hits field the time is 0. The last row
    // sends seven hits and expects six, hence 0.8 + 1.2 + 0.6 = 2.6.
    const Case cases[] = {
        {"1,820,640,0,1|1|180,0.5,1.2", true, 820, 640, 0, 0.5f, 1.2f, 1.0f, {{180, 1, false, true}}},
        {"0,500,300,2101,1|3|60^1|1|90^0|2|0,2,0",
         false,
         500,
         300,
         2101,
         2,
         0,
         2.0f,
         {{60, 3, false, true}, {90, 1, false, true}, {0, 2, true, true}}},
        // The empty hits field collapses: the gas becomes the hits and the rest moves left.
        {"1,820,640,0,,0.5,1.2", true, 820, 640, 0, 1.2f, 0, 1.0f, {{0, 0, false, true}}},
        {"1,820,640", true, 820, 640, 0, 0, 0, 0, {}},
        {"x,y,z,-1,^^", false, 0, 0, -1, 0, 0, 0.8f, {}},
        {"1,1,1,1,0|1|1^0|1|2^0|1|3^0|1|4^0|1|5^0|1|6^0|1|7,0,0",
         true,
         1,
         1,
         1,
         0,
         0,
         2.6f,
         {{1, 1, true, true},
          {2, 1, true, true},
          {3, 1, true, true},
          {4, 1, true, true},
          {5, 1, true, true},
          {6, 1, true, true}}},
    };
    for (const auto& c : cases) {
        const auto step = VPKStep::create(c.text);
        EXPECT_EQ(step->getOrder(), c.order) << c.text;
        EXPECT_EQ(step->getFromHp(), c.fromHp) << c.text;
        EXPECT_EQ(step->getToHp(), c.toHp) << c.text;
        EXPECT_EQ(step->getSkill(), c.skill) << c.text;
        EXPECT_FLOAT_EQ(step->getFromGas(), c.fromGas) << c.text;
        EXPECT_FLOAT_EQ(step->getToGas(), c.toGas) << c.text;
        EXPECT_FLOAT_EQ(step->getTime(), c.time) << c.text;
        // Goes through every slot, not just the expected hits: the slots past the list must equal
        // a default PKHit, so a stray hit is caught as well as a missing one.
        for (std::size_t i = 0; i < VPKStep::kMaxHits; ++i) {
            const PKHit want = i < c.hits.size() ? c.hits[i] : PKHit{};
            const PKHit& got = step->hits[i];
            EXPECT_EQ(got.present, want.present) << c.text << " hit " << i;
            EXPECT_EQ(got.flag, want.flag) << c.text << " hit " << i;
            EXPECT_EQ(got.b, want.b) << c.text << " hit " << i;
            EXPECT_EQ(got.c, want.c) << c.text << " hit " << i;
        }
    }
}

TEST(DuelReport, ATownStoryBattleReadsWhole) {
    const auto player = leader();
    const JsonReader answer = JsonReader::parse(answerWith(kReport));
    const auto report = buildDuelReport(answer, duels::kStoryBattle, npcTables(), player.get());
    ASSERT_TRUE(report) << answer.error();

    EXPECT_EQ(report->getResult(), 2);
    EXPECT_EQ(report->lost, 7);
    EXPECT_EQ(report->getPlace(), place::kStory);
    EXPECT_EQ(report->lma, "c1");
    EXPECT_EQ(report->rma, "c2");
    ASSERT_EQ(report->left.size(), 1u);
    EXPECT_EQ(report->left[0]->getIcon(), "40005");
    EXPECT_EQ(report->right.size(), 2u);

    // Silver comes as text and oriexp as a number in the sample, yet both read as text here. A
    // matter that the drop does not name is empty, not an error.
    const Drop drop = report->getDrop();
    EXPECT_EQ(drop.oriexp, "50");
    EXPECT_EQ(drop.silver, "100");
    EXPECT_EQ(drop.iron, 3);
    EXPECT_EQ(drop.matter1, "m1");
    EXPECT_EQ(drop.matter2, "");
    // 1000 of the leader's own and 100 from the drop.
    EXPECT_EQ(player->getSilver(), "1100");

    // Rounds count from 1 and each chain ends in null. A round with an empty "pk" still takes its
    // place in the chain, with no first step.
    const VPKRound* first = report->getStart();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(first->right->getGJ(), "120");
    ASSERT_NE(first->getStart(), nullptr);
    EXPECT_EQ(first->getStart()->getFromHp(), 820);
    ASSERT_NE(first->getStart()->getTo(), nullptr);
    EXPECT_EQ(first->getStart()->getTo()->getSkill(), 2101);
    EXPECT_EQ(first->getStart()->getTo()->getTo(), nullptr);
    const VPKRound* second = first->getTo();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->number, 2);
    EXPECT_EQ(second->getStart(), nullptr);
    EXPECT_EQ(second->getTo(), nullptr);
}

// The answer carries the same "lost", "lma" and drop for each screen, so differences in the result
// come from the options alone.
TEST(DuelReport, EachScreenReadsWithItsOwnOptions) {
    struct Case {
        const char* screen;
        DuelOptions options;
        int place;
        int lost;
        const char* lma;
        const char* silver;
    };
    // A lost of 0 or an empty lma means that the screen leaves the member unread, as the answer
    // has 7 and "c1" throughout. The tournament alone ends with 1000 silver: its drop is not
    // merged.
    const Case cases[] = {
        {"town duel", duels::kTownDuel, 6, 7, "c1", "1100"}, {"monarch", duels::kMonarch, 1, 0, "c1", "1100"},
        {"tower", duels::kTower, 7, 0, "c1", "1100"},        {"lake", duels::kLake, 7, 0, "", "1100"},
        {"ranking", duels::kRanking, 4, 0, "", "1100"},      {"training", duels::kTraining, 5, 0, "", "1100"},
        {"branch", duels::kBranch, 6, 0, "", "1100"},        {"escort", duels::kEscort, 6, 0, "", "1100"},
        {"tournament", duels::kHuashan, 4, 0, "", "1000"},
    };
    for (const auto& c : cases) {
        const auto player = leader();
        // The options also decide where the report is looked for, so the answer has to be laid out
        // to match.
        const JsonReader answer = JsonReader::parse(answerWith(kReport, c.options.atTop));
        const auto report = buildDuelReport(answer, c.options, npcTables(), player.get());
        ASSERT_TRUE(report) << c.screen << ": " << answer.error();
        EXPECT_EQ(report->getPlace(), c.place) << c.screen;
        EXPECT_EQ(report->lost, c.lost) << c.screen;
        EXPECT_EQ(report->lma, c.lma) << c.screen;
        EXPECT_EQ(player->getSilver(), c.silver) << c.screen;
        EXPECT_EQ(report->getStart()->getTo()->number, 2) << c.screen;
    }
}

TEST(DuelReport, ADropThatIsNoObjectIsPassedOverOrFailsByScreen) {
    const std::string report = edited(R"("drop":{"silver":"100","oriexp":50,"iron":3,"matter1":"m1"})", R"("drop":5)");
    // With 5 in place of the drop, the ranking refuses the whole report, while the tower and the
    // tournament build one with an empty drop. No silver is added in any of the three.
    for (const auto& [options, builds] :
         {std::pair{duels::kTower, true}, std::pair{duels::kRanking, false}, std::pair{duels::kHuashan, true}}) {
        const auto player = leader();
        const JsonReader answer = JsonReader::parse(answerWith(report, options.atTop));
        const auto built = buildDuelReport(answer, options, npcTables(), player.get());
        EXPECT_EQ(built != nullptr, builds) << options.place;
        EXPECT_EQ(player->getSilver(), "1000");
        if (built) {
            EXPECT_EQ(built->getDrop().silver, "");
        }
    }
}

TEST(DuelReport, AReportThatFailsAnywhereMergesNothing) {
    // Each pair breaks one thing in an otherwise good report: a member missing, of the wrong type,
    // or a bad element inside a list. They reach from the top of the report down to a single step,
    // so that a fault found late must still keep the drop from being merged. An empty replacement
    // removes the member.
    const std::pair<std::string_view, std::string_view> faults[] = {
        {R"("win":2,)", ""},
        {R"("win":2,)", R"("win":"2",)"},
        {R"("left":[{"id":"1","mid":"5001"}])", R"("left":{})"},
        {R"(,"right":[{"id":"2"},{"id":"3"}])", ""},
        {R"("reports":[)", R"("reports":[7,)"},
        {R"({"info":{"left":{"id":"1"},"right":{"id":"3"}},)", R"({"info":{"left":{"id":"1"}},)"},
        {R"("pk":[]})", R"("pk":[5]})"},
        {R"("pk":[]})", R"("pk":"1,2,3"})"},
        {R"("silver":"100")", R"("silver":2.5)"},
        {R"("oriexp":50)", R"("oriexp":true)"},
        {R"("iron":3)", R"("iron":"3")"},
        {R"("matter1":"m1")", R"("matter1":1)"},
        {R"("silver":"100")", R"("silver":"100","exp":"1")"},
        {R"("lma":"c1")", R"("lma":1)"},
        {R"({"id":"3"}],)", R"({"id":"3","star":2}],)"},
    };
    // An empty array is valid JSON but no report. The error names the member at fault, and no
    // player is needed because nothing gets as far as a merge.
    const JsonReader noReport = JsonReader::parse(R"({"type":"fightStory","pk":[]})");
    EXPECT_EQ(buildDuelReport(noReport, duels::kStoryBattle, npcTables(), nullptr), nullptr);
    EXPECT_EQ(noReport.error(), "pk: not an object");

    std::vector<std::string> answers;
    for (const auto& [from, to] : faults) answers.push_back(answerWith(edited(from, to)));
    // "lost" belongs to the wrapper and not to the sample report, so edited cannot reach it. The 8
    // is the length of the replaced text, quotes included.
    std::string lostAsText = answerWith(kReport);
    lostAsText.replace(lostAsText.find(R"("lost":7)"), 8, R"("lost":"7")");
    answers.push_back(lostAsText);

    for (const auto& text : answers) {
        const auto player = leader();
        const JsonReader answer = JsonReader::parse(text);
        // The text must parse cleanly first; only then does the failed reader below prove that
        // building the report set the error.
        ASSERT_TRUE(answer.ok()) << text;
        EXPECT_EQ(buildDuelReport(answer, duels::kStoryBattle, npcTables(), player.get()), nullptr) << text;
        EXPECT_FALSE(answer.ok()) << text;
        EXPECT_EQ(player->getSilver(), "1000") << text;
    }
}

// If each link simply destroyed the next one it owns, freeing a million would nest a million calls
// and overflow the stack. Nothing checks this by value: the test fails by crashing when the report
// goes out of scope.
TEST(DuelReport, LongChainsAreFreedWithoutRecursion) {
    constexpr int kLength = 1'000'000;
    VPKData report;
    auto round = std::make_unique<VPKRound>();
    // All the steps go into the first round, so the chain of steps and the chain of rounds are
    // both long.
    for (int i = 0; i < kLength; ++i) round->addStep(VPKStep::create("1,1,1,0"));
    report.addRound(std::move(round));
    // Starts at 1 because the round with the steps is already in the report.
    for (int i = 1; i < kLength; ++i) report.addRound(std::make_unique<VPKRound>());

    int rounds = 0;
    for (const VPKRound* at = report.getStart(); at != nullptr; at = at->getTo()) ++rounds;
    EXPECT_EQ(rounds, kLength);
}

}  // namespace rpg
