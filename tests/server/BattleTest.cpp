/*
 * Checks battle reports and what battles do to a player, from story fights and stamina to town
 * duels and dungeon chains. The helpers at the top replay a duel report step by step, so a wrong
 * figure anywhere in a round is caught. Most tests go through a served world by request, where a
 * story target counts only when the story has reached it. The last two call the battle code
 * directly with a seeded generator, which makes a fight repeatable.
 */
#include <random>

#include <gmock/gmock.h>

#include "Served.h"
#include "engine/base/Strings.h"
#include "sample/server/Battle.h"

namespace servertest {

namespace {

using rapidjson::Value;

// Numbers that only identify or describe a fighter travel as strings, while hit points are real
// integers. A failed ASSERT ends this helper alone and the caller goes on.
void expectFighter(const Value& fighter) {
    ASSERT_TRUE(fighter.IsObject());
    for (const char* member : {"id", "name", "mid", "level", "star", "position"})
        EXPECT_TRUE(fighter.HasMember(member) && fighter[member].IsString()) << member;
    EXPECT_TRUE(fighter["hp"].IsInt());
    EXPECT_TRUE(fighter["hp_all"].IsInt());
    ASSERT_TRUE(fighter["skill"].IsArray());
    for (const Value& skill : fighter["skill"].GetArray()) EXPECT_TRUE(skill.IsString());
}

/// Checks a duel report whole: its teams, and each round's steps played over the round's hit points, so that every
/// step's figures follow from the one before and the loser of a round ends it at 0.
void expectDuel(const Value& pk) {
    ASSERT_TRUE(pk.IsObject());
    ASSERT_TRUE(pk["win"].IsInt());
    ASSERT_TRUE(pk["left"].IsArray() && pk["right"].IsArray());
    for (const Value& fighter : pk["left"].GetArray()) expectFighter(fighter);
    for (const Value& fighter : pk["right"].GetArray()) expectFighter(fighter);
    ASSERT_TRUE(pk["reports"].IsArray());
    ASSERT_FALSE(pk["reports"].Empty());
    for (const Value& round : pk["reports"].GetArray()) {
        expectFighter(round["info"]["left"]);
        expectFighter(round["info"]["right"]);
        // Index 0 is the left fighter and 1 the right, so 1 - actor is always the opponent. Each
        // round starts again from the hit points in its own info.
        int hp[2] = {round["info"]["left"]["hp"].GetInt(), round["info"]["right"]["hp"].GetInt()};
        ASSERT_TRUE(round["pk"].IsArray());
        ASSERT_FALSE(round["pk"].Empty());
        for (const Value& step : round["pk"].GetArray()) {
            ASSERT_TRUE(step.IsString());
            const auto fields = engine::split(step.GetString(), ',');
            // The fields used here are the actor, the actor's hit points, the opponent's hit
            // points, the blows in the fifth field and two gauges at the end. The fourth is not
            // checked.
            ASSERT_EQ(fields.size(), 7u) << step.GetString();
            const int actor = fields[0] == "1" ? 0 : 1;
            EXPECT_THAT(fields[0], testing::AnyOf("0", "1"));
            // A step carries one to six blows joined by ^, each of three parts joined by |. For
            // example 1|0|15^1|2|25 deals 15 + 25 = 40.
            const auto hits = engine::split(fields[4], '^');
            ASSERT_GE(hits.size(), 1u);
            ASSERT_LE(hits.size(), 6u);
            int dealt = 0;
            for (const std::string_view hit : hits) {
                const auto parts = engine::split(hit, '|');
                ASSERT_EQ(parts.size(), 3u) << hit;
                EXPECT_EQ(parts[0], "1") << "every blow lands on the other fighter";
                EXPECT_THAT(engine::toInt(parts[1]), testing::AllOf(testing::Ge(0), testing::Le(3)));
                dealt += engine::toInt(parts[2]);
            }
            // The blows are taken off first because the step's figures are those after it. An
            // opponent at 100 who takes 40 must be reported at 60, while the actor's own figure
            // stays unchanged.
            hp[1 - actor] -= dealt;
            EXPECT_EQ(engine::toInt(fields[1]), hp[actor]) << step.GetString();
            EXPECT_EQ(engine::toInt(fields[2]), hp[1 - actor]) << step.GetString();
            // The damage reported is what was really taken, so the last blow may not push the
            // loser below 0.
            EXPECT_GE(hp[1 - actor], 0);
            for (const std::size_t gauge : {5u, 6u}) {
                EXPECT_THAT(engine::toDouble(fields[gauge]), testing::AllOf(testing::Ge(0), testing::Le(8)));
            }
        }
        // At least one side has to be at exactly 0, so a round that breaks off early fails here.
        EXPECT_TRUE(hp[0] == 0 || hp[1] == 0) << "a round ends with a fighter down";
    }
}

}  // namespace

TEST(Battles, AWonStoryBattleRewardsThePlayerAndMovesTheStoryOn) {
    Served served;
    const Role role = served.newRole("phone-1", "Hero");
    // The story opens with a talk, and playing it is what makes the battle at 30002 the current
    // step. Without this call the fight below would be refused.
    ASSERT_EQ(text(served.call(role, "StoryService.playStory", role.uid + ",30001"), "id"), "30002");

    const auto answer = served.call(role, "StoryService.fightStory", role.uid + ",1002");
    EXPECT_EQ(text(answer, "type"), "fightStory");
    ASSERT_TRUE(answer.HasMember("pk"));
    expectDuel(answer["pk"]);
    const Value& pk = answer["pk"];
    EXPECT_LE(pk["win"].GetInt(), 3);
    EXPECT_EQ(text(answer, "id"), "30003");
    EXPECT_EQ(answer["call"].GetInt(), 1);  // the bandit is a boss, whose fall the town hears of
    // Before the reward: one stamina spent. The reward set 7001 brings 50 experience, a level of 40 and 10 over.
    EXPECT_EQ(text(answer["ck"], "physical"), "50");
    // The ck part still shows level 1, while the drop already names level 2, so the client can
    // show the rise itself.
    EXPECT_EQ(text(answer["ck"], "level"), "1");
    EXPECT_EQ(pk["drop"]["oriexp"].GetInt(), 50);
    EXPECT_EQ(pk["drop"]["exp"].GetInt(), 10);
    EXPECT_EQ(pk["drop"]["level"].GetInt(), 2);
    EXPECT_EQ(pk["drop"]["silver"].GetInt(), 300);

    // Logging in again reads the stored player, which proves the reward was kept and not only
    // reported. The 300 silver come on top of 1000, giving 1300.
    const auto player = served.call(role, "LoginService.login", role.uid);
    EXPECT_EQ(text(player, "story"), "30003");
    EXPECT_EQ(text(player, "level"), "2");
    EXPECT_EQ(text(player, "silver"), "1300");
}

TEST(Battles, ALostStoryBattleSaysWhyAndLeavesTheStoryWhereItWas) {
    Served served;
    const Role role = served.newRole("phone-1", "Hero");
    served.call(role, "StoryService.playStory", role.uid + ",30001");
    served.call(role, "StoryService.fightStory", role.uid + ",1002");

    // The chief's band is far above a level-2 role.
    const auto answer = served.call(role, "StoryService.fightStory", role.uid + ",1003");
    expectDuel(answer["pk"]);
    // The win figure has several values on each side: up to 3 means the left side won, above 3
    // that it lost.
    EXPECT_GT(answer["pk"]["win"].GetInt(), 3);
    EXPECT_EQ(answer["pk"]["right"].Size(), 2u);
    EXPECT_TRUE(answer["lost"].IsInt());
    // Some experience, less than a win's, and nothing else.
    const Value& drop = answer["pk"]["drop"];
    EXPECT_GT(drop["oriexp"].GetInt(), 0);
    // A win would bring 10 * 2 + 20 = 40 experience here, so a loss has to give between 1 and 39.
    EXPECT_LT(drop["oriexp"].GetInt(), 10 * 2 + 20);  // what a win of this step brings at level 2
    EXPECT_FALSE(drop.HasMember("silver"));
    EXPECT_FALSE(answer.HasMember("id"));
    EXPECT_FALSE(answer.HasMember("call"));
    EXPECT_EQ(text(served.call(role, "LoginService.login", role.uid), "story"), "30003");

    // Each loss in a row brings the foes back a tenth weaker, down to half their strength.
    const int full = answer["pk"]["right"][0]["hp_all"].GetInt();
    std::vector<int> strength;
    for (int again = 0; again < 6; ++again) {
        const auto retry = served.call(role, "StoryService.fightStory", role.uid + ",1003");
        strength.push_back(retry["pk"]["right"][0]["hp_all"].GetInt() * 10 / full);
    }
    // The fifth retry reaches half strength and the sixth stays there, which is why the loop runs
    // six times and not five. Every retry has to be lost for this to hold, since a win would move
    // the story on.
    EXPECT_THAT(strength, testing::ElementsAre(9, 8, 7, 6, 5, 5));
}

TEST(Battles, AStoryBattleAwayFromTheStoryIsRefused) {
    Served served;
    const Role role = served.newRole("phone-1", "Hero");
    // The fight 1002 exists but its turn has not come, 1003 lies further on still, and the last
    // two are no numbers at all. All of them get the same refusal.
    for (const char* target : {"1002", "1003", "", "x"}) {
        const auto answer = served.call(role, "StoryService.fightStory", role.uid + "," + target);
        EXPECT_EQ(text(answer, "msg"), "49008") << target;
        EXPECT_FALSE(answer.HasMember("pk"));
    }
    EXPECT_EQ(text(served.call(role, "StoryService.playStory", role.uid + ",30002"), "msg"), "49008");
    // A talk is not fought through, nor a fight talked through.
    EXPECT_EQ(text(served.call(role, "StoryService.fightStory", role.uid + ",1001"), "msg"), "49008");
    served.call(role, "StoryService.playStory", role.uid + ",30001");
    EXPECT_EQ(text(served.call(role, "StoryService.playStory", role.uid + ",30002"), "msg"), "49008");
    // None of the refused requests may cost stamina, so the role still has the 51 it started with.
    EXPECT_EQ(text(served.call(role, "LoginService.login", role.uid), "physical"), "51");
}

TEST(Battles, StaminaRunsOutAndComesBackWithTime) {
    Served served;
    const Role role = served.newRole("phone-1", "Hero");
    served.call(role, "StoryService.playStory", role.uid + ",30001");
    // Stamina is set to nothing, so the fight's cost of one can be paid only by what time brings
    // back.
    served.change(role, [](server::Player& player) { player.physical = 0; });
    EXPECT_EQ(text(served.call(role, "StoryService.fightStory", role.uid + ",1002"), "msg"), "41005");
    served.wait(299);
    EXPECT_EQ(text(served.call(role, "StoryService.fightStory", role.uid + ",1002"), "msg"), "41005");
    // One point returns after 299 + 1 = 300 seconds. The refused try a second earlier must not
    // start the count again.
    served.wait(1);
    EXPECT_TRUE(served.call(role, "StoryService.fightStory", role.uid + ",1002").HasMember("pk"));
}

TEST(Battles, ATownDuelAgainstAnotherPlayerHasBothLineUps) {
    Served served;
    const Role mine = served.newRole("phone-1", "Mine");
    const Role theirs = served.newRole("phone-2", "Theirs");
    const auto answer = served.call(mine, "RankPKService.meetPk", mine.uid + "," + theirs.uid);
    expectDuel(answer["pk"]);
    EXPECT_EQ(text(answer["pk"]["right"][0], "name"), "Theirs");
    // A duel against oneself is refused with its own code before any report is made.
    EXPECT_EQ(text(served.call(mine, "RankPKService.meetPk", mine.uid + "," + mine.uid), "msg"), "49019");
}

TEST(Battles, TheSameSeedFightsTheSameBattle) {
    std::string error;
    const auto tables = server::Tables::load(writeTables(), error);
    ASSERT_TRUE(tables);
    const auto report = [&](unsigned seed) {
        server::Answer answer("duel");
        answer.out().object("pk", [&](server::JsonOut& pk) {
            // The generator is made anew inside each call, so a report depends on its seed alone
            // and not on the calls before it.
            std::mt19937 random(seed);
            server::duel(*tables, {server::foe(*tables, "40001", 5, "a")}, {server::foe(*tables, "30002", 5, "b")},
                         random, pk);
        });
        return answer.text();
    };
    EXPECT_EQ(report(7), report(7));
    // Two seeds must give different reports; otherwise a battle that ignored the generator would
    // pass the check above.
    EXPECT_NE(report(7), report(8));
}

TEST(Battles, ADungeonFightIsAChainOfStepsOfExchanges) {
    std::string error;
    const auto tables = server::Tables::load(writeTables(), error);
    ASSERT_TRUE(tables);
    // The fight writes its members straight into this document, so it has to be an object from the
    // start, and out must use its allocator.
    rapidjson::Document document(rapidjson::kObjectType);
    server::JsonOut out(document, document.GetAllocator());
    std::mt19937 random(3);
    // Three fighters of level 10 against two of level 5, with a fixed seed, so that the left
    // side's win can be relied on below.
    const bool won = server::dungeonFight(
        {server::foe(*tables, "40001", 10, "a1"), server::foe(*tables, "41001", 10, "a2"),
         server::foe(*tables, "41002", 10, "a3")},
        {server::foe(*tables, "30002", 5, "b1"), server::foe(*tables, "30002", 5, "b2")}, random, out);

    EXPECT_TRUE(won);
    EXPECT_EQ(document["win"].GetInt(), 1);
    ASSERT_EQ(document["left"].Size(), 3u);
    ASSERT_EQ(document["right"].Size(), 2u);
    // Hit points are kept by the id given to each fighter, because b1 and b2 come from the same
    // table entry and could not be told apart by it.
    std::map<std::string, int> hp;
    for (const auto& side : {"left", "right"}) {
        for (const Value& fighter : document[side].GetArray()) hp[fighter["id"].GetString()] = fighter["hp"].GetInt();
    }
    ASSERT_TRUE(document["pk"].IsArray());
    ASSERT_FALSE(document["pk"].Empty());
    // The report has two levels: a list of steps, each a list of exchanges. The hit points carry
    // over from one step to the next and are not reset between them.
    for (const Value& step : document["pk"].GetArray()) {
        ASSERT_TRUE(step.IsArray());
        ASSERT_FALSE(step.Empty());
        for (const Value& exchange : step.GetArray()) {
            for (const char* member : {"leftHp", "rightHp", "leftAll", "rightAll", "leftRest", "rightRest"})
                ASSERT_TRUE(exchange[member].IsInt()) << member;
            const std::string left = exchange["left"].GetString(), right = exchange["right"].GetString();
            // Each exchange starts where the fighters' last one ended.
            EXPECT_EQ(exchange["leftHp"].GetInt(), hp[left]);
            EXPECT_EQ(exchange["rightHp"].GetInt(), hp[right]);
            // Nobody gains hit points in an exchange. A fighter who enters with 120 and leaves
            // with 90 must start the next one at 90.
            EXPECT_LE(exchange["leftRest"].GetInt(), exchange["leftHp"].GetInt());
            EXPECT_LE(exchange["rightRest"].GetInt(), exchange["rightHp"].GetInt());
            hp[left] = exchange["leftRest"].GetInt();
            hp[right] = exchange["rightRest"].GetInt();
        }
    }
    // A won fight means the whole other side is down, so both must have been worn down to 0 in the
    // exchanges themselves.
    EXPECT_EQ(hp["b1"], 0);
    EXPECT_EQ(hp["b2"], 0);
}

}  // namespace servertest
