#pragma once

// What the tower's and the branch quests' tests share over the estate's: the tables of their rows.

#include "town/EstateFixture.h"

namespace rpg::estatetest {

class PveTest : public EstateTest {
protected:
    PveTest() {
        for (const Table table : {Table::Branch, Table::Target}) EXPECT_TRUE(dataManager().loadConfig(table));
    }
};

}  // namespace rpg::estatetest
