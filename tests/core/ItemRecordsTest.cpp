/*
 * Checks how items and skills from JSON are filled in from the tables: an item from its model and
 * refine rows, a skill from its model. The tests cover ids that are missing or unknown as well as
 * good ones. A member of the wrong type must give null and leave an error in the reader.
 */
#include <gtest/gtest.h>

#include "core/JsonReader.h"
#include "core/TableText.h"
#include "core/VMatter.h"
#include "core/VSkill.h"

namespace rpg {

namespace {

using testing::tablesOf;

// The model m1 names refine row 8, while the first item below asks for row 7; their prices of 1
// and 35.5 show in the cost which row was used.
const Tables& itemTables() {
    static const Tables tables = tablesOf({
        {Table::Matter,
         "#^id^icon_id^name^type^grade^attack^defense^hp^price^refineID\nc^m1^9^Blade^1^4^10^5^50^100^8\n"},
        {Table::Refine,
         "#^id^progress^silver^price^duan_max^duan^attack^defense^hp\nc^7^99.5^300^35.5^9^2^3^4^5\n"
         "c^8^10^20^1^9^1^1^1^1\n"},
        {Table::Skill,
         "#^id^iconId^name^level^weili^type^kind^gas\nc^2101^i1^Sword^1^50^1^2^30\nc^2102^i2^Spear^2^60^3^4^40\n"},
    });
    return tables;
}

}  // namespace

TEST(VMatter, ItemsTakeTheirModelAndRefineLevel) {
    const auto item =
        VMatter::creat(JsonReader::parse(R"({"id":"i1","mid":"m1","rid":"7","hid":"h1","stone1":"3"})"), itemTables());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getName(), "Blade");
    EXPECT_EQ(item->getGrade(), 4);
    EXPECT_EQ(item->getCost(), 135);  // 100 + 35.5, truncated
    EXPECT_FLOAT_EQ(item->getProcess(), 99.5f);
    // The refine row's silver column, not its price column, which went into the cost above.
    EXPECT_EQ(item->getPrice(), "300");
    EXPECT_EQ(item->getAddHp(), 5);
    EXPECT_EQ(item->getDuan(), "2");
    EXPECT_EQ(item->getStone1(), "3");

    // Without a model the base values are zero and the name empty, but the refine row still
    // counts: the cost is 35.5 cut to 35.
    const auto bare = VMatter::creat(JsonReader::parse(R"({"rid":"7"})"), itemTables());
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->getName(), "");
    EXPECT_EQ(bare->getBaseAttack(), 0);
    EXPECT_EQ(bare->getAddAttack(), 3);
    EXPECT_EQ(bare->getCost(), 35);

    // A rid of "0" stands for no refining: the id reads as empty and only the model's price of 100
    // is left.
    const auto unrefined = VMatter::creat(JsonReader::parse(R"({"mid":"m1","rid":"0"})"), itemTables());
    ASSERT_TRUE(unrefined);
    EXPECT_EQ(unrefined->getRefineId(), "");
    EXPECT_EQ(unrefined->getAddAttack(), 0);
    EXPECT_EQ(unrefined->getCost(), 100);

    // A new item has no rid of its own, so the model's refineID gives it row 8, and the cost is
    // 100 + 1.
    const auto fresh = VMatter::newMatter("m1", "i9", itemTables());
    EXPECT_EQ(fresh->getID(), "i9");
    EXPECT_EQ(fresh->getRefineId(), "8");
    EXPECT_EQ(fresh->getCost(), 101);

    // A member may be absent, but one that is present must be text; a number, a zero and a null
    // all fail.
    for (const char* json : {R"({"mid":1})", R"({"stone2":0})", R"({"rid":null})"}) {
        const JsonReader value = JsonReader::parse(json);
        EXPECT_EQ(VMatter::creat(value, itemTables()), nullptr) << json;
        EXPECT_FALSE(value.ok()) << json;
    }
}

TEST(VSkill, SkillsCopyTheirModelsDescription) {
    const auto bare = VSkill::creat(JsonReader::parse(R"({"id":"s1","hid":"h1"})"), itemTables());
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->getHeroId(), "h1");
    EXPECT_EQ(bare->getModelId(), "");
    EXPECT_EQ(bare->getName(), "");

    const auto skill = VSkill::creat(JsonReader::parse(R"({"id":"s1","mid":"2101","position":"1"})"), itemTables());
    ASSERT_TRUE(skill);
    EXPECT_EQ(skill->getName(), "Sword");
    // Changing the model replaces the whole description, not just the id.
    skill->setModelId("2102", itemTables());
    EXPECT_EQ(skill->getIcon(), "i2");
    EXPECT_EQ(skill->getName(), "Spear");
    EXPECT_EQ(skill->getLevel(), "2");
    EXPECT_EQ(skill->getWeili(), "60");
    EXPECT_EQ(skill->getType(), "3");
    EXPECT_EQ(skill->getKind(), "4");
    EXPECT_EQ(skill->getGas(), "40");
    // An id without a row is still taken, but there is nothing to copy, so the description of the
    // former model, Spear, stays.
    skill->setModelId("9999", itemTables());
    EXPECT_EQ(skill->getModelId(), "9999");
    EXPECT_EQ(skill->getName(), "Spear");

    // The error names the member, so a bad answer can be traced to its field.
    const JsonReader value = JsonReader::parse(R"({"id":"s1","process":50})");
    EXPECT_EQ(VSkill::creat(value, itemTables()), nullptr);
    EXPECT_EQ(value.error(), "process: not text");
}

}  // namespace rpg
