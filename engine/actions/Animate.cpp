/*
 * Plays a frame animation by turning progress into a frame index, and keeps animations in a cache
 * under their names. A run begins in start, which finds the sprite and notes the frame it shows;
 * update then swaps frames, and stop may put the noted one back. Actions and the cache share
 * animations through shared pointers, so removing or replacing a cached one leaves a running
 * action unharmed.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/widgets/Sprite.h"

namespace engine {

namespace {

float lengthOf(const std::shared_ptr<const Animation>& animation) {
    return animation ? animation->duration() : 0;
}

}  // namespace

Ref<Animate> Animate::create(std::shared_ptr<const Animation> animation) {
    return std::make_shared<Animate>(std::move(animation));
}

Animate::Animate(std::shared_ptr<const Animation> animation)
    : IntervalAction(lengthOf(animation)), animation_(std::move(animation)) {}

void Animate::start(Node* target) {
    IntervalAction::start(target);
    // A non-null sprite_ also means the animation exists and has frames, so update needs no null
    // check and count - 1 cannot wrap.
    sprite_ = animation_ && !animation_->frames.empty() ? dynamic_cast<Sprite*>(target) : nullptr;
    original_ = sprite_ ? sprite_->getDisplayFrame() : nullptr;
    shown_ = animation_ ? animation_->frames.size() : 0;  // none shown yet
}

void Animate::update(float progress) {
    if (!sprite_ || !target_) return;
    const std::size_t count = animation_->frames.size();
    // With 4 frames, progress 0.5 gives index 2; progress 1 gives 4, which is cut to the last
    // index, 3.
    const auto index = std::min(count - 1, static_cast<std::size_t>(std::floor(progress * static_cast<float>(count))));
    if (index == shown_) return;
    shown_ = index;
    if (animation_->frames[index]) sprite_->setDisplayFrame(animation_->frames[index]);
}

void Animate::stop() {
    if (sprite_ && target_ && animation_->restoreOriginalFrame && original_) sprite_->setDisplayFrame(original_);
    sprite_ = nullptr;
    original_.reset();
    IntervalAction::stop();
}

AnimationCache& AnimationCache::instance() {
    static AnimationCache* const cache = new AnimationCache;  // never destroyed: actions may outlive main
    return *cache;
}

void AnimationCache::addAnimation(std::shared_ptr<const Animation> animation, std::string name) {
    if (!animation) return;
    // An animation already held under this name is replaced.
    animations_.insert_or_assign(std::move(name), std::move(animation));
}

std::shared_ptr<const Animation> AnimationCache::animationByName(std::string_view name) const {
    const auto found = animations_.find(name);
    if (found != animations_.end()) return found->second;
    logMissing("animation", name);
    return nullptr;
}

bool AnimationCache::contains(std::string_view name) const {
    return animations_.find(name) != animations_.end();
}

void AnimationCache::removeAnimationByName(std::string_view name) {
    const auto found = animations_.find(name);
    if (found != animations_.end()) animations_.erase(found);
}

void AnimationCache::clear() {
    animations_.clear();
}

}  // namespace engine
