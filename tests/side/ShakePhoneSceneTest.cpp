// The shake screen opened by its id over a stand-in town, against the sample server in the process or a server that
// answers what the test gives it; shakes come as the host gives them, through the session's flag.

#include <gtest/gtest.h>

#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "side/MyMsgLayer.h"
#include "side/ShakePhoneScene.h"
#include "town/EstateFixture.h"

namespace rpg {
namespace {

class ShakePhone : public estatetest::EstateTest {
protected:
    ShakePhoneScene* openShake() {
        auto* screen = open<ShakePhoneScene>(ScreenId::ShakePhone);
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    /// The host reports a shake; the screen looks at it at its next check.
    static void shakePhone() { dataManager().shaken = true; }

    /// Game time up to the next check, and the answers of what it sent.
    void nextCheck() {
        advance(ShakePhoneScene::kCheckSeconds);
        answered();
    }

    /// The line of a duel's outcome, as the pack's parameter table tells it.
    static std::string outcome(int pid) { return dataManager().getConfig(Table::Param, pid).text("param_1"); }

    int serverLing() {
        int ling = -1;
        onServer([&](server::Player& player) { ling = player.ling; });
        return ling;
    }
};

TEST_F(ShakePhone, AShakeDuelsUntilTheLingRunsOut) {
    serve(20);
    login([](server::Player& player) { player.ling = 3; });
    ShakePhoneScene* screen = openShake();
    ASSERT_NE(screen, nullptr);
    answered();
    EXPECT_EQ(screen->ling(), 3);
    EXPECT_EQ(screen->lingLabel()->getString(), "3");
    EXPECT_EQ(screen->hintLabel()->getString(), text(40264));

    shakePhone();
    const engine::Point phoneAt = screen->shakeSprite()->getPosition();
    advance(ShakePhoneScene::kCheckSeconds);
    EXPECT_FALSE(dataManager().shaken) << "the check clears the flag";
    advance(0.5f);
    EXPECT_NE(screen->shakeSprite()->getPosition(), phoneAt) << "the phone wobbles";
    answered();
    advance(0.6f);
    EXPECT_EQ(screen->shakeSprite()->getPosition(), phoneAt) << "and comes back to its place";

    EXPECT_EQ(serverLing(), 1);
    EXPECT_EQ(screen->ling(), 1);
    EXPECT_EQ(screen->lingLabel()->getString(), "1");
    const std::string list = screen->messageLabel()->getString();
    ASSERT_TRUE(list.ends_with("\n     ")) << list;
    const std::string line = list.substr(0, list.size() - 6);
    bool known = false;
    for (int pid = 8601; pid <= 8606; ++pid) known = known || outcome(pid) == line;
    EXPECT_TRUE(known) << line;
    EXPECT_TRUE(screen->watching());

    // One ling left: the next look tells the player so and stops for good, shaken or not.
    shakePhone();
    advance(1.4f);
    answered();
    EXPECT_EQ(screen->hintLabel()->getString(), text(42101));
    EXPECT_EQ(screen->hintLabel()->getColor(), (engine::Color3{255, 50, 50}));
    EXPECT_FALSE(screen->watching());
    shakePhone();
    advance(4.1f);
    answered();
    EXPECT_TRUE(dataManager().shaken) << "nobody looks any more";
    EXPECT_EQ(serverLing(), 1);
    EXPECT_EQ(screen->messageLabel()->getString(), list);

    shoot("side-shake");
    EXPECT_TRUE(missingResources().empty()) << missingResources().front();
}

TEST_F(ShakePhone, ARefusedDuelChangesNothing) {
    serve(20);
    login([](server::Player& player) { player.ling = 4; });
    ShakePhoneScene* screen = openShake();
    ASSERT_NE(screen, nullptr);
    answered();
    ASSERT_EQ(screen->ling(), 4);
    // The lake spent the ling meanwhile: the server refuses the duel.
    onServer([](server::Player& player) { player.ling = 1; });
    shakePhone();
    advance(ShakePhoneScene::kCheckSeconds);
    EXPECT_EQ(http->outstanding(), 1) << "the duel was asked for";
    answered();
    EXPECT_EQ(serverLing(), 1);
    EXPECT_EQ(screen->ling(), 4);
    EXPECT_EQ(screen->messageLabel()->getString(), " ");
    EXPECT_TRUE(screen->watching());
}

TEST_F(ShakePhone, NoOneIsToldOfNoLingBeforeTheServerTellsIt) {
    serveAnswers();
    answers->answer("RankPKService.getShakeInfo", {R"({"type":"getShakeInfo","ling":"5"})"});
    answers->answer("RankPKService.shakePk", {R"({"type":"shakePk","pid":8601})", R"({"type":"shakePk","pid":8604})"});
    ShakePhoneScene* screen = openShake();
    ASSERT_NE(screen, nullptr);
    // The answer is slow: two checks pass before it is handed over.
    for (int frame = 0; frame < 130; ++frame) engine::Director::instance().step(1.0f / 30);
    EXPECT_TRUE(screen->watching());
    EXPECT_EQ(screen->hintLabel()->getString(), text(40264));
    answered();
    EXPECT_EQ(screen->ling(), 5);

    // Several shakes between two looks count as one.
    shakePhone();
    shakePhone();
    nextCheck();
    shakePhone();
    nextCheck();
    EXPECT_EQ(requestsOf("RankPKService.shakePk").size(), 2u);
    EXPECT_EQ(screen->messageLabel()->getString(), outcome(8604) + "\n    " + outcome(8601) + "\n     ");
    EXPECT_EQ(screen->ling(), 1);
}

TEST_F(ShakePhone, ABadAnswerIsDropped) {
    serveAnswers();
    answers->answer("RankPKService.getShakeInfo", {R"({"type":"getShakeInfo","ling":7})"});
    ShakePhoneScene* screen = openShake();
    ASSERT_NE(screen, nullptr);
    answered();
    EXPECT_EQ(screen->ling(), 0);
    EXPECT_EQ(screen->lingLabel()->getString(), "");
    nextCheck();
    EXPECT_TRUE(screen->watching()) << "a dropped answer told nothing of the ling";
}

}  // namespace
}  // namespace rpg
