#pragma once

// One animated fighter: a shadow and a body that plays the model's animations, and the small machine of its stances
// (running, fighting stance, attack or skill, hurt, dying, dead). The duel drives it step by step; the branch map
// uses it as a walking figure.

#include <string>
#include <string_view>

#include "engine/widgets/Sprite.h"

namespace rpg {

/// Every animation is named after the model: model + "run", "pk", "attack", "skill", "hurt" or "die", from the
/// description "npc/animation/" + model + ".xml"; the body's first picture is model + "p (1).png". A model without
/// its description or first picture stands as its shadow alone and still walks, strikes and falls in time.
class PKNpcSprite : public engine::Sprite {
public:
    /// Walking speed at factor 1, in arena units a second.
    static constexpr float kWalkSpeed = 300;
    /// The walk-in of a duel round, and the closing-in after a knock-back.
    static constexpr float kWalkInFactor = 0.8F;
    static constexpr float kCloseInFactor = 1.0F;

    /// Null when the shadow picture "npc_shadow.png" of the battle sheet is missing.
    static engine::Ref<PKNpcSprite> create();

    bool init();

    /// Takes the model and starts running on the spot. Whether the body could be made.
    bool setNpc(std::string_view model);

    /// Walks to `target`, then takes the fighting stance; the walk's seconds. A dead fighter stays and answers 0.
    virtual float runTo(engine::Point target, float speedFactor);
    /// The attack (skill id below 1) or the skill animation, then the stance a second later.
    void doAttack(int skillId);
    /// The hurt animation, then the stance 0.4 s later; it ends a move under way on the fighter where it stands.
    void doHurt();
    /// Falls at the next stance change.
    void doDie();
    /// The stance change: the fighting stance, or death when dying.
    void finishCallback();

    bool isDying() const { return dying_; }
    bool isDead() const { return dead_; }
    /// The animated figure; null for a model without one.
    engine::Sprite* getBody() const { return body_; }

private:
    /// Plays model + `suffix` on the body, once or for ever; an animation the model lacks is skipped.
    void play(std::string_view suffix, bool forever);
    void stopBody();
    void reactThen(std::string_view suffix, float seconds);

    engine::Sprite* body_ = nullptr;
    std::string model_;
    bool dying_ = false;
    bool dead_ = false;
};

}  // namespace rpg
