// The sample server on the generated pack's own tables: what its data give a player where the screens read them.

#include <set>
#include <string>

#include <gmock/gmock.h>

#include "Served.h"
#include "heroes/PackageLayer.h"
#include "support/PackContents.h"

namespace servertest {
namespace {

const std::string& packRoot() {
    return support::PackContents::generated().root();
}

TEST(PackWorld, ThePillsAreUsedFromTheBagAndGiveWhatTheySay) {
    Served served({}, packRoot());
    const Role role = served.newRole("phone-1", "Hero");
    const rpg::ConfigTable& items = served.game().world().tables().matter;
    const struct {
        const char* item;
        const char* gives;  // the member of the use's "drop"
    } pills[] = {{"600001", "physical"}, {"700001", "power"}};
    for (const auto& pill : pills) {
        SCOPED_TRACE(pill.item);
        // The bag offers Use, not Sell, for the kind that the pack gives it.
        EXPECT_EQ(items.find(pill.item).integer("type"), rpg::PackageLayer::kUsableKind);
        std::string id;
        served.change(role, [&](server::Player& player) {
            id = player.newId();
            player.items.push_back({id, pill.item, ""});
        });
        const auto used = served.call(role, "RepairService.useMatter", role.uid + "," + id);
        ASSERT_TRUE(used.HasMember("drop")) << text(used, "msg");
        ASSERT_TRUE(used["drop"].HasMember(pill.gives));
        EXPECT_GT(used["drop"][pill.gives].IsInt() ? used["drop"][pill.gives].GetInt()
                                                   : std::stoi(used["drop"][pill.gives].GetString()),
                  0);
        // It is gone once used.
        EXPECT_EQ(text(served.call(role, "RepairService.useMatter", role.uid + "," + id), "msg"), "49001");
    }
}

TEST(PackWorld, AVeteransBagHoldsSpareGearAndThingsToUse) {
    // A new role's bag is empty, and so is one of level 30 (which wears all that it has); one that starts at level 60
    // has been on the road, and its bag shows it.
    for (const int level : {1, 30, 60}) {
        SCOPED_TRACE(level);
        server::Settings settings;
        settings.startLevel = level;
        Served served(settings, packRoot());
        const Role role = served.newRole("phone-1", "Hero");
        const rpg::ConfigTable& items = served.game().world().tables().matter;
        int gear = 0, usable = 0;
        const auto info = served.call(role, "RepairService.getRepairInfo", role.uid);
        for (const auto& item : info["matters"].GetArray()) {
            if (text(item, "position") != "0") continue;
            const int type = items.find(text(item, "mid")).integer("type");
            gear += type >= 1 && type <= 3;
            usable += type == rpg::PackageLayer::kUsableKind;
        }
        EXPECT_EQ(gear > 0, level == 60);
        EXPECT_EQ(usable > 0, level == 60);
    }
}

TEST(PackWorld, RivalsHelpersHaveNamesOfTheirOwnAndTheTowersBannerNamesItsFoe) {
    server::Settings veteran;
    veteran.startLevel = 60;
    Served served(veteran, packRoot());
    const Role role = served.newRole("phone-1", "Hero");

    std::set<std::string> companions;
    const auto own = served.call(role, "HeroService.getHeroInfo", role.uid);
    for (const auto& hero : own["heros"].GetArray()) companions.insert(text(hero, "name"));
    ASSERT_GT(companions.size(), 1u) << "a veteran has helpers";
    int helpers = 0;
    for (const server::Player* rival : served.game().world().rivals()) {
        const auto roster = served.call(role, "HeroService.getOtherHeroInfo", rival->uid);
        for (const auto& hero : roster["heros"].GetArray()) {
            if (text(hero, "name") == rival->name) continue;
            ++helpers;
            EXPECT_FALSE(companions.contains(text(hero, "name"))) << rival->name << "'s " << text(hero, "name");
        }
    }
    EXPECT_GT(helpers, 0);

    // The banner shows the next floor's master, from the tower's row of the branch table; the duel is against him.
    const auto& tables = served.game().world().tables();
    const auto tower = served.call(role, "TowerService.getTowerInfo", role.uid);
    const int floor = std::stoi(text(tower["info"], "stage")) + 1;
    const std::string banner =
        tables.target.find(tables.branch.find(text(tower["info"], "mid")).text("npc" + std::to_string(floor)))
            .text("name");
    ASSERT_FALSE(banner.empty());
    const auto fought = served.call(role, "TowerService.attackTower", role.uid);
    ASSERT_TRUE(fought.HasMember("pk")) << text(fought, "msg");
    EXPECT_EQ(text(fought["pk"]["right"][0], "name"), banner);
}

TEST(PackWorld, TheStorysLastStepCanBeTalkedThroughAgainButPaysOnce) {
    server::Settings veteran;
    veteran.startLevel = 60;
    Served served(veteran, packRoot());
    const Role role = served.newRole("phone-1", "Hero");
    std::string story;
    served.change(role, [&](server::Player& player) { story = player.story; });
    ASSERT_EQ(served.game().world().nextStory(story), story) << "a veteran starts at the story's last step";

    const auto first = served.call(role, "StoryService.playStory", role.uid + "," + story);
    EXPECT_EQ(text(first, "id"), story);
    EXPECT_TRUE(first.HasMember("drop"));
    const auto again = served.call(role, "StoryService.playStory", role.uid + "," + story);
    EXPECT_EQ(text(again, "id"), story);
    EXPECT_FALSE(again.HasMember("drop"));
}

}  // namespace
}  // namespace servertest
