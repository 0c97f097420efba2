#include "growth/GrowthRules.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Strings.h"

namespace rpg {

int skillPercent(std::string_view process) {
    return std::clamp(engine::toInt(process) / 100, 0, 100);
}

float bookPercent(double exp, double needExp) {
    if (!(needExp > 0) || !std::isfinite(exp)) return 0;
    return static_cast<float>(std::clamp(exp * 100 / needExp, 0.0, 100.0));
}

bool completesLevel(double addProcess, int process) {
    if (!(addProcess >= 1)) return false;
    // Any step beyond a level completes it alike; held below the limit of the integer it is cut to.
    const auto step = static_cast<long long>(std::min(addProcess, 1e18));
    const double at = static_cast<double>(process);
    if (kSkillLevelProcess % step != 0) return at >= std::floor(kSkillLevelProcess / addProcess) * addProcess;
    return at >= kSkillLevelProcess - addProcess;
}

}  // namespace rpg
