/*
 * Checks in which order touches and the back key reach layers, and what happens when a layer or
 * scene goes away in the middle. Targeted layers are asked first, lowest priority number first and
 * the latest registered first among equals; one that claims a touch gets its later phases, and one
 * that also swallows it ends the round. Standard layers follow and take touches as lists. The
 * listeners write to one shared log, so a single comparison covers both who was called and in what
 * order.
 */
#include <gmock/gmock.h>

#include "SceneFixture.h"
#include "engine/actions/Actions.h"

namespace scenetest {

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;

/// A layer that claims every touch when targeted and logs each phase it sees, by name.
class Listener : public Layer {
public:
    Listener(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    static Ref<Listener> create(std::string name, std::vector<std::string>& log) {
        return std::make_shared<Listener>(std::move(name), log);
    }
    bool touchBegan(const Touch&) override {
        log_.push_back(name_ + " began");
        // The hook runs before the answer is read, so a layer whose hook removes it must be kept
        // alive by another handle until this returns.
        if (onBegan) onBegan();
        return claims;
    }
    void touchMoved(const Touch&) override { log_.push_back(name_ + " moved"); }
    void touchEnded(const Touch&) override { log_.push_back(name_ + " ended"); }
    void touchesBegan(const std::vector<Touch>&) override { log_.push_back(name_ + " all began"); }
    void touchesMoved(const std::vector<Touch>&) override { log_.push_back(name_ + " all moved"); }
    void touchesEnded(const std::vector<Touch>&) override { log_.push_back(name_ + " all ended"); }
    void keyBackClicked() override { log_.push_back(name_ + " back"); }

    bool claims = true;
    std::function<void()> onBegan;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class TouchTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scene = Scene::create();
        show(scene);
    }
    Ref<Listener> targeted(const std::string& name, int priority, bool swallows) {
        auto layer = Listener::create(name, log);
        layer->setTargetedTouch(priority, swallows);
        // The scene is already running, so layers register in the order in which the tests create
        // them.
        scene->addChild(layer);
        return layer;
    }
    Ref<Listener> standard(const std::string& name) {
        auto layer = Listener::create(name, log);
        layer->setTouchEnabled(true);
        scene->addChild(layer);
        return layer;
    }
    void drag() {
        touch(TouchPhase::Began, 10, 10);
        touch(TouchPhase::Moved, 20, 10);
        touch(TouchPhase::Ended, 20, 10);
    }
    Ref<Scene> scene;
    std::vector<std::string> log;
};

TEST_F(TouchTest, TargetedByPriorityThenLastRegisteredFirstThenStandard) {
    standard("std");  // registered first, yet asked last
    targeted("a", 0, false);
    targeted("b", 0, false);
    targeted("c", -5, false);
    targeted("d", 10, false);
    touch(TouchPhase::Began, 10, 10);
    // c leads with -5, b and a tie at 0 and go latest first, d follows with 10. The standard layer
    // has no number to compare and comes after them all.
    EXPECT_THAT(log, ElementsAre("c began", "b began", "a began", "d began", "std all began"));
}

TEST_F(TouchTest, ASwallowedTouchReachesNobodyAfterInAnyPhase) {
    targeted("low", 5, false);
    auto swallower = targeted("menu", -128, true);
    standard("std");
    drag();
    EXPECT_THAT(log, ElementsAre("menu began", "menu moved", "menu ended"));

    log.clear();
    // A layer that declines gets no later phase, and its swallowing has no effect since it took
    // nothing.
    swallower->claims = false;  // declines: the touch goes on
    drag();
    EXPECT_THAT(log, ElementsAre("menu began", "low began", "std all began", "low moved", "std all moved", "low ended",
                                 "std all ended"));
}

TEST_F(TouchTest, TheLayerTouchSwitchLeavesItsTargetedHandlerInPlace) {
    auto both = targeted("both", 0, false);
    both->setTouchEnabled(true);
    targeted("later", 0, false);
    touch(TouchPhase::Began, 1, 1);
    both->setTouchEnabled(false);
    // The first touch is still down, so this one needs an id of its own. The layer now misses the
    // list call but still gets the targeted one.
    touch(TouchPhase::Began, 1, 1, 1);
    EXPECT_THAT(log, ElementsAre("later began", "both began", "both all began", "later began", "both began"));
}

TEST_F(TouchTest, HandlersLeaveOnExitEvenInsideADispatch) {
    auto first = targeted("first", 0, false);
    auto second = targeted("second", 0, false);
    // The first asked (registered last) removes the other; it is not asked, and nothing dangles.
    Listener* doomed = first.get();
    second->onBegan = [&] {
        if (doomed) doomed->removeFromParent();  // destroys it: the scene held the last handle
        // The second drag below runs this hook again, and the null keeps it from using a destroyed
        // layer.
        doomed = nullptr;
    };
    // Drops the test's own handle, so that the removal inside the dispatch really destroys the
    // layer.
    first.reset();
    drag();
    EXPECT_THAT(log, ElementsAre("second began", "second moved", "second ended"));

    log.clear();
    director().pushScene(Scene::create());
    // A push or pop is merely requested until this applies it. Covering the scene takes its
    // handlers out, and popping the cover puts them back, as the last drag shows.
    director().applyPendingSwitch();
    drag();
    EXPECT_THAT(log, IsEmpty()) << "a covered scene gets no touches";
    director().popScene();
    director().applyPendingSwitch();
    drag();
    EXPECT_THAT(log, ElementsAre("second began", "second moved", "second ended"));
}

TEST_F(TouchTest, AClaimingLayerThatLeavesGetsNoFurtherPhase) {
    auto layer = targeted("gone", 0, true);
    // Captured by reference: a copy of the handle kept in the layer's own hook would keep the
    // layer alive for good. The local handle carries it through its removal, and although it
    // claimed the touch, no later phase arrives.
    layer->onBegan = [&] { layer->removeFromParent(); };
    drag();
    EXPECT_THAT(log, ElementsAre("gone began"));
}

TEST_F(TouchTest, BackKeyReachesEveryListenerOfTheRunningSceneHiddenOnesToo) {
    auto shown = Listener::create("shown", log);
    auto hidden = Listener::create("hidden", log);
    auto deaf = Listener::create("deaf", log);
    shown->setKeypadEnabled(true);
    hidden->setKeypadEnabled(true);
    // Hidden twice over, by its own flag and by its parent's, yet it must still hear the key. The
    // third layer is shown but has not asked for keys.
    hidden->setVisible(false);
    scene->addChild(shown);
    auto holder = Node::create();
    holder->setVisible(false);
    holder->addChild(hidden);
    scene->addChild(holder);
    scene->addChild(deaf);
    handleBackKey();
    EXPECT_THAT(log, ElementsAre("shown back", "hidden back"));

    log.clear();
    auto cover = Scene::create();
    auto top = Listener::create("top", log);
    top->setKeypadEnabled(true);
    cover->addChild(top);
    director().pushScene(cover);
    director().applyPendingSwitch();
    handleBackKey();
    EXPECT_THAT(log, ElementsAre("top back"));
}

TEST_F(TouchTest, HidingStopsDrawingButNotALayersTouchesOrActions) {
    auto targetedLayer = targeted("targeted", 0, false);
    auto standardLayer = standard("standard");
    auto holder = Node::create();
    scene->addChild(holder);
    standardLayer->removeFromParent(false);
    // This layer stays visible itself and is hidden through its parent, while the other one is
    // hidden directly, so both ways are covered.
    holder->addChild(standardLayer);
    targetedLayer->setVisible(false);
    holder->setVisible(false);
    targetedLayer->runAction(MoveBy::create(0.5f, {50, 0}));
    int ticks = 0;
    standardLayer->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    touch(TouchPhase::Began, 10, 10);
    EXPECT_THAT(log, ElementsAre("targeted began", "standard all began"));
    play(1);
    EXPECT_EQ(targetedLayer->getPositionX(), 50);
    // A tick each tenth of a second makes about ten; one may be missing through rounding.
    EXPECT_GE(ticks, 9);
}

TEST_F(TouchTest, WindowPixelsAreConvertedToTheLogicalScreen) {
    struct Where : Layer {
        std::vector<Touch> seen;
        bool touchBegan(const Touch& t) override {
            seen.push_back(t);
            return true;
        }
        void touchMoved(const Touch& t) override { seen.push_back(t); }
    };
    auto layer = std::make_shared<Where>();
    layer->setTargetedTouch(0, true);
    scene->addChild(layer);
    // Twice the logical 1024 x 576, so positions are halved. Window y counts down from the top:
    // 1152 - 100 is 100 pixels above the bottom, which gives 50.
    director().setWindowSize({2048, 1152});
    const WindowTouch down{3, 200, 1152 - 100};
    const WindowTouch move{3, 400, 1152 - 300};
    handleTouches(TouchPhase::Began, {&down, 1});
    handleTouches(TouchPhase::Moved, {&move, 1});
    ASSERT_EQ(layer->seen.size(), 2u);
    EXPECT_EQ(layer->seen[0].location, (Point{100, 50}));
    EXPECT_EQ(layer->seen[1].location, (Point{200, 150}));
    // With a single move the previous position and the start are the same point, the one where the
    // touch went down.
    EXPECT_EQ(layer->seen[1].previousLocation, (Point{100, 50}));
    EXPECT_EQ(layer->seen[1].startLocation, (Point{100, 50}));
    EXPECT_EQ(layer->seen[1].id, 3);
}

TEST_F(TouchTest, ASwitchAskedInATouchHandlerAppliesBeforeTheNextTouch) {
    auto cover = Scene::create();
    auto coverLayer = Listener::create("cover", log);
    coverLayer->setTargetedTouch(0, true);
    cover->addChild(coverLayer);
    auto layer = targeted("under", 0, true);
    layer->onBegan = [&] { director().pushScene(cover); };
    touch(TouchPhase::Began, 1, 1);
    // No frame is stepped here, so the switch was already applied by the time the touch call came
    // back.
    EXPECT_EQ(director().getRunningScene(), cover.get());
    // Reaches nobody: the layer that claimed this touch left with its scene, and the new scene's
    // layer did not see it begin.
    touch(TouchPhase::Ended, 1, 1);
    touch(TouchPhase::Began, 1, 1, 1);
    EXPECT_THAT(log, ElementsAre("under began", "cover began"));
}

}  // namespace scenetest
