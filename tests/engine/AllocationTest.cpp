/*
 * Checks that a warmed-up scene runs and draws its frames without touching the heap. Both tests
 * build a scene, run 30 frames so that containers reach their size, then raise a flag around the
 * measured frames while a hook in the sanitizer's allocator counts allocations. The order matters:
 * the hook goes in before the flag rises, and the flag falls before the expectations run. Counts
 * of updates, ticks, calls and quads show that the frames did real work. Without a sanitizer build
 * both tests skip.
 */
#include <atomic>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "SceneFixture.h"
#include "engine/actions/Actions.h"
#include "engine/render/GlTexture.h"
#include "engine/widgets/ClippingNode.h"
#include "engine/widgets/ColorLayer.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/ProgressBar.h"
#include "engine/widgets/Sprite.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define RPG_COUNTS_ALLOCATIONS 1
// The sanitizers' allocator tells these hooks of every allocation, operator new's included.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace scenetest {

using namespace engine;

namespace {

// Atomic because the hook runs on whichever thread happens to allocate.
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
// Runs inside the allocator, so it must not allocate itself; it touches nothing but two atomics.
// Allocations made while the flag is down, such as those of a failing expectation, go uncounted.
[[maybe_unused]] void onMalloc(const volatile void*, std::size_t) {
    if (counting) ++allocations;
}

// Takes the quads and forgets them. The GL renderer would do, but its driver allocates as it draws, and its own lists
// keep their room from frame to frame.
class DiscardingRenderer : public Renderer {
public:
    void drawQuad(const Texture*, const Quad&, Blend) override { ++quads; }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    Rect visibleArea() const override { return {0, 0, 1024, 576}; }
    float pixelScale() const override { return 0.5F; }
    int quads = 0;
};
// The hooks are installed as a pair, but frees are of no interest here.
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
    // One round takes 0.2 + 0.2 + 0.05 = 0.45 s and its two moves cancel out, so 150 frames at 30
    // a second bring about 11 calls.
    node->runAction(
        RepeatForever::create(Sequence::create(MoveBy::create(0.2f, {10, 0}), JumpBy::create(0.2f, {-10, 0}, 5, 2),
                                               CallFunc::create([&] { ++calls; }), Delay::create(0.05f))));
    node->runAction(RepeatForever::create(Spawn::create(FadeTo::create(0.3f, 10), ScaleTo::create(0.3f, 2))));
    // Even an empty hook makes the frame go through its hooks, so that path is measured too.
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
    // The warm-up frames count as well: 30 + 120.
    EXPECT_EQ(node->updates, 150);
#endif
}

TEST_F(SceneTest, DrawingAFrameOfWidgetsAllocatesNothing) {
#ifndef RPG_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "allocations are counted through the sanitizer's allocator";
#else
    DiscardingRenderer renderer;
    auto frame = std::make_shared<SpriteFrame>();
    frame->texture = GlTexture::fromImage(rendertest::solid(32, 32, {200, 100, 50, 255}), "box");
    frame->rect = {0, 0, 32, 32};
    frame->originalSize = {32, 32};

    auto scene = Scene::create();
    show(scene);
    scene->addChild(ColorLayer::create({10, 20, 30, 255}));
    for (int i = 0; i < 40; ++i) {
        auto sprite = Sprite::createWithFrame(frame);
        // The last sprite, i = 39, stands at (1170, 429), past the right edge of the 1024 wide
        // area. The remainder would first take effect at i = 46.
        sprite->setPosition(static_cast<float>(i * 30), static_cast<float>(i * 11 % 500));
        sprite->setRotation(static_cast<float>(i * 9));
        scene->addChild(sprite);
    }
    auto panel = NineSlice::createWithFrame(frame, {8, 8, 16, 16});
    panel->setContentSize({300, 80});
    panel->setPosition(500, 300);
    scene->addChild(panel);
    auto ring = ProgressBar::create(Sprite::createWithFrame(frame));
    ring->setPosition(100, 100);
    // The second step takes no time and sets the bar back to zero, so its filled part keeps
    // changing while frames are measured.
    ring->runAction(RepeatForever::create(Sequence::create(ProgressTo::create(0.5f, 100), ProgressTo::create(0, 0))));
    scene->addChild(ring);
    auto clip = ClippingNode::create({200, 100});
    auto label =
        Label::create("武侠 text that wraps 世界", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 20, {150, 0});
    ASSERT_TRUE(label);
    clip->addChild(label);
    clip->setPosition(600, 100);
    scene->addChild(clip);
    auto item = MenuItemSprite::create(Sprite::createWithFrame(frame), Sprite::createWithFrame(frame));
    auto menu = Menu::create(item);
    scene->addChild(menu);
    menu->runAction(
        RepeatForever::create(Sequence::create(MoveBy::create(0.3f, {40, 0}), MoveBy::create(0.3f, {-40, 0}))));

    const auto drawFrames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            director().step(kFrame);
            director().drawScene(renderer);
        }
    };
    drawFrames(30);  // lists and glyphs reach their size
    __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
    counting = true;
    drawFrames(60);
    counting = false;
    __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);

    EXPECT_EQ(allocations, 0);
    // The renderer also counted the warm-up: 30 + 60 = 90 frames of 40 sprites make 3600 quads,
    // and the other widgets must bring the total above that.
    EXPECT_GT(renderer.quads, 90 * 40);
#endif
}

}  // namespace scenetest
