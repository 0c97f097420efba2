// The pavilion opened by its id over a stand-in town, against the sample server in the process or a server that
// answers what the test gives it; its pages are used by taps, and its rests count down on game time.

#include <gtest/gtest.h>

#include "engine/widgets/Label.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/Sprite.h"
#include "side/PavillionPopupScene.h"
#include "town/EstateFixture.h"

namespace rpg {
namespace {

using Page = PavillionPopupScene::Page;

class Pavilion : public estatetest::EstateTest {
protected:
    PavillionPopupScene* openPavilion() {
        auto* screen = open<PavillionPopupScene>(ScreenId::Pavillion);
        EXPECT_NE(screen, nullptr);
        if (screen != nullptr) answered();
        return screen;
    }

    static std::string line(int before, const std::string& amount, int after) {
        return text(before) + amount + text(after);
    }

    static std::vector<engine::Point> boxPlaces(const PavillionPopupScene& screen) {
        std::vector<engine::Point> places;
        for (const auto& box : screen.boxLayer()->getChildren()) places.push_back(box->getPosition());
        return places;
    }
};

TEST_F(Pavilion, TheGirlWorksPerformsAndIsRaised) {
    serve(40);
    login();
    PavillionPopupScene* screen = openPavilion();
    ASSERT_NE(screen, nullptr);
    // The upgrade page first, its tab marked by being disabled.
    EXPECT_FALSE(screen->tab(Page::Upgrade)->isEnabled());
    EXPECT_TRUE(screen->tab(Page::Work)->isEnabled() && screen->tab(Page::Performance)->isEnabled());
    EXPECT_TRUE(screen->panel(Page::Upgrade)->isVisible());
    EXPECT_FALSE(screen->panel(Page::Work)->isVisible());
    // The first girl of the pack, 9121: three works and three performances a day; her next level 9122 has four of
    // each, needs level 35 and costs 5000, which the pack's cell writes with the blank it needs after the caption.
    EXPECT_EQ(screen->figureLayer()->getChildren().size(), 1u);
    EXPECT_EQ(screen->nextFigureLayer()->getChildren().size(), 1u);
    EXPECT_EQ(textsOf(*screen->limitLayer()),
              (std::vector<std::string>{line(40181, "3", 40182), line(40181, "3", 40183)}));
    EXPECT_EQ(textsOf(*screen->nextLayer()),
              (std::vector<std::string>{line(40181, "4", 40182), line(40181, "4", 40183), line(40205, "35", 40026),
                                        text(40029) + " 5000"}));
    EXPECT_TRUE(screen->upButton()->isVisible());

    // Work: a reward, one work fewer, and a rest of 600 s that counts down.
    tap(*screen->tab(Page::Work));
    EXPECT_TRUE(screen->panel(Page::Work)->isVisible());
    EXPECT_FALSE(screen->tab(Page::Work)->isEnabled());
    EXPECT_EQ(screen->amCountLabel()->getString(), text(40203) + "3/3");
    const std::string silver = dataManager().user->getSilver();
    tap(*screen->workButton());
    answered();
    EXPECT_EQ(screen->amLeft(), 2);
    EXPECT_EQ(screen->amCountLabel()->getString(), text(40203) + "2/3");
    EXPECT_NE(dataManager().user->getSilver(), silver);
    advance(1.0f);
    EXPECT_TRUE(screen->amColdLabel()->isVisible());
    EXPECT_EQ(screen->amColdLabel()->getString(), text(40184) + toTime(600));
    advance(1.0f);
    EXPECT_EQ(screen->amColdLabel()->getString(), text(40184) + toTime(599));

    // A performance: the boxes jump for 2 s, then the answer shows the pictures and the insight for 5 s.
    tap(*screen->tab(Page::Performance));
    EXPECT_EQ(screen->yyCountLabel()->getString(), text(40211) + "3/3");
    const auto still = boxPlaces(*screen);
    ASSERT_EQ(still.size(), 5u);
    tap(*screen->showButton());
    EXPECT_FALSE(screen->showButton()->isEnabled());
    advance(0.5f);
    EXPECT_NE(boxPlaces(*screen), still) << "the boxes jump";
    EXPECT_EQ(http->outstanding(), 0) << "nothing is asked before 2 s";
    advance(1.6f);
    answered();
    EXPECT_TRUE(screen->boxLayer()->getChildren().empty());
    const std::size_t pictures = screen->favLayer()->getChildren().size();
    EXPECT_GE(pictures, 5u);
    EXPECT_LE(pictures, 10u) << "five pictures, and the favourite over as many as came up";
    EXPECT_TRUE(screen->ganwuLabel()->getString().starts_with(text(42036)));
    EXPECT_EQ(screen->yyCountLabel()->getString(), text(40211) + "2/3");
    shoot("side-pavilion");
    advance(5.0f);
    EXPECT_TRUE(screen->showButton()->isEnabled());
    EXPECT_EQ(boxPlaces(*screen), still);
    EXPECT_TRUE(screen->favLayer()->getChildren().empty());
    EXPECT_EQ(screen->ganwuLabel()->getString(), "");

    // Resting: the button says so and asks nothing.
    tap(*screen->showButton());
    advance(2.5f);
    EXPECT_TRUE(screen->showButton()->isEnabled());
    answered();
    EXPECT_EQ(screen->yyLeft(), 2);

    // The upgrade, paid in silver, brings her next level.
    onServer([](server::Player& player) { player.silver = 6000; });
    tap(*screen->tab(Page::Upgrade));
    tap(*screen->upButton());
    answered();
    EXPECT_EQ(textsOf(*screen->limitLayer()),
              (std::vector<std::string>{line(40181, "4", 40182), line(40181, "4", 40183)}));
    EXPECT_EQ(screen->amCountLabel()->getString(), text(40203) + "3/4");
    onServer([](server::Player& player) { EXPECT_EQ(player.silver, 1000); });
    EXPECT_TRUE(missingResources().empty()) << missingResources().front();
}

TEST_F(Pavilion, TheTopLevelAndARefusedPerformance) {
    serveAnswers();
    answers->answer(
        "GirlService.getGirlInfo",
        {R"({"type":"getGirlInfo","girl":{"mid":"9125","amcount":"1","yycount":"0","amcold":3,"yycold":0}})"});
    answers->answer("GirlService.girlYanyi", {R"({"type":"girlYanyi","msg":"42037"})"});
    PavillionPopupScene* screen = openPavilion();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->upButton()->isVisible());
    EXPECT_FALSE(screen->upTextLayer()->isVisible());
    EXPECT_NE(labelOf(*screen, text(40031)), nullptr);
    EXPECT_TRUE(screen->nextLayer()->getChildren().empty());
    EXPECT_EQ(screen->amCountLabel()->getString(), text(40203) + "6/7");

    // The rest shows while more than its last second is left.
    EXPECT_TRUE(screen->amColdLabel()->isVisible());
    advance(1.0f);
    EXPECT_TRUE(screen->amColdLabel()->isVisible());
    advance(1.0f);
    EXPECT_EQ(screen->amCold(), 1);
    EXPECT_FALSE(screen->amColdLabel()->isVisible());

    tap(*screen->tab(Page::Performance));
    const auto still = boxPlaces(*screen);
    tap(*screen->showButton());
    advance(2.2f);
    answered();
    EXPECT_TRUE(screen->showButton()->isEnabled()) << "a refusal gives the button back";
    EXPECT_EQ(boxPlaces(*screen), still) << "and the boxes, still, in their places";
    advance(1.0f);
    EXPECT_EQ(boxPlaces(*screen), still);
}

TEST_F(Pavilion, AResultShowsItsCountOfFavourites) {
    serveAnswers();
    answers->answer("GirlService.getGirlInfo",
                    {R"({"type":"getGirlInfo","girl":{"mid":"9121","amcount":"0","yycount":"0"}})"});
    PavillionPopupScene* screen = openPavilion();
    ASSERT_NE(screen, nullptr);
    tap(*screen->tab(Page::Performance));
    // The server's count is held to the five slots.
    for (const auto& [hits, shown] : {std::pair{0, 5u}, std::pair{3, 8u}, std::pair{5, 10u}, std::pair{9, 10u}}) {
        SCOPED_TRACE(hits);
        answers->answer("GirlService.girlYanyi",
                        {R"({"type":"girlYanyi","info":{"ganwu":7},"yanyi":{"num":)" + std::to_string(hits) + "}}"});
        tap(*screen->showButton());
        advance(2.1f);
        answered();
        EXPECT_EQ(screen->favLayer()->getChildren().size(), shown);
        EXPECT_EQ(screen->ganwuLabel()->getString(), text(42036) + "7");
        advance(5.1f);
    }
}

TEST_F(Pavilion, TheTutorialHoldsOnlyTheWorkTabTheWorkAndTheExit) {
    serveAnswers();
    answers->answer("GirlService.getGirlInfo",
                    {R"({"type":"getGirlInfo","girl":{"mid":"9121","amcount":"0","yycount":"0"}})"});
    answers->answer("GirlService.girlWork", {R"({"type":"girlWork","cold":600})"});
    PavillionPopupScene* screen = openPavilion();
    ASSERT_NE(screen, nullptr);
    guide().setCurrentStep(700110);
    dataManager().guiding = true;
    // The performance and the upgrade are no steps of the tutorial's: they work as usual.
    tap(*screen->tab(Page::Performance));
    EXPECT_TRUE(screen->panel(Page::Performance)->isVisible());
    tap(*screen->showButton());
    EXPECT_FALSE(screen->showButton()->isEnabled()) << "the performance began";
    tap(*screen->tab(Page::Upgrade));
    EXPECT_TRUE(screen->panel(Page::Upgrade)->isVisible());
    tap(*screen->upButton());
    advance(2.1f);
    answered();
    EXPECT_EQ(requestsOf("GirlService.girlUp").size(), 1u);
    EXPECT_EQ(requestsOf("GirlService.girlYanyi").size(), 1u);
    // The work tab and the exit wait for their own steps.
    tap(*screen->tab(Page::Work));
    EXPECT_TRUE(screen->panel(Page::Upgrade)->isVisible());
    tap(*screen->exitButton());
    answered();
    EXPECT_EQ(shown<PavillionPopupScene>(), screen);
    EXPECT_EQ(guide().currentStep(), 700110);

    guide().setCurrentStep(700109);
    dataManager().guiding = true;
    tap(*screen->tab(Page::Work));
    EXPECT_TRUE(screen->panel(Page::Work)->isVisible());
    EXPECT_NE(guide().currentStep(), 700109) << "the work tab moves the tutorial on";
    guide().setCurrentStep(700110);
    dataManager().guiding = true;
    tap(*screen->workButton());
    answered();
    EXPECT_EQ(screen->amLeft(), 2);
    EXPECT_NE(guide().currentStep(), 700110) << "the work moves the tutorial on";
}

}  // namespace
}  // namespace rpg
