#include "core/VPKRound.h"

namespace rpg {

VPKRound::~VPKRound() {
    // Each round is freed with its link already taken, so no destructor recurses down the chain.
    auto next = std::move(to);
    while (next) next = std::move(next->to);
}

void VPKRound::setStart(std::unique_ptr<VPKStep> first) {
    start = std::move(first);
    last = start.get();
    while (last != nullptr && last->getTo() != nullptr) last = last->getTo();
}

void VPKRound::addStep(std::unique_ptr<VPKStep> step) {
    if (last == nullptr) return setStart(std::move(step));
    last->setTo(std::move(step));
    while (last->getTo() != nullptr) last = last->getTo();
}

}  // namespace rpg
