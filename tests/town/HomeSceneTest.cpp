/*
 * Drives the estate screen: the boat with its count of trips and its rest, the buildings that open
 * by level, the tutorial's hold on taps, and the way out. Some tests play against a test server
 * that keeps a player's state, others feed canned answers to reach exact values and malformed
 * shapes. Entering the estate asks for the boat's state, so the player or the canned answer has to
 * be in place before openHome(), and answered() has to run before the labels are read.
 */
#include <gmock/gmock.h>

#include "EstateFixture.h"
#include "town/HallNpcLayer.h"
#include "town/HallScene.h"
#include "town/HomeScene.h"
#include "ui/MiniInfoLayer.h"

namespace rpg::estatetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr engine::Color3 kRed{255, 0, 0};
constexpr engine::Color3 kWhite{255, 255, 255};

// The values are the indices passed to plaque() and hotspot(), so their order has to match the
// screen's. Gate and Masters also bound the loop over all buildings in the last test.
enum Building { Gate, Pavilion, Hotel, Hall, Stones, Tower, Masters };

class HomeSceneTest : public EstateTest {
protected:
    // Unlike the hall's helper, this does not deliver the answers: the caller runs answered() when
    // it wants the boat's state to arrive.
    HomeScene* openHome() {
        HomeScene* home = open<HomeScene>(ScreenId::Home);
        EXPECT_NE(home, nullptr);
        return home;
    }
};

TEST_F(HomeSceneTest, TheBoatGoesOutAsOftenAsTheVipRowAllowsAndRests) {
    serve(30);
    login([](server::Player& player) { player.vip = 2; });
    HomeScene* home = openHome();
    answered();
    // Parameter row 8100 + VIP 2 allows seven trips.
    EXPECT_EQ(home->countLabel()->getString(), "7/7");
    EXPECT_EQ(home->cooldownSeconds(), 0);

    // Both are copies taken before the trip. The size of the catch is not fixed by the test, so it
    // only checks that the player's silver and the bar have changed.
    const std::string silver = dataManager().user->getSilver();
    const std::string shownSilver = home->infoBar()->labels().silver->getString();
    tap(*home->boat());
    answered();
    EXPECT_EQ(home->countLabel()->getString(), "6/7");
    EXPECT_EQ(home->cooldownSeconds(), 1800);
    EXPECT_EQ(home->cooldownLabel()->getColor(), kRed) << "the full rest after a trip";
    EXPECT_NE(dataManager().user->getSilver(), silver) << "the catch is the player's";
    EXPECT_NE(home->infoBar()->labels().silver->getString(), shownSilver) << "and the bar shows it";

    advance(1.0f);
    // The label runs one tick behind: after the first second it shows the full 1800, and after the
    // next one second less.
    EXPECT_EQ(home->cooldownLabel()->getString(), "30m");
    advance(1.0f);
    EXPECT_EQ(home->cooldownLabel()->getString(), "29m59s");

    // Resting, the server refuses; the count stays.
    tap(*home->boat());
    answered();
    EXPECT_EQ(home->countLabel()->getString(), "6/7");

    // Back from a building's screen, the estate asks again.
    clock += 1800;
    // The half hour passes on the clock and not in the scene, whose own countdown has lost only a
    // few seconds. The rest can therefore reach 0 here only through the answer to the request made
    // on entering again.
    engine::Director::instance().pushScene(engine::Scene::create());
    advance(0.1f);
    engine::Director::instance().popScene();
    advance(0.1f);
    answered();
    EXPECT_EQ(home->cooldownSeconds(), 0);
    tap(*home->boat());
    answered();
    EXPECT_EQ(home->countLabel()->getString(), "5/7");
}

/// One screen's boat: what the server says of it on entering, then on a trip.
struct ColdCase {
    const char* info;
    // Null when the case sends no boat out.
    const char* work;
    const char* count;
    // -1 means that no countdown was set, which is how a dropped answer is told from a rest of 0.
    int cooldown;
    engine::Color3 colour;
};

TEST_F(HomeSceneTest, TheRestColoursTheCountdownAsTheAnswersSay) {
    // The server counts trips made and the label shows trips left: 2 made of 5 reads "3/5", and a
    // trip that raises the count to 3 reads "2/5". The count is accepted as a number or as a
    // string.
    const ColdCase cases[] = {
        // With no rest, no rest state is needed and the colour stays.
        {R"({"type":"getBoatInfo","boat":{"count":2,"cold":0}})", nullptr, "3/5", 0, kWhite},
        {R"({"type":"getBoatInfo","boat":{"count":"2","cold":600,"coldState":1}})", nullptr, "3/5", 600, kRed},
        {R"({"type":"getBoatInfo","boat":{"count":2,"cold":600,"coldState":0}})", nullptr, "3/5", 600, kWhite},
        // A rest without its state, or a count of another type, drops the answer.
        {R"({"type":"getBoatInfo","boat":{"count":2,"cold":600}})", nullptr, "", -1, kWhite},
        {R"({"type":"getBoatInfo","boat":{"count":[2],"cold":0}})", nullptr, "", -1, kWhite},
        {R"({"type":"getBoatInfo","count":2})", nullptr, "", -1, kWhite},
        // A trip's rest turns red from 1800 seconds on.
        {R"({"type":"getBoatInfo","boat":{"count":2,"cold":0}})", R"({"type":"boatWork","count":3,"cold":1799})", "2/5",
         1799, kWhite},
        {R"({"type":"getBoatInfo","boat":{"count":2,"cold":0}})", R"({"type":"boatWork","count":3,"cold":1800})", "2/5",
         1800, kRed},
        // Without a count, the rest still counts.
        {R"({"type":"getBoatInfo","boat":{"count":2,"cold":0}})", R"({"type":"boatWork","cold":1799})", "3/5", 1799,
         kWhite},
    };
    serveAnswers();
    for (const auto& one : cases) {
        // A null pointer cannot be appended to a string, so a case without a trip adds an empty
        // text.
        SCOPED_TRACE(std::string(one.info) + " " + (one.work ? one.work : ""));
        // Has to be set before the screen opens, because entering sends the request it answers.
        answers->answer("BoatService.getBoatInfo", {one.info});
        HomeScene* home = openHome();
        answered();
        if (one.work != nullptr) {
            answers->answer("BoatService.boatWork", {one.work});
            tap(*home->boat());
            answered();
        }
        EXPECT_EQ(home->countLabel()->getString(), one.count);
        EXPECT_EQ(home->cooldownSeconds(), one.cooldown);
        EXPECT_EQ(home->cooldownLabel()->getColor(), one.colour);
        // Each case needs a new screen: on the old one, a dropped answer would leave the previous
        // count and colour standing and the check would read those.
        engine::Director::instance().reset();
    }
}

TEST_F(HomeSceneTest, TheTripsAllowedFollowTheVipRowAndAVipPastTheTableHasNone) {
    // The VIP of the login answer picks the row from 8100 on; one that no row has allows nothing to show.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "5/5"}, {"9", "14/14"}, {"100000", "0/"}, {"2147483647", "0/"}, {"-2147483648", "0/"},
    };
    // VIP 9 picks row 8109, which allows 14. Without a row the allowed figure is empty, which
    // gives "0/". The largest int plus 8100 does not fit in an int, so choosing the row must cope
    // with both extremes.
    for (const auto& [vip, count] : cases) {
        SCOPED_TRACE(vip);
        serveAnswers(30, vip);
        answers->answer("BoatService.getBoatInfo", {R"({"type":"getBoatInfo","boat":{"count":0,"cold":0}})"});
        HomeScene* home = openHome();
        answered();
        EXPECT_EQ(home->countLabel()->getString(), count);
        engine::Director::instance().reset();
    }
}

TEST_F(HomeSceneTest, TheLastSecondOfRestEmptiesTheCountdownAndTurnsItRed) {
    serveAnswers();
    answers->answer("BoatService.getBoatInfo", {R"({"type":"getBoatInfo","boat":{"count":0,"cold":1,"coldState":0}})"});
    HomeScene* home = openHome();
    answered();
    advance(1.0f);
    // With a rest of 1, the first tick still shows "1s"; the second finds 0, empties the label and
    // turns it red, although coldState 0 had left it white.
    EXPECT_EQ(home->cooldownLabel()->getString(), "1s");
    EXPECT_EQ(home->cooldownLabel()->getColor(), kWhite);
    advance(1.0f);
    EXPECT_EQ(home->cooldownLabel()->getString(), "");
    EXPECT_EQ(home->cooldownLabel()->getColor(), kRed);
    advance(3.0f);
    // Further ticks must not count on below -1, the value that stands for no countdown.
    EXPECT_EQ(home->cooldownSeconds(), -1) << "the countdown has stopped";
}

TEST_F(HomeSceneTest, BuildingsOpenFromTheLevelOfTheirLockRows) {
    // Row 819 opens the tower at 28 and row 810 the hall at 21.
    serve(27);
    login();
    HomeScene* home = openHome();
    answered();
    // At level 27 only the tower, which needs 28, is shut; both its plaque and its hotspot have to
    // refuse.
    for (const int building : {Tower}) {
        EXPECT_FALSE(home->plaque(building)->isEnabled());
        EXPECT_FALSE(home->hotspot(building)->isEnabled());
    }
    for (const int building : {Gate, Pavilion, Hotel, Hall, Stones, Masters}) {
        EXPECT_TRUE(home->plaque(building)->isEnabled()) << building;
        EXPECT_TRUE(home->hotspot(building)->isEnabled()) << building;
    }
    tap(*home->plaque(Tower));
    tap(*home->hotspot(Tower));
    // Gives a scene change time to happen, so that the estate still being shown proves the taps
    // did nothing.
    advance(0.1f);
    EXPECT_EQ(shown<HomeScene>(), home);

    tap(*home->hotspot(Hall));
    advance(0.1f);
    ASSERT_NE(shown<HallScene>(), nullptr);
    // The estate was opened over one scene, and the hall is pushed over the estate instead of
    // replacing it.
    EXPECT_EQ(sceneCount(), 3);
    answered();
    shown<HallScene>()->close();
    advance(0.1f);
    answered();
    EXPECT_EQ(shown<HomeScene>(), home);

    // The old user is dropped so that a new login can bring level 28. The screen stays open
    // through this, and updateLevel() is what makes it look at the locks again; exactly 28 is
    // enough.
    dataManager().user = nullptr;
    login([](server::Player& player) { player.level = 28; });
    home->updateLevel();
    EXPECT_TRUE(home->plaque(Tower)->isEnabled());
    EXPECT_TRUE(home->hotspot(Tower)->isEnabled());
}

TEST_F(HomeSceneTest, ATutorialStepLetsOnlyItsBuildingThroughAndGoesOnInTheHall) {
    serve(30);
    login();
    guide().setCurrentStep(700117);  // the hall's step, drawn on the estate
    HomeScene* home = openHome();
    answered();
    EXPECT_TRUE(dataManager().guiding);
    EXPECT_EQ(guide().getLayer()->getParent(), home) << "the estate draws its step";

    tap(*home->plaque(Gate));
    tap(*home->boat());
    tap(*home->plaque(Tower));
    advance(0.1f);
    EXPECT_EQ(shown<HomeScene>(), home);
    // Refused taps must also send nothing: a boat request would still be waiting here, as no
    // answers have been delivered since.
    EXPECT_EQ(http->outstanding(), 0) << "the boat was held too";

    tap(*home->plaque(Hall));
    advance(0.1f);
    HallScene* hall = shown<HallScene>();
    ASSERT_NE(hall, nullptr);
    answered();
    // Opening the hall finishes the estate's step, and the hall takes over the drawing of the next
    // one.
    EXPECT_EQ(guide().currentStep(), 700118);
    EXPECT_EQ(guide().getLayer()->getParent(), hall) << "the hall draws the next step";

    // The step points at a prisoner's work.
    HallNpcLayer* panel = hall->prisonerPanel();
    ASSERT_NE(panel, nullptr);
    tap(*buttonOf(*panel->detail(), "btn_mutou_normal.png"));
    answered();
    EXPECT_EQ(guide().currentStep(), 700119);
    // The tutorial must let the real action through as well as move on: the chosen prisoner has
    // begun to work.
    EXPECT_TRUE(panel->selected()->working());
}

TEST_F(HomeSceneTest, TheExitLeavesOnceAndAsksForTheCombatPower) {
    serveAnswers();
    answers->answer("BoatService.getBoatInfo", {R"({"type":"getBoatInfo","boat":{"count":0,"cold":0}})"});
    HomeScene* home = openHome();
    answered();
    const std::string background = root() + "ui/HM_bg.jpg";
    // Checked while the estate is open, so that finding nothing after the exit means the picture
    // was released and not that it was never loaded.
    EXPECT_NE(engine::TextureCache::instance().find(background), nullptr);
    home->menuExitCallback();
    // A second call before the scene has changed must do nothing: popping twice would take away
    // the scene beneath, and a second request would break the one-element match below.
    home->menuExitCallback();
    advance(0.1f);
    answered();
    EXPECT_EQ(sceneCount(), 1);
    EXPECT_THAT(requestsOf("HeroService.getFight"), ElementsAre("type=HeroService.getFight&value=7001&sid=S1"));
    EXPECT_EQ(engine::TextureCache::instance().find(background), nullptr) << "the estate's picture went with it";
}

TEST_F(HomeSceneTest, AShotOfTheEstate) {
    serve(30);
    login();
    HomeScene* home = openHome();
    answered();
    tap(*home->boat());
    answered();
    // Long enough for the countdown label to have been written, so that the shot shows the boat
    // resting.
    advance(2.0f);
    const auto shot = shoot("home-estate");
    EXPECT_THAT(missingResources(), IsEmpty());
    EXPECT_TRUE(support::PackContents::generated().hasFile("ui/HM_bg.jpg"));
    EXPECT_TRUE(support::PackContents::generated().hasFile("home.mp3"));
    // The resource checks above need no drawing and run everywhere; the plaque texts below are
    // checked only where a shot could be taken.
    if (!shot) GTEST_SKIP() << "no GL context";
    for (int building = Gate; building <= Masters; ++building) {
        const engine::Node* plaque = home->plaque(building);
        EXPECT_THAT(textsOf(*plaque), SizeIs(1));
        EXPECT_FALSE(textsOf(*plaque).front().empty()) << building;
    }
    EXPECT_THAT(textsOf(*home), ::testing::Contains(text(40248)));
}

}  // namespace
}  // namespace rpg::estatetest
