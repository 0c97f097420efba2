#pragma once

// The branch quests' arithmetic, apart from any scene: the price of a run, of several runs booked at once and how
// long they take, and how a list value names its page, its quests and the one to choose.

#include <string>

namespace rpg::branch {

/// Quests on one page of the list.
inline constexpr int kQuestsPerPage = 5;
/// A booked run takes a quarter of an hour.
inline constexpr int kSecondsPerRun = 900;
/// The fewest runs that can be booked at once.
inline constexpr int kFewestRuns = 2;

/// The gold price of a run after `done` runs: (n / 5) × (n / 15 + 5) + 5 in integers, so it rises every five runs.
int runPrice(int done);

/// The price of `runs` runs after `done`: each run at its own price.
int runsPrice(int done, int runs);

/// How long `runs` booked runs take, in seconds.
int runsSeconds(int runs);

/// The page of a list value: its ten-thousands.
int pageOf(int mid);

/// The id of quest `index` (0 to 4) on page `page`.
int questId(int page, int index);

/// How many of a page's quests show for a list value: one, and one more for each ten of its progress (mid % 100),
/// at most five.
int questsShown(int mid);

/// The index of the quest to choose for a list value: the last one shown.
int chosenIndex(int mid);

/// The right arrow needs this level for page `page`.
int levelForNextPage(int page);

}  // namespace rpg::branch
