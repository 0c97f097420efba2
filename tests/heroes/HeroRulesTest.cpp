/*
 * Checks the drag, paging, layout and roster rules behind the hero screen directly, with no scene
 * or server running. The first tests call pure functions on points and counts. The roster tests
 * build small tables from text, wrap JSON members into a whole answer, read a HeroRoster from it
 * and compare hero values before and after a change, so they rest on differences rather than on
 * absolute attack figures. Changes come as a second JSON array, which checkChanges judges by shape
 * before applyChanges moves items or heroes in the roster already read.
 */
#include <gmock/gmock.h>

#include "core/JsonReader.h"
#include "core/Tables.h"
#include "heroes/HeroRoster.h"
#include "heroes/HeroRules.h"

namespace rpg::heroes {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// One drag and the places it should ask the server for, in the order of asking. Places count from
// 1, 0 stands for the home area (bench or bag), and an empty list means nothing is sent.
struct DropCase {
    const char* what;
    engine::Point start;
    engine::Point release;
    std::vector<int> sent;
};

// The order of the result matters as much as its content: frames by rising place, then 0 if the
// release is in the home area and the drag began outside it. Without that last condition,
// shuffling icons within the bench or bag would send requests.
TEST(HeroDrops, AReleaseAsksForEveryNearFrameThenTheHomeArea) {
    const engine::Point lineUp[] = {lineUpFrame(1), lineUpFrame(2), lineUpFrame(3)};
    // The near circles of neighbouring frames overlap. With frames 1 and 2 at x 210 and 325, a
    // release at x 267 is 57 px from one and 58 px from the other, so both are asked for.
    const DropCase heroCases[] = {
        {"a drag of 64 px sends nothing, even onto a frame", {210, 416}, lineUpFrame(1), {}},
        {"onto a frame", reserveIcon(0), lineUpFrame(2), {2}},
        {"between two frames 115 px apart, lower place first", reserveIcon(0), {267, 480}, {1, 2}},
        {"from the line-up onto the bench", lineUpIcon(3), reserveIcon(2), {0}},
        {"from the bench onto the bench", reserveIcon(0), reserveIcon(3), {}},
        {"outside every target", lineUpIcon(1), {300, 250}, {}},
        {"the bench's edge is outside it", lineUpIcon(1), {920, 480}, {}},
    };
    for (const auto& one : heroCases) {
        EXPECT_THAT(dropTargets(lineUp, inReserveArea, one.start, one.release), ElementsAreArray(one.sent)) << one.what;
    }

    const engine::Point skills[] = {skillSlot(1), skillSlot(2), skillSlot(3)};
    const engine::Point gear[] = {equipmentSlot(1), equipmentSlot(2), equipmentSlot(3), equipmentSlot(4)};
    // The slots stand at x 290 and 396, so x 343 is 53 px from each and both answer. In the next
    // check y 313 is likewise 48 px from the gear slots at y 361 and 265.
    EXPECT_THAT(dropTargets(skills, inBagArea, bagCell(0), {343, 140}), ElementsAre(1, 2)) << "106 px apart";
    EXPECT_THAT(dropTargets(gear, inBagArea, bagCell(0), {290, 313}), ElementsAre(1, 2)) << "96 px apart";
    EXPECT_THAT(dropTargets(skills, inBagArea, skillSlot(1), {560, 140}), ElementsAre(3, 0))
        << "in the bag and near slot 3: the slot, then the bag";
    // The release is about 62 px from slot 3 at (502, 361), which is near enough, but about 95 px
    // from slot 4 at (502, 265), which is not. The drag began outside the bag, so 0 follows.
    EXPECT_THAT(dropTargets(gear, inBagArea, equipmentSlot(1), {560, 340}), ElementsAre(3, 0));
    EXPECT_THAT(dropTargets(gear, inBagArea, bagCell(0), bagCell(5)), IsEmpty()) << "bag to bag";
}

// Pages count from 0, and a next page exists only when heroes or items remain beyond the current
// one. An exactly full page has none: 4 on the bench or 6 in the bag still fit on page 0.
TEST(HeroPages, ArrowsFollowThePageAndTheCount) {
    EXPECT_FALSE(hasNextPage(0, 4, kReservePerPage)) << "four on the bench: one page";
    EXPECT_TRUE(hasNextPage(0, 5, kReservePerPage));
    EXPECT_FALSE(hasNextPage(1, 5, kReservePerPage));
    EXPECT_FALSE(hasNextPage(0, 6, kBagPerPage));
    EXPECT_TRUE(hasNextPage(0, 7, kBagPerPage));
    EXPECT_FALSE(hasNextPage(0, 0, kBagPerPage));
    EXPECT_EQ(barPercent(0, 0), 0) << "a level row without experience";
    // A full bar is 99.9 rather than 100, so half the experience gives 50 * 99.9 / 100 = 49.95.
    EXPECT_NEAR(barPercent(50, 100), 49.95f, 0.001f);
}

TEST(HeroPlaces, SlotsAndCellsStandWhereTheScreenDrawsThem) {
    EXPECT_EQ(equipmentSlot(1), (engine::Point{290, 361}));
    EXPECT_EQ(equipmentSlot(2), (engine::Point{290, 265}));
    EXPECT_EQ(equipmentSlot(3), (engine::Point{502, 361}));
    EXPECT_EQ(equipmentSlot(4), (engine::Point{502, 265}));
    EXPECT_EQ(skillSlot(3), (engine::Point{502, 140}));
    EXPECT_EQ(bagCell(5), (engine::Point{810, 216}));
    EXPECT_EQ(lineUpIcon(3), (engine::Point{440, 485}));
    EXPECT_EQ(reserveIcon(3), (engine::Point{886, 488}));
}

/// Tables of two models, two items of kind 1 and 4, a mount that adds to attack in place 1 and one refine level.
Tables smallTables() {
    Tables tables;
    tables.loadText(Table::Npc,
                    "c^id^name^iconId^grade^type^hp^attack^defense^body^force^sword\n"
                    "n^41001^Qin^41001^3^3^500^70^30^9^10^14\nn^41002^Kong^41002^3^1^600^60^40^14^9^8\n");
    tables.loadText(Table::Matter,
                    "c^id^name^icon_id^type^grade^attack^defense^hp^price^refineID\n"
                    "m^800001^Blade^800001^1^2^30^0^0^200^0\nm^800005^Boots^800005^4^1^0^8^30^120^0\n");
    tables.loadText(Table::Car, "c^id^name^icon_id^type1^value1\nc^3101^Horse^3101^1^50\n");
    return tables;
}

// Wraps lists of members into a complete answer. The arguments are the inside of the arrays and of
// the book object, without their brackets, so a test can spoil one part and leave the rest valid.
std::string answer(
    const std::string& heroes, const std::string& matters,
    const std::string& book = R"("b1000":"0","b2000":"0","b3000":"0","b4000":"0","b5000":"0","b6000":"0")") {
    return R"({"heros":[)" + heroes + R"(],"book":{)" + book + R"(},"skills":[],"matters":[)" + matters + "]}";
}

constexpr const char* kTwoHeroes = R"({"id":"1","mid":"41001","level":"5","position":"1"},)"
                                   R"({"id":"2","mid":"41002","level":"5","position":"0"})";

TEST(HeroRosterRead, KeepsEquipmentPutsItOnItsWearerAndTheMountOnTheLineUp) {
    const Tables tables = smallTables();
    auto player = VUser::creat(JsonReader::parse(R"({"id":"p","level":"30"})"), tables, nullptr);
    player->setCar("3101");
    const auto plain = JsonReader::parse(answer(kTwoHeroes, ""));
    // Read without a player, so no mount applies; these heroes are the baseline for the
    // comparisons below.
    const auto bare = HeroRoster::read(plain, tables, nullptr);
    ASSERT_TRUE(bare) << plain.error();

    // Item 9 names hero 1 but has position 0, so it counts as being in the bag. Item 8 has a
    // wearer and a slot, yet its kind alone keeps it out of the roster.
    const auto reader = JsonReader::parse(answer(kTwoHeroes, R"({"id":"7","mid":"800001","hid":"2","position":"1"},)"
                                                             R"({"id":"8","mid":"800005","hid":"2","position":"2"},)"
                                                             R"({"id":"9","mid":"800001","hid":"1","position":"0"})"));
    const auto roster = HeroRoster::read(reader, tables, player.get());
    ASSERT_TRUE(roster) << reader.error();
    EXPECT_EQ(roster->matters().size(), 2u) << "the boots are of kind 4";
    EXPECT_EQ(roster->hero("2")->getAttack(), bare->hero("2")->getAttack() + 30) << "the blade it wears";
    EXPECT_EQ(roster->hero("1")->getAttack(), bare->hero("1")->getAttack() * 3 / 2)
        << "the mount's half again, in the line-up only; the blade in the bag adds nothing";
    EXPECT_EQ(roster->lineUp().size(), 1u);
    EXPECT_EQ(roster->bagMatters().size(), 1u);
    ASSERT_NE(roster->withBooksOnly("1"), nullptr);
    EXPECT_EQ(roster->withBooksOnly("1")->getAttack(), bare->hero("1")->getAttack()) << "as it was before the mount";
    EXPECT_EQ(roster->withBooksOnly("2"), nullptr) << "on the bench";
}

// In turn: no hero list, a book one key short, a book value that is a number instead of text, a
// hero that is no object, an item whose id is a number, and a book that is an array. Numbers must
// arrive as text throughout.
TEST(HeroRosterRead, ABadMemberDropsTheWholeAnswer) {
    const Tables tables = smallTables();
    const std::string cases[] = {
        R"({"book":{},"skills":[],"matters":[]})",
        answer(kTwoHeroes, "", R"("b1000":"0","b2000":"0","b3000":"0","b4000":"0","b5000":"0")"),
        answer("", "", R"("b1000":"0","b2000":"0","b3000":"0","b4000":"0","b5000":"0","b6000":1)"),
        answer(R"({"id":"1"},3)", ""),
        answer(kTwoHeroes, R"({"id":7})"),
        R"({"heros":[],"book":[],"skills":[],"matters":[]})",
    };
    for (const auto& text : cases) {
        const auto reader = JsonReader::parse(text);
        EXPECT_EQ(HeroRoster::read(reader, tables, nullptr), nullptr) << text;
        // The failure must also be left on the reader, since the null roster alone does not say
        // what was wrong.
        EXPECT_FALSE(reader.ok()) << text;
    }
}

TEST(HeroRosterChanges, AWornItemMovesItsValuesFromOneWearerToTheOther) {
    const Tables tables = smallTables();
    const auto reader = JsonReader::parse(answer(kTwoHeroes, R"({"id":"7","mid":"800001","hid":"1","position":"1"})"));
    auto roster = HeroRoster::read(reader, tables, nullptr);
    ASSERT_TRUE(roster);
    // The first figure already includes the blade's 30 attack and the second does not, so the move
    // must lower one and raise the other by 30.
    const int first = roster->hero("1")->getAttack();
    const int second = roster->hero("2")->getAttack();

    const auto move = JsonReader::parse(R"([{"mid":"7","hid":"2","pos":"3"}])");
    ASSERT_TRUE(HeroRoster::checkChanges(move));
    EXPECT_EQ(roster->applyChanges(move, tables), HeroRoster::Change::Matters);
    EXPECT_EQ(roster->hero("1")->getAttack(), first - 30);
    EXPECT_EQ(roster->hero("2")->getAttack(), second + 30);

    // Twice into the same slot counts once; into the bag takes it off.
    (void)roster->applyChanges(move, tables);
    EXPECT_EQ(roster->hero("2")->getAttack(), second + 30);
    (void)roster->applyChanges(JsonReader::parse(R"([{"mid":"7","hid":"0","pos":"0"}])"), tables);
    EXPECT_EQ(roster->hero("2")->getAttack(), second);

    // The last kind of change decides what is redrawn; an unknown id still counts, a change of no kind does not.
    const auto mixed = JsonReader::parse(R"([{"mid":"99","hid":"1","pos":"1"},{"id":"2","pos":"3"},{"x":1}])");
    // The item entry comes first and the hero entry after it, so the result is Heroes; the final
    // entry, with no known key, does not reset it to None.
    EXPECT_EQ(roster->applyChanges(mixed, tables), HeroRoster::Change::Heroes);
    EXPECT_EQ(roster->hero("2")->getPosition(), "3");
    EXPECT_EQ(roster->applyChanges(JsonReader::parse("[]"), tables), HeroRoster::Change::None);

    // A bare number, a hero without a position, a skill without a hero, and an item whose hero id
    // is a number.
    for (const char* bad :
         {R"([3])", R"([{"id":"1"}])", R"([{"sid":"1","pos":"1"}])", R"([{"mid":"7","hid":2,"pos":"1"}])"}) {
        EXPECT_FALSE(HeroRoster::checkChanges(JsonReader::parse(bad))) << bad;
    }
}

}  // namespace
}  // namespace rpg::heroes
