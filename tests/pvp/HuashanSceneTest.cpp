#include <gmock/gmock.h>

#include "PvpFixture.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/NineSlice.h"
#include "pvp/HuashanScene.h"
#include "pvp/RankPopupScene.h"

namespace rpg::pvptest {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

class HuashanSceneTest : public PvpTest {
protected:
    static engine::MenuItemImage* lookOf(const engine::Node& layer, int tag) {
        for (auto* item : allOf<engine::MenuItemImage>(layer))
            if (item->getTag() == tag) return item;
        return nullptr;
    }
};

TEST_F(HuashanSceneTest, TheBracketOpensFromTheArenaAndAMatchIsReplayed) {
    serve(40);
    login();
    RankPopupScene* rank = open<RankPopupScene>(ScreenId::Rank);
    ASSERT_NE(rank, nullptr);
    answered();
    tap(*rank->tournamentItem());
    advance(0.1f);
    HuashanScene* bracket = shown<HuashanScene>();
    ASSERT_NE(bracket, nullptr);
    answered();

    // The ladder's best eight play the finals, nine matches between them; the player stands alone in the first group.
    const auto& finalists = bracket->npcs()[4];
    unsigned wins = 0;
    for (const auto& place : finalists) {
        EXPECT_FALSE(place.name.empty());
        wins += place.win;
    }
    EXPECT_EQ(wins, 9u);
    EXPECT_EQ(bracket->npcs()[0][0].name, "Hero");
    EXPECT_TRUE(bracket->groupLayer(0)->isVisible());
    EXPECT_FALSE(bracket->groupLayer(4)->isVisible());
    EXPECT_THAT(textsOf(*bracket->groupLayer(4)), Contains(finalists[0].name));
    EXPECT_FALSE(bracket->championName().empty());
    EXPECT_THAT(textsOf(*bracket), Contains(text(42065) + ": " + bracket->championName()));
    tap(*buttonOf(*bracket, "btn_tabjs_normal.png"));
    shoot("bracket-finals");
    // The other groups' empty places show the default icon for a place nobody holds; nothing else is missing.
    for (const auto& missing : missingResources()) EXPECT_EQ(missing, "missing file: npc/icon/.png");

    // A tab shows its group.
    EXPECT_TRUE(bracket->groupLayer(4)->isVisible());
    EXPECT_FALSE(bracket->groupLayer(0)->isVisible());
    // The fifth group's final opens its three finals.
    engine::Node* finals = bracket->groupLayer(4)->getChildByTag(1000);
    ASSERT_NE(finals, nullptr);
    EXPECT_FALSE(finals->isVisible());
    tap(*lookOf(*bracket->groupLayer(4), 50));
    EXPECT_TRUE(finals->isVisible());
    EXPECT_EQ(http->outstanding(), 0);

    // The first of the three finals comes back as a report and is played.
    tap(*lookOf(*bracket->groupLayer(4), 46));
    answered();
    ASSERT_NE(duelShown(), nullptr);
    engine::Director::instance().popScene();
    advance(0.1f);
    EXPECT_EQ(shown<HuashanScene>(), bracket);
    EXPECT_EQ(http->outstanding(), 0) << "the bracket stays as it was";

    // A match of an empty group was never fought: the server says so and nothing is played.
    tap(*buttonOf(*bracket, "btn_tabbh_normal.png"));
    tap(*lookOf(*bracket->groupLayer(1), 10));
    answered();
    EXPECT_EQ(duelShown(), nullptr);
    EXPECT_EQ(shown<HuashanScene>(), bracket);
    shoot("bracket");
}

std::string member(int n, int win) {
    return R"({"uid":")" + std::to_string(n) + R"(","mid":"40002","name":"P)" + std::to_string(n) +
           R"(","level":"30","win":)" + std::to_string(win) + "}";
}

TEST_F(HuashanSceneTest, PlacesBeyondTheEighthAreIgnoredAndBadGroupsDropped) {
    serveAnswers(40);
    std::string nine = "[";
    for (int n = 1; n <= 9; ++n) nine += (n > 1 ? "," : "") + member(n, n == 7 ? 3 : 0);
    nine += "]";
    answers->answer(
        "HuashanljService.getHuashanGroup",
        {R"({"type":"getHuashanGroup","group":[[],[],[],[]]})",
         R"({"type":"getHuashanGroup","group":[[{"uid":"1","name":"x","level":"1","win":1}],[],[],[],[]]})",
         R"({"type":"getHuashanGroup","group":[)" + nine + R"(,[],[],[],[]]})", R"({"type":"getHuashanGroup"})"});
    HuashanScene* bracket = open<HuashanScene>(ScreenId::Huashan);
    ASSERT_NE(bracket, nullptr);
    answered();
    EXPECT_EQ(bracket->bracket(), nullptr) << "four groups";
    dataManager().call(Request::forPlayer("HuashanljService.getHuashanGroup"));
    answered();
    EXPECT_EQ(bracket->bracket(), nullptr) << "a member without mid";

    dataManager().call(Request::forPlayer("HuashanljService.getHuashanGroup"));
    answered();
    ASSERT_NE(bracket->bracket(), nullptr);
    EXPECT_EQ(bracket->npcs()[0][7].name, "P8");
    EXPECT_THAT(textsOf(*bracket->groupLayer(0)), Not(Contains("P9")));
    EXPECT_EQ(bracket->npcs()[0][6].win, 3u);
    EXPECT_THAT(textsOf(*bracket), Contains(text(42065) + ": "));
    // Place 6 won three: two bars out of its match, one towards the semi-final, one into the final.
    EXPECT_THAT(allOf<engine::NineSlice>(*bracket->groupLayer(0)), SizeIs(4));

    // Without a group the bracket is drawn again, empty, and only once.
    dataManager().call(Request::forPlayer("HuashanljService.getHuashanGroup"));
    answered();
    EXPECT_EQ(bracket->npcs()[0][0].name, "P1") << "no group: the places stay";
    EXPECT_THAT(allOf<HuashanScene>(*bracket), IsEmpty());
    std::size_t tabs = 0;
    for (const auto& name : buttonsOf(*bracket))
        if (name == "btn_tabql_normal.png") ++tabs;
    EXPECT_EQ(tabs, 1u);

    // A look button asks for its group's match; a report without its sides is not played.
    answers->answer("HuashanljService.getHuashanInfo", {R"({"type":"getHuashanInfo","win":1,"reports":[]})"});
    tap(*lookOf(*bracket->groupLayer(0), 5));
    answered();
    EXPECT_THAT(requestsOf("HuashanljService.getHuashanInfo"),
                testing::ElementsAre("type=HuashanljService.getHuashanInfo&value=7001,1,6&sid=S1"));
    EXPECT_EQ(duelShown(), nullptr);
    EXPECT_EQ(shown<HuashanScene>(), bracket);
}

}  // namespace
}  // namespace rpg::pvptest
