#include <atomic>
#include <chrono>
#include <thread>

#include <gmock/gmock.h>
#include <time.h>

#include "support/Loopback.h"
#include "ui/ChatConnection.h"
#include "ui/ChatLine.h"

namespace rpg {

using namespace std::chrono_literals;
using support::Socket;
using testing::ElementsAre;
using testing::Field;

namespace {

constexpr std::string_view kHandshake = "3-,1001-,s1-,0^0\n";

ChatConnection::Options options(std::uint16_t port) {
    ChatConnection::Options options;
    options.host = "127.0.0.1";
    options.port = port;
    options.uid = "1001";
    options.server = "s1";
    options.timings.retryPause = 20ms;
    options.timings.restSilence = 1s;  // long beside the pauses that a test makes inside one message
    return options;
}

/// Waits, as frames would, until `done` holds; false after ten seconds.
bool waitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return done();
}

/// What the main thread took from the connection, frame after frame.
struct Taken {
    std::vector<ChatEvent> events;
    int redraws = 0;

    void take(ChatConnection& connection) {
        auto update = connection.take();
        redraws += update.chatsChanged ? 1 : 0;
        for (auto& event : update.events) events.push_back(std::move(event));
    }
};

}  // namespace

TEST(ChatConnectionThreads, HandshakeAndLinesAreWrittenExactlyWithAnUrgentZeroByte) {
    const Socket listener = Socket::listening();
    ChatConnection connection(options(listener.port()));
    connection.start();
    const Socket peer = listener.accept();
    ASSERT_TRUE(peer.valid());

    // The zero byte is out of band: the stream holds the text alone.
    EXPECT_EQ(peer.read(kHandshake.size()), kHandshake);
    EXPECT_EQ(peer.readUrgent(), 0);
    ASSERT_TRUE(waitUntil([&] { return connection.state() == ChatConnection::State::Connected; }));

    connection.sendMsg(ChatLine::notice("a"));
    EXPECT_EQ(peer.read(9), "0-,2^a^0\n");
    EXPECT_EQ(peer.readUrgent(), 0);
}

TEST(ChatConnectionThreads, LinesGoOutWholeAndInOrderThroughAFullBuffer) {
    const Socket listener = Socket::listening();
    const int small = 4096;
    setsockopt(listener.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    ChatConnection connection(options(listener.port()));
    connection.start();
    const Socket peer = listener.accept();
    ASSERT_TRUE(waitUntil([&] { return connection.state() == ChatConnection::State::Connected; }));

    // More than the buffers take, so that lines go out in pieces while the server reads.
    std::string expected(kHandshake);
    for (int i = 0; i < 50; ++i) {
        const std::string line = ChatLine::chat("Anna", std::to_string(i) + std::string(1000, 'a' + i % 26));
        connection.sendMsg(line);
        expected += line;
    }
    std::this_thread::sleep_for(50ms);
    std::string stream;
    for (int reads = 0; reads < 1000 && stream.size() < expected.size(); ++reads) {
        for (const char c : peer.read(512, 200ms)) {
            if (c != '\0') stream += c;  // a zero byte that a later urgent one overtook stays in the stream
        }
    }
    EXPECT_EQ(stream, expected);
}

TEST(ChatConnectionThreads, JoinedAndSplitMessagesAreEachPublishedOnce) {
    const Socket listener = Socket::listening();
    ChatConnection connection(options(listener.port()));
    connection.appendTalk({1, "Guide", "welcome"});
    connection.start();
    const Socket peer = listener.accept();
    ASSERT_EQ(peer.read(kHandshake.size()), kHandshake);

    Taken taken;
    peer.write("1^1^Anna^hel");
    std::this_thread::sleep_for(30ms);
    taken.take(connection);
    EXPECT_THAT(connection.chats(), ElementsAre(Field(&Talk::name, "Guide")));

    // One write: the rest of a chat line, a notice, a team battle, a chat line with an empty field, a town move whose
    // line is not ended, which counts once the stream is quiet.
    using namespace std::literals;
    peer.write("lo^0\n2^news\0\n6\n1^1^Bob^^hi^0\n7^9|m|3|0|Eve^10002^10001"sv);
    ASSERT_TRUE(waitUntil([&] {
        taken.take(connection);
        return taken.events.size() == 3;
    }));
    EXPECT_THAT(connection.chats(),
                ElementsAre(Talk{1, "Guide", "welcome"}, Talk{1, "Anna", "hello"}, Talk{1, "Bob", "hi"}));
    EXPECT_GE(taken.redraws, 1);
    EXPECT_EQ(taken.events[0].kind, kNotice);
    EXPECT_EQ(taken.events[0].notice, "news");
    EXPECT_EQ(taken.events[1].kind, kTeamBattleFought);
    EXPECT_EQ(taken.events[2].kind, kPlayerMoved);
    EXPECT_EQ(taken.events[2].guest, (Huest{"9|m|3|0|Eve", "10001", "10002"}));

    // A notice without text keeps the last one, and a move carries over the fields that it lacks.
    peer.write("2\n7^8|m|1|0|Ann\n");
    ASSERT_TRUE(waitUntil([&] {
        taken.take(connection);
        return taken.events.size() == 5;
    }));
    EXPECT_EQ(taken.events[3].notice, "news");
    EXPECT_EQ(taken.events[4].guest, (Huest{"8|m|1|0|Ann", "10001", "10002"}));
}

TEST(ChatConnectionThreads, EventsOfOneFrameWaitInABoundedQueue) {
    const Socket listener = Socket::listening();
    ChatConnection connection(options(listener.port()));
    connection.start();
    const Socket peer = listener.accept();
    ASSERT_EQ(peer.read(kHandshake.size()), kHandshake);

    // A chat line between them erases neither the battle nor the move.
    peer.write("6\n1^1^Anna^hi\n7^9|m|3|0|Eve^10002^10001\n3\n");
    ASSERT_TRUE(waitUntil([&] { return connection.chats().size() == 1; }));
    std::this_thread::sleep_for(50ms);
    auto update = connection.take();
    EXPECT_TRUE(update.chatsChanged);
    ASSERT_EQ(update.events.size(), 3u);
    EXPECT_EQ(update.events[0].kind, kTeamBattleFought);
    EXPECT_EQ(update.events[1].kind, kPlayerMoved);
    EXPECT_EQ(update.events[2].kind, kTeamSelectionChanged);
    EXPECT_TRUE(connection.take().empty());

    std::string flood;
    for (std::size_t i = 0; i < ChatConnection::kMaxEvents + 10; ++i) flood += "2^n" + std::to_string(i) + "\n";
    flood += "1^1^Anna^last\n";
    peer.write(flood);
    ASSERT_TRUE(waitUntil([&] { return connection.chats().size() == 2; }));
    update = connection.take();
    ASSERT_EQ(update.events.size(), ChatConnection::kMaxEvents);
    EXPECT_EQ(update.events.front().notice, "n10");
    EXPECT_EQ(update.events.back().notice, "n73");
}

TEST(ChatConnectionThreads, GivesUpAfterSixFailedDialsInARowOnly) {
    Socket server = Socket::bound();
    const std::uint16_t port = server.port();
    std::atomic<int> calls = 0;
    std::atomic<int> highest = 0;
    std::atomic<bool> listening = false;
    auto settings = options(port);
    settings.onDialFailed = [&](int failures) {
        ++calls;
        highest = std::max(highest.load(), failures);
        // After five refusals the server opens; a sixth would have ended the thread.
        if (calls == 5) {
            server.listen();
            listening = true;
        }
    };
    ChatConnection connection(settings);
    connection.start();

    ASSERT_TRUE(waitUntil([&] { return listening.load(); }));
    Socket peer = server.accept();
    ASSERT_TRUE(peer.valid());
    EXPECT_EQ(peer.read(kHandshake.size()), kHandshake);
    EXPECT_EQ(calls, 5);

    // Once the connection is lost, six new tries.
    server.close();
    peer.reset();
    ASSERT_TRUE(waitUntil([&] { return connection.state() == ChatConnection::State::GaveUp; }));
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(highest, ChatConnection::kMaxFailures);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(calls, 11);
    connection.sendMsg("0-,2^lost^0\n");  // goes nowhere, and says nothing
}

TEST(ChatConnectionThreads, WritingNeverStallsAndAServerThatClosesMidWriteIsDialledAgainWithoutASignal) {
    const Socket listener = Socket::listening();
    const int small = 4096;
    setsockopt(listener.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    ChatConnection connection(options(listener.port()));
    connection.start();
    Socket first = listener.accept();
    ASSERT_EQ(first.read(kHandshake.size()), kHandshake);
    ASSERT_TRUE(waitUntil([&] { return connection.state() == ChatConnection::State::Connected; }));

    // The server reads no more, and writes half a line; the frame goes on whatever the client writes.
    first.write("1^1^Ann");
    const std::string line = ChatLine::chat("Anna", std::string(1000, 'x'));
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 3000; ++i) connection.sendMsg(line);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);

    // Then it goes, while the client still has lines to write.
    std::this_thread::sleep_for(100ms);
    first.reset();
    const Socket second = listener.accept();
    ASSERT_TRUE(second.valid());
    EXPECT_EQ(second.read(kHandshake.size()), kHandshake);
    // What came before the close is the server's last message.
    EXPECT_THAT(connection.chats(), ElementsAre(Talk{1, "Ann", ""}));
}

TEST(ChatConnectionThreads, AServerThatAcceptsAndClosesAtOnceIsDialledAfterAPause) {
    const Socket listener = Socket::listening();
    auto settings = options(listener.port());
    settings.timings.retryPause = 100ms;
    ChatConnection connection(settings);
    connection.start();

    std::vector<std::chrono::steady_clock::time_point> accepted;
    for (int i = 0; i < 4; ++i) {
        Socket peer = listener.accept();
        ASSERT_TRUE(peer.valid());
        accepted.push_back(std::chrono::steady_clock::now());
        if (i < 3)
            peer.close();
        else
            EXPECT_EQ(peer.read(kHandshake.size()), kHandshake);
    }
    for (std::size_t i = 1; i < accepted.size(); ++i) EXPECT_GE(accepted[i] - accepted[i - 1], 90ms);
    EXPECT_NE(connection.state(), ChatConnection::State::GaveUp);
}

TEST(ChatConnectionThreads, AnIdleConnectionCostsNoProcessorTime) {
    const Socket listener = Socket::listening();
    ChatConnection connection(options(listener.port()));
    connection.start();
    const Socket peer = listener.accept();

    // An unended rest, then silence: the thread sleeps in its wait.
    peer.write("2^quiet");
    ASSERT_TRUE(waitUntil([&] { return !connection.take().empty(); }));
    timespec before{}, after{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
    std::this_thread::sleep_for(1s);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
    const double used = static_cast<double>(after.tv_sec - before.tv_sec) + (after.tv_nsec - before.tv_nsec) / 1e9;
    EXPECT_LT(used, 0.01) << "seconds of processor time in one idle second";
    EXPECT_EQ(connection.state(), ChatConnection::State::Connected);
}

}  // namespace rpg
