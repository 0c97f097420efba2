/*
 * Plays story rows in the story view and checks which row is on show, what the town was told and
 * which requests went out. startGuide puts a row on show and lists its id, a tap or an arrival at
 * the right NPC moves on to the row's next, and a talk that ends in a play or a battle sends a
 * request. The end of a plain talk can uncover the row beneath. Answers are delivered by hand
 * through the director, and the pauses between taps and battles pass only when a test plays them.
 */
#include <gmock/gmock.h>

#include "GuideFixture.h"
#include "core/Screen.h"
#include "engine/actions/Animate.h"
#include "ui/GuideView.h"
#include "ui/NpcTalkLayer.h"

namespace rpg::guidetest {
namespace {

using engine::Point;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;

// Story step 1 sends the player to NPC 4001 in this area for a talk that ends in a play; step 2 to NPC 4002 in the
// next area for a battle; step 3 opens with a caption; step 4 with a row that is shown only once.
constexpr const char* kStory =
    "note^id^target^guide\n"
    "s^1^4001^500001\n"
    "s^2^4002^500010\n"
    "s^3^4001^500020\n"
    "s^4^4001^600001\n";
constexpr const char* kTargets =
    "note^id^x^ui\n"
    "t^4001^640^10001\n"
    "t^4002^300^10002\n";
// In these rows direction names the speaker, where 1 stands for the player, and content holds the
// words. In a mark row content picks the icon instead: 0 asks, 1 gives notice, 2 announces a
// fight. The in column of 500004 is an NPC to bring in. A last row with play or fight at 1 sends
// that request.
constexpr const char* kGuide =
    "note^id^type^icon^in^next^direction^content^play^fight\n"
    "mark^500001^2^0^0^500002^0^0^0^0\n"
    "talk^500002^1^42001^0^500003^Elder Mo^Bandits raid our ford.^0^0\n"
    "talk^500003^1^0^0^500004^1^I will help.^0^0\n"
    "talk^500004^1^42001^4002^0^Elder Mo^Take this blade.^1^0\n"
    "mark^500010^2^0^0^500011^0^2^0^0\n"
    "talk^500011^1^0^0^0^Bandit^You will not pass!^0^1\n"
    "cap^500020^3^0^0^500021^0^Three days later^0^0\n"
    "talk^500021^1^42001^0^0^Elder Mo^You are back.^0^0\n"
    "talk^600001^1^42001^0^0^Elder Mo^Once only.^0^0\n"
    "mark^500030^2^0^0^0^0^1^0^0\n"
    "tutorial^700071^7^0^71^0^Elder Mo^Tap to begin.^0^0\n";

constexpr const char* kPlayBody = "type=StoryService.playStory&value=7001,1&sid=S7";
constexpr const char* kFightBody = "type=StoryService.fightStory&value=7001,4002&sid=S7";

/// Stands in for the town scene: it hides the battle hint at the start of every answer, as the town does.
class TownScreen : public Screen {
protected:
    void responseArrived(const engine::HttpResponse& /*response*/) override {
        // Looked up at each answer, because some tests replace the view.
        if (GuideView* view = GuideView::getInstance()) view->hideBattleHint();
    }
};

class GuideViewTest : public GuideTest {
protected:
    void SetUp() override {
        GuideTest::SetUp();
        load(Table::Story, kStory);
        load(Table::Target, kTargets);
        load(Table::Guide, kGuide);
        load(Table::Npc, "note^id^iconId\nn^1001^42011\n");
        load(Table::Text, "note^id^content\nt^40025^Tap to go on\n");
        // Model 1001 is looked up in the NPC row above, which gives the player's portrait, 42011.
        logIn("Lin", "1001", "1");

        // Takes the place of the base fixture's scene, so that answers run through TownScreen's
        // handler. The view is added to it further down.
        scene = std::make_shared<TownScreen>();
        show(scene);
        scene->addChild(town.map);
        view = GuideView::create();
        ASSERT_TRUE(view);
        GuideView::setInstance(view);
        scene->addChild(view);
    }

    // Writes the story step on the user only, so a test starts a row or calls playGuide itself
    // afterwards.
    void story(const std::string& id) { dataManager().user->setStory(id); }
    // The row on show is the last of the shown ids; empty text means that there is none.
    std::string shown() const { return view->getShownIds().empty() ? "" : view->getShownIds().back(); }
    /// An answer reaches the town, as the engine hands it over.
    static void answer(const std::string& data, const std::string& request) {
        director().deliverResponse(fake::answer(data, request));
    }
    // Holds the requests of the whole test, so later expectations repeat the earlier bodies.
    std::vector<std::string> sent() const { return http.bodies(); }
    /// A tap once the last one's quiet time is over.
    void laterTap() {
        // Playing the quiet time also moves running animations on by as much.
        play(GuideView::kTouchDebounceSeconds);
        tap(600, 100);
    }

    fake::ShownMessages messages;
    // This reference keeps the view alive after removeFromParent, until a test assigns a new one.
    engine::Ref<GuideView> view;
};

TEST_F(GuideViewTest, ALineOfTalkShowsItsSpeakerAndSlidesTheFrameIn) {
    const struct {
        const char* row;
        const char* name;
        const char* portrait;
    } cases[] = {
        {"500002", "Elder Mo", "npc/big/42001.png"},
        {"500003", "Lin", "npc/big/42011.png"},  // the player speaks, with the icon of the player's model
    };
    EXPECT_FALSE(view->framesIn());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        view->startGuide(c.row);
        EXPECT_EQ(town.locks.back(), std::make_pair(true, true)) << "the town is locked, its display hidden";
        EXPECT_EQ(view->getNameLabel()->getString(), c.name);
        EXPECT_EQ(view->getTextLabel()->getString(), view->getCurrentRow().text("content"));
        const auto& portraits = view->getPortraitLayer()->getChildren();
        ASSERT_EQ(portraits.size(), 1u);
        const auto* portrait = dynamic_cast<const engine::Sprite*>(portraits[0].get());
        ASSERT_TRUE(portrait && portrait->getDisplayFrame());
        EXPECT_THAT(portrait->getDisplayFrame()->texture->source(), EndsWith(c.portrait));
        EXPECT_EQ(portrait->getPosition(), (Point{0, 0}));
    }
    play(0.4f);
    EXPECT_TRUE(view->framesIn());
    EXPECT_EQ(view->getTextLabel()->getParent()->getPosition(), (Point{0, 0}));
    EXPECT_EQ(view->getTextLabel()->getPosition(), (Point{450, 104}));
}

TEST_F(GuideViewTest, TapsWalkThroughTheTalkAndItsLastLineReportsThePlayOnce) {
    view->startGuide("500002");
    // Each tap follows the row's next: 500002 leads to 500003, then to 500004. No time passes
    // before the two taps below, so both fall in the quiet time begun here.
    tap(600, 100);
    EXPECT_EQ(view->getCurrentRow().text("id"), "500003");
    tap(600, 100);
    tap(600, 100);
    EXPECT_EQ(view->getCurrentRow().text("id"), "500003") << "taps within 0.3 s count once";

    laterTap();
    EXPECT_EQ(view->getCurrentRow().text("id"), "500004");
    EXPECT_THAT(town.arrivals, ElementsAre("4002")) << "the row brings its NPC in";
    EXPECT_THAT(sent(), IsEmpty());

    laterTap();
    EXPECT_THAT(sent(), ElementsAre(kPlayBody));
    EXPECT_EQ(town.locks.back(), std::make_pair(false, true));
    play(0.25f);
    EXPECT_FALSE(view->framesIn());

    // Nothing is on show any more: taps on the town send nothing again.
    laterTap();
    laterTap();
    EXPECT_THAT(sent(), ElementsAre(kPlayBody));

    // The answer moves the story on; the town sets the flag and goes on to the new step's marker.
    story("2");
    view->setContinue(true);
    view->playGuide();
    EXPECT_EQ(shown(), "500010");
    EXPECT_THAT(town.walks, ElementsAre("4002"));
    EXPECT_FALSE(view->getContinue());
}

TEST_F(GuideViewTest, TheMarkerStandsOverTheTargetWhileThePlayerIsInItsArea) {
    for (int i = 0; i < 3; ++i) town.map->addChild(engine::Node::create(), i * 10);

    const struct {
        const char* story;
        const char* row;
        const char* icon;
        // The icon stands 36 left of the target's x: 640 gives 604, 300 gives 264.
        float x;
        bool here;
    } cases[] = {
        {"1", "500001", "icon_ask.png", 604, true},
        {"1", "500030", "icon_notice.png", 604, true},
        {"2", "500010", "icon_fight.png", 264, false},  // NPC 4002 stands in the next area
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        story(c.story);
        view->startGuide(c.row);
        EXPECT_EQ(town.locks.back(), std::make_pair(false, true));
        engine::Node* marker = view->getMarker();
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->getParent(), town.map.get());
        // The old marker leaves before the count is taken. Three children give 3 - 1 = 2 in each
        // case; counting an old marker too would give 3.
        EXPECT_EQ(marker->getZOrder(), 2) << "one below the map's count of children before it";
        EXPECT_EQ(framesOf(*marker), std::vector<std::string>{c.icon});
        EXPECT_EQ(marker->getChildren()[0]->getPosition(), (Point{c.x, 325}));
        EXPECT_EQ(marker->isVisible(), c.here);
        EXPECT_EQ(marker->numberOfRunningActions(), c.here ? 1 : 0);
    }
    EXPECT_EQ(town.map->getChildren().size(), 4u) << "each marker takes the last one's place";

    // Bouncing by 16 here; entering the NPC's area shows it bouncing by 30, and leaving hides it.
    engine::Node* marker = view->getMarker();
    // Story step 2 points at NPC 4002, whose row in the target table names area 10002.
    view->switchSence("10002");
    EXPECT_TRUE(marker->isVisible());
    director().step(0);
    frames(8);
    EXPECT_NEAR(marker->getPositionY(), 30, 0.5);
    view->switchSence("10001");
    EXPECT_FALSE(marker->isVisible());
    EXPECT_EQ(marker->numberOfRunningActions(), 0);
}

TEST_F(GuideViewTest, ReachingAnNpcGoesOnOnlyAtTheStoryTarget) {
    view->startGuide("500001");
    engine::Node* marker = view->getMarker();
    // In story step 1 the target is 4001, so reaching 4002 changes nothing: same row, same marker
    // node.
    EXPECT_EQ(view->checkGuide("4002"), GuideView::kNotTarget);
    EXPECT_EQ(shown(), "500001");
    EXPECT_EQ(view->getMarker(), marker);

    EXPECT_EQ(view->checkGuide("4001"), GuideView::kTalking);
    EXPECT_EQ(shown(), "500002");
    // The talk takes the marker row's place in the list instead of lying on top of it.
    EXPECT_EQ(view->getShownIds().size(), 1u);
    EXPECT_EQ(view->getMarker(), nullptr);
    EXPECT_EQ(town.map->getChildren().size(), 0u) << "the marker has left the map";
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(GuideViewTest, AStoryBattleIsAskedForOnceAndCanBeTriedAgainAfterARefusal) {
    story("2");
    view->startGuide("500011");
    tap(600, 100);  // the bandit's line ends in the battle
    ASSERT_THAT(sent(), ElementsAre(kFightBody));
    // The flag stays down while the request is out, which keeps a second one back; a refusal or a
    // failure raises it again.
    EXPECT_FALSE(dataManager().canFight);
    EXPECT_EQ(town.locks.back(), std::make_pair(false, true));

    // Arriving again while that request is out asks for nothing and shows no hint.
    EXPECT_EQ(view->checkGuide("4002"), GuideView::kBattle);
    EXPECT_FALSE(view->isBattleHintShown());
    EXPECT_THAT(sent(), ElementsAre(kFightBody));

    // The server refuses; the battle may be asked for again.
    answer(R"({"msg":"40301"})", kFightBody);
    EXPECT_THAT(messages.words, ElementsAre("40301"));
    EXPECT_TRUE(dataManager().canFight);

    // The refusal has raised the flag, but an arrival asks again only when the wait since the last
    // request has run out too.
    play(GuideView::kBattleWaitSeconds);
    EXPECT_EQ(view->checkGuide("4002"), GuideView::kBattle);
    EXPECT_THAT(sent(), ElementsAre(kFightBody, kFightBody));
    EXPECT_TRUE(view->isBattleHintShown());
    EXPECT_EQ(view->getCurrentRow().text("id"), "500011") << "the row waits for its battle";

    // Within the second, and while the hint shows, arrivals ask for nothing.
    EXPECT_EQ(view->checkGuide("4002"), GuideView::kBattle);
    // With the wait over, the hint on show still holds the request back.
    play(GuideView::kBattleWaitSeconds);
    EXPECT_EQ(view->checkGuide("4002"), GuideView::kBattle);
    EXPECT_EQ(sent().size(), 2u);

    // No answer at all: the hint goes with the failure, and the next arrival tries again.
    director().deliverResponse(fake::failure(kFightBody));
    EXPECT_FALSE(view->isBattleHintShown());
    EXPECT_TRUE(dataManager().canFight);
    // The wait ran out above already, so this arrival may ask at once.
    EXPECT_EQ(view->checkGuide("4002"), GuideView::kBattle);
    EXPECT_EQ(sent().size(), 3u);
}

TEST_F(GuideViewTest, ACaptionIgnoresTapsAndEndsByItself) {
    story("3");
    view->startGuide("500020");
    // A reference to the layer's own list, not a copy. The pointers taken from it are good only
    // until the row ends and the layer is emptied.
    const auto& effects = view->getEffectsLayer()->getChildren();
    ASSERT_EQ(effects.size(), 2u);
    const auto* backdrop = dynamic_cast<const engine::Sprite*>(effects[0].get());
    ASSERT_TRUE(backdrop && backdrop->getDisplayFrame());
    EXPECT_THAT(backdrop->getDisplayFrame()->texture->source(), EndsWith("ui/black_bg.jpg"));
    const auto* caption = dynamic_cast<const engine::Label*>(effects[1].get());
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->getString(), "Three days later");
    EXPECT_EQ(caption->getPosition(), (Point{512, 330}));
    EXPECT_EQ(caption->getAnchorPoint(), (Point{0.5f, 0.5f}));
    EXPECT_EQ(caption->getColor(), (engine::Color3{255, 210, 40}));

    tap(600, 100);
    EXPECT_EQ(shown(), "500020");
    play(1.0f);
    EXPECT_EQ(caption->getOpacity(), 255);
    play(0.7f);
    EXPECT_EQ(shown(), "500020");
    // 1.0 + 0.7 = 1.7 s still shows the caption; 1.9 s lies past its 1.8 s.
    play(0.2f);
    EXPECT_EQ(shown(), "500021") << "1.8 s in all";
    EXPECT_THAT(view->getEffectsLayer()->getChildren(), IsEmpty());
}

TEST_F(GuideViewTest, TheEndOfATalkLeadsToTheNewTaskOrBackToTheRowBeneath) {
    struct Case {
        const char* what;
        // Started in order, so the last is on show and the one before it lies beneath in the list
        // of shown ids. In the second case the tap ends 500021 and uncovers 500001.
        std::vector<std::string> rows;  // shown one after another
        bool storyMoved;
        const char* after;  // the row on show afterwards
        std::size_t walks;
        bool unlocks;
    };
    const Case cases[] = {
        {"the story moved on: its new task", {"500021"}, true, "500001", 1, true},
        {"the row beneath comes back", {"500001", "500021"}, false, "500001", 1, true},
        {"a row shown once does not come back", {"600001", "500021"}, false, "", 0, false},
        {"nothing beneath: the town is let go", {"500021"}, false, "", 0, true},
    };
    view->removeFromParent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new view starts with no shown rows, so no case leans on rows that another one left.
        view = GuideView::create();
        GuideView::setInstance(view);
        scene->addChild(view);
        town.walks.clear();
        for (const auto& row : c.rows) view->startGuide(row);
        view->setContinue(c.storyMoved);
        // Starting the rows has already locked or unlocked the town. Only what the tap does may
        // count, as the third case expects no unlocking.
        town.locks.clear();

        laterTap();
        EXPECT_EQ(shown(), c.after);
        EXPECT_EQ(town.walks.size(), c.walks);
        EXPECT_EQ(!town.locks.empty() && town.locks.back() == std::make_pair(false, true), c.unlocks);
        EXPECT_FALSE(view->getContinue());
        view->removeFromParent();
    }
}

TEST_F(GuideViewTest, AfterARowShownOnceTheNextTapLetsTheTownGo) {
    view->startGuide("600001");
    view->startGuide("500021");
    // Ends 500021 and drops 600001 beneath it without showing it again; the town stays locked
    // until one more tap.
    laterTap();
    EXPECT_THAT(view->getShownIds(), IsEmpty());
    town.locks.clear();
    laterTap();
    EXPECT_THAT(town.locks, ElementsAre(std::make_pair(false, true)));
    play(0.25f);
    EXPECT_FALSE(view->framesIn());
}

TEST_F(GuideViewTest, TheFirstRowsOpenTheTutorialAndPointWithAHand) {
    // Written before the row starts, because starting 500001 is what reads the animation into the
    // cache.
    folder.write("ui/create_npc_eff.xml",
                 "<animations><animation><name>create_npc</name><delay>0.1</delay>"
                 "<spriteFrame>hand.png</spriteFrame></animation></animations>");
    view->startGuide("500001");
    EXPECT_TRUE(engine::AnimationCache::instance().contains("create_npc")) << "for the hero's entrance";
    EXPECT_EQ(guide().currentStep(), GuideManager::kOpeningTalk);
    ASSERT_EQ(guide().getLayer()->getParent(), scene.get());
    EXPECT_TRUE(dynamic_cast<NpcTalkLayer*>(guide().getLayer()->getChildren().at(0).get()));

    view->startGuide(std::string(GuideView::kHandRow));
    EXPECT_EQ(framesOf(*view->getEffectsLayer()), (std::vector<std::string>{"hand_shadow.png", "hand.png"}));
    EXPECT_EQ(view->getEffectsLayer()->getChildren()[1]->getPosition(), (Point{770, 226}));
}

TEST_F(GuideViewTest, ALostBattleShowsTheStepsFirstRowAgain) {
    story("2");
    view->startGuide("500010");
    EXPECT_EQ(view->checkGuide("4002"), GuideView::kTalking);
    ASSERT_EQ(shown(), "500011");
    // Goes back to the guide column of story step 2, 500010, which replaces the battle row rather
    // than lying on it.
    view->hideArrow();
    EXPECT_EQ(shown(), "500010");
    EXPECT_EQ(view->getShownIds().size(), 1u);
    EXPECT_TRUE(view->getMarker());
}

using rendertest::near;
using rendertest::pixel;

TEST_F(GuideViewTest, EachKindOfStoryRowOnScreen) {
    Camera camera;
    ASSERT_TRUE(camera.ready()) << "no offscreen GL context";
    // Made again, so that it draws with the painted frames.
    view->removeFromParent();
    view = GuideView::create();
    GuideView::setInstance(view);
    scene->addChild(view);

    view->startGuide("500002");
    play(0.4f);
    auto image = camera.shoot("story-talk");
    EXPECT_TRUE(near(pixel(image, 600, 20), {20, 20, 30, 255}, 40)) << "the lower band";
    EXPECT_TRUE(near(pixel(image, 20, 560), {20, 20, 30, 255}, 40)) << "the upper band";
    EXPECT_TRUE(near(pixel(image, 90, 120), {120, 170, 200, 255})) << "the portrait";

    view->startGuide("500030");
    // A mark row sends the bands out, and 0.25 s is enough for the slide.
    play(0.25f);
    image = camera.shoot("story-marker");
    EXPECT_TRUE(near(pixel(image, 20, 20), {70, 110, 80, 255})) << "the bands are out";

    story("3");
    view->startGuide("500020");
    play(0.8f);
    image = camera.shoot("story-caption");
    EXPECT_TRUE(near(pixel(image, 20, 20), {0, 0, 0, 255}));

    story("2");
    view->startGuide("500011");
    // The tap's own request shows no hint. It takes the refusal, the wait and a second arrival to
    // bring the hint on.
    tap(600, 100);
    answer(R"({"msg":"40301"})", kFightBody);
    play(GuideView::kBattleWaitSeconds);
    ASSERT_EQ(view->checkGuide("4002"), GuideView::kBattle);
    image = camera.shoot("story-battle-hint");
    EXPECT_TRUE(near(pixel(image, 500, 300), {200, 50, 40, 255}));
}

}  // namespace
}  // namespace rpg::guidetest
