/*
 * Checks the panel that announces a gained reward: what it shows for a matter, skill, hero or
 * master, and which screen its look button leads to. The fixture's constructor hands the panel to
 * the running scene and keeps a bare pointer, so tests give it ids directly but press it through
 * taps at screen coordinates. After a tap, the askedFor helpers check which screen came up and
 * close it, which brings the panel's scene back for the next tap.
 */
#include <gmock/gmock.h>

#include "DialogsFixture.h"
#include "engine/scene/Director.h"
#include "engine/widgets/Sprite.h"
#include "growth/MasterPopupScene.h"
#include "heroes/HeroPopupScene.h"
#include "ui/DialogViewLayer.h"
#include "ui/DropViewLayer.h"
#include "ui/MiniInfoLayer.h"
#include "ui/SysMsgLayer.h"

namespace rpg::uitest {
namespace {

using ::testing::SizeIs;

class DropViewLayerTest : public DialogsTest {
protected:
    DropViewLayerTest() {
        auto made = dialogs().setLayer();
        // Read before the move below gives the reference away; from then on the scene keeps the
        // panel alive.
        panel = made.get();
        running()->addChild(std::move(made));
    }

    /// The look button's middle: the panel at (10, 70), the button at (100, 3) in it, 96 x 44.
    static constexpr engine::Point kLook{10 + 100 + 48, 70 + 3 + 22};

    /// What the panel's icon was loaded from, as the texture cache holds it.
    std::string iconShown() const {
        // Exactly one sprite may hang in the holder. None or several give "", so an icon left
        // behind by an earlier reward fails the comparison, while "?" means one sprite whose
        // picture is not in the list below.
        const auto icons = childrenOf<engine::Sprite>(*panel->getIconHolder());
        if (icons.size() != 1) return "";
        for (const char* path : {"matter/i800001.png", "skill/s5002.png", "npc/icon/h41001.png", "npc/icon/m1201.png",
                                 "npc/icon/40001.png"}) {
            const auto texture = engine::TextureCache::instance().find(art.root() + path);
            // The texture is tested first because a path that was never loaded finds nothing, and
            // nothing must not count as a match.
            if (texture && icons[0]->getDisplayFrame() && icons[0]->getDisplayFrame()->texture == texture) return path;
        }
        return "?";
    }

    /// Whether the look button asked for the screen T: it was pushed, and is closed again here so that the panel
    /// beneath takes the next tap, or the screen said that it could not be made.
    template <class T>
    static bool askedFor(const fake::CapturedLog& log, std::string_view name) {
        auto& director = engine::Director::instance();
        // A push or pop only waits until it is applied, so without this call the scene under the
        // panel would still be the running one.
        director.applyPendingSwitch();
        if (dynamic_cast<T*>(director.getRunningScene()) == nullptr) return log.contains(name);
        director.popScene();
        director.applyPendingSwitch();
        return true;
    }
    static bool askedForHeroes(const fake::CapturedLog& log) { return askedFor<HeroPopupScene>(log, "HeroPopupScene"); }
    static bool askedForMasters(const fake::CapturedLog& log) {
        return askedFor<MasterPopupScene>(log, "MasterPopupScene");
    }

    DropViewLayer* panel = nullptr;
};

TEST_F(DropViewLayerTest, EachKindOfRewardShowsItsIconNameAndCaption) {
    struct Case {
        void (*add)(DropViewLayer&, std::string_view);
        const char* id;
        const char* icon;
        const char* name;
        const char* caption;
        DropViewLayer::Opens opens;
    };
    const Case cases[] = {
        {[](DropViewLayer& p, std::string_view id) { p.addMatter(id); }, "800001", "matter/i800001.png", "Iron Sword",
         "New item", DropViewLayer::HeroScreen},
        {[](DropViewLayer& p, std::string_view id) { p.addSkill(id); }, "5002", "skill/s5002.png", "Wind Palm",
         "New skill", DropViewLayer::HeroScreen},
        {[](DropViewLayer& p, std::string_view id) { p.addHero(id); }, "41001", "npc/icon/h41001.png", "Li Bai",
         "New hero", DropViewLayer::HeroScreen},
        {[](DropViewLayer& p, std::string_view id) { p.addMaster(id); }, "1201", "npc/icon/m1201.png", "Old Monk",
         "New master", DropViewLayer::MasterScreen},
        // An item whose picture is missing shows the default icon.
        {[](DropViewLayer& p, std::string_view id) { p.addMatter(id); }, "100002", "npc/icon/40001.png", "Silk Robe",
         "New item", DropViewLayer::HeroScreen},
    };
    // The cases share one panel with no reset between them, so each also proves that the reward
    // before it is fully replaced: the robe after Old Monk has to turn the type back from
    // MasterScreen to HeroScreen.
    for (const auto& c : cases) {
        c.add(*panel, c.id);
        EXPECT_TRUE(panel->isVisible()) << c.id;
        EXPECT_EQ(iconShown(), c.icon) << c.id;
        EXPECT_EQ(panel->getNameLabel()->getString(), c.name);
        EXPECT_EQ(panel->getCaption()->getString(), c.caption);
        EXPECT_EQ(panel->getType(), c.opens);
    }
    EXPECT_EQ(panel->getCaption()->getPosition(), (engine::Point{12, 96}));
    EXPECT_EQ(panel->getNameLabel()->getPosition(), (engine::Point{92, 55}));
    EXPECT_EQ(panel->getIconHolder()->getPosition(), (engine::Point{10, 10}));
}

TEST_F(DropViewLayerTest, AnUnknownIdLeavesThePanelAsItWas) {
    panel->addMaster("1201");
    // Neither id is found, and name, type and icon must all stay the master's; a half-made change
    // could show one reward and open the screen of another.
    panel->addHero("99999");
    panel->addSkill("1");
    EXPECT_EQ(panel->getNameLabel()->getString(), "Old Monk");
    EXPECT_EQ(panel->getType(), DropViewLayer::MasterScreen);
    EXPECT_EQ(iconShown(), "npc/icon/m1201.png");
}

TEST_F(DropViewLayerTest, TheLookButtonOpensTheScreenOfTheLastReward) {
    fake::CapturedLog log;
    panel->addSkill("5002");
    panel->addMaster("1201");
    tap(kLook);
    EXPECT_TRUE(askedForMasters(log));
    // The call above has already closed the masters screen, so this one finds the panel's own
    // scene running and falls back to the log.
    EXPECT_FALSE(askedForHeroes(log));
    EXPECT_FALSE(panel->isVisible());

    panel->addHero("40001");
    tap(kLook);
    EXPECT_TRUE(askedForHeroes(log));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(tutorialProbe.played, 0);
}

TEST_F(DropViewLayerTest, TheLookButtonCarriesItsTwoTutorialStepsAndWaitsOutAnyOther) {
    fake::CapturedLog log;
    dataManager().guiding = true;
    tutorialProbe.step = 700030;
    panel->addMatter("800001");
    tap(kLook);
    EXPECT_TRUE(panel->isVisible()) << "another step holds the player's input";
    EXPECT_FALSE(askedForHeroes(log));

    // Only the step differs from the first tap. The panel is still up with the same reward, so it
    // is the step number that lets this tap through.
    tutorialProbe.step = 700024;
    tap(kLook);
    EXPECT_EQ(tutorialProbe.played, 1);
    EXPECT_TRUE(askedForHeroes(log));
    EXPECT_FALSE(panel->isVisible());
    // The step it moved on to is the heroes screen's to draw, and that screen opened: the hold stays for it.
    EXPECT_TRUE(dataManager().guiding);

    // Back to the step that held the heroes tap, with guiding still on: for a master the same step
    // does not block.
    tutorialProbe.step = 700030;
    panel->addMaster("1201");
    tap(kLook);
    EXPECT_FALSE(panel->isVisible()) << "the masters open whatever the tutorial says";
    EXPECT_TRUE(askedForMasters(log));
}

TEST_F(DropViewLayerTest, TheBackKeyOfATownWithManyKeyLayersOpensOneQuitBox) {
    auto bar = MiniInfoLayer::create();
    ASSERT_TRUE(bar);
    running()->addChild(std::move(bar));
    // The panel starts hidden but is still a child of the scene next to the bar, and one key press
    // must not give a box for each layer.
    ASSERT_FALSE(panel->isVisible());
    engine::handleBackKey();
    const auto boxes = childrenOf<DialogViewLayer>(*running());
    ASSERT_THAT(boxes, SizeIs(1));
    EXPECT_EQ(boxes[0]->getType(), DialogViewLayer::Quit);
    engine::handleBackKey();
    EXPECT_THAT(childrenOf<DialogViewLayer>(*running()), SizeIs(1));
}

TEST_F(DropViewLayerTest, AShotOfTheTownsPanelNoticeBoardAndRewardSummary) {
    dataManager().msgs = {{"Feast", "Tonight in the square, wine for every hero."}, {"Duel", "Sunday at noon."}};
    auto board = SysMsgLayer::create();
    board->setPosition(SysMsgLayer::kPlace);
    running()->addChild(std::move(board));
    dialogs().showDrop(JsonReader::parse(R"({"oriexp":"120","silver":300,"matter1":"800001","mu":4})"));
    advance(0.6f);
    const auto shot = shoot("town-panel-board-summary");
    if (!shot) GTEST_SKIP() << "no GL context";
    // This is kLook again: 10 + 100 + 48 = 158 and 70 + 3 + 22 = 95. A layer drawn over the button
    // would change the colour here.
    EXPECT_EQ(pixelAt(*shot, {158, 95}), (engine::Color4{50, 70, 160, 255})) << "the panel's look button";
    EXPECT_EQ(pixelAt(*shot, {230, 100}), (engine::Color4{30, 40, 80, 255})) << "the board's bottom band";
}

}  // namespace
}  // namespace rpg::uitest
