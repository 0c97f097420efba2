/*
 * Plays the cultivation screen by taps and compares what it shows with the server's record. Some
 * tests run against a simulated server with its own clock, gold and counters; others supply JSON
 * answers by hand to set counts and times exactly. In both, a tap sends a request and answered()
 * brings the reply in before the view is read. The view's state follows from the time the server
 * reports: no time is idle, seconds left are a running cultivation, and zero is ready to collect.
 * A recording display stands in for the town's and receives the same state as a number.
 */
#include <gmock/gmock.h>

#include "GrowthFixture.h"
#include "battle/FightScene.h"
#include "growth/StudyPopupScene.h"
#include "growth/StudyRules.h"
#include "growth/StudyViewLayer.h"
#include "town/TownDisplay.h"
#include "ui/DialogViewLayer.h"

namespace rpg::growthtest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::SizeIs;

/// Writes down what the screen tells the town's display of the training timer.
class TimerDisplay final : public TownDisplay {
public:
    // Builds nothing, since the tests need the record and not a picture.
    bool init() { return true; }
    // The tests see -1 for idle, 0 for ready to collect and otherwise the seconds left. Values are
    // appended, so the order and repeats of the reports can be checked as well.
    void setXiulian(int seconds) override { xiulian.push_back(seconds); }
    std::vector<int> xiulian;
};

// The display, the screen's opening and the ways to read the view are shared here. A test chooses
// its server with serve() or serveAnswers() before it calls openStudy().
class StudyPopupSceneTest : public GrowthTest {
protected:
    StudyPopupSceneTest() {
        // The recorder must be in place before the screen opens, because the screen reports its
        // timer once the first answer is in.
        display = engine::makeNode<TimerDisplay>();
        TownDisplay::setInstance(display);
    }

    // Returns the view after the first answer has been taken in. The reference belongs to the
    // screen just opened, so a test that closes the screen has to take a new one.
    StudyViewLayer& openStudy() {
        auto* scene = openOverTown<StudyPopupScene>(ScreenId::Study);
        EXPECT_NE(scene, nullptr);
        answered();
        return *shown<StudyPopupScene>()->view();
    }

    static std::string price(int gold) { return text(40088) + std::to_string(gold) + text(40089); }

    // Checks both halves of the idle state: the choice of kind and the start button are there, and
    // nothing of a running or finished cultivation is left showing. Kind button 1 speaks for the
    // row of kinds.
    static bool idle(const StudyViewLayer& view) {
        return view.startButton()->isVisible() && view.kindButton(1)->isVisible() &&
               !view.runningPanel()->isVisible() && !view.collectButton()->isVisible() &&
               !view.runningCaption()->isVisible() && !view.gainsLine()->isVisible();
    }

    /// The seated figures' corners, in drawing order.
    static std::vector<engine::Point> seats(const StudyViewLayer& view) {
        // The order is kept because the paging test compares the corners with a run of
        // study::kSeats.
        std::vector<engine::Point> at;
        for (const auto& figure : view.figures()->getChildren()) at.push_back(figure->getPosition());
        return at;
    }

    // Builds the JSON list of cultivators with ids counted from 9001: users(2) holds 9001,
    // Sitter1, and 9002, Sitter2. They share level 12 and type 2, the four-hour kind. A count of 0
    // gives an empty list.
    static std::string users(int count) {
        std::string list;
        for (int i = 1; i <= count; ++i) {
            if (!list.empty()) list += ",";
            list += R"({"uid":")" + std::to_string(9000 + i) + R"(","name":"Sitter)" + std::to_string(i) +
                    R"(","level":"12","mid":"40002","type":"2","number":"0"})";
        }
        return "[" + list + "]";
    }

    // Held by the fixture so that the record can be read at any point of a test, also after a
    // screen has closed.
    engine::Ref<TimerDisplay> display;
};

TEST_F(StudyPopupSceneTest, ACultivationIsStartedHurriedAndCollected) {
    serve(10);
    login([](server::Player& player) { player.gold = 100; });
    StudyViewLayer& view = openStudy();

    // The lengths' yields at level 10.
    const std::vector<std::string> exp{"1500", "3446", "5223", "10097"};
    const std::vector<std::string> silver{"7000", "16081", "24375", "47122"};
    for (int kind = 1; kind <= 4; ++kind) {
        // Kinds count from 1 and the arrays from 0, hence kind - 1: kind 2 reads index 1, which is
        // 4 hours, 3446 experience and 16081 silver.
        const auto& button = *view.kindButton(kind);
        EXPECT_THAT(textsOf(button), ElementsAre(text(40187) + std::to_string(study::kHours[kind - 1]) + text(40087),
                                                 text(40019) + exp[kind - 1], text(40020) + silver[kind - 1]));
    }
    EXPECT_TRUE(idle(view));
    EXPECT_EQ(view.kind(), 1);
    // The chosen kind is the one whose button is disabled, so choosing kind 2 below has to enable
    // this one again.
    EXPECT_FALSE(view.kindButton(1)->isEnabled());
    EXPECT_EQ(view.firstCounter()->getString(), "10/10");
    EXPECT_EQ(view.secondCounter()->getString(), "10/10");
    EXPECT_THAT(display->xiulian, ElementsAre(-1));
    // The town's rivals are cultivating: one page of eight.
    EXPECT_THAT(seats(view), SizeIs(8));
    EXPECT_EQ(view.pageLabel()->getString(), "1/1");
    EXPECT_FALSE(view.leftArrow()->isEnabled());
    EXPECT_FALSE(view.rightArrow()->isEnabled());
    advance(1);
    ASSERT_TRUE(shoot("study"));

    tap(*view.kindButton(2));
    EXPECT_EQ(view.kind(), 2);
    EXPECT_TRUE(view.kindButton(1)->isEnabled());
    EXPECT_FALSE(view.kindButton(2)->isEnabled());
    tap(*view.startButton());
    answered();
    // Kind 2 lasts 4 hours, so the server reports 14400 seconds.
    EXPECT_EQ(view.remaining(), 4 * 3600);
    EXPECT_TRUE(view.runningPanel()->isVisible());
    EXPECT_FALSE(view.startButton()->isVisible());
    EXPECT_FALSE(view.kindButton(2)->isVisible());
    EXPECT_FALSE(view.collectButton()->isVisible());
    EXPECT_EQ(view.timeLabel()->getString(), toTime(4 * 3600));
    EXPECT_EQ(view.priceLine()->getString(), price(5));
    EXPECT_EQ(view.gainsLine()->getString(), text(40019) + "3446  " + text(40020) + "16081");
    EXPECT_EQ(display->xiulian.back(), 4 * 3600);
    advance(1);
    ASSERT_TRUE(shoot("study-running"));

    // The countdown runs on the screen's own clock.
    advance(3);
    // One second passed before the picture and three after it. The server's clock has not moved in
    // that time.
    EXPECT_EQ(view.remaining(), 4 * 3600 - 4);

    // A speed-up takes an hour off for gold; its button rests a second.
    tap(*view.speedUpButton());
    EXPECT_FALSE(view.speedUpButton()->isEnabled());
    answered();
    // The reply replaces the screen's own countdown. On the server all 14400 seconds were still
    // left, so taking off 3600 gives exactly 3 hours, without the 4 seconds already counted down
    // here.
    EXPECT_EQ(view.remaining(), 3 * 3600);
    // The first speed-up costs the 5 gold shown above, out of 100.
    EXPECT_EQ(onServerNow().gold, 95);
    EXPECT_EQ(dataManager().user->getGold(), "95");
    advance(1.1f);
    EXPECT_TRUE(view.speedUpButton()->isEnabled());

    // Once the time is up on the server, the screen opened again offers the collect.
    clock += 3 * 3600;
    tap(*shown<StudyPopupScene>()->exitButton());
    answered();
    StudyViewLayer& again = openStudy();
    EXPECT_TRUE(again.collectButton()->isVisible());
    EXPECT_FALSE(again.runningPanel()->isVisible());
    EXPECT_FALSE(again.startButton()->isVisible());
    EXPECT_EQ(display->xiulian.back(), 0);

    // Read before the collect because the login set the gold but not the silver; the gain is
    // checked as a difference.
    const std::int64_t silverBefore = onServerNow().silver;
    tap(*again.collectButton());
    answered();
    EXPECT_EQ(onServerNow().silver, silverBefore + 16081);
    EXPECT_EQ(dataManager().user->getSilver(), std::to_string(silverBefore + 16081));
    EXPECT_TRUE(idle(again));
    EXPECT_EQ(display->xiulian.back(), -1);
    EXPECT_THAT(missingResources(), IsEmpty());
}

TEST_F(StudyPopupSceneTest, ACultivatorIsInterruptedByADuelAndTheScreenRefreshesAfterIt) {
    serve(30);
    login();
    StudyViewLayer& view = openStudy();
    ASSERT_THAT(view.students(), SizeIs(8));
    // The first raid button found among the figures belongs to the first student, so this is the
    // player the tap will interrupt.
    const std::string rival = view.students().front().uid;
    auto* raid = buttonOf(*view.figures(), "btn_enterin_normal.png");
    ASSERT_NE(raid, nullptr);
    tap(*raid);
    // The button goes dead at the tap, before the reply arrives.
    EXPECT_FALSE(raid->isEnabled());
    answered();
    // The duel comes in at once, without the battle opening.
    ASSERT_NE(shown<FightScene>(), nullptr);
    EXPECT_EQ(shown<FightScene>()->getReport()->getPlace(), place::kTraining);
    playDuelThrough();

    StudyViewLayer& back = *shown<StudyPopupScene>()->view();
    // The duel lay over the screen without replacing it, so the same view comes back, with its
    // counter refreshed from 10 to 9.
    EXPECT_EQ(&back, &view);
    EXPECT_EQ(back.firstCounter()->getString(), "9/10");
    EXPECT_EQ(onServerNow().studyRaids, 1);
    // The raid is booked on both sides: as one made by the player and as one suffered by the
    // rival.
    onServer(rival, [](server::Player& player) { EXPECT_EQ(player.studyRaided, 1); });
}

TEST_F(StudyPopupSceneTest, ARefusedInterruptPlaysNoDuelAndItsButtonRestsTenSeconds) {
    serve(30);
    login([&](server::Player& player) {
        player.studyRaids = 10;
        // The raids are counted for the day stored with them, so today's day number is needed for
        // all ten to be used up.
        player.studyDay = clock / (24 * 3600);
    });
    StudyViewLayer& view = openStudy();
    EXPECT_EQ(view.firstCounter()->getString(), "0/10");
    auto* raid = buttonOf(*view.figures(), "btn_enterin_normal.png");
    ASSERT_NE(raid, nullptr);
    tap(*raid);
    answered();
    advance(1);
    EXPECT_NE(shown<StudyPopupScene>(), nullptr) << "no battle";
    EXPECT_FALSE(raid->isEnabled());
    // With the second above this makes 10.5 s, just past the ten seconds of rest.
    advance(9.5f);
    EXPECT_TRUE(raid->isEnabled());
    EXPECT_EQ(onServerNow().studyRaids, 10);
}

TEST_F(StudyPopupSceneTest, TheTwoCounterCaptionsStandApartOnTheirCard) {
    // The captions stand 22 points apart at 30 points each, the lower one starting 30 to the left: a tall letter of
    // the lower caption under the upper one's line makes the two read as one block of brown.
    serveAnswers(1);
    // Without cultivators or a running time the screen is idle, which keeps the card as plain as
    // it gets for the comparison.
    answers->answer("StudyService.getStudyInfo",
                    {R"({"type":"getStudyInfo","user":[],"self":{"gCount":0,"aCount":0}})"});
    StudyViewLayer& view = openStudy();
    // Finds a caption by its text among the view's direct children and gives null if there is
    // none, which the ASSERT below catches before either node is used.
    const auto caption = [&](int id) -> engine::Node* {
        for (const auto& child : view.getChildren()) {
            const auto* label = dynamic_cast<const engine::Label*>(child.get());
            if (label != nullptr && label->getString() == text(id)) return child.get();
        }
        return nullptr;
    };
    engine::Node* upper = caption(40079);
    engine::Node* lower = caption(40080);
    ASSERT_TRUE(upper && lower);
    // Each caption's ink on its own, by column: its highest and lowest inked rows of the card.
    constexpr int kLeft = 370, kRight = 530, kTop = 576 - 554, kBottom = 576 - 490;
    struct Span {
        // Starts as an empty span: the first inked row lowers top and raises bottom at once. A
        // bottom still at -1 marks a column without ink.
        int top = kBottom, bottom = -1;
    };
    // The argument is the caption to hide, so the result is the ink of the other one. The hidden
    // caption is shown again right after the picture, or the next call would find neither. Without
    // a picture the result is empty.
    const auto inkOf = [&](engine::Node* hidden, const char* name) {
        hidden->setVisible(false);
        const auto image = shoot(name);
        hidden->setVisible(true);
        std::vector<Span> columns(kRight - kLeft);
        for (int x = kLeft; image && x < kRight; ++x) {
            for (int y = kTop; y < kBottom; ++y) {
                const std::uint8_t* p = image->pixels.data() + (y * image->width + x) * 4;
                // Brightness on a scale of 0 to 255, from weights for red, green and blue that add
                // up to 1000. A pixel of 160 or more counts as card, a darker one as ink.
                if ((p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000 >= 160) continue;
                columns[x - kLeft].top = std::min(columns[x - kLeft].top, y);
                columns[x - kLeft].bottom = std::max(columns[x - kLeft].bottom, y);
            }
        }
        return image ? std::optional(columns) : std::nullopt;
    };
    // Hiding the lower caption leaves the upper one's ink, and the other way round below.
    const auto upperInk = inkOf(lower, "study-upper-caption");
    const auto lowerInk = inkOf(upper, "study-lower-caption");
    if (!upperInk || !lowerInk) GTEST_SKIP() << "no GL context";
    // Rows of clear card between the upper caption's foot and the lower one's letters, a column to either side.
    constexpr int kLeastGap = 3;
    int nearest = kBottom;
    // The outermost columns are skipped so that x - 1 and x + 1 stay inside the vectors.
    for (int x = 1; x + 1 < kRight - kLeft; ++x) {
        if ((*upperInk)[x].bottom < 0) continue;
        // The neighbouring columns are looked at too, because letters that come close at a slant
        // also seem to touch.
        for (int near = x - 1; near <= x + 1; ++near) {
            if ((*lowerInk)[near].bottom >= 0)
                nearest = std::min(nearest, (*lowerInk)[near].top - (*upperInk)[x].bottom - 1);
        }
    }
    EXPECT_GE(nearest, kLeastGap) << "the captions stand " << nearest << " rows apart";
}

TEST_F(StudyPopupSceneTest, TheCountdownAndTheAnswersSetTheOwnState) {
    serveAnswers(1);
    answers->answer("StudyService.getStudyInfo", {R"({"type":"getStudyInfo","user":[],
        "self":{"gCount":3,"aCount":12,"bCount":15,"time":1,"type":1}})"});
    StudyViewLayer& view = openStudy();
    // The counts are uses already spent out of ten: 3 leave 7, and 12 give -2, as the counter does
    // not stop at 0. The 15 of bCount are the speed-ups bought, which puts the next one at 23
    // gold.
    EXPECT_EQ(view.firstCounter()->getString(), "7/10");
    EXPECT_EQ(view.secondCounter()->getString(), "-2/10");
    EXPECT_EQ(view.priceLine()->getString(), price(23));
    // The yield of one hour at level 1, the level the answers were set up with.
    EXPECT_EQ(view.gainsLine()->getString(), text(40019) + "600  " + text(40020) + "4300");
    EXPECT_TRUE(view.runningPanel()->isVisible());
    // No one else cultivates: no figures, no page, no arrows.
    EXPECT_THAT(seats(view), IsEmpty());
    EXPECT_EQ(view.pageLabel()->getString(), "");
    EXPECT_FALSE(view.leftArrow()->isEnabled());
    EXPECT_FALSE(view.rightArrow()->isEnabled());

    advance(1.05f);
    EXPECT_FALSE(view.runningPanel()->isVisible());
    EXPECT_TRUE(view.collectButton()->isVisible());
    // Reaching zero on the screen's own clock reports nothing to the town's display; the record
    // still holds just the answer's 1.
    EXPECT_THAT(display->xiulian, ElementsAre(1));

    // An answer with a member of the wrong kind changes nothing; one without "time" is the idle state, kind 1.
    answers->answer("StudyService.startStudy",
                    {R"({"type":"startStudy","self":{"time":"60"}})", R"({"type":"startStudy","self":{"type":3}})"});
    tap(*view.collectButton());
    answers->answer("StudyService.finishStudy", {R"({"type":"finishStudy","self":{"time":"60"}})"});
    answered();
    // The time came as text instead of a number, so the answer is dropped whole and the
    // cultivation still waits to be collected.
    EXPECT_TRUE(view.collectButton()->isVisible());
    EXPECT_THAT(display->xiulian, ElementsAre(1));
    answers->answer("StudyService.finishStudy", {R"({"type":"finishStudy","self":{"gCount":4}})"});
    tap(*view.collectButton());
    answered();
    EXPECT_TRUE(idle(view));
    EXPECT_EQ(view.kind(), 1);
    EXPECT_EQ(view.firstCounter()->getString(), "6/10");
    // The one accepted answer adds -1 twice, so the record is three long.
    EXPECT_THAT(display->xiulian, ElementsAre(1, -1, -1));

    // A speed-up answer with the time run out shows the collect at once.
    answers->answer("StudyService.reduceStudy", {R"({"type":"reduceStudy","self":{"time":0,"type":2}})"});
    // Sent directly because the idle screen hides the speed-up button. The view follows the answer
    // no matter who asked for it.
    dataManager().call(Request::forPlayer("StudyService.reduceStudy"));
    answered();
    EXPECT_TRUE(view.collectButton()->isVisible());
    EXPECT_FALSE(view.runningPanel()->isVisible());
    EXPECT_FALSE(view.startButton()->isVisible());

    // The back key asks whether to leave the game.
    engine::handleBackKey();
    const auto boxes = allOf<DialogViewLayer>(*shown<StudyPopupScene>());
    ASSERT_THAT(boxes, SizeIs(1));
    EXPECT_EQ(boxes.front()->getType(), DialogViewLayer::Quit);
}

TEST_F(StudyPopupSceneTest, CultivatorsArePagedEightAPageAndTheStartSendsTheLastKindChosen) {
    serveAnswers(1);
    // The answers are handed out in turn: nine cultivators when the screen opens, three when it is
    // entered again.
    answers->answer("StudyService.getStudyInfo", {R"({"type":"getStudyInfo","user":)" + users(9) + "}",
                                                  R"({"type":"getStudyInfo","user":)" + users(3) + "}"});
    StudyViewLayer& view = openStudy();
    EXPECT_EQ(view.pageLabel()->getString(), "1/2");
    EXPECT_THAT(seats(view), SizeIs(8));
    EXPECT_FALSE(view.leftArrow()->isEnabled());
    EXPECT_TRUE(view.rightArrow()->isEnabled());
    // A whole page shifts together by up to two seats.
    const auto first = seats(view);
    // The first figure's seat tells the shift, from 0 to 2. A corner that is no seat would give
    // the size of kSeats, and the ASSERT stops that before it is used to form the range.
    const auto shift = std::ranges::find(study::kSeats, first.front()) - study::kSeats.begin();
    ASSERT_LE(shift, 2);
    EXPECT_THAT(first, ElementsAreArray(study::kSeats.begin() + shift, study::kSeats.begin() + shift + 8));

    tap(*view.rightArrow());
    EXPECT_EQ(view.pageLabel()->getString(), "2/2");
    ASSERT_THAT(seats(view), SizeIs(1));
    const auto seat = std::ranges::find(study::kSeats, seats(view).front()) - study::kSeats.begin();
    EXPECT_LE(seat, 2);
    EXPECT_TRUE(view.leftArrow()->isEnabled());
    EXPECT_FALSE(view.rightArrow()->isEnabled());
    // The ninth of the list, alone on the second page; its type 2 reads as 4h.
    EXPECT_THAT(textsOf(*view.figures()), ElementsAre("4h", "Lv12 Sitter9"));

    // A reload that shrinks the list brings the page back onto it.
    shown<StudyPopupScene>()->onEnter();
    answered();
    EXPECT_EQ(view.pageLabel()->getString(), "1/1");
    EXPECT_THAT(seats(view), SizeIs(3));
    EXPECT_FALSE(view.leftArrow()->isEnabled());

    // An interrupt names the player by the id the server gave.
    answers->answer("StudyService.cutStudy", {R"({"type":"cutStudy"})"});
    tap(*buttonOf(*view.figures(), "btn_enterin_normal.png"));
    answered();
    // The value is the player's own id followed by that of the first figure.
    EXPECT_THAT(requestsOf("StudyService.cutStudy"), ElementsAre("type=StudyService.cutStudy&value=7001,9001&sid=S1"));
    EXPECT_NE(shown<StudyPopupScene>(), nullptr) << "a duel without a report plays nothing";

    answers->answer("StudyService.startStudy", {R"({"type":"startStudy"})"});
    // An empty self puts the view into the idle state, where the kinds and the start button can be
    // tapped.
    answers->answer("StudyService.getStudyInfo", {R"({"type":"getStudyInfo","user":[],"self":{}})"});
    shown<StudyPopupScene>()->onEnter();
    answered();
    tap(*view.kindButton(4));
    tap(*view.startButton());
    answered();
    // The 4 is the kind chosen, not its 24 hours.
    EXPECT_THAT(requestsOf("StudyService.startStudy"), ElementsAre("type=StudyService.startStudy&value=7001,4&sid=S1"));
}

TEST_F(StudyPopupSceneTest, TheTutorialsStepIsDrawnOnTheScreenAndTheStartButtonCompletesIt) {
    serve(20);
    login();
    // The town's training button has led here.
    guide().setCurrentStep(700114);
    StudyViewLayer& view = openStudy();
    ASSERT_NE(guide().getLayer(), nullptr);
    EXPECT_EQ(guide().getLayer()->getParent(), shown<StudyPopupScene>());

    // A step that holds the taps elsewhere leaves the start button without effect.
    dataManager().guiding = true;
    guide().setCurrentStep(700001);
    tap(*view.startButton());
    answered();
    // A kind of 0 on the server means that no cultivation was started: the tap was held back
    // before any request.
    EXPECT_EQ(onServerNow().studyKind, 0);

    guide().setCurrentStep(700114);
    tap(*view.startButton());
    answered();
    // No kind was tapped in this test, so the start sends the one chosen at the outset.
    EXPECT_EQ(onServerNow().studyKind, 1);
    EXPECT_NE(guide().currentStep(), 700114);
    EXPECT_TRUE(view.runningPanel()->isVisible());
}

}  // namespace
}  // namespace rpg::growthtest
