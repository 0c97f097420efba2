#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include <gmock/gmock.h>

#include "engine/base/Strings.h"
#include "sample/server/ChatRelay.h"
#include "support/Loopback.h"
#include "ui/ChatConnection.h"
#include "ui/ChatLine.h"

namespace sample {

using namespace std::chrono_literals;
using rpg::ChatConnection;
using rpg::ChatEvent;
using rpg::ChatLine;
using rpg::Huest;
using rpg::Talk;
using testing::Contains;
using testing::Not;

namespace {

bool waitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return done();
}

/// A connection to the relay from another loopback address, as from another machine.
support::Socket connectFrom(const std::string& address, std::uint16_t port) {
    support::Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, address.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(socket.fd(), reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0 ||
        connect(socket.fd(), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0)
        socket.close();
    return socket;
}

/// Whether the relay has closed the connection, without waiting. Whatever it sent first is skipped.
bool closedByRelay(const support::Socket& socket) {
    char bytes[512];
    ssize_t got;
    while ((got = recv(socket.fd(), bytes, sizeof bytes, MSG_DONTWAIT)) > 0) {
    }
    return got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
}

/// A game client on the relay, as the chat strip drives it: it takes what arrived frame after frame.
class Player {
public:
    Player(const ChatRelay& relay, std::string uid) : uid_(std::move(uid)) {
        ChatConnection::Options options;
        options.host = "127.0.0.1";
        options.port = relay.port();
        options.uid = uid_;
        options.server = "s1";
        options.timings.retryPause = 20ms;
        connection_ = std::make_unique<ChatConnection>(options);
        connection_->start();
    }

    /// Connected, and known to the relay: its own line came back.
    bool join() {
        if (!waitUntil([&] { return connection_->state() == ChatConnection::State::Connected; })) return false;
        const std::string hello = "hello from " + uid_;
        connection_->sendMsg(ChatLine::chat(uid_, hello));
        return sees(Talk{1, uid_, hello});
    }

    void say(const std::string& line) { connection_->sendMsg(line); }

    bool sees(const Talk& talk) {
        return waitUntil([&] {
            const auto chats = connection_->chats();
            return std::find(chats.begin(), chats.end(), talk) != chats.end();
        });
    }

    /// The next event, within a few seconds.
    std::optional<ChatEvent> next(std::chrono::milliseconds within = 5s) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (events_.empty() && std::chrono::steady_clock::now() < deadline) {
            for (auto& event : connection_->take().events) events_.push_back(std::move(event));
            if (events_.empty()) std::this_thread::sleep_for(5ms);
        }
        if (events_.empty()) return std::nullopt;
        auto event = std::move(events_.front());
        events_.erase(events_.begin());
        return event;
    }

    /// Whether anything came within a short while.
    bool quiet() { return !next(150ms).has_value(); }

    std::vector<Talk> chats() const { return connection_->chats(); }

    void leave() { connection_.reset(); }

private:
    std::string uid_;
    std::unique_ptr<ChatConnection> connection_;
    std::vector<ChatEvent> events_;
};

class ChatRelayThreads : public testing::Test {
protected:
    void SetUp() override {
        // The game's word on the lobby's rooms: the teams that the test opens, and the dungeons from 20001 up.
        relay_.setRoomLookup([this](std::string_view id) {
            const std::lock_guard hold(teamsLock_);
            if (const auto team = teams_.find(std::string(id)); team != teams_.end())
                return ChatRelay::Room{ChatRelay::Room::Kind::Team, team->second};
            const bool dungeon = engine::toInt(id) >= 20001;
            return ChatRelay::Room{dungeon ? ChatRelay::Room::Kind::Dungeon : ChatRelay::Room::Kind::None, {}};
        });
        std::string error;
        ASSERT_TRUE(relay_.start("127.0.0.1", 0, error)) << error;
    }

    /// The team's members as the game has them, its leader first; none closes it.
    void setTeam(const std::string& id, std::vector<std::string> members) {
        const std::lock_guard hold(teamsLock_);
        if (members.empty()) {
            teams_.erase(id);
        } else {
            teams_[id] = std::move(members);
        }
    }

    ChatRelay relay_;
    std::mutex teamsLock_;
    std::map<std::string, std::vector<std::string>> teams_;
};

}  // namespace

TEST_F(ChatRelayThreads, TwoPlayersExchangeALineAndSeeEachOtherEnterAndLeaveAnArea) {
    Player anna(relay_, "1001");
    Player bob(relay_, "1002");
    ASSERT_TRUE(anna.join());
    ASSERT_TRUE(bob.join());

    anna.say(ChatLine::chat("Anna", "hi Bob"));
    EXPECT_TRUE(bob.sees({1, "Anna", "hi Bob"}));
    EXPECT_TRUE(anna.sees({1, "Anna", "hi Bob"}));
    bob.say(ChatLine::notice("Bob found a sword"));
    for (Player* player : {&anna, &bob}) {
        const auto event = player->next();
        ASSERT_TRUE(event);
        EXPECT_EQ(event->kind, rpg::kNotice);
        EXPECT_EQ(event->notice, "Bob found a sword");
    }

    // The game server tells of Anna's moves; Bob learns of them, Anna does not hear of herself.
    const std::string anne = "1001|3|12|0|Anna";
    relay_.movePlayer("1001", anne, "10001");
    auto event = bob.next();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, rpg::kPlayerMoved);
    EXPECT_EQ(event->guest, (Huest{anne, "0", "10001"}));
    relay_.movePlayer("1001", anne, "10002");
    event = bob.next();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->guest, (Huest{anne, "10001", "10002"}));
    EXPECT_TRUE(anna.quiet());

    // Her game ends: she has left her area.
    anna.leave();
    event = bob.next();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->guest, (Huest{anne, "10002", "0"}));
}

TEST_F(ChatRelayThreads, DungeonRoomLinesPushToTheRoomsThatTheyName) {
    Player leader(relay_, "1001");
    Player joiner(relay_, "1002");
    Player elsewhere(relay_, "1003");
    ASSERT_TRUE(leader.join() && joiner.join() && elsewhere.join());

    leader.say(ChatLine::browseRoom("20001", "0"));
    joiner.say(ChatLine::browseRoom("20001", "0"));
    elsewhere.say(ChatLine::browseRoom("20002", "0"));
    leader.say(ChatLine::browseRoom("20001", "20001"));  // a push of kind 0 is none
    ASSERT_TRUE(joiner.quiet());

    // Whoever browses the dungeon sees the new team; the team's members see who joins and who goes.
    setTeam("77", {"1001"});
    leader.say(ChatLine::createTeam("77", "20001"));
    auto event = joiner.next();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, rpg::kTeamSelectionChanged);

    setTeam("77", {"1001", "1002"});
    joiner.say(ChatLine::joinTeam("77", "20001"));
    event = leader.next();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, rpg::kTeamListChanged);

    leader.say(ChatLine::startBattle("77"));
    event = joiner.next();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, rpg::kTeamBattleFought);
    event = leader.next();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, rpg::kTeamBattleFought) << "the leader watches the battle too";

    setTeam("77", {"1001"});
    leader.say(ChatLine::removeMember("20001", "77", "1002"));
    event = joiner.next();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, rpg::kTeamSelectionChanged);
    EXPECT_TRUE(leader.quiet());

    // The removed member browses the dungeon again, and sees the team close.
    setTeam("77", {});
    leader.say(ChatLine::disbandTeam("77", "20001", true));
    event = joiner.next();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, rpg::kTeamSelectionChanged);
    EXPECT_TRUE(joiner.quiet());
    EXPECT_TRUE(elsewhere.quiet());
}

TEST_F(ChatRelayThreads, BadInputIsDroppedAndTheRelayCarriesOn) {
    Player bob(relay_, "1002");
    ASSERT_TRUE(bob.join());

    using namespace std::literals;
    {
        const auto rogue = support::Socket::connect(relay_.port());
        ASSERT_TRUE(rogue.valid());
        rogue.write("0-,1^1^Eve^before the handshake^0\n");
        rogue.write("3-,1666-,s1-,0^0\n\0"sv);
        rogue.write("0-,7^1666|1|1|0|Eve^10001^0^0\n0-,3^0\n0-,\n0-\n\n\r\n-,-,\n4\n4-,\n1\n5-,f\n"sv);
        rogue.write(std::string(100000, 'x') + "^1^1^Eve^too long\n");
        rogue.write("0-,1^1^Eve^split \0by a zero\xff^0\n"sv);
    }
    EXPECT_TRUE(bob.sees({1, "Eve", "split by a zero\xff"}));
    EXPECT_TRUE(bob.quiet());
    const auto chats = bob.chats();
    EXPECT_THAT(chats, Not(Contains(testing::Field(&Talk::content, "before the handshake"))));
    EXPECT_THAT(chats, Not(Contains(testing::Field(&Talk::content, "too long"))));

    // A client that sends without end and never reads is held back, and the others go on.
    {
        const auto flood = support::Socket::connect(relay_.port());
        const timeval patience{0, 200'000};
        setsockopt(flood.fd(), SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        flood.write(ChatLine::handshake("1667", "s1"));
        const std::string line = ChatLine::chat("Flood", std::string(900, 'f'));
        for (int i = 0; i < 2000 && flood.write(line); ++i) {
        }
    }
    Player carol(relay_, "1003");
    ASSERT_TRUE(carol.join());
    carol.say(ChatLine::chat("Carol", "still here"));
    EXPECT_TRUE(bob.sees({1, "Carol", "still here"}));

    ChatRelay second;
    std::string error;
    EXPECT_FALSE(second.start("127.0.0.1", relay_.port(), error));
    EXPECT_THAT(error, testing::HasSubstr("cannot listen"));
    EXPECT_FALSE(second.start("localhost", 0, error));
}

TEST_F(ChatRelayThreads, SilentConnectionsNeitherShutPlayersOutNorStay) {
    // From each of many addresses more connections than one address may hold, and more than the relay holds in all;
    // none of them says who it is.
    constexpr int kAddresses = 20, kEach = 20;
    std::vector<std::vector<support::Socket>> silent(kAddresses);
    for (int a = 0; a < kAddresses; ++a) {
        for (int i = 0; i < kEach; ++i) {
            silent[a].push_back(connectFrom(engine::concat("127.0.1.", a + 1), relay_.port()));
            ASSERT_TRUE(silent[a].back().valid());
        }
    }
    const auto began = std::chrono::steady_clock::now();
    Player anna(relay_, "1001");
    Player bob(relay_, "1002");
    ASSERT_TRUE(anna.join());
    ASSERT_TRUE(bob.join());
    anna.say(ChatLine::chat("Anna", "still room for us"));
    EXPECT_TRUE(bob.sees({1, "Anna", "still room for us"}));
    EXPECT_EQ(silent.back().back().read(1, 200ms), "") << "a connection that has not said who it is hears nothing";

    std::size_t open = 0;
    for (const auto& from : silent) {
        const auto kept = std::ranges::count_if(from, [](const auto& socket) { return !closedByRelay(socket); });
        EXPECT_LE(static_cast<std::size_t>(kept), ChatRelay::kMaxPerAddress);
        open += static_cast<std::size_t>(kept);
    }
    EXPECT_LE(open + 2, ChatRelay::kMaxClients);

    // Past the handshake's time every one of them has been let go, and the players talk on.
    EXPECT_TRUE(waitUntil([&] {
        return std::ranges::all_of(silent, [](const auto& from) { return std::ranges::all_of(from, closedByRelay); });
    }));
    EXPECT_GE(std::chrono::steady_clock::now() - began, ChatRelay::kHandshakeTime - 1s);
    bob.say(ChatLine::chat("Bob", "and now it is quiet"));
    EXPECT_TRUE(anna.sees({1, "Bob", "and now it is quiet"}));
}

TEST_F(ChatRelayThreads, OnePlayerIdHoldsAFewConnectionsAndSaysWhoItIsOnce) {
    // As many connections as the relay holds, from many addresses, all under one player id.
    constexpr int kAddresses = 16, kEach = 16;
    std::vector<support::Socket> twins;
    for (int a = 0; a < kAddresses; ++a) {
        for (int i = 0; i < kEach; ++i) {
            twins.push_back(connectFrom(engine::concat("127.0.2.", a + 1), relay_.port()));
            ASSERT_TRUE(twins.back().valid());
            twins.back().write(ChatLine::handshake("1666", "s1"));
        }
    }
    std::this_thread::sleep_for(100ms);
    const auto newest = support::Socket::connect(relay_.port());
    newest.write(ChatLine::handshake("1666", "s1"));

    Player anna(relay_, "1001");
    ASSERT_TRUE(anna.join()) << "the twins shut a player out";
    EXPECT_FALSE(closedByRelay(newest)) << "the newest connection of a player id replaces an older one";
    const auto open = std::ranges::count_if(twins, [](const auto& socket) { return !closedByRelay(socket); });
    EXPECT_LT(static_cast<std::size_t>(open), ChatRelay::kMaxPerPlayer);
    newest.write(ChatLine::chat("Twin", "the newest speaks"));
    EXPECT_TRUE(anna.sees({1, "Twin", "the newest speaks"}));

    // A second handshake ends the connection: no one changes who they are halfway.
    const auto turncoat = support::Socket::connect(relay_.port());
    turncoat.write(ChatLine::handshake("1002", "s1") + ChatLine::handshake("1003", "s1") +
                   ChatLine::chat("Turncoat", "now someone else"));
    EXPECT_EQ(turncoat.read(1, 5s), "") << "the relay closes the connection";
    EXPECT_TRUE(closedByRelay(turncoat));
    EXPECT_THAT(anna.chats(), Not(Contains(testing::Field(&Talk::content, "now someone else"))));
}

TEST_F(ChatRelayThreads, AFlooderIsHeldToItsShareAndSlowPlayersStay) {
    // A player on a slow line: it reads nothing while the flood lasts, and its kernel holds little for it.
    support::Socket slow(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int small = 4096;
    setsockopt(slow.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(relay_.port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(slow.fd(), reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
    slow.write(ChatLine::handshake("1002", "s1"));
    Player anna(relay_, "1001");
    ASSERT_TRUE(anna.join());

    // The flooder takes what comes back, so that only what it sends can tell against it, and writes as fast as the
    // relay lets it for a second and a half.
    const auto flood = support::Socket::connect(relay_.port());
    const timeval patience{0, 100'000};
    setsockopt(flood.fd(), SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    flood.write(ChatLine::handshake("1666", "s1"));
    const std::string line = ChatLine::chat("Flood", std::string(900, 'f'));
    std::size_t sent = 0;
    const auto until = std::chrono::steady_clock::now() + 1500ms;
    while (std::chrono::steady_clock::now() < until) {
        if (flood.write(line)) sent += line.size();
        char bytes[65536];
        while (recv(flood.fd(), bytes, sizeof bytes, MSG_DONTWAIT) > 0) {
        }
    }
    EXPECT_GT(sent, ChatRelay::kMaxBacklog) << "the flood was not a flood";

    anna.say(ChatLine::chat("Anna", "after the flood"));
    EXPECT_TRUE(anna.sees({1, "Anna", "after the flood"}));
    EXPECT_FALSE(closedByRelay(slow)) << "the flood cost a slow player its connection";
}

TEST_F(ChatRelayThreads, AHandshakeOfAnUnknownPlayerIsRefused) {
    ChatRelay strict;
    strict.setPlayerCheck([](std::string_view uid) { return uid == "1001"; });
    std::string error;
    ASSERT_TRUE(strict.start("127.0.0.1", 0, error)) << error;
    Player known(strict, "1001");
    ASSERT_TRUE(known.join());

    const auto stranger = support::Socket::connect(strict.port());
    stranger.write(ChatLine::handshake("1666", "s1") + ChatLine::chat("Eve", "let me in"));
    EXPECT_EQ(stranger.read(1, 5s), "") << "the relay closes the connection";
    EXPECT_TRUE(known.quiet());
    EXPECT_THAT(known.chats(), Not(Contains(testing::Field(&Talk::content, "let me in"))));
}

}  // namespace sample
