#include <gtest/gtest.h>

#include "side/ShakeRules.h"

namespace rpg {
namespace {

TEST(ShakeRules, OneLookAtTheFlag) {
    struct Case {
        bool shaken;
        int ling;
        bool known;
        bool wobble, duel, outOfLing;
    };
    const Case cases[] = {
        {true, 3, true, true, true, false},      // a shake with ling enough duels
        {true, 2, true, true, true, false},      // the last duel
        {false, 5, true, false, false, false},   // nothing happens without a shake
        {true, 1, true, true, false, true},      // the phone still wobbles, then the player is told
        {false, 1, true, false, false, true},    // told with or without a shake
        {false, 0, false, false, false, false},  // the server has not told the ling yet
        {true, 0, false, true, false, false},
    };
    for (const Case& c : cases) {
        const auto step = shake::check(c.shaken, c.ling, c.known);
        EXPECT_EQ(step.wobble, c.wobble) << c.shaken << c.ling << c.known;
        EXPECT_EQ(step.duel, c.duel) << c.shaken << c.ling << c.known;
        EXPECT_EQ(step.outOfLing, c.outOfLing) << c.shaken << c.ling << c.known;
    }
}

TEST(ShakeRules, TheNewestLineStandsFirst) {
    const std::string list = shake::prepend(shake::prepend(" ", "first"), "second");
    EXPECT_EQ(list, "second\n    first\n     ");
}

TEST(ShakeRules, LingIsAWholeNumberOfText) {
    EXPECT_EQ(shake::lingOf("12"), 12);
    EXPECT_EQ(shake::lingOf("0"), 0);
    for (const char* bad : {"", "x", "3x", " 3", "99999999999"}) EXPECT_FALSE(shake::lingOf(bad)) << bad;
}

}  // namespace
}  // namespace rpg
