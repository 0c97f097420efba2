// Two players form a dungeon team on one sample server and its chat relay: this process's game and a second game in
// a process of its own, each with its real lobby and chat strip. Each change reaches the other through the relay,
// and both watch the battle.

#include <chrono>
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <sys/stat.h>

#include "PveFixture.h"
#include "battle/FubenFightScene.h"
#include "pve/FubenScene.h"
#include "support/BuildTree.h"
#include "support/Child.h"

namespace rpg::pvetest {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::StartsWith;

using namespace std::string_literals;

/// The game's chat port, which the second game's strip dials.
constexpr std::uint16_t kChatPort = 8890;

/// The second game, fed its commands through a pipe.
class Peer {
public:
    Peer(const std::string& uin, const std::string& server, const std::string& chat) {
        const auto folder = std::filesystem::path(support::buildFolder()) / "peer";
        std::filesystem::create_directories(folder);
        pipe_ = (folder / (uin + ".commands")).string();
        std::filesystem::remove(pipe_);
        mkfifo(pipe_.c_str(), 0600);
        child_ = std::make_unique<support::Child>(
            "game-peer", std::vector<std::string>{uin, support::resourceFolder(), server, chat, pipe_},
            (folder / (uin + ".log")).string());
        commands_.open(pipe_);
    }

    ~Peer() {
        commands_.close();
        child_.reset();
        std::filesystem::remove(pipe_);
    }

    /// One command and its answer.
    std::string operator()(const std::string& command) {
        commands_ << command << std::endl;
        return child_->line();
    }

    /// Lets the second game run, and answer what reaches it, until `check` passes or five seconds of real time have
    /// gone by (what crosses the relay may take that long on a loaded machine); its last answer.
    std::string until(const std::string& check) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::string answer;
        do {
            (*this)("wait 0.1");
            (*this)("settle");
            answer = (*this)(check);
        } while (!answer.starts_with(R"({"ok":true)") && std::chrono::steady_clock::now() < deadline);
        return answer;
    }

private:
    std::string pipe_;
    std::unique_ptr<support::Child> child_;
    std::ofstream commands_;
};

class FubenTeamTest : public PveTest {};

TEST_F(FubenTeamTest, TwoGamesFormATeamThroughTheRelayAndBothWatchTheBattle) {
    const std::string chat = support::ownLoopback(61);
    serveWithChat(30, chat, kChatPort);  // at 30 the first two dungeons are open
    constexpr const char* kOk = R"({"ok":true)";

    // The second game makes its role, takes the strip as the town would and opens the lobby.
    Peer leader("phone-2", dataManager().serverBase(), chat);
    ASSERT_THAT(leader("settle"), StartsWith(kOk));
    ASSERT_THAT(leader("expect scene OpenScene"), StartsWith(kOk));
    ASSERT_THAT(leader("tap 833 77"), StartsWith(kOk));
    ASSERT_THAT(leader("settle"), StartsWith(kOk));
    ASSERT_THAT(leader("strip"), StartsWith(kOk));
    ASSERT_THAT(leader("open FubenScene"), StartsWith(kOk));
    ASSERT_THAT(leader.until("expect scene FubenScene"), StartsWith(kOk));

    FubenScene* lobby = open<FubenScene>(ScreenId::Fuben);
    ASSERT_NE(lobby, nullptr);
    answered();
    EXPECT_EQ(dataManager().fubenId, "20002");
    EXPECT_FALSE(lobby->nextItem()->isEnabled());
    EXPECT_TRUE(lobby->prevItem()->isEnabled());
    // The lobby is in dungeon 20002's room before the other game makes a team there.
    ASSERT_EQ(linesBecome("1-,f20002-,0-,0-,0-,0-,0^0\n\0"s), "1-,f20002-,0-,0-,0-,0-,0^0\n\0"s);

    // The other game makes a team: the relay tells this lobby, which asks for the dungeon again.
    ASSERT_THAT(leader.until("press btn_fbcreate_normal.png"), StartsWith(kOk));
    ASSERT_THAT(leader.until("expect scene FubenScene"), StartsWith(kOk));
    ASSERT_TRUE(until([&] { return lobby->teams().size() == 1; }));
    const std::string team = lobby->teams()[0].id;
    shoot("fuben-teams");

    // This lobby joins by the team's enter button; the leader's lobby hears of it and shows the new member.
    auto* enter = buttonOf(*lobby->teamLayer(), "btn_enter_normal.png");
    ASSERT_NE(enter, nullptr);
    tap(*enter);
    ASSERT_TRUE(until([&] { return lobby->members().size() == 2; }));
    EXPECT_TRUE(lobby->inTeam());
    EXPECT_FALSE(lobby->isLeader());
    EXPECT_FALSE(lobby->startItem()->isVisible());
    EXPECT_THAT(lobby->members(), ElementsAre(Field(&FubenScene::Member::name, lobby->teams()[0].name),
                                              Field(&FubenScene::Member::name, "Hero")));
    ASSERT_THAT(leader.until("expect text Hero"), StartsWith(kOk));

    // The leader starts the dungeon; the start line brings both lobbies the report, and each plays it.
    ASSERT_THAT(leader("press btn_fbstart_normal.png"), StartsWith(kOk));
    ASSERT_THAT(leader.until("expect scene FubenFightScene"), StartsWith(kOk));
    ASSERT_TRUE(until([] { return shown<FubenFightScene>() != nullptr; }));
    EXPECT_EQ(sceneCount(), 2) << "the fight replaced the lobby over the town";
    FubenFightScene* fight = shown<FubenFightScene>();
    advance(0.5f);
    shoot("fuben-fight");
    std::string lead;
    onServer([&](server::Player& player) { lead = player.uid + "-" + player.heroes.front().id; });
    EXPECT_NE(fight->findFighter(lead), nullptr) << "the player fights in the team";

    // What this lobby wrote, byte for byte: its room on opening, the room again when the push refreshed it, the
    // join; the start line is the leader's.
    const std::string lines = "1-,f20002-,0-,0-,0-,0-,0^0\n\0"s + "1-,f20002-,f20002-,0-,0-,0-,0^0\n\0"s + "1-,f" +
                              team + "-,f20002-,1-,0-,0-,4^0\n\0"s;
    EXPECT_EQ(linesBecome(lines), lines);
}

}  // namespace
}  // namespace rpg::pvetest
