#pragma once

// Stand-ins for what the session talks to: the HTTP client, the dialogs and the log.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "core/KeepAlive.h"
#include "core/Messages.h"
#include "engine/base/Log.h"
#include "engine/net/Http.h"

namespace rpg::fake {

/// Keeps what is sent; answers only when a test says so.
class RecordingHttp final : public engine::HttpClient {
public:
    void send(engine::HttpRequest request) override {
        std::lock_guard guard(lock_);
        sent_.push_back(std::move(request));
    }
    void dispatch(const std::function<void(const engine::HttpResponse&)>&) override {}
    int outstanding() const override { return 0; }
    void setLimits(engine::HttpLimits) override {}
    void stop() override {}

    std::vector<engine::HttpRequest> sent() const {
        std::lock_guard guard(lock_);
        return sent_;
    }
    std::vector<std::string> bodies() const {
        std::vector<std::string> out;
        for (const auto& request : sent()) out.push_back(request.body);
        return out;
    }

private:
    mutable std::mutex lock_;
    std::vector<engine::HttpRequest> sent_;
};

/// The response that the client would hand back for `body`.
inline engine::HttpResponse answer(std::string data, std::string requestBody = "type=Test.ask&value=1") {
    engine::HttpResponse response;
    response.request.body = std::move(requestBody);
    response.succeeded = true;
    response.status = 200;
    response.data = std::move(data);
    return response;
}

inline engine::HttpResponse failure(std::string requestBody = "type=Test.ask&value=1") {
    engine::HttpResponse response;
    response.request.body = std::move(requestBody);
    response.status = 503;
    response.error = "status 503";
    return response;
}

/// Installed for the life of the object. The dialogs install theirs once a process, so it is put back afterwards.
class ShownMessages final : public Messages {
public:
    ShownMessages() : displaced_(&Upcall<Messages>::get()) { Upcall<Messages>::install(this); }
    ~ShownMessages() override {
        if (&Upcall<Messages>::get() == this) Upcall<Messages>::install(displaced_);
    }

    void showWord(std::string_view textId) override { words.emplace_back(textId); }
    void showNotice(std::string_view text) override { notices.emplace_back(text); }
    void showQuit() override { ++quits; }

    std::vector<std::string> words;
    std::vector<std::string> notices;
    int quits = 0;

private:
    Messages* displaced_;
};

/// Catches the log for the life of the object.
class CapturedLog {
public:
    CapturedLog() {
        engine::setLogSink([this](std::string_view line) {
            std::lock_guard guard(lock_);
            lines_.emplace_back(line);
        });
    }
    ~CapturedLog() { engine::setLogSink({}); }

    std::vector<std::string> lines() const {
        std::lock_guard guard(lock_);
        return lines_;
    }
    bool contains(std::string_view piece) const {
        for (const auto& line : lines())
            if (line.find(piece) != std::string::npos) return true;
        return false;
    }

private:
    mutable std::mutex lock_;
    std::vector<std::string> lines_;
};

/// Time stands still until the test moves it; a sleeper waits to be woken by `KeepAlive::settle`.
class HandClock final : public KeepAliveClock {
public:
    TimePoint now() const override { return TimePoint(std::chrono::seconds(seconds_.load())); }
    void sleepUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, TimePoint) override {
        wake.wait(lock);
    }
    std::int64_t seconds() const { return seconds_.load(); }
    void advance(std::chrono::seconds by) { seconds_ += by.count(); }

private:
    std::atomic<std::int64_t> seconds_{1000};
};

}  // namespace rpg::fake
