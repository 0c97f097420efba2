/*
 * Loads the burst's animation, makes sure its first frame is there too, then gives `parent` a
 * sprite that plays the burst once and removes itself.
 */
#include "ui/Fireworks.h"

#include "core/DataManager.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/Sprite.h"
#include "ui/AnimatePacker.h"

namespace rpg {

namespace {

constexpr const char* kDescription = "ui/fire_work_eff.xml";
constexpr const char* kAnimation = "fire_work_eff";
constexpr const char* kFirstFrame = "fireworks (1).png";
/// Over everything the screen has drawn, under the dialogs and the tutorial.
constexpr int kFireworksZ = 40;

}  // namespace

engine::Sprite* playFireworks(engine::Node& parent, engine::Point at) {
    auto& packer = animatePacker();
    packer.loadAnimations(dataManager().findResPath(kDescription));
    auto burst = packer.getAnimate(kAnimation);
    // Both are checked before a sprite exists, so a failure leaves `parent` untouched.
    if (!burst || !engine::SpriteFrameCache::instance().spriteFrameByName(kFirstFrame)) return nullptr;
    auto sprite = engine::Sprite::createWithFrameName(kFirstFrame);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint({0.5F, 0.5F});
    sprite->setPosition(at);
    sprite->runAction(engine::Sequence::create(std::move(burst), engine::RemoveSelf::create()));
    // Taken before the move empties `sprite`. The pointer does not own the node, so it must not be
    // used once the burst has ended and `RemoveSelf` has run.
    engine::Sprite* shown = sprite.get();
    parent.addChild(std::move(sprite), kFireworksZ);
    return shown;
}

}  // namespace rpg
