#pragma once

// What the lake contests' tests share: the dungeon tests' chat set-up (the sample relay, a hop that keeps what the
// game writes to it, the chat strip connected through it) with the tables that a duel needs.

#include <string>

#include "battle/FightScene.h"
#include "pve/PveFixture.h"

namespace rpg::pvptest {

class ContestTest : public pvetest::PveTest {
protected:
    ContestTest() {
        for (const Table table : {Table::Level, Table::Buff, Table::Target, Table::Story})
            (void)dataManager().loadConfig(table);
    }

    /// The relay and the strip for a player that the answering server made up, who needs no login.
    void chatForAnswers() {
        std::string error;
        relay.setPlayerCheck([](std::string_view) { return true; });
        ASSERT_TRUE(relay.start("127.0.0.1", 0, error)) << error;
        hop = std::make_unique<pvetest::RecordingHop>("127.0.0.1", relay.port());
        dataManager().server = "s1";
        auto strip = MiniChatLayer::create(chatOptions(hop->port(), dataManager().uid()));
        ASSERT_TRUE(strip);
        MiniChatLayer::setInstance(strip);
        ASSERT_TRUE(until([&] { return strip->connection().state() == ChatConnection::State::Connected; }));
    }

    /// Game time until the opening of a duel is over: the battle scene, or null when none came.
    FightScene* duelShown() {
        advance(0.8f);
        return shown<FightScene>();
    }

    /// Back from a duel to the screen beneath it.
    void leaveDuel() {
        engine::Director::instance().popScene();
        advance(0.1f);
    }
};

}  // namespace rpg::pvptest
