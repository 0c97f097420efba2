#pragma once

// What every host does with the game: hands it the host's values, launches it on the first drawing surface, then
// feeds it answers and frames, and sends it to the background and back.

#include <memory>
#include <string>

#include "engine/platform/Application.h"

namespace engine {
class GlRenderer;
}

namespace host {

/// What a host knows before the game starts.
struct GameValues {
    std::string userId;
    /// The resource folder, without a trailing "/".
    std::string resources;
    std::string server;
    std::string chat;
};

/// Main thread only. Every call that draws needs the GL context current.
class GameRunner {
public:
    explicit GameRunner(std::unique_ptr<engine::Application> application);
    ~GameRunner();
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;

    engine::Application& application() { return *application_; }

    /// The user id and the three paths, as the Java host passes them; may come before `launch` or after.
    void handOverUser(const std::string& userId);
    void handOverPaths(const std::string& resources, const std::string& server, const std::string& chat);
    void handOver(const GameValues& values);

    /// On the first surface, `width` x `height` pixels: sizes the logical screen into it and launches the game.
    /// False when the game cannot start.
    bool launch(int width, int height);
    bool hasLaunched() const { return launched_; }
    /// The window changed size.
    void resize(int width, int height);
    /// The surface was made again, with a new context current: reloads what lived in the old one and tells the game.
    void surfaceRecreated(int width, int height);

    /// Hands every finished answer to the running scene.
    void deliverResponses();
    /// One frame: answers first, then `seconds` of game time.
    void step(float seconds);
    /// Draws the running scene into the current surface.
    void draw();
    bool saveScreenshot(const std::string& path);

    void enterBackground();
    void enterForeground();
    bool inBackground() const { return background_; }

    /// The game ended its loop.
    bool hasEnded() const;

    /// Lets the game go and closes every scene, with the context still current.
    void shutdown();

private:
    std::unique_ptr<engine::Application> application_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    int width_ = 0;
    int height_ = 0;
    bool launched_ = false;
    bool background_ = false;
    bool shutDown_ = false;
};

/// Ends the network worker and the sound for good, as a program does on its way out: nothing waits for a stalled
/// request.
void stopServices();

/// Reads "WxH" with each side in 64..8192.
bool parseSize(std::string_view text, int& width, int& height);

}  // namespace host
