#pragma once

// What the end of a story battle asks of the town's story guide: the town installs the real one when it builds its
// guide; until then the calls do nothing.

#include "core/Upcall.h"

namespace rpg {

class StoryGuide {
public:
    virtual ~StoryGuide() = default;
    /// A lost story battle: the arrow that points at the story's next NPC goes away.
    virtual void hideArrow() {}
    /// A story battle that was not lost: the story goes on.
    virtual void playGuide() {}
};

inline StoryGuide& storyGuide() {
    return Upcall<StoryGuide>::get();
}

}  // namespace rpg
