#include "sample/server/HttpServer.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/base/Strings.h"

namespace server {

namespace {

constexpr std::size_t kReadSize = 16 * 1024;  // taken from one connection at a time, so that none holds up the rest
constexpr int kAcceptsPerRound = 64;
constexpr std::size_t kChunkLine = 256;  // a chunk's size line, with any extension
constexpr int kCatchUpReads = 8;         // enough for the rest of a request of any allowed size, and no more
// After a closing answer has gone, what the peer still sends is read and thrown away for a while, so that it reads
// the answer rather than a reset that its kernel would take instead.
constexpr auto kLinger = std::chrono::milliseconds(1000);
constexpr std::size_t kLingerBytes = 256 * 1024;
constexpr auto kAcceptPause = std::chrono::milliseconds(50);  // when the process has no descriptor left
constexpr const char* kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 413: return "Content Too Large";
        case 431: return "Request Header Fields Too Large";
        case 501: return "Not Implemented";
        default: return "Error";
    }
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

/// A header's name may hold only these, so that no blank or control byte leaves two readers disagreeing on it.
bool tokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

/// A number of at most 15 digits in `base` (10 or 16), nothing else.
std::optional<std::size_t> number(std::string_view text, int base) {
    if (text.empty() || text.size() > 15) return std::nullopt;
    std::size_t value = 0;
    for (const char c : text) {
        const char l = lower(c);
        const int digit = l >= '0' && l <= '9' ? l - '0' : base == 16 && l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value * static_cast<std::size_t>(base) + static_cast<std::size_t>(digit);
    }
    return value;
}

}  // namespace

struct HttpServer::Connection {
    enum class Stage { Idle, RequestLine, Headers, Length, ChunkSize, ChunkData, ChunkEnd, Trailers };

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        if (fd >= 0) close(fd);
    }

    int fd = -1;
    Stage stage = Stage::Idle;
    Clock::time_point since;     // when the request under way began, or else when the connection fell idle
    Clock::time_point outSince;  // when the bytes waiting in `out` were written
    std::string in;              // received, not yet parsed
    std::string out;             // not yet sent
    bool closing = false;        // ends once `out` has gone
    bool lingering = false;      // its last answer has gone: what comes in is thrown away until `since` + kLinger
    std::size_t thrownAway = 0;
    bool gone = false;
    // The request under way.
    Request request;
    std::size_t headBytes = 0;
    std::optional<std::size_t> length;
    bool chunked = false;
    bool keepAlive = true;
    bool expectsContinue = false;
    bool head = false;  // a HEAD, whose answer has no body
    int hosts = 0;
    std::size_t remaining = 0;  // of the body or of the chunk being read

    bool reading() const { return stage != Stage::Idle; }
};

HttpServer::HttpServer(Handler handler, std::string contentType, std::string refusal, HttpLimits limits)
    : handler_(std::move(handler)),
      contentType_(std::move(contentType)),
      refusal_(std::move(refusal)),
      limits_(limits) {
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead_ = ends[0];
        wakeWrite_ = ends[1];
    }
}

HttpServer::~HttpServer() {
    for (int fd : {listener_, wakeRead_, wakeWrite_}) {
        if (fd >= 0) close(fd);
    }
}

std::optional<int> HttpServer::bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    if (listener_ >= 0 || getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return std::nullopt;
    }
    for (const addrinfo* at = found; at != nullptr && listener_ < 0; at = at->ai_next) {
        const int fd = socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, at->ai_protocol);
        if (fd < 0) continue;
        // Only so that a restart need not wait for the last one's connections to time out: a port that another
        // listener holds stays an error.
        const int on = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, at->ai_addr, at->ai_addrlen) == 0 && listen(fd, SOMAXCONN) == 0) {
            listener_ = fd;
        } else {
            close(fd);
        }
    }
    freeaddrinfo(found);
    if (listener_ < 0) return std::nullopt;
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(address).sin6_port
                                               : reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

void HttpServer::stop() {
    stopping_ = true;
    if (wakeWrite_ >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto written = write(wakeWrite_, &byte, 1);
    }
}

bool HttpServer::run() {
    if (listener_ < 0 || wakeRead_ < 0) return false;
    std::vector<pollfd> waits;
    Clock::time_point acceptAgain;
    while (!stopping_) {
        auto now = Clock::now();
        Clock::time_point next = now + limits_.idle;
        for (const auto& connection : connections_) {
            // The server may have been busy while the bytes came: only what the peer has not sent counts against it.
            if (deadline(*connection) <= now) catchUp(*connection, now);
            if (connection->gone) continue;
            const auto due = deadline(*connection);
            if (due > now) {
                next = std::min(next, due);
            } else if (connection->reading() && connection->out.empty()) {
                // Too slow: it is told so, as far as its socket takes it at once, and let go.
                refuse(*connection, 408, now);
                drop(*connection);
            } else {
                drop(*connection);
            }
        }
        std::erase_if(connections_, [](const auto& connection) { return connection->gone; });

        const bool accepting = now >= acceptAgain;
        if (!accepting) next = std::min(next, acceptAgain);
        waits.clear();
        waits.push_back({wakeRead_, POLLIN, 0});
        waits.push_back({accepting ? listener_ : -1, POLLIN, 0});
        for (const auto& connection : connections_) {
            // While an answer waits, the next request stays in the kernel, which then holds the peer back.
            const bool reads = connection->lingering || (!connection->closing && connection->out.empty());
            const short events = static_cast<short>((reads ? POLLIN : 0) | (connection->out.empty() ? 0 : POLLOUT));
            waits.push_back({connection->fd, events, 0});
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
        if (poll(waits.data(), waits.size(), static_cast<int>(std::max<std::int64_t>(wait, 0))) < 0) {
            if (errno == EINTR) continue;
            engine::logMessage("the game server: poll failed: ", errno);
            break;
        }
        now = Clock::now();
        if (waits[0].revents != 0) {
            char bytes[64];
            while (read(wakeRead_, bytes, sizeof bytes) > 0) {
            }
        }
        const std::size_t polled = connections_.size();
        if (waits[1].revents != 0 && !accept(now)) acceptAgain = now + kAcceptPause;
        for (std::size_t i = 0; i < polled; ++i) {
            Connection& connection = *connections_[i];
            const short events = waits[i + 2].revents;
            if (!connection.gone && (events & POLLOUT) != 0) {
                flush(connection, now);
                // A request that came in behind the one just answered.
                if (!connection.gone && connection.out.empty() && !connection.in.empty())
                    parse(connection, Clock::now());
            }
            if (connection.gone || (events & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            if ((waits[i + 2].events & POLLIN) != 0) {
                receive(connection);
            } else {
                drop(connection);  // broken while its answer waited
            }
        }
        std::erase_if(connections_, [](const auto& connection) { return connection->gone; });
    }
    connections_.clear();
    return true;
}

bool HttpServer::accept(Clock::time_point now) {
    for (int round = 0; round < kAcceptsPerRound; ++round) {
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return errno != EMFILE && errno != ENFILE;
        const auto alive = std::ranges::count_if(connections_, [](const auto& each) { return !each->gone; });
        if (static_cast<std::size_t>(alive) >= limits_.connections) {
            // The connection that has waited longest on its peer makes way for the new one, whatever it waits for: a
            // player's request comes right after its connection, and its answer is taken as soon as it is written.
            Connection* oldest = nullptr;
            for (const auto& each : connections_) {
                if (!each->gone && (oldest == nullptr || waitingSince(*each) < waitingSince(*oldest)))
                    oldest = each.get();
            }
            if (oldest != nullptr) drop(*oldest);
        }
        // An answer goes out as soon as it is written, not after the peer's delayed acknowledgement of its headers.
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        connection->since = now;
        connections_.push_back(std::move(connection));
    }
    return true;
}

bool HttpServer::receive(Connection& connection) {
    char buffer[kReadSize];
    const ssize_t received = recv(connection.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (connection.lingering) {
        connection.thrownAway += static_cast<std::size_t>(std::max<ssize_t>(received, 0));
        const bool again = received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
        if ((received <= 0 && !again) || connection.thrownAway > kLingerBytes) drop(connection);
        return false;
    }
    if (received < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) drop(connection);
        return false;
    }
    if (received == 0) {
        // The peer has said all it will: an answer still going out may finish, a request cut short is forgotten.
        if (connection.out.empty() || connection.reading()) {
            drop(connection);
        } else {
            connection.closing = true;
        }
        return false;
    }
    connection.in.append(buffer, static_cast<std::size_t>(received));
    parse(connection, Clock::now());
    return true;
}

void HttpServer::catchUp(Connection& connection, Clock::time_point now) {
    if (!connection.out.empty()) flush(connection, now);
    for (int round = 0; round < kCatchUpReads && !connection.gone && !connection.closing && connection.out.empty();
         ++round) {
        if (!receive(connection)) break;
    }
}

HttpServer::Clock::time_point HttpServer::waitingSince(const Connection& connection) {
    return connection.out.empty() ? connection.since : connection.outSince;
}

void HttpServer::flush(Connection& connection, Clock::time_point now) {
    while (!connection.out.empty()) {
        const ssize_t sent =
            send(connection.fd, connection.out.data(), connection.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) drop(connection);
            return;
        }
        connection.out.erase(0, static_cast<std::size_t>(sent));
    }
    if (connection.closing) {
        if (!connection.lingering) {
            // No more is sent; the peer's end of the stream is awaited for a while.
            shutdown(connection.fd, SHUT_WR);
            connection.lingering = true;
            connection.since = now;
            connection.in.clear();
        }
    } else if (!connection.reading()) {
        connection.since = now;
    }
}

void HttpServer::parse(Connection& connection, Clock::time_point now) {
    using Stage = Connection::Stage;
    std::string_view in = connection.in;
    std::size_t at = 0;
    while (!connection.gone && !connection.closing) {
        if (connection.stage == Stage::Idle) {
            // One answer at a time: the next request waits until the peer has taken the last answer.
            if (at == in.size() || !connection.out.empty()) break;
            connection.stage = Stage::RequestLine;
            connection.since = now;
            connection.request = {};
            connection.headBytes = 0;
            connection.length.reset();
            connection.chunked = false;
            connection.keepAlive = true;
            connection.expectsContinue = false;
            connection.head = false;
            connection.hosts = 0;
        }
        if (connection.stage == Stage::Length || connection.stage == Stage::ChunkData) {
            const std::size_t take = std::min(connection.remaining, in.size() - at);
            connection.request.body.append(in.substr(at, take));
            at += take;
            connection.remaining -= take;
            if (connection.remaining > 0) break;
            if (connection.stage == Stage::Length) {
                finish(connection, now);
            } else {
                connection.stage = Stage::ChunkEnd;
            }
            continue;
        }
        const bool chunkLine = connection.stage == Stage::ChunkSize || connection.stage == Stage::ChunkEnd;
        const std::size_t room = chunkLine ? kChunkLine : limits_.head - std::min(limits_.head, connection.headBytes);
        const std::size_t end = in.find('\n', at);
        const int tooLarge = chunkLine ? 413 : 431;
        if (end == std::string_view::npos) {
            if (in.size() - at > room) refuse(connection, tooLarge, now);
            break;
        }
        if (end - at + 1 > room) {
            refuse(connection, tooLarge, now);
            break;
        }
        std::string_view line = in.substr(at, end - at);
        // Every line ends in CR LF, and holds no other CR and no zero byte: a reader that takes a bare LF, or stops
        // at a zero, would see other lines than this one does.
        if (!line.ends_with('\r')) {
            refuse(connection, 400, now);
            break;
        }
        line.remove_suffix(1);
        if (line.find_first_of(std::string_view("\r\0", 2)) != std::string_view::npos) {
            refuse(connection, 400, now);
            break;
        }
        if (!chunkLine) connection.headBytes += end - at + 1;
        at = end + 1;
        if (!takeLine(connection, line, now)) break;
    }
    if (connection.closing || connection.gone) {
        connection.in.clear();
    } else {
        connection.in.erase(0, at);
    }
}

bool HttpServer::takeLine(Connection& connection, std::string_view line, Clock::time_point now) {
    using Stage = Connection::Stage;
    Connection& c = connection;
    switch (c.stage) {
        case Stage::RequestLine: {
            if (line.empty()) return true;  // a stray line break between requests
            const auto pieces = engine::split(line, ' ');
            if (pieces.size() != 3 || pieces[0].empty() || !pieces[1].starts_with('/') ||
                !pieces[2].starts_with("HTTP/1.")) {
                refuse(c, 400, now);
                return false;
            }
            c.request.method = pieces[0];
            c.head = c.request.method == "HEAD";
            c.request.path = pieces[1].substr(0, pieces[1].find('?'));
            c.keepAlive = pieces[2] == "HTTP/1.1";
            c.stage = Stage::Headers;
            return true;
        }
        case Stage::Headers:
            if (!line.empty()) {
                if (takeHeader(c, line, now)) return true;
                if (!c.closing) refuse(c, 400, now);
                return false;
            }
            // Two framings, or no Host or two: which the peer meant cannot be told.
            if ((c.chunked && c.length) || c.hosts != 1) {
                refuse(c, 400, now);
                return false;
            }
            if (c.expectsContinue && (c.chunked || c.length.value_or(0) > 0)) {
                if (c.out.empty()) c.outSince = now;
                c.out += kContinue;
                flush(c, now);
                if (c.gone) return false;
            }
            if (c.chunked) {
                c.stage = Stage::ChunkSize;
            } else if (c.length.value_or(0) > 0) {
                c.remaining = *c.length;
                c.stage = Stage::Length;
            } else {
                finish(c, now);
            }
            return true;
        case Stage::ChunkSize: {
            const auto size = number(trim(line.substr(0, line.find(';'))), 16);
            if (!size) {
                refuse(c, 400, now);
                return false;
            }
            // The bound holds however the body is cut: no chunk is taken that would carry it past the limit.
            if (*size > limits_.body - c.request.body.size()) {
                refuse(c, 413, now);
                return false;
            }
            c.remaining = *size;
            c.stage = *size == 0 ? Stage::Trailers : Stage::ChunkData;
            return true;
        }
        case Stage::ChunkEnd:
            if (!line.empty()) {
                refuse(c, 400, now);
                return false;
            }
            c.stage = Stage::ChunkSize;
            return true;
        case Stage::Trailers:
            if (line.empty()) finish(c, now);
            return true;  // a trailer counts towards the head's limit and is not looked at
        case Stage::Idle:
        case Stage::Length:
        case Stage::ChunkData: break;
    }
    return false;
}

bool HttpServer::takeHeader(Connection& connection, std::string_view line, Clock::time_point now) {
    // The name is a token alone: neither a blank before the colon nor one that begins the line, which would fold it
    // onto the header before, a way that is no longer allowed.
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view name = line.substr(0, colon);
    if (!std::ranges::all_of(name, tokenChar)) return false;
    const std::string_view value = trim(line.substr(colon + 1));
    if (sameWord(name, "content-length")) {
        const auto length = number(value, 10);
        if (!length || (connection.length && *connection.length != *length)) return false;
        if (*length > limits_.body) {
            refuse(connection, 413, now);
            return false;
        }
        connection.length = length;
    } else if (sameWord(name, "transfer-encoding")) {
        if (!sameWord(value, "chunked")) {
            refuse(connection, 501, now);
            return false;
        }
        connection.chunked = true;
    } else if (sameWord(name, "host")) {
        ++connection.hosts;
    } else if (sameWord(name, "connection")) {
        if (sameWord(value, "close")) connection.keepAlive = false;
    } else if (sameWord(name, "expect")) {
        connection.expectsContinue = sameWord(value, "100-continue");
    }
    return true;
}

void HttpServer::finish(Connection& connection, Clock::time_point now) {
    const Response response = handler_(connection.request);
    connection.stage = Connection::Stage::Idle;
    connection.request = {};
    answer(connection, response, !connection.keepAlive, now);
}

void HttpServer::refuse(Connection& connection, int status, Clock::time_point now) {
    connection.stage = Connection::Stage::Idle;
    answer(connection, {status, refusal_, {}}, true, now);
}

void HttpServer::answer(Connection& connection, const Response& response, bool close, Clock::time_point now) {
    if (connection.out.empty()) connection.outSince = now;
    const int status = response.status;
    connection.out += engine::concat("HTTP/1.1 ", status, ' ', reason(status), "\r\nContent-Type: ", contentType_,
                                     "\r\nContent-Length: ", response.body.size(),
                                     response.allow.empty() ? "" : "\r\nAllow: ", response.allow,
                                     close ? "\r\nConnection: close" : "", "\r\n\r\n");
    if (!connection.head) connection.out += response.body;
    connection.closing = close;
    flush(connection, now);
}

HttpServer::Clock::time_point HttpServer::deadline(const Connection& connection) const {
    if (connection.lingering) return connection.since + kLinger;
    const auto begun = connection.since + (connection.reading() ? limits_.request : limits_.idle);
    if (connection.out.empty()) return begun;
    // An answer not taken within the request time ends its connection.
    const auto taken = connection.outSince + limits_.request;
    return connection.reading() ? std::min(begun, taken) : taken;
}

void HttpServer::drop(Connection& connection) {
    if (connection.gone) return;
    close(connection.fd);
    connection.fd = -1;
    connection.gone = true;
}

}  // namespace server
