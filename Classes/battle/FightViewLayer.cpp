/*
 * Acts out one duel step at a time on a scrolling arena whose own position serves as the camera.
 * initRound sets up the fighters and the hit points, initStep starts the strike, and after the
 * wind-up runStep shows the impact and hands over to runHurt, which calls itself again for each
 * further hit. That chain runs as actions on the layer, so both initStep and runStep stop the
 * layer's actions before they schedule the next link. The links keep a pointer to the step, so the
 * report must outlive them. The hit points kept here are the ones from before the blow until
 * knockBack replaces them.
 */
#include "battle/FightViewLayer.h"

#include <algorithm>

#include "battle/BattleMath.h"
#include "battle/PKNpcSprite.h"
#include "battle/PKUILayer.h"
#include "core/DataManager.h"
#include "core/VPKRound.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Random.h"
#include "engine/base/Strings.h"
#include "ui/AnimatePacker.h"
#include "ui/DialogViewLayer.h"

namespace rpg {

namespace {

// The three strips, each at 1.5 times its picture; the far ones drift against the camera.
struct Strip {
    const char* frame;
    engine::Point at;
    // The share of the camera's x that the strip moves the opposite way; 0 leaves it fixed to the
    // arena.
    float parallax;
};
// The start places fit the camera's resting x of -256: 0.42 * 256 is 107.52 and 0.22 * 256 is
// 56.32, so the first update hardly moves the strips.
constexpr Strip kFar{"bg.png", {108, 101}, 0.42F};
constexpr Strip kMiddle{"md.png", {56, 32}, 0.22F};
constexpr Strip kGround{"ft.png", {0, 0}, 0};
constexpr float kStripScale = 1.5F;

// Drawing order inside the arena.
constexpr int kWordZ = 0;
constexpr int kBackdropZ = 10;
constexpr int kMountZ = 10;
constexpr int kFighterZ = 11;
constexpr int kSkillEffectZ = 12;
constexpr int kFlashZ = 13;
constexpr int kEffectZ = 20;

// Mounts stand behind their sides; the right one faces left.
constexpr engine::Point kLeftMount{320, 140};
constexpr engine::Point kRightMount{1240, 140};

// A step: the strike, then the impact, then one hit every 0.2 s.
constexpr float kSkillWindUp = 0.6F;
constexpr float kAttackWindUp = 0.4F;
constexpr float kHitGap = 0.2F;
constexpr float kBackdropSeconds = 1.0F;
constexpr int kBackdropBlinks = 10;
constexpr float kFlashStartScale = 0.2F;
// A factor on the start scale, not a final size: 0.2 * 6 ends at 1.2.
constexpr float kFlashGrowth = 6;
constexpr float kFlashGrowSeconds = 0.2F;
constexpr float kFlashFadeSeconds = 0.1F;
constexpr float kSkillFlashY = 208;
constexpr float kHitFlashY = 198;
// Measured outwards from a fighter, away from the opponent.
constexpr float kFlashReach = 70;

// The skill's name flies up and away from the one who used it.
constexpr float kSkillNameSize = 50;
constexpr engine::Color3 kSkillNameColor{255, 90, 0};
constexpr float kSkillNameY = 160;
// Added to the user's place: a left fighter at x 768 sends the name from (768, 160) to (448, 240).
constexpr engine::Point kLeftNameFlight{-320, 80};
constexpr engine::Point kRightNameFlight{220, 80};
constexpr float kSkillNameFlightSeconds = 0.23F;
constexpr float kSkillNameStaySeconds = 0.7F;
constexpr engine::Point kSkillEffectAnchor{0.55F, 0};
constexpr float kSkillEffectY = -55;
constexpr float kSkillEffectScale = 2;

// Knock-backs stay inside the arena.
constexpr int kFarthestRight = 1500;
// The throw stops one further in, at 36.
constexpr int kNearestLeft = 35;
// The camera arrives this much later than the fighter who walks up.
constexpr float kCameraLag = 0.3F;

// Hit words and numbers above the fighters.
constexpr float kWordY = 280;
constexpr float kLeftWordReach = -70;
constexpr float kRightWordReach = 50;
constexpr float kJumpSeconds = 0.3F;
constexpr float kJumpHeight = 40;
constexpr int kJumps = 3;
constexpr float kWordStaySeconds = 0.3F;
constexpr float kWordFadeSeconds = 0.5F;
// The start height depends on who acts, not on who is hit, so a hit on the actor's own side uses
// the actor's height too.
constexpr float kNumberYLeftActs = 230;
constexpr float kNumberYRightActs = 250;
constexpr float kNumberTopY = 320;
constexpr float kNumberRiseSeconds = 0.25F;
constexpr float kNumberStaySeconds = 0.3F;
constexpr float kNumberFadeSeconds = 0.5F;

// Null for a kind without a word; showHitWord then shows nothing.
const char* hitWordFrame(int kind) {
    switch (kind) {
        case 1: return "cut_pk.png";
        case 2: return "miss_pk.png";
        case 3: return "short_pk.png";
        default: return nullptr;
    }
}

// Anchored in the middle, so that a flash swells evenly around its spot instead of growing out of
// a corner.
engine::Ref<engine::Sprite> centredPicture(const std::string& frame, engine::Point at) {
    auto sprite = engine::Sprite::createWithFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint({0.5F, 0.5F});
    sprite->setPosition(at);
    return sprite;
}

}  // namespace

engine::Ref<FightViewLayer> FightViewLayer::create() {
    return engine::makeNode<FightViewLayer>();
}

bool FightViewLayer::init() {
    setKeypadEnabled(true);
    // Pointers to the fields, so that one loop can make each strip and store it. The strips are
    // added from far to near, so the ground covers the others.
    engine::Sprite** strips[] = {&bg_, &md_, &ft_};
    const Strip* looks[] = {&kFar, &kMiddle, &kGround};
    for (int i = 0; i < 3; ++i) {
        auto strip = makePicture(looks[i]->frame, looks[i]->at);
        // Without one of its strips the arena is not made at all; mounts and effects, by contrast,
        // are simply left out when their picture is missing.
        if (!strip) return false;
        strip->setScale(kStripScale);
        *strips[i] = strip.get();
        addChild(std::move(strip));
    }
    auto mounts = engine::Layer::create();
    auto fighters = engine::Layer::create();
    auto effects = engine::Layer::create();
    mounts_ = mounts.get();
    fighters_ = fighters.get();
    effects_ = effects.get();
    addChild(std::move(mounts), kMountZ);
    addChild(std::move(fighters), kFighterZ);
    addChild(std::move(effects), kEffectZ);
    // Needed for update to run every frame; the far strips would otherwise stay put while the
    // camera moves.
    scheduleUpdate();
    return true;
}

void FightViewLayer::setMa(const std::string& left, const std::string& right) {
    const auto addMount = [this](const std::string& id, engine::Point at, bool mirrored) {
        if (engine::toInt(id) <= 0) return;
        // Loaded before the standing animation is asked for by name. A mount without that
        // animation still appears, as a still picture.
        animatePacker().loadAnimations(dataManager().findResPath("ma/" + id + ".xml"));
        auto mount = makePicture(id + "s (1).png", at);
        if (!mount) return;
        if (mirrored) mount->setScaleX(-1);
        if (auto stand = animatePacker().getAnimate(id + "stand")) {
            mount->runAction(engine::RepeatForever::create(std::move(stand)));
        }
        mounts_->addChild(std::move(mount));
    };
    addMount(left, kLeftMount, false);
    addMount(right, kRightMount, true);
}

// Reads the camera's place instead of adding up movement, so it can be called at any time and
// gives the same result. At camera x -512 the middle strip stands at 112.64 and the far one at
// 215.04.
void FightViewLayer::update(float /*seconds*/) {
    const float camera = getPositionX();
    md_->setPosition(-kMiddle.parallax * camera, md_->getPositionY());
    bg_->setPosition(-kFar.parallax * camera, bg_->getPositionY());
}

// An empty side counts as standing at the meeting point, so flashes, words and the camera still
// have a place to go.
float FightViewLayer::leftX() const {
    return left_ != nullptr ? left_->getPositionX() : kMeetingPoint.x;
}

float FightViewLayer::rightX() const {
    return right_ != nullptr ? right_->getPositionX() : kMeetingPoint.x;
}

void FightViewLayer::initRound(const VPKRound& round) {
    fighters_->removeAllChildren();
    // The sprites went with the children just removed, so the pointers must be cleared before
    // anything reads them, and a side that stays empty must read as null.
    left_ = nullptr;
    right_ = nullptr;
    setPosition(kRestingPlace.x, getPositionY());
    // Puts the far strips right at once, without waiting for the next frame.
    update(0);

    // The full hit points scale the knock-back and the current ones are compared with each step's
    // result. A missing side counts as 0.
    leftMaxHp_ = round.left ? round.left->getAllHp() : 0;
    rightMaxHp_ = round.right ? round.right->getAllHp() : 0;
    leftHp_ = round.left ? round.left->getHp() : 0;
    rightHp_ = round.right ? round.right->getHp() : 0;

    const auto enter = [this](const VUser* fighter, engine::Point start, bool mirrored) -> PKNpcSprite* {
        if (fighter == nullptr) return nullptr;
        auto sprite = PKNpcSprite::create();
        if (!sprite) return nullptr;
        sprite->setNpc(fighter->getIcon());
        // Clears whatever setNpc may have set running, before the walk-in starts.
        sprite->stopAllActions();
        sprite->setPosition(start);
        if (mirrored) sprite->setScaleX(-1);
        // The layer takes over the reference; the plain pointer stays valid until the next
        // initRound removes the children.
        PKNpcSprite* placed = sprite.get();
        fighters_->addChild(std::move(sprite));
        return placed;
    };
    left_ = enter(round.left.get(), kLeftStart, false);
    right_ = enter(round.right.get(), kRightStart, true);
    // Both start 268 from the meeting point, so they cover the same distance.
    if (left_ != nullptr) left_->runTo(kMeetingPoint, PKNpcSprite::kWalkInFactor);
    if (right_ != nullptr) right_->runTo(kMeetingPoint, PKNpcSprite::kWalkInFactor);
}

// Lives 0.3 s, 0.2 s growing and 0.1 s fading, and then removes itself.
void FightViewLayer::addFlash(const std::string& frame, engine::Point at) {
    auto flash = centredPicture(frame, at);
    if (!flash) return;
    flash->setScale(kFlashStartScale);
    flash->runAction(engine::Sequence::create(engine::ScaleBy::create(kFlashGrowSeconds, kFlashGrowth),
                                              engine::FadeOut::create(kFlashFadeSeconds),
                                              engine::RemoveSelf::create()));
    addChild(std::move(flash), kFlashZ);
}

void FightViewLayer::initStep(const VPKStep& step) {
    // True means the left fighter acts; every side below is derived from this.
    const bool leftActs = step.getOrder();
    PKNpcSprite* actor = leftActs ? left_ : right_;
    float windUp = kAttackWindUp;
    // Only a number above 0 is a skill. With 0 the step is a plain blow, whose flash waits for the
    // impact in runStep.
    if (step.getSkill() > 0) {
        windUp = kSkillWindUp;
        if (auto backdrop = engine::Sprite::createWithFile(dataManager().findResPath("ui/black_bg.jpg"))) {
            backdrop->setAnchorPoint({0, 0});
            backdrop->setScaleX(2);
            backdrop->runAction(engine::Sequence::create(engine::Blink::create(kBackdropSeconds, kBackdropBlinks),
                                                         engine::RemoveSelf::create()));
            addChild(std::move(backdrop), kBackdropZ);
        }
        // Lights up behind the one who uses the skill, while the flash of a plain blow appears
        // behind the one struck.
        addFlash("effct_skill.png", {leftActs ? leftX() - kFlashReach : rightX() + kFlashReach, kSkillFlashY});
    }
    if (actor != nullptr) actor->doAttack(step.getSkill());

    // Ends what the step before left on the layer, such as hits still due or a camera move. It
    // must come before the new sequence, which it would otherwise cancel.
    stopAllActions();
    // The step is not copied, so it has to stay alive until its last hit has been shown.
    const VPKStep* playing = &step;
    runAction(engine::Sequence::create(engine::Delay::create(windUp),
                                       engine::CallFunc::create([this, playing] { runStep(*playing); })));
}

void FightViewLayer::runStep(const VPKStep& step) {
    const bool leftActs = step.getOrder();
    if (step.getSkill() == 0) {
        addFlash("PK_EFF_hurtnormal.png", {leftActs ? rightX() + kFlashReach : leftX() - kFlashReach, kHitFlashY});
    } else if (step.getSkill() > 0) {
        // Takes away a name still on show from an earlier skill. The skill's effect picture is a
        // child of the layer itself and is not touched here.
        effects_->removeAllChildren();
        // A skill the table lacks shows neither its buff, nor its effect, nor its name.
        const Row skill = dataManager().getConfig(Table::Skill, step.getSkill());
        if (skill) {
            const int buff = skill.integer("buff");
            if (buff > 0 && display_ != nullptr) display_->addBuff(skill.text("buff"), leftActs);
            // Runs before knockBack, so the effect appears where the struck fighter stood when the
            // blow landed.
            if (leftActs) {
                hitRightCallback(skill);
            } else {
                hitLeftCallback(skill);
            }
            const std::string name = skill.text("name");
            if (!name.empty()) {
                const float from = leftActs ? leftX() : rightX();
                const engine::Point flight = leftActs ? kLeftNameFlight : kRightNameFlight;
                if (auto label = makeLabel(name, kSkillNameSize, {from, kSkillNameY}, kSkillNameColor)) {
                    label->runAction(engine::Sequence::create(
                        engine::MoveTo::create(kSkillNameFlightSeconds, {from + flight.x, kSkillNameY + flight.y}),
                        engine::Delay::create(kSkillNameStaySeconds), engine::RemoveSelf::create()));
                    effects_->addChild(std::move(label));
                }
            }
        }
    }

    // Must come before the two checks below: it stores the hit points after the step, and these
    // decide who falls. Both sides are checked, since the actor's own hit points may have changed
    // as well.
    knockBack(step);
    if (display_ != nullptr) display_->initGas(step.getFromGas(), step.getToGas());
    if (left_ != nullptr && leftHp_ < 1) left_->doDie();
    if (right_ != nullptr && rightHp_ < 1) right_->doDie();

    hitIndex_ = 0;
    // The throw started by knockBack runs on the fighter, not on the layer, so it goes on, and its
    // camera move is started only when it ends.
    stopAllActions();
    const VPKStep* playing = &step;
    runAction(engine::Sequence::create(engine::Delay::create(kHitGap),
                                       engine::CallFunc::create([this, playing] { runHurt(*playing); })));
}

// The "from" values belong to the actor and the "to" values to the one struck. Only the struck
// fighter is thrown, and only when the step leaves it with less than it had; the stored hit points
// are replaced in either case.
void FightViewLayer::knockBack(const VPKStep& step) {
    if (step.getOrder()) {
        if (step.getToHp() < rightHp_ && right_ != nullptr) {
            // Taken from the stored value, which is still the one from before the blow. The time
            // below is the distance divided by a fixed span, so every throw has the same speed.
            const int distance = fight::knockBack(rightHp_, step.getToHp(), rightMaxHp_);
            // A walk still under way would pull against the throw.
            right_->stopAllActions();
            // Held to the arena before it becomes whole, so that a blow far beyond the full hit points cannot
            // overflow it.
            const int target =
                static_cast<int>(std::min(rightX() + static_cast<float>(distance), static_cast<float>(kFarthestRight)));
            right_->runAction(
                engine::Sequence::create(engine::MoveTo::create(static_cast<float>(distance) / fight::kKnockBackSpan,
                                                                {static_cast<float>(target), kMeetingPoint.y}),
                                         engine::CallFunc::create([this] { FightLeftOver(); })));
        }
        leftHp_ = step.getFromHp();
        rightHp_ = step.getToHp();
        return;
    }
    if (step.getToHp() < leftHp_ && left_ != nullptr) {
        const int distance = fight::knockBack(leftHp_, step.getToHp(), leftMaxHp_);
        left_->stopAllActions();
        // The limit is applied before the value becomes whole: from x 100, a throw of 80 reaches
        // 20 and is held at 36.
        const float reached = leftX() - static_cast<float>(distance);
        const int target =
            reached < static_cast<float>(kNearestLeft + 1) ? kNearestLeft + 1 : static_cast<int>(reached);
        left_->runAction(
            engine::Sequence::create(engine::MoveTo::create(static_cast<float>(distance) / fight::kKnockBackSpan,
                                                            {static_cast<float>(target), kMeetingPoint.y}),
                                     engine::CallFunc::create([this] { FightRightOver(); })));
    }
    leftHp_ = step.getToHp();
    rightHp_ = step.getFromHp();
}

void FightViewLayer::hitRightCallback(const Row& skill) {
    addSkillEffect(skill, right_, false);
}

void FightViewLayer::hitLeftCallback(const Row& skill) {
    addSkillEffect(skill, left_, true);
}

// Stays where it was placed and does not follow a thrown fighter. A negative x scale mirrors it
// for the left side and keeps its size of 2.
void FightViewLayer::addSkillEffect(const Row& skill, PKNpcSprite* on, bool mirrored) {
    const std::string effect = skill.text("texiao");
    if (on == nullptr || effect.empty()) return;
    auto sprite = engine::Sprite::createWithFrameName("st" + effect + " (1).png");
    if (!sprite) return;
    sprite->setAnchorPoint(kSkillEffectAnchor);
    sprite->setPosition(on->getPositionX(), kSkillEffectY);
    sprite->setScaleX(mirrored ? -kSkillEffectScale : kSkillEffectScale);
    sprite->setScaleY(kSkillEffectScale);
    sprite->runAction(
        engine::Sequence::create(animatePacker().getAnimate(effect + "run"), engine::RemoveSelf::create()));
    addChild(std::move(sprite), kSkillEffectZ);
}

// Shows the hit at hitIndex_, moves the index on and schedules itself while the next slot is
// filled. A gap ends the chain, except that an empty first slot is passed over when the second is
// filled.
void FightViewLayer::runHurt(const VPKStep& step) {
    const PKHit& hit = step.hits[static_cast<std::size_t>(hitIndex_)];
    if (hit.present) {
        const bool leftActs = step.getOrder();
        // The side flag says the hit lands on the acting fighter's own side.
        const bool onLeft = leftActs == hit.flag;
        if (hit.b > 0) showHitWord(hit.b, onLeft);
        // A hit may carry a word, a number or both; 0 shows no number and tells the display
        // nothing.
        if (hit.c != 0) showHitNumber(hit.c, onLeft, leftActs);
    }
    ++hitIndex_;
    // Checked before the next slot is read, since the index may now be one past the end.
    if (static_cast<std::size_t>(hitIndex_) >= VPKStep::kMaxHits) return;
    if (!step.hits[static_cast<std::size_t>(hitIndex_)].present) return;
    const VPKStep* playing = &step;
    runAction(engine::Sequence::create(engine::Delay::create(kHitGap),
                                       engine::CallFunc::create([this, playing] { runHurt(*playing); })));
}

void FightViewLayer::showHitWord(int kind, bool onLeft) {
    const char* frame = hitWordFrame(kind);
    if (frame == nullptr) return;
    auto picture = makePicture(frame, {0, 0});
    if (!picture) return;
    if (kind == 1) {
        // Shakes the whole arena: three jumps of 40 within 0.3 s and no shift, so the layer ends
        // where it began.
        runAction(engine::JumpBy::create(kJumpSeconds, {0, 0}, kJumpHeight, kJumps));
    }
    auto word = engine::Layer::create();
    word->addChild(std::move(picture));
    word->setPosition(onLeft ? leftX() + kLeftWordReach : rightX() + kRightWordReach, kWordY);
    word->runAction(engine::Sequence::create(engine::Delay::create(kWordStaySeconds),
                                             engine::FadeOut::create(kWordFadeSeconds), engine::RemoveSelf::create()));
    addChild(std::move(word), kWordZ);
}

void FightViewLayer::showHitNumber(int value, bool onLeft, bool leftActs) {
    const fight::HitDigits digits = fight::hitDigits(value);
    auto number = engine::Layer::create();
    for (const auto& piece : digits.pieces) {
        if (auto picture = makePicture(piece.frame, {piece.x, 0})) number->addChild(std::move(picture));
    }
    // Halved as a whole number, so 45 gives 22. It shifts the digits to the right of a left
    // fighter and to the left of a right one.
    const float half = static_cast<float>(static_cast<int>(digits.next) / 2);
    const float x = onLeft ? leftX() + half : rightX() - half;
    number->setPosition(x, leftActs ? kNumberYLeftActs : kNumberYRightActs);
    // On show for 1.05 s: 0.25 rising, 0.3 still and 0.5 fading.
    number->runAction(engine::Sequence::create(
        engine::MoveTo::create(kNumberRiseSeconds, {x, kNumberTopY}), engine::Delay::create(kNumberStaySeconds),
        engine::FadeOut::create(kNumberFadeSeconds), engine::RemoveSelf::create()));
    addChild(std::move(number), kWordZ);

    // The display, the fighter and the sound react at the moment the number appears, so the hit
    // reads as one event.
    if (display_ != nullptr) display_->initHurt(onLeft, value);
    if (PKNpcSprite* hurt = onLeft ? left_ : right_) hurt->doHurt();
    engine::Audio::instance().playEffect(fight::hitSound(engine::Random::shared()));
}

void FightViewLayer::FightLeftOver() {
    // Called once the throw has ended, so rightX is the landing place. The walk's length in
    // seconds sets the camera's pace; with no one to walk, the camera takes just the 0.3 s lag.
    const float walk = left_ != nullptr ? left_->runTo({rightX(), kMeetingPoint.y}, PKNpcSprite::kCloseInFactor) : 0;
    runAction(engine::MoveTo::create(walk + kCameraLag, {fight::cameraFor(rightX()), kRestingPlace.y}));
}

void FightViewLayer::FightRightOver() {
    const float walk = right_ != nullptr ? right_->runTo({leftX(), kMeetingPoint.y}, PKNpcSprite::kCloseInFactor) : 0;
    runAction(engine::MoveTo::create(walk + kCameraLag, {fight::cameraFor(leftX()), kRestingPlace.y}));
}

void FightViewLayer::keyBackClicked() {
    DialogViewLayer::showQuit();
}

}  // namespace rpg
