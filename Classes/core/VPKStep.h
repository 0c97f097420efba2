#pragma once

// One action of a duel round: who acts, the hit points and gas after it, and its hits.

#include <array>
#include <memory>
#include <string_view>

namespace rpg {

/// One hit of a step.
struct PKHit {
    /// Hit points shown: above 0 damage, below 0 healing, 0 no number.
    int c = 0;
    /// 1 cut, 2 miss, 3 short; any other value shows no mark.
    int b = 0;
    /// The hit lands on the acting fighter's own side.
    bool flag = false;
    bool present = false;
};

/// Steps form a chain owned from the round's first step; a chain of any length is freed without recursion.
class VPKStep {
public:
    static constexpr std::size_t kMaxHits = 6;

    /// From a step string: "order,fromHp,toHp,skill,hits,fromGas,toGas", the hits "^"-separated and each hit
    /// "flag|kind|change". Empty fields collapse, so the later ones move left; what does not read as a number is 0.
    static std::unique_ptr<VPKStep> create(std::string_view text);

    VPKStep() = default;
    VPKStep(const VPKStep&) = delete;
    VPKStep& operator=(const VPKStep&) = delete;
    ~VPKStep();

    /// 0 a plain attack, above 0 a skill of the skill table, below 0 no action shown.
    int getSkill() const { return skill; }
    int getFromHp() const { return fromHp; }
    int getToHp() const { return toHp; }
    /// The left fighter's gauge, whichever side acts.
    float getFromGas() const { return fromGas; }
    /// The right fighter's gauge.
    float getToGas() const { return toGas; }
    /// The round's left fighter acts.
    bool getOrder() const { return order; }
    /// Seconds the step plays.
    float getTime() const { return time; }

    VPKStep* getTo() const { return to.get(); }
    void setTo(std::unique_ptr<VPKStep> next) { to = std::move(next); }

    /// The hits in order; the first slot that is not `present` ends them.
    std::array<PKHit, kMaxHits> hits{};

private:
    int skill = 0;
    int fromHp = 0;
    int toHp = 0;
    float fromGas = 0;
    float toGas = 0;
    bool order = false;
    float time = 0;
    std::unique_ptr<VPKStep> to;
};

}  // namespace rpg
