#include <gtest/gtest.h>

#include "engine/base/Strings.h"
#include "town/TownRules.h"

namespace rpg::townrules {
namespace {

TEST(TownRoute, EachLegEndsInsideThePortalTowardsTheTarget) {
    struct Case {
        int from, to;
        float x;
    };
    const Case cases[] = {
        {10000, 20000, kExitX},                           // the plain way right is shorter
        {10000, 70000, kEnterX},                          // round the ring, left
        {70000, 10000, kExitX},                           // and back round it, right
        {20000, 10000, kEnterX}, {10000, 45000, kExitX},  // a tie goes the plain way
        {45000, 10000, kEnterX}, {11300, 12000, kExitX},  // out of a room first
        {11000, 11300, kMidX},                            // into a room by its digit
        {11000, 11200, kExitX},  {11000, 11100, kEnterX},
        {11000, 11400, kExtraX}, {11300, 11310, kEnterX},  // tens: digit 1
        {11310, 11320, kExitX},                            // out of the sub-room first
        {11310, 11313, kMidX},                             // units: digit 3
        {11311, 11313, kExitX},
    };
    for (const auto& c : cases) {
        const auto x = nextLegX(c.from, c.to);
        ASSERT_TRUE(x) << c.from << " to " << c.to;
        EXPECT_EQ(*x, c.x) << c.from << " to " << c.to;
    }
    EXPECT_FALSE(nextLegX(11300, 11300));
}

TEST(TownRoute, TheLegPointsLieInsideTheirPortals) {
    const float legs[] = {kEnterX, kExitX, kMidX, kExtraX};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(insidePortal(kPortals[i].picture.x, legs[i])) << i;
    // Strictly inside: the edges are outside.
    EXPECT_FALSE(insidePortal(2800, 2800));
    EXPECT_FALSE(insidePortal(2800, 2992));
    EXPECT_TRUE(insidePortal(2800, 2991));
}

TEST(TownCamera, FollowsOnlyWellInsideTheLayer) {
    EXPECT_FALSE(follow(512, 0));              // exactly 512 in: no scroll
    EXPECT_FALSE(follow(7681 - 2000, -2000));  // exactly 7681 in
    const auto scroll = follow(1512, -900);
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->layerX, -1000);
    EXPECT_EQ(scroll->groundTileX, 0);
    EXPECT_FLOAT_EQ(scroll->middleX, 440);
    EXPECT_FLOAT_EQ(scroll->farX, 860);
    // Past the second tile the first jumps ahead of it.
    EXPECT_EQ(follow(2049, -1500)->groundTileX, 2048);
    EXPECT_EQ(follow(2048, -1500)->groundTileX, 0);
    // On screen the backgrounds drift at 0.56 and 0.14 of the hero's speed.
    const auto a = *follow(1000, -400);
    const auto b = *follow(1100, -488);
    EXPECT_NEAR((b.layerX + b.middleX) - (a.layerX + a.middleX), -100 * 0.56, 1e-3);
    EXPECT_NEAR((b.layerX + b.farX) - (a.layerX + a.farX), -100 * 0.14, 1e-3);
}

TEST(TownTaps, BandClampAndCharacterBoxes) {
    EXPECT_EQ(tapTarget({300, 460}, -100)->y, 160);
    EXPECT_EQ(tapTarget({300, 460}, -100)->x, 400);
    EXPECT_EQ(tapTarget({300, 100}, 0)->y, 100);
    EXPECT_FALSE(tapTarget({300, 461}, 0));

    // A character at x 600 of a layer scrolled to -99.5 stands at screen x 500 (truncated).
    const engine::Point at{600, 30};
    EXPECT_TRUE(hitsCharacter(at, 0, -99.5f, {500, 100}));
    EXPECT_FALSE(hitsCharacter(at, 0, -99.5f, {455, 100}));
    EXPECT_FALSE(hitsCharacter(at, 0, -99.5f, {545, 100}));
    EXPECT_TRUE(hitsCharacter(at, 0, -99.5f, {544, 100}));
    EXPECT_FALSE(hitsCharacter(at, 0, -99.5f, {500, 30}));
    EXPECT_FALSE(hitsCharacter(at, 0, -99.5f, {500, 190}));
    // A mount lifts the box.
    EXPECT_FALSE(hitsCharacter(at, 50, -99.5f, {500, 60}));
    EXPECT_TRUE(hitsCharacter(at, 50, -99.5f, {500, 230}));
}

TEST(TownNpcs, ReachAndApproach) {
    EXPECT_TRUE(reachesNpc(700, {636, 150}));
    EXPECT_TRUE(reachesNpc(700, {764, 150}));
    EXPECT_FALSE(reachesNpc(700, {765, 150}));
    EXPECT_FALSE(reachesNpc(700, {700, 149}));

    // Within reach and high enough: at once; the press and the stop agree on the distance.
    EXPECT_FALSE(npcApproach(700, {764, 150}));
    EXPECT_FALSE(npcApproach(700, {636, 200}));
    const auto fromRight = npcApproach(700, {765, 150});
    ASSERT_TRUE(fromRight);
    EXPECT_EQ(*fromRight, (engine::Point{764, 150}));
    EXPECT_EQ(*npcApproach(700, {700, 30}), (engine::Point{636, 150}));
    EXPECT_EQ(*npcApproach(700, {100, 30}), (engine::Point{636, 150}));
    EXPECT_TRUE(reachesNpc(700, *fromRight));

    EXPECT_TRUE(storyPresent(30001, 30099, 30001));
    EXPECT_TRUE(storyPresent(30001, 30099, 30099));
    EXPECT_FALSE(storyPresent(30001, 30099, 30100));
}

TEST(TownNames, ColourBandsAndVerticalPieces) {
    struct Case {
        int level;
        std::optional<engine::Color3> color;
    };
    const Case cases[] = {
        {1, engine::Color3{255, 255, 255}},
        {19, engine::Color3{255, 255, 255}},
        {20, engine::Color3{0, 255, 0}},
        {40, engine::Color3{0, 0, 255}},
        {79, engine::Color3{255, 0, 255}},
        {120, engine::Color3{227, 108, 10}},
        {121, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(nameColor(c.level), c.color) << c.level;

    EXPECT_EQ(verticalName("长老莫"), (std::vector<std::string>{"长", "老", "莫"}));
    // Other letters are kept whole, whatever their width.
    EXPECT_EQ(verticalName("Mo é"), (std::vector<std::string>{"M", "o", " ", "é"}));
    EXPECT_TRUE(verticalName("").empty());
}

TEST(TownNames, APlateTakesTheLongestBeginningThatFits) {
    // Wide characters measure 2, the others 1.
    const auto width = [](std::string_view text) {
        float total = 0;
        for (const auto character : engine::utf8Characters(text)) total += character.size() > 1 ? 2.f : 1.f;
        return total;
    };
    struct Case {
        const char* name;
        float plate;
        const char* shown;
    };
    const Case cases[] = {
        {"", 4, ""},           {"Mo", 4, "Mo"},         {"Mo Li", 4, "Mo L"}, {"长老莫", 4, "长老"},
        {"长老莫", 5, "长老"}, {"长老莫", 6, "长老莫"}, {"长老莫", 1, ""},    {"a长", 2, "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(plateName(c.name, c.plate, width), c.shown) << c.name << " in " << c.plate;
    // However narrow its characters, a plate holds only so many.
    EXPECT_EQ(plateName(std::string(500, 'i'), 1000, width), std::string(kPlateMostCharacters, 'i'));
}

TEST(TownWandering, MostlyInFrontOfNpcsOtherwiseAnywhere) {
    const std::vector<float> npcs{700, 2400};
    EXPECT_EQ(wanderPoint(60, 5, 7, 3, npcs), (engine::Point{2400, 140}));
    EXPECT_EQ(wanderPoint(160, 5, 7, 2, npcs), (engine::Point{700, 140}));
    EXPECT_EQ(wanderPoint(61, 3999, 119, 0, npcs), (engine::Point{4099, 139}));
    EXPECT_EQ(wanderPoint(0, 4000, 120, 0, {}), (engine::Point{100, 20}));
}

TEST(TownDepth, HigherFirstEqualsKeepTheirOrder) {
    EXPECT_EQ(depthOrder({30, 80, 30, 100}), (std::vector<std::size_t>{3, 1, 0, 2}));
    EXPECT_TRUE(depthOrder({}).empty());
}

TEST(TownStart, OnlyTheOpeningRowHidesANewHero) {
    EXPECT_TRUE(isNewcomer(1, 0, 500001));
    EXPECT_FALSE(isNewcomer(1, 0, 500002));  // past the first step: he can move
    EXPECT_FALSE(isNewcomer(2, 0, 500001));
    EXPECT_FALSE(isNewcomer(1, 10, 500001));
}

TEST(TownLines, ChatLinesAndDescriptors) {
    EXPECT_EQ(leaveRoomLine("77", "5", 1), "2-,f77-,f5-,1-,1-,3^0-,3^0\n");
    EXPECT_EQ(leaveRoomLine("77", "5", 0), "2-,f77-,f5-,1-,0-,4^0-,3^0\n");
    EXPECT_EQ(leaveRoomLine("77", "5", -3), "2-,f77-,f5-,1-,0-,4^0-,3^0\n");
    EXPECT_EQ(callLine("A beat B!"), "0-,2^A beat B!^0\n");

    const auto walker = parseDescriptor("12|42001|25||Lan");
    ASSERT_TRUE(walker);
    EXPECT_EQ(walker->id, "12");
    EXPECT_EQ(walker->model, "42001");
    EXPECT_EQ(walker->level, 25);
    EXPECT_EQ(walker->car, "");
    EXPECT_EQ(walker->name, "Lan");
    EXPECT_FALSE(parseDescriptor("12|42001|25|0"));
    EXPECT_FALSE(parseDescriptor(""));
}

}  // namespace
}  // namespace rpg::townrules
