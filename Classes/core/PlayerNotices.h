#pragma once

// What a character record tells the town's display when the player changes. The display installs the real one.

#include "core/Upcall.h"

namespace rpg {

class PlayerNotices {
public:
    virtual ~PlayerNotices() = default;
    /// The player's combat power rose from `before` by `gain`.
    virtual void showZhanli(int /*before*/, int /*gain*/) {}
};

inline PlayerNotices& playerNotices() {
    return Upcall<PlayerNotices>::get();
}

}  // namespace rpg
