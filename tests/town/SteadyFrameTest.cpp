// A steady frame of the game allocates nothing, its update and its drawing both: the town with fifty other players
// wandering, and a duel between its blows. The game runs against the sample server with the pack's art; a frame is
// steady when no answer comes in it, no action starts and no node is made. Allocations are counted through the
// sanitizer's allocator. The GL calls that end a frame are left out: the driver allocates as it draws.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "core/VUser.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/render/GlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "hosts/headless/Driver.h"
#include "support/BuildTree.h"
#include "support/Child.h"
#include "town/NpcsPath.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RPG_COUNTS_ALLOCATIONS 1
// The sanitizers' allocator tells these hooks of every allocation, operator new's included.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace rpg {
namespace {

std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
[[maybe_unused]] void onMalloc(const volatile void*, std::size_t) {
    if (counting) ++allocations;
}
[[maybe_unused]] void onFree(const volatile void*) {}

struct Counted {
    int steadyFrames = 0;
    int steadyAllocations = 0;
    std::string perFrame;  // "allocations/steady" of each frame, for a failure's message
};

class SteadyFrame : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([](std::string_view) {});
        url_ = server_.line();
        ASSERT_TRUE(url_.starts_with("http://")) << url_;
        host::DriveOptions options;
        options.values = {"steady-veteran", support::resourceFolder(), url_, address_};
        options.mute = true;
        options.seed = 7;
        ASSERT_EQ(driver_.start(options), "");
        renderer_ = std::make_unique<engine::GlRenderer>();  // in the driver's context
        run({"settle", "tap 833 77", "settle", "wait 3", "settle", "press btn_close_normal.png", "settle"});
    }
    void TearDown() override {
        renderer_.reset();
        driver_.runner().shutdown();
        engine::setLogSink({});
    }

    void run(std::initializer_list<const char*> lines) {
        for (const char* line : lines) {
            const std::string answer = driver_.execute(line);
            ASSERT_TRUE(answer.starts_with("{\"ok\":true")) << line << "\n" << answer;
        }
    }

    // One frame as a host runs it: the answers and game time, then the scene walked into the renderer's batches.
    // How many answers came in it: taking one in is work of its own, not a steady frame's, and on a loaded machine
    // an answer asked for before the count may well come during it.
    int frame(bool count) {
        auto& director = engine::Director::instance();
        int answers = 0;
        counting = count;
        engine::HttpClient::instance().dispatch([&answers](const engine::HttpResponse& response) {
            ++answers;
            engine::Director::instance().deliverResponse(response);
        });
        director.step(host::Driver::kFrameSeconds);
        counting = false;
        engine::ScreenMapping mapping;
        mapping.scaleX = mapping.scaleY = director.getScale();
        mapping.offset = director.getOffset();
        renderer_->beginFrame(1024, 576, mapping);
        counting = count;
        director.drawScene(*renderer_);
        counting = false;
        renderer_->endFrame();
        return answers;
    }

    Counted count(int frames) {
        Counted counted;
#ifdef RPG_COUNTS_ALLOCATIONS
        const auto& actions = engine::Director::instance().actionManager();
        __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
        for (int i = 0; i < frames; ++i) {
            const auto started = actions.startedCount();
            const auto nodes = engine::Node::liveCount();
            allocations = 0;
            const int answers = frame(true);
            const bool steady = answers == 0 && actions.startedCount() == started && engine::Node::liveCount() == nodes;
            if (steady) {
                ++counted.steadyFrames;
                counted.steadyAllocations += allocations;
            }
            counted.perFrame += std::to_string(allocations) + (steady ? "/s " : " ");
        }
        __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
#endif
        return counted;
    }

    const std::string address_ = support::ownLoopback(77);
    support::Child server_{
        "rpg-server",
        {"--resources", support::resourceFolder(), "--host", address_, "--port", "0", "--seed", "7", "--level", "60"}};
    std::string url_;
    host::Driver driver_{engine::createApplication()};
    std::unique_ptr<engine::GlRenderer> renderer_;
};

TEST_F(SteadyFrame, TheTownWithFiftyWalkersAndADuelAllocateNothing) {
#ifndef RPG_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "allocations are counted through the sanitizer's allocator";
#else
    NpcsPath* map = NpcsPath::getInstance();
    ASSERT_NE(map, nullptr);
    for (int i = 0; i < 50; ++i) {
        VUser walker;
        walker.setID(std::to_string(900000 + i));
        walker.setModelID(std::to_string(40001 + i % 6), dataManager().tables);
        walker.setLevel(20 + i % 40);
        walker.setCar("0");
        walker.setName("Walker " + std::to_string(i));
        map->addHero(walker);
    }
    // Lists, glyphs and the countdowns' digits reach their size.
    for (int i = 0; i < 400; ++i) frame(false);
    const Counted town = count(150);
    EXPECT_EQ(town.steadyAllocations, 0) << town.perFrame;
    // Walkers set off and stop now and then; most frames start nothing.
    EXPECT_GT(town.steadyFrames, 75) << town.perFrame;

    run({"press UI_btn_jjc_normal.png", "settle", "press btn_rankpk_normal.png", "settle", "wait 2", "settle",
         "expect scene FightScene"});
    // Its first drawing makes the glyphs and the batches that it needs. The count ends more than a second before
    // the duel does, whenever in the first seconds the answers came.
    for (int i = 0; i < 5; ++i) frame(false);
    const Counted duel = count(200);
    EXPECT_EQ(duel.steadyAllocations, 0) << duel.perFrame;
    EXPECT_GT(duel.steadyFrames, 100) << duel.perFrame;
#endif
}

}  // namespace
}  // namespace rpg
