#pragma once

// Frame animations: a list of sprite frames shown in turn, and the cache that keeps them by name.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Strings.h"

namespace engine {

struct SpriteFrame;
class Sprite;

/// Frames and the time each one shows.
struct Animation {
    std::vector<std::shared_ptr<const SpriteFrame>> frames;
    /// Seconds per frame.
    float delay = 0;
    /// Whether the sprite gets back the frame it showed before once the animation ends or is stopped.
    bool restoreOriginalFrame = false;

    float duration() const { return delay * static_cast<float>(frames.size()); }
};

/// Plays an animation on a sprite. A null or empty animation, or a target that is not a sprite, takes no time and
/// does nothing, so that what follows it in a sequence still runs.
class Animate : public IntervalAction {
public:
    static Ref<Animate> create(std::shared_ptr<const Animation> animation);
    explicit Animate(std::shared_ptr<const Animation> animation);

    void start(Node* target) override;
    void update(float progress) override;
    void stop() override;
    const std::shared_ptr<const Animation>& getAnimation() const { return animation_; }

private:
    std::shared_ptr<const Animation> animation_;
    Sprite* sprite_ = nullptr;
    std::shared_ptr<const SpriteFrame> original_;
    std::size_t shown_ = 0;
};

/// Animations by name, for as long as the game keeps them.
class AnimationCache {
public:
    static AnimationCache& instance();

    void addAnimation(std::shared_ptr<const Animation> animation, std::string name);
    /// Null, with one log line, when no animation has that name.
    std::shared_ptr<const Animation> animationByName(std::string_view name) const;
    bool contains(std::string_view name) const;
    void removeAnimationByName(std::string_view name);
    void clear();

private:
    std::unordered_map<std::string, std::shared_ptr<const Animation>, StringHash, std::equal_to<>> animations_;
};

}  // namespace engine
