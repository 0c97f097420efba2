/*
 * Drives the hero screen with taps, drags and raw touches, and checks the selection, the roster,
 * the requests sent and what the player's level shows or hides. The fixture starts the answering
 * server before each test body, and openWith queues the hero list and opens the screen. Later
 * answers must be queued before the action that asks for them. Tests that open the screen more
 * than once reset the director in between, which makes pointers into the old screen useless.
 */
#include <gmock/gmock.h>

#include "HeroFixture.h"
#include "engine/widgets/Sprite.h"
#include "ui/DialogViewLayer.h"

namespace rpg::herotest {
namespace {

using heroes::lineUpFrame;
using heroes::lineUpIcon;
using heroes::reserveIcon;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// A bare JSON member without braces or outer commas; infoAnswer puts the commas around it.
constexpr const char* kBooks = R"("book":{"b1000":"0","b2000":"0","b3000":"0","b4000":"0","b5000":"0","b6000":"0"})";

// Both arguments are JSON objects already joined by commas, and an empty string gives an empty
// list.
std::string infoAnswer(const std::string& heroes, const std::string& matters = "") {
    return R"({"type":"getHeroInfo","heros":[)" + heroes + "]," + kBooks + R"(,"skills":[],"matters":[)" + matters +
           "]}";
}

// Position 0 puts the hero in the reserve, while 1 and 2 are places in the line-up. The icon id
// repeats the mid.
std::string hero(const std::string& id, const std::string& mid, const std::string& position) {
    return R"({"id":")" + id + R"(","mid":")" + mid + R"(","iconId":")" + mid + R"(","level":"20","star":"1",)" +
           R"("position":")" + position + R"("})";
}

/// The hero screen against a server that answers what each test gives it, for a player of level 30.
class SettingLayerTest : public HeroTest {
protected:
    // Level 30 is only the start: a test may set another level on the user before it opens the
    // screen.
    SettingLayerTest() { serveAnswers(30); }

    HeroPopupScene* openWith(const std::string& info) {
        answers->answer("HeroService.getHeroInfo", {info});
        return openHeroes();
    }
    static std::string nameShown(const SettingLayer& layer) { return layer.labels().name->getString(); }
};

TEST_F(SettingLayerTest, WithoutALineUpTheFirstHeroIsSelectedAndWithoutHeroesNothingActs) {
    SettingLayer* layer = &layerOf(openWith(infoAnswer(hero("11", "41001", "0") + "," + hero("12", "41002", "0"))));
    EXPECT_EQ(layer->selectedId(), "11");
    ASSERT_NE(layer->selected(), nullptr);
    EXPECT_EQ(nameShown(*layer), layer->selected()->getName());
    EXPECT_EQ(layer->pointer()->getPosition(), (engine::Point{reserveIcon(0).x, 445}));

    // The layer pointer still refers to the old screen after the reset, so it must be assigned
    // again before it is used.
    engine::Director::instance().reset();
    layer = &layerOf(openWith(infoAnswer("")));
    EXPECT_EQ(layer->selected(), nullptr);
    EXPECT_EQ(nameShown(*layer), "");
    EXPECT_FALSE(layer->pointer()->isVisible());
    // The same taps and the same wait bring a star request through in
    // AnAnswerChangesTheHeroItsRequestNamed. Here nothing may go out, because no hero is selected.
    tap(*layer->buttons().better);
    advance(0.4f);
    tap(*layer->buttons().addStar);
    tap(*layer->buttons().remove);
    drag(lineUpIcon(1), lineUpFrame(2));
    answered();
    EXPECT_THAT(requestsOf("HeroService.addStar"), IsEmpty());
    EXPECT_THAT(requestsOf("HeroService.setHeroPosition"), IsEmpty());
    EXPECT_THAT(allOf<DialogViewLayer>(*shown<HeroPopupScene>()), IsEmpty());
}

TEST_F(SettingLayerTest, ASecondInfoAnswerReplacesTheLayerSoThatADragIsSentOnce) {
    HeroPopupScene* screen = openWith(infoAnswer(hero("11", "41001", "1") + "," + hero("12", "41002", "0")));
    // Covering the hero screen with an empty scene and uncovering it makes it enter again and ask
    // for its info a second time. Each step(0) lets the director carry out the scene change
    // without any time passing.
    engine::Director::instance().pushScene(engine::Scene::create());
    engine::Director::instance().step(0);
    engine::Director::instance().popScene();
    engine::Director::instance().step(0);
    answered();
    EXPECT_THAT(requestsOf("HeroService.getHeroInfo"), SizeIs(2));
    // If the first layer stayed beside the second, both would take the drag below and the position
    // would be sent twice.
    EXPECT_THAT(allOf<SettingLayer>(*screen), SizeIs(1));

    answers->answer("HeroService.setHeroPosition", {R"({"type":"setHeroPosition","content":[{"id":"12","pos":"2"}]})"});
    drag(reserveIcon(0), lineUpFrame(2));
    answered();
    EXPECT_THAT(requestsOf("HeroService.setHeroPosition"), SizeIs(1));
    // Hero 12 started in the reserve; its icon now stands at place 2, the place the answer names.
    EXPECT_EQ(iconAt(*screen->layer()->heroIcons(), "12"), lineUpIcon(2));
}

TEST_F(SettingLayerTest, ACancelledTouchEndsTheDrag) {
    HeroPopupScene* screen = openWith(infoAnswer(hero("11", "41001", "1") + "," + hero("12", "41002", "0")));
    using engine::TouchPhase;
    // Both touches carry the id 1, so the phases below belong to one finger going from the reserve
    // to the frame of place 2.
    const engine::WindowTouch down{1, reserveIcon(0).x, reserveIcon(0).y};
    const engine::WindowTouch there{1, lineUpFrame(2).x, lineUpFrame(2).y};
    engine::handleLogicalTouches(TouchPhase::Began, std::span(&down, 1));
    engine::handleLogicalTouches(TouchPhase::Moved, std::span(&there, 1));
    EXPECT_TRUE(screen->layer()->isDragging());
    engine::handleLogicalTouches(TouchPhase::Cancelled, std::span(&there, 1));
    EXPECT_FALSE(screen->layer()->isDragging());
    // The finger is over a frame where a finished drag would send a position, so an end that
    // follows a cancel must not count as a drop.
    engine::handleLogicalTouches(TouchPhase::Ended, std::span(&there, 1));
    answered();
    EXPECT_THAT(requestsOf("HeroService.setHeroPosition"), IsEmpty());
    // The drag copy is known by its opacity of 100, so no sprite of the layer may have that value.
    EXPECT_THAT(allOf<engine::Sprite>(*screen->layer()),
                ::testing::Each(::testing::Property(&engine::Node::getOpacity, ::testing::Ne(100))))
        << "no drag copy is left behind";
}

TEST_F(SettingLayerTest, AnAnswerChangesTheHeroItsRequestNamed) {
    HeroPopupScene* screen = openWith(infoAnswer(hero("11", "41001", "1") + "," + hero("12", "41002", "2")));
    SettingLayer& layer = *screen->layer();
    // Without "starexp" the star experience is 0; the answer belongs to hero 11, asked for before 12 was chosen.
    answers->answer("HeroService.addStar", {R"({"type":"addStar","star":3})"});
    // Set to 40 so that the fall to 0 can be seen; a value that was 0 from the start would prove
    // nothing.
    layer.roster()->hero("11")->setStarExp(40);
    tap(*layer.buttons().better);
    advance(0.4f);
    tap(*layer.buttons().addStar);
    // Hero 12 is chosen while the request for hero 11 is still open. An answer applied to the
    // current selection would raise the star of 12 instead.
    tap(lineUpIcon(2));
    answered();
    EXPECT_EQ(layer.selectedId(), "12");
    EXPECT_EQ(layer.roster()->hero("11")->getStar(), 3);
    EXPECT_EQ(layer.roster()->hero("11")->getStarExp(), 0);
    EXPECT_EQ(layer.roster()->hero("12")->getStar(), 1);

    // A position answer without "content" changes nothing; one whose "content" is not a list is dropped whole.
    answers->answer("HeroService.setHeroPosition",
                    {R"({"type":"setHeroPosition"})", R"({"type":"setHeroPosition","content":{"id":"12","pos":"0"}})"});
    // The two drags take the two queued answers in turn. The second can start from place 2 again
    // only because the first answer left the hero there.
    drag(lineUpIcon(2), reserveIcon(0));
    answered();
    drag(lineUpIcon(2), reserveIcon(0));
    answered();
    EXPECT_THAT(requestsOf("HeroService.setHeroPosition"), SizeIs(2));
    EXPECT_EQ(layer.roster()->hero("12")->getPosition(), "2");
    EXPECT_EQ(iconAt(*layer.heroIcons(), "12"), lineUpIcon(2));
}

TEST_F(SettingLayerTest, TheTutorialHoldsHeroTouchesButNotItemsOrSkills) {
    HeroPopupScene* screen = openWith(infoAnswer(hero("11", "41001", "1") + "," + hero("12", "41002", "2"),
                                                 R"({"id":"7","mid":"800001","hid":"11","position":"1"})"));
    SettingLayer& layer = *screen->layer();
    // The step alone is not enough: the guiding flag is set as well, and it stays on through both
    // halves of the test.
    guide().setCurrentStep(700030);
    dataManager().guiding = true;
    tap(lineUpIcon(2));
    EXPECT_EQ(layer.selectedId(), "11") << "held by another step";
    tap(heroes::equipmentSlot(1));
    EXPECT_EQ(layer.highlight()->getPosition(), heroes::equipmentSlot(1)) << "items are picked all the same";

    guide().setCurrentStep(700060);
    tap(lineUpIcon(2));
    EXPECT_EQ(layer.selectedId(), "12") << "the step that points at the hero";
    // The permitted tap also moves the tutorial on; the test asks only that the step has been
    // left, not which one follows.
    EXPECT_NE(guide().currentStep(), 700060);
}

}  // namespace
}  // namespace rpg::herotest

namespace rpg::herotest {
namespace {

// What one player level must show. The cases fill the members by position, so a new member in the
// middle would shift the values after it.
struct LevelCase {
    int level;
    bool morePanel;  // body, force and sword instead of the type caption and icon
    bool stars;      // the add-star button, the star bar and texts
    bool mount;      // the mount button works
    // True while the lock covers the slot, that is below level 20 for this one.
    bool lock1;
    // True while the third slot is closed; the cases check it at 25 and at 34, on either side of
    // its level.
    bool lock2;
    // The height of the remove button, which stands at 87 instead of 105 when the larger panel is
    // shown.
    float buttonsY;
};

// Most cases come in pairs around a limit: 19 and 20 for the first lock, 24 and 25 for the stars,
// 34 and 35 for the mount, 45 and 46 for the larger panel.
TEST_F(SettingLayerTest, ThePlayersLevelDecidesWhatThePanelShows) {
    // The third skill slot opens at the level of parameter row 819, 28 in the pack.
    const LevelCase cases[] = {
        {19, false, false, false, true, true, 105},  {20, false, false, false, false, true, 105},
        {24, false, false, false, false, true, 105}, {25, false, true, false, false, true, 105},
        {34, false, true, false, false, false, 105}, {35, false, true, true, false, false, 105},
        {45, false, true, true, false, false, 105},  {46, true, true, true, false, false, 87},
    };
    const std::string info = infoAnswer(hero("11", "41001", "1"));
    for (const auto& one : cases) {
        SCOPED_TRACE(one.level);
        // The level is set before the screen opens, and each case opens a new screen, so the layer
        // is built for that level.
        dataManager().user->setLevel(one.level);
        SettingLayer& layer = layerOf(openWith(info));
        EXPECT_EQ(layer.morePanel()->isVisible(), one.morePanel);
        EXPECT_EQ(layer.lessPanel()->isVisible(), !one.morePanel);
        EXPECT_EQ(allOf<engine::Sprite>(*layer.heroDecor()).size(), one.morePanel ? 1u : 2u) << "a star, and the type";
        EXPECT_EQ(layer.buttons().addStar->isVisible(), one.stars);
        // Below level 25 the star bar is not there at all, whereas the add-star button exists and
        // is only hidden.
        EXPECT_EQ(layer.starBar() != nullptr, one.stars);
        EXPECT_EQ(layer.buttons().mount->isEnabled(), one.mount);
        EXPECT_EQ(layer.buttons().lock1->isVisible(), one.lock1);
        EXPECT_EQ(layer.buttons().lock2->isVisible(), one.lock2);
        EXPECT_EQ(layer.buttons().remove->getPositionY(), one.buttonsY);
        engine::Director::instance().reset();
    }
}

TEST_F(SettingLayerTest, TheLocksTellWhenTheirSlotOpensAndTheMountButtonGivesWayToTheMountScreen) {
    // 35 is the lowest level in the cases above at which the mount button works.
    dataManager().user->setLevel(35);
    HeroPopupScene* screen = openWith(infoAnswer(hero("11", "41001", "1")));
    // Taken before the tap: an equal count afterwards shows that the new scene replaced the hero
    // screen and was not pushed on top of it.
    const int scenes = engine::Director::instance().sceneCount();
    tap(*screen->layer()->buttons().mount);
    engine::Director::instance().step(0);
    EXPECT_EQ(shown<HeroPopupScene>(), nullptr) << "the mount screen takes the hero screen's place";
    EXPECT_EQ(engine::Director::instance().sceneCount(), scenes);
    EXPECT_THAT(requestsOf("HeroService.getFight"), IsEmpty());

    engine::Director::instance().reset();
    // One level below the opening of the second slot, so its lock is still there to be tapped.
    dataManager().user->setLevel(19);
    screen = openWith(infoAnswer(hero("11", "41001", "1")));
    tap(*screen->layer()->buttons().lock1);
    EXPECT_THAT(textsOf(*screen), ::testing::Contains(text(41022)));
}

}  // namespace
}  // namespace rpg::herotest
