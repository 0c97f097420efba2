// The town against the sample server, with the pack's art: the real game under the headless driver, its role made
// by taps, the other players of the area as the server sends them, and a duel with one of them.

#include <gtest/gtest.h>

#include "battle/FightScene.h"
#include "core/DataManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "hosts/headless/Driver.h"
#include "support/BuildTree.h"
#include "support/Child.h"
#include "town/NpcSprite.h"
#include "town/NpcsPath.h"

namespace rpg {
namespace {

TEST(TownOnTheSampleServer, OtherPlayersWalkAndOneTakesAChallenge) {
    const std::string address = support::ownLoopback(95);
    support::Child server("rpg-server", {"--resources", support::resourceFolder(), "--host", address, "--port", "0",
                                         "--seed", "7", "--level", "5"});
    const std::string url = server.line();
    ASSERT_TRUE(url.starts_with("http://")) << url;

    std::vector<std::string> faults;
    engine::setLogSink([&faults](std::string_view line) {
        const std::string text(line);
        if (text.starts_with(engine::kMissingPrefix) || text.starts_with("answer dropped")) faults.push_back(text);
    });
    host::Driver driver(engine::createApplication());
    host::DriveOptions options;
    options.values = {"town-walker", support::resourceFolder(), url, address};
    options.mute = true;
    options.seed = 7;
    ASSERT_EQ(driver.start(options), "");
    const auto run = [&](std::string_view line) {
        const std::string answer = driver.execute(line);
        EXPECT_TRUE(answer.starts_with("{\"ok\":true")) << line << "\n" << answer;
    };
    for (const char* line : {"settle", "tap 370 85", "type Walker", "tap 833 77", "settle", "wait 1", "settle"})
        run(line);
    run("expect scene GameScene");
    // Above level 4 the notice board opens with the town and holds the map's touches until it is closed.
    run("press btn_close_normal.png");

    NpcsPath* map = NpcsPath::getInstance();
    ASSERT_NE(map, nullptr);
    EXPECT_NE(dataManager().sceneId, "0");
    std::vector<NpcSprite*> others;
    for (const auto& child : map->getCharacterLayer()->getChildren()) {
        auto* character = dynamic_cast<NpcSprite*>(child.get());
        if (character != nullptr && !character->isOwn()) others.push_back(character);
    }
    ASSERT_FALSE(others.empty()) << "the sample server keeps rivals in every area";

    // One of them, held still in front of the hero, is tapped and challenged.
    NpcSprite* rival = others.front();
    rival->stopAllActions();
    rival->setPosition(600 - map->getPositionX(), 60);
    const float top = 60 + rival->lift();
    run("tap 600 " + std::to_string(static_cast<int>(top + 60)));
    ASSERT_EQ(map->getSelected(), rival);
    run("wait 0.6");
    run("tap 550 " + std::to_string(static_cast<int>(top + 107 + 30)));
    run("settle");
    run("wait 1");
    run("settle");
    EXPECT_NE(dynamic_cast<FightScene*>(engine::Director::instance().getRunningScene()), nullptr);
    engine::setLogSink({});
    EXPECT_TRUE(faults.empty()) << faults.front();
}

}  // namespace
}  // namespace rpg
