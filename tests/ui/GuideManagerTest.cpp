/*
 * Starts, redraws and moves on the steps of a small guide table and checks what the manager leaves
 * behind: the current step, the guiding flag, the children of its layer and the scene that layer
 * lies on. startGuide draws a new step whatever screen its row names, while playGuide follows the
 * row's next and draws it at once when both rows share a screen. One layer serves the steps in
 * turn, so the order of calls inside a test matters. The last test compares pixels of real
 * pictures.
 */
#include <gmock/gmock.h>

#include "GuideFixture.h"
#include "engine/actions/Actions.h"
#include "engine/widgets/Label.h"
#include "ui/NpcTalkLayer.h"

namespace rpg::guidetest {
namespace {

using engine::Point;

// Steps 700001 to 700005 are one run: arrow and hand on the town's display, a talk there, then a hand and an arrow on
// the hero screen. 700031 to 700034 are arrows of each direction; 700010 is of a kind drawn elsewhere and leads to a
// step the table lacks.
constexpr const char* kGuide =
    "note^id^type^icon^in^next^direction^content^play^fight\n"
    "arrow^700001^4^1^1^700002^1^Tap the menu^300^200\n"
    "hand^700002^5^1^1^700003^0^0^0^0\n"
    "talk^700003^7^0^1^700004^Elder Mo^Welcome to the ford.^0^0\n"
    "hand^700004^6^1^2^700005^0^0^0^0\n"
    "arrow^700005^4^1^2^0^2^Equip it^500^300\n"
    "hand^700006^5^1^1^700005^0^0^0^0\n"
    "arrow^700031^4^1^5^0^1^One^300^200\n"
    "arrow^700032^4^1^5^0^2^Two^300^200\n"
    "arrow^700033^4^1^5^0^3^Three^300^200\n"
    "arrow^700034^4^1^5^0^4^Four^300^200\n"
    "story^700010^9^1^5^799999^0^0^0^0\n"
    "talk^700071^7^0^71^0^Elder Mo^Tap to begin.^0^0\n";

class GuideManagerTest : public GuideTest {
protected:
    void SetUp() override {
        GuideTest::SetUp();
        load(Table::Guide, kGuide);
    }

    static engine::Layer& layer() { return *guide().getLayer(); }
    // Asks about the fixture's own scene, not the one running, so it stays true while a pop-up
    // lies on top of the town.
    bool drawnOnScene() const { return layer().getParent() == scene.get(); }
    static NpcTalkLayer* talkBox() {
        for (const auto& child : layer().getChildren())
            if (auto* talk = dynamic_cast<NpcTalkLayer*>(child.get())) return talk;
        return nullptr;
    }
    // Looks through the direct children only and in their order, so it finds the earliest match
    // when siblings share a type, such as the backdrop among the sprites of a talk box.
    template <class T>
    static T* first(const engine::Node& node) {
        for (const auto& child : node.getChildren())
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        return nullptr;
    }
};

TEST_F(GuideManagerTest, ArrowsPointAtTheirSpotFromEachDirection) {
    struct Case {
        int step;
        const char* frame;
        Point arrow;
        // A scale of -1 mirrors the frame: direction 3 turns the text arrow upside down, and
        // direction 4 turns the plain arrow round to stand on the right.
        float scaleX, scaleY;
        Point caption;
        const char* text;
    };
    // The marked point is (300, 200).
    const Case cases[] = {
        {700031, "arrow_text.png", {250, 200}, 1, 1, {255, 216}, "One"},
        {700032, "arrow_simple.png", {156, 160}, 1, 1, {161, 176}, "Two"},
        {700033, "arrow_text.png", {247, 179}, 1, -1, {251, 129}, "Three"},
        {700034, "arrow_simple.png", {415, 166}, -1, 1, {319, 182}, "Four"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        guide().startGuide(c.step);
        ASSERT_TRUE(drawnOnScene());
        EXPECT_EQ(layer().getZOrder(), GuideManager::kLayerZ);
        EXPECT_EQ(guide().currentStep(), c.step);
        EXPECT_TRUE(dataManager().guiding);

        ASSERT_EQ(framesOf(layer()), std::vector<std::string>{c.frame});
        const engine::Node& arrow = *layer().getChildren()[0];
        EXPECT_EQ(arrow.getPosition(), c.arrow);
        EXPECT_EQ(arrow.getScaleX(), c.scaleX);
        EXPECT_EQ(arrow.getScaleY(), c.scaleY);
        const auto* caption = first<engine::Label>(layer());
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->getPosition(), c.caption);
        EXPECT_EQ(caption->getString(), c.text);
        EXPECT_EQ(caption->getColor(), engine::kBlack);
        EXPECT_EQ(caption->getFontSize(), 22);
    }

    // Arrow and caption bounce together: four hops of 24 in 2 s, forever.
    director().step(0);
    // Fifteen frames make 0.5 s, one hop. After 8 of them a hop is 8/15 done, and a parabola of
    // height 24 stands at 24 x 4 x 8/15 x 7/15, about 23.9.
    frames(8);  // near the top of the first hop
    EXPECT_NEAR(layer().getPositionY(), 24, 0.5);
    frames(7);  // 0.5 s: down again
    EXPECT_NEAR(layer().getPositionY(), 0, 0.01);
    // From frame 15 this leads to frame 83, which is 23 frames into the second round of 60 and so
    // near the top of its second hop.
    frames(60 + 8);
    EXPECT_NEAR(layer().getPositionY(), 24, 0.5) << "and again after the first 2 s";
    EXPECT_EQ(layer().getPositionX(), 0);
    EXPECT_EQ(town.menuOpenings, 0) << "no arrow here belongs to the town";
}

// startGuide, the redraw and redrawAt for the town each draw the step, which gives the three
// openings; the call for the hero screen adds none, since the row's screen is 1.
TEST_F(GuideManagerTest, AnArrowOfTheTownOpensTheFeatureMenuEachTimeItIsDrawn) {
    guide().startGuide(700001);
    guide().startGuide(GuideManager::kRedraw);
    guide().redrawAt(GuideScene::Town);
    guide().redrawAt(GuideScene::Heroes);  // not its screen: nothing happens
    EXPECT_EQ(town.menuOpenings, 3);
}

TEST_F(GuideManagerTest, HandsSweepFourTimesAndComeToRest) {
    const struct {
        int step;
        Point sweep;
    } cases[] = {{700002, {-370, -190}}, {700004, {-150, 40}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        guide().startGuide(c.step);
        EXPECT_EQ(framesOf(layer()), std::vector<std::string>{"hand.png"});
        EXPECT_EQ(layer().getChildren()[0]->getPosition(), (Point{0, 0}));

        // A sweep lasts 1 s from (610, 280). Half of the first one puts 700002 at (610 - 185, 280
        // - 95) = (425, 185) and 700004 at (535, 300). The layer does the moving; the sprite stays
        // at (0, 0) in it.
        play(0.5f);
        EXPECT_NEAR(layer().getPositionX(), 610 + c.sweep.x / 2, 1);
        EXPECT_NEAR(layer().getPositionY(), 280 + c.sweep.y / 2, 1);
        play(3.0f);  // the middle of the fourth sweep
        EXPECT_NEAR(layer().getPositionX(), 610 + c.sweep.x / 2, 1);
        // This makes 4.5 s in all, past the fourth sweep, and the layer is back at its start
        // rather than at the sweep's far end.
        play(1.0f);
        EXPECT_EQ(layer().getPosition(), (Point{610, 280}));
        play(5.0f);
        EXPECT_EQ(layer().getPosition(), (Point{610, 280})) << "it rests";
    }
}

TEST_F(GuideManagerTest, ATalkBoxShowsTheNpcAndATapAnywhereMovesOn) {
    guide().startGuide(700002);
    guide().playGuide();  // 700003 is on the same screen, so it is drawn at once
    ASSERT_EQ(guide().currentStep(), 700003);
    NpcTalkLayer* talk = talkBox();
    ASSERT_TRUE(talk);
    EXPECT_FALSE(dataManager().guiding) << "a talk holds nothing";
    EXPECT_EQ(talk->getTalkLabel()->getString(), "        Welcome to the ford.");
    EXPECT_EQ(talk->getTalkLabel()->getPosition(), (Point{410, 270}));
    EXPECT_EQ(talk->getTalkLabel()->getAnchorPoint(), (Point{0, 1}));
    EXPECT_EQ(talk->getTalkLabel()->getDimensions(), (engine::Size{358, 93}));
    EXPECT_EQ(talk->getNameLabel()->getString(), "Elder Mo");
    EXPECT_EQ(talk->getNameLabel()->getPosition(), (Point{402, 278}));
    EXPECT_EQ(talk->getNameLabel()->getColor(), (engine::Color3{230, 240, 0}));
    EXPECT_EQ(framesOf(*talk), (std::vector<std::string>{"dialog_bg.png", "dialog_bg.png", "npc_bg.png"}));
    // The backdrop is drawn from a picture file, not a named frame, so framesOf above leaves it
    // out. It is the first sprite, which keeps it beneath the panels.
    const auto* backdrop = first<engine::Sprite>(*talk);
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->getOpacity(), 190);
    EXPECT_THAT(backdrop->getDisplayFrame()->texture->source(), ::testing::EndsWith("ui/black_bg.jpg"));

    tap(900, 40);
    EXPECT_EQ(guide().currentStep(), 700004);
    EXPECT_EQ(guide().checkIn(), 2) << "the hero screen draws it when it opens";
    // The next step belongs to another screen, so the layer is not redrawn: the emptied box stays
    // its child and the pointer to it stays good.
    EXPECT_TRUE(talk->getChildren().empty());
    EXPECT_FALSE(talk->isTouchEnabled());
    tap(900, 40);
    EXPECT_EQ(guide().currentStep(), 700004) << "the box took one tap";

    // The indent stands also before no words.
    talk->setTalk("");
    EXPECT_EQ(talk->getTalkLabel()->getString(), "        ");
}

TEST_F(GuideManagerTest, StepsMoveOnAsTheirRowsSay) {
    struct Case {
        const char* what;
        int from;
        int step;
        // What checkIn answers: the screen of the current row, -1 once the tutorial has ended, 0
        // when the table has no row for the current step.
        int in;
        // A next step on another screen leaves the flag as it was. 700004 has icon 1, yet after
        // the talk the flag is still false, because the step has not been drawn.
        bool guiding;
        std::vector<std::string> drawn;  // the frames the layer shows afterwards
        bool talk;                       // and whether it shows a talk box
        bool onScene;
    };
    const Case cases[] = {
        {"same screen: drawn at once", 700001, 700002, 1, true, {"hand.png"}, false, true},
        {"a talk on the same screen", 700002, 700003, 1, false, {}, true, true},
        {"another screen: the talk stays until that one draws", 700003, 700004, 2, false, {}, true, true},
        {"leaving a holding step for another screen keeps the hold",
         700006,
         700005,
         2,
         true,
         {"hand.png"},
         false,
         true},
        {"the last step ends the tutorial and lets go", 700005, 0, -1, false, {}, false, false},
        {"a next without a row lets go", 700010, 799999, 0, false, {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second case starts 700002, which the first one left as the current step; without
        // this reset startGuide would take its drawing away.
        guide().setCurrentStep(GuideManager::kNoStep);
        guide().startGuide(c.from);
        ASSERT_EQ(guide().currentStep(), c.from);
        guide().playGuide();
        EXPECT_EQ(guide().currentStep(), c.step);
        EXPECT_EQ(guide().checkIn(), c.in);
        EXPECT_EQ(dataManager().guiding, c.guiding);
        EXPECT_EQ(framesOf(layer()), c.drawn);
        EXPECT_EQ(talkBox() != nullptr, c.talk);
        EXPECT_EQ(drawnOnScene(), c.onScene);
    }
    EXPECT_EQ(town.firstTalks, 0);
}

TEST_F(GuideManagerTest, TheOpeningTalkEndsInTheTownsFirstTalk) {
    guide().startGuide(GuideManager::kOpeningTalk);
    ASSERT_TRUE(talkBox());
    tap(512, 288);
    EXPECT_EQ(town.firstTalks, 1);
    EXPECT_EQ(guide().currentStep(), GuideManager::kFinished);
    EXPECT_FALSE(drawnOnScene());
    guide().playGuide();
    EXPECT_EQ(town.firstTalks, 1) << "nothing moves a finished tutorial on";
}

TEST_F(GuideManagerTest, RedrawingAndRestartingTheCurrentStep) {
    EXPECT_EQ(guide().checkIn(), -1) << "no step yet";

    guide().startGuide(700001);
    const engine::Node* before = layer().getChildren()[0].get();
    guide().startGuide(GuideManager::kRedraw);
    ASSERT_TRUE(drawnOnScene());
    EXPECT_NE(layer().getChildren()[0].get(), before) << "drawn afresh";
    EXPECT_EQ(framesOf(layer()), std::vector<std::string>{"arrow_text.png"});

    // Its own id takes the drawing away, however often, and changes nothing else.
    for (int i = 0; i < 3; ++i) {
        guide().startGuide(700001);
        EXPECT_FALSE(drawnOnScene());
        EXPECT_TRUE(layer().getChildren().empty());
        EXPECT_EQ(guide().currentStep(), 700001);
        EXPECT_TRUE(dataManager().guiding);
    }
    guide().startGuide(GuideManager::kRedraw);
    EXPECT_TRUE(drawnOnScene());

    // A step of a kind drawn elsewhere still lies on the scene, empty, and holds by its icon.
    guide().startGuide(700010);
    EXPECT_TRUE(drawnOnScene());
    EXPECT_TRUE(layer().getChildren().empty());
    EXPECT_EQ(guide().checkIn(), 5);
    EXPECT_TRUE(dataManager().guiding);

    // Ending lets go of the hold; the step is gone until a new one starts.
    guide().startGuide(GuideManager::kFinished);
    EXPECT_FALSE(dataManager().guiding);
    EXPECT_EQ(guide().checkIn(), -1);
    guide().startGuide(700004);
    EXPECT_EQ(guide().checkIn(), 2);
}

TEST_F(GuideManagerTest, TheDialogsCallsReachTheTutorial) {
    // These calls go through the object the dialogs use and end in the same manager, which is why
    // guide() sees the step written here.
    tutorial().setCurrentStep(700004);
    EXPECT_EQ(guide().currentStep(), 700004);
    tutorial().startGuide(GuideManager::kRedraw);
    EXPECT_EQ(framesOf(layer()), std::vector<std::string>{"hand.png"});
    tutorial().playGuide();
    EXPECT_EQ(tutorial().currentStep(), 700005);
}

TEST_F(GuideManagerTest, TheDrawingMovesToTheSceneRunningWhenItIsDrawn) {
    guide().startGuide(700001);
    auto popup = engine::Scene::create();
    director().pushScene(popup);
    director().applyPendingSwitch();
    EXPECT_TRUE(drawnOnScene()) << "left on the scene beneath";

    guide().setCurrentStep(700004);  // as a reward writes it
    guide().redrawAt(GuideScene::Heroes);
    EXPECT_EQ(layer().getParent(), popup.get());
    EXPECT_EQ(framesOf(layer()), std::vector<std::string>{"hand.png"});

    // The pop-up closes and is gone with the drawing on it; the next redraw lands on the town again.
    director().popScene();
    director().applyPendingSwitch();
    // The test holds the last reference to the pop-up. Dropping it destroys the scene, while the
    // layer lives on in the manager and loses only its parent.
    popup.reset();
    EXPECT_EQ(layer().getParent(), nullptr);
    guide().startGuide(GuideManager::kRedraw);
    EXPECT_TRUE(drawnOnScene());
}

using rendertest::near;
using rendertest::pixel;

/// Dark pixels in a box of the picture (logical coordinates, from the bottom left): the strokes of black text.
int darkPixels(const engine::Image& image, engine::Rect box) {
    int count = 0;
    for (int y = static_cast<int>(box.minY()); y < static_cast<int>(box.maxY()); ++y)
        for (int x = static_cast<int>(box.minX()); x < static_cast<int>(box.maxX()); ++x)
            if (const auto p = pixel(image, x, y); p.r < 60 && p.g < 60 && p.b < 60) ++count;
    return count;
}

TEST_F(GuideManagerTest, EachKindOfStepOnScreen) {
    // The camera comes before any step is drawn, since nodes made earlier would not use its
    // painted frames.
    Camera camera;
    ASSERT_TRUE(camera.ready()) << "no offscreen GL context";

    guide().startGuide(700031);  // the text arrow, marking (300, 200)
    auto image = camera.shoot("guide-arrow");
    EXPECT_TRUE(near(pixel(image, 340, 250), {240, 140, 40, 255}));
    EXPECT_GT(darkPixels(image, {255, 216, 60, 30}), 20) << "the caption is drawn on the arrow";

    guide().startGuide(700034);  // the plain arrow, mirrored, from the right
    image = camera.shoot("guide-arrow-right");
    EXPECT_TRUE(near(pixel(image, 400, 200), {240, 140, 40, 255}));
    EXPECT_TRUE(near(pixel(image, 250, 200), {70, 110, 80, 255})) << "nothing left of the mark";

    guide().startGuide(700002);
    director().step(0);
    frames(15);  // half way through the first sweep, at (425, 185)
    image = camera.shoot("guide-hand");
    // The hand's corner is at (425, 185); 32 further on each axis reaches the middle of its 64 x
    // 64 frame.
    EXPECT_TRUE(near(pixel(image, 457, 217), {250, 215, 170, 255}));

    guide().setCurrentStep(GuideManager::kNoStep);
    guide().startGuide(700003);
    image = camera.shoot("guide-talk");
    EXPECT_TRUE(near(pixel(image, 600, 300), {235, 215, 170, 255})) << "the words' panel";
    EXPECT_TRUE(near(pixel(image, 250, 200), {150, 100, 60, 255})) << "the portrait's frame";
    // Black at opacity 190 lets 65/255 of the town through: (70, 110, 80) becomes about (18, 28,
    // 20).
    EXPECT_TRUE(near(pixel(image, 100, 500), {18, 28, 20, 255}, 4)) << "the town darkened behind";
}

}  // namespace
}  // namespace rpg::guidetest
