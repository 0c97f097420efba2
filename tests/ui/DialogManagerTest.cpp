/*
 * Checks what the dialog manager makes of server words, rewards and battle openings, using the
 * real scene stack and game time stepped by hand. Short messages and reward summaries float as
 * plain layers on the running scene, some words open a box that waits for the player, and notable
 * rewards go to a panel that the scene owns. Tests call the manager, move time with advance() and
 * then look at the running scene, the session's data and the two probes that stand in for the
 * tutorial and the town. Layers are held by raw pointer, so a test must know that a layer is still
 * on the scene before reading it again.
 */
#include <gmock/gmock.h>

#include "DialogsFixture.h"
#include "engine/widgets/Sprite.h"
#include "ui/AnimatePacker.h"
#include "ui/BattleScene.h"
#include "ui/DialogViewLayer.h"
#include "ui/DropViewLayer.h"

namespace rpg::uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr engine::Color3 kCaptionColour{0, 211, 255};
// Equal to the step inside advance(), so advance(kFrame) runs exactly one frame.
constexpr float kFrame = 1.0f / 30;

// The finders search the running scene afresh on each call and keep nothing, so their results
// change when a scene is pushed or popped.
class DialogManagerTest : public DialogsTest {
protected:
    /// The floating layers on the running scene: plain layers at the overlay z.
    static std::vector<engine::Layer*> floating() {
        std::vector<engine::Layer*> found;
        // typeid matches engine::Layer itself, while a dynamic_cast would also count classes
        // derived from it; the z order then leaves out plain layers that serve other purposes.
        for (const auto& child : running()->getChildren()) {
            if (typeid(*child) == typeid(engine::Layer) && child->getZOrder() == DialogManager::kOverlayZ)
                found.push_back(static_cast<engine::Layer*>(child.get()));
        }
        return found;
    }

    /// A summary's lines as (caption, value, y), checking that each is laid out as a line is.
    static std::vector<std::tuple<std::string, std::string, float>> linesOf(const engine::Layer& summary) {
        std::vector<std::tuple<std::string, std::string, float>> lines;
        const auto labels = childrenOf<engine::Label>(summary);
        EXPECT_EQ(labels.size() % 2, 0u);
        // Labels come in pairs, the value first and its caption after it. Testing i + 1 keeps an
        // odd count, already reported above, from reading past the end.
        for (std::size_t i = 0; i + 1 < labels.size(); i += 2) {
            const engine::Label& value = *labels[i];
            const engine::Label& caption = *labels[i + 1];
            EXPECT_EQ(value.getPositionX(), 560);
            EXPECT_EQ(caption.getPositionX(), 416);
            EXPECT_EQ(value.getPositionY(), caption.getPositionY());
            EXPECT_EQ(value.getColor(), engine::kWhite);
            EXPECT_EQ(caption.getColor(), kCaptionColour);
            EXPECT_EQ(value.getFontSize(), 30);
            // The order is turned round here, so that the expected tables read as caption, then
            // value.
            lines.emplace_back(caption.getString(), value.getString(), value.getPositionY());
        }
        return lines;
    }

    /// The panel of the town, made and added as the town does it.
    DropViewLayer& panel() {
        auto made = dialogs().setLayer();
        EXPECT_TRUE(made);
        // The reference is taken before the move. From then on the scene owns the panel, and the
        // reference holds as long as the panel stays on that scene.
        DropViewLayer& kept = *made;
        running()->addChild(std::move(made));
        return kept;
    }

    // Null when no box shows, so tests that need one must check before reading it.
    static DialogViewLayer* shownBox() {
        const auto boxes = childrenOf<DialogViewLayer>(*running());
        return boxes.empty() ? nullptr : boxes.front();
    }
};

TEST_F(DialogManagerTest, AWordRisesBlackOnAWhiteEdgeAndIsGoneAfterOneAndAHalfSeconds) {
    dialogs().showWord("40300");
    auto layers = floating();
    ASSERT_EQ(layers.size(), 1u);
    const auto labels = childrenOf<engine::Label>(*layers[0]);
    ASSERT_EQ(labels.size(), 2u);
    // The white copy comes first and is drawn underneath, one point up and to the right of the
    // black one; that offset makes the edge.
    const std::pair<engine::Point, engine::Color3> expected[] = {{{513, 291}, engine::kWhite},
                                                                 {{512, 290}, engine::kBlack}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(labels[i]->getString(), "Well done");
        EXPECT_EQ(labels[i]->getFontSize(), 50);
        EXPECT_EQ(labels[i]->getAnchorPoint(), (engine::Point{0.5f, 0}));
        EXPECT_EQ(labels[i]->getPosition(), expected[i].first);
        EXPECT_EQ(labels[i]->getColor(), expected[i].second);
    }

    advance(kFrame);  // the frame in which the message first shows starts its clock
    advance(0.1f);
    EXPECT_LT(layers[0]->getOpacity(), 255) << "fading in";
    advance(0.4f);
    EXPECT_EQ(layers[0]->getOpacity(), 255);
    EXPECT_EQ(layers[0]->getPosition(), (engine::Point{0, 80})) << "risen 80 points after 0.5 s";
    advance(0.5f);
    EXPECT_EQ(layers[0]->getOpacity(), 255) << "held until 1 s";
    // This brings the time to 1.4 s. If the fade runs evenly from 1 s to 1.5 s, the opacity left
    // is 255 x 0.1 / 0.5 = 51, under the limit of 60.
    advance(0.4f);
    // Stops the test if the layer has already gone, since the next line reads it through the old
    // pointer.
    ASSERT_EQ(floating().size(), 1u);
    EXPECT_LT(layers[0]->getOpacity(), 60) << "nearly faded out at 1.4 s";
    advance(0.2f);
    EXPECT_THAT(floating(), IsEmpty());
}

TEST_F(DialogManagerTest, WordsInQuickSuccessionOverlapEachOnItsOwnClock) {
    dialogs().showNotice("first");
    advance(0.3f);
    dialogs().showNotice("second");
    ASSERT_EQ(floating().size(), 2u);
    // The first message is now 1.4 s old and the second 1.1 s. The next step makes them 1.6 s and
    // 1.3 s, so just one is left, and the last step takes the second to 1.6 s.
    advance(1.1f);
    EXPECT_EQ(floating().size(), 2u) << "at 1.4 s both show";
    advance(0.2f);
    ASSERT_EQ(floating().size(), 1u) << "the first is gone 1.5 s after it came";
    // One message gives its text twice, once for the white edge and once for the black copy.
    EXPECT_THAT(textsOf(*floating()[0]), ElementsAre("second", "second"));
    advance(0.3f);
    EXPECT_THAT(floating(), IsEmpty());
}

TEST_F(DialogManagerTest, ThreeServerWordsWaitForThePlayerInTheOneButtonBox) {
    // This word opens a box instead of floating. 41004 and 41008 below are met by the box already
    // on screen and add neither a second box nor a floating message.
    dialogs().showWord("41006");
    EXPECT_THAT(floating(), IsEmpty());
    DialogViewLayer* box = shownBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getType(), DialogViewLayer::OneButton);
    EXPECT_THAT(textsOf(*box), ElementsAre("You were logged out."));

    dialogs().showWord("41004");  // a box shows already: nothing at all
    dialogs().showWord("41008");
    EXPECT_EQ(childrenOf<DialogViewLayer>(*running()).size(), 1u);
    EXPECT_THAT(floating(), IsEmpty());

    dialogs().showWord("49999");  // no such row
    EXPECT_THAT(floating(), IsEmpty());
}

TEST_F(DialogManagerTest, TheSessionShowsTheServersMessagesThroughTheDialogs) {
    // Nothing here calls the dialogs directly: the fixture's constructor calls dialogs(), which
    // takes over the session's messages, and the answer is fed in as if it came from the server.
    dataManager().parserCallback(fake::answer(R"({"type":"getTower","msg":"41008"})"));
    ASSERT_NE(shownBox(), nullptr);
    EXPECT_THAT(textsOf(*shownBox()), ElementsAre("The server is closing."));

    dataManager().parserCallback(fake::answer(R"({"type":"getTower","notice":"40300"})"));
    // A notice floats even while a box is showing; the open box holds back a second box, not this.
    ASSERT_EQ(floating().size(), 1u);
    EXPECT_THAT(textsOf(*floating()[0]), ElementsAre("Well done", "Well done"));
}

TEST_F(DialogManagerTest, ASummaryPacksALineAMemberFromTheTop) {
    using Lines = std::vector<std::tuple<std::string, std::string, float>>;
    // Lines start at y 280 and go down 32 points each: 280, 248, 216. Their order is fixed and
    // does not follow the JSON, as "tie" comes first in the fifth reward but its line is last.
    // Amounts may be numbers or strings. An experience of "0" gives no line, while a "mu" of 0
    // does, and an item without a table row gives none.
    const std::pair<const char*, Lines> cases[] = {
        {R"({"oriexp":"0","silver":120,"gold":50})", {{"Silver", "120", 280}}},
        {R"({"physical":"5","gold":"7"})", {{"Stamina", "5", 280}, {"Gold", "7", 248}}},
        {R"({"power":9,"social":"3"})", {{"Power", "9", 280}, {"Social", "3", 248}}},
        {R"({"mu":0,"si":"4","tie":2})", {{"Wood", "0", 280}, {"Iron", "2", 248}}},
        {R"({"tie":1,"oriexp":"10","matter1":"600001"})",
         {{"Experience", "10", 280}, {"New item", "Hero Scroll", 248}, {"Iron", "1", 216}}},
        {R"({"matter1":"900007"})", {}},
        {R"({"matter1":"700001"})", {{"New item", "Master Scroll", 280}}},
    };
    for (const auto& [reward, lines] : cases) {
        dialogs().showDrop(JsonReader::parse(reward));
        const auto layers = floating();
        ASSERT_EQ(layers.size(), 1u) << reward << ": a summary floats even without a line";
        EXPECT_EQ(linesOf(*layers[0]), lines) << reward;
        // Longer than the 1.5 s a summary lasts, so each case starts with no layer left from the
        // one before.
        advance(1.6f);
        ASSERT_THAT(floating(), IsEmpty()) << reward;
    }
}

TEST_F(DialogManagerTest, AMemberOfTheWrongShapeShowsAndChangesNothing) {
    DropViewLayer& shown = panel();
    // One bad member stops the whole reward: a valid silver of "9" beside a "mu" of 1.5 gives no
    // summary at all. The checks after the loop show that the hero in the first row left no trace
    // either, in the panel or in the tutorial.
    for (const char* reward : {R"({"silver":[1],"hero":"41001"})", R"({"silver":"9","mu":1.5})",
                               R"({"silver":"9","hero":41001})", R"({"car":3101,"silver":"9"})", R"([1,2])"}) {
        dialogs().showDrop(JsonReader::parse(reward));
        EXPECT_THAT(floating(), IsEmpty()) << reward;
    }
    EXPECT_FALSE(shown.isVisible());
    EXPECT_EQ(tutorialProbe.step, Tutorial::kNoStep);
    EXPECT_EQ(dataManager().user->getCar(), "");
}

TEST_F(DialogManagerTest, RewardsOfNoteGoToThePanelTheLastOneStaying) {
    DropViewLayer& shown = panel();
    EXPECT_FALSE(shown.isVisible());
    EXPECT_EQ(shown.getPosition(), (engine::Point{10, 70}));

    // This item is shown in the panel rather than as a summary line, and it also starts a guide;
    // the probe records each startGuide() call in order.
    dialogs().showDrop(JsonReader::parse(R"({"matter1":"800001"})"));
    EXPECT_THAT(tutorialProbe.started, ElementsAre(700024));
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.getNameLabel()->getString(), "Iron Sword");

    dialogs().showDrop(JsonReader::parse(R"({"matter1":"100001","hero":"40001"})"));
    EXPECT_EQ(shown.getNameLabel()->getString(), "Wanderer") << "the hero over the item";
    EXPECT_EQ(shown.getType(), DropViewLayer::HeroScreen);

    // The step changes while `started` keeps its single entry, so it was set through
    // setCurrentStep() and not by starting a guide.
    dialogs().showDrop(JsonReader::parse(R"({"hero":"41001"})"));
    EXPECT_EQ(tutorialProbe.step, 700059) << "written, not drawn";
    EXPECT_THAT(tutorialProbe.started, ElementsAre(700024));
    EXPECT_EQ(shown.getNameLabel()->getString(), "Li Bai");

    // This skill goes to the town through moveSkillClip() and leaves the panel as the hero left
    // it; 5002 below is the one that reaches the panel.
    dialogs().showDrop(JsonReader::parse(R"({"skill":"5001"})"));
    EXPECT_EQ(townProbe.skillFlights, 1);
    EXPECT_EQ(shown.getNameLabel()->getString(), "Li Bai") << "the first skill flies in instead";
    dialogs().showDrop(JsonReader::parse(R"({"skill":"5002"})"));
    EXPECT_EQ(shown.getCaption()->getString(), "New skill");

    // Logging in again replaces the player, which is how the level changes. The same reward is
    // ignored at 18 and shown at 19, so the limit lies between them.
    login(18);
    dialogs().showDrop(JsonReader::parse(R"({"master":"1201"})"));
    EXPECT_EQ(shown.getCaption()->getString(), "New skill") << "no master at level 18";
    login(19);
    dialogs().showDrop(JsonReader::parse(R"({"master":"1201"})"));
    EXPECT_EQ(shown.getNameLabel()->getString(), "Old Monk");
    EXPECT_EQ(shown.getType(), DropViewLayer::MasterScreen);
}

TEST_F(DialogManagerTest, TheFirstMountRebuildsTheTownHeroAndOthersDoNothing) {
    // The fixture's player has no mount. 3102 must neither be stored nor reach the town, while
    // 3101 does both.
    dialogs().showDrop(JsonReader::parse(R"({"car":"3102"})"));
    EXPECT_EQ(dataManager().user->getCar(), "");
    EXPECT_EQ(townProbe.heroRebuilds, 0);
    dialogs().showDrop(JsonReader::parse(R"({"car":"3101"})"));
    EXPECT_EQ(dataManager().user->getCar(), "3101");
    EXPECT_EQ(townProbe.heroRebuilds, 1);
}

TEST_F(DialogManagerTest, WithoutAPanelTheLinesAndSideEffectsStillHappen) {
    // Four members take four routes: silver makes the single summary line, the item starts its
    // guide, the hero writes the tutorial step and the skill calls the town. The item and the hero
    // would also show in a panel, and its absence must not stop the rest.
    dialogs().showDrop(JsonReader::parse(R"({"silver":"5","matter1":"800001","hero":"41001","skill":"5001"})"));
    ASSERT_EQ(floating().size(), 1u);
    EXPECT_EQ(linesOf(*floating()[0]).size(), 1u);
    EXPECT_THAT(tutorialProbe.started, ElementsAre(700024));
    EXPECT_EQ(tutorialProbe.step, 700059);
    EXPECT_EQ(townProbe.skillFlights, 1);
}

TEST_F(DialogManagerTest, APanelGoesWithTheTownThatHeldIt) {
    {
        // This scene is never run, so the local variable is its only owner. Leaving the block
        // destroys it together with the panel, and getLayer() must then give null rather than the
        // old address.
        auto town = engine::Scene::create();
        town->addChild(dialogs().setLayer());
        EXPECT_NE(dialogs().getLayer(), nullptr);
    }
    EXPECT_EQ(dialogs().getLayer(), nullptr);
    dialogs().showDrop(JsonReader::parse(R"({"hero":"40001"})"));  // skipped, not a dangling panel
}

// Adds the opening's art: three frames in a sheet and an animation of 0.1 s a frame. The frame
// names in the XML must match those written into the sheet.
class BattleOpening : public DialogManagerTest {
protected:
    // Runs after the fixture's constructor, which sets canFight to true. Clearing it here lets the
    // tests see the opening set it again.
    void SetUp() override {
        std::vector<Frame> frames;
        for (int n = 1; n <= 3; ++n)
            frames.push_back({"pk_load (" + std::to_string(n) + ").png", 256, 144, {150, 30, 30, 255}});
        art.writeSheet("ui/pk_load.plist", frames);
        art.write("ui/pk_load.xml",
                  "<animations><plist>pk_load.plist</plist><animation><name>pk_eff</name><delay>0.1</delay>"
                  "<spriteFrame>pk_load (1).png</spriteFrame><spriteFrame>pk_load (2).png</spriteFrame>"
                  "<spriteFrame>pk_load (3).png</spriteFrame></animation></animations>");
        dataManager().canFight = false;  // as the screen that sent the battle request left it
    }

    // Tells the opening from a floating word by the sprite in its layer; null when no floating
    // layer holds one.
    static engine::Sprite* openingSprite() {
        for (auto* layer : floating())
            if (auto sprites = childrenOf<engine::Sprite>(*layer); !sprites.empty()) return sprites.front();
        return nullptr;
    }
};

TEST_F(BattleOpening, PlaysForSixTenthsOfASecondThenPushesTheBattle) {
    auto battle = std::make_shared<BattleScene>();
    dialogs().showPk(battle);
    engine::Sprite* sprite = openingSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getScale(), 2);
    EXPECT_EQ(sprite->getPosition(), (engine::Point{0, 0}));

    // At 0.15 s the second of the three 0.1 s frames is due.
    advance(0.15f);
    EXPECT_EQ(sprite->getDisplayFrame(), engine::SpriteFrameCache::instance().spriteFrameByName("pk_load (2).png"))
        << "the opening's animation plays";
    // The two waits around this check put the time at 0.55 s and then 0.65 s, one on each side of
    // the 0.6 s at which the battle is pushed.
    advance(0.4f);
    EXPECT_EQ(running()->getTag(), engine::Node::kNoTag) << "not yet at 0.55 s";
    EXPECT_FALSE(dataManager().canFight);

    advance(0.1f);
    EXPECT_EQ(running(), battle.get());
    EXPECT_EQ(engine::Director::instance().sceneCount(), 2);
    // The flag comes back when the battle is pushed, so the player may ask for another one
    // afterwards.
    EXPECT_TRUE(dataManager().canFight);
    engine::Director::instance().popScene();
    // A frame has to run after the pop before the scene beneath is the running one, and floating()
    // looks only at that one.
    advance(0.05f);
    EXPECT_THAT(floating(), IsEmpty()) << "the opening took its layer away";
}

TEST_F(BattleOpening, ASecondBattleIsNeverPushedOverARunningOne) {
    auto first = std::make_shared<BattleScene>();
    // The first battle becomes the only scene, so the second opening plays on top of it.
    start(first);
    // A weak pointer watches the second battle without keeping it alive. The inner block gives
    // away the sole strong reference, so what happens to the battle depends on the opening alone.
    std::weak_ptr<BattleScene> second;
    {
        auto made = std::make_shared<BattleScene>();
        second = made;
        dialogs().showPk(std::move(made));
    }
    EXPECT_FALSE(second.expired()) << "the opening owns the battle while it plays";
    advance(0.7f);
    EXPECT_EQ(running(), first.get());
    EXPECT_EQ(engine::Director::instance().sceneCount(), 1);
    // Fighting is allowed again even though nothing was pushed; otherwise the dropped battle would
    // leave the player unable to start another.
    EXPECT_TRUE(dataManager().canFight);
    EXPECT_TRUE(second.expired()) << "the unshown battle is let go";
}

TEST_F(BattleOpening, WithoutItsArtTheBattleStillStartsOnTime) {
    // Only the animation's description goes; the sheet stays. The push must therefore be timed
    // separately from the animation.
    std::filesystem::remove(art.root() + "ui/pk_load.xml");
    auto battle = std::make_shared<BattleScene>();
    dialogs().showPk(battle);
    advance(0.65f);
    EXPECT_EQ(running(), battle.get());
}

}  // namespace
}  // namespace rpg::uitest
