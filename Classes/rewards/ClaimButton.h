#pragma once

// The round button with which the gift screens hand out a reward.

#include "engine/base/Geometry.h"
#include "engine/widgets/MenuItem.h"

namespace rpg {

/// The claim button with its pressed and disabled looks, by its lower-left corner. Null, logged, when its frame is
/// missing.
engine::Ref<engine::MenuItemImage> makeClaimButton(engine::Point at, engine::MenuCallback onTap);

}  // namespace rpg
