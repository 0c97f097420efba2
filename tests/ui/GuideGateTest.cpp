/*
 * Taps a real button wrapped by gated() and calls passGuideGate directly, to pin down when a
 * tutorial step lets a button act. Each check starts a step on the shared guide, lets a tap or a
 * call try the gate, then reads the action count, the current step or the guiding flag. The last
 * test covers a screen that could not be made while its step held.
 */
#include <gmock/gmock.h>

#include "GuideFixture.h"
#include "core/Widgets.h"
#include "engine/widgets/Menu.h"
#include "ui/GuideGate.h"

namespace rpg::guidetest {
namespace {

// The icon column decides whether a step holds other buttons back: 1 does, 0 does not. A next of 0
// ends the tutorial, and the in column is the screen a step belongs to.
constexpr const char* kGuide =
    "note^id^type^icon^in^next^direction^content^play^fight\n"
    "holds^700008^4^1^4^700009^1^Buy^100^100\n"
    "holds^700009^5^1^4^0^0^0^0^0\n"
    "free^700050^5^0^4^700051^0^0^0^0\n"
    "free^700051^5^0^4^0^0^0^0^0\n"
    "town^700021^4^1^1^700022^1^Heroes^790^65\n";

constexpr engine::Point kButtonAt{400, 300};  // a 64 x 64 frame

class GuideGateTest : public GuideTest {
protected:
    void SetUp() override {
        GuideTest::SetUp();
        load(Table::Guide, kGuide);
    }

    /// A real button behind the gate, on the running scene.
    void addButton(std::vector<int> steps) {
        auto button =
            makeButton("hand.png", "hand.png", kButtonAt, gated(std::move(steps), [this](engine::Node*) { ++acted; }));
        ASSERT_TRUE(button);
        auto menu = engine::Menu::create(button);
        // With the menu at the origin, the button stands at kButtonAt on the scene itself, so the
        // tap at (432, 332) lands in its middle.
        menu->setPosition(0, 0);
        scene->addChild(menu, 10);
    }
    static void tapButton() { tap(kButtonAt.x + 32, kButtonAt.y + 32); }

    int acted = 0;
};

TEST_F(GuideGateTest, OnlyTheButtonOfAHoldingStepWorksAndItMovesTheTutorialOn) {
    struct Case {
        const char* what;
        int step;  // drawn before the tap, or none
        std::vector<int> gate;
        bool acts;
        int stepAfter;
    };
    const Case cases[] = {
        {"its step: moves on and acts", 700008, {700008}, true, 700009},
        {"one of its steps", 700008, {700123, 700008}, true, 700009},
        {"another step that holds: ignored", 700008, {700105}, false, 700008},
        {"a button of no step while one holds: ignored", 700008, {}, false, 700008},
        {"another step that holds nothing: acts", 700050, {700105}, true, 700050},
        {"its step that holds nothing: moves on and acts", 700050, {700050}, true, 700051},
        {"no tutorial: acts", GuideManager::kNoStep, {700008}, true, GuideManager::kNoStep},
        {"last step: ends the tutorial and acts", 700009, {700009}, true, GuideManager::kFinished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        // startGuide with the current id would take the drawing away instead of starting the step.
        // The third case leaves 700008 current, and the fourth starts it again.
        guide().setCurrentStep(GuideManager::kNoStep);
        dataManager().guiding = false;
        if (c.step > 0) guide().startGuide(c.step);
        acted = 0;
        addButton(c.gate);

        tapButton();
        EXPECT_EQ(acted, c.acts ? 1 : 0);
        EXPECT_EQ(guide().currentStep(), c.stepAfter);
    }
}

TEST_F(GuideGateTest, AfterTheLastStepEveryButtonWorksAgain) {
    guide().startGuide(700008);
    EXPECT_TRUE(dataManager().guiding);
    EXPECT_TRUE(passGuideGate({700008}));  // 700009 holds too, on the same screen
    EXPECT_TRUE(dataManager().guiding);
    EXPECT_FALSE(passGuideGate({700105}));
    EXPECT_TRUE(passGuideGate({700009}));
    EXPECT_EQ(guide().currentStep(), GuideManager::kFinished);

    addButton({700105});
    tapButton();
    tapButton();
    EXPECT_EQ(acted, 2);
}

TEST_F(GuideGateTest, AScreenThatCannotBeMadeEndsTheHoldOfTheStepItWasToDraw) {
    guide().startGuide(700008);  // drawn on the shop
    ASSERT_TRUE(dataManager().guiding);
    // The layer must be on the scene first, or its null parent below would prove nothing.
    ASSERT_NE(guide().getLayer()->getParent(), nullptr);
    screenNotOpened();
    EXPECT_FALSE(dataManager().guiding);
    EXPECT_EQ(guide().getLayer()->getParent(), nullptr);
    EXPECT_EQ(guide().currentStep(), 700008) << "kept for when the screen can be made";

    guide().startGuide(700021);  // the town's own step holds on
    screenNotOpened();
    EXPECT_TRUE(dataManager().guiding);
    EXPECT_NE(guide().getLayer()->getParent(), nullptr);
}

}  // namespace
}  // namespace rpg::guidetest
