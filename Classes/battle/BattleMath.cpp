/*
 * Works out the numbers and file names that battle playback shows, with no state of its own.
 * Functions that subtract or multiply hit points widen to 64 bits first, so extreme 32-bit values
 * cannot overflow on the way. The only outside input beyond the arguments is the random source
 * given to `hitSound`.
 */
#include "battle/BattleMath.h"

#include <algorithm>

#include "core/Saturating.h"
#include "engine/base/Random.h"

namespace rpg::fight {

namespace {

constexpr float kArenaLeftCamera = -512;
constexpr float kScreenMiddle = 512;
constexpr int kSoundDraw = 12;

}  // namespace

int knockBack(int hpBefore, int hpAfter, int fullHp) {
    if (fullHp <= 0 || hpAfter >= hpBefore) return 0;
    // From 1000 to 750 of 1000, 250 × 800 / 1000 gives 200 units.
    const std::int64_t lost = std::int64_t{hpBefore} - hpAfter;
    return sat::toInt(lost * kKnockBackSpan / fullHp);
}

float barPercent(std::int64_t hp, std::int64_t full, float scale) {
    if (full <= 0) return 0;
    return static_cast<float>(static_cast<double>(hp) * scale / static_cast<double>(full));
}

int afterHit(int hp, int value) {
    return sat::toInt(std::int64_t{hp} - value);
}

bool isHeavyHit(int value, int fullHp) {
    // Multiplying avoids the truncation of `fullHp / 4`: of 1000, 250 is not heavy and 251 is.
    return std::int64_t{fullHp} < std::int64_t{4} * value;
}

float cameraFor(float x) {
    return std::clamp(kScreenMiddle - x, kArenaLeftCamera, 0.F);
}

HitDigits hitDigits(int value) {
    HitDigits digits;
    if (value == 0) return digits;
    const bool heal = value < 0;
    const std::string prefix = heal ? "IC_NUMADD_" : "IC_NUM_";
    // Negated as unsigned 64-bit, so even the lowest `int` has a magnitude.
    std::uint64_t rest = heal ? std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                              : static_cast<std::uint64_t>(value);
    float x = 0;
    // 120 puts 0 at 0, 2 at -30, 1 at -60 and the sign at -90, leaving `next` at -120.
    do {
        digits.pieces.push_back({prefix + static_cast<char>('0' + rest % 10) + ".png", x});
        x -= HitDigits::kDigitWidth;
        rest /= 10;
    } while (rest > 0);
    digits.pieces.push_back({heal ? "IC_NUM_jia.png" : "IC_NUM_jian.png", x});
    digits.next = x - HitDigits::kDigitWidth;
    return digits;
}

const char* hitSound(engine::Random& random) {
    if (random.index(kSoundDraw) > 8) return "hit1.mp3";
    // A fresh draw, not the first one reused.
    if (random.index(kSoundDraw) > 4) return "hit2.mp3";
    return "hit3.mp3";
}

}  // namespace rpg::fight
