#pragma once

// What the scene-graph tests share: a fresh director on fixed game time, taps on the logical screen, and nodes that
// write down what happens to them.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace scenetest {

using engine::Director;
using engine::Ref;

inline constexpr float kFrame = 1.f / 30;

/// Every test starts from an empty stack at 1/30 s a frame.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().reset();
        Director::instance().setFixedFrameTime(kFrame);
    }
    void TearDown() override { Director::instance().reset(); }

    static Director& director() { return Director::instance(); }

    /// Shows `scene` as the only one, entered at once.
    static void show(const Ref<engine::Scene>& scene) {
        director().runWithScene(scene);
        director().applyPendingSwitch();
    }
    static void frames(int count, float seconds = kFrame) {
        for (int i = 0; i < count; ++i) director().step(seconds);
    }
    /// Steps whole frames for about `seconds`, after the frame that starts what was just given.
    static void play(float seconds) {
        director().step(0);
        frames(static_cast<int>(seconds / kFrame + 0.5f));
    }
    static void touch(engine::TouchPhase phase, float x, float y, int id = 0) {
        const engine::WindowTouch finger{id, x, y};
        engine::handleLogicalTouches(phase, {&finger, 1});
    }
    static void tap(float x, float y) {
        touch(engine::TouchPhase::Began, x, y);
        touch(engine::TouchPhase::Ended, x, y);
    }
};

/// A scene that writes its entries and exits into a shared log.
class LoggingScene : public engine::Scene {
public:
    LoggingScene(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    static Ref<LoggingScene> create(std::string name, std::vector<std::string>& log) {
        return std::make_shared<LoggingScene>(std::move(name), log);
    }
    void onEnter() override {
        Scene::onEnter();
        log_.push_back(name_ + " enter");
    }
    void onExit() override {
        log_.push_back(name_ + " exit");
        Scene::onExit();
    }
    void callback(const engine::HttpResponse& /*response*/) override {
        log_.push_back(name_ + " answer");
        if (onAnswer) onAnswer();
    }
    std::function<void()> onAnswer;
    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

/// Remembers the quads drawn and the clips asked for.
class RecordingRenderer : public engine::Renderer {
public:
    struct Drawn {
        const engine::Texture* texture;
        engine::Quad quad;
    };
    void drawQuad(const engine::Texture* texture, const engine::Quad& quad, engine::Blend /*blend*/) override {
        drawn.push_back({texture, quad});
    }
    void pushClip(const engine::Rect& area) override { clips.push_back(area); }
    void popClip() override { ++pops; }
    engine::Rect visibleArea() const override { return {0, 0, 1024, 576}; }

    std::vector<Drawn> drawn;
    std::vector<engine::Rect> clips;
    int pops = 0;
};

/// A node that draws one plain quad over its box, its colour's red channel naming it.
class Box : public engine::Node {
public:
    static Ref<Box> create(std::uint8_t id, engine::Size size = {10, 10}) {
        auto box = std::make_shared<Box>();
        box->setContentSize(size);
        box->setColor({id, 0, 0});
        return box;
    }
    void draw(engine::Renderer& renderer, const engine::Transform& world, std::uint8_t opacity) override {
        const engine::Size size = getContentSize();
        engine::Quad quad;
        const engine::Point corners[] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
        for (int i = 0; i < 4; ++i) {
            const engine::Point at = world.apply(corners[i]);
            quad.corners[i] = {at.x, at.y, 0, 0, {getColor().r, 0, 0, opacity}};
        }
        renderer.drawQuad(nullptr, quad);
    }
};

}  // namespace scenetest
