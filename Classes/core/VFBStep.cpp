/*
 * Builds a step from an array of exchanges and frees a chain of steps in a loop. Read errors
 * gather in the reader, so `create` tests it once per exchange and once at the end, and a partly
 * filled step is never returned.
 */
#include "core/VFBStep.h"

#include "core/JsonReader.h"

namespace rpg {

std::unique_ptr<VFBStep> VFBStep::create(const JsonReader& exchanges) {
    if (!exchanges.isArray()) {
        exchanges.fail("not an array");
        return nullptr;
    }
    auto step = std::make_unique<VFBStep>();
    step->fues.reserve(exchanges.size());
    for (std::size_t i = 0; i < exchanges.size() && exchanges.ok(); ++i) {
        const JsonReader exchange = exchanges[i];
        if (!exchange.isObject()) exchange.fail("not an object");
        // This reference points into the vector and is used only until the next `emplace_back`.
        Fues& fues = step->fues.emplace_back();
        fues.index = static_cast<int>(i);
        fues.left = exchange.requiredText("left");
        fues.right = exchange.requiredText("right");
        fues.leftHp = exchange.requiredInt("leftHp");
        fues.rightHp = exchange.requiredInt("rightHp");
        fues.leftAll = exchange.requiredInt("leftAll");
        fues.rightAll = exchange.requiredInt("rightAll");
        fues.leftRest = exchange.requiredInt("leftRest");
        fues.rightRest = exchange.requiredInt("rightRest");
    }
    if (!exchanges.ok()) return nullptr;
    return step;
}

// For steps A, B, C, destroying A takes out B; the loop then takes C out of B before B is freed,
// and ends after C.
VFBStep::~VFBStep() {
    // Each step is freed with its link already taken, so no destructor recurses down the chain.
    auto next = std::move(to);
    while (next) next = std::move(next->to);
}

}  // namespace rpg
