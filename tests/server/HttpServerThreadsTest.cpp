// The game server's HTTP loop on its own, with limits small enough that its deadlines pass within a test: clients
// that pipeline and never read, and a handler that takes its time. Plain sockets on loopback, every wait bounded.

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <httplib.h>
#include <sys/socket.h>

#include "sample/server/HttpServer.h"
#include "support/Loopback.h"

namespace server {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using support::Socket;

/// An HTTP loop on a free loopback port, run on a thread of its own.
class Loop {
public:
    Loop(HttpServer::Handler handler, HttpLimits limits)
        : server_(std::move(handler), "text/plain", "refused", limits) {
        port_ = server_.bind("127.0.0.1", 0).value_or(0);
        thread_ = std::thread([this] { server_.run(); });
    }
    ~Loop() {
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }

private:
    HttpServer server_;
    int port_ = 0;
    std::thread thread_;
};

/// A request with a body of `size` bytes.
std::string request(std::size_t size) {
    return "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n" +
           std::string(size, 'b');
}

/// A connection that takes little at a time and gives up writing to a server that has stopped reading.
Socket hoarder(int port) {
    Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int small = 4096;
    setsockopt(socket.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    const timeval patience{0, 100'000};
    setsockopt(socket.fd(), SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(socket.fd(), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) socket.close();
    return socket;
}

/// Whether the server has closed the connection: it reads the end, or a reset, without waiting.
bool closedByServer(const Socket& socket) {
    for (;;) {
        char bytes[65536];
        const ssize_t got = recv(socket.fd(), bytes, sizeof bytes, MSG_DONTWAIT);
        if (got > 0) continue;
        return got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t found = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++found;
    return found;
}

}  // namespace

TEST(HttpServerThreads, ConnectionsThatNeverTakeTheirAnswersMakeWayAndClose) {
    HttpLimits limits;
    limits.connections = 8;
    limits.request = 1000ms;
    limits.idle = 1000ms;
    // Answers far larger than what the kernel holds for a connection, so that they wait in the server.
    const std::string large(1 << 20, 'a');
    Loop loop([&](const HttpServer::Request&) { return HttpServer::Response{200, large}; }, limits);

    // Every slot is taken by a connection that sends more requests than one read takes, and reads nothing.
    std::vector<Socket> hoarders;
    std::string pipelined;
    for (int i = 0; i < 8; ++i) pipelined += request(4096);
    for (std::size_t i = 0; i < limits.connections; ++i) {
        hoarders.push_back(hoarder(loop.port()));
        ASSERT_TRUE(hoarders.back().valid());
        hoarders.back().write(pipelined);
    }
    std::this_thread::sleep_for(100ms);

    const auto begun = Clock::now();
    httplib::Client player("127.0.0.1", loop.port());
    player.set_connection_timeout(1s);
    player.set_read_timeout(1s);
    int requests = 0, answered = 0;
    while (Clock::now() - begun < 1500ms) {
        ++requests;
        const auto answer = player.Post("/", "x", 1, "text/plain");
        if (answer && answer->status == 200 && answer->body.size() == large.size()) ++answered;
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(answered, requests) << "the hoarders kept a player out";
    // Past the request time, whatever has not made way yet has been closed.
    EXPECT_EQ(std::ranges::count_if(hoarders, closedByServer), static_cast<std::ptrdiff_t>(hoarders.size()));
}

TEST(HttpServerThreads, BytesThatWaitedWhileTheServerWasBusyAreReadBeforeADeadlineCounts) {
    HttpLimits limits;
    limits.request = 300ms;
    // Each request keeps the server busy for a while, so that one round over the connections outlasts the deadline.
    Loop loop(
        [](const HttpServer::Request&) {
            std::this_thread::sleep_for(20ms);
            return HttpServer::Response{200, "ok"};
        },
        limits);
    // More requests on each connection than one read takes, all sent before the server has answered any.
    constexpr int kConnections = 4, kEach = 20;
    std::string pipelined;
    for (int i = 0; i < kEach; ++i) pipelined += request(1000);
    std::vector<Socket> clients;
    for (int i = 0; i < kConnections; ++i) clients.push_back(Socket::connect(static_cast<std::uint16_t>(loop.port())));
    for (const Socket& client : clients) ASSERT_TRUE(client.write(pipelined));

    for (const Socket& client : clients) {
        std::string answers;
        const auto deadline = Clock::now() + 5s;
        while (count(answers, "HTTP/1.1 ") < kEach && Clock::now() < deadline) {
            answers += client.read(4096, 100ms);
        }
        EXPECT_EQ(count(answers, "HTTP/1.1 200"), static_cast<std::size_t>(kEach)) << answers.substr(0, 400);
        EXPECT_EQ(count(answers, "HTTP/1.1 408"), 0u);
    }
}

TEST(HttpServerThreads, AHandlerThatThrowsLeavesNoSocketOpen) {
    Socket idle;
    {
        HttpServer server(
            [](const HttpServer::Request& request) -> HttpServer::Response {
                if (request.path == "/fail") throw std::runtime_error("the handler failed");
                return {200, "ok"};
            },
            "text/plain", "refused");
        const int port = server.bind("127.0.0.1", 0).value_or(0);
        std::thread serving([&] {
            try {
                server.run();
            } catch (const std::runtime_error&) {
            }
        });
        // A connection that the server has taken in, with nothing under way when the handler throws.
        idle = Socket::connect(static_cast<std::uint16_t>(port));
        ASSERT_TRUE(idle.write(request(0)));
        const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\nok";
        EXPECT_EQ(idle.read(ok.size(), 2s), ok);
        const Socket failing = Socket::connect(static_cast<std::uint16_t>(port));
        ASSERT_TRUE(failing.write("POST /fail HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n"));
        serving.join();
    }
    EXPECT_EQ(idle.read(1, 2s), "");
    EXPECT_TRUE(closedByServer(idle)) << "the server is gone and its connection is still open";
}

}  // namespace server
