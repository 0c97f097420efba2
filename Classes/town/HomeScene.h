#pragma once

// The player's home estate: a picture of seven buildings, each opening its screen once the player's level reaches
// its lock, and a boat that goes out for a reward a few times a day, as the VIP level allows, resting between trips.

#include <cstddef>

#include "core/Screen.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
}  // namespace engine

namespace rpg {

class MiniInfoLayer;

class HomeScene final : public Screen {
public:
    static engine::Ref<HomeScene> create();
    /// The estate's pictures go from the texture cache with it.
    ~HomeScene() override;
    bool init();
    void onEnter() override;
    void onExit() override;

    /// Enables each building whose lock the player's level has reached.
    void updateLevel();
    /// Shows the boat's trips left of those allowed.
    void setCount();
    /// The once-a-second tick of the boat's rest.
    void checkTimer();
    /// Leaves the estate for the screen beneath, which is told of the player's combat power.
    void menuExitCallback();

    /// A building's name plaque and the invisible spot over its picture, by building (0 the gate ... 6 the masters).
    engine::MenuItem* plaque(int building) const;
    engine::MenuItem* hotspot(int building) const;
    engine::MenuItem* boat() const;
    engine::Label* cooldownLabel() const { return cooldown_; }
    engine::Label* countLabel() const { return count_; }
    MiniInfoLayer* infoBar() const { return infoBar_; }
    int cooldownSeconds() const { return cooldownSeconds_; }

private:
    /// The exit, the buildings' plaques and hotspots, and the boat; null when a picture is missing.
    engine::Ref<engine::Menu> makeMenu();
    void openBuilding(std::size_t index);
    void sendBoat();
    void onBoatInfo(JsonReader& answer);
    void onBoatWork(JsonReader& answer);

    /// Seconds of rest left; below 0 no countdown runs.
    int cooldownSeconds_ = -1;
    /// Trips made, as the server counts them.
    int boatWorks_ = 0;
    engine::Menu* menu_ = nullptr;
    MiniInfoLayer* infoBar_ = nullptr;
    engine::Label* cooldown_ = nullptr;
    engine::Label* count_ = nullptr;
    bool closing_ = false;
};

}  // namespace rpg
