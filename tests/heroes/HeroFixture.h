#pragma once

// What the hero screen's tests share, on top of the estate's: the sample server and pack, a role of a chosen level
// logged in, the hero screen pushed over a stand-in for the town or over the real town, drags with a finger, and
// the layer's icons by the record they show.

#include <span>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "heroes/HeroPopupScene.h"
#include "heroes/HeroRules.h"
#include "heroes/SettingLayer.h"
#include "server/GameServer.h"
#include "town/EstateFixture.h"
#include "town/GameScene.h"
#include "town/UIView.h"

namespace rpg::herotest {

class HeroTest : public estatetest::EstateTest {
protected:
    HeroTest() {
        for (const Table table : {Table::Level, Table::Stone, Table::Refine}) dataManager().loadConfig(table);
        TownDisplay::setMaker([]() -> engine::Ref<TownDisplay> { return UIView::create(); });
    }
    ~HeroTest() override { TownDisplay::setMaker({}); }

    /// The hero screen over a stand-in for the town, with its first answer in.
    HeroPopupScene* openHeroes() {
        HeroPopupScene* screen = open<HeroPopupScene>(ScreenId::Hero);
        EXPECT_NE(screen, nullptr);
        answered();
        EXPECT_NE(screen->layer(), nullptr);
        return screen;
    }

    /// The real town, and the hero screen over it, with their answers in.
    HeroPopupScene* openHeroesOverTown() {
        engine::Director::instance().runWithScene(GameScene::create());
        advance(0.5f);  // the town builds itself a moment after it shows
        answered();
        EXPECT_TRUE(pushScreen(ScreenId::Hero));
        engine::Director::instance().step(0);
        answered();
        return shown<HeroPopupScene>();
    }

    static SettingLayer& layerOf(const HeroPopupScene* screen) { return *screen->layer(); }

    /// A finger that comes down at `from`, moves to `to` and lifts there.
    static void drag(engine::Point from, engine::Point to) {
        using engine::TouchPhase;
        const engine::WindowTouch down{1, from.x, from.y};
        const engine::WindowTouch half{1, (from.x + to.x) / 2, (from.y + to.y) / 2};
        const engine::WindowTouch up{1, to.x, to.y};
        engine::handleLogicalTouches(TouchPhase::Began, std::span(&down, 1));
        engine::handleLogicalTouches(TouchPhase::Moved, std::span(&half, 1));
        engine::handleLogicalTouches(TouchPhase::Moved, std::span(&up, 1));
        engine::handleLogicalTouches(TouchPhase::Ended, std::span(&up, 1));
    }

    /// Where the icon of a record stands, or (-1, -1) when none shows it.
    static engine::Point iconAt(const engine::Node& icons, std::string_view id) {
        const engine::Node* icon = heroes::iconOf(icons, id);
        return icon != nullptr && icon->isVisible() ? icon->getPosition() : engine::Point{-1, -1};
    }

    /// "Service.method" with the logged-in player's id and `values`, straight to the sample server.
    JsonReader callServer(const std::string& method, const std::string& values) {
        return JsonReader::parse(game->answer("type=" + method + "&value=" + dataManager().uid() + "," + values +
                                              "&sid=" + dataManager().sessionid()));
    }

    /// The server's player, read under its lock.
    template <class Read>
    auto onServerRead(Read read) {
        const std::lock_guard hold(game->lock());
        return read(*game->world().find(dataManager().uid()));
    }
};

}  // namespace rpg::herotest
