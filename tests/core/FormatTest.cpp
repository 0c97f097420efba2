/*
 * Pins down the text helpers at their limits: numbers, times, shortened amounts, captions,
 * replacement, colours and resource paths. Most tests run a list of inputs and expected results,
 * chosen on both sides of a threshold. Helpers that print units take them from a small text table,
 * and the path test works on real files in a temporary folder.
 */
#include <climits>
#include <filesystem>
#include <fstream>
#include <tuple>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/Format.h"
#include "core/TableText.h"
#include "engine/base/Strings.h"

namespace rpg {

namespace {

using testing::tablesOf;

// The texts are found by id, so a unit that reads wrong points to the wrong id. Only the number
// one has a text, which is why two reads as empty later on.
const Tables& unitTexts() {
    static const Tables tables = tablesOf({{Table::Text,
                                            "#^id^content\n"
                                            "c^40081^d\nc^40082^h\nc^40083^m\nc^40084^s\nc^40021^W\nc^40061^one\n"}});
    return tables;
}

}  // namespace

TEST(Format, NumbersOutsideTheShownRangeReadAsZero) {
    // What is shown fits nine characters, the minus sign included: nine digits above zero, eight
    // below.
    const std::pair<int, const char*> cases[] = {
        {999999999, "999999999"}, {1000000000, "0"}, {-99999999, "-99999999"},
        {-100000000, "0"},        {INT_MIN, "0"},    {0, "0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(toString(value), text) << value;
}

TEST(Format, TimesShowEachUnitAboveZeroAndAWholeUnitInTheNextSmaller) {
    // A unit appears only when the seconds left exceed it. 3600 is not above an hour and becomes
    // 60m, while 7200 is and becomes 2h. 90061 is 86400 + 3600 + 60 + 1, one of each.
    const std::pair<int, const char*> cases[] = {
        {90061, "1d1h1m1s"}, {3600, "60m"}, {60, "60s"}, {7200, "2h"},
        {86400, "24h"},      {0, ""},       {-5, ""},    {INT_MAX, "24855d3h14m7s"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(toTime(seconds, unitTexts()), text) << seconds;
}

TEST(Format, TenThousandsAreShortened) {
    // The amount must exceed 10000 to be shortened, and the rest is cut, not rounded: 234567 gives
    // 23W. Text that is no number, and negative amounts, come back as they are.
    const std::pair<const char*, const char*> wan[] = {
        {"10000", "10000"}, {"10001", "1W"}, {"234567", "23W"}, {"abc", "abc"}, {"-50000", "-50000"},
    };
    for (const auto& [number, text] : wan) EXPECT_EQ(toWan(number, unitTexts()), text) << number;

    // Here the threshold itself is shortened, unlike 10000 above.
    EXPECT_EQ(toShiWan(9999999, unitTexts()), "9999999");
    EXPECT_EQ(toShiWan(10000000, unitTexts()), "1000W");
    EXPECT_EQ(toShiWan(INT_MAX, unitTexts()), "214748W");
    EXPECT_EQ(getChineseNumber(1, unitTexts()), "one");
    EXPECT_EQ(getChineseNumber(2, unitTexts()), "");
    EXPECT_EQ(getChineseNumber(INT_MAX, unitTexts()), "");
}

TEST(Format, ACaptionAndItsValueStandOneBlankApart) {
    // Blanks at the end of the caption and the start of the value are dropped before one is put
    // between them. A blank that leads the caption stays, and an empty side still gets the blank.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Power", "50", "Power 50"},
        {" Silver ", "150", " Silver 150"},
        {"Soul  ", "30", "Soul 30"},
        {"Price:", " 100", "Price: 100"},
        {"Gold ", " 5", "Gold 5"},
        {"Insight", "", "Insight "},
        {"", "7", " 7"},
    };
    for (const auto& [caption, value, line] : cases) EXPECT_EQ(joinWithBlank(caption, value), line) << caption;
}

TEST(Format, ReplacementNeverRescansWhatItInserted) {
    EXPECT_EQ(replaceString("a-b-c", "-", "--"), "a--b--c");
    // Searching the inserted "ba" again would find its "a" and never end.
    EXPECT_EQ(replaceString("aaa", "a", "ba"), "bababa");
    EXPECT_EQ(replaceString("abc", "", "x"), "abc");
    EXPECT_EQ(replaceString("Lv {n} of {n}", "{n}", "3"), "Lv 3 of 3");
}

TEST(Format, GradesHaveTheirColours) {
    EXPECT_EQ(getTypeColor(3), (engine::Color3{0, 24, 255}));
    EXPECT_EQ(getTypeColor(5), (engine::Color3{255, 102, 0}));
    EXPECT_EQ(getTypeColor(6), engine::kBlack);
}

TEST(Format, MissingOrClimbingResourcePathsGiveTheDefaultIcon) {
    // The process id keeps test runs that overlap out of each other's folder.
    const auto base = std::filesystem::temp_directory_path() / engine::concat("respath-", getpid());
    std::filesystem::create_directories(base / "root/matter");
    std::ofstream(base / "root/matter/a0.png") << "png";
    // A real file whose name starts with two dots, to tell such a name from a ".." that climbs a
    // folder.
    std::ofstream(base / "root/matter/..a0.png") << "png";
    std::ofstream(base / "secret.txt") << "secret";
    const std::string root = (base / "root").string() + "/";
    const std::string fallback = root + "npc/icon/40001.png";

    EXPECT_EQ(findResPath(root, "matter/a0.png"), root + "matter/a0.png");
    EXPECT_EQ(findResPath(root, "matter/a1.png"), fallback);  // the default icon itself is missing too
    EXPECT_EQ(findResPath(root, "matter"), fallback);         // a folder is no file
    EXPECT_EQ(findResPath(root, "../secret.txt"), fallback);
    EXPECT_EQ(findResPath(root, "matter/../matter/a0.png"), fallback);
    // The length of 20 keeps the null byte and ".plist" in the view. Cut at the null, the path
    // would name a0.png, which exists, so the whole path must be refused.
    EXPECT_EQ(findResPath(root, std::string_view("matter/a0.png\0.plist", 20)), fallback);
    EXPECT_EQ(findResPath(root, "matter/..a0.png"), root + "matter/..a0.png");  // dots inside a name are fine
    std::filesystem::remove_all(base);
}

}  // namespace rpg
