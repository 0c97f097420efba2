#include <chrono>
#include <memory>
#include <thread>

#include <gmock/gmock.h>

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
        std::string error;
        ASSERT_TRUE(relay_.start("127.0.0.1", 0, error)) << error;
    }

    ChatRelay relay_;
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
    leader.say(ChatLine::createTeam("77", "20001"));
    auto event = joiner.next();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, rpg::kTeamSelectionChanged);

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

    leader.say(ChatLine::removeMember("20001", "77", "1002"));
    event = joiner.next();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, rpg::kTeamSelectionChanged);
    EXPECT_TRUE(leader.quiet());

    // The removed member browses the dungeon again, and sees the team close.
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

    // A client that sends and never reads is let go, and the others go on.
    {
        const auto flood = support::Socket::connect(relay_.port());
        flood.write(ChatLine::handshake("1667", "s1"));
        const std::string line = ChatLine::chat("Flood", std::string(900, 'f'));
        for (int i = 0; i < 2000; ++i) flood.write(line);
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
