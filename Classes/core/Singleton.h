#pragma once

// The one instance of a service class, made on first use and kept for the whole process.

#include "engine/base/Immortal.h"

namespace rpg {

/// Never destroyed, so that a thread which outlives `main` (a keep-alive asleep at exit) may still reach it.
template <class T>
class Singleton {
public:
    static T& getInstance() {
        static engine::Immortal<T> instance;
        return *instance;
    }
};

}  // namespace rpg
