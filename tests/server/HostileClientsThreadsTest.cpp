// The game server against clients that play foul: bodies past the cap however they are framed, connections that
// drip their request a byte at a time or say nothing at all. Plain sockets on loopback, every wait bounded.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <sys/socket.h>

#include "Served.h"
#include "support/Loopback.h"

namespace servertest {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using support::Socket;
using testing::HasSubstr;
using testing::StartsWith;

const std::string kHead =
    "POST /php/game/index.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n";
const std::string kChunked = kHead + "Transfer-Encoding: chunked\r\n\r\n";
const std::string kCheck = "type=LoginService.checkUser&value=phone-1,947";
constexpr std::size_t kCap = 64 * 1024;

/// A connection whose writes give up after a while instead of waiting on a server that has stopped reading.
Socket connectTo(int port) {
    Socket socket = Socket::connect(static_cast<std::uint16_t>(port));
    const timeval patience{2, 0};
    setsockopt(socket.fd(), SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    return socket;
}

/// Writes `head`, then `piece` over and over until `most` bytes have gone or the server takes no more. The bytes
/// that went.
std::size_t stream(const Socket& socket, const std::string& head, const std::string& piece, std::size_t most) {
    if (!socket.write(head)) return 0;
    std::size_t sent = head.size();
    while (sent < most && socket.write(piece)) sent += piece.size();
    return sent;
}

std::string chunk(std::string_view bytes) {
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
    return std::string(size) + std::string(bytes) + "\r\n";
}

/// The check's form, padded with a field that nobody reads to `size` bytes.
std::string paddedCheck(std::size_t size) {
    const std::string start = kCheck + "&pad=";
    return start + std::string(size - start.size(), 'p');
}

/// One answer: its head and as much body as its length says, or what came before the server closed or the time ran
/// out.
std::string answerOn(const Socket& socket, std::chrono::milliseconds within = 5s) {
    const auto deadline = Clock::now() + within;
    std::string answer;
    for (;;) {
        const auto head = answer.find("\r\n\r\n");
        if (head != std::string::npos) {
            const auto length = answer.find("Content-Length: ");
            const std::size_t body = length < head ? std::stoul(answer.substr(length + 16)) : 0;
            if (answer.size() >= head + 4 + body) return answer;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= 0ms) return answer;
        const std::string more = socket.read(1, left);
        if (more.empty()) return answer;
        answer += more;
    }
}

/// Whether the server has closed the connection: it reads the end, or a reset, without waiting.
bool closedByServer(const Socket& socket) {
    for (;;) {
        char bytes[4096];
        const ssize_t got = recv(socket.fd(), bytes, sizeof bytes, MSG_DONTWAIT);
        if (got > 0) continue;  // an answer that tells it why
        return got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
}

}  // namespace

TEST(HostileClientsThreads, ABodyPastTheCapIsRefusedHoweverItIsFramedAndNotReadOn) {
    Served served;
    constexpr std::size_t kMost = 64 << 20;
    // Whatever comes after the cap would be read on by a server that reads first and counts after: the connection
    // must end long before all of it has gone, however much the kernel buffers on the way.
    constexpr std::size_t kLongBeforeTheEnd = 16 << 20;
    std::string oneByteChunks;
    for (int i = 0; i < 1000; ++i) oneByteChunks += chunk("x");
    const struct {
        const char* what;
        std::string head;
        std::string piece;
    } cases[] = {
        {"a length past the cap", kHead + "Content-Length: 104857600\r\n\r\n", std::string(kCap, 'x')},
        {"chunks of a megabyte", kChunked, chunk(std::string(1 << 20, 'x'))},
        {"chunks of four kilobytes", kChunked, chunk(std::string(4096, 'x'))},
        {"chunks of one byte", kChunked, oneByteChunks},
        {"a header line without an end", kHead + "X-Padding: ", std::string(kCap, 'a')},
        {"a chunk size line without an end", kChunked + "1;", std::string(kCap, 'a')},
    };
    for (const auto& [what, head, piece] : cases) {
        const Socket socket = connectTo(served.port());
        EXPECT_LT(stream(socket, head, piece, kMost), kLongBeforeTheEnd) << what;
        const std::string answer = answerOn(socket);
        // A head past its limit is told so in its own words.
        EXPECT_THAT(answer, StartsWith(head.ends_with("X-Padding: ") ? "HTTP/1.1 431" : "HTTP/1.1 413")) << what;
        EXPECT_THAT(answer, HasSubstr(R"({"type":"error","msg":"49001"})")) << what;
    }

    // Up to the cap, chunks of any size make the body, and the client that waits for leave to send it gets it.
    const std::string atTheCap = paddedCheck(kCap);
    std::string chunks;
    for (std::size_t at = 0; at < atTheCap.size(); at += 1000) chunks += chunk(atTheCap.substr(at, 1000));
    {
        const Socket socket = connectTo(served.port());
        ASSERT_TRUE(socket.write(kHead + "Transfer-Encoding: chunked\r\nExpect: 100-continue\r\n\r\n"));
        EXPECT_EQ(socket.read(25, 5s), "HTTP/1.1 100 Continue\r\n\r\n");
        ASSERT_TRUE(socket.write(chunks + "0\r\nX-Trailer: fine\r\n\r\n"));
        const std::string answer = answerOn(socket);
        EXPECT_THAT(answer, StartsWith("HTTP/1.1 200"));
        EXPECT_THAT(answer, HasSubstr(R"("has":0)"));
    }
    const Socket over = connectTo(served.port());
    ASSERT_TRUE(over.write(kChunked + chunks + chunk("p") + "0\r\n\r\n"));
    EXPECT_THAT(answerOn(over), StartsWith("HTTP/1.1 413"));

    // The same at the cap by its length, twice on one connection.
    const Socket kept = connectTo(served.port());
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(kept.write(kHead + "Content-Length: " + std::to_string(kCap) + "\r\n\r\n" + atTheCap));
        const std::string answer = answerOn(kept);
        EXPECT_THAT(answer, StartsWith("HTTP/1.1 200")) << round;
        EXPECT_THAT(answer, HasSubstr(R"("has":)")) << round;
    }
}

TEST(HostileClientsThreads, WhatIsNotAFormPostIsAnErrorThatTheClientCanRead) {
    Served served;
    const std::pair<std::string, const char*> cases[] = {
        {"GET /elsewhere HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", "HTTP/1.1 404"},
        {"POST /elsewhere HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 404"},
        {"POST /php/game/index.php HTTP/2.0\r\n\r\n", "HTTP/1.1 400"},
        {"POST /php/game/index.php\r\n\r\n", "HTTP/1.1 400"},
        {kHead + "Content-Length: 5\r\nContent-Length: 6\r\n\r\nhello!", "HTTP/1.1 400"},
        {kHead + "Content-Length: -5\r\n\r\n", "HTTP/1.1 400"},
        {kHead + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", "HTTP/1.1 400"},
        {kHead + "Transfer-Encoding: gzip\r\n\r\n", "HTTP/1.1 501"},
        {kChunked + "zz\r\n", "HTTP/1.1 400"},
        {kChunked + "2\r\nabc\r\n", "HTTP/1.1 400"},
        {kHead + "No colon here\r\n\r\n", "HTTP/1.1 400"},
    };
    for (const auto& [request, status] : cases) {
        const Socket socket = connectTo(served.port());
        ASSERT_TRUE(socket.write(request));
        const std::string answer = answerOn(socket);
        EXPECT_THAT(answer, StartsWith(status)) << request;
        EXPECT_THAT(answer, HasSubstr(R"({"type":"error","msg":"49001"})")) << request;
    }
    // Two requests in one write are answered in turn; a request of HTTP/1.0 ends its connection.
    const std::string body = "Content-Length: " + std::to_string(kCheck.size()) + "\r\n\r\n" + kCheck;
    const Socket both = connectTo(served.port());
    ASSERT_TRUE(both.write(kHead + body + "POST /php/game/index.php HTTP/1.0\r\nHost: 127.0.0.1\r\n" + body));
    const std::string answers = both.read(1 << 16, 5s);
    EXPECT_EQ(answers.find("HTTP/1.1 200"), 0u) << answers;
    EXPECT_NE(answers.find("HTTP/1.1 200", 1), std::string::npos) << answers;
    EXPECT_THAT(answers, HasSubstr("Connection: close"));
    EXPECT_TRUE(closedByServer(both));
}

TEST(HostileClientsThreads, AHeadThatTwoReadersCouldReadTwoWaysIsRefused) {
    Served served;
    using namespace std::literals;
    // Each body, if its framing were missed, would read as a second request.
    const std::string smuggled = "POST /php/game/index.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const std::string length = "Content-Length: " + std::to_string(smuggled.size());
    const std::string start = "POST /php/game/index.php HTTP/1.1\r\n";
    std::string manyHeaders;
    for (int i = 0; i < 200; ++i) manyHeaders += "X-Note: 0123456789012345678901234567890123456789\r\n";
    const struct {
        const char* what;
        std::string request;
        const char* status;
    } cases[] = {
        {"a blank before a colon",
         kHead + "Content-Length : " + std::to_string(smuggled.size()) + "\r\n\r\n" + smuggled, "HTTP/1.1 400"},
        {"a tab before a colon", kHead + "Content-Length\t: " + std::to_string(smuggled.size()) + "\r\n\r\n" + smuggled,
         "HTTP/1.1 400"},
        {"a header folded onto the next line", kHead + "X-Note: one\r\n " + length + "\r\n\r\n" + smuggled,
         "HTTP/1.1 400"},
        {"a bare line feed after the request line", "POST /php/game/index.php HTTP/1.1\nHost: 127.0.0.1\r\n\r\n",
         "HTTP/1.1 400"},
        {"a bare line feed after a header", start + "Host: 127.0.0.1\n" + length + "\r\n\r\n" + smuggled,
         "HTTP/1.1 400"},
        {"a bare line feed ending the head", kHead + length + "\r\n\n" + smuggled, "HTTP/1.1 400"},
        {"a bare line feed after a chunk's size", kChunked + "5\nhello\r\n0\r\n\r\n", "HTTP/1.1 400"},
        {"a carriage return inside a header", kHead + "X-Note: a\rb\r\n\r\n", "HTTP/1.1 400"},
        {"no Host", start + length + "\r\n\r\n" + smuggled, "HTTP/1.1 400"},
        {"two Hosts", kHead + "Host: elsewhere\r\n\r\n", "HTTP/1.1 400"},
        {"a zero byte in a header's value", kHead + "X-Note: a\0b\r\n\r\n"s, "HTTP/1.1 400"},
        {"a zero byte in a header's name", kHead + "X-No\0te: ab\r\n\r\n"s, "HTTP/1.1 400"},
        {"one header past the head's limit", kHead + "X-Padding: " + std::string(9000, 'a') + "\r\n\r\n",
         "HTTP/1.1 431"},
        {"many headers past the head's limit", kHead + manyHeaders + "\r\n", "HTTP/1.1 431"},
        {"GET", "GET /php/game/index.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", "HTTP/1.1 405"},
        {"PUT", "PUT /php/game/index.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 405"},
    };
    for (const auto& [what, request, status] : cases) {
        const Socket socket = connectTo(served.port());
        ASSERT_TRUE(socket.write(request));
        const std::string answer = answerOn(socket, 2s);
        EXPECT_THAT(answer, StartsWith(status)) << what;
        EXPECT_THAT(answer, HasSubstr(R"({"type":"error","msg":"49001"})")) << what;
        EXPECT_EQ(socket.read(1 << 16, 100ms), "") << what << ": a second answer";
        if (std::string_view(status) == "HTTP/1.1 405") {
            EXPECT_THAT(answer, HasSubstr("\r\nAllow: POST\r\n")) << what;
        }
    }

    // A HEAD is answered with a head alone, and the connection goes on to the next request.
    const std::string check = kHead + "Content-Length: " + std::to_string(kCheck.size()) + "\r\n\r\n" + kCheck;
    const Socket socket = connectTo(served.port());
    ASSERT_TRUE(socket.write("HEAD /php/game/index.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + check));
    std::string answers;
    for (const auto until = Clock::now() + 2s; Clock::now() < until && !answers.ends_with(R"("has":0})");)
        answers += socket.read(1 << 16, 100ms);
    EXPECT_THAT(answers, StartsWith("HTTP/1.1 405"));
    const auto end = answers.find("\r\n\r\n");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(answers.substr(end + 4, 12), "HTTP/1.1 200") << answers;
}

TEST(HostileClientsThreads, ARefusedClientReadsItsAnswersThoughItWentOnSending) {
    Served served;
    // A client that takes its answers slowly: its kernel holds little, so that the server's answers wait in the
    // server's kernel, where a reset would throw them away.
    Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int small = 2048;
    setsockopt(socket.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(served.port()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(socket.fd(), reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
    constexpr int kChecks = 40;
    const std::string check = kHead + "Content-Length: " + std::to_string(kCheck.size()) + "\r\n\r\n" + kCheck;
    std::string requests;
    for (int i = 0; i < kChecks; ++i) requests += check;
    // Then a request past the cap, and the start of its body, which the server is not going to read.
    requests += kHead + "Content-Length: 104857600\r\n\r\n" + std::string(64 * 1024, 'x');
    ASSERT_TRUE(socket.write(requests));
    std::this_thread::sleep_for(300ms);

    std::string answers;
    for (std::string more; !(more = socket.read(1 << 16, 2s)).empty();) answers += more;
    std::size_t served200 = 0;
    for (auto at = answers.find("HTTP/1.1 200"); at != std::string::npos; at = answers.find("HTTP/1.1 200", at + 1))
        ++served200;
    EXPECT_EQ(served200, static_cast<std::size_t>(kChecks));
    const auto last = answers.rfind("HTTP/1.1 ");
    ASSERT_NE(last, std::string::npos);
    EXPECT_THAT(answers.substr(last), StartsWith("HTTP/1.1 413")) << "the last answer is the refusal";
    EXPECT_TRUE(closedByServer(socket));
}

TEST(HostileClientsThreads, PlayersAreServedWhileSlowAndIdleConnectionsHangOn) {
    Served served;
    // More idle connections than the server keeps, and more that drip a header a byte at a time than it would have
    // threads if it gave each connection one.
    constexpr int kIdle = 300, kDripping = 32, kKept = 256;
    std::vector<Socket> idle, dripping;
    for (int i = 0; i < kIdle; ++i) idle.push_back(connectTo(served.port()));
    for (int i = 0; i < kDripping; ++i) {
        dripping.push_back(connectTo(served.port()));
        dripping.back().write("POST /php/game/index.php HTTP/1.1\r\nX-Slow: ");
    }
    const auto begun = Clock::now();

    httplib::Client player("127.0.0.1", served.port());
    player.set_connection_timeout(2s);
    player.set_read_timeout(2s);
    int answered = 0, requests = 0;
    std::chrono::milliseconds slowest{0};
    std::size_t closedAtOnce = 0;
    // Over the request deadline and a little more: a request every quarter of a second, a byte from each dripper.
    while (Clock::now() - begun < 7s) {
        for (const Socket& drip : dripping) drip.write("a");
        const auto asked = Clock::now();
        const auto answer =
            player.Post("/php/game/index.php", kCheck.c_str(), kCheck.size(), "application/x-www-form-urlencoded");
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
        ++requests;
        if (answer && answer->status == 200 && answer->body.find(R"("has":)") != std::string::npos) ++answered;
        slowest = std::max(slowest, took);
        if (requests == 2) {
            closedAtOnce = static_cast<std::size_t>(std::ranges::count_if(idle, closedByServer));
        }
        std::this_thread::sleep_for(250ms);
    }
    EXPECT_EQ(answered, requests);
    EXPECT_LT(slowest, 1s);
    // The server kept no more connections than its bound: the idle ones that came first made way.
    EXPECT_GE(closedAtOnce, static_cast<std::size_t>(kIdle + kDripping - kKept));
    // Once the deadlines passed, every dripper and every idle connection has been let go.
    EXPECT_EQ(std::ranges::count_if(dripping, closedByServer), kDripping);
    EXPECT_EQ(std::ranges::count_if(idle, closedByServer), kIdle);
}

}  // namespace servertest
