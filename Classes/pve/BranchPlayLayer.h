#pragma once

// The map face of the branch-quest screen: a strip of scenery on which the player's hero walks right, by taps,
// through the five checkpoints of the running quest. Passing a checkpoint stops the hero and asks the server for its
// battle. The strip scrolls with the hero, its two far layers slower.

#include <string>
#include <string_view>

#include "engine/scene/Scene.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace rpg {

class PKNpcSprite;

class BranchPlayLayer final : public engine::Layer {
public:
    /// Checkpoints 1 to 5; 0 is where a quest's walk-in ends.
    static constexpr int kCheckpoints = 5;

    static engine::Ref<BranchPlayLayer> create();
    bool init();

    /// Builds the scenery and the checkpoints' people of the quest that `target` names (value / 10 × 10).
    void setAllData(std::string_view target);
    /// Puts the hero where `target` (its last digit the checkpoint ahead) has it: walking in for checkpoint 1,
    /// otherwise standing 150 before the checkpoint.
    void setData(std::string_view target);

    /// Every frame: the camera follows the hero, and a checkpoint passed asks for its battle.
    void update(float seconds) override;
    /// A tap right of the hero walks it there.
    void touchesBegan(const std::vector<engine::Touch>& touches) override;

    /// The x of checkpoint `index` on the map.
    static float getX(int index);

    const std::string& target() const { return target_; }
    PKNpcSprite* hero() const { return hero_; }
    engine::Node* hudLayer() const { return hudLayer_; }
    engine::Node* npcLayer() const { return npcLayer_; }
    engine::Node* backLayer() const { return backLayer_; }
    engine::Node* midLayer() const { return midLayer_; }
    engine::Node* frontLayer() const { return frontLayer_; }

private:
    /// Stops the hero in its stance where it is.
    void stopHero();

    std::string target_;
    engine::Node* hudLayer_ = nullptr;
    engine::Node* npcLayer_ = nullptr;
    engine::Node* frontLayer_ = nullptr;
    engine::Node* midLayer_ = nullptr;
    engine::Node* backLayer_ = nullptr;
    PKNpcSprite* hero_ = nullptr;
    float lastX_ = 0;
    float lastY_ = 0;
};

}  // namespace rpg
