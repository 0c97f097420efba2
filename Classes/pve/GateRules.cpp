/*
 * Works out signs and recruit tiers with pure functions that keep no state.
 */
#include "pve/GateRules.h"

namespace rpg {

bool isSign(int code) {
    // Relies on the signs being consecutive, 1 to 3.
    return code >= static_cast<int>(Sign::Scissors) && code <= static_cast<int>(Sign::Cloth);
}

Sign beaterOf(Sign sign) {
    switch (sign) {
        case Sign::Scissors: return Sign::Stone;
        case Sign::Stone: return Sign::Cloth;
        case Sign::Cloth: return Sign::Scissors;
    }
    return Sign::Stone;
}

Sign beatenBy(Sign sign) {
    switch (sign) {
        case Sign::Scissors: return Sign::Cloth;
        case Sign::Stone: return Sign::Scissors;
        case Sign::Cloth: return Sign::Stone;
    }
    return Sign::Cloth;
}

TurnShown showTurn(Sign own, int result) {
    // With own Stone, 0 shows Cloth, 1 shows Scissors and 2 shows Stone.
    if (result <= 0) return {beaterOf(own), "gate_win_lost.png"};
    if (result == 1) return {beatenBy(own), "gate_out_win.png"};
    return {own, "gate_out_ping.png"};
}

int offerTier(int level) {
    // Level 49 still gives 1, level 50 gives 4.
    return level > 49 ? 4 : 1;
}

}  // namespace rpg
