#include <atomic>

#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/actions/Actions.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RPG_COUNTS_ALLOCATIONS 1
// The sanitizers' allocator tells these hooks of every allocation, operator new's included.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace scenetest {

using namespace engine;

namespace {

std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

[[maybe_unused]] void onMalloc(const volatile void*, std::size_t) {
    if (counting) ++allocations;
}
[[maybe_unused]] void onFree(const volatile void*) {}

}  // namespace

TEST_F(SceneTest, AFrameInWhichNoActionStartsAllocatesNothing) {
#ifndef RPG_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "allocations are counted through the sanitizer's allocator";
#else
    struct Ticking : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    auto scene = Scene::create();
    show(scene);
    auto node = std::make_shared<Ticking>();
    scene->addChild(node);
    node->scheduleUpdate();
    int ticks = 0, calls = 0;
    node->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    node->runAction(
        RepeatForever::create(Sequence::create(MoveBy::create(0.2f, {10, 0}), JumpBy::create(0.2f, {-10, 0}, 5, 2),
                                               CallFunc::create([&] { ++calls; }), Delay::create(0.05f))));
    node->runAction(RepeatForever::create(Spawn::create(FadeTo::create(0.3f, 10), ScaleTo::create(0.3f, 2))));
    director().addFrameHook([] {});
    frames(30);  // lists reach their size

    __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
    counting = true;
    frames(120);
    counting = false;
    __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);

    EXPECT_EQ(allocations, 0);
    EXPECT_GT(calls, 5);
    EXPECT_GT(ticks, 30);
    EXPECT_EQ(node->updates, 150);
#endif
}

}  // namespace scenetest
