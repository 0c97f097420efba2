// The help screen opened by its id over a stand-in town, against a server that answers what the test gives it and
// against the sample server's veteran.

#include <gmock/gmock.h>

#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "side/HelpScene.h"
#include "town/EstateFixture.h"
#include "town/HomeScene.h"

namespace rpg {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class HelpTest : public estatetest::EstateTest {
protected:
    // The answer is queued before the screen opens, because entering the screen sends the request;
    // answered() then lets the reply arrive. The default reply carries no counters, for tests that
    // look only at levels and tabs.
    HelpScene* openHelp(int level, const std::string& answer = R"({"type":"giftHelper"})") {
        serveAnswers(level);
        answers->answer("GiftService.giftHelper", {answer});
        auto* screen = open<HelpScene>(ScreenId::Help);
        EXPECT_NE(screen, nullptr);
        answered();
        return screen;
    }
    // Collects every text in the rows layer, so the comparisons with captions also fail if a row
    // shows additional text.
    static std::vector<std::string> rowsShown(const HelpScene& screen) { return textsOf(*screen.rowsLayer()); }
    // Captions come from the table by row id, so the tests do not depend on their wording.
    static std::string caption(int row) { return dataManager().getConfig(Table::Param, row).text("param_1"); }
    // A go button carries its table row's id as its tag. The result is null when the open tab does
    // not list that row.
    static engine::MenuItem* goButton(const HelpScene& screen, int row) {
        for (auto* item : allOf<engine::MenuItem>(*screen.rowsLayer()))
            if (item->getTag() == row) return item;
        return nullptr;
    }
    // Recognises a star by its picture, so other sprites in the rows are not counted.
    static int starsIn(const engine::Node& node) {
        const auto star = engine::SpriteFrameCache::instance().spriteFrameByName("star.png");
        int stars = 0;
        for (const auto* sprite : allOf<engine::Sprite>(node)) stars += sprite->getDisplayFrame() == star ? 1 : 0;
        return stars;
    }
};

TEST_F(HelpTest, TheCountersShowFromTheirLevels) {
    struct Case {
        int level;
        bool rank, boat, girl;
    };
    // Each level after 14 adds one counter: rank at 15, boat at 18, girl at 25.
    const Case cases[] = {
        {14, false, false, false}, {15, true, false, false}, {18, true, true, false}, {25, true, true, true}};
    for (const Case& one : cases) {
        SCOPED_TRACE(one.level);
        HelpScene* screen = openHelp(one.level);
        // Indexed by the counter itself, so the entries must stay in the order of the enumerators'
        // values.
        const bool shown[] = {true, one.rank, one.boat, one.girl};
        for (const auto counter : {HelpScene::kDaily, HelpScene::kRank, HelpScene::kBoat, HelpScene::kGirl}) {
            EXPECT_EQ(screen->button(counter)->isVisible(), shown[counter]) << counter;
            EXPECT_EQ(screen->label(counter)->isVisible(), shown[counter]) << counter;
        }
        // Each round opens its own town and screen, so the director is cleared before the next
        // level.
        engine::Director::instance().reset();
    }
}

TEST_F(HelpTest, ATabListsTheFeaturesThatYieldItsResource) {
    // Level 23 lies between two openings, so one list holds both an enabled and a disabled go
    // button.
    HelpScene* screen = openHelp(23);
    // The open tab is the disabled one, and the screen starts on silver.
    EXPECT_FALSE(screen->tab(HelpScene::kSilverTab)->isEnabled());
    EXPECT_THAT(rowsShown(*screen),
                ElementsAre(caption(802), caption(804), caption(809), caption(810), caption(811), caption(812)));
    // One term for each row in the order above, 17 in all; the third is the lake, row 809.
    EXPECT_EQ(starsIn(*screen->rowsLayer()), 3 + 3 + 2 + 4 + 3 + 2) << "the lake's 2.5 shows two stars";
    // The inn opens at 23, the lake at 24.
    EXPECT_TRUE(goButton(*screen, 811)->isEnabled());
    EXPECT_FALSE(goButton(*screen, 809)->isEnabled());

    tap(*screen->tab(HelpScene::kExpTab));
    EXPECT_TRUE(screen->tab(HelpScene::kSilverTab)->isEnabled());
    EXPECT_FALSE(screen->tab(HelpScene::kExpTab)->isEnabled());
    EXPECT_THAT(rowsShown(*screen), ElementsAre(caption(803), caption(804), caption(807), caption(808)));
    // Row 804 is in both lists, so a row found only under silver is needed to show that the old
    // rows were removed.
    EXPECT_EQ(goButton(*screen, 802), nullptr) << "the silver rows are gone";
    EXPECT_THAT(missingResources(), IsEmpty());
}

TEST_F(HelpTest, TheAnswerFillsTheCountersAndTheirShortcuts) {
    // The girl counter is left out on purpose, to show what a missing member does: its label stays
    // empty and its button stays enabled.
    HelpScene* screen = openHelp(30, R"({"type":"giftHelper","daily":0,"rank":1,"boat":3})");
    // Daily and rank end in one of two texts, 42090 for 0 and 42057 for 1, while the boat shows
    // its number.
    EXPECT_EQ(screen->label(HelpScene::kDaily)->getString(), text(42055) + text(42090));
    EXPECT_FALSE(screen->button(HelpScene::kDaily)->isEnabled());
    EXPECT_EQ(screen->label(HelpScene::kRank)->getString(), text(42056) + text(42057));
    EXPECT_TRUE(screen->button(HelpScene::kRank)->isEnabled());
    EXPECT_EQ(screen->label(HelpScene::kBoat)->getString(), text(42078) + "3" + text(42050));
    EXPECT_TRUE(screen->button(HelpScene::kBoat)->isEnabled());
    EXPECT_EQ(screen->label(HelpScene::kGirl)->getString(), "") << "not in the answer";
    EXPECT_TRUE(screen->button(HelpScene::kGirl)->isEnabled());
    shoot("help");

    // An answer with a member of another kind changes nothing.
    answers->answer("GiftService.giftHelper", {R"({"type":"giftHelper","daily":5,"girl":"1"})"});
    // Entering again sends a new request, which takes the answer just queued.
    screen->onEnter();
    answered();
    // The daily value of 5 is valid and would have enabled this button. That it stays disabled
    // shows the answer is dropped whole, not applied member by member.
    EXPECT_FALSE(screen->button(HelpScene::kDaily)->isEnabled());
    EXPECT_EQ(screen->label(HelpScene::kGirl)->getString(), "");

    // A shortcut puts its screen in the help screen's place over the town.
    tap(*screen->button(HelpScene::kBoat));
    // The change of scene takes effect on the director's next step.
    engine::Director::instance().step(0);
    EXPECT_NE(shown<HomeScene>(), nullptr);
    // The town and the new screen make two; a help screen left beneath would make three.
    EXPECT_EQ(sceneCount(), 2);
}

TEST_F(HelpTest, AGoButtonOpensItsFeatureInTheHelpScreensPlace) {
    HelpScene* screen = openHelp(30);
    tap(*screen->tab(HelpScene::kMatterTab));
    tap(*goButton(*screen, 807));
    engine::Director::instance().step(0);
    EXPECT_EQ(sceneCount(), 2);
    EXPECT_EQ(shown<HelpScene>(), nullptr) << "the dungeon lobby took its place";
}

TEST_F(HelpTest, TheVeteranHasGiftsAndBoatTripsWaitingOnTheSampleServer) {
    serve(60);
    login();
    auto* screen = open<HelpScene>(ScreenId::Help);
    ASSERT_NE(screen, nullptr);
    answered();
    EXPECT_EQ(screen->label(HelpScene::kDaily)->getString(), text(42055) + text(42057)) << "the day's sign-in";
    EXPECT_EQ(screen->label(HelpScene::kRank)->getString(), text(42056) + text(42090)) << "not on the ladder yet";
    EXPECT_EQ(screen->label(HelpScene::kBoat)->getString(), text(42078) + "5" + text(42050));
    EXPECT_EQ(screen->label(HelpScene::kGirl)->getString(), text(42081));
    EXPECT_FALSE(screen->button(HelpScene::kRank)->isEnabled());

    // A sign-in and a boat trip later, the counters follow.
    onServer([&](server::Player& player) {
        // Days are stored as whole days of the clock, seconds divided by 86400, so this marks
        // today.
        player.signInLast = clock / (24 * 3600);
        // The daily counter is expected to reach its zero text with the sign-in done and all seven
        // gifts taken.
        player.sevenDaysTaken = 7;
        player.boatDay = clock / (24 * 3600);
        // Five trips were left above, so five made today leave none.
        player.boatWorks = 5;
    });
    // The change was made on the server alone, so the screen has to ask again before its labels
    // can follow.
    screen->onEnter();
    answered();
    EXPECT_EQ(screen->label(HelpScene::kDaily)->getString(), text(42055) + text(42090));
    // With no trips left the label is a text of its own, not the usual one with a 0 in it.
    EXPECT_EQ(screen->label(HelpScene::kBoat)->getString(), text(42089));
    EXPECT_FALSE(screen->button(HelpScene::kBoat)->isEnabled());
}

}  // namespace
}  // namespace rpg
