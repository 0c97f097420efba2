/*
 * Pins how the string helpers treat malformed input: parsing a number stops at the first stray
 * character and clamps to the int range.
 */
#include <climits>

#include <gmock/gmock.h>

#include "engine/base/Strings.h"

namespace engine {

using testing::ElementsAre;

TEST(Strings, NumbersReadTheirLeadingDigitsAndNeverOverflow) {
    const std::pair<const char*, int> cases[] = {
        {" +12x", 12}, {"-7.9", -7}, {"x1", 0}, {"", 0}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(toInt(text), value) << text;
    EXPECT_EQ(toDouble(" 1e-1s"), 0.1);
    EXPECT_EQ(toDouble("inf"), 0);
    EXPECT_EQ(clampToInt(1e300), INT_MAX);
}

TEST(Strings, PiecesEndOnSeparatorsAndCharacterBoundaries) {
    EXPECT_THAT(split("^a^^b^", '^'), ElementsAre("a", "b"));
    EXPECT_THAT(utf8Characters("a江\xE6\xB9"), ElementsAre("a", "江", "\xE6", "\xB9"));
    // The limit counts bytes: five hold one three-byte character whole, and the cut second one is
    // dropped.
    EXPECT_EQ(utf8Prefix("江湖", 5), "江");
}

}  // namespace engine
