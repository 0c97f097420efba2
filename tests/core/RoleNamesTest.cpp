/*
 * Checks how name lists are parsed from text and how a name is drawn: a surname followed by a
 * given name from the list for the chosen sex.
 */
#include <gmock/gmock.h>

#include "core/RoleNames.h"
#include "engine/base/Random.h"

namespace rpg {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(RoleNames, TheFirstThreeLinesGiveTheLists) {
    // Blank lines and empty entries are skipped and a fourth line is ignored, but a carriage
    // return stays on the last entry.
    const auto names = RoleNames::parse("\n\nLi^^Wang\r\nBai^Fei\n\n^Yue^Lan^\nExtra^Line\n");
    EXPECT_THAT(names.surnames, ElementsAre("Li", "Wang\r"));
    EXPECT_THAT(names.male, ElementsAre("Bai", "Fei"));
    EXPECT_THAT(names.female, ElementsAre("Yue", "Lan"));
}

TEST(RoleNames, ANameIsASurnameAndAGivenNameOfTheRightSex) {
    const auto names = RoleNames::parse("Li\nBai\nYue\n");
    engine::Random random;
    EXPECT_EQ(names.draw(false, random), "LiBai");
    EXPECT_EQ(names.draw(true, random), "LiYue");

    const auto missing = RoleNames::parse("");
    EXPECT_THAT(missing.surnames, IsEmpty());
    EXPECT_EQ(missing.draw(true, random), "");
    // With no given names, the surname stands alone.
    EXPECT_EQ(RoleNames::parse("Li\n").draw(false, random), "Li");
}

TEST(RoleNames, DrawsSpreadOverTheList) {
    const auto names = RoleNames::parse("A^B^C\nx^y\nz\n");
    engine::Random random(7);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(names.draw(false, random));
    // Three surnames and two given names make six pairs; the set sorts them, so the order of
    // drawing does not matter.
    EXPECT_THAT(seen, ElementsAre("Ax", "Ay", "Bx", "By", "Cx", "Cy"));
}

}  // namespace
}  // namespace rpg
