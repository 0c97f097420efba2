#pragma once

// `rpg-bench --summary`: the game's own measures, one line each as "name figure limit ok|over". Every figure is a
// ratio or a difference taken within the one run, so that it means the same on a fast machine and a slow one.

#include <string>

namespace bench {

struct SummaryOptions {
    /// The folder of the programs (rpg-server, rpg-drive) and, beside it, the sample pack's "resources".
    std::string programs;
    std::string resources;
    /// The tour script whose peak memory is measured.
    std::string tour;
};

/// Runs every measure and prints its line; 0 when all are within their limits, 1 otherwise.
int runSummary(const SummaryOptions& options);

/// The child that `runSummary` measures as "a process with an empty GL context": makes one, draws nothing, exits.
int runEmptyContext();

}  // namespace bench
