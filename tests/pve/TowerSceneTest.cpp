/*
 * Plays the tower screen by tapping its widgets, then compares labels, list cells and shop state
 * with what the server or the client's data holds. Three tests run against the sample server
 * through serve and login; the other two use serveAnswers to script replies that are incomplete or
 * malformed. A tap sends its request, answered() brings the reply in, and advance() lets timed
 * changes such as the button's return happen. Checks placed between the tap and answered() are
 * about what the client does on its own.
 */
#include <gmock/gmock.h>

#include "TowerFixture.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/TableView.h"
#include "pve/TowerLayer.h"
#include "pve/TowerScene.h"

namespace rpg::estatetest {
namespace {

using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Ne;
using ::testing::Not;
using ::testing::SizeIs;

// Boxes are read from the cells of a scrolling list, which exist just while they are in or near
// view. The helpers therefore treat a missing cell as normal and scroll to reach the rest.
class TowerSceneTest : public PveTest {
protected:
    // The layer belongs to its scene, so the reference is good until the director is reset; after
    // that the tower has to be opened again.
    TowerLayer& openTower() {
        TowerScene* tower = open<TowerScene>(ScreenId::Tower);
        EXPECT_NE(tower, nullptr);
        answered();
        return *tower->layer();
    }

    /// The box button of floor `floor`: cell 9 − floor of the list.
    static engine::MenuItemImage* boxOf(const TowerLayer& layer, int floor) {
        // Floor 1 is cell 8 and floor 9 is cell 0. A floor scrolled out of view has no cell, and
        // the result is then null.
        engine::TableViewCell* cell = layer.tableView()->cellAtIndex(static_cast<unsigned>(9 - floor));
        return cell ? buttonOf(*cell, "btn_roundgift_normal.png") : nullptr;
    }

    /// Whether each floor's box can be pressed, floor 1 first, read from its cell while the list is scrolled through
    /// from top to bottom; the list is back at the top afterwards.
    static std::vector<bool> boxesOpen(const TowerLayer& layer) {
        engine::TableView& table = *layer.tableView();
        const engine::Point top = table.minContainerOffset();
        const engine::Point bottom = table.maxContainerOffset();
        // Holds ints so that -1 can mark a floor whose cell was never met. With plain bools, such
        // a floor would pass for a shut box.
        std::vector<int> open(9, -1);
        // Five stops, a quarter of the way apart. A floor met at several stops keeps its last
        // reading.
        for (int step = 0; step <= 4; ++step) {
            table.setContentOffset(top + (bottom - top) * (static_cast<float>(step) / 4));
            for (int floor = 1; floor <= 9; ++floor) {
                if (const auto* box = boxOf(layer, floor)) open[floor - 1] = box->isEnabled() ? 1 : 0;
            }
        }
        // Back to the top, where floor 1 has its cell, so that a test can tap that box straight
        // after this call.
        table.setContentOffset(top);
        EXPECT_THAT(open, Each(Ne(-1))) << "every floor's cell was seen";
        // A leftover -1 would turn into true here, so the check above has to come before the
        // conversion.
        return {open.begin(), open.end()};
    }

    static std::vector<std::string> shopIds(const TowerLayer& layer) {
        std::vector<std::string> ids;
        for (const Row& row : layer.shopSkills()) ids.push_back(row.text("id"));
        return ids;
    }
};

// One won battle must move everything together: the highest floor, the attempts, the title, the
// guard and the first box. Collecting that box is then checked on the label, in the client's data
// and on the server.
TEST_F(TowerSceneTest, AWonStageOpensItsFloorsBoxAndTheNextStage) {
    serve(75);
    login();
    TowerLayer& tower = openTower();
    EXPECT_EQ(tower.titleLabel()->getString(), "Sky Tower   " + text(40261) + text(40061) + text(40263));
    EXPECT_EQ(tower.attemptsLabel()->getString(), "3/3");
    EXPECT_EQ(tower.ironLabel()->getString(), "0");
    EXPECT_THAT(boxesOpen(tower), ElementsAre(false, false, false, false, false, false, false, false, false));
    // The first floor's guard stands beside the attack button, its name running down beside it.
    const auto boss = allOf<engine::Sprite>(*tower.bossLayer());
    // Fatal on a wrong count, since front() is read next.
    ASSERT_THAT(boss, SizeIs(1));
    EXPECT_EQ(boss.front()->getPosition(), (engine::Point{188, 160}));
    EXPECT_THAT(textsOf(*tower.bossLayer()), ElementsAre("Gao", "Fei"));
    // The floors list opens at the top, with the first floor there.
    const engine::TableViewCell* top = tower.tableView()->cellAtIndex(8);
    ASSERT_NE(top, nullptr);
    EXPECT_THAT(textsOf(*top), Contains(text(40261) + text(40061) + text(40262)));
    EXPECT_THAT(textsOf(*top), Contains("Box of Floor 1"));
    shoot("tower-floors");

    tap(*tower.attackButton());
    answered();
    playDuelThrough();
    // Compares addresses: it must be the same layer as before the battle, not a new one, which
    // also keeps the reference usable below.
    ASSERT_EQ(shown<TowerScene>()->layer(), &tower) << "the battle returns to the tower";
    EXPECT_EQ(tower.maxFloor(), 1);
    EXPECT_EQ(tower.attemptsLabel()->getString(), "2/3");
    // The title names the floor to fight next, so it moves from text 40061 to 40062 once floor 1
    // is won.
    EXPECT_EQ(tower.titleLabel()->getString(), "Sky Tower   " + text(40261) + text(40062) + text(40263));
    EXPECT_THAT(textsOf(*tower.bossLayer()), ElementsAre("Tan", "Lei"));
    EXPECT_THAT(boxesOpen(tower), ElementsAre(true, false, false, false, false, false, false, false, false));

    // A level-75 player collects from the second set of boxes; the box shuts at once and the iron comes in.
    ASSERT_TRUE(http->outstanding() == 0);
    tap(*boxOf(tower, 1));
    EXPECT_FALSE(boxOf(tower, 1)->isEnabled());
    answered();
    EXPECT_EQ(tower.ironLabel()->getString(), "40");
    EXPECT_EQ(dataManager().user->getIron(), 40);
    // Index 0 is floor 1's box.
    onServer([](server::Player& player) { EXPECT_TRUE(player.towerBoxes[0]); });
    tap(*boxOf(tower, 1));
    answered();
    EXPECT_EQ(dataManager().user->getIron(), 40) << "a shut box sends nothing";
}

TEST_F(TowerSceneTest, NoAttemptsLeftStartsNoBattleAndGivesTheButtonBack) {
    serve(75);
    login([&](server::Player& player) {
        player.towerAttacks = 3;
        // The used attempts are stored with a day number, the clock's seconds divided by 86400;
        // 172800, for instance, is day 2.
        player.towerDay = clock / (24 * 3600);  // today's
    });
    TowerLayer& tower = openTower();
    EXPECT_EQ(tower.attemptsLabel()->getString(), "0/3");

    tap(*tower.attackButton());
    EXPECT_FALSE(tower.attackButton()->isEnabled());
    answered();
    // Long enough for the button to return, and for a battle to show if one had wrongly started.
    advance(0.6f);
    EXPECT_NE(shown<TowerScene>(), nullptr) << "no battle";
    EXPECT_TRUE(tower.attackButton()->isEnabled());
    EXPECT_TRUE(dataManager().canFight);
    onServer([](server::Player& player) {
        // The refusal must leave the server's count at 3 and not push it to 4.
        EXPECT_EQ(player.towerAttacks, 3);
        EXPECT_EQ(player.towerFloors, 0);
    });
}

// Follows the shop through two pages, a refused purchase and an accepted one. The player's 500
// iron covers the 320 of one skill, while 100 gold falls short of the 400 of another.
TEST_F(TowerSceneTest, TheShopSellsWhatIsNotOwnedAndABoughtSkillLeavesIt) {
    serve(75);
    login([](server::Player& player) {
        player.iron = 500;
        player.gold = 100;
        player.towerSkills = {"52011"};
    });
    TowerLayer& tower = openTower();
    tap(*tower.shopTab());
    EXPECT_TRUE(tower.shopPanel()->isVisible());
    EXPECT_FALSE(tower.floorsPanel()->isVisible());
    EXPECT_FALSE(tower.shopTab()->isEnabled());

    // Fourteen of the fifteen are on sale: two pages, the first chosen.
    ASSERT_THAT(shopIds(tower), SizeIs(14));
    // The ids run from 52011 to 52151 in steps of ten. With 52011 owned, the list starts at 52021,
    // and its first ten fill page one.
    EXPECT_EQ(shopIds(tower).front(), "52021");
    EXPECT_EQ(tower.pageLabel()->getString(), "1/2");
    EXPECT_EQ(tower.selectedSkill(), "52021");
    // The marker's place for the choice made on opening is a fixed point. It does not follow the
    // sum used below for a tapped icon.
    EXPECT_EQ(tower.selectMarker()->getPosition(), (engine::Point{570, 367}));
    EXPECT_FALSE(tower.prevItem()->isEnabled());
    EXPECT_TRUE(tower.nextItem()->isEnabled());
    EXPECT_THAT(allOf<engine::Sprite>(*tower.skillIcons()), SizeIs(10));
    EXPECT_EQ(tower.powerLabel()->getString(), "170");
    EXPECT_THAT(textsOf(*tower.skillDetail()), Contains(text(40272) + "140"));
    shoot("tower-shop");

    tap(*tower.nextItem());
    EXPECT_EQ(tower.pageLabel()->getString(), "2/2");
    EXPECT_THAT(allOf<engine::Sprite>(*tower.skillIcons()), SizeIs(4));
    // The eleventh skill on sale opens page two, and turning the page chooses it without a tap.
    EXPECT_EQ(tower.selectedSkill(), "52121");
    EXPECT_FALSE(tower.nextItem()->isEnabled());

    // The third icon of the page is 52141, sold for 400 gold: more than the player has.
    tap(engine::Point{571 + 2 * 87 + 40, 368 + 40});
    EXPECT_EQ(tower.selectedSkill(), "52141");
    // The icon's corner is at 745, 368, and the marker stands 2 left of it and 2 below, at 743,
    // 366.
    EXPECT_EQ(tower.selectMarker()->getPosition(), (engine::Point{571 + 2 * 87 + 3 - 5, 368 + 3 - 5}));
    EXPECT_THAT(textsOf(*tower.skillDetail()), Contains(text(40271) + "400"));
    tap(*tower.buyButton());
    answered();
    EXPECT_THAT(shopIds(tower), SizeIs(14)) << "refused: nothing leaves the shop";
    EXPECT_EQ(tower.selectedSkill(), "52141");

    // 52121 costs 320 iron. The answer takes out the skill the request named, although another is chosen by then.
    tap(engine::Point{571 + 40, 368 + 40});
    EXPECT_EQ(tower.selectedSkill(), "52121");
    tap(*tower.buyButton());
    // Tapped between the request and its answer on purpose: if the reply removed the current
    // choice, 52151 would leave the shop in place of 52121.
    tap(engine::Point{571 + 3 * 87 + 40, 368 + 40});
    EXPECT_EQ(tower.selectedSkill(), "52151");
    answered();
    EXPECT_THAT(shopIds(tower), SizeIs(13));
    EXPECT_THAT(shopIds(tower), Not(Contains("52121")));
    EXPECT_EQ(tower.ironLabel()->getString(), "180");
    EXPECT_EQ(tower.pageLabel()->getString(), "2/2");
    // Thirteen are left. Page one still holds 52021 to 52111, so page two now begins at 52131 and
    // keeps three skills.
    EXPECT_EQ(tower.selectedSkill(), "52131") << "the page's first is chosen again";
    onServer([](server::Player& player) {
        EXPECT_EQ(player.iron, 180);
        EXPECT_THAT(player.towerSkills, ElementsAre("52011", "52121"));
    });

    // Opened again, the tower offers the same thirteen.
    engine::Director::instance().reset();
    TowerLayer& again = openTower();
    EXPECT_THAT(shopIds(again), SizeIs(13));
    EXPECT_EQ(again.ironLabel()->getString(), "180");
}

/// A duel of one round, its reward as given.
std::string attackAnswer(std::string_view drop) {
    return std::string(R"({"type":"attackTower","pk":{"win":1,)") + std::string(drop) +
           R"("left":[{"id":"1","mid":"40001"}],"right":[{"id":"2","mid":"42009"}],
              "reports":[{"info":{"left":{"id":"1"},"right":{"id":"2"}},"pk":["1,820,640,0,1|1|180,0.5,1.2"]}]}})";
}

// A battle needs the report with its rounds. A malformed reward does not stop it; it just adds no
// silver, so 1000 stays, while a reward of 100 makes 1100.
TEST_F(TowerSceneTest, AnAttackAnswerStartsABattleOnlyWhenItCarriesAWholeReport) {
    struct Case {
        const char* what;
        std::string answer;
        bool battle;
        const char* silver;
    };
    const Case cases[] = {
        {"no report", R"({"type":"attackTower"})", false, "1000"},
        {"a reward that is not an object", attackAnswer(R"("drop":"none",)"), true, "1000"},
        {"a reward", attackAnswer(R"("drop":{"silver":"100"},)"), true, "1100"},
        {"a report without its rounds", R"({"type":"attackTower","pk":{"win":1,"left":[],"right":[]}})", false, "1000"},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.what);
        serveAnswers(75);
        // Set for each case, because the cases that start a battle leave it false.
        dataManager().canFight = true;
        answers->answer("TowerService.getTowerInfo", {R"({"type":"getTowerInfo"})"});
        answers->answer("TowerService.attackTower", {one.answer});
        TowerLayer& tower = openTower();
        tap(*tower.attackButton());
        answered();
        EXPECT_EQ(dataManager().user->getSilver(), one.silver);
        EXPECT_EQ(dataManager().canFight, !one.battle) << "without a battle another attack may go";
        // Once the button is back, a second press sends again only when no battle is on its way.
        advance(0.55f);
        // The button comes back in all the cases, so it is canFight, not the button, that holds
        // back the second request once a battle is coming.
        EXPECT_TRUE(tower.attackButton()->isEnabled());
        tap(*tower.attackButton());
        answered();
        // Counts both presses: one request if the first led to a battle, two if it did not.
        EXPECT_THAT(requestsOf("TowerService.attackTower"), SizeIs(one.battle ? 1 : 2));
        advance(1.0f);
        EXPECT_EQ(shown<FightScene>() != nullptr, one.battle);
        // The scenes go before the scripted answers, and the next case starts with neither.
        engine::Director::instance().reset();
        answers.reset();
    }
}

TEST_F(TowerSceneTest, EachBoxKeepsItsPlaceWhenAnAnswerLeavesOneOut) {
    serveAnswers(75);
    // The first reply serves the opening and the second the return to the screen. The second
    // leaves out r3, max and count, so the values of the first must survive.
    answers->answer("TowerService.getTowerInfo",
                    {R"({"type":"getTowerInfo","info":{"max":"9","count":"1","r0":"0","r1":"0","r2":"0","r3":"1",
                         "r4":"0","r5":"0","r6":"0","r7":"0","r8":"0"}})",
                     R"({"type":"getTowerInfo","info":{"r0":"0","r1":"1","r2":"0","r4":"0","r5":"0","r6":"0",
                         "r7":"0","r8":"1"},"skills":["52011","52021","52031","52041","52051","52061","52071","52081","52091",
                         "52101","52111","52121","52131","52141","52151"]})"});
    TowerLayer& tower = openTower();
    EXPECT_EQ(tower.attemptsLabel()->getString(), "2/3");
    // All nine floors are reached, so the one shut box is floor 4, whose state r3 is 1.
    EXPECT_THAT(boxesOpen(tower), ElementsAre(true, true, true, false, true, true, true, true, true));
    EXPECT_EQ(tower.pageLabel()->getString(), "1/2") << "nothing owned: all fifteen on sale";

    // Entered again, floor 4's state is not in the answer: it stays, and floor 5's is not read from its place.
    auto& director = engine::Director::instance();
    // Covering the tower with an empty scene and uncovering it makes it enter again and ask for
    // its info anew. The steps of zero carry out each scene change without moving game time.
    director.pushScene(engine::Scene::create());
    director.step(0);
    director.popScene();
    director.step(0);
    answered();
    // Index 3 keeps its old 1, while 1 and 8 come from the second reply. Reading by position would
    // have shifted r4 to r8 down by one place.
    EXPECT_THAT(tower.boxStates(), ElementsAre(0, 1, 0, 1, 0, 0, 0, 0, 1));
    EXPECT_THAT(boxesOpen(tower), ElementsAre(true, false, true, false, true, true, true, true, false));
    EXPECT_EQ(tower.attemptsLabel()->getString(), "2/3") << "a count left out changes nothing";
    // No skill on sale: the label reads 1/0, both arrows are off and the marker is off screen.
    EXPECT_EQ(tower.pageLabel()->getString(), "1/0");
    EXPECT_FALSE(tower.prevItem()->isEnabled());
    EXPECT_FALSE(tower.nextItem()->isEnabled());
    EXPECT_EQ(tower.selectMarker()->getPosition(), (engine::Point{-800, 0}));
    tap(*tower.shopTab());
    // With an empty shop there is no chosen skill, so the press must end in the client without a
    // request.
    tap(*tower.buyButton());
    EXPECT_THAT(requestsOf("TowerService.buyTowerSkill"), SizeIs(0)) << "nothing chosen, nothing bought";
}

}  // namespace
}  // namespace rpg::estatetest
