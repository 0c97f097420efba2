#include "core/VPKStep.h"

#include "engine/base/Strings.h"

namespace rpg {

namespace {

// Seconds a step plays: a base for the action and a share for each hit.
constexpr float kSkillTime = 1.4f;
constexpr float kAttackTime = 0.8f;
constexpr double kHitTime = 0.2;

enum Field { kOrder, kFromHp, kToHp, kSkill, kHits, kFromGas, kToGas, kFieldCount };

}  // namespace

std::unique_ptr<VPKStep> VPKStep::create(std::string_view text) {
    auto step = std::make_unique<VPKStep>();
    const auto fields = engine::split(text, ',');
    const auto field = [&](int index) { return index < static_cast<int>(fields.size()) ? fields[index] : ""; };

    step->order = engine::toInt(field(kOrder)) != 0;
    step->fromHp = engine::toInt(field(kFromHp));
    step->toHp = engine::toInt(field(kToHp));
    step->skill = engine::toInt(field(kSkill));
    step->fromGas = static_cast<float>(engine::toDouble(field(kFromGas)));
    step->toGas = static_cast<float>(engine::toDouble(field(kToGas)));
    if (fields.size() <= kHits) return step;

    // Six hits at most; what the server might send past them is neither shown nor timed.
    auto pieces = engine::split(field(kHits), '^');
    if (pieces.size() > kMaxHits) pieces.resize(kMaxHits);
    const float base = step->skill > 0 ? kSkillTime : kAttackTime;
    step->time = static_cast<float>(base + kHitTime * static_cast<double>(pieces.size()));

    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto parts = engine::split(pieces[i], '|');
        PKHit& hit = step->hits[i];
        hit.present = true;
        if (!parts.empty()) hit.flag = parts[0] == "0";
        if (parts.size() > 1) hit.b = engine::toInt(parts[1]);
        if (parts.size() > 2) hit.c = engine::toInt(parts[2]);
    }
    return step;
}

VPKStep::~VPKStep() {
    // Each node is freed with its link already taken, so no destructor recurses down the chain.
    auto next = std::move(to);
    while (next) next = std::move(next->to);
}

}  // namespace rpg
