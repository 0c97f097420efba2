#pragma once

// The arithmetic of the events screen: claim tags, where a dragged page springs back to, and the icon and name of a
// step's reward.

#include <optional>
#include <string>

namespace rpg {

class Tables;

/// A claim button's tag: the event id and the step number, which stays below 1000. Nothing when a tag cannot hold
/// them.
std::optional<int> claimTag(int eventId, int step);
int eventOfTag(int tag);
int stepOfTag(int tag);

/// The page's top stands at this height of the screen when it is scrolled to its start.
inline constexpr float kPageTop = 450;

/// Where a page `height` high, released with its top at `y`, comes to rest; nothing when it stays.
std::optional<float> springBack(float height, float y);

/// What a step's reward shows: an icon under the resource root and a text.
struct RewardLook {
    std::string icon;
    std::string text;
};
/// Kinds 1 to 5 are amounts, `gift` their text; 6 to 9 name a row of the item, skill, character or mount table, whose
/// name is shown. Nothing for another kind.
std::optional<RewardLook> rewardLook(int kind, const std::string& gift, const Tables& tables);

}  // namespace rpg
