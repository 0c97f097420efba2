// The mounts: the player rides one of the mounts owned, and upgrades a mount with the hall's wood, stone and iron.
// Each row of the car table is a mount kind at one level; its "next" is the row of the level above (0 at the top),
// and its "mu", "si" and "tie" the stores that the step to it costs. A row's "dengji" is the level needed to ride it.

#include <algorithm>
#include <string>

#include "engine/base/Strings.h"
#include "sample/server/Rules.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

constexpr const char* kNoMount = "49821";   // the player has no such mount
constexpr const char* kTopLevel = "49822";  // the mount is at its top level

/// A mount that the player rides, given by a reward or at the start, is owned from then on.
void adoptRidden(Player& player) {
    if (engine::toInt(player.car) <= 0) return;
    const bool known = std::ranges::any_of(player.mounts, [&](const Player::Mount& m) { return m.mid == player.car; });
    if (!known) player.mounts.push_back({player.newId(), player.car});
}

Player::Mount* mountOf(Player& player, std::string_view id) {
    const auto found = std::ranges::find_if(player.mounts, [&](const Player::Mount& m) { return m.id == id; });
    return found != player.mounts.end() ? &*found : nullptr;
}

void writeStores(JsonOut& out, const Player& player) {
    out.set("mu", std::to_string(player.wood))
        .set("si", std::to_string(player.stone))
        .set("tie", std::to_string(player.hallIron));
}

void getCarInfo(Exchange& ex) {
    Player& me = ex.me();
    adoptRidden(me);
    writeStores(ex.out(), me);
    ex.out().array("cars", [&](JsonOut& cars) {
        for (const auto& mount : me.mounts)
            cars.pushObject([&](JsonOut& car) { car.set("mid", mount.mid).set("id", mount.id); });
    });
}

void setCar(Exchange& ex) {
    Player& me = ex.me();
    adoptRidden(me);
    const Player::Mount* mount = mountOf(me, ex.value(1));
    if (mount == nullptr) return ex.refuse(kNoMount);
    if (me.level < ex.world.tables().car.find(mount->mid).integer("dengji")) return ex.refuse(text::kLevelLow);
    me.car = mount->mid;
    ex.out().set("car", me.car);
}

void upgradeCar(Exchange& ex) {
    Player& me = ex.me();
    adoptRidden(me);
    Player::Mount* mount = mountOf(me, ex.value(1));
    if (mount == nullptr) return ex.refuse(kNoMount);
    const rpg::Row row = ex.world.tables().car.find(mount->mid);
    const std::string next = row.text("next");
    if (engine::toInt(next) <= 0 || !ex.world.tables().car.find(next)) return ex.refuse(kTopLevel);
    const int wood = row.integer("mu"), stone = row.integer("si"), iron = row.integer("tie");
    if (me.wood < wood || me.stone < stone || me.hallIron < iron) return ex.refuse(text::kHallStores);
    me.wood -= wood;
    me.stone -= stone;
    me.hallIron -= iron;
    if (me.car == mount->mid) me.car = next;
    mount->mid = next;
    writeStores(ex.out(), me);
    ex.out().set("mid", next);
}

const Registration kCar("CarService", {{"getCarInfo", getCarInfo}, {"setCar", setCar}, {"upgradeCar", upgradeCar}});

}  // namespace

}  // namespace server
