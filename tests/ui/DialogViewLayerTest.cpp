/*
 * Tests the dialog box by building it, showing it on the running scene and tapping where its
 * buttons stand. A box is made and filled in first, and show() then puts it on the scene unless
 * another one is up, a state the session keeps in dialogShowing. Confirming sends the request
 * stored in the box, if there is one, and the recording HTTP client shows what went out. Other
 * tests fill the box with a gift and check the places of its icons and captions, both by
 * arithmetic and in drawn pictures.
 */
#include <gmock/gmock.h>

#include "DialogsFixture.h"
#include "core/Widgets.h"
#include "engine/platform/Application.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/Sprite.h"
#include "ui/DialogViewLayer.h"

namespace rpg::uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Counts calls to close the game instead of ending the process. It is the engine's host from its
// construction to its destruction, so it must live as long as the engine may call it.
class ClosingHost final : public engine::Host {
public:
    ClosingHost() { engine::setHost(this); }
    ~ClosingHost() override { engine::setHost(nullptr); }
    void closeGame() override { ++closed; }
    void buyGold(int) override {}
    int closed = 0;
};

// Where the player's finger goes: the middles of the two buttons, from their places and the art's 140 x 50.
constexpr engine::Point kSure{350 + 70, 163 + 25};
// The confirm button of a one-button box, moved 140 points to the right of its place in the pair.
constexpr engine::Point kSureAlone{490 + 70, 163 + 25};
constexpr engine::Point kCancel{540 + 70, 163 + 25};

class DialogViewLayerTest : public DialogsTest {
protected:
    static std::vector<DialogViewLayer*> boxes() { return childrenOf<DialogViewLayer>(*running()); }

    // Returns a filled box that is not on any scene yet; the caller decides on its type and
    // request before calling show().
    static engine::Ref<DialogViewLayer> box(std::string_view text) {
        auto made = DialogViewLayer::create();
        EXPECT_TRUE(made);
        made->setDialog(text);
        return made;
    }

    static std::vector<engine::MenuItem*> buttonsOf(const DialogViewLayer& shown) {
        return allOf<engine::MenuItem>(shown);
    }

    ClosingHost host;
};

TEST_F(DialogViewLayerTest, TheBoxIsLaidOutAsTwoMirroredHalvesWithItsButtonsBelowTheText) {
    auto shown = box("Spend 20 gold?");
    // The background is one picture used twice. It is 260 wide, and 282 + 260 = 542 = 802 - 260,
    // so the left half and its mirror image meet at x 542.
    const auto halves = childrenOf<engine::Sprite>(*shown);
    ASSERT_THAT(halves, SizeIs(3));
    EXPECT_EQ(halves[0]->getPosition(), (engine::Point{282, 400}));
    EXPECT_EQ(halves[0]->getScaleX(), 1);
    EXPECT_FLOAT_EQ(halves[0]->getScaleY(), -1.8f);
    EXPECT_EQ(halves[1]->getPosition(), (engine::Point{802, 400}));
    EXPECT_EQ(halves[1]->getScaleX(), -1);
    EXPECT_EQ(halves[2]->getPosition(), (engine::Point{290, 229})) << "the portrait frame";
    EXPECT_EQ(halves[2]->getZOrder(), 10);

    const auto text = allOf<engine::Label>(*shown);
    ASSERT_THAT(text, SizeIs(1));
    // Anchored at its upper left corner, the text hangs down from y 390 to 240. That keeps it
    // above the buttons, whose tops are at 163 + 50 = 213.
    EXPECT_EQ(text[0]->getAnchorPoint(), (engine::Point{0, 1}));
    EXPECT_EQ(text[0]->getPosition(), (engine::Point{480, 390}));
    EXPECT_EQ(text[0]->getDimensions(), (engine::Size{250, 150}));

    auto buttons = buttonsOf(*shown);
    ASSERT_THAT(buttons, SizeIs(2));
    EXPECT_EQ(buttons[0]->getPosition(), (engine::Point{350, 163}));
    EXPECT_EQ(buttons[1]->getPosition(), (engine::Point{540, 163}));

    // Setting the type rearranges the buttons already made, so the pointers taken above still
    // refer to the right ones.
    shown->setType(DialogViewLayer::OneButton);
    EXPECT_EQ(buttons[0]->getPosition(), (engine::Point{490, 163}));
    EXPECT_FALSE(buttons[1]->isVisible());
    EXPECT_TRUE(boxes().empty()) << "nothing shows before show()";
}

TEST_F(DialogViewLayerTest, ConfirmSendsExactlyTheStoredRequestAndCloses) {
    auto asked = box("Spend 20 gold?");
    asked->setServer("type=ShopService.buy&value=1001,7");
    asked->show();
    ASSERT_THAT(boxes(), SizeIs(1));
    EXPECT_TRUE(dataManager().dialogShowing);

    tap(kSure);
    // The stored request goes out unchanged, with only the session's id added at the end.
    EXPECT_THAT(sent(), ElementsAre("type=ShopService.buy&value=1001,7&sid=S1"));
    EXPECT_THAT(boxes(), IsEmpty());
    EXPECT_FALSE(dataManager().dialogShowing);

    auto declined = box("Spend 20 gold?");
    // The value differs from the first request, so a wrongly sent one could be told apart in the
    // list.
    declined->setServer("type=ShopService.buy&value=1001,8");
    declined->show();
    tap(kCancel);
    EXPECT_THAT(sent(), SizeIs(1)) << "cancel sends nothing";
    EXPECT_THAT(boxes(), IsEmpty());
    EXPECT_FALSE(dataManager().dialogShowing);
}

TEST_F(DialogViewLayerTest, OnlyOneBoxShowsAndTheDroppedOneNeverSends) {
    // The handle is a temporary that ends with this statement; from then on the scene keeps the
    // box alive.
    box("first")->show();
    auto second = box("second");
    // The request is there to be missed: if the second box had taken the first one's place, or
    // passed its request on, the tap on confirm would send it.
    second->setServer("type=ShopService.buy&value=1001,9");
    second->show();
    ASSERT_THAT(boxes(), SizeIs(1));
    EXPECT_THAT(textsOf(*boxes()[0]), ElementsAre("first"));
    tap(kSure);
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(DialogViewLayerTest, TheOneButtonBoxClosesOnConfirmAndTakesNoOtherTouch) {
    int beneath = 0;
    // The button's corner is at (100, 100) and its art is 96 x 44, so the tap at (148, 122)
    // further down hits its middle.
    auto under = makeButton("btn_look_normal.png", "btn_look_over.png", {100, 100}, [&](engine::Node*) { ++beneath; });
    running()->addChild(engine::Menu::create(std::move(under)));

    auto ack = box("The team is full.");
    ack->setType(DialogViewLayer::OneButton);
    ack->show();
    // The hidden cancel button covers x 540 to 680 and the moved confirm button 490 to 630, so x
    // 670 lies on the hidden one alone.
    tap({670, 188});  // on the hidden cancel button, clear of the moved confirm button
    EXPECT_THAT(boxes(), SizeIs(1));
    tap({148, 122});
    EXPECT_EQ(beneath, 1) << "the screen beneath stays usable";
    tap(kSureAlone);
    EXPECT_THAT(boxes(), IsEmpty());
    EXPECT_FALSE(dataManager().dialogShowing);
}

TEST_F(DialogViewLayerTest, TheQuitBoxClosesOnCancelAndEndsTheGameOnConfirm) {
    DialogViewLayer::showQuit();
    DialogViewLayer::showQuit();
    ASSERT_THAT(boxes(), SizeIs(1)) << "a second back key opens nothing more";
    EXPECT_EQ(boxes()[0]->getType(), DialogViewLayer::Quit);
    EXPECT_THAT(textsOf(*boxes()[0]), ElementsAre("Leave the game now?"));

    // Cancelling must also clear dialogShowing, or the showQuit() call below would open nothing.
    tap(kCancel);
    EXPECT_THAT(boxes(), IsEmpty());
    EXPECT_FALSE(dataManager().dialogShowing);
    EXPECT_EQ(host.closed, 0);

    DialogViewLayer::showQuit();
    ASSERT_THAT(boxes(), SizeIs(1));
    tap(kSure);
    // Confirming does two things, telling the host to close and ending the director; both are
    // checked because either could happen without the other.
    EXPECT_EQ(host.closed, 1);
    EXPECT_TRUE(engine::Director::instance().hasEnded());
}

TEST_F(DialogViewLayerTest, AQuitBoxWithARequestSendsItInsteadOfQuitting) {
    auto box = DialogViewLayer::create();
    box->setType(DialogViewLayer::Quit);
    // A stored request takes precedence over the type: the same confirm button now sends it, and
    // neither the host nor the director is told to stop.
    box->setServer("type=TourService.leave&value=1001");
    box->show();
    tap(kSure);
    EXPECT_THAT(sent(), ElementsAre("type=TourService.leave&value=1001&sid=S1"));
    EXPECT_EQ(host.closed, 0);
    EXPECT_FALSE(engine::Director::instance().hasEnded());
    EXPECT_THAT(boxes(), IsEmpty());
}

TEST_F(DialogViewLayerTest, ABoxThatGoesWithItsSceneLetsTheNextOneShow) {
    auto popup = engine::Scene::create();
    engine::Director::instance().pushScene(popup);
    // A frame makes the pushed scene the running one, which show() needs in order to put the box
    // there.
    advance(0.05f);
    box("on the pop-up")->show();
    ASSERT_TRUE(dataManager().dialogShowing);
    // The test still holds `popup`, so the scene outlives its removal from the stack. The flag
    // must be cleared by the scene leaving the stack, not by its destruction.
    engine::Director::instance().popScene();
    advance(0.05f);
    EXPECT_FALSE(dataManager().dialogShowing);
    box("on the town")->show();
    EXPECT_THAT(boxes(), SizeIs(1));
}

TEST_F(DialogViewLayerTest, AGiftListsItsAmountsAndTwoItemsCentredByTheirCount) {
    struct Case {
        const char* gift;
        std::vector<std::string> captions;
        float rowX;
    };
    // The row starts at 472 - 42 k for k entries: 304 for four, 430 for one. Neighbours are 120
    // apart, or 84 once scaled by 0.7, and each further entry moves the start left by half of
    // that. The first gift names three items but just two are listed, which makes four entries
    // with gold and silver.
    const Case cases[] = {
        {R"({"gold":20,"silver":300,"matters":["100001","100002","100003"]})",
         {"Gold 20", "Silver 300", "Jade Ring", "Silk Robe"},
         304},
        {R"({"power":5})", {"Power 5"}, 430},
        {R"({"oriexp":40,"matters":[]})", {"Exp 40"}, 430},
    };
    for (const auto& c : cases) {
        auto gift = DialogViewLayer::create();
        ASSERT_TRUE(gift->setGift(JsonReader::parse(c.gift))) << c.gift;
        EXPECT_EQ(gift->getType(), DialogViewLayer::OneButton);
        // The row is an untyped child of the box, recognised by its z order of 9, just below the
        // portrait frame at 10.
        const engine::Node* row = nullptr;
        for (const auto& child : gift->getChildren())
            if (child->getZOrder() == 9) row = child.get();
        ASSERT_NE(row, nullptr) << c.gift;
        EXPECT_EQ(row->getPosition(), (engine::Point{c.rowX, 190})) << c.gift;
        EXPECT_FLOAT_EQ(row->getScale(), 0.7f);
        EXPECT_EQ(textsOf(*row), c.captions) << c.gift;

        const auto icons = childrenOf<engine::Sprite>(*row);
        const auto captions = childrenOf<engine::Label>(*row);
        ASSERT_EQ(icons.size(), c.captions.size()) << c.gift;
        ASSERT_EQ(captions.size(), c.captions.size()) << c.gift;
        for (std::size_t k = 0; k < icons.size(); ++k) {
            const float step = 120.0f * static_cast<float>(k);
            EXPECT_EQ(icons[k]->getPosition(), (engine::Point{step, 0})) << c.gift;
            // The row is a layer of the screen's size scaled about its middle, (512, 288): the screen moves each
            // point of the row by 0.3 of the middle and 0.7 of the point itself.
            const engine::Point icon = icons[k]->convertToWorldSpace({0, 0});
            // For the second entry of the four-entry gift this gives 304 + 153.6 + 84 = 541.6.
            EXPECT_NEAR(icon.x, c.rowX + 153.6f + 0.7f * step, 0.01f) << c.gift << " entry " << k;
            EXPECT_NEAR(icon.y, 190 + 86.4f, 0.01f) << c.gift << " entry " << k;
            const engine::Point caption = row->convertToWorldSpace(captions[k]->getPosition());
            EXPECT_NEAR(caption.x, c.rowX + 153.6f + 0.7f * (step + 20), 0.01f) << c.gift << " entry " << k;
            // A caption sits 40 points below its icon inside the row, which is 28 on the screen.
            EXPECT_NEAR(caption.y, 190 + 86.4f - 0.7f * 40, 0.01f) << c.gift << " entry " << k;
        }
        // The search goes depth first, so the first label found is the heading, which comes before
        // the captions in the row.
        EXPECT_EQ(allOf<engine::Label>(*gift).front()->getString(), "You received a gift");
    }
}

TEST_F(DialogViewLayerTest, ShotsOfTheGiftListWithOneTwoAndFourEntries) {
    // Icons of the game's size, so that the shots show how the row meets the portrait frame and the button.
    for (const char* icon :
         {"matter/a0.png", "matter/a1.png", "matter/a3.png", "matter/i100001.png", "matter/i800001.png"})
        art.picture(icon, 80, 80, {220, 200, 60, 255});
    struct Case {
        const char* name;
        const char* gift;
        float rowX;  // 472 - 42 k
    };
    const Case cases[] = {
        {"gift-box-1", R"({"power":5})", 430},
        {"gift-box-2", R"({"gold":20,"silver":300})", 388},
        {"gift-box-4", R"({"gold":20,"silver":300,"matters":["100001","800001"]})", 304},
    };
    for (const auto& c : cases) {
        auto gift = DialogViewLayer::create();
        ASSERT_TRUE(gift->setGift(JsonReader::parse(c.gift))) << c.gift;
        // Added directly instead of through show(), so dialogShowing stays unset and the boxes can
        // follow one another.
        running()->addChild(gift, DialogManager::kOverlayZ);
        advance(0.05f);
        const auto shot = shoot(c.name);
        // Taken off before the possible skip and before the next case, so that each picture holds
        // a single box.
        gift->removeFromParent();
        if (!shot) GTEST_SKIP() << "no GL context";
        EXPECT_EQ(pixelAt(*shot, {560, 188}), (engine::Color4{40, 150, 90, 255})) << c.name << ": the one button";
        // The first icon, 56 points square once scaled, where the layer's scaling about its middle puts it; nothing
        // where scaling about the row's lower-left corner would have, by the button.
        const engine::Color4 icon{220, 200, 60, 255};
        // With one entry the point is (430 + 153.6 + 40, 304.4), or (623.6, 304.4). It lies inside
        // the 56-point icon, away from the darker edge that the fixture draws round its pictures.
        EXPECT_EQ(pixelAt(*shot, {c.rowX + 153.6f + 40, 276.4f + 28}), icon) << c.name;
        EXPECT_NE(pixelAt(*shot, {c.rowX + 28, 190 + 28}), icon) << c.name;
    }
}

TEST_F(DialogViewLayerTest, AGiftOfTheWrongShapeIsDropped) {
    for (const char* gift :
         {R"({"gold":"20"})", R"({"matters":"100001"})", R"({"matters":[100001]})", R"({"matters":["999999"]})"}) {
        // The gifts fail in different ways: an amount given as a string, items that are not a
        // list, an item id given as a number, and an id without a table row. A fresh box for each
        // shows that a refused gift does not switch the type to one button, as an accepted one
        // does.
        auto box = DialogViewLayer::create();
        EXPECT_FALSE(box->setGift(JsonReader::parse(gift))) << gift;
        EXPECT_EQ(box->getType(), DialogViewLayer::TwoButtons) << gift << ": left as it was";
    }
}

}  // namespace
}  // namespace rpg::uitest
