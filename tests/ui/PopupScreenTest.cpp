/*
 * Tests the frame that popup screens share, by means of a small bag screen with one picture of its
 * own. Creating the screen sets up the backdrop, exit button, tips and info bar from a layout, and
 * pushing it on the director makes it the running scene. Closing calls the screen's hook, sends
 * the layout's request and takes the scene off, all of it once however often close() is called.
 * The sprite sheet is shared between open screens and leaves the cache with the last of them.
 */
#include <gmock/gmock.h>

#include "DialogsFixture.h"
#include "core/Widgets.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/Sprite.h"
#include "ui/DialogViewLayer.h"
#include "ui/MiniInfoLayer.h"
#include "ui/PopupScreen.h"
#include "ui/TipsGuideLayer.h"

namespace rpg::uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

// Fields not named here keep their defaults, which give an info bar and an exit at (850, 4). The
// tips are ids parted by "|", and each id yields one text.
constexpr PopupLayout kBagLayout{
    .sheets = {"ui/bag.plist"},
    .tips = "42007|42008",
    .closingRequest = "HeroService.getFight",
};

/// A screen of the usual shape with one part of its own.
class BagScreen final : public PopupScreen {
public:
    static engine::Ref<BagScreen> create(const PopupLayout& layout = kBagLayout) {
        return engine::makeNode<BagScreen>(layout);
    }

    bool init(const PopupLayout& layout) {
        // The base part goes first because the layout names the sheet that holds the slot's frame.
        // If either part fails, init returns false and create() gives no screen.
        if (!initPopup(layout)) return false;
        auto slot = makePicture("bag_slot.png", {300, 200});
        if (!slot) return false;
        addChild(std::move(slot));
        return true;
    }

    // Counts the calls of willClose, so that a test can see that a second close() does not run the
    // hook again.
    int closings = 0;

protected:
    void willClose() override { ++closings; }
};

class PopupScreenTest : public DialogsTest {
protected:
    // The sheet has to be on disk before the first screen is created, since the layout loads it by
    // this path.
    PopupScreenTest() { art.writeSheet("ui/bag.plist", {{"bag_slot.png", 200, 150, {120, 90, 60, 255}}}); }

    /// Pushes a new bag screen over the running one and shows it.
    BagScreen& open() { return *openKept(); }

    /// The same, the test holding the screen too.
    engine::Ref<BagScreen> openKept() {
        auto screen = BagScreen::create();
        EXPECT_TRUE(screen);
        engine::Director::instance().pushScene(screen);
        advance(0.05f);
        // open() drops this reference at once, so the screen it returns lives only as long as
        // something else, such as the director, holds it. A test that looks at a screen after
        // closing it must keep the one returned here.
        return screen;
    }

    static bool frameLoaded(const char* name) {
        return engine::SpriteFrameCache::instance().spriteFrameByName(name) != nullptr;
    }
};

TEST_F(PopupScreenTest, TheBackdropLiesUnderTheScreenAndTheChromeOverIt) {
    BagScreen& bag = open();
    const auto& children = bag.getChildren();
    // The five are the backdrop, the slot, the menu, the tips and the info bar; the exit button is
    // not a child of the screen itself but sits in the menu.
    ASSERT_THAT(children, SizeIs(5));
    const auto zOf = [&](const engine::Node* node) { return node->getZOrder(); };

    const auto pictures = childrenOf<engine::Sprite>(bag);
    ASSERT_THAT(pictures, SizeIs(2));
    EXPECT_EQ(pictures[0]->getPosition(), (engine::Point{0, 0})) << "the backdrop at the origin";
    EXPECT_EQ(pictures[0]->getContentSize(), (engine::Size{1024, 576}));
    EXPECT_LT(zOf(pictures[0]), zOf(pictures[1])) << "under the screen's own part";

    ASSERT_NE(bag.exitButton(), nullptr);
    EXPECT_EQ(bag.exitButton()->getPosition(), (engine::Point{850, 4}));
    ASSERT_NE(bag.infoBar(), nullptr);
    EXPECT_EQ(bag.infoBar()->getPosition(), (engine::Point{0, 517}));
    EXPECT_EQ(bag.infoBar()->labels().name->getString(), "Li");
    ASSERT_NE(bag.tips(), nullptr);
    EXPECT_THAT(bag.tips()->getTips(), ElementsAre("Skills grow with use.", "Stones fit in equipment."));
    for (const engine::Node* chrome :
         {static_cast<const engine::Node*>(bag.menu()), static_cast<const engine::Node*>(bag.tips()),
          static_cast<const engine::Node*>(bag.infoBar())})
        EXPECT_GT(zOf(chrome), zOf(pictures[1])) << "over the screen's own part";
}

TEST_F(PopupScreenTest, TheExitClosesOnceSendsItsRequestAndUnloadsTheSheet) {
    auto first = openKept();
    auto second = openKept();
    // The fixture's own scene lies at the bottom, so two bags make three.
    ASSERT_EQ(engine::Director::instance().sceneCount(), 3);
    EXPECT_TRUE(frameLoaded("bag_slot.png"));

    // The point is 80 to the right of and 28 above the button's corner, at (930, 32).
    tap({850 + 80, 4 + 28});
    advance(0.05f);
    second->close();  // a late call-back of the closed screen, say
    advance(0.05f);
    EXPECT_TRUE(frameLoaded("bag_slot.png")) << "the sheet stays while a screen holds it";
    second.reset();
    // Had the late close() popped a scene again, the first bag would be gone too and the count
    // would be 1.
    EXPECT_EQ(engine::Director::instance().sceneCount(), 2) << "the screen beneath stays";
    EXPECT_EQ(running(), first.get());
    EXPECT_THAT(sent(), ElementsAre("type=HeroService.getFight&value=1001&sid=S1"));

    first->close();
    first->close();
    advance(0.05f);
    EXPECT_EQ(engine::Director::instance().sceneCount(), 1);
    EXPECT_EQ(first->closings, 1);
    // One request for each of the two screens, although close() was called twice on both.
    EXPECT_THAT(sent(), SizeIs(2));
    first.reset();
    EXPECT_FALSE(frameLoaded("bag_slot.png")) << "its sheet goes with the last screen that closed";
}

TEST_F(PopupScreenTest, AScreenWithoutBarOrTipsOrClosingRequestHasNone) {
    // With no tips and no closing request named, the screen gets no tips node and sends nothing
    // when it closes.
    constexpr PopupLayout kBare{.sheets = {"ui/bag.plist"}, .infoBar = false, .exit = {850, 10}};
    auto bare = BagScreen::create(kBare);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->infoBar(), nullptr);
    EXPECT_EQ(bare->tips(), nullptr);
    EXPECT_EQ(bare->exitButton()->getPosition(), (engine::Point{850, 10}));
    engine::Director::instance().pushScene(bare);
    advance(0.05f);
    bare->close();
    advance(0.05f);
    EXPECT_THAT(sent(), ::testing::IsEmpty());
}

TEST_F(PopupScreenTest, WithoutItsBackdropOrExitThereIsNoScreen) {
    engine::SpriteFrameCache::instance().removeSpriteFrameByName("UI_exit_btn.png");
    EXPECT_FALSE(BagScreen::create()) << "no exit";
    // Loading the sheet again brings the exit's frame back. The screen that can now be made shows
    // that the missing frame alone was the cause.
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(art.root() + "ui/ui.plist");
    ASSERT_TRUE(BagScreen::create());

    // A missing backdrop falls back to the default icon, and only when that is missing too is there nothing.
    std::filesystem::remove(art.root() + "ui/pop_up_bg.jpg");
    std::filesystem::remove(art.root() + "npc/icon/40001.png");
    // Pictures already loaded would still be found in the cache after their files are gone, so it
    // is emptied as well.
    engine::TextureCache::instance().clear();
    EXPECT_FALSE(BagScreen::create());
}

TEST_F(PopupScreenTest, TheBackKeyOfAPopupOpensTheQuitBox) {
    BagScreen& bag = open();
    engine::handleBackKey();
    // The key does not close the popup; the box is added to it as a child.
    EXPECT_THAT(childrenOf<DialogViewLayer>(bag), SizeIs(1));
}

TEST_F(PopupScreenTest, AShotOfAPopupWithItsDialogs) {
    BagScreen& bag = open();
    auto box = DialogViewLayer::create();
    box->setDialog("Spend 20 gold to refresh the shop?");
    box->show();
    dialogs().showNotice("Not enough silver");
    advance(0.6f);
    const auto shot = shoot("popup-with-dialogs");
    if (!shot) GTEST_SKIP() << "no GL context";
    EXPECT_NE(pixelAt(*shot, {60, 300}), (engine::Color4{0, 0, 0, 255})) << "the backdrop covers the screen";
    EXPECT_EQ(pixelAt(*shot, {420, 188}), (engine::Color4{40, 150, 90, 255})) << "the confirm button";
    EXPECT_EQ(pixelAt(*shot, {610, 188}), (engine::Color4{190, 60, 50, 255})) << "the cancel button";
    EXPECT_EQ(pixelAt(*shot, {540, 570}), (engine::Color4{40, 40, 110, 255})) << "the info bar, clear of its labels";
    // Dialog and notice lie over the popup without being scenes of their own, so the bag is still
    // the running one.
    EXPECT_EQ(&bag, running());
}

}  // namespace
}  // namespace rpg::uitest
