#pragma once

// One finger on the logical screen.

#include "engine/base/Geometry.h"

namespace engine {

struct Touch {
    int id = 0;
    /// Where the finger is now, where it was at the previous event and where it came down, all on the logical screen.
    Point location;
    Point previousLocation;
    Point startLocation;
};

/// The priority of menus' touch handlers; lower numbers are asked first.
inline constexpr int kMenuTouchPriority = -128;

}  // namespace engine
