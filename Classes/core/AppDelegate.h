#pragma once

// The game as the host drives it: its values, the launch, and the trips to the background and back.

#include <string>

#include "core/KeepAlive.h"
#include "engine/platform/Application.h"

namespace engine {
class HttpClient;
}

namespace rpg {

/// Each return to the foreground starts one more keep-alive thread; the first launch starts none. Destroying the
/// delegate wakes and ends every keep-alive thread at once and shuts the sound down.
class AppDelegate final : public engine::Application {
public:
    /// `clock` is what the keep-alive sleeps by; requests go through `http`, or the engine's own client without one.
    explicit AppDelegate(KeepAliveClock& clock = steadyClock(), engine::HttpClient* http = nullptr);
    ~AppDelegate() override;

    void setUserId(std::string userId) override;
    void setPaths(std::string resourceRoot, std::string serverBase, std::string chatHost) override;
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
    void onShake() override;

    KeepAlive& keepAlive() { return keepAlive_; }

private:
    KeepAlive keepAlive_;
    engine::HttpClient* http_;
};

}  // namespace rpg
