// The story from every start that the sample server gives a new role, whatever level it starts at: each step's NPC
// stands in the town while the step is on, its talk ends in the move that the server takes for the step, and the
// chain of steps reaches its end.

#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/ConfigTable.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "sample/server/World.h"
#include "support/PackContents.h"

namespace {

using support::PackContents;

/// The highest level that the server's "--level" takes.
constexpr int kHighestStartLevel = 120;
/// Far more steps than the story has: a walk this long runs in a circle.
constexpr int kMostSteps = 500;

server::Tables packTables() {
    std::string error;
    auto tables = server::Tables::load(PackContents::generated().root(), error);
    EXPECT_TRUE(tables) << error;
    return tables ? std::move(*tables) : server::Tables();
}

/// The client's guide table, the second story's rows joined to it as the game joins them.
rpg::ConfigTable guideRows() {
    rpg::ConfigTable guide;
    for (const char* name : {"guide", "guide2"}) {
        const auto text = engine::readFile(PackContents::generated().root() + "/config/" + name + ".txt");
        EXPECT_TRUE(text) << name;
        if (text) guide.addRows(*text);
    }
    return guide;
}

/// The step at which a new role of each level begins, with the lowest level that begins there.
std::map<std::string, int> starts(const server::Tables& tables) {
    std::map<std::string, int> out;
    for (int level = 1; level <= kHighestStartLevel; ++level) {
        server::World world(tables, server::Settings{.startLevel = level});
        server::Player& player = world.account("starter");
        world.createRole(player, "40001", "Starter");
        out.try_emplace(player.story, level);
    }
    return out;
}

TEST(PackStory, FromEveryStartEachStepsNpcStandsInTownAndTheChainReachesItsEnd) {
    const server::Tables tables = packTables();
    const rpg::ConfigTable guide = guideRows();
    const auto begins = starts(tables);
    // A new role, one past the first story's levels, and a veteran of the second story.
    EXPECT_TRUE(begins.contains("30001"));
    EXPECT_GE(begins.size(), 3u);

    for (const auto& [start, level] : begins) {
        SCOPED_TRACE(engine::concat("a role of level ", level, " starts at ", start));
        server::World world(tables, server::Settings{.startLevel = level});
        std::string id = start;
        for (int steps = 0;; ++steps) {
            ASSERT_LT(steps, kMostSteps) << "the story runs in a circle at " << id;
            const rpg::Row step = tables.storyStep(id);
            ASSERT_TRUE(step) << "no story step " << id;

            // Its NPC stands in its area while the step is on, so that the walk there ends at him.
            const rpg::Row who = tables.target.find(step.text("target"));
            ASSERT_TRUE(who) << id << " aims at the missing target " << step.text("target");
            const int storyId = engine::toInt(id);
            EXPECT_TRUE(who.integer("in") <= storyId && storyId <= who.integer("out"))
                << id << ": " << who.text("name") << " stands in town from " << who.text("in") << " to "
                << who.text("out") << " only";
            const rpg::Row area = tables.scene.find(who.text("ui"));
            ASSERT_TRUE(area) << id << " sends the hero to the missing area " << who.text("ui");
            const std::string npcs = area.text("npcs");
            std::set<std::string> there;
            for (const auto npc : engine::split(npcs, '|')) there.emplace(npc);
            EXPECT_TRUE(there.contains(step.text("target"))) << id << ": the area does not list its NPC";

            // Its talk ends in what the server takes for a step of its kind: a play for a talk, a battle for a fight.
            rpg::Row row = guide.find(step.text("guide"));
            ASSERT_TRUE(row) << id << " opens with the missing guide row " << step.text("guide");
            for (int lines = 0; row.integer("next") > 0; ++lines) {
                ASSERT_LT(lines, kMostSteps) << id << ": its talk runs in a circle";
                const std::string next = row.text("next");
                row = guide.find(next);
                ASSERT_TRUE(row) << id << ": its talk leads to the missing row " << next;
            }
            const bool fight = step.text("kind") == "fight";
            EXPECT_GT(row.integer(fight ? "fight" : "play"), 0)
                << id << ": its talk never asks for the " << (fight ? "battle" : "play") << " that moves it on";

            const std::string next = world.nextStory(id);
            if (next == id) {
                EXPECT_EQ(step.text("next"), "0") << id << ": the story stops at a step that is not its last";
                break;
            }
            id = next;
        }
    }
}

}  // namespace
