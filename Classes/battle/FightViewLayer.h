#pragma once

// The battlefield of a duel: a scrolling arena of three strips, the two sides' mounts, the round's two fighters and
// every effect of a step (flashes, the skill's name and effect, knock-backs, hit words, damage and healing digits,
// blow sounds). It tells the duel display of buffs, gas and landing hits, and takes the back key of the battle.

#include <string>

#include "core/ConfigTable.h"
#include "engine/scene/Scene.h"

namespace engine {
class Sprite;
}

namespace rpg {

class PKNpcSprite;
class PKUILayer;
class VPKRound;
class VPKStep;

/// Arena coordinates are the layer's own: fighters stand on y 100, walk in from x 500 and 1036 to meet at x 768,
/// and are thrown no further than x 36 to 1500. The layer itself is the camera: its x runs from 0 to -512.
class FightViewLayer final : public engine::Layer {
public:
    static constexpr engine::Point kMeetingPoint{768, 100};
    static constexpr engine::Point kLeftStart{500, 100};
    static constexpr engine::Point kRightStart{1036, 100};
    /// The layer's place on the scene, showing arena x 256 to 1280.
    static constexpr engine::Point kRestingPlace{-256, 88};

    static engine::Ref<FightViewLayer> create();

    bool init();
    /// The display that hears of buffs, gas and hits; set before the first step.
    void setUI(PKUILayer* display) { display_ = display; }
    /// The mounts of the sides whose id reads as a number above 0.
    void setMa(const std::string& left, const std::string& right);

    /// The parallax of the two far strips.
    void update(float seconds) override;

    /// The round's fighters walk in. A side without a fighter, or whose fighter cannot be made, is left empty.
    void initRound(const VPKRound& round);
    /// Acts a step out: the strike now, the impact 0.4 s (0.6 s for a skill) later, then its hits 0.2 s apart.
    void initStep(const VPKStep& step);
    void runStep(const VPKStep& step);
    void runHurt(const VPKStep& step);
    /// The skill's effect on the right or the left fighter.
    void hitRightCallback(const Row& skill);
    void hitLeftCallback(const Row& skill);
    /// After a knock-back of the right (left) fighter: the other walks up to it and the camera follows.
    void FightLeftOver();
    void FightRightOver();

    void keyBackClicked() override;

    PKNpcSprite* getLeft() const { return left_; }
    PKNpcSprite* getRight() const { return right_; }
    engine::Node* getMountLayer() const { return mounts_; }
    engine::Node* getEffectLayer() const { return effects_; }

private:
    void addSkillEffect(const Row& skill, PKNpcSprite* on, bool mirrored);
    /// A short-lived flash that swells sixfold and fades.
    void addFlash(const std::string& frame, engine::Point at);
    void showHitWord(int kind, bool onLeft);
    void showHitNumber(int value, bool onLeft, bool leftActs);
    void knockBack(const VPKStep& step);
    float leftX() const;
    float rightX() const;

    engine::Sprite* bg_ = nullptr;
    engine::Sprite* md_ = nullptr;
    engine::Sprite* ft_ = nullptr;
    engine::Node* fighters_ = nullptr;
    engine::Node* mounts_ = nullptr;
    engine::Node* effects_ = nullptr;
    PKNpcSprite* left_ = nullptr;
    PKNpcSprite* right_ = nullptr;
    PKUILayer* display_ = nullptr;
    int leftHp_ = 0;
    int rightHp_ = 0;
    int leftMaxHp_ = 0;
    int rightMaxHp_ = 0;
    int hitIndex_ = 0;
};

}  // namespace rpg
