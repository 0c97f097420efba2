#pragma once

// One round of a duel: a fight of one fighter of each side, as a chain of steps.

#include <memory>

#include "core/VPKStep.h"
#include "core/VUser.h"

namespace rpg {

/// Rounds form a chain owned from the report's first round; a chain of any length is freed without recursion.
class VPKRound {
public:
    VPKRound() = default;
    VPKRound(const VPKRound&) = delete;
    VPKRound& operator=(const VPKRound&) = delete;
    ~VPKRound();

    VPKStep* getStart() const { return start.get(); }
    void setStart(std::unique_ptr<VPKStep> first);
    /// Links a step after the last one.
    void addStep(std::unique_ptr<VPKStep> step);

    VPKRound* getTo() const { return to.get(); }
    void setTo(std::unique_ptr<VPKRound> next) { to = std::move(next); }

    /// 1 for the first round.
    int number = 0;
    /// The round's own records of its two fighters.
    std::unique_ptr<VUser> left;
    std::unique_ptr<VUser> right;

private:
    std::unique_ptr<VPKStep> start;
    VPKStep* last = nullptr;
    std::unique_ptr<VPKRound> to;
};

}  // namespace rpg
