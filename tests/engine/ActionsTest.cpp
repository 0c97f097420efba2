/*
 * Runs actions on nodes of a live scene and checks positions, counts and call-backs after chosen
 * amounts of time. Time moves only when a test steps the director, so results can be worked out by
 * hand: kFrame is a thirtieth of a second, and play and frames advance by seconds and by frames.
 * Many tests begin with a step of 0, which starts the actions before any time is counted. Two
 * concerns run through the tests: values must land exactly whatever the frame lengths, and actions
 * must end cleanly when they are stopped, replaced or lose their node.
 */
#include <gmock/gmock.h>

#include "SceneFixture.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/widgets/Sprite.h"

namespace scenetest {

using namespace engine;
using testing::ElementsAre;

class ActionsTest : public SceneTest {
protected:
    // The base set-up comes first, and the node is added to a scene that is already shown, so its
    // actions run as soon as the director steps.
    void SetUp() override {
        SceneTest::SetUp();
        scene = Scene::create();
        show(scene);
        node = Node::create();
        scene->addChild(node);
    }
    Ref<Scene> scene;
    Ref<Node> node;
};

/// A percentage display, as a progress bar is.
class Bar : public Node, public ProgressTarget {
public:
    float getPercentage() const override { return percent; }
    void setPercentage(float value) override { percent = value; }
    float percent = 0;
};

/// Counts how its life goes, as a custom action would put something back.
class Probe : public IntervalAction {
public:
    // Keeps a reference to the caller's counter, which must outlive the action.
    Probe(float duration, int& stops) : IntervalAction(duration), stops_(stops) {}
    void stop() override {
        // Counted before the base class is told, so every call to stop is seen, even one on an
        // action that has already ended.
        ++stops_;
        IntervalAction::stop();
    }

private:
    int& stops_;
};

TEST_F(ActionsTest, EndsExactlyOnTargetWhateverTheFrames) {
    const Point target{100.3f, -7.7f};
    // None of these steps adds up neatly to one second; with 0.9 the second frame overshoots to
    // 1.8. The last update has to land on the target and not go past it.
    const float steps[] = {0.07f, 1.f / 30, 0.9f, 0.333f};
    auto other = Node::create();
    scene->addChild(other);
    for (const float step : steps) {
        // The same nodes serve every step length, so the start values are put back first.
        node->setPosition(1.1f, 2.2f);
        node->setScale(1);
        node->setOpacity(255);
        other->setPosition(1.1f, 2.2f);
        node->runAction(MoveTo::create(1, target));
        node->runAction(ScaleTo::create(1, 0.3f));
        node->runAction(FadeTo::create(1, 17));
        other->runAction(MoveBy::create(1, {3.3f, 4.4f}));
        director().step(0);
        while (node->numberOfRunningActions() > 0) director().step(step);
        EXPECT_EQ(node->getPosition(), target) << step;
        // Compared without a tolerance: the move must end on start plus distance, not on a sum of
        // small per-frame steps.
        EXPECT_EQ(other->getPosition(), (Point{1.1f + 3.3f, 2.2f + 4.4f})) << step;
        EXPECT_EQ(node->getScale(), 0.3f) << step;
        EXPECT_EQ(node->getOpacity(), 17) << step;
    }
}

TEST_F(ActionsTest, ZeroSecondsCompletesOnItsFirstFrame) {
    int calls = 0;
    node->runAction(MoveTo::create(0, {5, 6}));
    // All three parts must finish within one frame of length 0, so a zero duration may neither
    // divide by itself nor wait for the next frame.
    node->runAction(Sequence::create(Delay::create(0), ScaleBy::create(0, 2), CallFunc::create([&] { ++calls; })));
    director().step(0);
    EXPECT_EQ(node->getPosition(), (Point{5, 6}));
    EXPECT_EQ(node->getScale(), 2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, SequenceCarriesTheRestOfAFrameIntoTheNextAction) {
    std::vector<float> at;
    node->runAction(Sequence::create(Delay::create(0.5f), MoveBy::create(1, {100, 0}),
                                     CallFunc::create([&] { at.push_back(node->getPositionX()); }),
                                     MoveBy::create(1, {100, 0})));
    director().step(0);
    // Delay 0.5 and move 0.1 share this frame, so the node has covered a tenth of 100.
    director().step(0.6f);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3) << "0.1 s of that frame belongs to the move";
    director().step(1.2f);  // ends the first move and starts the second with 0.3 s
    // The call-back sees exactly 100, because the first move is brought to its end before the call
    // runs and the second move starts only after it.
    EXPECT_THAT(at, ElementsAre(100));
    EXPECT_NEAR(node->getPositionX(), 130, 1e-3);
}

TEST_F(ActionsTest, OfTwoOverlappingMovesOrProgressesTheLaterWins) {
    auto bar = std::make_shared<Bar>();
    scene->addChild(bar);
    node->runAction(MoveTo::create(2, {100, 0}));
    bar->runAction(ProgressTo::create(2, 100));
    play(0.5f);
    node->runAction(MoveTo::create(0.5f, {0, 50}));
    bar->runAction(ProgressTo::create(0.5f, 10));
    // The older actions still have 1.5 seconds to run when the newer ones have finished after 0.5.
    // Playing on for 3 seconds shows that they do not take the values back to 100.
    play(3);
    EXPECT_EQ(node->getPosition(), (Point{0, 50}));
    EXPECT_EQ(bar->percent, 10);
}

TEST_F(ActionsTest, JumpsForeverNeverDrift) {
    node->setPosition(10.1f, 20.3f);
    // Four hops of height 24 in 2 seconds, over no distance. Each repeat must return to its
    // starting point, since a small error per round would add up over a minute.
    node->runAction(RepeatForever::create(JumpBy::create(2, {0, 0}, 24, 4)));
    director().step(0);
    float lowest = 1e9f, highest = -1e9f;
    for (int frame = 1; frame <= 30 * 60; ++frame) {
        director().step(kFrame);
        lowest = std::min(lowest, node->getPositionY());
        highest = std::max(highest, node->getPositionY());
        EXPECT_EQ(node->getPositionX(), 10.1f);
    }
    EXPECT_GE(lowest, 20.3f - 1e-3f);
    // A hop lasts half a second, or 15 frames, so its top falls between the seventh and eighth
    // frame. The tolerance allows for the peak never being sampled.
    EXPECT_NEAR(highest, 20.3f + 24, 0.5f);
    EXPECT_NEAR(node->getPositionY(), 20.3f, 1e-3f) << "after thirty jumps of two seconds";
}

TEST_F(ActionsTest, NullOrEmptyAnimationIsSkippedAndWhatFollowsRuns) {
    auto sprite = Sprite::create();
    scene->addChild(sprite);
    // Has a delay but no frames, so it must take no time. The call-back is expected in the very
    // first frame, which leaves no room for a wait of 0.1 seconds.
    auto empty = std::make_shared<Animation>();
    empty->delay = 0.1f;
    bool after = false;
    sprite->runAction(
        Sequence::create(Animate::create(nullptr), Animate::create(empty), CallFunc::create([&] { after = true; })));
    director().step(0);
    EXPECT_TRUE(after);
}

TEST_F(ActionsTest, AnimationShowsEachFrameInTurnAndCanPutTheFirstBack) {
    auto original = std::make_shared<SpriteFrame>();
    auto walk = std::make_shared<Animation>();
    for (int i = 0; i < 3; ++i) walk->frames.push_back(std::make_shared<SpriteFrame>());
    walk->delay = 0.1f;
    walk->restoreOriginalFrame = true;
    AnimationCache::instance().addAnimation(walk, "walk");
    auto sprite = Sprite::createWithFrame(original);
    scene->addChild(sprite);
    // Each picture lasts 0.1 seconds, three frames of time. The first is already up after the step
    // of 0, which is not recorded, so it is seen twice where the others are seen three times. At
    // 0.3 seconds the animation ends and the original frame returns.
    sprite->runAction(Animate::create(AnimationCache::instance().animationByName("walk")));
    director().step(0);
    std::vector<const SpriteFrame*> shown;
    for (int i = 0; i < 9; ++i) {
        director().step(kFrame);
        shown.push_back(sprite->getDisplayFrame().get());
    }
    EXPECT_THAT(shown, ElementsAre(walk->frames[0].get(), walk->frames[0].get(), walk->frames[1].get(),
                                   walk->frames[1].get(), walk->frames[1].get(), walk->frames[2].get(),
                                   walk->frames[2].get(), walk->frames[2].get(), original.get()));
    EXPECT_EQ(AnimationCache::instance().animationByName("run"), nullptr);
    // The cache is shared, so the entry is removed before other tests run.
    AnimationCache::instance().clear();
}

// However an action ends, stop must run exactly once: a second run would put something back twice,
// and a missed one would leave it changed.
TEST_F(ActionsTest, CustomStopRunsOnceHoweverTheActionEnds) {
    struct Case {
        const char* how;
        std::function<void(Node&, Action*)> end;
    };
    const Case cases[] = {
        {"completes", [](Node&, Action*) { director().step(2); }},
        {"stopped by itself", [](Node& n, Action* a) { n.stopAction(a); }},
        {"stop-all", [](Node& n, Action*) { n.stopAllActions(); }},
        {"stopped by tag", [](Node& n, Action*) { n.stopActionByTag(7); }},
        {"node removed with clean-up", [](Node& n, Action*) { n.removeFromParent(); }},
        {"inside a sequence that is stopped", [](Node& n, Action*) { n.stopAllActions(); }},
    };
    for (const Case& test : cases) {
        // The local handle keeps the node alive after it is removed from the scene, so its running
        // actions can still be counted.
        auto target = Node::create();
        scene->addChild(target);
        int stops = 0;
        Ref<Action> action = std::make_shared<Probe>(1, stops);
        Action* probe = action.get();
        // The delay of 0 is over after the first step, so the probe is the active part when the
        // sequence is stopped, and the stop has to be passed on to it.
        if (std::string(test.how).starts_with("inside")) action = Sequence::create(Delay::create(0), action);
        action->setTag(7);
        target->runAction(action);
        director().step(0);
        test.end(*target, action.get() == probe ? probe : action.get());
        // One more frame, so that a second stop made late, while finished actions are cleared
        // away, would be counted as well.
        director().step(kFrame);
        EXPECT_EQ(stops, 1) << test.how;
        EXPECT_EQ(target->numberOfRunningActions(), 0) << test.how;
    }
}

TEST_F(ActionsTest, ACallBackMayRemoveItsNodeOrReplaceItsActions) {
    bool ranAfterRemoval = false;
    {
        auto doomed = Node::create();
        scene->addChild(doomed);
        // The node loses its last handle in the middle of its own action. The step must get
        // through that, and the second call must not run.
        doomed->runAction(Sequence::create(CallFunc::create([](Node* self) { self->removeFromParent(); }),
                                           CallFunc::create([&] { ranAfterRemoval = true; })));
    }  // the scene holds the only handle
    int replaced = 0;
    node->runAction(Sequence::create(Delay::create(0.1f), CallFunc::create([&] {
                                         // Stops the sequence that is making this very call. Its
                                         // remaining part would set the count to -100, so a count
                                         // of 7 or more also proves that it was cut off.
                                         node->stopAllActions();
                                         node->runAction(RepeatForever::create(Sequence::create(
                                             Delay::create(0.1f), CallFunc::create([&] { ++replaced; }))));
                                     }),
                                     CallFunc::create([&] { replaced = -100; })));
    play(1);
    EXPECT_FALSE(ranAfterRemoval);
    EXPECT_EQ(scene->getChildren().size(), 1u);
    // About 0.9 seconds remain for rounds of 0.1 seconds, so at most nine are due; 7 leaves room
    // for rounding to whole frames.
    EXPECT_GE(replaced, 7);
    EXPECT_EQ(node->numberOfRunningActions(), 1);
}

TEST_F(ActionsTest, DetachingWithoutCleanUpKeepsActionsAndTimers) {
    int ticks = 0;
    node->runAction(MoveBy::create(1, {100, 0}));
    node->schedule([&](float) { ++ticks; }, 0.25f, "tick");
    play(0.5f);
    const Ref<Node> keep = node;
    // False means without clean-up: the move and the timer are only paused. The 30 frames that
    // follow, a full second, must not advance them.
    node->removeFromParent(false);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 50, 0.01);
    auto other = Node::create();
    scene->addChild(other);
    other->addChild(node);
    // Half a second more finishes the move from 50 to 100 and adds two ticks to the two from
    // before the pause.
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 100, 0.01);
    EXPECT_EQ(ticks, 4);
    other->removeChild(node.get(), true);
    other->addChild(node);
    frames(30);
    EXPECT_EQ(ticks, 4) << "clean-up ends them";
}

TEST_F(ActionsTest, RepeatsSpawnsEasesBlinksAndTintsKeepTheirTime) {
    int calls = 0;
    // The calls fall due at 0.25, 0.5 and 0.75 seconds, which is why two are counted at the half
    // and three at the end.
    node->runAction(Repeat::create(Sequence::create(Delay::create(0.25f), CallFunc::create([&] { ++calls; })), 3));
    auto spawned = Node::create();
    scene->addChild(spawned);
    spawned->runAction(Spawn::create(MoveBy::create(0.5f, {10, 0}), RotateBy::create(1, 90)));
    auto eased = Node::create();
    scene->addChild(eased);
    eased->runAction(EaseSineInOut::create(MoveTo::create(1, {100, 0})));
    auto easedIn = Node::create();
    scene->addChild(easedIn);
    easedIn->runAction(EaseSineIn::create(MoveTo::create(1, {100, 0})));
    auto blinking = Node::create();
    scene->addChild(blinking);
    blinking->runAction(Blink::create(1, 2));
    auto tinted = Node::create();
    scene->addChild(tinted);
    tinted->runAction(TintTo::create(1, {0, 100, 200}));

    play(0.5f);
    EXPECT_EQ(calls, 2);
    // The move of half a second is over, but the spawn counts as running until its longest part,
    // the turn of one second, has ended.
    EXPECT_EQ(spawned->numberOfRunningActions(), 1);
    EXPECT_NEAR(eased->getPositionX(), 50, 0.01);
    // Easing in along a sine gives 1 - cos(45 degrees), about 0.293, at half time, so x is about
    // 29.3. Without easing it would be 50.
    EXPECT_LT(easedIn->getPositionX(), 30);
    // Halfway from white, the channels are 127.5, 177.5 and 227.5, each rounded up.
    EXPECT_EQ(tinted->getColor(), (Color3{128, 178, 228}));
    // Two blinks share the second, so each takes 0.5. Three frames on, at 0.6 seconds, the second
    // blink is in its hidden half; six more lead to 0.8, past the change at 0.75.
    frames(3);
    EXPECT_FALSE(blinking->isVisible()) << "hidden in the first half of its second blink";
    frames(6);
    EXPECT_TRUE(blinking->isVisible()) << "shown in the second half";
    frames(6);
    EXPECT_EQ(calls, 3);
    // Runs well past one second to show that the repeat stops at three and the finished actions
    // leave their nodes on the final values.
    frames(16);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(spawned->getRotation(), 90);
    EXPECT_EQ(spawned->getPositionX(), 10);
    EXPECT_TRUE(blinking->isVisible());
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, AnEndedActionMayRunAgainButNotOnTwoNodesAtOnce) {
    const Ref<Action> hop = MoveBy::create(0.5f, {10, 0});
    node->runAction(hop);
    auto other = Node::create();
    scene->addChild(other);
    // An action holds the state of a single run, so handing it to a second node must not disturb
    // the first. Had this run been accepted, the other node would end at 20 after its second run.
    other->runAction(hop);  // refused: it is running on the node
    play(1);
    other->runAction(hop);
    play(1);
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(other->getPositionX(), 10);
}

TEST_F(ActionsTest, FadesPlacesAndScalesLandOnTheirValues) {
    node->setScale(2);
    node->runAction(Sequence::create(FadeOut::create(1), Place::create({40, 30}), FadeIn::create(1)));
    node->runAction(ScaleBy::create(2, 3));
    play(0.5f);
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    EXPECT_EQ(node->getPosition(), (Point{0, 0}));
    // The scale goes from 2 to 2 x 3 = 6 over two seconds, so a quarter of the way it is 3.
    EXPECT_NEAR(node->getScale(), 3, 0.01);
    play(0.5f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getPosition(), (Point{40, 30})) << "placed as the fade-out ends";
    play(0.5f);
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    play(0.5f);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getScale(), 6);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, RotateToTurnsTheShortWay) {
    node->setRotation(350);
    // From 350 to 10 is 20 degrees forward or 340 back. Halfway along the short way the angle is
    // 360, and it is not folded back to 0; the long way would be at 180.
    node->runAction(RotateTo::create(1, 10));
    play(0.5f);
    EXPECT_NEAR(node->getRotation(), 360, 0.01);
}

}  // namespace scenetest
