// The dungeon lobby alone against the sample server: its views, its pages, the call's cool-down, what it refuses and
// the lines it writes as it leaves a team and closes.

#include <gmock/gmock.h>

#include "PveFixture.h"
#include "pve/FubenScene.h"
#include "pve/LobbyRules.h"
#include "ui/DialogViewLayer.h"

namespace rpg::pvetest {
namespace {

using namespace std::string_literals;

class FubenSceneTest : public PveTest {
protected:
    FubenScene* openLobby() {
        FubenScene* lobby = open<FubenScene>(ScreenId::Fuben);
        EXPECT_NE(lobby, nullptr);
        answered();
        return lobby;
    }
};

TEST(LobbyRules, TeamPagesShowFourAndTheirArrowsStayInTheList) {
    struct Case {
        int page;
        std::size_t teams;
        std::size_t first, count;
        bool previous, next;
    };
    const Case cases[] = {
        {0, 0, 0, 0, false, false}, {0, 4, 0, 4, false, false}, {0, 5, 0, 4, false, true},
        {1, 5, 4, 1, true, false},  {2, 5, 8, 0, true, false},  {-1, 5, 0, 0, false, true},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(std::to_string(one.page) + " of " + std::to_string(one.teams));
        const TeamPage page = teamPage(one.page, one.teams);
        EXPECT_EQ(page.first, one.first);
        EXPECT_EQ(page.count, one.count);
        EXPECT_EQ(page.hasPrevious, one.previous);
        EXPECT_EQ(page.hasNext, one.next);
    }
    EXPECT_TRUE(canAfford("10", 10));
    EXPECT_FALSE(canAfford("9", 10));
    EXPECT_FALSE(canAfford("", 1));
}

TEST_F(FubenSceneTest, ALeaderMakesATeamCallsForMembersAndLeavesIt) {
    serveWithChat(1);  // only the first dungeon is open
    FubenScene* lobby = openLobby();
    EXPECT_EQ(dataManager().fubenId, "20001");
    EXPECT_FALSE(lobby->prevItem()->isEnabled());
    EXPECT_FALSE(lobby->nextItem()->isEnabled());
    EXPECT_EQ(lobby->countLabel()->getString(), text(40230) + "10");
    EXPECT_EQ(lobby->staminaCost(), 10);
    EXPECT_TRUE(lobby->createItem()->isVisible());
    EXPECT_FALSE(lobby->leaveItem()->isVisible());

    tap(*lobby->createItem());
    answered();
    EXPECT_TRUE(lobby->inTeam());
    EXPECT_TRUE(lobby->isLeader());
    EXPECT_TRUE(lobby->startItem()->isVisible());
    EXPECT_FALSE(lobby->createItem()->isVisible());
    EXPECT_FALSE(lobby->teamLayer()->isVisible());
    ASSERT_EQ(lobby->members().size(), 1u);
    EXPECT_EQ(buttonOf(*lobby->memberLayer(), "btn_remove_normal.png")->isVisible(), false)
        << "the leader's own seat has no remove button";
    const std::string team = dataManager().fubenTeamId;
    shoot("fuben-team");

    // The call: a chat line, then 30 ticks in which the button rests.
    tap(*lobby->callItem());
    EXPECT_FALSE(lobby->callItem()->isEnabled());
    advance(1.05f);
    EXPECT_EQ(lobby->coolDownLabel()->getString(), "CD: " + toTime(29));
    advance(28.0f);
    EXPECT_FALSE(lobby->callItem()->isEnabled());
    advance(1.0f);
    EXPECT_TRUE(lobby->callItem()->isEnabled());
    EXPECT_EQ(lobby->coolDownLabel()->getString(), text(40288));

    // Leaving writes its line only with the answer, which shows the dungeon again; closing then leaves the lobby.
    tap(*lobby->leaveItem());
    EXPECT_FALSE(lobby->inTeam());
    EXPECT_TRUE(lobby->createItem()->isVisible());
    answered();
    lobby->close();
    advance(0.1f);
    const std::string call = ChatLine::memberCall("Hero", text(40287), "Bandit Pass", text(40289));
    EXPECT_EQ(call, "0-,1^1^Hero^" + text(40287) + "Bandit Pass" + text(40289) + "^0\n");
    const std::string lines = "1-,f20001-,0-,0-,0-,0-,0^0\n\0"s + "1-,f" + team + "-,f20001-,0-,1-,0-,3^0\n\0"s + call +
                              '\0' + "1-,f20001-,f" + team + "-,1-,1-,1-,3^0\n\0"s +
                              "1-,f20001-,f20001-,0-,0-,0-,0^0\n\0"s + "2-,f20001-,0-,0-,0-,0^0\n\0"s;
    EXPECT_EQ(linesBecome(lines), lines);
    EXPECT_EQ(dataManager().fubenId, "0");
}

TEST_F(FubenSceneTest, TooLittleStaminaSendsNothingAndARefusedJoinLeavesNoTeamBehind) {
    serveWithChat(30);
    onServer([](server::Player& player) { player.physical = 11; });
    FubenScene* lobby = openLobby();
    ASSERT_EQ(lobby->staminaCost(), 12);
    dataManager().user->setPhysical("11");
    EXPECT_TRUE(lobby->prevItem()->isEnabled());

    tap(*lobby->createItem());
    EXPECT_EQ(http->outstanding(), 0u) << "nothing was sent";
    advance(0.1f);
    EXPECT_FALSE(lobby->inTeam());
    const auto boxes = allOf<DialogViewLayer>(*lobby);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->getType(), DialogViewLayer::OneButton);
    EXPECT_THAT(textsOf(*boxes[0]), ::testing::Contains(text(41008)));
    boxes[0]->removeFromParent();
    dataManager().dialogShowing = false;

    // A team that is gone by the time the player joins: the refusal leaves the lobby browsing, arrows working.
    dataManager().user->setPhysical("20");
    onServer([](server::Player& player) { player.physical = 20; });
    lobby->menuJoinCallback(999);
    EXPECT_TRUE(lobby->inTeam());
    answered();
    EXPECT_FALSE(lobby->inTeam());
    EXPECT_TRUE(lobby->prevItem()->isEnabled());
    lobby->close();
    advance(0.1f);
    EXPECT_THAT(linesBecome("1-,f20002-,0-,0-,0-,0-,0^0\n\0"s
                            "2-,f20002-,0-,0-,0-,0^0\n\0"s),
                ::testing::EndsWith("2-,f20002-,0-,0-,0-,0^0\n\0"s))
        << "closing after the refusal leaves the lobby; it sends no disband";
}

TEST_F(FubenSceneTest, TheLeaderSeesAMemberComeAndRemovesIt) {
    serveWithChat(1);
    OtherPlayer& member = otherPlayer("phone-2", "Drifter");
    FubenScene* lobby = openLobby();
    tap(*lobby->createItem());
    answered();
    const std::string team = dataManager().fubenTeamId;
    // The relay puts the leader in its team's room when the team's line reaches it, so the member comes after that.
    ASSERT_TRUE(until([&] { return linesWritten().find("1-,f" + team + "-,") != std::string::npos; }));

    // The member joins on the server and says so on the relay; the leader's lobby asks for its seats.
    ASSERT_TRUE(ask(member, "FubenService.joinFuben", team).ok());
    member.chat->sendMsg(ChatLine::joinTeam(team, "20001"));
    ASSERT_TRUE(until([&] { return lobby->members().size() == 2; }));
    const auto removes = allOf<engine::MenuItemImage>(*lobby->memberLayer());
    ASSERT_EQ(removes.size(), 2u);
    EXPECT_FALSE(removes[0]->isVisible()) << "the leader's own seat";
    ASSERT_TRUE(removes[1]->isVisible());
    EXPECT_EQ(removes[1]->getTag(), engine::toInt(member.uid));

    const std::string before = linesWritten();
    tap(*removes[1]);
    answered();
    EXPECT_EQ(lobby->members().size(), 1u);
    ASSERT_TRUE(until([&] { return !member.pushes.empty(); }));
    EXPECT_THAT(member.pushes, ::testing::ElementsAre(3)) << "the removed member's lobby goes back to browsing";
    const std::string removal = "4-,f20001-,f" + team + "-," + member.uid + "-,4^0-,3^0\n\0"s;
    EXPECT_EQ(linesBecome(before + removal), before + removal);
}

}  // namespace
}  // namespace rpg::pvetest
