#pragma once

// Loads the flip-book animations that small XML files describe: their sprite sheets go to the sprite-frame cache and
// their animations, by name, to the animation cache, from which any screen then takes them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/actions/Animate.h"

namespace rpg {

/// One animation of a file, as read.
struct AnimateRecord {
    std::string name;
    /// Seconds a frame.
    float delay = 0;
    /// Read, and kept for the record; the registered animation is never flipped.
    bool flipX = false;
    bool flipY = false;
    std::vector<std::string> spriteFrames;
};

/// What an animation file says. Only element names and their text count: "plist" names a sheet beside the file,
/// "animation" opens a record, and "name", "delay", "flipX", "flipY" and "spriteFrame" fill the last one opened.
/// Text is taken exactly as it stands, blanks and line breaks included.
struct AnimateFile {
    std::vector<std::string> plists;
    std::vector<AnimateRecord> animates;

    /// Nothing when the text is not well-formed XML.
    static std::optional<AnimateFile> parse(std::string_view xml);
};

/// `Singleton<AnimatePacker>::getInstance()`. It keeps nothing itself: what it loads lives in the engine's caches for
/// the rest of the process. Main thread only.
class AnimatePacker {
public:
    /// Loads the sheets and registers the animations of a file; a name registered before is replaced. A missing or
    /// unreadable file registers nothing. Frames no loaded sheet has are left out.
    void loadAnimations(const std::string& path);
    /// Forgets the animations and the sheets of a file that was loaded. Sprites that show one of its frames keep
    /// that frame and its picture; asking for one of its animations gives null until the file is loaded again.
    void unloadAnimations(const std::string& path);
    /// A new action that plays the named animation once; null when no animation has that name.
    engine::Ref<engine::Animate> getAnimate(std::string_view name) const;
};

inline AnimatePacker& animatePacker() {
    return Singleton<AnimatePacker>::getInstance();
}

}  // namespace rpg
