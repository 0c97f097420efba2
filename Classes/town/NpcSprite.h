#pragma once

// One character walking in the town: the player's hero, another player of the area, or the player's figure on the
// world map. It draws an animated body on foot or on a mount, a shadow and the name in the colour of the level,
// walks at its speed, wanders on its own when told to, and opens a duel and a profile button over another player.

#include <string>

#include "core/VUser.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Sprite.h"

namespace rpg {

/// Made by the town map and the world map, which own it as a child. Main thread only.
class NpcSprite : public engine::Sprite {
public:
    /// Walking speed on foot, in logical units a second.
    static constexpr int kFootSpeed = 200;
    /// The size of the name over the head, and the width of its plate: nine full-width characters, more than a role's
    /// name needs. A longer name is cut between characters to fit.
    static constexpr float kNameSize = 22;
    static constexpr float kNamePlateWidth = 9 * kNameSize;

    static engine::Ref<NpcSprite> create();
    bool init();

    /// (Re)builds the character for a copy of `record`; `own` marks the player's own hero, which taps never pick.
    void setNpc(const VUser& record, bool own);

    /// Walks to `target`, facing it; a walk already under way is replaced and keeps its animation. The walk's time in
    /// seconds.
    virtual float runTo(engine::Point target);
    /// Ends a walk and stands.
    void stop();
    /// The end of a walk: a leaving character hides, a wanderer pauses, the hero tells the town where he stopped.
    virtual void finishCallback();

    /// Wanders from now on: a walk, a pause of a few seconds, again.
    void autoRun();
    void delayRunCallback();
    /// The next point a wanderer walks to: mostly in front of a story NPC of the area.
    engine::Point findTarget() const;

    /// The duel and profile buttons over the character, and away again.
    void openTool();
    void closeTool();
    void menuPkCallback();
    void menuInfoCallback();

    const VUser& getRecord() const { return record_; }
    bool isOwn() const { return own_; }
    bool isMoving() const { return moving_; }
    bool isWandering() const { return wandering_; }
    bool hasCar() const { return hasCar_; }
    int getSpeed() const { return speed_; }
    /// How far the mount lifts the body, the name and the buttons.
    float lift() const { return static_cast<float>(carHeight_ + carHigh_); }
    bool isLeaving() const { return leaving_; }
    void setLeaving(bool leaving) { leaving_ = leaving; }
    engine::Node* getToolsLayer() const { return toolsLayer_.get(); }
    engine::Sprite* getBody() const { return bodySprite_.get(); }
    engine::Sprite* getShadow() const { return shadow_.get(); }
    engine::Node* getNameLabel() const { return nameLabel_.get(); }

private:
    /// Starts the named animation on `sprite` for ever, after stopping what it played.
    void play(engine::Sprite* sprite, const std::string& name) const;
    void face(float scaleX);

    engine::Ref<engine::Layer> toolsLayer_;
    engine::Ref<engine::Layer> bodyLayer_;
    bool wandering_ = false;
    bool moving_ = false;
    bool hasCar_ = false;
    int speed_ = kFootSpeed;
    std::string model_;
    std::string carModel_;
    engine::Ref<engine::Sprite> shadow_;
    engine::Ref<engine::Sprite> carSprite_;
    engine::Ref<engine::Sprite> bodySprite_;
    engine::Ref<engine::Node> nameLabel_;
    int carHigh_ = 0;
    int carHeight_ = 0;
    bool own_ = false;
    bool leaving_ = false;
    VUser record_;
};

}  // namespace rpg
