// Two players form a dungeon team on one sample server and its chat relay: each change reaches the other through the
// relay, and both watch the same battle.

#include <gmock/gmock.h>

#include "PveFixture.h"
#include "battle/FbNpcSprite.h"
#include "battle/FubenFightScene.h"
#include "pve/FubenScene.h"

namespace rpg::pvetest {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;

using namespace std::string_literals;

class FubenTeamTest : public PveTest {};

TEST_F(FubenTeamTest, TwoPlayersFormATeamThroughTheRelayAndBothWatchTheBattle) {
    serveWithChat(30);  // at 30 the first two dungeons are open
    OtherPlayer& leader = otherPlayer("phone-2", "Wanderer");

    FubenScene* lobby = open<FubenScene>(ScreenId::Fuben);
    ASSERT_NE(lobby, nullptr);
    answered();
    EXPECT_EQ(dataManager().fubenId, "20002");
    EXPECT_FALSE(lobby->nextItem()->isEnabled());
    EXPECT_TRUE(lobby->prevItem()->isEnabled());
    EXPECT_THAT(lobby->teams(), ::testing::IsEmpty());
    // The lobby is in dungeon 20002's room before the other player makes a team there.
    ASSERT_EQ(linesBecome("1-,f20002-,0-,0-,0-,0-,0^0\n\0"s), "1-,f20002-,0-,0-,0-,0-,0^0\n\0"s);

    // The other player browses the same dungeon and makes a team: the relay tells the lobby, which asks again.
    const JsonReader browsed = ask(leader, "FubenService.getFubenInfo");
    ASSERT_EQ(browsed.requiredText("mid"), "20002");
    leader.chat->sendMsg(ChatLine::browseRoom("20002", "0"));
    const JsonReader made = ask(leader, "FubenService.createFuben", "20002");
    const std::string team = made.requiredObject("list").requiredText("id");
    ASSERT_TRUE(made.ok()) << made.error();
    leader.chat->sendMsg(ChatLine::createTeam(team, "20002"));
    ASSERT_TRUE(until([&] { return lobby->teams().size() == 1; }));
    EXPECT_EQ(lobby->teams()[0].id, team);
    EXPECT_EQ(lobby->teams()[0].name, "Wanderer");
    shoot("fuben-teams");

    // The lobby joins by the team's enter button; the leader hears of it and sees the new member.
    auto* enter = buttonOf(*lobby->teamLayer(), "btn_enter_normal.png");
    ASSERT_NE(enter, nullptr);
    tap(*enter);
    ASSERT_TRUE(until([&] { return lobby->members().size() == 2; }));
    EXPECT_TRUE(lobby->inTeam());
    EXPECT_FALSE(lobby->isLeader());
    EXPECT_FALSE(lobby->startItem()->isVisible());
    EXPECT_THAT(lobby->members(),
                ElementsAre(Field(&FubenScene::Member::name, "Wanderer"), Field(&FubenScene::Member::name, "Hero")));
    ASSERT_TRUE(until([&] { return !leader.pushes.empty(); }));
    EXPECT_THAT(leader.pushes, ElementsAre(4));
    const JsonReader seats = ask(leader, "FubenService.getFubenList", team);
    EXPECT_EQ(seats.requiredObject("list").requiredObject("seat2").requiredText("name"), "Hero");

    // The leader starts the dungeon; the start line brings the lobby its report, and the fight takes its place.
    const JsonReader started = ask(leader, "FubenService.pkFuben", team);
    ASSERT_TRUE(started.ok() && !started.has("msg")) << started.error();
    leader.chat->sendMsg(ChatLine::startBattle(team));
    ASSERT_TRUE(until([] { return shown<FubenFightScene>() != nullptr; }));
    FubenFightScene* fight = shown<FubenFightScene>();
    advance(0.5f);
    shoot("fuben-fight");
    EXPECT_EQ(sceneCount(), 2) << "the fight replaced the lobby over the town";

    // The leader watches the same battle: the same fighters, the game's player among them.
    const JsonReader report = ask(leader, "FubenService.getFubenReport");
    const JsonReader left = report.requiredArray("left");
    ASSERT_TRUE(report.ok()) << report.error();
    ASSERT_EQ(left.size(), 2u);
    for (std::size_t i = 0; i < left.size(); ++i) {
        const std::string id = left[i].requiredText("id");
        ASSERT_NE(fight->findFighter(id), nullptr) << id;
    }
    EXPECT_EQ(left[1].requiredText("name"), "Hero");

    // What the lobby wrote, byte for byte: its room on opening, the room again when the push refreshed it, the join.
    const std::string lines = "1-,f20002-,0-,0-,0-,0-,0^0\n\0"s + "1-,f20002-,f20002-,0-,0-,0-,0^0\n\0"s + "1-,f" +
                              team + "-,f20002-,1-,0-,0-,4^0\n\0"s;
    EXPECT_EQ(linesBecome(lines), lines);
}

}  // namespace
}  // namespace rpg::pvetest
