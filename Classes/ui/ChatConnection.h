#pragma once

// The long-lived connection to the chat server: chat lines, notices and push events come in on it, and chat lines,
// notices and dungeon-room commands go out. It knows nothing of scenes; the chat strip takes what arrived once a frame.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ui/ChatFramer.h"
#include "ui/ChatMessage.h"

namespace rpg {

/// A message that asks the main thread to act: any kind but 1, with the notice or the move as they stand after it.
struct ChatEvent {
    int kind = 0;
    std::string notice;
    Huest guest;
};

/// What arrived since the last take.
struct ChatUpdate {
    std::vector<ChatEvent> events;
    /// A chat line came, or a message of kind 0: the strip redraws its rows.
    bool chatsChanged = false;

    bool empty() const { return events.empty() && !chatsChanged; }
};

/// Owns one socket thread. The thread dials, sends the handshake, reads and parses, and publishes each message under
/// one lock; it blocks while it waits, so an idle connection costs nothing. Six failed dials in a row end it; a lost
/// connection is dialled again after a pause, with six new tries.
class ChatConnection {
public:
    struct Timings {
        /// Between a failed dial or a lost connection and the next dial.
        std::chrono::milliseconds retryPause{1000};
        /// How long the stream stays quiet before an unended rest counts as a message.
        std::chrono::milliseconds restSilence{200};
        /// A dial that takes longer has failed.
        std::chrono::milliseconds connectTimeout{10000};
    };

    struct Options {
        /// The chat server's IPv4 address in dotted form; no name is looked up.
        std::string host;
        std::uint16_t port = 8890;
        /// The handshake's values: the player id and the game server's name.
        std::string uid;
        std::string server;
        Timings timings;
        /// Called on the socket thread after each failed dial, with the failures in a row so far.
        std::function<void(int failures)> onDialFailed;
    };

    enum class State { Idle, Connecting, Connected, GaveUp };

    static constexpr int kMaxFailures = 6;
    /// Events that wait for the main thread; the oldest is dropped beyond this.
    static constexpr std::size_t kMaxEvents = 64;
    /// Chat lines kept; the oldest go first.
    static constexpr std::size_t kMaxChats = 1000;
    /// Bytes of lines waiting to be written; a line that does not fit is dropped.
    static constexpr std::size_t kMaxOutbox = 64 * 1024;

    explicit ChatConnection(Options options);
    ~ChatConnection();
    ChatConnection(const ChatConnection&) = delete;
    ChatConnection& operator=(const ChatConnection&) = delete;

    /// Starts the socket thread; a second call does nothing.
    void start();

    /// Writes a line and one zero byte, which travels as urgent data. A line sent while no connection is up is lost.
    /// Never blocks: the socket thread writes it.
    void sendMsg(std::string_view line);

    /// Hands over what arrived since the last take; called once a frame on the main thread.
    ChatUpdate take();

    /// Every chat line kept, oldest first.
    std::vector<Talk> chats() const;

    /// Adds a line of the game's own, such as the greeting that the strip shows first.
    void appendTalk(Talk talk);

    State state() const;

private:
    enum class Served { Lost, Stopping };

    void run();
    /// A connected descriptor, or -1.
    int dial();
    Served serve(int fd);
    /// Sends what it can of `writing` without blocking; false when the connection broke.
    bool write(int fd, std::deque<std::string>& writing, std::size_t& sentOfFront);
    /// Waits for `duration`; false when asked to stop meanwhile.
    bool pause(std::chrono::milliseconds duration);
    void publish(const ChatMessage& message);
    void wake();
    void drainWake();
    bool stopping() const;
    void setState(State state);

    const Options options_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::thread thread_;
    ChatFramer framer_;  // the socket thread's own

    mutable std::mutex lock_;  // guards everything below
    bool stopping_ = false;
    State state_ = State::Idle;
    std::deque<std::string> outbox_;
    std::size_t outboxBytes_ = 0;
    std::deque<Talk> chats_;
    bool chatsChanged_ = false;
    std::deque<ChatEvent> events_;
    std::string notice_;
    Huest guest_;
};

}  // namespace rpg
