/*
 * Moves one fighter through timed stances. Walks and stance timers run as actions on the fighter
 * itself, while the picture animation runs on its child body, so the two are stopped separately. A
 * new walk or reaction clears what is still queued on the fighter, so that just the latest timer
 * reaches `finishCallback`, which picks the next stance.
 */
#include "battle/PKNpcSprite.h"

#include <cmath>

#include "battle/FighterBody.h"
#include "core/DataManager.h"
#include "engine/actions/Actions.h"
#include "ui/AnimatePacker.h"

namespace rpg {

namespace {

constexpr engine::Point kShadowCentre{-100, -30};
constexpr engine::Point kBodyCorner{-205, -18};
constexpr int kShadowZ = 0;
constexpr int kBodyZ = 1;
constexpr float kAttackSeconds = 1.0F;
constexpr float kHurtSeconds = 0.4F;

}  // namespace

engine::Ref<PKNpcSprite> PKNpcSprite::create() {
    return engine::makeNode<PKNpcSprite>();
}

bool PKNpcSprite::init() {
    auto shadow = engine::Sprite::createWithFrameName("npc_shadow.png");
    if (!shadow) return false;
    shadow->setAnchorPoint({0.5F, 0.5F});
    shadow->setPosition(kShadowCentre);
    addChild(std::move(shadow), kShadowZ);
    dying_ = false;
    dead_ = false;
    return true;
}

bool PKNpcSprite::setNpc(std::string_view model) {
    model_ = std::string(model);
    if (body_ != nullptr) {
        removeChild(body_);
        // Cleared before the new picture is tried, so that a failure leaves null and not a pointer
        // to the removed body.
        body_ = nullptr;
    }
    animatePacker().loadAnimations(dataManager().findResPath("npc/animation/" + model_ + ".xml"));
    auto body = engine::Sprite::createWithFrameName(model_ + "p (1).png");
    if (!body) return false;
    body->setAnchorPoint({0, 0});
    body->setPosition(kBodyCorner);
    body_ = body.get();
    addChild(std::move(body), kBodyZ);
    play("run", true);
    return true;
}

void PKNpcSprite::play(std::string_view suffix, bool forever) {
    playFighterAnimation(body_, model_, std::string(suffix), forever);
}

void PKNpcSprite::stopBody() {
    if (body_ != nullptr) body_->stopAllActions();
}

float PKNpcSprite::runTo(engine::Point target, float speedFactor) {
    if (dead_) return 0;
    const float dx = getPositionX() - target.x;
    const float dy = std::abs(getPositionY() - target.y);
    stopBody();
    play("run", true);
    stopAllActions();
    // A path of 240 units at factor 0.8 takes 240 * 0.8 / 300 = 0.64 s; a larger factor means a
    // slower walk.
    const float seconds = std::sqrt(dx * dx + dy * dy) * speedFactor / kWalkSpeed;
    runAction(engine::Sequence::create(engine::MoveTo::create(seconds, target),
                                       engine::CallFunc::create([this] { finishCallback(); })));
    return seconds;
}

void PKNpcSprite::reactThen(std::string_view suffix, float seconds) {
    stopBody();
    if (dead_) return;
    play(suffix, false);
    // Drops the older stance timer too; left running, it would cut this animation short.
    stopAllActions();
    runAction(engine::Sequence::create(engine::Delay::create(seconds),
                                       engine::CallFunc::create([this] { finishCallback(); })));
}

void PKNpcSprite::doAttack(int skillId) {
    reactThen(skillId < 1 ? "attack" : "skill", kAttackSeconds);
}

void PKNpcSprite::doHurt() {
    reactThen("hurt", kHurtSeconds);
}

void PKNpcSprite::doDie() {
    // Sets a mark and no more: a hurt under way plays out, and the callback at its end turns the
    // mark into death.
    dying_ = true;
}

void PKNpcSprite::finishCallback() {
    stopBody();
    if (dying_) {
        play("die", true);
        dead_ = true;
        return;
    }
    play("pk", true);
}

}  // namespace rpg
