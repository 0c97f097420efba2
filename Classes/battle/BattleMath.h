#pragma once

// The arithmetic of battle playback, apart from any scene: knock-backs, bars, the camera, heavy blows, the digits of
// a hit and the sound of a blow. The duel and the dungeon fight share it.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Random;
}

namespace rpg::fight {

/// A blow that takes a whole bar throws its target this far, in arena units, at this many units a second.
inline constexpr int kKnockBackSpan = 800;

/// How far a blow throws its target: the share of the full hit points it took, of `kKnockBackSpan`, truncated.
/// Nothing when it took nothing or the full hit points are 0 or less. Made in 64 bits.
int knockBack(int hpBefore, int hpAfter, int fullHp);

/// A bar's percentage: `hp` × `scale` / `full`, or 0 when `full` is 0 or less.
float barPercent(std::int64_t hp, std::int64_t full, float scale);

/// Hit points after a blow of `value` (a negative one heals), held within a 32-bit integer.
int afterHit(int hp, int value);

/// One blow took more than a quarter of the full hit points.
bool isHeavyHit(int value, int fullHp);

/// The arena layer's x that brings arena x `x` to the middle of the screen, within the arena's two ends.
float cameraFor(float x);

/// The pictures of a hit's number, laid from the last digit leftwards one every `kDigitWidth` units, then the sign.
struct HitDigits {
    static constexpr float kDigitWidth = 30;

    struct Piece {
        std::string frame;
        float x;
    };
    std::vector<Piece> pieces;
    /// The next free x: minus `kDigitWidth` times (digits + 1).
    float next = 0;
};

/// Damage (above 0) in the red digits with a minus, healing (below 0) in the green ones with a plus; nothing for 0.
HitDigits hitDigits(int value);

/// One of the three blow sounds: about a quarter "hit1.mp3", then "hit2.mp3" or "hit3.mp3".
const char* hitSound(engine::Random& random);

}  // namespace rpg::fight
