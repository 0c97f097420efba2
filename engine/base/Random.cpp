/*
 * Holds the shared generator, created with seed 1 on first use.
 */
#include "engine/base/Random.h"

namespace engine {

Random& Random::shared() {
    static Random source;
    return source;
}

}  // namespace engine
