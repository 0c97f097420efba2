#pragma once

// What the growth screens' tests share: the estate's harness (the generated pack, the sample server in the process,
// taps on the real scene stack on stepped game time, screenshots), the refine table besides, and a look into the
// player as the server keeps it.

#include <vector>

#include "core/Screen.h"
#include "engine/widgets/Sprite.h"
#include "server/Rules.h"
#include "town/EstateFixture.h"

namespace rpg::growthtest {

/// A screen that handles nothing: the session's first look at each answer is all it does.
class TownStandIn : public Screen {
public:
    bool init() { return true; }
};

class GrowthTest : public estatetest::EstateTest {
protected:
    GrowthTest() { EXPECT_TRUE(dataManager().loadConfig(Table::Refine)); }

    /// A screen of the game stands for the town beneath, so that the answers to what a closing screen sends are read
    /// as the town reads them; the screen is pushed over it by its id.
    template <class T>
    T* openOverTown(ScreenId id) {
        engine::Director::instance().runWithScene(engine::makeNode<TownStandIn>());
        engine::Director::instance().step(0);
        EXPECT_TRUE(pushScreen(id));
        engine::Director::instance().step(0);
        return shown<T>();
    }

    /// The player as the server keeps it, copied between requests.
    server::Player onServerNow() {
        server::Player copy;
        onServer([&](server::Player& player) { copy = player; });
        return copy;
    }

    /// The player's combat power as the server counts it now.
    int serverPower() {
        const std::lock_guard hold(game->lock());
        return server::combatPower(game->world().tables(), *game->world().find(dataManager().uid()));
    }

    /// The sprites of `parent` that play a burst of fireworks: centred on `at`.
    static std::vector<engine::Node*> fireworksIn(const engine::Node& parent, engine::Point at) {
        std::vector<engine::Node*> found;
        for (const auto& child : parent.getChildren())
            if (dynamic_cast<engine::Sprite*>(child.get()) != nullptr && child->getPosition() == at &&
                child->getAnchorPoint() == engine::Point{0.5F, 0.5F})
                found.push_back(child.get());
        return found;
    }
};

}  // namespace rpg::growthtest
