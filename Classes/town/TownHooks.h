#pragma once

// The town's side of the calls that the dialogs, the tutorial, the story guide and the chat strip make upward:
// they reach the town scene, its map and its display through these while the town stands.

#include "ui/ChatReactions.h"
#include "ui/GuideTown.h"
#include "ui/Town.h"

namespace rpg {

class GameScene;

/// Installed by the town scene once it is built, and taken back when the scene goes.
class TownHooks final : public Town, public GuideTown, public ChatTown {
public:
    explicit TownHooks(GameScene& scene);
    ~TownHooks() override;
    TownHooks(const TownHooks&) = delete;
    TownHooks& operator=(const TownHooks&) = delete;

    // What the dialogs ask.
    void moveSkillClip() override;
    void updateHero() override;
    void setMapTouchEnabled(bool enabled) override;
    void setZhixian(int seconds) override;

    // What the tutorial and the story guide ask.
    void showButton() override;
    void addFirstTalk() override;
    void comeIn(std::string_view targetId) override;
    void lockMouse(bool lock, bool hideDisplay) override;
    void runTo(const Row& story) override;
    engine::Node* mapLayer() override;

    // What the chat strip asks when another player comes or goes.
    void changeNpc(std::string_view descriptor, bool entering) override;

private:
    GameScene& scene_;
};

}  // namespace rpg
