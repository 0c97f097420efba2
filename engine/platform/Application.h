#pragma once

// The two sides of a host: the game as the host drives it (`Application`), and the host as the game calls it
// (`Host`). The desktop window, the headless driver and the Java bridge each implement `Host` and drive one
// `Application`, which the game provides through `createApplication`.

#include <memory>
#include <string>

namespace engine {

/// The game as a host sees it. Every call but `onShake` comes on the main (drawing) thread.
class Application {
public:
    virtual ~Application() = default;

    /// The platform user id, as UTF-8 bytes, stored as given (an empty id too). Hosts call it before launching;
    /// a later call takes effect from then on.
    virtual void setUserId(std::string userId) = 0;
    /// The resource root (without the trailing "/"), the game server's base address and the chat server's dotted
    /// IPv4 address, each stored as given. Hosts call it before launching.
    virtual void setPaths(std::string resourceRoot, std::string serverBase, std::string chatHost) = 0;

    /// Called once, when the first drawing surface exists and the director is ready: sets up the logical screen
    /// and runs the first scene. False when the game cannot start, which the host reports and ends on.
    virtual bool didFinishLaunching() = 0;
    /// The app went to the background (minimised, the activity paused).
    virtual void didEnterBackground() = 0;
    /// The app came back; only called after `didFinishLaunching`.
    virtual void willEnterForeground() = 0;

    /// The phone was shaken. May come on any thread.
    virtual void onShake() = 0;
};

/// Made once by a host, before anything else of the game runs. The game defines it.
std::unique_ptr<Application> createApplication();

/// What the host offers the game. Every call comes on the main thread.
class Host {
public:
    virtual ~Host() = default;

    /// Asks the host to close the game. The game ends the director's loop itself.
    virtual void closeGame() = 0;
    /// Starts a payment for one of the recharge packages, numbered as the shop numbers them.
    virtual void buyGold(int package) = 0;
};

/// The running host; until one is installed, a host whose calls do nothing.
Host& host();

/// Installs `host`, or the do-nothing host again for null. The host outlives its installation.
void setHost(Host* host);

}  // namespace engine
