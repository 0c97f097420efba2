/*
 * Runs the HTTP client against real sockets on loopback and checks what its callers can rely on:
 * responses come in sending order, a failed request still yields a response, and stopping is quick
 * and final. TestServer supplies the HTTP routes, while the tests that need a peer which stalls or
 * accepts nothing open a raw listening socket instead. The usual path is send, then collect, which
 * pumps dispatch until enough responses have come. Time limits and server delays are chosen
 * together, so that a test can tell which limit ended a request.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/net/Http.h"
#include "support/Scratch.h"

namespace {

using namespace std::chrono_literals;
using engine::HttpClient;
using engine::HttpLimits;
using engine::HttpRequest;
using engine::HttpResponse;

// A real server on loopback with a few routes that misbehave on purpose.
class TestServer {
public:
    // Routes are registered before the listening thread starts, and the constructor returns only
    // once the server reports that it is running, so a test can send straight away.
    TestServer() {
        server_.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            // The first request of a run is the slowest, so that a client answering out of order would show it.
            if (request.body == "n=0") std::this_thread::sleep_for(150ms);
            response.set_content("echo:" + request.body, "text/plain");
        });
        // The delay has to stay above both the 400 ms total limit and the 1400 ms bound of the
        // failure test. Otherwise that test could pass by simply waiting for the answer.
        server_.Post("/slow", [](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(1500ms);
            response.set_content("late", "text/plain");
        });
        // 4096 bytes is twice the 2048-byte cap of the failure test. set_content sends a
        // Content-Length, so the client can learn the size from the header.
        server_.Post("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(4096, 'x'), "text/plain");
        });
        // The same 4096 bytes as /big, as four pieces of 1024, but chunked and so without a
        // Content-Length. The cap can only be kept here by counting the data as it arrives.
        server_.Post("/big-chunked", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
                const std::string piece(1024, 'y');
                for (int i = 0; i < 4; ++i) sink.write(piece.data(), piece.size());
                sink.done();
                return true;
            });
        });
        server_.Post("/broken", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("oops", "text/plain");
        });
        // The system picks a free port, so test runs side by side don't collide. Binding before
        // the thread starts means port_ is set before url() can be called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    // stop() makes listen_after_bind return, and the join must follow before the members go:
    // destroying a joinable std::thread ends the process, and the thread still uses server_.
    ~TestServer() {
        server_.stop();
        thread_.join();
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// Pumps the client as a frame loop would, until `count` responses came or time ran out.
std::vector<HttpResponse> collect(HttpClient& client, std::size_t count) {
    std::vector<HttpResponse> responses;
    // The deadline only keeps a hang from blocking the run. On time-out the vector is shorter than
    // asked, so callers assert its size before they index it.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (responses.size() < count && std::chrono::steady_clock::now() < deadline) {
        client.dispatch([&](const HttpResponse& response) { responses.push_back(response); });
        std::this_thread::sleep_for(5ms);
    }
    return responses;
}

// Request n=0 is held for 150 ms while n=1 to n=4 are answered at once, so delivery by order of
// completion would put n=0 last.
TEST(HttpClientThreads, AnswersInSendingOrderEachWithItsRequest) {
    TestServer server;
    auto client = HttpClient::create();
    for (int i = 0; i < 5; ++i)
        client->send({server.url("/echo"), "n=" + std::to_string(i), "tag" + std::to_string(i)});
    // Nothing has been dispatched yet, so all five requests count. The count must be back at 0
    // once collect has handed the responses over.
    EXPECT_EQ(client->outstanding(), 5);

    const auto responses = collect(*client, 5);
    ASSERT_EQ(responses.size(), 5U);
    for (int i = 0; i < 5; ++i) {
        const std::string body = "n=" + std::to_string(i);
        EXPECT_TRUE(responses[i].succeeded) << responses[i].error;
        EXPECT_EQ(responses[i].status, 200);
        EXPECT_EQ(responses[i].request.body, body);
        EXPECT_EQ(responses[i].request.tag, "tag" + std::to_string(i));
        EXPECT_EQ(responses[i].data, "echo:" + body);
    }
    EXPECT_EQ(client->outstanding(), 0);
}

// Sends one request per table row and compares by index, so the order of the table is the expected
// order of the responses. Only the last row may succeed; it shows that the earlier failures leave
// the client usable.
TEST(HttpClientThreads, FailuresComeBackAsFailedResponsesInOrder) {
    TestServer server;
    HttpLimits limits;
    limits.total = 400ms;
    limits.maxBytes = 2048;
    auto client = HttpClient::create(limits);

    // A port that was just free: nothing listens there.
    const int closedPort = [] {
        // The zeroed sin_port asks the system for a free port, getsockname reads which one it
        // chose, and closing the socket leaves that port without a listener.
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        close(probe);
        return ntohs(address.sin_port);
    }();
    struct Case {
        std::string url;
        std::string why;
    };
    const std::vector<Case> cases = {
        {server.url("/slow"), "total time-out"},
        {server.url("/big"), "size cap with a length"},
        {server.url("/big-chunked"), "size cap without a length"},
        {server.url("/broken"), "server error"},
        {"ftp://127.0.0.1/file", "other scheme"},
        {"file:///etc/hostname", "local file"},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", "refused connection"},
        {server.url("/echo"), "still works after all that"},
    };
    // Taken before the first send, so the final bound covers the whole batch. /slow alone needs
    // 1500 ms to answer, hence finishing under 1400 ms proves that it was cut off.
    const auto started = std::chrono::steady_clock::now();
    for (const Case& each : cases) client->send({each.url, "why=" + each.why, ""});

    const auto responses = collect(*client, cases.size());
    ASSERT_EQ(responses.size(), cases.size());
    // Stops one short of the end, at index 6 of the eight rows, because the last row is the one
    // that succeeds.
    for (std::size_t i = 0; i + 1 < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].why);
        EXPECT_FALSE(responses[i].succeeded);
        EXPECT_FALSE(responses[i].error.empty());
        // Holds even where the server did send a body, such as the "oops" of /broken: a failed
        // response carries no partial or error data.
        EXPECT_TRUE(responses[i].data.empty());
        EXPECT_EQ(responses[i].request.body, "why=" + cases[i].why);
    }
    EXPECT_TRUE(responses.back().succeeded) << responses.back().error;
    EXPECT_EQ(responses.back().data, "echo:why=" + cases.back().why);
    // The time-out really cut the slow answer short.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1400ms);
}

TEST(HttpClientThreads, ConnectTimeOutEndsAsAFailure) {
    // A listening socket whose backlog is full takes no further connection, so the handshake never completes.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Nothing ever accepts on this socket, so connections that enter its small queue stay there
    // and keep it full.
    ASSERT_EQ(listen(listener, 0), 0);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, because a connect that finds the queue full would otherwise hang the test
        // itself. The fillers stay open until the end so that they keep their places.
        const int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(filler);
    }
    std::this_thread::sleep_for(50ms);

    HttpLimits limits;
    // The two limits lie far apart on purpose. A failure within 3 s can't come from the 5 s total
    // limit, so the connect limit must have ended the attempt.
    limits.connect = 300ms;
    limits.total = 5s;
    auto client = HttpClient::create(limits);
    const auto started = std::chrono::steady_clock::now();
    client->send({"http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/", "a=1", ""});
    const auto responses = collect(*client, 1);
    ASSERT_EQ(responses.size(), 1U);
    EXPECT_FALSE(responses[0].succeeded);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);

    for (const int filler : fillers) close(filler);
    close(listener);
}

TEST(HttpClientThreads, StoppingDoesNotWaitForAStalledServer) {
    // Takes the connection and the request, and never answers.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    std::vector<std::string> lines;
    // The sink refers to the local vector, so it is taken off again below before the lines are
    // read and the vector goes.
    engine::setLogSink([&lines](std::string_view line) { lines.emplace_back(line); });

    auto client = HttpClient::create();
    client->send({"http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/", "sid=secret", ""});
    // A second request sent while the first has no answer, so destroying the client has to cope
    // with both.
    client->send({"http://127.0.0.1:1/", "queued=behind", ""});
    // Blocks until the client has connected, which makes sure that the stop below meets a request
    // under way. The pause after it leaves time for the request to be sent.
    const int connection = accept(listener, nullptr, nullptr);
    ASSERT_GE(connection, 0);
    std::this_thread::sleep_for(100ms);

    const auto started = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 500ms);
    engine::setLogSink({});
    // The body sent above was "sid=secret", so this checks that request bodies stay out of the
    // log.
    for (const std::string& line : lines) EXPECT_EQ(line.find("secret"), std::string::npos) << line;

    close(connection);
    close(listener);
}

TEST(HttpClientThreads, NothingIsDeliveredAfterStop) {
    TestServer server;
    auto client = HttpClient::create();
    client->send({server.url("/echo"), "n=1", ""});
    // The echo of n=1 isn't delayed by the server, so its answer has normally arrived by now and
    // waits for a dispatch. Stopping must drop it, and the later send must neither be delivered
    // nor counted.
    std::this_thread::sleep_for(200ms);
    client->stop();
    client->send({server.url("/echo"), "n=2", ""});
    int delivered = 0;
    client->dispatch([&](const HttpResponse&) { ++delivered; });
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(client->outstanding(), 0);
}

// Serves HTTPS with a self-signed certificate made for this run, which no certificate authority
// vouches for, and expects the client to turn it down.
TEST(HttpClientThreads, RefusesACertificateItCannotVerify) {
    const support::ScratchFolder scratch("http-tls");
    const std::string folder = scratch.path();
    const std::string cert = folder + "/cert.pem";
    const std::string key = folder + "/key.pem";
    const std::string make = "mkdir -p '" + folder +
                             "' && openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" +
                             key + "' -out '" + cert + "' 2>/dev/null";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a certificate here";

    httplib::SSLServer server(cert.c_str(), key.c_str());
    server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content("echo:" + request.body, "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);

    auto client = HttpClient::create();
    client->send({"https://127.0.0.1:" + std::to_string(port) + "/echo", "a=1", ""});
    const auto responses = collect(*client, 1);
    // The server is stopped and joined before the first ASSERT, since a failing ASSERT returns
    // from the test and would destroy a joinable thread.
    server.stop();
    thread.join();

    ASSERT_EQ(responses.size(), 1U);
    EXPECT_FALSE(responses[0].succeeded);
    // Checking the reason keeps an unrelated failure, such as a refused connection, from passing
    // as a rejected certificate.
    EXPECT_NE(responses[0].error.find("certificate"), std::string::npos) << responses[0].error;
}

}  // namespace
