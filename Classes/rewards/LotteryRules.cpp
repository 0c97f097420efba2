#include "rewards/LotteryRules.h"

namespace rpg::lottery {

namespace {

constexpr std::size_t kCalmParade = 10;
constexpr float kCalmPause = 0.2f;
constexpr float kHurriedPause = 0.05f;

}  // namespace

int spinDegrees(float rotation, int seat, int turns, int spread) {
    const int at = ((static_cast<int>(rotation) % 360) + 360) % 360;
    int degrees = 360 * turns + kSectorDegrees * (seat - 1) + kStopMargin + spread - at;
    // A sector that lies behind the pointer is reached on a further turn.
    if (kSectorDegrees * seat < at) degrees += 360;
    return degrees;
}

float spinSeconds(int turns) {
    return (static_cast<float>(turns) + 0.5f) * 0.5f;
}

bool isSector(int seat) {
    return seat >= 1 && seat <= kSectors;
}

float prizePause(std::size_t prizes) {
    return prizes <= kCalmParade ? kCalmPause : kHurriedPause;
}

}  // namespace rpg::lottery
