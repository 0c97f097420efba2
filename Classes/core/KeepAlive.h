#pragma once

// The keep-alive: while the app is in the foreground, threads that refresh the server session every eight minutes.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace rpg {

/// The time that the keep-alive sleeps by. Tests put in one that they move by hand.
class KeepAliveClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~KeepAliveClock() = default;
    virtual TimePoint now() const = 0;
    /// Sleeps on `wake` (whose mutex `lock` holds) until `deadline` by this clock, or until woken. It may return early;
    /// the caller checks the time again.
    virtual void sleepUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, TimePoint deadline) = 0;
};

/// The machine's steady clock.
KeepAliveClock& steadyClock();

/// Each return to the foreground starts one more thread, and none is told to stop by the background: a thread checks
/// the foreground flag only when it wakes, so one that sleeps across a trip to the background sends once more and then
/// ends, and one that sleeps across a return runs on beside the new one. Only `stop` ends them all at once.
class KeepAlive {
public:
    static constexpr std::chrono::seconds kPeriod{480};

    /// `refresh` sends one refresh request; it runs on a keep-alive thread.
    KeepAlive(std::function<void()> refresh, KeepAliveClock& clock = steadyClock());
    /// Stops and joins every thread.
    ~KeepAlive();
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

    /// The app is in the foreground; false before the first return to it.
    void setForeground(bool foreground) { foreground_.store(foreground); }

    /// Starts one more thread. Nothing starts once stopped.
    void start();

    /// Wakes every sleeping thread at once and waits for all of them to end; nothing more is sent.
    void stop();

    /// Threads that have not ended.
    int running() const;

    /// For a clock moved by hand: wakes every thread to look at the time, and returns once each has either ended or
    /// gone back to sleep having seen the new time.
    void settle();

private:
    struct Worker {
        std::thread thread;
        bool done = false;
    };

    void run(Worker& worker);

    std::function<void()> refresh_;
    KeepAliveClock& clock_;
    std::atomic<bool> foreground_{false};

    mutable std::mutex lock_;
    std::condition_variable wake_;     // sleeping threads wait on it
    std::condition_variable changed_;  // `settle` waits on it
    std::list<Worker> threads_;
    bool stopping_ = false;
    int alive_ = 0;
    /// Counts wake-ups by `settle`; a thread notes the one it last saw before it sleeps.
    std::uint64_t round_ = 0;
    /// Threads asleep that have seen `round_`.
    int settled_ = 0;
};

}  // namespace rpg
