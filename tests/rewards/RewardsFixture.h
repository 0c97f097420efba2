#pragma once

// What the reward screens' tests share with the estate's: the sample pack, the sample server in the process or a
// server that answers what the test gives it, real taps on stepped game time. Besides: the task table, drags, a host
// that records the payments asked of it, and a layer that tells whether a modal board let a touch through.

#include <vector>

#include "engine/platform/Application.h"
#include "town/EstateFixture.h"

namespace rpg::rewardstest {

/// Records each package that the game hands over for payment.
class PaymentHost final : public engine::Host {
public:
    void closeGame() override {}
    void buyGold(int package) override { packages.push_back(package); }
    std::vector<int> packages;
};

/// A layer under a board or an offer that counts the touches that reach it.
class Beneath final : public engine::Layer {
public:
    bool init() {
        setTargetedTouch(0, true);
        return true;
    }
    bool touchBegan(const engine::Touch&) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

class RewardsTest : public estatetest::EstateTest {
protected:
    RewardsTest() {
        EXPECT_TRUE(dataManager().loadConfig(Table::Task));
        engine::setHost(&host);
    }
    ~RewardsTest() override { engine::setHost(nullptr); }

    /// A finger put down at `from`, moved to `to` in a few steps, and lifted there.
    static void drag(engine::Point from, engine::Point to, bool lift = true) {
        constexpr int kSteps = 4;
        const engine::WindowTouch down{1, from.x, from.y};
        engine::handleLogicalTouches(engine::TouchPhase::Began, {&down, 1});
        for (int i = 1; i <= kSteps; ++i) {
            const float k = static_cast<float>(i) / kSteps;
            const engine::WindowTouch move{1, from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k};
            engine::handleLogicalTouches(engine::TouchPhase::Moved, {&move, 1});
        }
        if (!lift) return;
        const engine::WindowTouch up{1, to.x, to.y};
        engine::handleLogicalTouches(engine::TouchPhase::Ended, {&up, 1});
    }

    /// Runs `change` on the logged-in player on the server and hands back what it returns.
    template <class Read>
    auto onServerRead(Read&& read) {
        const std::lock_guard hold(game->lock());
        return read(*game->world().find(dataManager().uid()));
    }

    PaymentHost host;
};

}  // namespace rpg::rewardstest
