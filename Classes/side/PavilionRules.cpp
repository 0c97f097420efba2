#include "side/PavilionRules.h"

#include <algorithm>
#include <vector>

#include "engine/base/Random.h"

namespace rpg::pavilion {

std::array<Slot, kSlots> performance(int favourite, int hits, engine::Random& random) {
    std::array<Slot, kSlots> slots{};
    for (Slot& slot : slots) {
        // A draw of the favourite takes its neighbour instead: the one below for the last picture.
        const int drawn = random.index(kPictures) + 1;
        slot.picture = drawn != favourite ? drawn : (favourite == kPictures ? kPictures - 1 : drawn + 1);
    }
    std::vector<int> left{0, 1, 2, 3, 4};
    for (int n = std::clamp(hits, 0, kSlots); n > 0; --n) {
        const auto pick = static_cast<std::size_t>(random.index(static_cast<int>(left.size())));
        slots[static_cast<std::size_t>(left[pick])].favourite = true;
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return slots;
}

}  // namespace rpg::pavilion
