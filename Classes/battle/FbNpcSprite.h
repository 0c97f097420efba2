#pragma once

// One fighter of a dungeon fight: an animated body with a shadow, an HP bar, its level and its name. It walks to a
// meeting spot and plays a scripted series of blows there on a rhythm of its own.

#include <optional>
#include <string>

#include "engine/widgets/Sprite.h"

namespace engine {
class Label;
class ProgressBar;
}  // namespace engine

namespace rpg {

class JsonReader;

/// A fighter as the answer's "left" and "right" arrays give it.
struct FbNpc {
    std::string id;
    /// The model, the prefix of every animation name.
    std::string mid;
    std::string level;
    std::string name;

    /// Reads "id", "mid", "level" and "name", all text; nothing, with the reader failed, when one is missing or of
    /// another kind, so that a malformed fighter drops the whole answer.
    static std::optional<FbNpc> read(const JsonReader& value);
};

/// The two fighters of an exchange never talk to each other: each runs its own timeline, and fixed offsets make
/// their blows line up. A left-team fighter attacks 1.7 s into the exchange and every 1.8 s after, and is hurt 1.2 s
/// after each attack; a right-team fighter is hurt at 2.0 s and every 1.8 s after, and attacks 0.6 s after each
/// hurt. Every hurt takes an equal share of the exchange's loss; a fighter whose exchange ends at 0 HP or below
/// leaves the field at its last beat.
///
/// Every animation is named after the model: model + "pk" (the stance), "run", "attack" and "hurt", from
/// "npc/animation/" + model + ".xml"; the body's first picture is model + "p (1).png". A model without them stands
/// as its shadow, bar and labels, and still keeps its beats.
class FbNpcSprite : public engine::Sprite {
public:
    /// Walking speed at factor 1, in field units a second.
    static constexpr float kWalkSpeed = 300;
    static constexpr float kFirstAttack = 1.7F;
    static constexpr float kFirstHurt = 2.0F;
    static constexpr float kHurtAfterAttack = 1.2F;
    static constexpr float kAttackAfterHurt = 0.6F;
    /// A full bar, in percent.
    static constexpr float kFullBar = 99.9F;

    /// Null when the battle sheet's shadow or HP frame is missing.
    static engine::Ref<FbNpcSprite> create();

    bool init();
    /// Takes the fighter's id, loads its model's animations and makes its body, level and name. Once.
    void setNpc(const FbNpc& npc);
    /// True for the left team, who looks right; false mirrors the body.
    void face(bool left);

    /// The exchange's hit points: at its start, in full and at its end.
    void setHp(int now, int full, int end);

    /// Walks to `target` in distance / 300 × `speedFactor` seconds, then takes the stance; whatever was still
    /// scheduled on the fighter stops.
    virtual void runTo(engine::Point target, float speedFactor);
    /// Starts an exchange of `blows` blows (at least 1).
    void runAnimation(int blows);
    /// The attack beat: another blow while the exchange lasts; at its end a last blow, or off the field when the
    /// exchange leaves the fighter at 0 HP or below.
    void createAttack();
    /// The hurt beat: one share off the hit points and the bar, with the damage in rising digits.
    void createHurt();
    /// The attack animation (the skill id is always 0 here), then the stance a second later.
    void doAttack(int skillId);
    /// The hurt animation, then the stance 0.4 s later.
    void doHurt();
    /// The stance: the fighter's own side again and the looped standing animation.
    void finishCallback();

    const std::string& getID() const { return id_; }
    bool isLeft() const { return left_; }
    int getHpNow() const { return hpNow_; }
    /// Null for a model without a figure.
    engine::Sprite* getBody() const { return body_; }
    engine::ProgressBar* getBar() const { return bar_; }

private:
    void turn(bool lookRight);
    void play(const std::string& suffix, bool forever);
    void stopBody();
    void after(float seconds, void (FbNpcSprite::*beat)());
    void moveBar();
    void showDamage();

    int blowsLeft_ = 0;
    int damagePerHit_ = 0;
    int hpNow_ = 0;
    int hpEnd_ = 0;
    int hpMax_ = 0;
    engine::ProgressBar* bar_ = nullptr;
    bool left_ = false;
    std::string id_;
    engine::Sprite* body_ = nullptr;
    std::string mid_;
};

}  // namespace rpg
