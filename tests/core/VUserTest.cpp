/*
 * Builds players and heroes from JSON against a small set of in-memory tables and checks the
 * resulting stats, text fields and error messages. The player comes from init, which reads a login
 * answer; heroes come from creat, which may also be given the player whose level they follow.
 * Rewards, stones, items, mounts and books then change such an object, and the tests compare the
 * totals before and after. Bad input is reported through the JsonReader that was passed in, so
 * several tests keep that reader and inspect its error. The expected numbers depend on the rows in
 * gameTables, so a changed row changes them too.
 */
#include <climits>
#include <functional>

#include <gtest/gtest.h>

#include "core/JsonReader.h"
#include "core/PlayerNotices.h"
#include "core/TableText.h"
#include "core/VMatter.h"
#include "core/VUser.h"
#include "engine/base/Strings.h"

namespace rpg {

namespace {

using testing::tablesOf;

// Built once and kept until the program ends, so a reference to the tables stays valid for every
// user made in these tests.
const Tables& gameTables() {
    static const Tables tables = tablesOf({
        {Table::Npc,
         "#^id^iconId^grade^body^force^sword^attack^defense^hp^type\n"
         "c^5001^40005^3^100^100^100^200^150^1000^2\n"
         "c^5002^40006^3^100^100^100^200^150^1000^0\n"
         "c^5003^40007^1^205^10^10^10^10^100^1\n"},
        {Table::Param,
         "#^id^param_2^param_3^param_4^param_5^param_6^param_7^param_8^param_9^param_10^param_11^param_12^param_13\n"
         "c^930^0.5^4^0.25^1^1^10^0^0^0.5^2^1^3\n"},
        {Table::Stone, "#^id^attack^defense^hp^body^force^sword\nc^1^0.1^0^0^0^0^0\nc^2^0^0.1^0^0^0^0\n"},
        {Table::Matter, "#^id^icon_id^name^attack^defense^hp\nc^m1^9^Blade^10^5^50\n"},
        {Table::Car, "#^id^type3^value3\nc^7^4^10\n"},
        {Table::Book, "#^id^effect\nc^b1^2.5\nc^b0^0\n"},
    });
    return tables;
}

// A null result does not stop the test here, because EXPECT only records the failure; a caller
// that wants to stop has to assert on the pointer.
std::unique_ptr<VUser> hero(std::string_view json, const VUser* player = nullptr) {
    const JsonReader value = JsonReader::parse(json);
    auto user = VUser::creat(value, gameTables(), player);
    EXPECT_TRUE(value.ok()) << value.error();
    return user;
}

// The amounts are text, as the login answer requires. The model 5001 supplies icon 40005 and grade
// 3 from the Npc table.
std::unique_ptr<VUser> player() {
    return VUser::init(JsonReader::parse(R"({"name":"Li","mid":"5001","level":"11","exp":"777","silver":"1000",
        "physical":"50","social":"5","gold":"10","power":"0","ganwu":"3"})"),
                       gameTables());
}

// Receives the combat power notices for as long as it lives. The destructor installs null and does
// not restore an earlier receiver, so two of these should not overlap.
struct ZhanliRises : PlayerNotices {
    ZhanliRises() { Upcall<PlayerNotices>::install(this); }
    ~ZhanliRises() override { Upcall<PlayerNotices>::install(nullptr); }
    void showZhanli(int before, int gain) override { shown.emplace_back(before, gain); }
    std::vector<std::pair<int, int>> shown;
};

}  // namespace

TEST(VUser, TheLoginAnswerNeedsItsMembersOfTheirKinds) {
    const auto user = player();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->getName(), "Li");
    EXPECT_EQ(user->getIcon(), "40005");
    EXPECT_EQ(user->grade, 3);
    EXPECT_EQ(user->getLevel(), 11);
    EXPECT_EQ(user->getExp(), 777);
    EXPECT_EQ(user->getSilver(), "1000");
    // The answer has no zhanli, and 10 is what the getter then gives. A zhanli of 0 that is sent
    // stays 0, as the next user shows.
    EXPECT_EQ(user->getZhanli(), 10);
    EXPECT_EQ(user->getIron(), 0);
    EXPECT_EQ(user->getGJ(), "0");  // the login answer carries no stats

    const auto zero = VUser::init(JsonReader::parse(R"({"name":"a","mid":"1","level":"1","zhanli":0})"), gameTables());
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->getZhanli(), 0);

    // Level and gold must be text and zhanli a whole number, so the right digits in the wrong kind
    // are still refused. The error names the member.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"mid":"1","level":"1"})", "name: missing"},
        {R"({"name":"a","level":"1"})", "mid: missing"},
        {R"({"name":"a","mid":"1","level":1})", "level: not text"},
        {R"({"name":"a","mid":"1","level":"1","zhanli":"5"})", "zhanli: not an integer"},
        {R"({"name":"a","mid":"1","level":"1","gold":5})", "gold: not text"},
        {R"([])", "answer: not an object"},
    };
    for (const auto& [json, error] : bad) {
        const JsonReader value = JsonReader::parse(json);
        EXPECT_EQ(VUser::init(value, gameTables()), nullptr) << json;
        EXPECT_EQ(value.error(), error);
    }
}

// Growth counts the levels above 1: at level 11 with a star, attack goes from 200 to 290, a gain
// of 90 over ten levels. At level 1 the table values stand as they are.
TEST(VUser, HeroesGrowWithLevelOnlyWhenTheyHaveAStar) {
    const auto leader = player();
    struct Case {
        const char* json;
        int attack, defense, hp, body, force, sword, level, exp;
        bool follows;
    };
    const Case cases[] = {
        // Type 2 favours force: grade 3, star 1, level 11 reads row 930.
        {R"({"mid":"5001","star":"1","level":"11"})", 290, 185, 1200, 170, 230, 170, 11, 0, false},
        // Any other type grows the three alike.
        {R"({"mid":"5002","star":"1","level":"11"})", 290, 185, 1200, 230, 230, 230, 11, 0, false},
        // Without a star, no growth, and the star is 1.
        {R"({"mid":"5001","level":"11"})", 200, 150, 1000, 100, 100, 100, 11, 0, false},
        // Level 0 follows the player's level and experience.
        {R"({"mid":"5001","star":"1","level":"0","exp":"5"})", 290, 185, 1200, 170, 230, 170, 11, 777, true},
        // At level 1 nothing grows; "hp" replaces the table and growth.
        {R"({"mid":"5001","star":"1","level":"1","hp":77})", 200, 150, 77, 100, 100, 100, 1, 0, false},
        {R"({"mid":"5001","star":"1","level":"11","hp":"88"})", 290, 185, 88, 170, 230, 170, 11, 0, false},
    };
    for (const auto& c : cases) {
        // The leader is passed each time but matters only to the level "0" row, which takes level
        // 11 and experience 777 from it in place of its own "5".
        const auto user = hero(c.json, leader.get());
        ASSERT_TRUE(user) << c.json;
        EXPECT_EQ(user->getAttack(), c.attack) << c.json;
        EXPECT_EQ(user->getDefense(), c.defense) << c.json;
        EXPECT_EQ(user->getHp(), c.hp) << c.json;
        EXPECT_EQ(user->getBody(), c.body) << c.json;
        EXPECT_EQ(user->getForce(), c.force) << c.json;
        EXPECT_EQ(user->getSword(), c.sword) << c.json;
        EXPECT_EQ(user->getLevel(), c.level) << c.json;
        EXPECT_EQ(user->getExp(), c.exp) << c.json;
        EXPECT_EQ(user->followLevel, c.follows) << c.json;
        EXPECT_EQ(user->getStar(), 1) << c.json;
    }
}

TEST(VUser, FightersTakeTheirModelSkillsAndOnlyTextWhereTextIsAsked) {
    const auto user = hero(R"({"id":"h1","name":"Wu","iconId":"1","mid":"5001","skill":["s1",7,"s3","s4"],
        "hp_all":"900","position":"2"})");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->getIcon(), "40005");  // the model's icon holds over the answer's
    EXPECT_EQ(user->getType(), "2");
    EXPECT_EQ(user->getSkill1(), "s1");
    // The second entry is the number 7, which must not turn into the text "7". The third getter
    // gives "s4", so "s3" shows up in none of the three.
    EXPECT_EQ(user->getSkill2(), "");
    EXPECT_EQ(user->getSkill3(), "s4");
    EXPECT_EQ(user->getAllHp(), 900);
    EXPECT_EQ(user->getLevel(), 0);

    // A wrong kind refuses the whole fighter: star, level and mid must be text, and hp, which may
    // be a number, must not have a fraction. A value that is no object at all is refused as well.
    for (const char* json : {R"({"star":1})", R"({"level":3})", R"({"hp":2.5})", R"({"mid":5001})", R"(7)"}) {
        const JsonReader value = JsonReader::parse(json);
        EXPECT_EQ(VUser::creat(value, gameTables(), nullptr), nullptr) << json;
        EXPECT_FALSE(value.ok()) << json;
    }
}

// Whether a member adds or replaces depends on its name and on its JSON kind. Silver adds in both
// kinds, while physical adds 30 as a number (50 + 30 = 80) but is replaced by the text "30". Exp
// and level are replaced by the number sent. Text for iron, null for silver and text that is no
// number leave the old amount and do not fail the reward.
TEST(VUser, RewardsMergeByTheKindOfEachMember) {
    struct Case {
        const char* drop;
        std::function<std::string(const VUser&)> read;
        const char* expected;
    };
    // These readers bring every amount to text, so that one table can hold text and integer
    // members alike.
    const auto silver = [](const VUser& u) { return u.getSilver(); };
    const auto physical = [](const VUser& u) { return u.getPhysical(); };
    const auto gold = [](const VUser& u) { return u.getGold(); };
    const auto iron = [](const VUser& u) { return std::to_string(u.getIron()); };
    const Case cases[] = {
        {R"({"silver":"250"})", silver, "1250"},
        {R"({"silver":250})", silver, "1250"},
        {R"({"silver":null})", silver, "1000"},
        {R"({"silver":"x"})", silver, "1000"},
        {R"({"physical":"30"})", physical, "30"},
        {R"({"physical":30})", physical, "80"},
        {R"({"exp":500})", [](const VUser& u) { return std::to_string(u.getExp()); }, "500"},
        {R"({"level":12})", [](const VUser& u) { return std::to_string(u.getLevel()); }, "12"},
        {R"({"iron":"5"})", iron, "0"},
        {R"({"iron":5})", iron, "5"},
        {R"({"social":"9"})", [](const VUser& u) { return u.getSocial(); }, "9"},
        {R"({"social":9})", [](const VUser& u) { return u.getSocial(); }, "14"},
        {R"({"ganwu":4})", [](const VUser& u) { return u.getGanwu(); }, "7"},
        {R"({"power":-20})", [](const VUser& u) { return u.getPower(); }, "-20"},
        // Sums are made in 64 bits and stop at the limits of 32.
        {R"({"gold":999999990})", gold, "1000000000"},
        {R"({"gold":9000000000000000000})", gold, "2147483647"},
        {R"({"gold":"-99999999999"})", gold, "-2147483648"},
        {R"({"iron":4294967296})", iron, "2147483647"},
    };
    for (const auto& c : cases) {
        // A new player for each case, since a merge changes its user and the expected sums start
        // from the login amounts.
        const auto user = player();
        const JsonReader drop = JsonReader::parse(c.drop);
        EXPECT_TRUE(user->addDrop(drop)) << c.drop;
        EXPECT_EQ(c.read(*user), c.expected) << c.drop;
    }

    const auto rich = player();
    // Here the reward is small and the stored amount is large: 2147483000 + 1000 is 2147484000,
    // which passes the 32-bit limit, so the sum itself must be held back and not only the number
    // that came in.
    rich->setGold("2147483000");
    EXPECT_TRUE(rich->addDrop(JsonReader::parse(R"({"gold":"1000"})")));
    EXPECT_EQ(rich->getGold(), "2147483647");
}

// A reward is merged whole or not at all. Most rows pair a good silver or gold with one bad
// member, so a merge that wrote as it read could leave silver at 1005 or gold at 17.
TEST(VUser, ARewardWithOneBadMemberMergesNothing) {
    for (const char* drop :
         {R"({"silver":5,"exp":"1"})", R"({"gold":7,"ganwu":"2"})", R"({"silver":5,"physical":true})",
          R"({"gold":7,"silver":2.5})", R"({"gold":7,"iron":1.5})", R"({"gold":7,"zhanli":"9"})", R"([1])"}) {
        const auto user = player();
        const JsonReader value = JsonReader::parse(drop);
        EXPECT_FALSE(user->addDrop(value)) << drop;
        EXPECT_FALSE(value.ok()) << drop;
        EXPECT_EQ(user->getSilver(), "1000") << drop;
        EXPECT_EQ(user->getGold(), "10") << drop;
    }
}

TEST(VUser, OnlyARiseOverAKnownCombatPowerIsShown) {
    ZhanliRises notices;
    const auto user = hero(R"({"id":"1"})");
    // The first value has nothing known before it, so 900 is not shown. The step to 950 is shown
    // as a gain of 50, and the fall to 940 and the repeat are not.
    for (const int zhanli : {900, 950, 940, 940}) {
        EXPECT_TRUE(user->addDrop(JsonReader::parse(engine::concat(R"({"zhanli":)", zhanli, "}"))));
    }
    EXPECT_EQ(user->getZhanli(), 940);
    EXPECT_EQ(notices.shown, (std::vector<std::pair<int, int>>{{900, 50}}));
}

TEST(VUser, StonesMultiplyTheBasesAndComeOffWithTheirItem) {
    const auto user = hero(R"({"mid":"5001"})");
    user->addStone("1", gameTables());
    user->addStone("1", gameTables());
    // Stone 1 carries 0.1 for attack. Both stones work on the base of 200, so they give 20 each,
    // 40 together, and do not compound.
    EXPECT_EQ(user->getAddAttack(), 40);
    EXPECT_EQ(user->getGJ(), "240");
    user->addStone("2", gameTables());
    EXPECT_EQ(user->getFY(), "165");
    // None of these ids has a row in the Stone table, and adding them must change nothing.
    for (const char* none : {"0", "", "-3", "99"}) user->addStone(none, gameTables());
    EXPECT_EQ(user->getGJ(), "240");
    // Taking the stones off in the same number must lead back to the exact starting values, with
    // no rounding left over.
    user->dropStone("1", gameTables());
    user->dropStone("1", gameTables());
    user->dropStone("2", gameTables());
    EXPECT_EQ(user->getGJ(), "200");
    EXPECT_EQ(user->getFY(), "150");

    const JsonReader item = JsonReader::parse(R"({"mid":"m1","stone1":"1","stone2":"0"})");
    const auto blade = VMatter::creat(item, gameTables());
    ASSERT_TRUE(blade);
    // The item's own 10 attack goes into the base first, and its stone then takes a tenth of 210.
    user->addMatter(*blade, gameTables());
    EXPECT_EQ(user->getGJ(), "231");  // base 210, bonus 21
    EXPECT_EQ(user->getHp(), 1050);
    user->dropMatter(*blade, gameTables());
    EXPECT_EQ(user->getGJ(), "200");
    EXPECT_EQ(user->getHp(), 1000);
}

TEST(VUser, MountsAndBooksRaiseTheirStats) {
    const auto rider = hero(R"({"mid":"5003","position":"3"})");
    rider->addCar("7", gameTables());
    EXPECT_EQ(rider->getSF(), "225");  // 205 x 1.1 truncated
    // Mount 8 has no row, so the stat stays as mount 7 left it.
    rider->addCar("8", gameTables());
    EXPECT_EQ(rider->getSF(), "225");

    const auto reader = hero(R"({"mid":"5003"})");
    const JsonReader books =
        JsonReader::parse(R"({"b1000":"b1","b2000":"b0","b3000":"b0","b4000":"b0","b5000":"b0","b6000":"none"})");
    EXPECT_TRUE(reader->addBook(books, gameTables()));
    // The base is 100 and book b1 has an effect of 2.5, which comes to 102 once the fraction is
    // cut. The id "none" has no row and is accepted without effect.
    EXPECT_EQ(reader->getHp(), 102);

    const JsonReader partial = JsonReader::parse(R"({"b1000":"b1","b2000":"b0"})");
    // A missing member refuses the whole set. Book b1 stands first and is valid, yet hp stays at
    // 102, so nothing may be applied before the members have been read.
    EXPECT_FALSE(reader->addBook(partial, gameTables()));
    EXPECT_EQ(partial.error(), "b3000: missing");
    EXPECT_EQ(reader->getHp(), 102);
}

}  // namespace rpg
