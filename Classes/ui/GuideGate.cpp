/*
 * Decides whether a button's tap may act during the tutorial, wraps call-backs in that decision,
 * and lifts the hold when a button's screen could not be made.
 */
#include "ui/GuideGate.h"

#include <algorithm>
#include <span>

#include "core/DataManager.h"
#include "ui/GuideManager.h"

namespace rpg {

namespace {

bool pass(std::span<const int> steps) {
    auto& tutorial = guide();
    // Compared before `playGuide`, which changes the current step.
    if (std::ranges::find(steps, tutorial.currentStep()) != steps.end()) {
        tutorial.playGuide();
        return true;
    }
    return !dataManager().guiding;
}

}  // namespace

bool passGuideGate(std::initializer_list<int> steps) {
    return pass({steps.begin(), steps.size()});
}

bool passGuideGate(const std::vector<int>& steps) {
    return pass(steps);
}

void screenNotOpened() {
    auto& session = dataManager();
    const int in = session.getConfig(Table::Guide, tutorial().currentStep()).integer("in");
    // The town draws these steps itself, so their hold stays.
    if (in == static_cast<int>(GuideScene::Town) || in == static_cast<int>(GuideScene::TownNoMenu)) return;
    session.guiding = false;
    // The step before it is still drawn over the town, pointing at the button; naming the current step clears it.
    tutorial().startGuide(tutorial().currentStep());
}

engine::MenuCallback gated(std::vector<int> steps, engine::MenuCallback action) {
    return [steps = std::move(steps), action = std::move(action)](engine::Node* sender) {
        // The gate is asked first, so a matching step is completed even when `action` is empty.
        if (passGuideGate(steps) && action) action(sender);
    };
}

}  // namespace rpg
