/*
 * Checks the screen where books are raised, from the rule for the experience bar up to whole
 * rounds of taps. The tests against the simulated server compare labels, bar and fireworks with
 * what the server has booked after answered(). One test supplies its own book table and answers,
 * to see which replies are accepted and which slot they change. The last one walks through the
 * tutorial, whose steps move on with the taps.
 */
#include <gmock/gmock.h>

#include "GrowthFixture.h"
#include "core/Format.h"
#include "engine/widgets/ProgressBar.h"
#include "growth/GrowthRules.h"
#include "growth/TechPopupScene.h"

namespace rpg::growthtest {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

TEST(GrowthRules, ABooksBarIsItsExperienceOverTheNeedAndEmptyWithoutANeed) {
    // The share is given in percent: 20 of 40 is 50. 90 of 40 would be 225 and is held at 100, and
    // a need of zero or less gives 0 instead of a division.
    EXPECT_FLOAT_EQ(bookPercent(20, 40), 50);
    EXPECT_FLOAT_EQ(bookPercent(0, 40), 0);
    EXPECT_FLOAT_EQ(bookPercent(90, 40), 100);
    EXPECT_FLOAT_EQ(bookPercent(20, 0), 0);
    EXPECT_FLOAT_EQ(bookPercent(20, -5), 0);
}

class TechPopupSceneTest : public GrowthTest {
protected:
    // The labels, costs and levels on the screen are read from the book table, so it is loaded
    // before a test opens anything.
    TechPopupSceneTest() { EXPECT_TRUE(dataManager().loadConfig(Table::Book)); }

    // Needs a server and a login first; it returns once the books have been answered, and a test
    // can then read the slots.
    TechPopupScene* openBooks() {
        auto* scene = openOverTown<TechPopupScene>(ScreenId::Tech);
        EXPECT_NE(scene, nullptr);
        answered();
        return scene;
    }

    // A slot writes its level in Chinese numerals taken from the loaded tables, so the expected
    // text is built by the same function.
    static std::string word(int level) { return getChineseNumber(level, dataManager().tables); }
};

TEST_F(TechPopupSceneTest, TwoPressesRaiseABookThroughALevelWithFireworksAndTheHeroesGrow) {
    serve(20);
    // This power is what a press spends, 10 at a time. It is not the fighting power that
    // serverPower() returns and the cached user keeps as getZhanli().
    login([](server::Player& player) { player.power = 100; });
    TechPopupScene* scene = openBooks();
    ASSERT_TRUE(scene->loaded());
    EXPECT_EQ(scene->selectedSlot(), 1);
    EXPECT_EQ(scene->nameLabel()->getString(), "Life");
    EXPECT_EQ(scene->levelLabel()->getString(), "Lv 0");
    EXPECT_EQ(scene->descLabel()->getString(), "Health +0");
    EXPECT_EQ(scene->nextDescLabel()->getString(), "Health +40");
    EXPECT_EQ(scene->costLabel()->getString(), text(40030) + " 10");
    EXPECT_EQ(scene->cover()->getPosition(), (engine::Point{363, 100}));
    // Slot 3 comes from the members of 3000; slot 6 needs level 25.
    EXPECT_EQ(scene->slotName(3)->getString(), "Bones");
    EXPECT_EQ(scene->slotLevel(1)->getString(), word(0));
    EXPECT_FLOAT_EQ(scene->slotLevel(1)->getFontSize(), 40);
    EXPECT_EQ(scene->slotLevel(1)->getColor(), (engine::Color3{255, 255, 255}));
    // Slots 5 and 6 lie on either side of the limit for a player of level 20. A locked slot shows
    // the level it needs, smaller and in red, in place of the book's level.
    EXPECT_TRUE(scene->slotItem(5)->isEnabled());
    EXPECT_FALSE(scene->slotItem(6)->isEnabled());
    EXPECT_EQ(scene->slotLevel(6)->getString(), "25" + text(40026));
    EXPECT_FLOAT_EQ(scene->slotLevel(6)->getFontSize(), 30);
    EXPECT_EQ(scene->slotLevel(6)->getColor(), (engine::Color3{255, 0, 0}));
    advance(1);
    ASSERT_TRUE(shoot("books"));

    // Read before the first press, to show at the end that the raised book has made the heroes
    // stronger.
    const int powerBefore = serverPower();
    tap(*scene->upgradeButton());
    EXPECT_FALSE(scene->upgradeButton()->isEnabled());
    // The button is disabled until the reply, so this tap is lost. The 90 left of 100 further down
    // prove that one press was paid and not two.
    tap(*scene->upgradeButton());  // taken until the answer: one request
    answered();
    EXPECT_TRUE(scene->upgradeButton()->isEnabled());
    EXPECT_EQ(scene->bookExp(1), "20");
    EXPECT_THAT(fireworksIn(*scene, TechPopupScene::kFireworksAt), IsEmpty());
    // The bar moves to its new value over time and is read when it has come to rest: 20 of 40 is
    // 50 percent.
    advance(0.6F);
    EXPECT_FLOAT_EQ(scene->expBar()->getPercentage(), 50);
    EXPECT_EQ(onServerNow().power, 90);
    EXPECT_EQ(dataManager().user->getPower(), "90");

    tap(*scene->upgradeButton());
    answered();
    EXPECT_THAT(fireworksIn(*scene, TechPopupScene::kFireworksAt), SizeIs(1));
    // The second press brings the experience to 40, the whole need, so the book moves on to the
    // row of level 1 and its experience starts again at 0.
    EXPECT_EQ(scene->bookRow(1).text("id"), "1001");
    EXPECT_EQ(scene->bookExp(1), "0");
    EXPECT_EQ(scene->levelLabel()->getString(), "Lv 1");
    EXPECT_EQ(scene->descLabel()->getString(), "Health +40");
    EXPECT_EQ(scene->slotLevel(1)->getString(), word(1));
    EXPECT_FLOAT_EQ(scene->slotLevel(1)->getFontSize(), 60);
    EXPECT_EQ(scene->slotLevel(1)->getColor(), (engine::Color3{255, 240, 0}));
    advance(0.2F);
    ASSERT_TRUE(shoot("books-fireworks"));
    advance(0.6F);
    EXPECT_FLOAT_EQ(scene->expBar()->getPercentage(), 0);

    // Another book, chosen by its slot.
    tap(*scene->slotItem(5));
    EXPECT_EQ(scene->selectedSlot(), 5);
    EXPECT_EQ(scene->nameLabel()->getString(), "Edge");

    // The book of health adds a fifth of its 40 to each hero of the line-up; closing asks for the new power.
    const int powerAfter = serverPower();
    EXPECT_GT(powerAfter, powerBefore);
    tap(*scene->exitButton());
    answered();
    EXPECT_EQ(sceneCount(), 1);
    // Closing the screen fetched the fighting power anew, and the cached user now agrees with the
    // server.
    EXPECT_EQ(dataManager().user->getZhanli(), powerAfter);
    EXPECT_THAT(missingResources(), IsEmpty());
}

TEST_F(TechPopupSceneTest, ARefusedPressGivesTheButtonBack) {
    serve(20);
    // A press costs 10, so 5 are too few and the server refuses.
    login([](server::Player& player) { player.power = 5; });
    TechPopupScene* scene = openBooks();
    tap(*scene->upgradeButton());
    answered();
    EXPECT_TRUE(scene->upgradeButton()->isEnabled());
    EXPECT_EQ(scene->bookExp(1), "0");
    // The server's list counts from 0 and the screen's slots from 1; both lines look at the same
    // book.
    EXPECT_EQ(onServerNow().bookExp[0], 0);

    // Given the soul, the same press goes through.
    onServer([](server::Player& player) { player.power = 10; });
    tap(*scene->upgradeButton());
    answered();
    EXPECT_EQ(scene->bookExp(1), "20");
}

TEST_F(TechPopupSceneTest, AnswersAreCheckedWholeAndChangeTheSlotTheirRequestNamed) {
    serveAnswers(20);
    // The player is of level 20, so row 21, which needs 21, locks its slot. Row 11 has a need of
    // 0, and rows 12 and 21 are of level 9.
    dataManager().tables.loadText(Table::Book,
                                  "note^id^name^iconId^level^description^need_exp^need_wuhun^need_user_level\n"
                                  "b^11^Low^13001^8^Eight^0^5^20\n"
                                  "b^12^Next^13001^9^Nine^50^5^20\n"
                                  "b^21^High^13002^9^Top^50^5^21\n");
    std::string books;
    // Writes sixteen members, a book and its experience for each of eight slots: slot 1 gives
    // "b1000":"11","exp1000":"10". Slot 2 gets row 21 and the others row 11.
    for (int slot = 1; slot <= 8; ++slot) {
        const std::string n = std::to_string(1000 * slot);
        books += (slot > 1 ? "," : "") + std::string(R"("b)") + n + R"(":")" + (slot == 2 ? "21" : "11") + R"(","exp)" +
                 n + R"(":"10")";
    }
    // The first answer holds a single member and must be turned down; the second is complete and
    // comes when the screen asks again.
    answers->answer("BookService.getBookInfo", {R"({"type":"getBookInfo","books":{"b1000":"11"}})",
                                                R"({"type":"getBookInfo","books":{)" + books + "}}"});
    answers->answer("BookService.upgradeBook",
                    {R"({"type":"upgradeBook","exp":"30","next":"12"})", R"({"type":"upgradeBook","next":"12"})"});
    auto* scene = open<TechPopupScene>(ScreenId::Tech);
    ASSERT_NE(scene, nullptr);
    answered();
    // Fifteen members short: nothing is shown, and the exit, held by the tutorial, asks again.
    EXPECT_FALSE(scene->loaded());
    EXPECT_EQ(scene->slotName(1)->getString(), "");
    // While the tutorial holds the taps, the exit does not close a screen without data but repeats
    // the request. The flag is cleared again before the later taps.
    dataManager().guiding = true;
    tap(*scene->exitButton());
    answered();
    dataManager().guiding = false;
    ASSERT_TRUE(scene->loaded());
    EXPECT_EQ(sceneCount(), 2);

    // Level 8 leads to the row after it; a need of 0 leaves the bar empty; level 9 has no next level.
    EXPECT_EQ(scene->nextDescLabel()->getString(), "Nine");
    advance(0.6F);
    // The book has 10 experience, yet the bar stays empty because its row needs 0.
    EXPECT_FLOAT_EQ(scene->expBar()->getPercentage(), 0);
    EXPECT_FALSE(scene->slotItem(2)->isEnabled());
    EXPECT_EQ(scene->slotLevel(2)->getString(), "21" + text(40026));

    // An answer with both is read for its experience alone.
    tap(*scene->upgradeButton());
    answered();
    EXPECT_EQ(scene->bookRow(1).text("id"), "11");
    EXPECT_EQ(scene->bookExp(1), "30");
    EXPECT_THAT(fireworksIn(*scene, TechPopupScene::kFireworksAt), IsEmpty());

    // A new level asked for slot 1 lands on slot 1 while slot 3 is chosen.
    tap(*scene->upgradeButton());
    // The choice changes while the request for slot 1 is still under way, so the reply must go by
    // the slot asked for and not by the one chosen now.
    tap(*scene->slotItem(3));
    answered();
    EXPECT_EQ(scene->bookRow(1).text("id"), "12");
    EXPECT_EQ(scene->bookRow(3).text("id"), "11");
    EXPECT_EQ(scene->selectedSlot(), 3);
    // The label follows the chosen slot 3, whose book is still on level 8.
    EXPECT_EQ(scene->nextDescLabel()->getString(), "Nine");
    EXPECT_THAT(fireworksIn(*scene, TechPopupScene::kFireworksAt), SizeIs(1));
    tap(*scene->slotItem(1));
    // Row 21 comes after row 12 in the table, but level 9 is the top, so the label says so instead
    // of showing "Top".
    EXPECT_EQ(scene->nextDescLabel()->getString(), text(40031));
}

TEST_F(TechPopupSceneTest, TheTutorialGoesFromTheTalkThroughTwoPressesToTheExit) {
    serve(14);
    login();
    // Set before the screen opens, so that the guide's layer is drawn on it.
    guide().setCurrentStep(700044);
    TechPopupScene* scene = openBooks();
    ASSERT_NE(guide().getLayer(), nullptr);
    EXPECT_EQ(guide().getLayer()->getParent(), scene);

    tap({512, 300});  // the talk
    ASSERT_EQ(guide().currentStep(), 700045);
    EXPECT_TRUE(dataManager().guiding);
    tap(*scene->upgradeButton());
    // The step moves on at the tap and not with the reply, so it is checked before answered().
    ASSERT_EQ(guide().currentStep(), 700046);
    answered();
    // Two presses of 20 experience fill the need of 40, so the tutorial's second press is the one
    // that sets off the fireworks.
    tap(*scene->upgradeButton());
    ASSERT_EQ(guide().currentStep(), 700047);
    answered();
    EXPECT_THAT(fireworksIn(*scene, TechPopupScene::kFireworksAt), SizeIs(1));
    tap(*scene->exitButton());
    answered();
    EXPECT_EQ(guide().currentStep(), GuideManager::kFinished);
    EXPECT_EQ(sceneCount(), 1);
}

}  // namespace
}  // namespace rpg::growthtest
