// The sample server's rules for the dungeon teams and the gate, asked the way two players' clients ask.

#include <gmock/gmock.h>

#include "PveFixture.h"

namespace rpg::pvetest {
namespace {

// Requests go straight to the server's answer function under the sessions of players made by
// otherPlayer, so no screen takes part. The game's own player is logged in by serveWithChat but
// asks for nothing here.
class PveServicesTest : public PveTest {
protected:
    // An answer without "msg" counts as accepted, which is why "" is the expected value for
    // success.
    static std::string refusal(const JsonReader& answer) { return answer.optionalText("msg").value_or(""); }
};

TEST_F(PveServicesTest, OnlyTheLeaderRemovesAndStartsAndEachMemberWatchesTheBattleOnce) {
    serveWithChat(30);
    // The references stay valid when the next player is added, because the fixture keeps the
    // players in a deque and appends at its end.
    OtherPlayer& leader = otherPlayer("phone-2", "Wanderer");
    OtherPlayer& member = otherPlayer("phone-3", "Drifter");
    const std::string team = ask(leader, "FubenService.createFuben", "20001").requiredObject("list").requiredText("id");
    const JsonReader joined = ask(member, "FubenService.joinFuben", team);
    EXPECT_EQ(joined.requiredObject("list").requiredObject("seat2").requiredText("id"), member.uid);

    // The request names the member and the team; the session says who asks.
    const auto remove = [&](const OtherPlayer& by, const std::string& who) {
        // Built by hand because ask() puts the asker's own id first, while this request starts
        // with the id of the player to remove.
        const auto body = Request::of("FubenService.removeFubenNpc", who, team).body() + "&sid=" + by.sid;
        return JsonReader::parse(game->answer(body));
    };
    // 49304 answers a member who tries what is the leader's to do. 49302 answers a target that
    // does not fit: the leader itself, an unknown team or a closed one.
    EXPECT_EQ(refusal(remove(member, leader.uid)), "49304") << "a member cannot remove the leader";
    EXPECT_EQ(refusal(remove(leader, leader.uid)), "49302") << "nor can the leader remove itself";
    EXPECT_EQ(refusal(ask(member, "FubenService.pkFuben", team)), "49304");
    EXPECT_EQ(refusal(ask(leader, "FubenService.joinFuben", "999")), "49302");

    // The stamina of every member pays for the battle.
    std::int64_t before = 0;
    // Read before the battle, as the leader's request must also take 10 from the member, who sent
    // nothing.
    onServer(member.uid, [&](server::Player& player) { before = player.physical; });
    EXPECT_EQ(refusal(ask(leader, "FubenService.pkFuben", team)), "");
    onServer(member.uid, [&](server::Player& player) { EXPECT_EQ(player.physical, before - 10); });
    EXPECT_EQ(refusal(ask(member, "FubenService.getFubenList", team)), "49302") << "the team closed";

    const JsonReader first = ask(leader, "FubenService.getFubenReport");
    const JsonReader second = ask(member, "FubenService.getFubenReport");
    ASSERT_TRUE(first.requiredArray("pk").isArray() && second.requiredArray("pk").isArray());
    EXPECT_EQ(first.requiredArray("pk").size(), second.requiredArray("pk").size()) << "one battle for both";
    EXPECT_EQ(first.requiredInt("win"), second.requiredInt("win"));
    // The reward must be present after a win and absent otherwise, so the check holds whichever
    // way the battle goes.
    EXPECT_EQ(first.has("drop"), first.requiredInt("win") > 0);
    EXPECT_EQ(refusal(ask(leader, "FubenService.getFubenReport")), "49305") << "once";
}

TEST_F(PveServicesTest, TheGateRefusesWhatItDoesNotOffer) {
    serveWithChat(60);
    OtherPlayer& player = otherPlayer("phone-2", "Wanderer");
    // Enough points for either price, so the refusals below cannot come from a lack of them.
    onServer(player.uid, [](server::Player& one) { one.social = 1000; });
    EXPECT_EQ(refusal(ask(player, "GateService.buyNpc", "31101")), "49315") << "the lower tier below level 50 only";
    // One past the last id on offer at this level, 31119.
    EXPECT_EQ(refusal(ask(player, "GateService.buyNpc", "31120")), "49315");
    // The order matters. There is no run yet, so a turn is refused; kind 3 is refused and starts
    // nothing, which lets kind 2 start; a further start then meets the run under way.
    EXPECT_EQ(refusal(ask(player, "GateService.playGate")), "49312");
    EXPECT_EQ(refusal(ask(player, "GateService.startGate", "3")), "49001");
    EXPECT_TRUE(ask(player, "GateService.startGate", "2").has("status"));
    EXPECT_EQ(refusal(ask(player, "GateService.startGate", "0")), "49311");
    EXPECT_TRUE(ask(player, "GateService.getGateInfo").has("status"));
    // The right frame of the higher tier costs 800.
    const JsonReader bought = ask(player, "GateService.buyNpc", "31117");
    // The answer carries the change and not the balance, which would be 200.
    EXPECT_EQ(bought.requiredObject("info").requiredInt("social"), -800);
}

}  // namespace
}  // namespace rpg::pvetest
