/*
 * Plays touches into a shown scene and checks which menu item or button reacts, when its callback
 * fires and which image it shows. The fixture builds a fresh scene for each test, and button()
 * hangs a holder layer with a menu and one item in it, keeping holder and menu as members so that
 * a test can alter or drop them. Touches go in as single phases or as whole taps, and results come
 * back through counters that the callbacks capture by reference. Those counters must therefore
 * outlive the items.
 */
#include <gmock/gmock.h>

#include "SceneFixture.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Menu.h"

namespace scenetest {

using namespace engine;

class MenuTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scene = Scene::create();
        show(scene);
    }
    /// A 50 x 50 item at (100, 100) in a menu at the origin, inside a holder layer.
    Ref<MenuItemSprite> button(int& fired, Node* parent = nullptr) {
        // With its corner at (100, 100), the item covers 100 to 150 on both axes, which is what
        // the touch points in the tests are measured against.
        auto item = MenuItemSprite::create(Box::create(1, {50, 50}), Box::create(2, {50, 50}), nullptr,
                                           [&fired](Node*) { ++fired; });
        item->setPosition(100, 100);
        menu = Menu::create(item);
        holder = Layer::create();
        holder->addChild(menu);
        (parent ? parent : scene.get())->addChild(holder);
        return item;
    }
    Ref<Scene> scene;
    Ref<Menu> menu;
    Ref<Layer> holder;
};

TEST_F(MenuTest, ClaimsOnlyAShownEnabledItemUnderTheFinger) {
    struct Case {
        const char* name;
        std::function<void(MenuItem&, Menu&, Layer&)> arrange;
        Point at;
        bool fires;
    };
    // The edge belongs to the item: 150 hits and 151 misses. With the holder moved 200 to the
    // right, a touch at x = 320 lands at 120 inside it. Mirroring turns the item about its left
    // edge at x = 100, so it covers 50 to 100: 75 now hits and 125 misses.
    const Case cases[] = {
        {"plain", [](MenuItem&, Menu&, Layer&) {}, {120, 120}, true},
        {"on the edge", [](MenuItem&, Menu&, Layer&) {}, {150, 150}, true},
        {"beside it", [](MenuItem&, Menu&, Layer&) {}, {151, 120}, false},
        {"item hidden", [](MenuItem& i, Menu&, Layer&) { i.setVisible(false); }, {120, 120}, false},
        {"item disabled", [](MenuItem& i, Menu&, Layer&) { i.setEnabled(false); }, {120, 120}, false},
        {"menu hidden", [](MenuItem&, Menu& m, Layer&) { m.setVisible(false); }, {120, 120}, false},
        {"ancestor hidden", [](MenuItem&, Menu&, Layer& h) { h.setVisible(false); }, {120, 120}, false},
        {"menu disabled", [](MenuItem&, Menu& m, Layer&) { m.setEnabled(false); }, {120, 120}, false},
        {"layer touch switch off",
         [](MenuItem&, Menu& m, Layer& h) {
             // Both switches are off and the item must still fire, so a menu doesn't depend on the
             // touch switch of layers.
             m.setTouchEnabled(false);
             h.setTouchEnabled(false);
         },
         {120, 120},
         true},
        {"holder moved", [](MenuItem&, Menu&, Layer& h) { h.setPosition(200, 0); }, {320, 120}, true},
        {"mirrored item covers the other side", [](MenuItem& i, Menu&, Layer&) { i.setScaleX(-1); }, {75, 120}, true},
        {"mirrored item leaves its old side", [](MenuItem& i, Menu&, Layer&) { i.setScaleX(-1); }, {125, 120}, false},
    };
    for (const Case& test : cases) {
        // Clears the holder and the listener of the previous case, which would otherwise still
        // take touches.
        scene->removeAllChildren();
        int fired = 0;
        auto item = button(fired);
        test.arrange(*item, *menu, *holder);
        // A listener beneath learns whether the menu let the touch through.
        struct Beneath : Layer {
            bool reached = false;
            // The assignment is also the return value: the listener notes the touch and claims it.
            bool touchBegan(const Touch&) override { return reached = true; }
        };
        auto beneath = std::make_shared<Beneath>();
        beneath->setTargetedTouch(0, true);
        scene->addChild(beneath, -1);
        tap(test.at.x, test.at.y);
        EXPECT_EQ(fired, test.fires ? 1 : 0) << test.name;
        // A touch goes exactly one way: either the item fires or the listener beneath gets it,
        // never both or neither.
        EXPECT_EQ(beneath->reached, !test.fires) << test.name;
    }
}

TEST_F(MenuTest, FiresOnReleaseInsideAndShowsItsPressedImageMeanwhile) {
    int fired = 0;
    auto item = button(fired);
    touch(TouchPhase::Began, 120, 120);
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    touch(TouchPhase::Moved, 300, 300);
    // Sliding off drops the pressed look at once, before the finger lifts.
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    touch(TouchPhase::Ended, 300, 300);
    EXPECT_EQ(fired, 0);

    // Leaving the item doesn't cancel the press. The finger comes back to (130, 130) before
    // lifting, and only the place of release decides.
    touch(TouchPhase::Began, 120, 120);
    touch(TouchPhase::Moved, 300, 300);
    touch(TouchPhase::Moved, 130, 130);
    touch(TouchPhase::Ended, 130, 130);
    EXPECT_EQ(fired, 1);
}

// The first item has no disabled image and so must go on showing its normal one. The second swaps
// to its third image and back again.
TEST_F(MenuTest, ADisabledItemShowsItsDisabledImageOrElseKeepsItsNormalOne) {
    auto bare = MenuItemSprite::create(Box::create(1), Box::create(2));
    bare->setEnabled(false);
    EXPECT_TRUE(bare->getNormalImage()->isVisible());
    EXPECT_FALSE(bare->getSelectedImage()->isVisible());
    auto full = MenuItemSprite::create(Box::create(1), Box::create(2), Box::create(3));
    full->setEnabled(false);
    EXPECT_FALSE(full->getNormalImage()->isVisible());
    EXPECT_TRUE(full->getDisabledImage()->isVisible());
    full->setEnabled(true);
    EXPECT_TRUE(full->getNormalImage()->isVisible());
    EXPECT_FALSE(full->getDisabledImage()->isVisible());
}

TEST_F(MenuTest, AMenuMayGoWhileAFingerHoldsItOrInItsOwnCallBack) {
    int fired = 0;
    button(fired);
    touch(TouchPhase::Began, 120, 120);
    // The fixture's own reference has to go first, or removing the children wouldn't destroy the
    // menu while the finger is down.
    menu.reset();
    holder->removeAllChildren();  // destroys the menu
    touch(TouchPhase::Moved, 125, 125);
    touch(TouchPhase::Ended, 125, 125);
    EXPECT_EQ(fired, 0);

    scene->removeAllChildren();
    auto item = button(fired);
    // The callback lets go of the holder and the menu while the item's own call is still running,
    // then pushes a scene, so the touch code must not rely on any of them afterwards.
    item->setCallback([this, &fired](Node*) {
        ++fired;
        holder->removeFromParent();
        holder.reset();
        menu.reset();
        director().pushScene(Scene::create());
    });
    // Drops the test's reference, leaving the item to be kept alive by the tree that its callback
    // takes apart.
    item.reset();
    tap(120, 120);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(scene->getChildren().size(), 0u);
    EXPECT_EQ(director().sceneCount(), 2);
}

TEST_F(MenuTest, AModalLayerRegisteredBeforeItsMenusStopsEverythingBeneath) {
    int beneathFired = 0, modalFired = 0;
    button(beneathFired);
    struct Modal : Layer {
        bool touchBegan(const Touch&) override { return true; }  // claims everything
    };
    auto modal = std::make_shared<Modal>();
    // The modal layer shares the menus' priority, so the order of registration has to decide. Its
    // own menu, added with it, must be asked before it, and the older menu beneath after it.
    modal->setTargetedTouch(kMenuTouchPriority, true);
    auto item = MenuItemSprite::create(Box::create(1, {50, 50}), nullptr, nullptr, [&](Node*) { ++modalFired; });
    item->setPosition(500, 300);
    modal->addChild(Menu::create(item));
    scene->addChild(modal);
    // Lies inside the modal's item, which covers 500 to 550 by 300 to 350. The next tap is on the
    // item beneath and must be swallowed.
    tap(520, 320);
    tap(120, 120);
    EXPECT_EQ(modalFired, 1);
    EXPECT_EQ(beneathFired, 0);
}

TEST_F(MenuTest, ToggleStepsThroughItsItems) {
    int fired = 0;
    auto toggle = MenuItemToggle::create({MenuItemSprite::create(Box::create(1, {50, 50}), nullptr),
                                          MenuItemSprite::create(Box::create(2, {50, 50}), nullptr)},
                                         [&](Node*) { ++fired; });
    toggle->setPosition(100, 100);
    scene->addChild(Menu::create(toggle));
    tap(120, 120);
    tap(120, 120);
    tap(120, 120);
    EXPECT_EQ(fired, 3);
    // Three taps step the index 0, 1, 0, 1, and each step fires the callback.
    EXPECT_EQ(toggle->getSelectedIndex(), 1);
    EXPECT_TRUE(toggle->getSelectedItem()->isVisible());
}

TEST_F(MenuTest, ControlButtonIsPlacedByItsCentreAndFiresOnTouchDown) {
    int down = 0, up = 0;
    auto button = ControlButton::create(Box::create(1, {10, 10}), Box::create(2, {10, 10}), Box::create(3, {5, 5}));
    button->setPreferredSize({100, 40});
    button->setPosition(200, 200);
    button->setOnTouchDown([&](Node*) { ++down; });
    button->setOnTouchUpInside([&](Node*) { ++up; });
    scene->addChild(button);
    // The position is the centre: 200 - 100/2 = 150 and 200 - 40/2 = 180. The 10 x 10 background
    // is stretched to the preferred size, and the title sits at the centre in the button's own
    // coordinates.
    EXPECT_EQ(button->boundingBox(), (Rect{150, 180, 100, 40}));
    EXPECT_EQ(button->getBackground()->getContentSize(), (Size{100, 40}));
    EXPECT_EQ(button->getTitle()->getPosition(), (Point{50, 20}));

    touch(TouchPhase::Began, 155, 215);
    EXPECT_EQ(down, 1) << "fires before the finger lifts";
    EXPECT_TRUE(button->isHighlighted());
    // Released far outside, so the touch-up callback stays silent, but the highlight must still
    // go.
    touch(TouchPhase::Ended, 400, 400);
    EXPECT_EQ(up, 0);
    EXPECT_FALSE(button->isHighlighted());
    // One unit left of the button's edge at x = 150.
    tap(149, 200);
    EXPECT_EQ(down, 1);
    button->setEnabled(false);
    tap(200, 200);
    EXPECT_EQ(down, 1);
}

}  // namespace scenetest
