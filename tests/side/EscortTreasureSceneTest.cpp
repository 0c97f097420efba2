// The escort screen opened by its id over a stand-in town, against the sample server in the process or a server that
// answers what the test gives it; its road is tapped as a player taps it.

#include <gtest/gtest.h>

#include "battle/FightScene.h"
#include "engine/widgets/Sprite.h"
#include "side/EscortTreasureLayer.h"
#include "side/EscortTreasureScene.h"
#include "town/EstateFixture.h"
#include "ui/MiniInfoLayer.h"

namespace rpg {
namespace {

using Tag = EscortTreasureScene::Tag;

/// Where the sample server's clock stands in its day: 72800 seconds are left of it.
constexpr int kDayLeft = 72800;

class Escort : public estatetest::EstateTest {
protected:
    EscortTreasureScene* openEscort() {
        auto* screen = open<EscortTreasureScene>(ScreenId::Escort);
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    static bool shows(const engine::Node* node) { return node != nullptr && node->isVisible(); }
    static bool lit(const engine::MenuItem* item) { return item != nullptr && item->isVisible() && item->isEnabled(); }

    /// The refresh note for `left` free refreshes.
    static std::string freeLeft(const std::string& left) { return text(40372) + left + text(42050); }

    /// The middle of convoy `index` of the road's page.
    static engine::Point convoyMiddle(const EscortTreasureLayer& road, int index) {
        const engine::Node* cart = road.carts()->getChildByTag(index);
        const engine::Size size = cart->getContentSize();
        return road.carts()->convertToWorldSpace(cart->getPosition() + engine::Point{size.width / 2, size.height / 2});
    }

    std::int64_t serverSilver() {
        std::int64_t silver = 0;
        onServer([&](server::Player& player) { silver = player.silver; });
        return silver;
    }
};

TEST_F(Escort, AConvoyIsRefreshedSentRobbingAndCollected) {
    serve(60);
    login();
    EscortTreasureScene* screen = openEscort();
    ASSERT_NE(screen, nullptr);
    answered();
    EXPECT_EQ(screen->time(), 0);
    EXPECT_EQ(screen->freeRefreshes(), 2);
    EXPECT_EQ(screen->refreshNote()->getString(), freeLeft("2"));
    EXPECT_TRUE(lit(screen->button(Tag::kRefresh)));
    EXPECT_TRUE(lit(screen->button(Tag::kStart)));
    EXPECT_FALSE(shows(screen->button(Tag::kView)));
    EXPECT_FALSE(screen->button(Tag::kReward)->isEnabled());
    EXPECT_EQ(screen->myType(), "1");
    EXPECT_TRUE(screen->cartFrame(1)->isEnabled());
    EXPECT_FALSE(screen->cartFrame(2)->isEnabled());
    // The countdowns wait for their first tick.
    EXPECT_EQ(screen->windowLine()->getString(), "");
    EXPECT_EQ(screen->robberyLine()->getString(), "");
    advance(1);
    EXPECT_EQ(screen->windowLine()->getString(), text(40375) + toTime(kDayLeft - 1));
    EXPECT_EQ(screen->robberyLine()->getString(), text(40376) + toTime(kDayLeft - 1));

    tap(*screen->button(Tag::kRefresh));
    EXPECT_FALSE(screen->button(Tag::kRefresh)->isEnabled());
    answered();
    int kind = 0;
    onServer([&](server::Player& player) { kind = player.expressType; });
    EXPECT_EQ(screen->myType(), std::to_string(kind));
    EXPECT_TRUE(screen->cartFrame(kind)->isEnabled());
    EXPECT_EQ(screen->refreshNote()->getString(), freeLeft("1"));
    EXPECT_TRUE(lit(screen->button(Tag::kRefresh)));
    shoot("side-escort");

    // The escort starts: the road shows the own convoy at the start of its track and the rivals' convoys.
    tap(*screen->button(Tag::kStart));
    answered();
    EscortTreasureLayer* road = screen->road();
    ASSERT_NE(road, nullptr);
    EXPECT_TRUE(road->isVisible());
    EXPECT_FALSE(shows(screen->button(Tag::kStart)));
    EXPECT_EQ(screen->remaining(), 1800);
    ASSERT_NE(road->ownConvoy(), nullptr);
    EXPECT_EQ(road->ownConvoy()->getPosition().x, 10);
    EXPECT_EQ(road->convoys().size(), 8u) << "each rival has a convoy out";
    EXPECT_EQ(road->pageLabel()->getString(), "1 / 1");
    advance(10);
    EXPECT_GT(road->ownConvoy()->getPosition().x, 10);
    EXPECT_EQ(road->remainingLabel()->getString(), text(40387) + toTime(1790));
    shoot("side-escort-road");
    EXPECT_TRUE(missingResources().empty()) << missingResources().front();

    // A tap on a convoy robs it.
    const std::int64_t silverBefore = serverSilver();
    tap(convoyMiddle(*road, 0));
    answered();
    advance(0.7f);
    ASSERT_NE(shown<FightScene>(), nullptr);
    onServer([&](server::Player& player) { EXPECT_EQ(player.expressRobs, 1); });
    // The escort arrives while the duel plays; back on the screen its state says so.
    clock += 1800;
    engine::Director::instance().popScene();
    engine::Director::instance().step(0);
    answered();
    ASSERT_EQ(shown<EscortTreasureScene>(), screen);
    EXPECT_LT(screen->time(), 0);
    EXPECT_EQ(screen->refreshNote()->getString(), text(42118));
    advance(1);
    EXPECT_EQ(road->remainingLabel()->getString(), text(42118));

    // The road's exit hides it and gives the view button back; the reward is taken from beneath.
    tap({900, 30});
    advance(1);
    EXPECT_FALSE(road->isVisible());
    EXPECT_TRUE(lit(screen->button(Tag::kView)));
    ASSERT_TRUE(lit(screen->button(Tag::kReward)));
    const std::int64_t silverRobbed = serverSilver();
    EXPECT_GE(silverRobbed, silverBefore);
    tap(*screen->button(Tag::kReward));
    answered();
    EXPECT_EQ(serverSilver(), silverRobbed + 2000 * kind);
    EXPECT_EQ(dataManager().user->getSilver(), std::to_string(serverSilver()));
    EXPECT_EQ(screen->time(), 0);
    advance(1);
    EXPECT_TRUE(lit(screen->button(Tag::kStart))) << "a new escort can start";
    EXPECT_FALSE(shows(screen->button(Tag::kView))) << "the start button stands in its place";
}

TEST_F(Escort, AHiddenRoadRobsNobodyAndOnlyKnownKindsDrive) {
    serveAnswers(40);
    dataManager().user->setGold("11");
    std::string others;
    for (int n = 0; n < 17; ++n)
        others += std::string(n ? "," : "") + R"({"type":")" + (n == 3 ? "7" : std::to_string(n % 5 + 1)) +
                  R"(","uid":")" + std::to_string(9000 + n) +
                  R"(","name":"Rival","level":"30","mid":"40002","robbedNum":"0","robNum":"1"})";
    answers->answer("ExpressService.getExpressInfo",
                    {R"({"type":"getExpressInfo","deadStart":600,"deadCut":300,"express":{"count":"3","type":"2",)"
                     R"("updateTime":"0","protectTime":"0","robNum":"0","robbedNum":"0","receive":"0","time":0}})"});
    answers->answer("ExpressService.refreshVehicle", {R"({"type":"refreshVehicle","vehicle":9})"});
    answers->answer("ExpressService.getExpressRobInfo",
                    {R"({"type":"getExpressRobInfo","exprob":[{"robname":"Lan","silvernum":"600"}],"others":[]})"});
    answers->answer("ExpressService.startExpress",
                    {R"({"type":"startExpress","self":{"time":2000},"others":[)" + others + "]}"});
    EscortTreasureScene* screen = openEscort();
    ASSERT_NE(screen, nullptr);
    answered();
    EXPECT_EQ(screen->freeRefreshes(), -1);
    EXPECT_EQ(screen->refreshNote()->getString(), text(42129));
    EXPECT_EQ(screen->myType(), "2");
    EXPECT_TRUE(lit(screen->button(Tag::kRefresh))) << "11 gold pays for a refresh";

    // A paid refresh shows its price at once; a kind the game does not know changes nothing.
    tap(*screen->button(Tag::kRefresh));
    EXPECT_EQ(screen->infoBar()->labels().gold->getString(), "1");
    answered();
    EXPECT_EQ(screen->myType(), "2");
    EXPECT_TRUE(screen->cartFrame(2)->isEnabled());
    EXPECT_FALSE(lit(screen->button(Tag::kRefresh))) << "1 gold pays for none";

    // News without a road has nowhere to go.
    advance(1);
    EXPECT_EQ(screen->robberyLine()->getString(), text(40376) + toTime(299));

    tap(*screen->button(Tag::kStart));
    answered();
    EscortTreasureLayer* road = screen->road();
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->convoys().size(), 16u) << "a cart of kind 7 stays off the road";
    EXPECT_EQ(road->ownConvoy()->getPosition().x, 10) << "2000 seconds start at the track's beginning";
    EXPECT_EQ(road->pageLabel()->getString(), "1 / 2");
    EXPECT_FALSE(road->leftArrow()->isEnabled());
    ASSERT_TRUE(road->rightArrow()->isEnabled());
    tap(*road->rightArrow());
    EXPECT_EQ(road->pageLabel()->getString(), "2 / 2");
    EXPECT_FALSE(road->rightArrow()->isEnabled());
    EXPECT_EQ(road->carts()->getChildren().size(), 8u);
    advance(10);

    // Hidden, the road takes no tap: the convoy under the finger cannot be seen.
    const engine::Point convoy = convoyMiddle(*road, 8);
    tap(*buttonOf(*road, "UI_exit_btn.png"));
    EXPECT_FALSE(road->isVisible());
    tap(convoy);
    answered();
    EXPECT_TRUE(requestsOf("ExpressService.cutExpress").empty());

    // The view button is back at once, not on the road's next tick, and brings the same road back; a convoy tapped
    // on it is robbed.
    ASSERT_TRUE(lit(screen->button(Tag::kView)));
    tap(*screen->button(Tag::kView));
    answered();
    EXPECT_EQ(screen->road(), road);
    EXPECT_TRUE(road->isVisible());
    EXPECT_EQ(road->pageLabel()->getString(), "2 / 2");
    tap(convoyMiddle(*road, 8));
    answered();
    ASSERT_EQ(requestsOf("ExpressService.cutExpress").size(), 1u);
    EXPECT_EQ(requestsOf("ExpressService.cutExpress").front(), "type=ExpressService.cutExpress&value=7001,9009&sid=S1");
}

TEST_F(Escort, ARefusedPressGivesItsButtonBackAndABadStateIsDropped) {
    serveAnswers(40);
    answers->answer("ExpressService.getExpressInfo",
                    {R"({"type":"getExpressInfo","deadStart":"600","deadCut":300})",
                     R"({"type":"getExpressInfo","deadStart":600,"deadCut":0,"express":{"count":"0","type":"4",)"
                     R"("updateTime":"0","protectTime":"0","robNum":"0","robbedNum":"0","receive":"0","time":0}})"});
    answers->answer("ExpressService.startExpress", {R"({"msg":"49871"})"});
    EscortTreasureScene* screen = openEscort();
    ASSERT_NE(screen, nullptr);
    answered();
    advance(2);
    EXPECT_EQ(screen->windowLine()->getString(), "") << "the dropped state started no countdown";
    EXPECT_FALSE(screen->button(Tag::kStart)->isEnabled());
    EXPECT_EQ(screen->myType(), "");

    // Shown again, the screen asks again; a refused start brings the button back as the server has it.
    engine::Director::instance().pushScene(engine::Scene::create());
    engine::Director::instance().step(0);
    engine::Director::instance().popScene();
    engine::Director::instance().step(0);
    answered();
    EXPECT_EQ(screen->myType(), "4");
    ASSERT_TRUE(lit(screen->button(Tag::kStart)));
    tap(*screen->button(Tag::kStart));
    EXPECT_FALSE(shows(screen->button(Tag::kStart)));
    answered();
    answered();
    EXPECT_EQ(screen->road(), nullptr);
    EXPECT_EQ(requestsOf("ExpressService.getExpressInfo").size(), 3u);
    EXPECT_TRUE(lit(screen->button(Tag::kStart)));
}

}  // namespace
}  // namespace rpg
