#pragma once

// The strip of icons that shows what a reward set of the reward table holds.

#include <string_view>

#include "engine/scene/Node.h"

namespace rpg {

class Tables;

/// Gold, silver, martial soul, stamina and the item of the reward set `dropId`, 120 points apart in that order, with
/// no gap where an amount is zero. With captions each icon gets its name and amount; compact icons are half size
/// with the caption beside them, others have it below. An unknown set gives an empty layer; the caller places it.
engine::Ref<engine::Node> getDropItems(std::string_view dropId, bool withCaptions, bool compact, const Tables& tables,
                                       std::string_view root);

}  // namespace rpg
