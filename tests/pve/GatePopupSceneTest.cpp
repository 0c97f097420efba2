// The gate against the sample server: a run of guessing turns, the recruits on offer and what the server refuses.

#include <set>

#include <gmock/gmock.h>

#include "PveFixture.h"
#include "engine/widgets/Sprite.h"
#include "pve/GateFightClip.h"
#include "pve/GateFightLayer.h"
#include "pve/GateListLayer.h"
#include "pve/GatePopupScene.h"
#include "pve/GateRules.h"

namespace rpg::pvetest {
namespace {

using ::testing::IsEmpty;

// Works on two layers of one scene: the list layer with the recruits and the run buttons, and the
// fight layer that takes its place during a run. Call serveWithChat before openGate, since it
// starts the server and logs the player in. After a tap, answered() has to run before the test
// reads anything that depends on the server.
class GatePopupSceneTest : public PveTest {
protected:
    GatePopupScene* openGate() {
        GatePopupScene* gate = open<GatePopupScene>(ScreenId::Gate);
        EXPECT_NE(gate, nullptr);
        answered();
        return gate;
    }

    /// The npc ids of the recruit buttons of a tab, in order.
    static std::vector<int> offersOf(const engine::Node& panel) {
        std::vector<int> ids;
        for (const auto* item : allOf<engine::MenuItemImage>(panel)) ids.push_back(item->getTag());
        return ids;
    }

    /// The frame of the result picture that shows, or "".
    static std::string resultShown(const GateFightLayer& fight) {
        // The first sprite on the result layer decides. Its display frame is compared with the
        // cached frame of each of the three known names. An empty layer gives "", and a picture
        // outside the three gives a text that equals no frame name, so a comparison against a real
        // name fails readably.
        const auto pictures = allOf<engine::Sprite>(*fight.resultLayer());
        if (pictures.empty()) return {};
        for (const char* name : {"gate_win_lost.png", "gate_out_win.png", "gate_out_ping.png"})
            if (engine::SpriteFrameCache::instance().spriteFrameByName(name) == pictures.front()->getDisplayFrame())
                return name;
        return "another picture";
    }
};

// The result is seen from the player's side: 1 wins, 0 or a negative number loses, and another
// positive number such as 7 draws. The rival's sign is worked out from that, so own Scissors with
// 0 must show Stone, the sign that beats it.
TEST(GateRules, TheGatesHandAgreesWithTheResult) {
    struct Case {
        Sign own;
        int result;
        Sign rival;
        const char* picture;
    };
    const Case cases[] = {
        {Sign::Scissors, 0, Sign::Stone, "gate_win_lost.png"}, {Sign::Cloth, 1, Sign::Stone, "gate_out_win.png"},
        {Sign::Stone, 7, Sign::Stone, "gate_out_ping.png"},    {Sign::Stone, -1, Sign::Cloth, "gate_win_lost.png"},
        {Sign::Cloth, 0, Sign::Scissors, "gate_win_lost.png"}, {Sign::Scissors, 1, Sign::Cloth, "gate_out_win.png"},
    };
    for (const auto& one : cases) {
        const TurnShown shown = showTurn(one.own, one.result);
        EXPECT_EQ(shown.rival, one.rival) << static_cast<int>(one.own) << " " << one.result;
        EXPECT_STREQ(shown.picture, one.picture);
    }
    // The tier changes exactly at level 50. The level-60 player further down therefore sees tabs
    // whose ids start at 31104 and 31114.
    EXPECT_EQ(offerTier(49), 1);
    EXPECT_EQ(offerTier(50), 4);
}

TEST_F(GatePopupSceneTest, ARunPlaysItsTurnsAndTheListReturnsAfterTheLast) {
    serveWithChat(30);
    GatePopupScene* gate = openGate();
    GateListLayer* list = gate->listLayer();
    GateFightLayer* fight = gate->fightLayer();
    ASSERT_TRUE(list->isVisible());
    ASSERT_FALSE(fight->isVisible());
    shoot("gate-list");

    tap(*buttonOf(*list, "btn_normalpk_normal.png"));
    answered();
    ASSERT_TRUE(fight->isVisible());
    EXPECT_FALSE(list->isVisible());

    // The hands flicker independently, a sign every 0.2 s.
    std::set<int> ownSigns;
    // Twenty steps of 0.2 s give each hand time to pass through its signs. The set drops repeats,
    // so a size of exactly 3 means that all the signs came up and no other number did.
    for (int i = 0; i < 20; ++i) {
        advance(0.2f);
        ownSigns.insert(fight->ownClip()->shownSign());
    }
    EXPECT_EQ(ownSigns.size(), 3u);

    int turns = 0;
    // The run ends when the fight layer hides. The limit of ten turns keeps a run that never ends
    // from hanging the test; it then fails on the list's visibility below.
    while (fight->isVisible() && turns < 10) {
        ++turns;
        tap(*buttonOf(*fight, "btn_guess1_normal.png"));
        // Checked before answered(), because the buttons must go with the press itself and not
        // with the server's reply.
        EXPECT_FALSE(fight->buttonLayer()->isVisible()) << "one turn, one request";
        answered();
        // The hands stop on signs that agree with the result shown.
        const int rival = fight->rivalClip()->shownSign();
        const std::string picture = resultShown(*fight);
        EXPECT_EQ(fight->ownClip()->shownSign(), 1);
        // Own sign 1 loses to 2 and beats 3; the remaining case, a rival that also shows 1, is the
        // draw.
        EXPECT_EQ(picture, rival == 2 ? "gate_win_lost.png" : rival == 3 ? "gate_out_win.png" : "gate_out_ping.png");
        if (turns == 1) shoot("gate-turn");
        // After this pause either the buttons are back for another turn or the run is over and the
        // whole layer is hidden.
        advance(1.9f);
        EXPECT_TRUE(fight->buttonLayer()->isVisible() || !fight->isVisible());
    }
    EXPECT_TRUE(list->isVisible()) << "the run ended after " << turns << " turns";
    EXPECT_THAT(missingResources(), IsEmpty());
}

TEST_F(GatePopupSceneTest, AVeteranRecruitsForPointsAndIsRefusedWithoutThem) {
    serveWithChat(60);
    onServer([](server::Player& player) { player.social = 150; });
    // The login inside serveWithChat is already over, so the client's own copy is set beside the
    // server's. The two must agree for the label checks to mean anything.
    dataManager().user->setSocial("150");
    GatePopupScene* gate = openGate();
    GateListLayer* list = gate->listLayer();
    EXPECT_EQ(offersOf(*list->nanPanel()), (std::vector<int>{31104, 31105, 31106, 31107, 31108, 31109}));
    EXPECT_EQ(offersOf(*list->nvPanel()), (std::vector<int>{31114, 31115, 31116, 31117, 31118, 31119}));
    EXPECT_EQ(gate->socialLabel()->getString(), "150");

    // The second call hits a tab that is already selected, and must neither switch back nor enable
    // it.
    list->menuNvCallback();
    list->menuNvCallback();
    EXPECT_FALSE(list->nvTab()->isEnabled()) << "the selected tab stays selected";
    EXPECT_TRUE(list->nvPanel()->isVisible());
    EXPECT_FALSE(list->nanPanel()->isVisible());

    // The left frame costs 300 at this tier: refused, and nothing changes.
    std::size_t heroes = 0;
    onServer([&](server::Player& player) { heroes = player.heroes.size(); });
    // The first button of this tab is 31114, the same recruit that is bought at the end.
    tap(*allOf<engine::MenuItemImage>(*list->nvPanel()).front());
    answered();
    EXPECT_EQ(gate->socialLabel()->getString(), "150");
    onServer([&](server::Player& player) { EXPECT_EQ(player.heroes.size(), heroes); });

    // Points bought with gold, then the recruit.
    tap(*buttonOf(*list, "btn_goldpk_normal.png"));
    answered();
    tap(*buttonOf(*list, "btn_goldpk_normal.png"));
    answered();
    // Two purchases lift 150 to 350, and the recruit's 300 then leaves 50.
    EXPECT_EQ(gate->socialLabel()->getString(), "350");
    tap(*allOf<engine::MenuItemImage>(*list->nvPanel()).front());
    answered();
    EXPECT_EQ(gate->socialLabel()->getString(), "50");
    onServer([&](server::Player& player) {
        // Stops here on a wrong count, so that back() is not read from a list without the new
        // hero.
        ASSERT_EQ(player.heroes.size(), heroes + 1);
        EXPECT_EQ(player.heroes.back().mid, "31114");
    });
}

TEST_F(GatePopupSceneTest, ARefusedTurnGivesTheSignButtonsBack) {
    serveWithChat(30);
    GatePopupScene* gate = openGate();
    GateFightLayer* fight = gate->fightLayer();
    // Called directly, since the fight layer is not on show until a run starts.
    fight->menuTwoCallback();  // no run is under way: the server refuses the turn
    EXPECT_FALSE(fight->buttonLayer()->isVisible());
    answered();
    EXPECT_TRUE(fight->buttonLayer()->isVisible());
    EXPECT_EQ(fight->choice(), 0);
    // With a sign chosen, 1 would bring up the winning picture. The refusal has set the choice
    // back to 0, so the layer stays empty.
    fight->setResults(1);
    EXPECT_EQ(resultShown(*fight), "") << "a result with no sign pressed changes nothing";
}

}  // namespace
}  // namespace rpg::pvetest
