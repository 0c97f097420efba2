/*
 * Plays arena and bracket requests against a served world and checks the answers a client would
 * get. A role is created first, then calls go out in its name, while the tests change the stored
 * player or move the time on directly to reach states that would take long to play. Refusals are
 * told by their msg code and fights by their win figure, where 3 or less is a win for the left
 * side.
 */
#include <gmock/gmock.h>

#include "Served.h"

namespace servertest {

TEST(Arena, ChallengesAndTheGiftComeBackWithANewDay) {
    Served served;
    const Role role = served.newRole("phone-1", "Hero");
    const auto first = served.call(role, "RankPKService.getRankInfo", role.uid);
    EXPECT_EQ(text(first, "number"), "10");
    EXPECT_EQ(text(first, "get"), "0");
    EXPECT_EQ(text(first, "old"), text(first, "order")) << "a newcomer's gift is for the rank it comes in at";

    const auto gift = served.call(role, "RankPKService.getRankGift", role.uid);
    EXPECT_GT(gift["info"]["power"].GetInt(), 999);
    // The gift can be taken once a day, so a second request on the same day gets a refusal and no
    // reward.
    EXPECT_EQ(text(served.call(role, "RankPKService.getRankGift", role.uid), "msg"), "49017");

    // The field counts challenges used, not those left, so 10 used out of 10 makes the number in
    // the answer 0.
    served.change(role, [](server::Player& player) { player.arenaFights = 10; });
    const auto spent = served.call(role, "RankPKService.getRankInfo", role.uid);
    EXPECT_EQ(text(spent, "number"), "0");
    // The rival's id is kept for the fight after the new day. The refused fight in between must
    // not change the ranks, or this rival might no longer be offered.
    const std::string rival = text(spent["heros"][0], "id");
    EXPECT_EQ(text(served.call(role, "RankPKService.rankFight", role.uid + "," + rival), "msg"), "49101");
    EXPECT_EQ(text(served.call(role, "RankPKService.buyRankCount", role.uid), "msg"), "41002") << "no gold";

    // A full day crosses exactly one change of day, whatever the hour the test starts at.
    served.wait(24 * 3600);
    const auto next = served.call(role, "RankPKService.getRankInfo", role.uid);
    EXPECT_EQ(text(next, "number"), "10");
    EXPECT_EQ(text(next, "get"), "0");

    // Only the rivals offered may be challenged.
    EXPECT_EQ(text(served.call(role, "RankPKService.rankFight", role.uid + "," + role.uid), "msg"), "49102");
    const auto fight = served.call(role, "RankPKService.rankFight", role.uid + "," + rival);
    ASSERT_TRUE(fight.HasMember("pk"));
    // One fight leaves 10 - 1 = 9, so the refused challenge against oneself just before it cost
    // nothing.
    EXPECT_EQ(text(fight, "number"), "9");
    const bool won = fight["pk"]["win"].GetInt() <= 3;
    // The outcome of the fight is not fixed, so the check holds either way: the rank stays the
    // same exactly when the fight was lost.
    EXPECT_EQ(text(fight, "order") == text(first, "order"), !won) << "a win takes the better rank";
}

TEST(Arena, AReplayShowsTheMatchTheBracketCounts) {
    Served served;
    const Role role = served.newRole("phone-1", "Hero");
    const auto groups = served.call(role, "HuashanljService.getHuashanGroup", role.uid);
    ASSERT_TRUE(groups["group"].IsArray());
    ASSERT_EQ(groups["group"].Size(), 5u);
    const auto& group = groups["group"][4];  // the best eight
    ASSERT_GE(group.Size(), 2u);

    // The request counts groups and matches from 1, so 5,1 is the first match of the group found
    // at index 4 above.
    const auto replay = served.call(role, "HuashanljService.getHuashanInfo", role.uid + ",5,1");
    ASSERT_TRUE(replay.HasMember("reports"));
    // Asking twice has to give the same fight, since a replay that was rolled anew could
    // contradict the bracket.
    const auto again = served.call(role, "HuashanljService.getHuashanInfo", role.uid + ",5,1");
    EXPECT_EQ(replay["win"].GetInt(), again["win"].GetInt());
    EXPECT_EQ(replay["reports"].Size(), again["reports"].Size());
    // The first match is places 0 and 1: its winner has a win, its loser none.
    const bool leftWon = replay["win"].GetInt() <= 3;
    // The winner may have won later matches too, hence at least 1. The loser is out after this
    // match and stays at exactly 0.
    EXPECT_GE(group[leftWon ? 0 : 1]["win"].GetInt(), 1);
    EXPECT_EQ(group[leftWon ? 1 : 0]["win"].GetInt(), 0);

    EXPECT_EQ(text(served.call(role, "HuashanljService.getHuashanInfo", role.uid + ",1,8"), "msg"), "49103")
        << "a first group plays seven";
    // There are five groups, so a sixth is refused with the same code as a match that does not
    // exist.
    EXPECT_EQ(text(served.call(role, "HuashanljService.getHuashanInfo", role.uid + ",6,1"), "msg"), "49103");
}

}  // namespace servertest
