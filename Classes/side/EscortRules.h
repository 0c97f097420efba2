#pragma once

// The rules of the escort convoys that need no scene: which buttons the convoy's state shows, where the own convoy
// starts on its track, the road's pages, and which convoy a tap on the road hits.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"

namespace rpg::escort {

/// Cart kinds run from 1 to 5.
inline constexpr int kKinds = 5;
/// Convoys a page of the road shows, and the places they drive to.
inline constexpr int kPerPage = 8;
inline constexpr engine::Point kSlots[] = {{150, 130}, {780, 150}, {460, 150}, {650, 210}, {240, 210},
                                           {45, 220},  {440, 240}, {810, 260}, {600, 280}, {150, 300}};
/// What a refresh costs once the free ones are used, in gold; a player needs more than that to press it.
inline constexpr int kRefreshGold = 10;
/// An escort's whole way, in seconds.
inline constexpr int kEscortSeconds = 1800;

/// The kind of a cart as the server writes it, when it is one of the five.
std::optional<int> kindOf(std::string_view text);
/// The frame set of a kind: 1 for kind 1, 2 for kinds 2 to 4, 3 for kind 5.
int frameSet(int kind);

/// What the refresh note says.
enum class Note { Unchanged, NoFreeRefresh, EscortOver };

/// The buttons as the convoy's state shows them. `time` is 0 without an escort, above 0 while one runs and below 0
/// once it is over; `afterInfo` is whether the state answer, rather than a refresh, set them.
struct Buttons {
    bool refreshEnabled = false;
    bool startVisible = false;
    bool startEnabled = false;
    bool viewVisible = false;
    bool rewardVisible = false;
    Note note = Note::Unchanged;
};
Buttons buttonsFor(int time, int freeRefreshes, std::int64_t gold, std::int64_t deadStart, std::int64_t deadCut,
                   bool afterInfo);

/// Where the own convoy starts on its track and how long it drives to the end, from the seconds left of the escort.
struct Track {
    float startX = 0;
    float seconds = 0;
};
Track trackFor(int remaining);

/// The road's pages for `convoys` convoys: how many there are, and which arrows can be pressed on page `page`.
struct Pages {
    int count = 1;
    bool left = false;
    bool right = false;
};
Pages pagesFor(int convoys, int page);

/// The convoy that a tap at `at` hits: of the boxes that strictly hold it, the one whose centre is nearest.
std::optional<std::size_t> convoyAt(const std::vector<engine::Rect>& boxes, engine::Point at);

}  // namespace rpg::escort
