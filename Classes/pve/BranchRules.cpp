/*
 * Pure integer arithmetic on run counts and list values, with saturating sums so that large counts
 * do not overflow.
 */
#include "pve/BranchRules.h"

#include <algorithm>
#include <cstdint>

#include "core/Saturating.h"

namespace rpg::branch {

namespace {

constexpr int kRunsPerStep = 5;
constexpr int kRunsPerRise = 15;
constexpr int kBasePrice = 5;
constexpr int kPageSpan = 10000;
constexpr int kQuestStep = 10;
constexpr int kProgressSpan = 100;

}  // namespace

int runPrice(int done) {
    // After 17 runs: 17 / 5 = 3 and 17 / 15 = 1, so 3 × (1 + 5) + 5 = 23.
    return sat::toInt(std::int64_t{done / kRunsPerStep} * (done / kRunsPerRise + kBasePrice) + kBasePrice);
}

int runsPrice(int done, int runs) {
    int total = 0;
    for (int run = 0; run < runs; ++run) total = sat::add(total, runPrice(sat::add(done, run)));
    return total;
}

int runsSeconds(int runs) {
    return sat::mul(runs, kSecondsPerRun);
}

int pageOf(int mid) {
    return mid / kPageSpan;
}

int questId(int page, int index) {
    return page * kPageSpan + kQuestStep * index;
}

int questsShown(int mid) {
    // For 10030, 30 / 10 + 1 = 4 quests show; 10075 would give 8 and is cut to 5.
    return std::clamp(mid % kProgressSpan / kQuestStep + 1, 1, kQuestsPerPage);
}

int chosenIndex(int mid) {
    return questsShown(mid) - 1;
}

int levelForNextPage(int page) {
    return 10 * page + 20;
}

}  // namespace rpg::branch
