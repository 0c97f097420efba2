// The heroes of a player. Screens that change heroes ask for the combat power as they close.

#include "sample/server/Rules.h"
#include "sample/server/Services.h"

namespace server {

namespace {

void getFight(Exchange& ex) {
    // The power goes in "info", which the client merges into the player, showing how much it rose.
    ex.out().object("info", [&](JsonOut& info) { info.set("zhanli", combatPower(ex.world.tables(), ex.me())); });
}

const Registration kHero("HeroService", {{"getFight", getFight}});

}  // namespace

}  // namespace server
