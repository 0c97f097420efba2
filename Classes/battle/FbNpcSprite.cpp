/*
 * Plays one dungeon fighter's side of an exchange as a chain of delayed beats run as actions on
 * the fighter itself. `setNpc` builds the figure, `setHp` gives the figures of the exchange, and
 * `runAnimation` starts the chain, after which `createAttack` and `createHurt` schedule each other
 * until the hit points or the blow count run out. Starting an animation clears the fighter's
 * pending actions, so the next beat must be scheduled after it. Bar and digits run their own
 * actions and are not cut short by this.
 */
#include "battle/FbNpcSprite.h"

#include <cmath>

#include "battle/BattleMath.h"
#include "battle/FighterBody.h"
#include "battle/FubenRules.h"
#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/widgets/ProgressBar.h"
#include "ui/AnimatePacker.h"

namespace rpg {

namespace {

constexpr const char* kShadow = "npc_shadow.png";
constexpr engine::Point kShadowAt{0, -30};
constexpr float kShadowScale = 0.6F;
constexpr const char* kBarFrame = "fb_blood_bg.jpg";
constexpr engine::Point kBarFrameAt{0, 76};
constexpr const char* kBar = "fb_blood_bar.jpg";
constexpr engine::Point kBarCentre{0, 81};
constexpr float kBarFillSeconds = 0.1F;
constexpr float kBarMoveSeconds = 0.5F;

constexpr int kBodyZ = 1;
constexpr float kBodyScale = 0.6F;
constexpr engine::Point kBodyLookingRight{5, -20};
constexpr engine::Point kBodyLookingLeft{-40, -20};

constexpr float kLabelSize = 16;
constexpr engine::Point kLevelAt{0, 101};
constexpr engine::Point kNameAt{0, 85};

constexpr float kAttackSeconds = 1.0F;
constexpr float kHurtSeconds = 0.4F;

// The damage digits: laid right to left in a screen-sized layer at half scale, which rises and fades.
constexpr engine::Point kDigitsAt{-240, -100};
constexpr float kDigitsScale = 0.5F;
constexpr float kDigitsRiseTo = -50;
constexpr float kDigitsRiseSeconds = 0.25F;
constexpr float kDigitsHoldSeconds = 0.3F;
constexpr float kDigitsFadeSeconds = 0.5F;
constexpr const char* kMinus = "IC_NUM_jian.png";

}  // namespace

engine::Ref<FbNpcSprite> FbNpcSprite::create() {
    return engine::makeNode<FbNpcSprite>();
}

bool FbNpcSprite::init() {
    auto shadow = engine::Sprite::createWithFrameName(kShadow);
    auto frame = engine::Sprite::createWithFrameName(kBarFrame);
    if (!shadow || !frame) return false;
    shadow->setAnchorPoint({0.5F, 0});
    shadow->setPosition(kShadowAt);
    shadow->setScale(kShadowScale);
    addChild(std::move(shadow), 0);
    frame->setAnchorPoint({0.5F, 0});
    frame->setPosition(kBarFrameAt);
    addChild(std::move(frame), 0);

    // A bar the sheet lacks is left out; the fighter still fights.
    if (auto bar = engine::ProgressBar::createWithFrameName(kBar)) {
        bar->setType(engine::ProgressType::Bar);
        bar->setMidpoint({0, 0.5F});
        bar->setBarChangeRate({1, 0});
        bar->setPosition(kBarCentre);
        bar->runAction(engine::ProgressTo::create(kBarFillSeconds, kFullBar));
        // A plain pointer taken before the move; the node tree owns the bar. It stays null without
        // a picture, which `moveBar` checks.
        bar_ = bar.get();
        addChild(std::move(bar), 0);
    }
    return true;
}

std::optional<FbNpc> FbNpc::read(const JsonReader& value) {
    // The four reads run in order and the reader remembers a failure, so one `ok()` after them
    // covers them all.
    FbNpc npc{value.requiredText("id"), value.requiredText("mid"), value.requiredText("level"),
              value.requiredText("name")};
    if (!value.ok()) return std::nullopt;
    return npc;
}

void FbNpcSprite::setNpc(const FbNpc& npc) {
    id_ = npc.id;
    mid_ = npc.mid;
    // Loaded before the body is made, because the body's first picture is looked up by frame name.
    animatePacker().loadAnimations(dataManager().findResPath("npc/animation/" + mid_ + ".xml"));
    if (auto body = engine::Sprite::createWithFrameName(mid_ + "p (1).png")) {
        body->setAnchorPoint({0.5F, 0});
        body_ = body.get();
        addChild(std::move(body), kBodyZ);
        play("pk", true);
    }
    for (auto [text, at] : {std::pair{"Lv" + npc.level, kLevelAt}, std::pair{npc.name, kNameAt}}) {
        if (auto label = makeLabel(text, kLabelSize, at)) {
            label->setAnchorPoint({0.5F, 0});
            addChild(std::move(label), kBodyZ);
        }
    }
    // Applies a side chosen before the body existed, when `turn` had nothing to mirror.
    face(left_);
}

void FbNpcSprite::face(bool left) {
    left_ = left;
    turn(left);
}

// Changes only how the body looks and leaves `left_` alone, so a walk can face either way without
// losing the fighter's team. Each direction has its own x offset, 5 or -40, to go with the
// mirrored picture.
void FbNpcSprite::turn(bool lookRight) {
    if (body_ == nullptr) return;
    body_->setScaleX(lookRight ? kBodyScale : -kBodyScale);
    body_->setScaleY(kBodyScale);
    body_->setPosition(lookRight ? kBodyLookingRight : kBodyLookingLeft);
}

// Only stores the figures; the bar moves when `runAnimation` starts. Call it first, since the
// share per blow is worked out there.
void FbNpcSprite::setHp(int now, int full, int end) {
    hpNow_ = now;
    hpMax_ = full;
    hpEnd_ = end;
}

void FbNpcSprite::play(const std::string& suffix, bool forever) {
    playFighterAnimation(body_, mid_, suffix, forever);
}

void FbNpcSprite::stopBody() {
    if (body_ != nullptr) body_->stopAllActions();
}

// The delay lives on the fighter, so `stopAllActions` cancels a beat that has not come yet.
void FbNpcSprite::after(float seconds, void (FbNpcSprite::*beat)()) {
    runAction(engine::Sequence::create(engine::Delay::create(seconds),
                                       engine::CallFunc::create([this, beat] { (this->*beat)(); })));
}

void FbNpcSprite::moveBar() {
    if (bar_ == nullptr) return;
    // Ends a fill still in progress, so that two never pull the bar to different values.
    bar_->stopAllActions();
    bar_->runAction(engine::ProgressTo::create(kBarMoveSeconds, fight::barPercent(hpNow_, hpMax_, kFullBar)));
}

void FbNpcSprite::runTo(engine::Point target, float speedFactor) {
    const float dx = getPositionX() - target.x;
    const float dy = getPositionY() - target.y;
    // The body looks where it walks; the fighter's own side comes back with the stance.
    turn(dx < 0);
    stopBody();
    play("run", true);
    stopAllActions();
    // From (100, 0) to (400, 400) is 500 units, about 1.67 seconds at factor 1.
    const float seconds = std::sqrt(dx * dx + dy * dy) * speedFactor / kWalkSpeed;
    runAction(engine::Sequence::create(engine::MoveTo::create(seconds, target),
                                       engine::CallFunc::create([this] { finishCallback(); })));
}

void FbNpcSprite::runAnimation(int blows) {
    if (blows < 1) blows = 1;
    moveBar();
    // One more than the blows, as a ceiling for exchanges whose share is too small for the hit
    // points to mark the end.
    blowsLeft_ = blows + 1;
    damagePerHit_ = fuben::damagePerHit(hpNow_, hpEnd_, blows);
    // The left team opens with an attack at 1.7 s and the right team with a hurt at 2.0 s, so a
    // blow lands 0.3 s after it is thrown. The answering attack at 2.6 s meets the left's hurt at
    // 2.9 s in the same way.
    if (left_) {
        after(kFirstAttack, &FbNpcSprite::createAttack);
    } else {
        after(kFirstHurt, &FbNpcSprite::createHurt);
    }
}

void FbNpcSprite::createAttack() {
    // Normally the exchange lasts while hit points are above their end value. With a share of 1 or
    // less that test may fail at once or hold for too long, so `blowsLeft_` decides: for 2 blows,
    // three attack beats lead on to a hurt and the fourth ends it.
    if ((hpNow_ > hpEnd_ || damagePerHit_ <= 1) && blowsLeft_ > 0) {
        --blowsLeft_;
        doAttack(0);
        // Must follow `doAttack`, which clears the fighter's actions. The stance comes back at 1.0
        // s and the hurt at 1.2 s, so the two do not collide.
        after(kHurtAfterAttack, &FbNpcSprite::createHurt);
        return;
    }
    // The exchange is over for this fighter: a last blow, or off the field.
    stopAllActions();
    if (hpEnd_ > 0) {
        // Nothing is scheduled after this blow except the return to the stance, which ends the
        // chain.
        doAttack(0);
    } else {
        removeFromParent(true);
    }
}

void FbNpcSprite::createHurt() {
    // Lowered before `moveBar`, which reads `hpNow_` for its target.
    hpNow_ = fuben::afterHurt(hpNow_, damagePerHit_);
    moveBar();
    doHurt();
    // Scheduled after `doHurt` for the same reason as in `createAttack`; the stance returns at 0.4
    // s, ahead of the attack at 0.6 s.
    after(kAttackAfterHurt, &FbNpcSprite::createAttack);
}

void FbNpcSprite::doAttack(int /*skillId*/) {
    stopBody();
    play("attack", false);
    stopAllActions();
    after(kAttackSeconds, &FbNpcSprite::finishCallback);
}

void FbNpcSprite::doHurt() {
    stopBody();
    play("hurt", false);
    stopAllActions();
    after(kHurtSeconds, &FbNpcSprite::finishCallback);
    showDamage();
}

void FbNpcSprite::showDamage() {
    auto digits = engine::Layer::create();
    if (damagePerHit_ != 0) {
        const int shown = fuben::shownDamage(damagePerHit_, engine::Random::shared());
        // A gain shows no figure, only the sign.
        fight::HitDigits pieces = fight::hitDigits(shown > 0 ? shown : 0);
        if (shown <= 0) pieces.pieces.push_back({kMinus, 0});
        for (const auto& [frame, x] : pieces.pieces) {
            if (auto piece = makePicture(frame, {x, 0})) digits->addChild(std::move(piece));
        }
    }
    digits->setScale(kDigitsScale);
    digits->setPosition(kDigitsAt);
    // Kept because `digits` is empty once moved into the tree, and the actions are started after
    // that.
    engine::Layer* layer = digits.get();
    addChild(std::move(digits), kBodyZ);
    // Runs on the layer, so the fighter's next `stopAllActions` leaves it alone. It lasts 0.25 +
    // 0.3 + 0.5 = 1.05 s, less than the 1.8 s between hurts, and then removes itself.
    layer->runAction(engine::Sequence::create(engine::MoveTo::create(kDigitsRiseSeconds, {kDigitsAt.x, kDigitsRiseTo}),
                                              engine::Delay::create(kDigitsHoldSeconds),
                                              engine::FadeOut::create(kDigitsFadeSeconds),
                                              engine::CallFunc::create([](engine::Node* node) {
                                                  node->stopAllActions();
                                                  node->removeAllChildren(true);
                                                  node->removeFromParent(true);
                                              })));
}

void FbNpcSprite::finishCallback() {
    stopBody();
    // Undoes the direction that `runTo` gave the body.
    face(left_);
    play("pk", true);
}

}  // namespace rpg
