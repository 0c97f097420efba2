#pragma once

// The arithmetic of the side-scrolling town, kept apart from its nodes: the route of an auto-walk through the area
// ids, the camera and its two background layers, portals, hit tests, names and the lines the town sends to chat.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"

namespace rpg::townrules {

// Area ids are decimal: the ten-thousands name the town, the thousands its street, then rooms within. The top level
// is walked as a ring of this size, whichever way is shorter.
inline constexpr int kRing = 70000;

/// Where the hero stands inside each of the four portals of an area; a route leg ends there and enters it.
inline constexpr float kEnterX = 50;
inline constexpr float kExitX = 2860;
inline constexpr float kMidX = 1410;
inline constexpr float kExtraX = 4380;
/// The height at which route legs are walked.
inline constexpr float kLegY = 30;

/// The x at which the next leg of an auto-walk from area `current` towards area `target` ends (always inside a
/// portal), or nothing when the hero is in the target area already and walks its last leg.
std::optional<float> nextLegX(int current, int target);

/// The town of an area, whose button the world map shows: 11300 lies in 10000.
inline int townOf(int area) {
    return area / 10000 * 10000;
}

/// What the camera does for a hero at x `heroX` with the layer at x `layerX`; nothing while it stays.
struct Scroll {
    float layerX;
    /// The first ground tile jumps ahead once the hero is past the second.
    float groundTileX;
    /// The two background layers, inside the scrolled layer.
    float middleX;
    float farX;
};
inline constexpr double kMiddleFactor = 0.44;
inline constexpr double kFarFactor = 0.86;
std::optional<Scroll> follow(float heroX, float layerX);

/// The four portals of an area, in the order in which a stop tests them.
struct Portal {
    /// The column of the scene table naming the area behind it.
    std::string_view column;
    int tag;
    int z;
    engine::Point picture;
    engine::Point namePicture;
    /// When the hero comes out of this portal: his x, then the x that the camera is told he came from, then his x
    /// once the camera has moved.
    float arrivalX;
    float cameFromX;
    float settledX;
};
inline constexpr Portal kPortals[] = {
    {"enter", 1, 1, {0, 20}, {40, 140}, 512, 200, 200},
    {"exit", 2, 1, {2800, 20}, {2840, 140}, 2800, 2700, 2800},
    {"mid", 3, 2, {1400, 20}, {1440, 140}, 1400, 1300, 1400},
    {"extra", 4, 3, {4360, 20}, {4400, 140}, 4096, 4370, 4370},
};
inline constexpr float kPortalWidth = 192;
/// A stop enters a portal only below this height.
inline constexpr float kPortalBelowY = 140;
inline bool insidePortal(float portalX, float x) {
    return portalX < x && x < portalX + kPortalWidth;
}

/// A story NPC stands in its area while the player's story lies in its range.
inline bool storyPresent(int in, int out, int story) {
    return in <= story && story <= out;
}
/// How close, across, a stop or a press must be to an NPC to reach it, and how high the hero must stand.
inline constexpr float kNpcReach = 64;
inline constexpr float kNpcStandY = 150;
inline bool reachesNpc(float npcX, engine::Point stop) {
    return stop.y >= kNpcStandY && npcX - kNpcReach <= stop.x && stop.x <= npcX + kNpcReach;
}

/// Where the hero goes when an NPC's button is pressed: nothing when he reaches it already.
std::optional<engine::Point> npcApproach(float npcX, engine::Point hero);

/// Whether a tap at `tap` (screen) hits a character standing at `at` (in the scrolled layer) lifted by its mount.
bool hitsCharacter(engine::Point at, float lift, float layerX, engine::Point tap);

/// Where a tap sends the hero, in the scrolled layer; nothing for the band of the heads-up display.
std::optional<engine::Point> tapTarget(engine::Point tap, float layerX);

/// The colour of a name by the character's level; nothing above the last band (the label keeps its own).
std::optional<engine::Color3> nameColor(int level);

/// A name written top to bottom: one piece a character.
std::vector<std::string> verticalName(std::string_view name);

/// No name plate holds more characters than this, however narrow they are.
inline constexpr std::size_t kPlateMostCharacters = 64;
/// The longest beginning of `name`, cut between characters, that `widthOf` finds no wider than `plate`.
std::string plateName(std::string_view name, float plate, const std::function<float(std::string_view)>& widthOf);

/// A wandering character's next point: with `draw` above 60 (of 100) or no NPC to stand at, a point anywhere;
/// otherwise in front of one of the NPCs at `npcXs`. `r1`, `r2` and `pick` are further random draws.
engine::Point wanderPoint(int draw, int r1, int r2, int pick, const std::vector<float>& npcXs);
/// A point anywhere in an area, where other players appear.
engine::Point anywhere(int r1, int r2);

/// Indices into `ys` from the highest on screen to the lowest; equal heights keep their order.
std::vector<std::size_t> depthOrder(const std::vector<float>& ys);
/// The same into `order`, whose room is kept from one call to the next.
void depthOrder(const std::vector<float>& ys, std::vector<std::size_t>& order);

/// A player who has not seen the opening: level at most 1, no gold, and the story's guide at the opening row.
bool isNewcomer(int level, int gold, int storyGuide);

/// The chat line with which the town tells a dungeon room that the player left it ("exit" above 0) or was put out.
std::string leaveRoomLine(std::string_view playerId, std::string_view fubenId, int exit);
/// The chat notice that a story battle's "call" sends.
std::string callLine(std::string_view text);

/// Another player of a chat push, "id|model|level|car|name".
struct Descriptor {
    std::string id;
    std::string model;
    int level = 0;
    std::string car;
    std::string name;
};
/// Nothing when the text has too few fields.
std::optional<Descriptor> parseDescriptor(std::string_view text);

}  // namespace rpg::townrules
