#pragma once

// Runs the game with no display and no sound device, on game time stepped in frames of 1/30 s, and carries out
// one command a line, answering each with one line of JSON. The `rpg-drive` program and the tests both use it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "hosts/common/GameRunner.h"

namespace engine {
class OffscreenContext;
}

namespace host {

struct DriveOptions {
    GameValues values;
    int width = 1024;
    int height = 576;
    std::uint64_t seed = 1;
    bool mute = false;
};

class Driver final : public engine::Host {
public:
    static constexpr float kFrameSeconds = 1.0F / 30;

    /// Drives the game that `createApplication` makes, or another that a test makes.
    explicit Driver(std::unique_ptr<engine::Application> application);
    ~Driver() override;
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    /// Opens the surface and launches the game. An empty text when it runs, else why not.
    std::string start(const DriveOptions& options);

    /// Carries out one command and answers with a line of JSON (without the line end).
    std::string execute(std::string_view line);

    /// Runs `count` frames of game time.
    void frames(int count);

    /// Some command has failed.
    bool anyFailed() const { return anyFailed_; }
    /// The game ended its loop or asked the host to close it.
    bool gameOver() const;
    /// What the game asked of the host.
    bool closeRequested() const { return closeRequested_; }
    int lastPackageBought() const { return lastPackage_; }

    GameRunner& runner() { return *runner_; }
    /// The offscreen surface, to make current again after another context was.
    engine::OffscreenContext& context() { return *context_; }

    void closeGame() override;
    void buyGold(int package) override;

private:
    std::string tap(float x, float y);
    std::string drag(float x1, float y1, float x2, float y2);
    std::string press(std::string_view image);
    std::string settle();
    std::string nodes() const;
    /// "expect scene NAME": the running scene is NAME; "expect text TEXT": a visible label reads TEXT.
    std::string expect(std::string_view what, std::string_view value) const;

    std::unique_ptr<engine::OffscreenContext> context_;
    std::unique_ptr<GameRunner> runner_;
    bool anyFailed_ = false;
    bool closeRequested_ = false;
    int lastPackage_ = -1;
};

}  // namespace host
