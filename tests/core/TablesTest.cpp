/*
 * Loads small "^"-separated files from disk and checks how the table reader treats irregular ones.
 * Each test writes its files under a folder of its own, loads them through the Tables member and
 * then looks up rows by id and fields by column name. The forgiving rules matter most here: gaps
 * close up, absent things read as empty or 0, and a later load replaces a table without touching
 * rows already handed out.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/Tables.h"
#include "engine/base/Strings.h"

namespace rpg {

namespace {

/// A resource root of its own under the temporary folder.
class TablesTest : public ::testing::Test {
protected:
    TablesTest() {
        // The test's name and the process id make the folder unique, so test processes running
        // side by side do not share files.
        root_ =
            std::filesystem::temp_directory_path() /
            engine::concat("tables-", ::testing::UnitTest::GetInstance()->current_test_info()->name(), "-", getpid());
        std::filesystem::create_directories(root_ / "config");
        tables.setRoot(root_.string() + "/");
    }
    ~TablesTest() override { std::filesystem::remove_all(root_); }

    // Binary mode keeps "\n" and "\r\n" as written on every platform. The stream is a temporary,
    // closed at the end of the statement, so the file is complete before a load.
    void write(Table number, std::string_view content) {
        std::ofstream(root_ / Tables::getPath(number), std::ios::binary) << content;
    }

    Tables tables;

private:
    std::filesystem::path root_;
};

}  // namespace

TEST_F(TablesTest, EmptyFieldsAndLinesCollapseAndShiftTheRestLeft) {
    write(Table::Npc,
          "#^id^name^hp\n"
          "c^1^Li^10\n"
          "\n"
          "c^2^^20\n"      // hp moves under "name"
          "c^3\n"          // no name, no hp
          "c^4^Wu^40^x\n"  // the extra field is dropped
          "c^^5^Zhao\n"    // registered under what stood in the third field
          "c^1^Later^11\n");
    ASSERT_TRUE(tables.loadConfig(Table::Npc));

    struct Case {
        const char* id;
        const char* name;
        const char* hp;
    };
    // Id 1 appears twice in the file and the later row holds. For id 2 the fields close up to c,
    // 2, 20, which leaves "20" as the name and no hp.
    const Case cases[] = {{"1", "Later", "11"}, {"2", "20", ""}, {"3", "", ""}, {"4", "Wu", "40"}, {"5", "Zhao", ""}};
    for (const auto& c : cases) {
        const Row row = tables.getConfig(Table::Npc, c.id);
        EXPECT_TRUE(row) << c.id;
        EXPECT_EQ(row.text("name"), c.name) << c.id;
        EXPECT_EQ(row.text("hp"), c.hp) << c.id;
    }
    EXPECT_FALSE(tables.getConfig(Table::Npc, ""));
    EXPECT_EQ(tables.getConfig(Table::Npc, "4").text("x"), "");
}

TEST_F(TablesTest, MissingTablesRowsAndColumnsReadAsEmpty) {
    write(Table::Text, "#^name^content\nc^40001^hello\n");  // no "id" column
    write(Table::Param, "#^id^param_2\nc^805^12.9\nc^806^-3.5\nc^807^x\r\n");
    EXPECT_TRUE(tables.loadConfig(Table::Text));
    EXPECT_TRUE(tables.loadConfig(Table::Param));

    EXPECT_EQ(tables.text(40001), "");
    // A table number or table that was not loaded gives a row that tests false, and reading a
    // number from such a row gives 0.
    EXPECT_FALSE(tables.getConfig(static_cast<Table>(16), "1"));
    EXPECT_FALSE(tables.getConfig(Table::Buff, "1"));
    EXPECT_EQ(tables.getConfig(Table::Buff, "1").integer("anything"), 0);
    // The fraction is cut toward zero: 12.9 gives 12 and -3.5 gives -3, not -4. Text that is no
    // number and an id without a row both give 0.
    EXPECT_EQ(tables.getLevelLock(805), 12);
    EXPECT_EQ(tables.getLevelLock(806), -3);
    EXPECT_EQ(tables.getLevelLock(807), 0);
    EXPECT_EQ(tables.getLevelLock(999), 0);
}

TEST_F(TablesTest, CarriageReturnsStayInTheLastField) {
    write(Table::Level, "#^id^exp\r\nc^1^100\r\n");
    ASSERT_TRUE(tables.loadConfig(Table::Level));
    // Lines are split at "\n" alone, so the header's last column is really named "exp\r" and must
    // be asked for by that name.
    EXPECT_EQ(tables.getConfig(Table::Level, 1).text("exp"), "");
    EXPECT_EQ(tables.getConfig(Table::Level, 1).text("exp\r"), "100\r");
}

TEST_F(TablesTest, TheSecondStoryJoinsTheFirstAndTheFirstWinsWhenLoadedLater) {
    write(Table::Story2, "#^id^text\nc^1^second\nc^900^only second\n");
    write(Table::Guide2, "#^id^step\nc^7^g2\n");
    write(Table::Story, "#^id^text\nc^1^first\n");
    write(Table::Guide, "#^id^step\nc^8^g1\n");

    // The second story's rows go into Story and Guide themselves. Loading those tables afterwards
    // must keep rows such as 900, and id 1, present in both, takes the first file's text.
    EXPECT_TRUE(tables.loadSecondStory());
    EXPECT_TRUE(tables.loadConfig(Table::Story));
    EXPECT_TRUE(tables.loadConfig(Table::Guide));

    EXPECT_EQ(tables.getConfig(Table::Story, 1).text("text"), "first");
    EXPECT_EQ(tables.getConfig(Table::Story, 900).text("text"), "only second");
    EXPECT_EQ(tables.getConfig(Table::Guide, 7).text("step"), "g2");
    EXPECT_EQ(tables.getConfig(Table::Guide, 8).text("step"), "g1");
    // Nothing is stored under Story2 itself.
    EXPECT_FALSE(tables.getConfig(Table::Story2, 900));

    EXPECT_TRUE(Tables::entersSecondStory(51, 52));
    EXPECT_FALSE(Tables::entersSecondStory(52, 53));
    EXPECT_FALSE(Tables::entersSecondStory(50, 51));
}

TEST_F(TablesTest, AFileThatCannotBeReadFailsItsLoadAndRowsInHandOutliveAReload) {
    write(Table::Skill, "#^id^name\nc^2101^Sword\n");
    ASSERT_TRUE(tables.loadConfig(Table::Skill));
    const Row held = tables.getConfig(Table::Skill, 2101);

    write(Table::Skill, "#^id^name\nc^2102^Spear\n");
    ASSERT_TRUE(tables.loadConfig(Table::Skill));
    EXPECT_FALSE(tables.getConfig(Table::Skill, 2101));
    EXPECT_EQ(held.text("name"), "Sword");

    // A failed load also empties the table: 2102 was there before and is gone afterwards, while
    // the held row still reads "Sword".
    std::filesystem::remove(std::filesystem::path(tables.root()) / Tables::getPath(Table::Skill));
    EXPECT_FALSE(tables.loadConfig(Table::Skill));
    EXPECT_FALSE(tables.getConfig(Table::Skill, 2102));
    EXPECT_EQ(held.text("name"), "Sword");

    EXPECT_FALSE(tables.loadConfig(Table::Story));
    EXPECT_FALSE(tables.loadSecondStory());
}

}  // namespace rpg
