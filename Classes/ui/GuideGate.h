#pragma once

// The tutorial's gate in front of a button: while a step holds the taps, only the button that the step points at
// works, and pressing it moves the tutorial on.

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/widgets/MenuItem.h"

namespace rpg {

/// Whether a tap on a button that completes `steps` may act. At one of those steps it moves the tutorial on and
/// says yes; otherwise it says no while `DataManager::guiding` holds the taps, and yes when it does not. A button
/// that completes no step passes an empty list: it only waits out a holding step.
///
///     void TowerScene::menuBoxCallback() {
///         if (!passGuideGate({kOpenBoxStep})) return;
///         ...
///     }
bool passGuideGate(std::initializer_list<int> steps);
bool passGuideGate(const std::vector<int>& steps);

/// What a town button calls when the screen that it opens cannot be made. The step that the button moved on to is
/// left for that screen to draw, so its hold on the taps would last for good: it ends, and the drawing of the step
/// before goes, unless the step is the town's own. The step stays current for when the screen can be made.
void screenNotOpened();

/// A button's call-back behind the gate: `makeButton(..., gated({kShopStep}, [this](Node*) { openShop(); }))`.
engine::MenuCallback gated(std::vector<int> steps, engine::MenuCallback action);

}  // namespace rpg
