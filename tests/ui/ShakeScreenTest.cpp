/*
 * Measures the shake action by running it on a plain node and noting, frame by frame, how far the
 * node strays from its start. The tests hold the action to its strength on each axis and to an
 * exact return to the start, whether it runs out, is stopped early or shares the node with another
 * move.
 */
#include <gmock/gmock.h>

#include "DialogsFixture.h"
#include "engine/actions/Actions.h"
#include "ui/ShakeScreen.h"

namespace rpg::uitest {
namespace {

constexpr float kFrame = 1.0f / 30;
constexpr engine::Point kHome{100, 50};

class ShakeScreenTest : public DialogsTest {
protected:
    engine::Node& target() {
        auto node = engine::Node::create();
        node->setPosition(kHome);
        // The reference is taken before the node is moved into the scene, which then keeps it
        // alive.
        engine::Node& kept = *node;
        running()->addChild(std::move(node));
        return kept;
    }

    /// The largest offset from home on each axis over `seconds`, frame by frame.
    static engine::Point widest(const engine::Node& node, float seconds) {
        engine::Point most;
        for (float t = 0; t < seconds; t += kFrame) {
            advance(kFrame);
            most.x = std::max(most.x, std::abs(node.getPositionX() - kHome.x));
            most.y = std::max(most.y, std::abs(node.getPositionY() - kHome.y));
        }
        return most;
    }
};

TEST_F(ShakeScreenTest, TheShakeGrowsToItsStrengthAndEndsExactlyAtHome) {
    engine::Node& node = target();
    node.runAction(ShakeScreen::create(1, 8));
    advance(kFrame);
    // About a third of the one-second shake has passed when this ends. A strength that grows
    // evenly is then near 8 / 3 = 2.7, just under the limit of 2.8.
    const engine::Point early = widest(node, 0.3f);
    EXPECT_LE(early.x, 8 * 0.35f) << "starts near rest";
    EXPECT_LE(early.y, 8 * 0.35f);
    const engine::Point late = widest(node, 0.6f);
    EXPECT_LE(late.x, 8);
    EXPECT_LE(late.y, 8);
    EXPECT_GT(late.x, 2) << "it does shake";
    EXPECT_GT(late.y, 2);
    // The steps now add up to about 1.13 s, past the end. The comparison is exact, so the node
    // must be set back to its start and not merely come close.
    advance(0.2f);
    EXPECT_EQ(node.getPosition(), kHome);
}

TEST_F(ShakeScreenTest, NoStrengthNoShakeAndUnevenStrengthsPerAxis) {
    engine::Node& still = target();
    still.runAction(ShakeScreen::create(1, 0));
    EXPECT_EQ(widest(still, 1.1f), (engine::Point{0, 0}));

    engine::Node& sideways = target();
    sideways.runAction(ShakeScreen::createWithStrength(1, 6, 0));
    // The 0.95 s stay within the shake's one second.
    const engine::Point most = widest(sideways, 0.95f);
    EXPECT_GT(most.x, 1);
    EXPECT_EQ(most.y, 0);
}

TEST_F(ShakeScreenTest, StoppedEarlyOrMovedMeanwhileTheTargetGoesBackToWhereItBegan) {
    engine::Node& stopped = target();
    stopped.runAction(ShakeScreen::create(1, 8));
    advance(0.5f);
    stopped.stopAllActions();
    EXPECT_EQ(stopped.getPosition(), kHome);

    engine::Node& pushed = target();
    pushed.runAction(ShakeScreen::create(1, 8));
    pushed.runAction(engine::MoveBy::create(0.5f, {300, 0}));
    // The move by 300 is over at 0.5 s and the shake at 1 s. The shake ends at the place it noted
    // when it began, so nothing of the move is left.
    advance(1.2f);
    EXPECT_EQ(pushed.getPosition(), kHome);
}

}  // namespace
}  // namespace rpg::uitest
