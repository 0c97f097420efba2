#pragma once

// The arithmetic of the pavilion that needs no scene: what the five pictures of a performance show.

#include <array>

namespace engine {
class Random;
}

namespace rpg::pavilion {

inline constexpr int kSlots = 5;
/// The pictures are numbered 1 to 5.
inline constexpr int kPictures = 5;

/// One slot of a performance's result: its own picture, never the favourite, and whether the favourite lies over it.
struct Slot {
    int picture = 0;
    bool favourite = false;
};

/// The five slots of a performance of which `hits` showed the favourite: `hits` slots, drawn at random, get the
/// favourite over their own picture. A count outside 0 to 5 is held to it.
std::array<Slot, kSlots> performance(int favourite, int hits, engine::Random& random);

}  // namespace rpg::pavilion
