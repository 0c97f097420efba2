/*
 * Runs threads that each sleep one period, call `refresh_` and look at the foreground flag before
 * going round again. One mutex guards the thread list and the counters. It is released during
 * sleep and refresh, so `start`, `stop` and `settle` can get in.
 */
#include "core/KeepAlive.h"

#include "engine/base/Immortal.h"

namespace rpg {

namespace {

class SteadyClock final : public KeepAliveClock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    void sleepUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, TimePoint deadline) override {
        wake.wait_until(lock, deadline);
    }
};

}  // namespace

KeepAliveClock& steadyClock() {
    static engine::Immortal<SteadyClock> clock;
    return *clock;
}

KeepAlive::KeepAlive(std::function<void()> refresh, KeepAliveClock& clock)
    : refresh_(std::move(refresh)), clock_(clock) {}

KeepAlive::~KeepAlive() {
    stop();
}

void KeepAlive::start() {
    std::lock_guard guard(lock_);
    if (stopping_) return;
    // Threads that have ended are joined here, so that a long session does not pile them up.
    std::erase_if(threads_, [](Worker& worker) {
        // `done` is set under the lock at the end of `run`, so this join waits only for the thread
        // to return.
        if (worker.done) worker.thread.join();
        return worker.done;
    });
    ++alive_;
    auto& worker = threads_.emplace_back();
    // `run` first takes the lock held here, so `thread` is assigned before `done` can be set. List
    // nodes never move, which keeps the reference good.
    worker.thread = std::thread([this, &worker] { run(worker); });
}

void KeepAlive::stop() {
    std::list<Worker> threads;
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        threads.swap(threads_);
    }
    wake_.notify_all();
    // Joined without the lock, because the threads need it to end.
    for (auto& worker : threads) worker.thread.join();
}

int KeepAlive::running() const {
    std::lock_guard guard(lock_);
    return alive_;
}

void KeepAlive::settle() {
    std::unique_lock lock(lock_);
    ++round_;
    settled_ = 0;
    wake_.notify_all();
    changed_.wait(lock, [this] { return settled_ >= alive_; });
}

void KeepAlive::run(Worker& worker) {
    std::unique_lock lock(lock_);
    // Differs from `round_`, so a new thread counts itself for `settle` before its first sleep.
    std::uint64_t seen = round_ - 1;
    while (!stopping_ && foreground_.load()) {
        const auto deadline = clock_.now() + kPeriod;
        while (!stopping_ && clock_.now() < deadline) {
            if (seen != round_) {
                seen = round_;
                ++settled_;
                changed_.notify_all();
            }
            clock_.sleepUntil(wake_, lock, deadline);
        }
        if (stopping_) break;
        lock.unlock();
        refresh_();
        lock.lock();
    }
    --alive_;
    worker.done = true;
    changed_.notify_all();
}

}  // namespace rpg
