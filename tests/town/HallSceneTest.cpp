/*
 * Drives the hall screen against a test server or canned answers and checks what it shows: the
 * card with the hall's level, stores and upgrade, and the panel of prisoners with its grid, detail
 * buttons and work timer. The usual test sets up a player, opens the hall, taps, and calls
 * answered() before reading the result, since what a request changes appears only with its answer.
 * Releasing a prisoner edits the panel in place, while collecting work or entering the hall again
 * puts in a new one, so a panel pointer must be fetched again after those.
 */
#include <gmock/gmock.h>

#include "EstateFixture.h"
#include "engine/widgets/Sprite.h"
#include "town/HallNpcLayer.h"
#include "town/HallScene.h"
#include "ui/DialogViewLayer.h"

namespace rpg::estatetest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;
using ::testing::UnorderedElementsAre;

// The order counts: it is compared in sequence with the buttons of an idle prisoner's detail area.
// Elsewhere a count of five buttons stands for this same set, and a working prisoner has none of
// them.
constexpr const char* kIdleButtons[] = {"btn_mutou_normal.png", "btn_sitou_normal.png", "btn_tie_normal.png",
                                        "btn_look_normal.png", "btn_remove_normal.png"};

class HallSceneTest : public EstateTest {
protected:
    // Returns with the hall's first answers already delivered, so the card and panel can be read
    // at once. The player has to be set up before the call. A hall that fails to open is only
    // reported here, and answered() still runs.
    HallScene* openHall() {
        HallScene* hall = open<HallScene>(ScreenId::Hall);
        EXPECT_NE(hall, nullptr);
        answered();
        return hall;
    }

    /// The hall's panels of prisoners: one, as a rule.
    static std::vector<HallNpcLayer*> panelsOf(const HallScene& hall) { return allOf<HallNpcLayer>(hall); }

    /// The corner of prisoner `index`'s cell: five in a row from (580, 397), 85 apart.
    static engine::Point cell(int index) {
        // The integer division picks the row and the remainder the column: index 6 gives 580 + 85
        // and 397 - 85, so (665, 312). The figures are written out again here instead of calling
        // cellPosition, so a change of the grid has to be made in both places.
        return {580.0f + 85 * static_cast<float>(index % 5), 397.0f - 85 * static_cast<float>(index / 5)};
    }
    /// Taps the middle of prisoner `index`'s portrait.
    static void tapCell(int index) { tap(cell(index) + engine::Point{35, 35}); }

    static std::vector<std::string> detailButtons(const HallNpcLayer& panel) { return buttonsOf(*panel.detail()); }

    /// The shown name line of the detail area, or "".
    static std::string nameLine(const HallNpcLayer& panel) {
        // Relies on the name being the first text in the detail area; a label put before it would
        // be returned in its place. An emptied area has no texts, and front() must not be called
        // on it.
        const auto texts = textsOf(*panel.detail());
        return texts.empty() ? std::string() : texts.front();
    }

    static std::string line(const Furu& prisoner) { return "Lv" + prisoner.level + " " + prisoner.name; }

    /// What the work label says, or "" while hidden.
    static std::string workShown(const HallNpcLayer& panel) {
        return panel.workLabel()->isVisible() ? panel.workLabel()->getString() : std::string();
    }
    // As with the work label, a hidden timer and a visible one without text both read as "", so
    // the tests cannot tell them apart by this.
    static std::string timerShown(const HallNpcLayer& panel) {
        return panel.timerLabel()->isVisible() ? panel.timerLabel()->getString() : std::string();
    }
};

// One player level and hall, with what the card must then show. `slots` is the number of places
// pictured, and `upgrade` stands for the button, the cost heading and the next level together,
// which appear or stay away as one.
struct CardCase {
    int level;
    const char* hall;
    bool hint;
    int slots;
    bool upgrade;
    const char* mount;
};

TEST_F(HallSceneTest, TheCardShowsTheLevelItsStoresAndWhatTheNextLevelCosts) {
    serve(35);
    // The hall rows of the pack: 6001 two places, no mount; 6004 seven places and a mount; 6005 the top.
    const CardCase cases[] = {
        {35, "6001", true, 2, true, "None"},
        {36, "6004", false, 7, true, "White Horse"},
        {36, "6005", false, 10, false, "Black Horse"},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.hall);
        login([&](server::Player& player) {
            player.level = one.level;
            player.hall = one.hall;
            player.wood = 1000;
            player.stone = 500;
        });
        HallScene* hall = openHall();
        const engine::Node& card = *hall->card();
        const auto texts = textsOf(card);
        EXPECT_EQ(hall->hallId(), one.hall);
        // The expected texts are built from the same table row the player's hall names, so the
        // test follows changes in the pack's figures. Only the number of slots, the mount and the
        // hint are fixed in the cases.
        const Row cur = dataManager().getConfig(Table::Param, one.hall);
        EXPECT_THAT(texts, Contains(text(40137) + cur.text("param_1") + text(40026)));
        EXPECT_THAT(texts, Contains(text(40020) + dataManager().user->getSilver()));
        EXPECT_THAT(texts, Contains(text(40132) + "1000"));
        EXPECT_THAT(texts, Contains(text(40133) + "500"));
        EXPECT_THAT(texts, Contains(text(40134) + "0"));
        EXPECT_THAT(texts, Contains(text(40140) + cur.text("param_2")));
        EXPECT_THAT(texts, Contains(text(40141) + one.mount));
        EXPECT_EQ(labelOf(card, text(41046)) != nullptr, one.hint) << "the hint up to level 35";

        std::vector<engine::Point> slots;
        // The card holds other pictures too. A place is told from them by being scaled below 1 and
        // standing at or right of 575, the x of the first column of slots.
        for (const auto* picture : allOf<engine::Sprite>(card))
            if (picture->getScaleX() < 1 && picture->getPositionX() >= 575) slots.push_back(picture->getPosition());
        EXPECT_THAT(slots, SizeIs(one.slots));
        if (one.slots == 7) {
            // The seventh place is the second of the second row: 575 + 85 and 392 - 85.
            EXPECT_EQ(slots.back(), (engine::Point{660, 307}));
        }

        const bool upgrade = buttonOf(card, "btn_dadianup_normal.png") != nullptr;
        EXPECT_EQ(upgrade, one.upgrade);
        EXPECT_EQ(labelOf(card, text(40143)) != nullptr, one.upgrade) << "the cost heading";
        EXPECT_EQ(labelOf(card, text(40139)) != nullptr, one.upgrade) << "the next level";
        if (one.upgrade) {
            // The row's param_10 names the next hall. The lookup stays inside the check for an
            // upgrade because the top hall offers no next level. Both halls' param_2 lines begin
            // with text 40140, so only the figure tells them apart.
            const Row next = dataManager().getConfig(Table::Param, cur.text("param_10"));
            EXPECT_THAT(texts, Contains(cur.text("param_7")));
            EXPECT_THAT(texts, Contains(text(40140) + next.text("param_2")));
        }
        // The scenes and the user both go, so that the next case logs in afresh with its own level
        // and hall and opens a new screen.
        engine::Director::instance().reset();
        dataManager().user.reset();
    }
}

TEST_F(HallSceneTest, AnUpgradePaysTheStoresAndRedrawsTheCard) {
    serve(30);
    login([](server::Player& player) {
        player.wood = 1500;
        player.stone = 800;
        player.hallIron = 450;
    });
    HallScene* hall = openHall();
    EXPECT_EQ(hall->wood(), "1500");

    // Level 6001 costs 1000 wood, 500 stone and 200 iron.
    tap(*buttonOf(*hall->card(), "btn_dadianup_normal.png"));
    answered();
    EXPECT_EQ(hall->hallId(), "6002");
    // What is left after the cost: 1500 - 1000 wood, 800 - 500 stone and 450 - 200 iron. The
    // second upgrade below starts from these figures.
    EXPECT_EQ(hall->wood(), "500");
    EXPECT_EQ(hall->stone(), "300");
    EXPECT_EQ(hall->iron(), "250");
    EXPECT_THAT(textsOf(*hall->card()), Contains(text(40132) + "500"));
    EXPECT_THAT(textsOf(*hall->card()), Contains(text(40137) + "2" + text(40026)));

    // The next costs more than is left: the server says no, and nothing changes.
    tap(*buttonOf(*hall->card(), "btn_dadianup_normal.png"));
    answered();
    EXPECT_EQ(hall->hallId(), "6002");
    EXPECT_EQ(hall->wood(), "500");
}

TEST_F(HallSceneTest, AnAnswerIsAboutThePrisonerItsRequestNamed) {
    serve(30);
    login();
    HallScene* hall = openHall();
    HallNpcLayer* panel = hall->prisonerPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_THAT(panel->prisoners(), SizeIs(3));
    // A copy, so the names can still be compared after the panel's own list has changed.
    const std::vector<Furu> prisoners = panel->prisoners();
    EXPECT_EQ(nameLine(*panel), line(prisoners[0]));
    EXPECT_THAT(detailButtons(*panel),
                ElementsAre(kIdleButtons[0], kIdleButtons[1], kIdleButtons[2], kIdleButtons[3], kIdleButtons[4]));
    EXPECT_EQ(workShown(*panel), "");
    EXPECT_EQ(timerShown(*panel), "");
    // Here the frame is 8 left of and 7 below the first cell's corner at (580, 397). After a tap
    // it is 8 and 8 off, and after a release 10 and 9, so each of the three ways of choosing has
    // its own expected point.
    EXPECT_EQ(panel->selectionFrame()->getPosition(), (engine::Point{572, 390}));

    // The second prisoner is sent to break stone, and the third chosen before the answer comes.
    advance(100.0f);
    tapCell(1);
    EXPECT_EQ(nameLine(*panel), line(prisoners[1]));
    tap(*buttonOf(*panel->detail(), "btn_sitou_normal.png"));
    // The choice has to change before answered(). If the answer were applied to whoever is chosen
    // when it arrives, the third prisoner would be shown as working and lose the idle buttons.
    tapCell(2);
    answered();
    EXPECT_EQ(nameLine(*panel), line(prisoners[2]));
    EXPECT_THAT(detailButtons(*panel), SizeIs(5)) << "the third is still idle";
    EXPECT_EQ(workShown(*panel), "");

    // The second works four hours from when it began, not from when the panel was filled.
    tapCell(1);
    EXPECT_EQ(workShown(*panel), text(40189));
    // The hall was open for 100 seconds before the work began. Counted from the filling of the
    // panel, the timer would read 14300 seconds instead of the full 14400.
    EXPECT_EQ(timerShown(*panel), toTime(4 * 3600) + text(40191));
    EXPECT_THAT(detailButtons(*panel), IsEmpty());
    advance(1.0f);
    EXPECT_EQ(timerShown(*panel), toTime(4 * 3600 - 1) + text(40191));

    // A touch between the rows of cells chooses nobody.
    tap({672, 397});
    // The point lies on the lower edge of the first row, which does not count as inside. With
    // three prisoners there is no second row to catch it; with seven, the same touch would choose
    // the last one.
    EXPECT_EQ(nameLine(*panel), line(prisoners[1]));
    EXPECT_EQ(panel->selectionFrame()->getPosition(), (cell(1) + engine::Point{-8, -8}));

    // The look button opens the prisoner's profile over the hall, which is there again when it closes.
    tapCell(0);
    tap(*buttonOf(*panel->detail(), "btn_look_normal.png"));
    advance(0.1f);
    EXPECT_EQ(shown<HallScene>(), nullptr);
    answered();
    engine::Director::instance().popScene();
    engine::Director::instance().step(0);
    answered();
    // The same object must come back, not a newly made hall: the profile was pushed over it, so
    // the pointers taken earlier remain good.
    ASSERT_EQ(shown<HallScene>(), hall);

    // The back key asks whether to leave the game.
    engine::handleBackKey();
    EXPECT_THAT(allOf<DialogViewLayer>(*hall), SizeIs(1));
}

TEST_F(HallSceneTest, CollectingRedrawsThePanelAndLeavesTheOthersWork) {
    serve(30);
    login([&](server::Player& player) {
        player.prisoners[0].work = 1;  // cutting wood for another hour
        // The end of work is a moment on the test's clock, not a duration: an hour ahead leaves
        // 3600 seconds on the timer, and a second ago means the work is done and waits to be
        // collected.
        player.prisoners[0].workEnd = clock + 3600;
        player.prisoners[1].work = 2;  // done breaking stone
        player.prisoners[1].workEnd = clock - 1;
    });
    HallScene* hall = openHall();
    HallNpcLayer* panel = hall->prisonerPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(workShown(*panel), text(40188));
    EXPECT_EQ(timerShown(*panel), toTime(3600) + text(40191));

    tapCell(1);
    EXPECT_EQ(workShown(*panel), text(40267));
    // Finished work leaves collecting as the one thing to do; the five idle buttons come back only
    // once it has been collected.
    EXPECT_THAT(detailButtons(*panel), ElementsAre("btn_mstget_normal.png"));
    tap(*buttonOf(*panel->detail(), "btn_mstget_normal.png"));
    answered();

    ASSERT_THAT(panelsOf(*hall), SizeIs(1)) << "the new list replaces the old panel";
    // The pointer from before the answer belongs to the panel that was replaced, and must not be
    // used from here on.
    panel = hall->prisonerPanel();
    EXPECT_EQ(panelsOf(*hall).front(), panel);
    EXPECT_EQ(hall->stone(), "300") << "a level-1 hall's stone";
    EXPECT_EQ(workShown(*panel), text(40188)) << "the first prisoner goes on working";
    EXPECT_TRUE(panel->prisoners()[0].working());
    EXPECT_FALSE(panel->prisoners()[1].done());
    // The new panel starts with its first prisoner chosen, as the check of the work label above
    // shows, so the second has to be tapped again.
    tapCell(1);
    EXPECT_THAT(detailButtons(*panel), SizeIs(5)) << "the collected one is idle";

    // Coming back to the hall rebuilds the panel again, still one.
    engine::Director::instance().pushScene(engine::Scene::create());
    advance(0.1f);
    engine::Director::instance().popScene();
    advance(0.1f);
    answered();
    EXPECT_THAT(panelsOf(*hall), SizeIs(1));
}

TEST_F(HallSceneTest, ReleasingTheLastPrisonerEmptiesThePanel) {
    serve(30);
    login([](server::Player& player) { player.prisoners.resize(2); });
    HallScene* hall = openHall();
    HallNpcLayer* panel = hall->prisonerPanel();
    ASSERT_NE(panel, nullptr);
    const std::vector<Furu> prisoners = panel->prisoners();

    // Letting the second go moves the choice to the first.
    tapCell(1);
    tap(*buttonOf(*panel->detail(), "btn_remove_normal.png"));
    answered();
    // Releasing keeps the panel and takes the prisoner out of its list and grid, so the old
    // pointer still serves here, unlike after collecting.
    ASSERT_THAT(panel->prisoners(), SizeIs(1));
    EXPECT_THAT(panel->grid()->getChildren(), SizeIs(1));
    EXPECT_EQ(nameLine(*panel), line(prisoners[0]));
    // The cell itself is at (580, 397); moving the choice after a release puts the frame 10 left
    // of and 9 below it.
    EXPECT_EQ(panel->selectionFrame()->getPosition(), (engine::Point{570, 388}));

    tap(*buttonOf(*panel->detail(), "btn_remove_normal.png"));
    answered();
    EXPECT_THAT(panel->prisoners(), IsEmpty());
    EXPECT_THAT(panel->grid()->getChildren(), IsEmpty());
    EXPECT_THAT(panel->detail()->getChildren(), IsEmpty());
    EXPECT_EQ(panel->selected(), nullptr);
    EXPECT_FALSE(panel->selectionFrame()->isVisible());
    // Lets the timer's ticks run with nobody chosen: they must neither need a prisoner nor bring
    // the labels back.
    advance(2.0f);
    EXPECT_EQ(workShown(*panel), "");
    EXPECT_EQ(timerShown(*panel), "");
}

// A well-formed answer for the tests with canned answers: a level-6001 hall and one idle prisoner
// with id 7. The stores come as strings here, while the changes in other answers come as numbers.
constexpr const char* kHall =
    R"({"type":"getHallInfo","hall":{"mu":"1000","si":"500","ti":"250","hall":"6001"},"outside":[)"
    R"({"id":"7","uid":"90001","name":"Wu","level":"12","mid":"40002","work":"0","time":0}]})";

TEST_F(HallSceneTest, AnswersOfTheWrongShapeChangeNothing) {
    serveAnswers();
    // Four answers, used up one per request. The first lacks the prisoner's "uid" and two of the
    // stores, the second gives "mu" as a number and no "outside", the third has no "hall", and the
    // last is well formed.
    answers->answer("HallService.getHallInfo",
                    {R"({"type":"getHallInfo","hall":{"mu":"1","hall":"6001"},"outside":[{"id":"7","name":"Wu",)"
                     R"("level":"12","mid":"40002","work":"0","time":0}]})",
                     R"({"type":"getHallInfo","hall":{"mu":1,"hall":"6001"}})", R"({"type":"getHallInfo"})", kHall});
    HallScene* hall = open<HallScene>(ScreenId::Hall);
    ASSERT_NE(hall, nullptr);
    // Opening the hall sent the first request. Each pass delivers one bad answer and then enters
    // again to ask for the next, so the third pass leaves the request that the good answer meets.
    for (int bad = 0; bad < 3; ++bad) {
        answered();
        EXPECT_THAT(hall->card()->getChildren(), IsEmpty()) << bad;
        EXPECT_EQ(hall->prisonerPanel(), nullptr) << bad;
        hall->onEnter();
    }
    answered();
    HallNpcLayer* panel = hall->prisonerPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(hall->iron(), "250");

    answers->answer("HallService.freePrisoner", {R"({"type":"freePrisoner","result":0})"});
    // This answer names the work but not when it ends, so the prisoner must stay idle.
    answers->answer("HallService.doWork", {R"({"type":"doWork","work":1})"});
    // The first answer gives "mu" as a string and lacks "si" and "tie", so even its new hall id is
    // not taken. The second has all three changes as numbers and is used by the later tap.
    answers->answer("HallService.upgradeHall", {R"({"type":"upgradeHall","info":{"mu":"-300"},"hall":"6002"})",
                                                R"({"type":"upgradeHall","info":{"mu":-300,"si":-200,"tie":-100}})"});
    tap(*buttonOf(*panel->detail(), "btn_remove_normal.png"));
    tap(*buttonOf(*panel->detail(), "btn_mutou_normal.png"));
    tap(*buttonOf(*hall->card(), "btn_dadianup_normal.png"));
    answered();
    EXPECT_THAT(panel->prisoners(), SizeIs(1));
    EXPECT_FALSE(panel->prisoners()[0].working());
    EXPECT_EQ(hall->wood(), "1000");
    EXPECT_EQ(hall->hallId(), "6001");

    // Without a level the stores change, and the card shows them at the next redraw.
    tap(*buttonOf(*hall->card(), "btn_dadianup_normal.png"));
    answered();
    // The changes are added to what the good hall answer brought: 1000 - 300, 500 - 200 and 250 -
    // 100.
    EXPECT_EQ(hall->wood(), "700");
    EXPECT_EQ(hall->stone(), "300");
    EXPECT_EQ(hall->iron(), "150");
    EXPECT_THAT(textsOf(*hall->card()), Contains(text(40132) + "1000"));

    // A later hall answer without "ti" keeps the iron.
    answers->answer("HallService.finishWork",
                    {R"({"type":"finishWork","hall":{"mu":"900"},"info":{"mu":200},"outside":[]})"});
    // Sent directly because the one prisoner is idle and his detail area has no collect button to
    // tap.
    dataManager().call(Request::forPlayer("HallService.finishWork", "7"));
    answered();
    EXPECT_EQ(hall->iron(), "150");
    // This answer redraws the card, which until now still showed the stores from before the
    // upgrade; 150 is the iron the upgrade left.
    EXPECT_THAT(textsOf(*hall->card()), Contains(text(40134) + "150"));
    EXPECT_THAT(hall->prisonerPanel()->prisoners(), IsEmpty());
}

TEST_F(HallSceneTest, AShotOfTheHallWithPrisoners) {
    serve(30);
    login([&](server::Player& player) {
        player.wood = 1200;
        player.stone = 640;
        player.hallIron = 180;
        player.prisoners[1].work = 3;
        player.prisoners[1].workEnd = clock + 5000;
    });
    HallScene* hall = openHall();
    advance(1.0f);
    const auto shot = shoot("hall-prisoners");
    tapCell(1);
    advance(1.0f);
    shoot("hall-prisoner-working");
    // Asked after both shots, so that pictures needed only by the working prisoner's view are
    // covered too.
    EXPECT_THAT(missingResources(), IsEmpty());
    const auto& pack = support::PackContents::generated();
    EXPECT_TRUE(pack.hasFile("scene/" + hall->hallId() + ".png"));
    ASSERT_NE(hall->prisonerPanel(), nullptr);
    for (const Furu& prisoner : hall->prisonerPanel()->prisoners())
        EXPECT_TRUE(pack.hasFile("npc/icon/" + prisoner.mid + ".png")) << prisoner.mid;
    // The texts expected in the pack for this screen. A new text id used by the hall has to be
    // added here by hand to be covered.
    for (const int id : {40137, 40026, 40020, 40047, 40132, 40133, 40134, 41046, 40138, 40139, 40140, 40141,
                         40142, 40143, 40144, 40111, 40187, 40188, 40189, 40190, 40191, 40267, 40014})
        EXPECT_TRUE(pack.hasText(id)) << id;
    // The skip comes after the resource checks, so they still run on a machine that cannot draw.
    if (!shot) GTEST_SKIP() << "no GL context";
    EXPECT_THAT(hall->prisonerPanel()->grid()->getChildren(), SizeIs(3));
}

}  // namespace
}  // namespace rpg::estatetest
