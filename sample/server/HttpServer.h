#pragma once

// The game server's HTTP/1.1 side, small and bounded. One thread waits on every connection at once, so that a
// connection that is slow or idle costs a socket and nothing more. A request must arrive whole within a deadline and
// within its limits, however its body is framed, and read one way only (each line ended by CR LF, one Host, no blank
// before a header's colon, no folded header, no zero byte), or it is refused and its connection closed once the peer
// has had a moment to take the refusal. A connection's next
// request is not read while its answer waits to go out, so that a peer which sends and never takes is held back by
// its own kernel, and an answer not taken within the request time closes its connection. Once the connections reach
// their bound, the one that has waited longest on its peer makes way for each new one.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

/// What the connections may take of the server.
struct HttpLimits {
    std::size_t head = 8 * 1024;              // the request line, the headers and any trailers, in bytes
    std::size_t body = 64 * 1024;             // the body once its framing is taken off
    std::chrono::milliseconds request{5000};  // from a request's first byte to its last, and for its answer to go
    std::chrono::milliseconds idle{5000};     // a connection with no request under way
    std::size_t connections = 256;            // open at once
};

class HttpServer {
public:
    struct Request {
        std::string method;
        std::string path;  // without its query
        std::string body;
    };
    struct Response {
        int status = 200;
        std::string body;
        std::string allow;  // for a 405: the methods that the path takes
    };
    using Handler = std::function<Response(const Request&)>;

    /// Every answer is of `contentType`; a request refused before it reached the handler is answered with `refusal`.
    HttpServer(Handler handler, std::string contentType, std::string refusal, HttpLimits limits = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Takes the address; port 0 picks a free one. The port taken, or nothing when the address cannot be had.
    std::optional<int> bind(const std::string& host, int port);
    /// Serves until `stop`, on the calling thread, handling each request there; false when nothing was bound.
    bool run();
    /// Ends `run`, from any thread, also when `run` has not begun yet.
    void stop();

private:
    struct Connection;
    using Clock = std::chrono::steady_clock;

    /// False when the process has run out of descriptors.
    bool accept(Clock::time_point now);
    /// True when bytes came; the request they begin starts its time when they are read.
    bool receive(Connection& connection);
    /// Takes whatever the connection has sent and the server has not yet read, before a deadline is judged.
    void catchUp(Connection& connection, Clock::time_point now);
    /// Since when the connection has waited on its peer: for an answer to be taken, a request to end, or one to begin.
    static Clock::time_point waitingSince(const Connection& connection);
    void flush(Connection& connection, Clock::time_point now);
    /// Takes what it can of the bytes received: a line at a time in the head, the rest as the framing says.
    void parse(Connection& connection, Clock::time_point now);
    /// False once the line has ended the connection's reading (a refusal, or a request handed on).
    bool takeLine(Connection& connection, std::string_view line, Clock::time_point now);
    bool takeHeader(Connection& connection, std::string_view line, Clock::time_point now);
    void finish(Connection& connection, Clock::time_point now);
    void refuse(Connection& connection, int status, Clock::time_point now);
    /// A HEAD's answer has its head alone.
    void answer(Connection& connection, const Response& response, bool close, Clock::time_point now);
    Clock::time_point deadline(const Connection& connection) const;
    void drop(Connection& connection);

    Handler handler_;
    std::string contentType_;
    std::string refusal_;
    HttpLimits limits_;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::atomic<bool> stopping_ = false;
    std::vector<std::unique_ptr<Connection>> connections_;  // run's own
};

}  // namespace server
