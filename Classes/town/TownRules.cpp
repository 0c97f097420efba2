/*
 * Works out the town's walking, camera, taps, names, crowd movement and message lines from plain
 * arguments. Nothing here keeps state or touches a node: positions, random draws and the
 * text-measuring function come from the caller. Characters and walk targets are in layer
 * coordinates; adding the layer's x gives the screen position, and taking it off a tap leads back.
 */
#include "town/TownRules.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/base/Strings.h"

namespace rpg::townrules {

namespace {

/// The portal that leads to the room of a digit.
float portalForDigit(int digit) {
    switch (digit) {
        case 1: return kEnterX;
        case 3: return kMidX;
        case 4: return kExtraX;
        default: return kExitX;
    }
}

// The camera follows while the hero stands this far into the layer, both ends excluded.
constexpr float kFollowFrom = 512;
constexpr float kFollowTo = 7681;
constexpr float kScreenMiddle = 512;
constexpr float kSecondTile = 2048;

// A character's hit box, around its feet.
constexpr float kHitHalfWidth = 45;
constexpr float kHitHeight = 160;

// Taps above this belong to the heads-up display; the hero walks no higher than the second.
constexpr float kTapBand = 460;
constexpr float kWalkTop = 160;

constexpr int kOpeningGuide = 500001;

constexpr int kWanderAnywhereAbove = 60;
constexpr float kNpcFrontY = 140;

}  // namespace

// Gives one portal per call, treating the ids as a tree by decimal digits: leave by `kExitX` until
// the current room lies on the target's branch, then go down a digit at a time. From 2000 to 2314
// the digits 3, 1 and 4 give `kMidX`, `kEnterX` and `kExtraX`, with 2300 and 2310 between.
std::optional<float> nextLegX(int current, int target) {
    if (target == current) return std::nullopt;
    if (target / 1000 != current / 1000) {
        if (current % 1000 != 0) return kExitX;
        // The hubs lie on a ring, so the way across the wrap is taken when it is strictly shorter;
        // a tie goes the direct way.
        if (target > current) return (current + kRing - target) < (target - current) ? kEnterX : kExitX;
        return (target + kRing - current) < (current - target) ? kExitX : kEnterX;
    }
    if (target / 100 != current / 100) return current % 1000 != 0 ? kExitX : portalForDigit(target % 1000 / 100);
    if (target / 10 != current / 10) return current % 100 != 0 ? kExitX : portalForDigit(target % 100 / 10);
    return current % 10 == 0 ? portalForDigit(target % 10) : kExitX;
}

std::optional<Scroll> follow(float heroX, float layerX) {
    const float into = heroX - layerX;
    if (!(kFollowFrom < into && into < kFollowTo)) return std::nullopt;
    const double shift = static_cast<double>(heroX) - kScreenMiddle;
    // With the hero at 600 the first value is -88, which as the layer's x draws him at screen x
    // 512; the last two are 88 times their factors.
    return Scroll{kScreenMiddle - heroX, heroX > kSecondTile ? kSecondTile : 0.f,
                  static_cast<float>(shift * kMiddleFactor), static_cast<float>(shift * kFarFactor)};
}

std::optional<engine::Point> npcApproach(float npcX, engine::Point hero) {
    if (std::abs(npcX - hero.x) <= kNpcReach && hero.y >= kNpcStandY) return std::nullopt;
    return engine::Point{hero.x > npcX ? npcX + kNpcReach : npcX - kNpcReach, kNpcStandY};
}

bool hitsCharacter(engine::Point at, float lift, float layerX, engine::Point tap) {
    // For feet at (1000, 100), a layer x of -500 and no lift, a tap hits with x between 455 and
    // 545 and y between 100 and 260, edges excluded.
    const float screenX = std::trunc(at.x + layerX);
    return at.y + lift < tap.y && tap.y < at.y + kHitHeight + lift && screenX - kHitHalfWidth < tap.x &&
           tap.x < screenX + kHitHalfWidth;
}

std::optional<engine::Point> tapTarget(engine::Point tap, float layerX) {
    if (tap.y > kTapBand) return std::nullopt;
    return engine::Point{tap.x - layerX, std::min(tap.y, kWalkTop)};
}

std::optional<engine::Color3> nameColor(int level) {
    if (level <= 19) return engine::Color3{255, 255, 255};
    if (level <= 39) return engine::Color3{0, 255, 0};
    if (level <= 59) return engine::Color3{0, 0, 255};
    if (level <= 79) return engine::Color3{255, 0, 255};
    if (level <= 120) return engine::Color3{227, 108, 10};
    return std::nullopt;
}

std::vector<std::string> verticalName(std::string_view name) {
    std::vector<std::string> pieces;
    for (const auto character : engine::utf8Characters(name)) pieces.emplace_back(character);
    return pieces;
}

std::string plateName(std::string_view name, float plate, const std::function<float(std::string_view)>& widthOf) {
    const auto characters = engine::utf8Characters(name);
    const auto prefix = [&](std::size_t count) {
        if (count == 0) return std::string_view();
        const std::string_view last = characters[count - 1];
        // The pieces are views into `name`, so the end of the last one gives the byte length
        // without cutting a character.
        return name.substr(0, static_cast<std::size_t>(last.data() + last.size() - name.data()));
    };
    // The most characters that fit, found by halves: a width grows with every character added.
    std::size_t fits = 0;
    std::size_t over = std::min(characters.size(), kPlateMostCharacters) + 1;
    if (widthOf(prefix(over - 1)) <= plate) return std::string(prefix(over - 1));
    --over;
    // `prefix(over)` is too wide and `prefix(fits)` is not, with zero characters taken as fitting.
    // If four of six fit, this tries 3, 4 and 5 and returns four; if not even one fits, the name
    // comes out empty.
    while (over - fits > 1) {
        const std::size_t middle = fits + (over - fits) / 2;
        (widthOf(prefix(middle)) <= plate ? fits : over) = middle;
    }
    return std::string(prefix(fits));
}

// For draws that are not negative, x is 100 to 4099 and y 20 to 139, just short of `kNpcFrontY`.
engine::Point anywhere(int r1, int r2) {
    return {static_cast<float>(r1 % 4000 + 100), static_cast<float>(r2 % 120 + 20)};
}

engine::Point wanderPoint(int draw, int r1, int r2, int pick, const std::vector<float>& npcXs) {
    // Remainders 61 to 99 go anywhere, 0 to 60 to an NPC. The empty check also keeps the modulo
    // below from dividing by zero.
    if (draw % 100 > kWanderAnywhereAbove || npcXs.empty()) return anywhere(r1, r2);
    return {npcXs[static_cast<std::size_t>(pick) % npcXs.size()], kNpcFrontY};
}

std::vector<std::size_t> depthOrder(const std::vector<float>& ys) {
    std::vector<std::size_t> order;
    depthOrder(ys, order);
    return order;
}

// Puts the greatest y first: {50, 120, 50} gives 1, 0, 2. `order` is overwritten, but its capacity
// is reused.
void depthOrder(const std::vector<float>& ys, std::vector<std::size_t>& order) {
    order.resize(ys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // A stable sort would take a buffer each frame; the index breaks ties just as well.
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return ys[a] != ys[b] ? ys[a] > ys[b] : a < b; });
}

bool isNewcomer(int level, int gold, int storyGuide) {
    return level <= 1 && gold == 0 && storyGuide == kOpeningGuide;
}

std::string leaveRoomLine(std::string_view playerId, std::string_view fubenId, int exit) {
    return engine::concat("2-,f", playerId, "-,f", fubenId, exit > 0 ? "-,1-,1-,3^0-,3^0\n" : "-,1-,0-,4^0-,3^0\n");
}

std::string callLine(std::string_view text) {
    return engine::concat("0-,2^", text, "^0\n");
}

std::optional<Descriptor> parseDescriptor(std::string_view text) {
    // Fields may be empty (a player on foot may send no mount), so they are cut at every separator.
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const auto end = text.find('|', start);
        fields.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // A trailing separator yields a last empty field, so "7|m|12||" still has five; further fields
    // are ignored.
    if (fields.size() < 5) return std::nullopt;
    return Descriptor{std::string(fields[0]), std::string(fields[1]), engine::toInt(fields[2]), std::string(fields[3]),
                      std::string(fields[4])};
}

}  // namespace rpg::townrules
