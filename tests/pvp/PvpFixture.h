#pragma once

// What the arena's tests share: the estate's fixture (the pack, the sample server in the process, taps on stepped
// game time) with the tables a duel needs, and a few looks at the screen.

#include "battle/FightScene.h"
#include "town/EstateFixture.h"

namespace rpg::pvptest {

class PvpTest : public estatetest::EstateTest {
protected:
    PvpTest() {
        for (const Table table : {Table::Level, Table::Buff, Table::Target, Table::Story})
            (void)dataManager().loadConfig(table);
    }

    /// Game time until the opening of a duel is over: the battle scene, or null when none came.
    FightScene* duelShown() {
        advance(0.8f);
        return shown<FightScene>();
    }
};

}  // namespace rpg::pvptest
