#include <gmock/gmock.h>

#include "PvpFixture.h"
#include "engine/widgets/Label.h"
#include "pvp/PvpRules.h"
#include "pvp/RankPopupScene.h"
#include "ui/DialogViewLayer.h"

namespace rpg::pvptest {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

constexpr engine::Color3 kGreen{0, 255, 0};
constexpr engine::Color3 kBlue{0, 0, 255};

class RankPopupSceneTest : public PvpTest {
protected:
    RankPopupScene* openRank() {
        RankPopupScene* rank = open<RankPopupScene>(ScreenId::Rank);
        EXPECT_NE(rank, nullptr);
        answered();
        return rank;
    }

    /// The ids of the rivals that have a challenge button, left to right.
    static std::vector<std::string> rivalIds(const RankPopupScene& rank) {
        std::vector<std::pair<float, std::string>> found;
        for (const auto* item : allOf<engine::MenuItemImage>(*rank.heroLayer()))
            found.emplace_back(item->getPositionX(), std::to_string(item->getTag()));
        std::ranges::sort(found);
        std::vector<std::string> ids;
        for (auto& [x, id] : found) ids.push_back(id);
        return ids;
    }

    std::string challenges(int left) const { return text(40042) + "  " + std::to_string(left); }
    /// The rank gift as a player reads it: its soul caption, one blank, the amount.
    std::string giftLine(int soul) const {
        std::string caption = text(40046);
        while (caption.ends_with(' ')) caption.pop_back();
        return caption + " " + std::to_string(soul);
    }
    /// Today on the sample server's clock, as the arena counts days.
    std::int64_t today() const { return clock.load() / (24 * 3600); }
};

TEST_F(RankPopupSceneTest, AWonChallengeTakesTheRivalsRankAndPlaysTheDuel) {
    serve(60);
    login();
    RankPopupScene* rank = openRank();
    // Eight built-in rivals hold the ranks above a new player's.
    EXPECT_EQ(rank->orderLabel()->getString(), "9");
    EXPECT_EQ(rank->numberLabel()->getString(), challenges(10));
    EXPECT_EQ(rank->oldLabel()->getString(), "9");
    EXPECT_EQ(rank->giftLabel()->getString(), giftLine(pvp::rankGift(9, 60)));
    EXPECT_EQ(rank->getLabel()->getString(), text(40172));
    EXPECT_EQ(rank->getLabel()->getColor(), kGreen);
    EXPECT_TRUE(rank->giftItem()->isEnabled());
    EXPECT_TRUE(rank->addItem()->isEnabled());
    EXPECT_TRUE(rank->lookrankItem()->isEnabled());
    EXPECT_TRUE(rank->tournamentItem()->isVisible());
    EXPECT_TRUE(rank->tournamentItem()->isEnabled());
    EXPECT_TRUE(rank->lookfirstItem()->isEnabled());
    EXPECT_NE(rank->championId(), "0");
    EXPECT_EQ(rank->championLabel()->getString(), game->world().find(rank->championId())->name);

    const auto rivals = rivalIds(*rank);
    ASSERT_THAT(rivals, SizeIs(4));
    EXPECT_EQ(game->world().find(rivals[0])->arenaRank, 5);

    // A level-60 line-up beats any rival, and takes the rank of the one it beat.
    tap(*rank->challengeOf(rivals[0]));
    EXPECT_FALSE(dataManager().canFight);
    answered();
    EXPECT_EQ(rank->orderLabel()->getString(), "5") << "shown before the duel is pushed";
    EXPECT_EQ(rank->numberLabel()->getString(), challenges(9));
    EXPECT_EQ(game->world().find(rivals[0])->arenaRank, 9);
    FightScene* duel = duelShown();
    ASSERT_NE(duel, nullptr);
    EXPECT_TRUE(dataManager().canFight);

    // Back from the duel the ranking asks nothing again.
    engine::Director::instance().popScene();
    advance(0.1f);
    EXPECT_EQ(shown<RankPopupScene>(), rank);
    EXPECT_EQ(http->outstanding(), 0);
}

TEST_F(RankPopupSceneTest, WithNoChallengesLeftOneIsBoughtAndTheChallengeGoesThrough) {
    serve(60);
    login([&](server::Player& player) {
        player.gold = 30;
        player.arenaDay = today();
        player.arenaFights = 10;
    });
    RankPopupScene* rank = openRank();
    EXPECT_EQ(rank->numberLabel()->getString(), challenges(0));
    const auto rivals = rivalIds(*rank);
    ASSERT_FALSE(rivals.empty());

    // The server refuses: no duel, and the button and the next battle request are free at once.
    tap(*rank->challengeOf(rivals[0]));
    answered();
    EXPECT_EQ(duelShown(), nullptr);
    EXPECT_TRUE(dataManager().canFight);
    EXPECT_TRUE(rank->challengeOf(rivals[0])->isEnabled());

    // Buying asks first; the count rises by the one bought and the gold goes.
    tap(*rank->addItem());
    advance(0.1f);
    ASSERT_THAT(allOf<DialogViewLayer>(*rank), SizeIs(1));
    EXPECT_EQ(http->outstanding(), 0) << "nothing is sent before the player agrees";
    tap(*buttonOf(*rank, "btn_uisure_normal.png"));
    answered();
    EXPECT_EQ(rank->numberLabel()->getString(), challenges(1));
    EXPECT_EQ(dataManager().user->getGold(), "10");

    tap(*rank->challengeOf(rivals[0]));
    answered();
    EXPECT_EQ(rank->numberLabel()->getString(), challenges(0));
    EXPECT_NE(duelShown(), nullptr);
    engine::Director::instance().popScene();
    advance(0.1f);

    // Ten gold do not buy another.
    tap(*rank->addItem());
    advance(0.1f);
    tap(*buttonOf(*rank, "btn_uisure_normal.png"));
    answered();
    EXPECT_EQ(rank->numberLabel()->getString(), challenges(0));
}

TEST_F(RankPopupSceneTest, TheRankGiftIsClaimedOnceADay) {
    serve(40);
    login();
    RankPopupScene* rank = openRank();
    const std::string power = dataManager().user->getPower();
    tap(*rank->giftItem());
    EXPECT_FALSE(rank->giftItem()->isEnabled()) << "at once, before the answer";
    EXPECT_EQ(rank->getLabel()->getString(), text(40171));
    EXPECT_EQ(rank->getLabel()->getColor(), kBlue);
    answered();
    const int gift = pvp::rankGift(9, 40);
    EXPECT_EQ(dataManager().user->getPower(), std::to_string(std::stoll(power) + gift));
    EXPECT_FALSE(rank->giftItem()->isEnabled());

    // A new ranking screen shows it claimed.
    rank->close();
    advance(0.5f);
    rank = openRank();
    EXPECT_FALSE(rank->giftItem()->isEnabled());
    EXPECT_EQ(rank->getLabel()->getString(), text(40171));
    EXPECT_EQ(rank->getLabel()->getColor(), kBlue);
}

constexpr const char* kRanking =
    R"({"type":"getRankInfo","hslj":0,"number":"3","order":"12","old":"100","get":"0","score":"1040",)"
    R"("heros":[{"id":"501","mid":"40002","level":"20","name":"Ann","score":"1100"},)"
    R"({"mid":"40003","level":"21","name":"Bo","score":"1090"}],"oldchampion":{"id":"77","name":"Cai"}})";

TEST_F(RankPopupSceneTest, ABadAnswerChangesNothingAndAFailedChallengeGivesTheButtonBack) {
    serveAnswers(1);  // rank 100 at level 1 earns 15179
    answers->answer("RankPKService.getRankInfo",
                    {R"({"type":"getRankInfo","number":"5","old":"3"})",  // "get" is needed with a rank
                     R"({"type":"getRankInfo","number":"5","heros":[3]})", kRanking,
                     R"({"type":"getRankInfo","oldchampion":{"id":"78","name":"Dee"}})"});
    answers->answer("RankPKService.rankFight",
                    {R"({"type":"rankFight","number":"2","pk":{"win":1,"left":[],"right":[]}})", R"({"msg":"49101"})"});
    RankPopupScene* rank = open<RankPopupScene>(ScreenId::Rank);
    ASSERT_NE(rank, nullptr);
    for (int bad = 0; bad < 2; ++bad) {
        answered();
        EXPECT_EQ(rank->numberLabel()->getString(), "") << bad;
        EXPECT_FALSE(rank->addItem()->isEnabled()) << bad;
        rank->onEnter();
    }
    answered();
    EXPECT_EQ(rank->numberLabel()->getString(), challenges(3));
    EXPECT_EQ(rank->giftLabel()->getString(), giftLine(15179));
    EXPECT_FALSE(rank->tournamentItem()->isEnabled()) << "hslj 0";
    EXPECT_FALSE(rank->tournamentItem()->isVisible()) << "below level 35";
    EXPECT_EQ(rank->championLabel()->getString(), "Cai");
    // The second rival has no id: its portrait and lines, but no button.
    EXPECT_THAT(rivalIds(*rank), testing::ElementsAre("501"));
    EXPECT_THAT(textsOf(*rank->heroLayer()), Contains("Lv21 Bo"));
    EXPECT_THAT(textsOf(*rank->heroLayer()), Contains(text(40106) + " 1090"));

    // A report that does not read: nothing of the answer is shown, no duel, and the button works again.
    engine::MenuItem* challenge = rank->challengeOf("501");
    tap(*challenge);
    EXPECT_FALSE(challenge->isEnabled());
    answered();
    EXPECT_EQ(rank->numberLabel()->getString(), challenges(3));
    EXPECT_EQ(duelShown(), nullptr);
    EXPECT_TRUE(dataManager().canFight);
    EXPECT_TRUE(challenge->isEnabled());
    EXPECT_EQ(requestsOf("RankPKService.rankFight").back(), "type=RankPKService.rankFight&value=7001,501&sid=S1");

    // A refusal does the same.
    tap(*challenge);
    answered();
    EXPECT_TRUE(dataManager().canFight);
    EXPECT_TRUE(challenge->isEnabled());

    // While another battle request is out, a press sends nothing and leaves the button usable.
    dataManager().canFight = false;
    tap(*challenge);
    advance(0.1f);
    EXPECT_THAT(requestsOf("RankPKService.rankFight"), SizeIs(2));
    EXPECT_TRUE(challenge->isEnabled());
    dataManager().canFight = true;

    // A new champion takes the old one's place instead of being written over it.
    dataManager().call(Request::forPlayer("RankPKService.getRankInfo"));
    answered();
    EXPECT_EQ(rank->championId(), "78");
    EXPECT_THAT(textsOf(*rank), Contains("Dee"));
    EXPECT_THAT(textsOf(*rank), Not(Contains("Cai")));
}

TEST_F(RankPopupSceneTest, AShotOfTheRanking) {
    serve(40);
    login();
    openRank();
    advance(1.0f);
    const auto shot = shoot("rank");
    EXPECT_THAT(missingResources(), IsEmpty());
    const auto& pack = support::PackContents::generated();
    for (const int id : {40042, 40106, 40044, 40043, 40107, 40045, 40112, 40111, 40046, 40172, 40171, 42065, 40175,
                         42016, 42017, 42018, 49101, 49102})
        EXPECT_TRUE(pack.hasText(id)) << id;
    if (!shot) GTEST_SKIP() << "no GL context";
}

}  // namespace
}  // namespace rpg::pvptest
