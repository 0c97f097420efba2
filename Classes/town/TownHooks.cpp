/*
 * Passes calls from the dialogs, guide and chat on to the town. Map and display are looked up anew
 * at each call, so a call made while one is missing does nothing, and `mapLayer` returns null.
 * `lockMouse` and `runTo` go straight to the scene, which must outlive this object.
 */
#include "town/TownHooks.h"

#include "town/GameScene.h"
#include "town/NpcsPath.h"
#include "town/TownDisplay.h"

namespace rpg {

TownHooks::TownHooks(GameScene& scene) : scene_(scene) {
    Upcall<Town>::install(this);
    Upcall<GuideTown>::install(this);
    Upcall<ChatTown>::install(this);
}

// Each slot is cleared only if it still holds this object: when another town's hooks have been
// installed before these are destroyed, theirs stay in place.
TownHooks::~TownHooks() {
    if (&town() == this) Upcall<Town>::install(nullptr);
    if (&guideTown() == this) Upcall<GuideTown>::install(nullptr);
    if (&chatTown() == this) Upcall<ChatTown>::install(nullptr);
}

void TownHooks::moveSkillClip() {
    if (auto* display = TownDisplay::getInstance()) display->moveSkillClip();
}

void TownHooks::updateHero() {
    if (auto* map = NpcsPath::getInstance()) map->updateNpc();
}

void TownHooks::setMapTouchEnabled(bool enabled) {
    if (auto* map = NpcsPath::getInstance()) map->setTouchEnabled(enabled);
}

void TownHooks::setZhixian(int seconds) {
    if (auto* display = TownDisplay::getInstance()) display->setZhixian(seconds);
}

void TownHooks::showButton() {
    if (auto* display = TownDisplay::getInstance()) display->showButton();
}

void TownHooks::addFirstTalk() {
    if (auto* map = NpcsPath::getInstance()) map->addFirstTalk();
}

void TownHooks::comeIn(std::string_view targetId) {
    if (auto* map = NpcsPath::getInstance()) map->comeIn(targetId);
}

void TownHooks::lockMouse(bool lock, bool hideDisplay) {
    scene_.lockMouse(lock, hideDisplay);
}

void TownHooks::runTo(const Row& story) {
    scene_.runTo(story);
}

engine::Node* TownHooks::mapLayer() {
    return NpcsPath::getInstance();
}

void TownHooks::changeNpc(std::string_view descriptor, bool entering) {
    if (auto* map = NpcsPath::getInstance()) map->changeNpc(descriptor, entering);
}

}  // namespace rpg
