/*
 * Checks the escort rules as plain functions, with no screen, server or fixture. Each test passes
 * numbers, boxes or texts straight to the escort namespace and compares the result with values
 * written out by hand. The tests share no state, so their order does not matter. The tests with
 * tables print the case's name or input when a check fails.
 */
#include <gtest/gtest.h>

#include "side/EscortRules.h"

namespace rpg {
namespace {

using escort::Note;

TEST(EscortRules, TheButtonsFollowTheConvoysState) {
    // The sign of time picks the state: 0 is no escort, negative is arrived, positive is on the
    // road.
    struct Case {
        const char* what;
        int time, freeRefreshes;
        std::int64_t gold, deadStart, deadCut;
        bool afterInfo;
        escort::Buttons expected;
    };
    // The inner braces fill escort::Buttons in its declaration order, so reordering that struct
    // changes what these rows mean. The rows with 10 and 11 gold differ only there and pin the
    // limit: exactly 10 does not enable a refresh.
    const Case cases[] = {
        {"no escort, a free refresh", 0, 1, 0, 600, 600, true, {true, true, true, false, false, Note::Unchanged}},
        {"no free refresh and 10 gold",
         0,
         0,
         10,
         600,
         600,
         true,
         {false, true, true, false, false, Note::NoFreeRefresh}},
        {"no free refresh and 11 gold",
         0,
         0,
         11,
         600,
         600,
         true,
         {true, true, true, false, false, Note::NoFreeRefresh}},
        {"after a refresh", 0, 0, 11, 600, 600, false, {true, true, true, false, false, Note::Unchanged}},
        {"the start window closed", 0, 2, 50, 0, 600, true, {false, true, false, false, false, Note::Unchanged}},
        {"arrived, robbing still open", -1, 2, 50, 600, 600, true, {false, false, true, true, true, Note::EscortOver}},
        {"arrived, robbing closed", -1, 2, 50, 600, 0, false, {false, true, true, false, true, Note::EscortOver}},
        {"on the road", 300, 2, 50, 600, 600, true, {false, false, false, true, true, Note::Unchanged}},
    };
    for (const Case& c : cases) {
        const auto got = escort::buttonsFor(c.time, c.freeRefreshes, c.gold, c.deadStart, c.deadCut, c.afterInfo);
        EXPECT_EQ(got.refreshEnabled, c.expected.refreshEnabled) << c.what;
        EXPECT_EQ(got.startVisible, c.expected.startVisible) << c.what;
        EXPECT_EQ(got.startEnabled, c.expected.startEnabled) << c.what;
        EXPECT_EQ(got.viewVisible, c.expected.viewVisible) << c.what;
        EXPECT_EQ(got.rewardVisible, c.expected.rewardVisible) << c.what;
        EXPECT_EQ(got.note, c.expected.note) << c.what;
    }
}

TEST(EscortRules, TheOwnConvoysTrack) {
    // The track runs from x 10 to 410 in 1800 seconds. With 900 left, half is done: 10 + 400 / 2 =
    // 210. Times above 1800 or below 0 are held at the ends.
    const struct {
        int remaining;
        float startX, seconds;
    } cases[] = {{2000, 10, 1800}, {1800, 10, 1800}, {900, 210, 900}, {0, 410, 0}, {-5, 410, 0}};
    for (const auto& c : cases) {
        const escort::Track track = escort::trackFor(c.remaining);
        EXPECT_EQ(track.startX, c.startX) << c.remaining;
        EXPECT_EQ(track.seconds, c.seconds) << c.remaining;
    }
}

TEST(EscortRules, PagesOfEightConvoys) {
    EXPECT_EQ(escort::pagesFor(17, 0).count, 3);
    EXPECT_EQ(escort::pagesFor(16, 0).count, 2);
    EXPECT_TRUE(escort::pagesFor(16, 0).right);
    EXPECT_FALSE(escort::pagesFor(16, 1).right);
    EXPECT_TRUE(escort::pagesFor(16, 1).left);
    EXPECT_FALSE(escort::pagesFor(8, 0).right);
    // An empty list still counts as one page.
    EXPECT_EQ(escort::pagesFor(0, 0).count, 1);
    EXPECT_FALSE(escort::pagesFor(0, 0).left);
}

TEST(EscortRules, ATapHitsTheConvoyWhoseMiddleIsNearest) {
    // The boxes overlap from x 60 to 100, and their middles are at 50 and 110. A tap at 70 is 20
    // from the first and 40 from the second; at 95 the distances are 45 and 15.
    const std::vector<engine::Rect> boxes = {{0, 0, 100, 60}, {60, 0, 100, 60}};
    EXPECT_EQ(escort::convoyAt(boxes, {70, 30}), 0u) << "inside both, nearer the first's middle";
    EXPECT_EQ(escort::convoyAt(boxes, {95, 30}), 1u);
    EXPECT_EQ(escort::convoyAt(boxes, {30, 30}), 0u);
    EXPECT_FALSE(escort::convoyAt(boxes, {0, 30})) << "an edge is not inside";
    EXPECT_FALSE(escort::convoyAt(boxes, {200, 30}));
    EXPECT_FALSE(escort::convoyAt({}, {10, 10}));
}

TEST(EscortRules, OnlyFiveKindsOfCart) {
    for (const char* text : {"1", "3", "5"}) EXPECT_TRUE(escort::kindOf(text)) << text;
    // "2x" starts with a valid kind, so the whole text has to be the number.
    for (const char* text : {"0", "6", "-1", "", "2x"}) EXPECT_FALSE(escort::kindOf(text)) << text;
    EXPECT_EQ(escort::frameSet(1), 1);
    EXPECT_EQ(escort::frameSet(2), 2);
    EXPECT_EQ(escort::frameSet(4), 2);
    EXPECT_EQ(escort::frameSet(5), 3);
}

}  // namespace
}  // namespace rpg
