/*
 * Keeps a TCP chat connection on a thread of its own and exchanges data with the owner through
 * queues under `lock_`. `run` dials, serves the connection until it is lost, pauses and dials
 * again, until it is stopped or too many dials in a row have failed. Lines go from `sendMsg`
 * through `outbox_` to the socket; received messages go through `publish` into `events_` and
 * `chats_`, where `take` and `chats` pick them up. The thread sleeps in `poll`, so a change it
 * must notice is followed by a byte in the wake pipe.
 */
#include "ui/ChatConnection.h"

#include <algorithm>
#include <cerrno>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "ui/ChatLine.h"

namespace rpg {

namespace {

using Clock = std::chrono::steady_clock;

// Rounds up, so 2.3 ms left gives 3 and the wait does not end early and spin. A passed deadline
// gives 0, because `poll` takes a negative timeout as no limit. The upper bound of an hour keeps
// the value within an int.
int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60 * 60 * 1000));
}

/// The socket thread's writes: no signal on a closed connection, and no wait on a full buffer.
constexpr int kSendFlags = MSG_NOSIGNAL | MSG_DONTWAIT;

}  // namespace

ChatConnection::ChatConnection(Options options) : options_(std::move(options)) {}

// The order matters: set the flag, wake the thread, join it, and only then close the pipe that it
// polls.
ChatConnection::~ChatConnection() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake();
    if (thread_.joinable()) thread_.join();
    if (wakeRead_ >= 0) close(wakeRead_);
    if (wakeWrite_ >= 0) close(wakeWrite_);
}

// A thread that has ended but was not joined still counts as joinable, so a second call does
// nothing, even after the thread gave up. After a failed pipe there is no thread, and a new call
// tries again.
void ChatConnection::start() {
    if (thread_.joinable()) return;
    int ends[2];
    // Non-blocking at both ends: `drainWake` must stop at an empty pipe, and `wake` must not hang
    // on a full one.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        engine::logMessage("chat: no pipe, errno ", errno);
        setState(State::GaveUp);
        return;
    }
    // Both ends are stored before the thread starts, so it can read them without the lock.
    wakeRead_ = ends[0];
    wakeWrite_ = ends[1];
    setState(State::Connecting);
    thread_ = std::thread([this] { run(); });
}

void ChatConnection::sendMsg(std::string_view line) {
    {
        std::lock_guard guard(lock_);
        // Without a connection the line is dropped, not kept for later. The limit counts the
        // closing zero byte too, so a line of 5 bytes needs room for 6.
        if (state_ != State::Connected || outboxBytes_ + line.size() + 1 > kMaxOutbox) return;
        std::string bytes(line);
        bytes += '\0';
        outboxBytes_ += bytes.size();
        outbox_.push_back(std::move(bytes));
    }
    wake();
}

// Hands over the events and the changed flag under one lock and resets both, so each event is
// delivered once. The talks themselves are not included; `chats` copies them.
ChatUpdate ChatConnection::take() {
    ChatUpdate update;
    std::lock_guard guard(lock_);
    update.events.assign(std::make_move_iterator(events_.begin()), std::make_move_iterator(events_.end()));
    events_.clear();
    update.chatsChanged = chatsChanged_;
    chatsChanged_ = false;
    return update;
}

std::vector<Talk> ChatConnection::chats() const {
    std::lock_guard guard(lock_);
    return {chats_.begin(), chats_.end()};
}

// Adds a talk from the owner's side to the same list that `publish` fills. One is added at a time,
// so dropping a single oldest one keeps the list within `kMaxChats`.
void ChatConnection::appendTalk(Talk talk) {
    std::lock_guard guard(lock_);
    chats_.push_back(std::move(talk));
    if (chats_.size() > kMaxChats) chats_.pop_front();
    chatsChanged_ = true;
}

ChatConnection::State ChatConnection::state() const {
    std::lock_guard guard(lock_);
    return state_;
}

void ChatConnection::setState(State state) {
    std::lock_guard guard(lock_);
    state_ = state;
}

bool ChatConnection::stopping() const {
    std::lock_guard guard(lock_);
    return stopping_;
}

void ChatConnection::wake() {
    // Before `start` there is no pipe and no thread to wake.
    if (wakeWrite_ < 0) return;
    const char byte = 1;
    // A full pipe already wakes the thread.
    [[maybe_unused]] const auto written = ::write(wakeWrite_, &byte, 1);
}

// Empties the pipe, since a byte left in it would make each later `poll` return at once. Several
// wakes may merge into one, so callers look at the shared state afterwards and not at the number
// of bytes.
void ChatConnection::drainWake() {
    char bytes[64];
    while (read(wakeRead_, bytes, sizeof bytes) > 0) {
    }
}

void ChatConnection::run() {
    int failures = 0;
    while (!stopping()) {
        const int fd = dial();
        if (fd < 0) {
            if (stopping()) break;
            // Counts failed dials in a row only: a dial that succeeds sets it back to 0, however
            // soon the connection is lost.
            ++failures;
            if (options_.onDialFailed) options_.onDialFailed(failures);
            if (failures >= kMaxFailures) {
                engine::logMessage("chat: no connection to ", options_.host, ":", options_.port, " after ", failures,
                                   " tries");
                // Returns directly, so that GaveUp remains as the final state and is not replaced
                // by Idle below.
                setState(State::GaveUp);
                return;
            }
            if (!pause(options_.timings.retryPause)) break;
            continue;
        }
        failures = 0;
        const Served served = serve(fd);
        {
            // Withdrawn before it is closed: no line is queued for a descriptor that may be reused.
            std::lock_guard guard(lock_);
            state_ = State::Connecting;
            outbox_.clear();
            outboxBytes_ = 0;
        }
        close(fd);
        // A lost connection also waits before the next dial, so a server that accepts and drops at
        // once is not called in a tight loop.
        if (served == Served::Stopping || !pause(options_.timings.retryPause)) break;
    }
    setState(State::Idle);
}

// Returns a connected, non-blocking socket that the caller must close, or -1 with nothing left
// open.
int ChatConnection::dial() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(options_.port);
    // Accepts a numeric IPv4 address only; a host name is not resolved and counts as a failed
    // dial.
    if (inet_pton(AF_INET, options_.host.c_str(), &address.sin_addr) != 1) return -1;

    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // A non-blocking connect normally reports that it is in progress; any other error is
        // final.
        if (errno != EINPROGRESS) {
            close(fd);
            return -1;
        }
        const auto deadline = Clock::now() + options_.timings.connectTimeout;
        for (;;) {
            // The wake pipe is polled along with the socket so that the destructor need not wait
            // for the connect timeout.
            pollfd waits[] = {{fd, POLLOUT, 0}, {wakeRead_, POLLIN, 0}};
            const int ready = poll(waits, 2, millisecondsUntil(deadline));
            if (ready < 0 && errno == EINTR) continue;
            if (waits[1].revents != 0) drainWake();
            if (ready > 0 && waits[0].revents != 0) break;
            // A wake without a stop goes round again with the time that remains, because the
            // deadline is fixed before the loop.
            if (ready <= 0 || stopping() || Clock::now() >= deadline) {
                close(fd);
                return -1;
            }
        }
        // The socket also becomes ready when the connect fails, so its error value decides whether
        // the connection stands.
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
            close(fd);
            return -1;
        }
    }
    // A zero byte that a server sends as urgent data then ends a message like any other.
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_OOBINLINE, &on, sizeof on);
    // Chat lines are short; without this the system could hold them back to gather more data.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

// Serves one connection until it is lost or the owner stops. `writing` and `sentOfFront` belong to
// this connection alone, so a half-sent line is not continued on the next one.
ChatConnection::Served ChatConnection::serve(int fd) {
    std::deque<std::string> writing;
    std::size_t sentOfFront = 0;
    std::string handshake = ChatLine::handshake(options_.uid, options_.server);
    handshake += '\0';
    // The handshake is queued before the state becomes Connected. `sendMsg` accepts lines only
    // from then on, so they always follow it.
    writing.push_back(std::move(handshake));
    setState(State::Connected);

    const auto sink = [this](std::string_view text) { publish(ChatMessage::parse(text)); };
    auto lastBytes = Clock::now();
    char buffer[4096];
    for (;;) {
        {
            // The stop flag and the outbox are read at the top of every round, after the pipe was
            // drained below. A line queued in between is therefore not missed: either it is seen
            // here or its byte ends the next `poll`. The lock is released before any socket call.
            std::lock_guard guard(lock_);
            if (stopping_) return Served::Stopping;
            for (auto& line : outbox_) writing.push_back(std::move(line));
            outbox_.clear();
            outboxBytes_ = 0;
        }
        if (!write(fd, writing, sentOfFront)) {
            framer_.flushRest(sink);
            return Served::Lost;
        }

        // With an unfinished message in the framer the wait ends when `restSilence` has passed
        // since the last bytes. Without one it has no limit, and data or a wake ends it.
        const int timeout = framer_.hasRest() ? millisecondsUntil(lastBytes + options_.timings.restSilence) : -1;
        // Room to write is asked for only while something is waiting; a socket is nearly always
        // writable, and `poll` would otherwise return at once each time.
        pollfd waits[] = {{fd, static_cast<short>(POLLIN | (writing.empty() ? 0 : POLLOUT)), 0},
                          {wakeRead_, POLLIN, 0}};
        const int ready = poll(waits, 2, timeout);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return Served::Lost;
        }
        if (ready == 0) {
            // The server has been silent long enough, so the rest is taken as a whole message.
            framer_.flushRest(sink);
            continue;
        }
        if (waits[1].revents != 0) drainWake();
        // Writes go first: a write to a connection that the server reset fails here without a signal.
        if ((waits[0].revents & POLLOUT) != 0 && !write(fd, writing, sentOfFront)) {
            framer_.flushRest(sink);
            return Served::Lost;
        }
        if ((waits[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;

        // Reads at most one buffer a round; what remains makes the next `poll` return at once, so
        // writes and a stop get their turn between reads.
        const ssize_t received = recv(fd, buffer, sizeof buffer, 0);
        if (received > 0) {
            framer_.feed({buffer, static_cast<std::size_t>(received)}, sink);
            lastBytes = Clock::now();
        } else if (received == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            // What the server wrote before it went is its last message.
            framer_.flushRest(sink);
            return Served::Lost;
        }
    }
}

// Sends as much as the socket takes. True means that the connection still stands, even if lines
// are left; false means that it is lost. `sentOfFront` remembers how far the front line got, so
// the next call goes on from there.
bool ChatConnection::write(int fd, std::deque<std::string>& writing, std::size_t& sentOfFront) {
    while (!writing.empty()) {
        // A line ends in its zero byte, which goes alone as urgent data. Were it sent with the text, a partial send
        // would make the last text byte that went out urgent, and a receiver would lose it from the stream.
        const std::string& line = writing.front();
        // For "hi" and its zero byte the size is 3 and the text size 2: the first send takes the 2
        // text bytes, the second the zero byte, and at 3 the line is removed. An empty line goes
        // straight to the zero byte.
        const std::size_t textSize = line.size() - 1;
        const ssize_t sent = sentOfFront < textSize
                                 ? send(fd, line.data() + sentOfFront, textSize - sentOfFront, kSendFlags | MSG_MORE)
                                 : send(fd, line.data() + textSize, 1, kSendFlags | MSG_OOB);
        if (sent < 0) {
            if (errno == EINTR) continue;
            // A full buffer is no failure; `serve` waits until there is room and calls again.
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        if (sent == 0) return false;
        sentOfFront += static_cast<std::size_t>(sent);
        if (sentOfFront == line.size()) {
            writing.pop_front();
            sentOfFront = 0;
        }
    }
    return true;
}

// Waits for the given time and returns true, or false as soon as a stop is seen. A wake for
// another reason only drains the pipe, and the wait goes on to the same deadline.
bool ChatConnection::pause(std::chrono::milliseconds duration) {
    const auto deadline = Clock::now() + duration;
    while (!stopping()) {
        const int left = millisecondsUntil(deadline);
        if (left <= 0) return true;
        pollfd wait{wakeRead_, POLLIN, 0};
        if (poll(&wait, 1, left) > 0) drainWake();
    }
    return false;
}

// Runs on the socket thread and sorts one message into the shared state. Talks go to `chats_` and
// only raise a flag, while the other kinds that pass on data become events.
void ChatConnection::publish(const ChatMessage& message) {
    std::lock_guard guard(lock_);
    switch (message.kind) {
        case kChatLine:
            chats_.push_back(*message.talk);
            if (chats_.size() > kMaxChats) chats_.pop_front();
            chatsChanged_ = true;
            return;
        case kNotice:
        case kRobNotice:
            // A notice that brings no content repeats the last one, because `notice_` keeps its
            // value between messages.
            if (message.notice) notice_ = *message.notice;
            events_.push_back({message.kind, notice_, {}});
            break;
        case kPlayerMoved:
            // Only the parts that the message brings are replaced. If one message sets the
            // descriptor and the next only `toScene`, the second event carries both.
            if (message.descriptor) guest_.descriptor = *message.descriptor;
            if (message.toScene) guest_.toScene = *message.toScene;
            if (message.fromScene) guest_.fromScene = *message.fromScene;
            events_.push_back({message.kind, {}, guest_});
            break;
        default:
            // The kinds below `kChatLine` that have no case of their own raise the changed flag
            // and make no event.
            if (message.kind < kChatLine) {
                chatsChanged_ = true;
                return;
            }
            events_.push_back({message.kind, {}, {}});
            break;
    }
    // If the owner does not call `take` for long, the oldest events are dropped. One call adds one
    // event at most, so removing one is enough.
    if (events_.size() > kMaxEvents) events_.pop_front();
}

}  // namespace rpg
