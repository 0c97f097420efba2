#pragma once

// The town's side of the calls that the dialogs, the tutorial and the story guide make upward: they reach the town
// scene, its map and its display through these while the town stands.

#include "ui/GuideTown.h"
#include "ui/Town.h"

namespace rpg {

class GameScene;

/// Installed by the town scene once it is built, and taken back when the scene goes.
class TownHooks final : public Town, public GuideTown {
public:
    explicit TownHooks(GameScene& scene);
    ~TownHooks() override;
    TownHooks(const TownHooks&) = delete;
    TownHooks& operator=(const TownHooks&) = delete;

    // What the dialogs ask.
    void moveSkillClip() override;
    void updateHero() override;
    void setMapTouchEnabled(bool enabled) override;

    // What the tutorial and the story guide ask.
    void showButton() override;
    void addFirstTalk() override;
    void comeIn(std::string_view targetId) override;
    void lockMouse(bool lock, bool hideDisplay) override;
    void runTo(const Row& story) override;
    engine::Node* mapLayer() override;

private:
    GameScene& scene_;
};

}  // namespace rpg
