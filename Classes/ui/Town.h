#pragma once

// What the dialogs and the screens over the town ask of it: its heads-up display and its map, which install the
// real one when the town is built. Until then the calls do nothing.

#include "core/Upcall.h"

namespace rpg {

class Town {
public:
    virtual ~Town() = default;
    /// The heads-up display flies the icon of a newly learnt skill in, then starts the tutorial's next step.
    virtual void moveSkillClip() {}
    /// The town map rebuilds the walking hero, as after a change of mount.
    virtual void updateHero() {}
    /// Lets the town map take touches, or not, while a board lies over it.
    virtual void setMapTouchEnabled(bool /*enabled*/) {}
    /// The heads-up display's branch-quest timer: the seconds that the booked runs take.
    virtual void setZhixian(int /*seconds*/) {}
};

inline Town& town() {
    return Upcall<Town>::get();
}

}  // namespace rpg
