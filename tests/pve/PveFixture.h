#pragma once

// What the dungeon and gate tests share: the estate's set-up (the pack, the sample game server in the process, the
// scene stack on stepped game time), the sample chat relay beside it, a recording hop in front of the relay that
// keeps every byte the game writes to it, and a second player who plays through the same server and relay.

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/Request.h"
#include "server/ChatRelay.h"
#include "support/Loopback.h"
#include "town/EstateFixture.h"
#include "ui/ChatConnection.h"
#include "ui/ChatLine.h"
#include "ui/MiniChatLayer.h"

namespace rpg::pvetest {

/// Sits between one client and the relay: it passes the bytes both ways and keeps those the client wrote, the zero
/// byte that ends each line included (it travels as urgent data, which this end takes in line).
class RecordingHop {
public:
    /// In front of the relay at `relayHost` (dotted IPv4) and `relayPort`.
    RecordingHop(std::string relayHost, std::uint16_t relayPort)
        : listener_(support::Socket::listening()),
          relayHost_(std::move(relayHost)),
          relayPort_(relayPort),
          thread_([this] { run(); }) {}

    ~RecordingHop() {
        stop_ = true;
        thread_.join();
    }

    std::uint16_t port() const { return listener_.port(); }

    /// Everything the client has written so far, once passed on to the relay.
    std::string written() const {
        const std::lock_guard hold(lock_);
        return written_;
    }

private:
    void run() {
        support::Socket client;
        while (!stop_ && !client.valid()) client = listener_.accept(std::chrono::milliseconds(20));
        if (!client.valid()) return;
        const int inLine = 1;
        setsockopt(client.fd(), SOL_SOCKET, SO_OOBINLINE, &inLine, sizeof inLine);
        const support::Socket relay(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(relayPort_);
        inet_pton(AF_INET, relayHost_.c_str(), &address.sin_addr);
        if (::connect(relay.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return;
        pollfd both[] = {{client.fd(), POLLIN, 0}, {relay.fd(), POLLIN, 0}};
        while (!stop_) {
            if (poll(both, 2, 20) <= 0) continue;
            char buffer[4096];
            for (int side = 0; side < 2; ++side) {
                if ((both[side].revents & (POLLIN | POLLHUP)) == 0) continue;
                const ssize_t got = ::read(both[side].fd, buffer, sizeof buffer);
                if (got <= 0) return;
                const std::string_view bytes(buffer, static_cast<std::size_t>(got));
                (side == 0 ? relay : client).write(bytes);
                // Counted once it is on its way to the relay, so that what a test sees written the relay reads
                // before anything another client sends after.
                if (side == 0) {
                    const std::lock_guard hold(lock_);
                    written_ += bytes;
                }
            }
        }
    }

    support::Socket listener_;
    std::string relayHost_;
    std::uint16_t relayPort_;
    mutable std::mutex lock_;
    std::string written_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

/// A player other than the game's: the server's login road, requests with its own session, and the real chat
/// connection with the real line builder. The game keeps one session a process, so this player has no scenes.
struct OtherPlayer {
    std::string uid;
    std::string sid;
    std::unique_ptr<ChatConnection> chat;
    /// The push kinds that reached it so far.
    std::vector<int> pushes;

    /// Takes what the connection received.
    void poll() {
        for (const auto& event : chat->take().events) pushes.push_back(event.kind);
    }
};

class PveTest : public estatetest::EstateTest {
protected:
    ~PveTest() override {
        MiniChatLayer::setInstance(nullptr);
        engine::Director::instance().reset();
        others.clear();
        hop.reset();
        relay.stop();
        dataManager().fubenId = "0";
        dataManager().fubenTeamId.clear();
    }

    /// The sample server at `level`, its relay (on `chatHost`, at the game's chat port when asked, a free one
    /// otherwise), the hop in front of it, and the game's player logged in, with its chat strip connected through
    /// the hop.
    void serveWithChat(int level, const std::string& chatHost = "127.0.0.1", std::uint16_t chatPort = 0) {
        serve(level);
        std::string error;
        game->linkChat(relay);
        ASSERT_TRUE(relay.start(chatHost, chatPort, error)) << error;
        hop = std::make_unique<RecordingHop>(chatHost, relay.port());
        login();
        auto& session = dataManager();
        session.server = "s1";
        session.fubenId = "0";
        session.fubenTeamId.clear();
        auto strip = MiniChatLayer::create(chatOptions(hop->port(), session.uid()));
        ASSERT_TRUE(strip);
        MiniChatLayer::setInstance(strip);
        ASSERT_TRUE(until([&] { return strip->connection().state() == ChatConnection::State::Connected; }));
    }

    ChatConnection::Options chatOptions(std::uint16_t port, std::string uid, std::string host = "127.0.0.1") const {
        ChatConnection::Options options;
        options.host = std::move(host);
        options.port = port;
        options.uid = std::move(uid);
        options.server = "s1";
        options.timings.retryPause = std::chrono::milliseconds(20);
        return options;
    }

    /// Another player through the server's login road, connected to the relay.
    OtherPlayer& otherPlayer(const std::string& uin, const std::string& name) {
        auto& other = others.emplace_back();
        const auto check = JsonReader::parse(game->answer("type=LoginService.checkUser&value=" + uin + ",947"));
        other.uid = check.requiredText("uid");
        other.sid = check.requiredText("sessionid");
        EXPECT_TRUE(check.ok()) << check.error();
        (void)game->answer("type=LoginService.createUser&value=" + other.uid + ",40002," + name + "&sid=" + other.sid);
        (void)game->answer("type=LoginService.login&value=" + other.uid + "&sid=" + other.sid);
        other.chat = std::make_unique<ChatConnection>(chatOptions(relay.port(), other.uid));
        other.chat->start();
        EXPECT_TRUE(until([&] { return other.chat->state() == ChatConnection::State::Connected; }));
        return other;
    }

    /// The other player's request: its own id first, then the values.
    template <class... Values>
    JsonReader ask(const OtherPlayer& other, std::string_view method, const Values&... values) {
        const auto body = Request::of(method, other.uid, values...).body() + "&sid=" + other.sid;
        return JsonReader::parse(game->answer(body));
    }

    /// Game time in frames of 1/30 s, with the answers handed over, until `done`, for up to five seconds of real
    /// time; whether it came.
    bool until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            deliver();
            engine::Director::instance().step(1.0f / 30);
            for (auto& other : others) other.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    /// The lines the game wrote to the chat after its handshake, each with its zero byte.
    std::string linesWritten() const {
        const std::string all = hop->written();
        const auto handshake = all.find('\0');
        return handshake == std::string::npos ? std::string() : all.substr(handshake + 1);
    }

    /// Waits for the game's lines to come to `expected`; what came.
    std::string linesBecome(const std::string& expected) {
        until([&] { return linesWritten().size() >= expected.size(); });
        return linesWritten();
    }

    sample::ChatRelay relay;
    std::unique_ptr<RecordingHop> hop;
    std::deque<OtherPlayer> others;
};

}  // namespace rpg::pvetest
