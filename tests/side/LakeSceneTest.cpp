// The lake opened by its id over a stand-in town, against the sample server in the process or a server that answers
// what the test gives it; the map is dragged by real touches.

#include <gtest/gtest.h>

#include "battle/FightScene.h"
#include "engine/render/GlRenderer.h"
#include "engine/widgets/Sprite.h"
#include "side/LakeLayer.h"
#include "side/LakePiece.h"
#include "side/LakeScene.h"
#include "side/ShakePhoneScene.h"
#include "town/EstateFixture.h"

namespace rpg {
namespace {

/// Drags of this length straight up move the centre three rows and three columns, with nothing left over.
constexpr engine::Point kLow{100, 90};
constexpr engine::Point kHigh{100, 570};

class Lake : public estatetest::EstateTest {
protected:
    LakeScene* openLake() {
        auto* lake = open<LakeScene>(ScreenId::Lake);
        EXPECT_NE(lake, nullptr);
        return lake;
    }

    static void finger(engine::TouchPhase phase, engine::Point at) {
        const engine::WindowTouch touch{1, at.x, at.y};
        engine::handleLogicalTouches(phase, {&touch, 1});
    }

    /// A finger down at `from`, moved in steps over some frames, and up at `to`; no answer is handed over meanwhile.
    static void drag(engine::Point from, engine::Point to) {
        finger(engine::TouchPhase::Began, from);
        for (int step = 1; step <= 4; ++step) {
            finger(engine::TouchPhase::Moved, from + (to - from) * (static_cast<float>(step) / 4));
            engine::Director::instance().step(1.0f / 30);
        }
        finger(engine::TouchPhase::Ended, to);
        engine::Director::instance().step(1.0f / 30);
    }

    static std::string centreShown(const LakeScene& lake) {
        return lake.rowLabel()->getString() + "," + lake.colLabel()->getString();
    }
    static std::string centreOf(const LakeLayer& map) {
        return std::to_string(map.centre().row) + "," + std::to_string(map.centre().col);
    }

    std::string nameOf(const std::string& uid) {
        std::string name;
        onServer(uid, [&](server::Player& player) { name = player.name; });
        return name;
    }
};

TEST_F(Lake, ItShowsTheOwnersAroundHomeAndDuelsOne) {
    serve(60);
    login();
    LakeScene* lake = openLake();
    ASSERT_NE(lake, nullptr);
    answered();
    LakeLayer* map = lake->lakeLayer();
    EXPECT_EQ(lake->lingLabel()->getString(), "20");
    EXPECT_EQ(lake->ling(), 20);
    EXPECT_EQ(centreShown(*lake), centreOf(*map));
    EXPECT_EQ(map->centre(), map->home());
    EXPECT_EQ(map->tiles()->getChildren().size(), 196u);
    for (auto feature : {LakeScene::Feature::XiangYang, LakeScene::Feature::PresentMonarch,
                         LakeScene::Feature::JieFuJiPin, LakeScene::Feature::ShakePhone})
        EXPECT_NE(lake->featureButton(feature), nullptr) << static_cast<int>(feature);

    // The player's own plot, at home, with no button; the built-in rivals live next door.
    const std::string uid = dataManager().uid();
    LakePiece* home = map->tileOf(std::stoll(uid));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->row, map->home().row);
    EXPECT_EQ(home->col, map->home().col);
    EXPECT_EQ(home->ownerName(), "Hero");
    EXPECT_EQ(home->ownerLevel(), "60");
    EXPECT_EQ(home->enterButton(), nullptr);
    ASSERT_FALSE(home->getChildren().empty());
    EXPECT_EQ(static_cast<engine::Sprite&>(*home->getChildren().front()).getDisplayFrame()->name, "lake_p14.png");
    LakePiece* rival = map->tileOf(10001);
    ASSERT_NE(rival, nullptr);
    EXPECT_EQ(rival->ownerName(), nameOf("10001"));
    EXPECT_NE(labelOf(*rival, "Lv" + rival->ownerLevel()), nullptr);
    ASSERT_NE(rival->enterButton(), nullptr);
    EXPECT_EQ(map->getUser(10001).substr(0, 6), "10001|");
    shoot("side-lake");
    EXPECT_TRUE(missingResources().empty()) << missingResources().front();

    // A duel costs three ling at once; the server's count comes when the lake shows again.
    tap(*rival->enterButton());
    answered();
    EXPECT_EQ(lake->lingLabel()->getString(), "17");
    advance(0.7f);
    EXPECT_NE(shown<FightScene>(), nullptr);
    engine::Director::instance().popScene();
    engine::Director::instance().step(0);
    answered();
    ASSERT_EQ(shown<LakeScene>(), lake);
    EXPECT_EQ(lake->ling(), 17);
    EXPECT_EQ(lake->lingLabel()->getString(), "17");
    EXPECT_EQ(map->tileOf(10001)->ownerName(), nameOf("10001")) << "the owners known stay";

    tap(*lake->featureButton(LakeScene::Feature::ShakePhone));
    engine::Director::instance().step(0);
    EXPECT_NE(shown<ShakePhoneScene>(), nullptr);
}

TEST_F(Lake, ContestsShowFromTheirLevels) {
    // The pack's locks: the k = 0 button from 26, the seats from 23, rob-the-rich from 32, shake from 30.
    const struct {
        int level;
        bool shown[4];
    } cases[] = {{22, {false, false, false, false}},
                 {25, {false, true, false, false}},
                 {30, {true, true, false, true}},
                 {32, {true, true, true, true}}};
    serveAnswers();
    for (const auto& c : cases) {
        dataManager().user->setLevel(c.level);
        LakeScene* lake = openLake();
        ASSERT_NE(lake, nullptr);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(lake->featureButton(static_cast<LakeScene::Feature>(k)) != nullptr, c.shown[k])
                << "level " << c.level << ", button " << k;
        engine::Director::instance().reset();
    }
}

TEST_F(Lake, OwnersToldAfterADragAwayAreKept) {
    serveAnswers(40);
    answers->answer("LakeService.getLakeInfo", {R"({"type":"getLakeInfo","ling":"10"})"});
    answers->answer("LakeService.getLakeMap",
                    {R"({"type":"getLakeMap","users":[{"id":"7002","info":"7002|33|Lan|40003"}]})",
                     R"({"type":"getLakeMap","users":[]})"});
    answers->answer("LakeService.getPieceData", {R"({"type":"getPieceData"})"});
    answers->answer("HeroService.getFight", {R"({"type":"getFight"})"});
    LakeScene* lake = openLake();
    ASSERT_NE(lake, nullptr);
    LakeLayer* map = lake->lakeLayer();
    // Player 7001 lives in block 70, (7, 4), on home number 1 at grid cell (1, 1).
    EXPECT_EQ(map->home(), (lake::Place{141, 81}));
    const std::string homeShown = centreShown(*lake);
    EXPECT_EQ(homeShown, "141,81");
    ASSERT_NE(map->tileOf(7002), nullptr);

    // Nothing is rebuilt while the finger moves; each drag's end rebuilds the view once. The answer for the first
    // view comes only after the plot has left it.
    engine::Node* firstTile = map->tiles()->getChildren().front().get();
    finger(engine::TouchPhase::Began, kLow);
    finger(engine::TouchPhase::Moved, {100, 300});
    engine::Director::instance().step(1.0f / 30);
    EXPECT_EQ(map->tiles()->getChildren().front().get(), firstTile);
    EXPECT_EQ(map->getPosition(), (engine::Point{512, 288 + 210}));
    // A frame of the drag draws the tiles in the window, not the whole view of 14 x 14.
    if (auto context = engine::OffscreenContext::create(1024, 576)) {
        engine::GlRenderer renderer;
        renderer.beginFrame(1024, 576, engine::ScreenMapping{1, 1, {0, 0}});
        engine::Director::instance().drawScene(renderer);
        renderer.endFrame();
        EXPECT_LT(renderer.lastFrame().quads, 140) << "of 196 tiles and the screen around them";
    }
    finger(engine::TouchPhase::Ended, kHigh);
    EXPECT_EQ(map->centre(), (lake::Place{144, 84}));
    EXPECT_EQ(map->getPosition(), lake::kRest);
    drag(kLow, kHigh);
    drag(kLow, kHigh);
    EXPECT_EQ(map->tileOf(7002), nullptr);
    EXPECT_EQ(centreShown(*lake), homeShown) << "no owner answer has come yet";
    answered();
    EXPECT_EQ(centreShown(*lake), "150,90");
    EXPECT_EQ(map->getUser(7002), "7002|33|Lan|40003");

    const std::size_t asked = requestsOf("LakeService.getLakeMap").size();
    EXPECT_EQ(asked, 4u);
    const std::string first = requestsOf("LakeService.getLakeMap").front();
    EXPECT_TRUE(first.starts_with("type=LakeService.getLakeMap&value=")) << first;
    EXPECT_NE(first.find("|7002|"), std::string::npos) << "the plots' ids joined by a plain bar, no player id";
    EXPECT_EQ(first.find('%'), std::string::npos) << first;
    for (int back = 0; back < 3; ++back) drag(kHigh, kLow);
    answered();
    EXPECT_EQ(map->centre(), map->home());
    EXPECT_EQ(requestsOf("LakeService.getLakeMap").size(), asked) << "every plot in view was asked for before";
    EXPECT_EQ(centreShown(*lake), "150,90") << "a drag that asks nothing leaves the labels";
    LakePiece* plot = map->tileOf(7002);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->ownerName(), "Lan");
    EXPECT_EQ(plot->ownerLevel(), "33");
    EXPECT_EQ(plot->number(), 7002);
    ASSERT_NE(plot->enterButton(), nullptr);

    // Without a duel in the answer only the ling label changes, and it counts from the server's ling each time.
    tap(*plot->enterButton());
    answered();
    EXPECT_EQ(lake->lingLabel()->getString(), "7");
    tap(*plot->enterButton());
    answered();
    EXPECT_EQ(lake->lingLabel()->getString(), "7");
    EXPECT_EQ(requestsOf("LakeService.getPieceData").back(), "type=LakeService.getPieceData&value=7001,7002&sid=S1");
    advance(1);
    EXPECT_EQ(shown<LakeScene>(), lake);

    // The enter button is the tutorial's: it waits while another step holds the taps, and moves its own step on.
    const std::size_t entered = requestsOf("LakeService.getPieceData").size();
    guide().setCurrentStep(700032);
    dataManager().guiding = true;
    tap(*plot->enterButton());
    answered();
    EXPECT_EQ(requestsOf("LakeService.getPieceData").size(), entered);
    guide().setCurrentStep(700121);
    tap(*plot->enterButton());
    answered();
    EXPECT_EQ(requestsOf("LakeService.getPieceData").size(), entered + 1);
    EXPECT_NE(guide().currentStep(), 700121);

    // Home again, drawn where the player lives; and the exit sends the combat-power refresh. Neither is the
    // tutorial's, so a step that holds the taps holds neither.
    guide().setCurrentStep(700032);
    dataManager().guiding = true;
    drag({300, 200}, {340, 220});
    tap(*buttonOf(*lake, "btn_lakehome_normal.png"));
    EXPECT_EQ(map->centre(), map->home());
    EXPECT_EQ(map->getPosition(), lake::kRest);
    tap(*lake->exitButton());
    answered();
    EXPECT_EQ(requestsOf("HeroService.getFight").size(), 1u);
}

TEST_F(Lake, ABadAnswerIsDropped) {
    serveAnswers(40);
    answers->answer("LakeService.getLakeInfo", {R"({"type":"getLakeInfo","ling":10})"});
    answers->answer("LakeService.getLakeMap",
                    {R"({"type":"getLakeMap","users":[{"id":7002,"info":"7002|33|Lan|1"}]})"});
    LakeScene* lake = openLake();
    ASSERT_NE(lake, nullptr);
    answered();
    EXPECT_EQ(lake->lingLabel()->getString(), "");
    EXPECT_EQ(lake->ling(), 0);
    EXPECT_EQ(lake->lakeLayer()->getUser(7002), "0");
    EXPECT_EQ(lake->lakeLayer()->tileOf(7002)->ownerName(), "");
}

}  // namespace
}  // namespace rpg
