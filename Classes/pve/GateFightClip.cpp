/*
 * Stacks three pictures of a hand and shows one of them. The method run repeats itself through a
 * delayed action on this layer, which stopClip cancels, and setSex has to come first because it
 * makes the pictures.
 */
#include "pve/GateFightClip.h"

#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "pve/GateRules.h"

namespace rpg {

namespace {

constexpr engine::Point kOwnPlace{357, 212};
constexpr engine::Point kRivalPlace{544, 228};

}  // namespace

engine::Ref<GateFightClip> GateFightClip::create() {
    return engine::makeNode<GateFightClip>();
}

void GateFightClip::setSex(bool own) {
    const std::string side = own ? "gu_" : "dong_";
    engine::Sprite** sprites[] = {&cloth_, &scissors_, &stone_};
    const char* names[] = {"bu.png", "jd.png", "st.png"};
    for (int i = 0; i < 3; ++i) {
        auto sprite = makePicture(side + names[i], {0, 0});
        *sprites[i] = sprite.get();
        // A picture that could not be made leaves its pointer null, which setClip allows for.
        if (sprite) addChild(std::move(sprite));
    }
    setPosition(own ? kOwnPlace : kRivalPlace);
}

void GateFightClip::setClip(int sign) {
    shown_ = isSign(sign) ? sign : static_cast<int>(Sign::Cloth);
    if (scissors_) scissors_->setVisible(shown_ == static_cast<int>(Sign::Scissors));
    if (stone_) stone_->setVisible(shown_ == static_cast<int>(Sign::Stone));
    if (cloth_) cloth_->setVisible(shown_ == static_cast<int>(Sign::Cloth));
}

void GateFightClip::stopClip(int sign) {
    // Must precede setClip, or the pending run would replace the final sign within 0.2 s.
    stopAllActions();
    setClip(sign);
}

void GateFightClip::run() {
    // Moves the drawn index 0 to 2 onto the sign codes 1 to 3.
    setClip(engine::Random::shared().index(3) + 1);
    runAction(engine::Sequence::create(engine::Delay::create(kFlicker), engine::CallFunc::create([this] { run(); })));
}

}  // namespace rpg
