// The town and the chat connection: the strip moves into the town, the town's lines go out on it, and a push of
// another player's move brings him into the area or takes him out.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include <gtest/gtest.h>

#include "../ui/ChatFixture.h"
#include "TownFixture.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/OffscreenContext.h"

namespace rpg::towntest {
namespace {

class TownChat : public TownTest {
protected:
    /// The strip on the test's own chat server, kept before the town is made, as the game keeps its one strip.
    void connect() {
        auto options = MiniChatLayer::sessionOptions();
        options.host = "127.0.0.1";
        options.port = far.port();
        auto strip = MiniChatLayer::create(options);
        ASSERT_TRUE(strip);
        MiniChatLayer::setInstance(strip);
        ASSERT_FALSE(far.accept().empty());
    }

    /// Frames with a little real time between them, for what the socket thread brings.
    static bool until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            director().step(scenetest::kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    uitest::FarEnd far;
};

TEST_F(TownChat, TheTownCarriesTheStripAndSendsItsLinesOnIt) {
    connect();
    enterTown();
    auto* strip = MiniChatLayer::getInstance();
    EXPECT_EQ(strip->getParent(), scene.get());
    EXPECT_EQ(strip->getZOrder(), 8);
    ASSERT_TRUE(until([&] { return strip->connection().state() == ChatConnection::State::Connected; }));

    dataManager().fubenId = "5";
    answer(R"({"type":"deleteFuben","id":"7001","exit":1})");
    EXPECT_EQ(far.readLine(), "2-,f7001-,f5-,1-,1-,3^0-,3^0\n");
    EXPECT_EQ(dataManager().fubenId, "0");

    answer(R"({"type":"fightStory","call":1})");
    wait(1.5f);
    EXPECT_EQ(far.readLine(std::chrono::milliseconds(100)), "");  // not yet
    wait(1);
    EXPECT_EQ(far.readLine(), "0-,2^Hero beat Bandit!^0\n");
}

TEST_F(TownChat, APushOfAnotherPlayersMoveBringsHimInAndTakesHimOut) {
    connect();
    enterTown();
    // A move names the area entered, then the area left.
    far.write("7^23|1001|30|0|Kai^10000^10300\n");
    ASSERT_TRUE(until([&] { return named("Kai") != nullptr; }));
    auto* kai = named("Kai");
    ASSERT_NE(kai, nullptr);
    EXPECT_EQ(kai->getPosition(), (engine::Point{50, 30}));
    far.write("7^24|1001|30|0|Bo^20000^12000\n");  // elsewhere: nobody comes
    far.write("7^23|1001|30|0|Kai^11000^10000\n");
    ASSERT_TRUE(until([&] { return kai->isLeaving(); }));
    EXPECT_EQ(named("Bo"), nullptr);
}

/// The town drawn each frame into an offscreen surface, when there is one, so that a frame's time is the whole of it.
class TownChatDrawn : public TownChat {
protected:
    void SetUp() override {
        context_ = engine::OffscreenContext::create(1024, 576);
        if (context_) renderer_ = std::make_unique<engine::GlRenderer>();
        TownChat::SetUp();
    }
    void TearDown() override {
        TownChat::TearDown();
        renderer_.reset();
        context_.reset();
    }
    /// One frame of game time, drawn and read back so that the drawing has finished.
    void frame() {
        director().step(scenetest::kFrame);
        if (!renderer_) return;
        renderer_->beginFrame(1024, 576, {1, 1, {0, 0}}, {0, 0, 0, 255});
        director().drawScene(*renderer_);
        renderer_->endFrame();
        (void)renderer_->readPixels();
    }

    std::unique_ptr<engine::OffscreenContext> context_;
    std::unique_ptr<engine::GlRenderer> renderer_;
};

TEST_F(TownChatDrawn, AFloodOfPlayersEnteringLeavesTheTownBounded) {
    connect();
    enterTown();
    const auto nodesUnder = [](const engine::Node& node) {
        const auto count = [](const auto& self, const engine::Node& n) -> std::size_t {
            std::size_t total = 1;
            for (const auto& child : n.getChildren()) total += self(self, *child);
            return total;
        };
        return count(count, node);
    };
    // The quiet town first, for comparison: its pictures decoded, its glyphs made.
    std::vector<double> quietMs;
    for (int i = 0; i < 60; ++i) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        quietMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(quietMs.begin(), quietMs.end());

    // For three seconds one player enters again and again between a stream of others, at the peer's full speed; the
    // last line says so.
    std::thread peer([&] {
        const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        for (int i = 0; std::chrono::steady_clock::now() < stop;) {
            std::string batch;
            for (const int end = i + 200; i < end; ++i) {
                batch += "7^23|1001|30|0|Kai^10000^10300\n";
                batch += "7^" + std::to_string(1000 + i) + "|1001|30|0|Guest" + std::to_string(i) + "^10000^10300\n";
            }
            far.write(batch);
        }
        far.write("7^99|1001|30|0|Last^10000^10300\n");
    });
    const auto kais = [&] {
        return std::ranges::count_if(others(), [](NpcSprite* c) { return c->getRecord().getName() == "Kai"; });
    };
    std::size_t most = 0;
    std::size_t mostNodes = 0;
    std::ptrdiff_t mostKais = 0;
    std::vector<double> frameMs;
    bool arrived = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!arrived && std::chrono::steady_clock::now() < deadline) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        most = std::max(most, others().size());
        mostNodes = std::max(mostNodes, nodesUnder(*map->getCharacterLayer()));
        mostKais = std::max(mostKais, kais());
        arrived = named("Last") != nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    peer.join();
    ASSERT_TRUE(arrived);
    EXPECT_LE(most, NpcsPath::kMaxWalkers);
    EXPECT_EQ(mostKais, 1) << "a player already walking is not added again";
    // A walker is a handful of nodes: its shadow, body, name and their layers.
    EXPECT_LE(mostNodes, 1 + 10 * (NpcsPath::kMaxWalkers + 1));
    std::sort(frameMs.begin(), frameMs.end());
    std::printf(
        "quiet: median %.2f ms; flood: %zu frames%s, median %.2f ms, 95th %.2f ms, slowest %.2f ms, most "
        "walkers %zu, most nodes %zu\n",
        quietMs[quietMs.size() / 2], frameMs.size(), renderer_ ? " drawn" : "", frameMs[frameMs.size() / 2],
        frameMs[frameMs.size() * 95 / 100], frameMs.back(), most, mostNodes);

    // However often he is announced, one Kai walks.
    for (int i = 0; i < 3; ++i) far.write("7^23|1001|30|0|Kai^10000^10300\n");
    far.write("7^98|1001|30|0|Later^10000^10300\n");
    const auto later = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (named("Later") == nullptr && std::chrono::steady_clock::now() < later) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(named("Later"), nullptr);
    EXPECT_EQ(kais(), 1);
}

}  // namespace
}  // namespace rpg::towntest
