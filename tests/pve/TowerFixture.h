#pragma once

// What the tower's and the branch quests' tests share over the estate's: the tables of their rows, and a battle
// played through to its result and left by its exit, as the player would.

#include "battle/FightScene.h"
#include "battle/PKFinalLayer.h"
#include "battle/PKUILayer.h"
#include "town/EstateFixture.h"

namespace rpg::estatetest {

class PveTest : public EstateTest {
protected:
    PveTest() {
        for (const Table table : {Table::Branch, Table::Target}) EXPECT_TRUE(dataManager().loadConfig(table));
    }

    /// Plays the battle that opened to its result, leaves it by the result's exit, and waits for the answers that
    /// the screen beneath asks for as it shows again.
    void playDuelThrough() {
        FightScene* duel = nullptr;
        for (int second = 0; second < 120 && duel == nullptr; ++second) {
            advance(1.0f);
            duel = shown<FightScene>();
        }
        ASSERT_NE(duel, nullptr) << "no battle opened";
        PKFinalLayer& result = *duel->getUI()->getFinalLayer();
        for (int second = 0; second < 300 && result.getPosition() != engine::Point{0, 0}; ++second) advance(1.0f);
        ASSERT_EQ(result.getPosition(), (engine::Point{0, 0})) << "the battle did not end";
        tap(*result.getExitButton());
        advance(0.1f);
        answered();
    }
};

}  // namespace rpg::estatetest
