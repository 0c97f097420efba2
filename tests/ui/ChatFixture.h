#pragma once

// What the chat tests share: the dialogs' session and scene stack, the chat frames and texts, stand-ins for the town
// and the rob-the-rich screen, a chat server played by the test on loopback, and a snapshot on a real GL surface.

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "DialogsFixture.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "support/Loopback.h"
#include "ui/ChatReactions.h"
#include "ui/MiniChatLayer.h"

namespace rpg::uitest {

/// The frames of the chat strip, the chat screen and the friends list, at the sizes of the game's art.
inline std::vector<Frame> chatFrames() {
    return {
        {"chat_all_bg.png", 620, 112, {40, 40, 110, 255}},   {"btn_chat_normal.png", 80, 80, {40, 150, 90, 255}},
        {"btn_chat_over.png", 80, 80, {20, 100, 60, 255}},   {"jh_chat_bg.png", 294, 44, {120, 80, 40, 255}},
        {"chat_input_bg.jpg", 1, 64, {250, 240, 210, 255}},  {"chat_input_normal.png", 64, 64, {50, 70, 160, 255}},
        {"chat_input_over.png", 64, 64, {30, 40, 110, 255}}, {"chat_send_normal.png", 140, 64, {40, 150, 90, 255}},
        {"chat_send_over.png", 140, 64, {20, 100, 60, 255}}, {"grid_frame.png", 96, 96, {170, 130, 80, 255}},
    };
}

constexpr const char* kChatTexts =
    "x^40118^[World]\nx^40119^[News]\nx^40197^Guide\nx^40238^Welcome! Chat with everyone here.\n"
    "x^42102^No friends yet.\n";

/// The town map as the strip sees it: every player that came or went.
class ChatTownProbe final : public ChatTown {
public:
    ChatTownProbe() { Upcall<ChatTown>::install(this); }
    ~ChatTownProbe() override { Upcall<ChatTown>::install(nullptr); }

    void changeNpc(std::string_view descriptor, bool entering) override {
        moves.emplace_back(std::string(descriptor), entering);
    }

    std::vector<std::pair<std::string, bool>> moves;
};

/// The rob-the-rich screen's talk panel as the strip sees it.
class RobTalkProbe final : public RobTalk {
public:
    RobTalkProbe() { Upcall<RobTalk>::install(this); }
    ~RobTalkProbe() override { Upcall<RobTalk>::install(nullptr); }

    void showTalk(std::string_view line) override { lines.emplace_back(line); }

    std::vector<std::string> lines;
};

/// The chat server's end of one connection, played by the test.
class FarEnd {
public:
    FarEnd() : listener_(support::Socket::listening()) {}

    std::uint16_t port() const { return listener_.port(); }

    /// Takes the strip's connection and its handshake line with the zero byte after it.
    std::string accept() {
        peer_ = listener_.accept();
        if (!peer_.valid()) return {};
        return readLine();
    }

    /// One line the client wrote, its zero byte (sent as urgent data) read as well.
    std::string readLine(std::chrono::milliseconds within = std::chrono::seconds(5)) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (line.empty() || line.back() != '\n') {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return line;
            const std::string byte = peer_.read(1, left);
            if (byte.empty()) return line;
            line += byte;
        }
        peer_.readUrgent(std::chrono::milliseconds(500));
        return line;
    }

    void write(std::string_view bytes) const { peer_.write(bytes); }

private:
    support::Socket listener_;
    support::Socket peer_;
};

/// The dialogs' test with the chat frames and texts, and a strip that the test connects.
class ChatTest : public DialogsTest {
protected:
    ChatTest() {
        art.writeSheet("ui/chat.plist", chatFrames());
        art.writeSheet("ui/order_popup.plist", {{"order_tab_normal.png", 140, 50, {50, 70, 160, 255}}});
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(art.root() + "ui/chat.plist");
        dataManager().tables.loadText(Table::Text, std::string(kTexts) + kChatTexts);
        dataManager().server = "s1";
        dataManager().sceneId = "10001";
        dataManager().fubenId = "0";
        dataManager().fubenTeamId = "";
    }
    ~ChatTest() override {
        MiniChatLayer::setInstance(nullptr);
        engine::Director::instance().reset();
    }

    static ChatConnection::Options on(std::uint16_t port) {
        ChatConnection::Options options = MiniChatLayer::sessionOptions();
        options.host = "127.0.0.1";
        options.port = port;
        options.timings.retryPause = std::chrono::milliseconds(20);
        return options;
    }

    /// The strip, kept as the one instance and shown in the running scene, connected to the far end.
    MiniChatLayer* connectStrip() {
        auto strip = MiniChatLayer::create(on(far.port()));
        EXPECT_TRUE(strip);
        if (!strip) return nullptr;
        MiniChatLayer::setInstance(strip);
        MiniChatLayer::showIn(*running(), 8);
        EXPECT_EQ(far.accept(), std::string("3-,1001-,s1-,0^0\n"));
        framesUntil([&] { return strip->connection().state() == ChatConnection::State::Connected; });
        return strip.get();
    }

    /// Frames of 1/30 s until `done`, for up to five seconds of real time; whether it came.
    static bool framesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::Director::instance().step(1.0f / 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    /// Draws the running scene on an offscreen GL surface of the logical size and saves it under the folder that
    /// RPG_SHOTS names, if it does. Null when the machine has no offscreen GL.
    std::optional<engine::Image> snapshot(const std::string& name) {
        auto context = engine::OffscreenContext::create(1024, 576);
        if (!context) return std::nullopt;
        engine::GlRenderer renderer;
        renderer.beginFrame(1024, 576, {});
        engine::Director::instance().drawScene(renderer);
        renderer.endFrame();
        engine::Image image = renderer.readPixels();
        if (const char* folder = std::getenv("RPG_SHOTS")) renderer.saveScreenshot(std::string(folder) + "/" + name);
        return image;
    }

    /// The pixel at (x, y) of the logical screen, y counted from the bottom.
    static engine::Color4 pixelAt(const engine::Image& image, int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(image.height - 1 - y) * static_cast<std::size_t>(image.width) +
                                static_cast<std::size_t>(x)) *
                               4;
        return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
    }

    FarEnd far;
    ChatTownProbe chatTown;
    RobTalkProbe robTalk;
};

}  // namespace rpg::uitest
