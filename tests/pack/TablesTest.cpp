// The tables of the generated pack: they parse with the game's own reader and hold the rows that the game names,
// a story that a new player can follow, a tutorial that never leaves the input held, and towns whose portals
// lead everywhere.

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string_view>
#include <variant>

#include <gmock/gmock.h>

#include "core/ConfigTable.h"
#include "core/Format.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "support/PackContents.h"

namespace {

using rpg::ConfigTable;
using support::PackContents;

ConfigTable load(const std::string& name) {
    ConfigTable table;
    const auto text = engine::readFile(PackContents::generated().root() + "/config/" + name + ".txt");
    EXPECT_TRUE(text) << name;
    if (text) table.addRows(*text);
    return table;
}

/// The one blank that a screen puts between a caption and its value, through the game's own join.
struct Blank {};

/// A line as a screen joins it: text ids, values put in between, and blanks between a caption and its value.
using Piece = std::variant<int, std::string_view, Blank>;

std::string joined(const ConfigTable& text, const std::vector<Piece>& join) {
    std::string line;
    bool blank = false;
    for (const Piece& piece : join) {
        if (std::holds_alternative<Blank>(piece)) {
            blank = true;
            continue;
        }
        const int* id = std::get_if<int>(&piece);
        const std::string said =
            id ? text.find(std::to_string(*id)).text("content") : std::string(std::get<std::string_view>(piece));
        line = blank ? rpg::joinWithBlank(line, said) : line + said;
        blank = false;
    }
    return line;
}

std::vector<std::string> pieces(const std::string& text) {
    std::vector<std::string> out;
    for (const auto piece : engine::split(text, '|')) out.emplace_back(piece);
    return out;
}

TEST(PackTables, EveryTableThatTheGameLoadsIsThereAndHoldsRows) {
    for (const char* name :
         {"story", "guide",  "scene", "npc",   "target", "skill",  "drop", "level",  "text",   "matter", "refine",
          "param", "master", "book",  "stone", "car",    "branch", "task", "story2", "guide2", "buff"}) {
        EXPECT_FALSE(load(name).ids().empty()) << name;
    }
    const auto names = engine::readFile(PackContents::generated().root() + "/config/name.txt");
    ASSERT_TRUE(names);
    const auto lines = engine::split(*names, '\n');
    ASSERT_GE(lines.size(), 3u) << "surnames, male and female given names";
    for (std::size_t i = 0; i < 3; ++i) EXPECT_GE(engine::split(lines[i], '^').size(), 10u) << "line " << i;
}

TEST(PackTables, TextsThatTheGameShowsAreThere) {
    const auto text = load("text");
    // The login road, the shared dialogs, the battles and the town name these ids.
    const int ids[] = {40001, 40002, 40003, 40014, 40017, 40019, 40020, 40021, 40022, 40023, 40024, 40025, 40026,
                       40046, 40047, 40050, 40071, 40072, 40073, 40074, 40075, 40076, 40077, 40081, 40082, 40083,
                       40084, 40095, 40096, 40097, 40098, 40099, 40100, 40101, 40102, 40108, 40109, 40110, 40111,
                       40118, 40119, 40129, 40130, 40131, 40132, 40133, 40134, 40137, 40138, 40139, 40140, 40141,
                       40142, 40143, 40144, 40165, 40166, 40170, 40188, 40189, 40190, 40191, 40197, 40199, 40238,
                       40241, 40242, 40243, 40244, 40245, 40248, 40259, 40260, 40267, 40268, 40282, 40283, 40287,
                       40289, 40301, 40302, 40303, 40304, 40305, 40306, 40307, 40308, 40309, 40332, 40339, 40357,
                       40391, 40392, 40478, 41004, 41006, 41008, 41046, 42007, 42008, 42009, 42010, 42011, 42012,
                       42013, 42014, 42015, 42019, 42023, 42024, 42053, 42102, 42103};
    for (const int id : ids) {
        EXPECT_NE(text.find(std::to_string(id)).text("content"), "") << id;
        EXPECT_TRUE(PackContents::generated().hasText(id)) << id << " is missing from the manifest";
    }
    // Number words: the game looks up 40060 + n for n from 0 to 10.
    for (int n = 0; n <= 10; ++n) EXPECT_TRUE(text.find(std::to_string(40060 + n))) << n;
    // The call texts replace these marks with names.
    EXPECT_THAT(text.find("40109").text("content"), testing::AllOf(testing::HasSubstr("$0"), testing::HasSubstr("$1")));
}

TEST(PackTables, TextsReadWellWhereTheGameJoinsThemToNumbersAndNames) {
    const auto text = load("text");
    // Each join as a screen makes it: a text id, or a value put in between.
    const std::vector<std::vector<Piece>> joins = {
        {40167, "94", 40020},                   // the bag's sale line
        {40385, "HuTao", 40386, "500", 40020},  // the escort's news of a robbery
        {40020, "181500"},                      // the hall's card, the gate's runs
        {40140, "2"},                           // the hall's places,
        {40141, 40111},                         // mount
        {40142, "+5% wood"},                    // and extra
        {"50", 40166},                          // a recharge package
        {40088, "10", 40166},                   // a stone's price
        {40051, 40020},                         // the shop's row of silver
        {40019, "120", "  ", 40020, "50"},      // the study's gains
    };
    for (const auto& join : joins) {
        const std::string line = joined(text, join);
        // A word never runs into a number, a colon has a blank after it, and nothing ends on a colon.
        const std::string shown(line.substr(0, line.find_last_not_of(' ') + 1));
        for (std::size_t i = 1; i < shown.size(); ++i) {
            const bool letter = std::isalpha(static_cast<unsigned char>(shown[i - 1])) != 0;
            const bool digit = std::isdigit(static_cast<unsigned char>(shown[i - 1])) != 0;
            EXPECT_FALSE(letter && std::isdigit(static_cast<unsigned char>(shown[i]))) << '"' << line << '"';
            EXPECT_FALSE(digit && std::isalpha(static_cast<unsigned char>(shown[i]))) << '"' << line << '"';
            EXPECT_FALSE(shown[i - 1] == ':' && shown[i] != ' ') << '"' << line << '"';
        }
        EXPECT_FALSE(shown.ends_with(':')) << '"' << line << '"';
    }
}

TEST(PackTables, JoinedTextsReadAsEnglishWithAndWithoutTheirNumbers) {
    const auto text = load("text");
    auto said = [&](int id) { return text.find(std::to_string(id)).text("content"); };
    // The pavilion writes the silver of the girl's next level straight after its price caption, as the cell holds it.
    const std::string nextPrice = load("param").find("9121").text("param_8");
    const std::vector<std::vector<Piece>> joins = {
        {40051, 40020},              // the shop's row of silver
        {40051, 40047},              // of soul
        {40051, 40050},              // and of stamina
        {40019, Blank{}, "190"},     // a battle's gains: a caption, a blank, its value
        {40019, "120"},              // the study's gains, the value straight after
        {40020, "50"},               // and its silver
        {40029, Blank{}, "100"},     // the refine price
        {40020, Blank{}, "150"},     // a reward's silver under its icon, in a gift and after a battle
        {40047, Blank{}, "30"},      // its soul
        {40166, Blank{}, "200"},     // its gold
        {40050, Blank{}, "5"},       // its stamina
        {40046, Blank{}, "212912"},  // the arena's rank gift
        {40220, Blank{}, "50"},      // an item's power on the overview's gear rows
        {40318, "1", 40324},         // the contest's wins
        {40319, "1", 40324},         // and losses
        {"Hu", 40364, "3", 40366, ",", 40365, "20", 40357},  // a streak's notice with its bonus
        {"Hu", 40364, "3", 40366, ",", 40365, 40357},        // and without one
        {40261, 40061, 42080},                               // the lottery's first place
        {40261, 40062, 40262},                               // the tower's second floor
        {40261, 40061, 40263},                               // and the guard of its first
        {40029, nextPrice},                                  // the pavilion's price of the next level
        {40368, "1", 42050},                                 // its free spins
        {40371, "12", 42050},                                // a player's draws
        {42049, "1", 42050},                                 // the sign-ins
        {42051, "5", 42050},                                 // the sign-ins that a gift needs
        {42078, "1", 42050},                                 // the boat trips left
        {40372, "1", 42050},                                 // the free refreshes left
        {40330, "500 ", 40132},  // an inn guest's gift of wood, its amount as the server sends it
        {40132, "6100"},         // the hall's store of it
        {40131, "20"},           // the price of finishing a run at once
        {40137, "1", 40026},     // the hall's title and its level
        {40061, 40058},          // a skill's level, its number's word first
        {40093, "300", 40049},   // a recruit's price in points, which either side of the gate may show
    };
    for (const auto& join : joins) {
        const std::string line = joined(text, join);
        const std::string shown = line.substr(0, line.find_last_not_of(' ') + 1);
        EXPECT_EQ(shown.find("  "), std::string::npos) << '"' << line << "\" has a double blank";
        EXPECT_FALSE(shown.ends_with(':') || shown.find(":,") != std::string::npos) << '"' << line << '"';
        for (std::size_t i = 1; i < shown.size(); ++i) {
            const unsigned char before = shown[i - 1], after = shown[i];
            EXPECT_FALSE((std::isalpha(before) && std::isdigit(after)) || (std::isdigit(before) && std::isalpha(after)))
                << '"' << line << '"';
            EXPECT_FALSE(before == ':' && after != ' ') << '"' << line << '"';
        }
        EXPECT_EQ(shown.find("1 times"), std::string::npos) << '"' << line << '"';
        // "No." stands before a figure, never before a number's word.
        for (auto at = shown.find("No. "); at != std::string::npos; at = shown.find("No. ", at + 1))
            EXPECT_TRUE(at + 4 < shown.size() && std::isdigit(static_cast<unsigned char>(shown[at + 4])) != 0)
                << '"' << line << '"';
        EXPECT_EQ(shown.find("Floor"), std::string::npos) << '"' << line << "\" ranks players by floors";
    }
    // The mount's hint names what a mount's upgrade costs: the great hall's wood, stone and iron.
    const std::string hint = said(40225);
    for (const int store : {40243, 40244, 40245}) {
        std::string word = said(store);
        word = word.substr(0, word.find_last_not_of(' ') + 1);
        for (auto& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_THAT(hint, testing::HasSubstr(word)) << hint;
    }
}

/// What a player reads from an amount shortened to ten-thousands: the figure before "k" in thousands, exact unless
/// a "+" says "or more".
struct ShortAmount {
    long least = 0;
    bool orMore = false;
};

ShortAmount readShortAmount(const std::string& shown) {
    ShortAmount read;
    std::size_t i = 0;
    while (i < shown.size() && std::isdigit(static_cast<unsigned char>(shown[i])))
        read.least = read.least * 10 + (shown[i++] - '0');
    if (shown.compare(i, 1, "k") == 0) {
        read.least *= 1000;
        ++i;
    }
    read.orMore = shown.compare(i, 1, "+") == 0;
    return read;
}

TEST(PackTables, TheTenThousandUnitNeverOverstatesOrMisstatesAnAmount) {
    const std::string unit = load("text").find("40021").text("content");
    // The game shows amounts above 10,000 as the amount divided by 10,000, truncated, followed by the unit.
    for (const long amount : {10001L, 199800L, 234567L, 190000L, 99999999L}) {
        const std::string shown = std::to_string(amount / 10000) + unit;
        const ShortAmount read = readShortAmount(shown);
        EXPECT_LE(read.least, amount) << shown << " for " << amount;
        EXPECT_TRUE(read.orMore || read.least == amount) << shown << " for " << amount;
        EXPECT_GT(read.least * 2, amount) << shown << " for " << amount;
    }
}

TEST(PackTables, RowsFollowTheRulesThatTheGameAssumes) {
    const auto npc = load("npc");
    for (int role = 40001; role <= 40006; ++role) {
        const auto row = npc.find(std::to_string(role));
        ASSERT_TRUE(row) << role;
        EXPECT_EQ(row.text("mid"), row.text("iconId")) << role;
        EXPECT_EQ(row.text("iconId"), std::to_string(role));
    }
    const auto scene = load("scene");
    for (int town = 10000; town <= 80000; town += 10000) EXPECT_TRUE(scene.find(std::to_string(town))) << town;
    const auto param = load("param");
    for (const int lock : {801, 802, 803, 804, 805, 806, 807, 808, 809, 810, 811, 812, 813, 814, 815, 819, 825, 826}) {
        EXPECT_GT(param.find(std::to_string(lock)).integer("param_2"), 0) << "level lock " << lock;
    }
    EXPECT_GT(param.find("8100").integer("param_2"), 0) << "boat works at VIP 0";
    const auto stone = load("stone");
    for (const auto id : stone.ids()) EXPECT_EQ(stone.find(id).integer("type"), engine::toInt(id) / 10 % 10) << id;
    const auto car = load("car");
    const auto& pack = PackContents::generated();
    for (const auto id : car.ids()) {
        const auto row = car.find(id);
        for (const char* type : {"type1", "type2", "type3"})
            EXPECT_THAT(row.integer(type), testing::AllOf(testing::Ge(1), testing::Le(3))) << id << " " << type;
        const std::string icon = row.text("icon_id");
        EXPECT_TRUE(pack.hasFile("ma/icon/" + icon + ".png") && pack.hasFile("matter/" + icon + ".png"))
            << "mount " << id;
        EXPECT_TRUE(pack.hasAnimation(icon + "stand") && pack.hasAnimation(icon + "run")) << id;
        // Each level leads to a row of the same kind, and each kind's first level is there for the mount screen.
        if (row.integer("next") > 0) {
            EXPECT_EQ(car.find(row.text("next")).text("node"), row.text("node")) << id;
        }
        EXPECT_TRUE(car.find(std::to_string(row.integer("node") + 1))) << id;
    }
    const auto master = load("master");
    for (const auto id : master.ids()) EXPECT_NE(master.find(id).text("skill"), "5001") << "master " << id;
    const auto guide = load("guide");
    for (const int step : {700051, 700114, 720001, 720003, 720005, 720007}) {
        const auto row = guide.find(std::to_string(step));
        if (row) {
            EXPECT_EQ(row.integer("icon"), 0) << step;
        }
    }
    for (const auto* drop : {"259013"}) EXPECT_TRUE(load("drop").find(drop)) << drop;
}

TEST(PackTables, EveryModelThatATableNamesHasItsPictures) {
    const auto& pack = PackContents::generated();
    auto expectModel = [&](const std::string& model, const std::string& where) {
        EXPECT_TRUE(pack.hasFile("npc/icon/" + model + ".png")) << where << " " << model;
        EXPECT_TRUE(pack.hasFile("npc/animation/" + model + ".xml")) << where << " " << model;
        for (const char* motion : {"stand", "run", "stop", "drive", "pk", "attack", "skill", "hurt", "die"}) {
            EXPECT_TRUE(pack.hasAnimation(model + motion)) << where << " " << model << motion;
        }
        EXPECT_TRUE(pack.hasFrame(model + "z (1).png") && pack.hasFrame(model + "p (1).png")) << model;
    };
    const auto npc = load("npc");
    for (const auto id : npc.ids()) expectModel(npc.find(id).text("iconId"), "npc");
    const auto target = load("target");
    for (const auto id : target.ids()) {
        const auto model = target.find(id).text("iconId");
        expectModel(model, "target");
        // The town writes these names downwards in pieces of three bytes and drops a shorter rest.
        EXPECT_EQ(target.find(id).text("name").size() % 3, 0u) << "the name of target " << id << " loses letters";
        EXPECT_TRUE(pack.hasFile("npc/stand/npc_" + model + ".png")) << id;
    }
    const auto skill = load("skill");
    for (const auto id : skill.ids()) {
        const auto row = skill.find(id);
        EXPECT_TRUE(pack.hasFile("skill/" + row.text("iconId") + ".png")) << id;
        EXPECT_TRUE(pack.hasAnimation(row.text("texiao") + "run")) << id;
        EXPECT_TRUE(pack.hasFrame("st" + row.text("texiao") + " (1).png")) << id;
        EXPECT_TRUE(pack.hasFrame("addPK_" + row.text("normal") + ".png")) << id;
    }
    const auto buff = load("buff");
    for (const auto id : buff.ids()) EXPECT_TRUE(pack.hasFile("skill/buff/" + buff.find(id).text("icon_id") + ".png"));
    const auto matter = load("matter");
    for (const auto id : matter.ids()) EXPECT_TRUE(pack.hasFile("matter/" + matter.find(id).text("icon_id") + ".png"));
    const auto scene = load("scene");
    for (const auto id : scene.ids()) {
        EXPECT_TRUE(pack.hasFile("scene/SC_" + scene.find(id).text("icon") + ".plist")) << id;
        EXPECT_TRUE(pack.hasFile("scene/" + std::string(id) + ".png")) << "the plaque of " << id;
    }
}

TEST(PackStory, LeadsANewPlayerThroughTalksFightsAndTownsPastLevelTen) {
    const auto story = load("story");
    const auto guide = load("guide");
    const auto target = load("target");
    const auto scene = load("scene");
    const auto drop = load("drop");
    const auto level = load("level");
    std::set<int> towns;
    int fights = 0;
    int talks = 0;
    long experience = 0;
    int steps = 0;
    for (std::string id = "30001"; id != "0"; id = story.find(id).text("next")) {
        ASSERT_LT(++steps, 200) << "the story runs in a circle at " << id;
        const auto step = story.find(id);
        ASSERT_TRUE(step) << "no story step " << id;
        const auto who = target.find(step.text("target"));
        ASSERT_TRUE(who) << id << " aims at the missing target " << step.text("target");
        const int storyId = engine::toInt(id);
        EXPECT_TRUE(who.integer("in") <= storyId && storyId <= who.integer("out")) << id << ": its target is away";
        const auto area = scene.find(who.text("ui"));
        ASSERT_TRUE(area) << id;
        EXPECT_THAT(pieces(area.text("npcs")), testing::Contains(step.text("target"))) << id;
        towns.insert(who.integer("ui") / 10000);
        // Its guide: a marker, then lines that end in a play or a fight.
        auto row = guide.find(step.text("guide"));
        ASSERT_TRUE(row) << id;
        EXPECT_EQ(row.integer("type"), 2) << id;
        int lines = 0;
        while (row.integer("next") > 0) {
            row = guide.find(row.text("next"));
            ASSERT_TRUE(row) << id;
            EXPECT_EQ(row.integer("type"), 1) << id;
            ++lines;
        }
        EXPECT_GT(lines, 0) << id;
        EXPECT_TRUE(row.integer("play") > 0 || row.integer("fight") > 0) << id << " never moves the story on";
        (row.integer("fight") > 0 ? fights : talks)++;
        if (row.integer("fight") > 0) {
            EXPECT_NE(who.text("team"), "0") << id << ": a fight without foes";
        }
        experience += drop.find(step.text("drop")).integer("oriexp");
    }
    EXPECT_GE(fights, 5);
    EXPECT_GE(talks, 5);
    EXPECT_GE(towns.size(), 3u);
    int reached = 1;
    for (long left = experience; level.find(std::to_string(reached)).integer("exp") <= left;) {
        left -= level.find(std::to_string(reached++)).integer("exp");
    }
    EXPECT_GT(reached, 10) << "the story's experience brings a new player to level " << reached;
}

TEST(PackStory, TutorialStepsLeadOnAndNeverLeaveTheInputHeld) {
    const auto guide = load("guide");
    for (const auto id : guide.ids()) {
        const auto row = guide.find(id);
        const int next = row.integer("next");
        if (next > 0) {
            EXPECT_TRUE(guide.find(std::to_string(next))) << id << " leads to the missing " << next;
        }
        // Leaving a holding step keeps the hold until the next step is drawn; a last step must not hold.
        if (row.integer("type") >= 4 && row.integer("icon") > 0) {
            EXPECT_GT(next, 0) << id << " holds the input for ever";
        }
    }
    const auto level = load("level");
    for (const auto id : level.ids()) {
        const int step = level.find(id).integer("guide");
        if (step > 0) {
            EXPECT_TRUE(guide.find(std::to_string(step))) << "level " << id << " starts " << step;
        }
    }
    for (const int step : {700001, 700012, 700021, 700024, 700059, 700070, 700071}) {
        EXPECT_TRUE(guide.find(std::to_string(step))) << step;
    }
}

/// The auto-walk's next portal from area `from` toward `to`, as the town map chooses it: "enter" at x 50, "mid" at
/// 1410, "extra" at 4380, "exit" otherwise.
std::string nextPortal(int cur, int tgt) {
    auto byDigit = [](int digit) { return digit == 1 ? "enter" : digit == 3 ? "mid" : digit == 4 ? "extra" : "exit"; };
    if (tgt / 1000 != cur / 1000) {
        if (cur % 1000 != 0) return "exit";
        if (tgt > cur) return (cur + 70000 - tgt) < (tgt - cur) ? "enter" : "exit";
        return (tgt + 70000 - cur) < (cur - tgt) ? "exit" : "enter";
    }
    if (tgt / 100 != cur / 100) return cur % 1000 != 0 ? "exit" : byDigit(tgt % 1000 / 100);
    if (tgt / 10 != cur / 10) return cur % 100 != 0 ? "exit" : byDigit(tgt % 100 / 10);
    return cur % 10 == 0 ? byDigit(tgt % 10) : "exit";
}

TEST(PackTowns, AutoWalkReachesEveryAreaThroughItsPortals) {
    EXPECT_EQ(nextPortal(11000, 11300), "mid");
    EXPECT_EQ(nextPortal(10000, 70000), "enter");
    const auto scene = load("scene");
    for (const auto from : scene.ids()) {
        for (const auto to : scene.ids()) {
            int at = engine::toInt(from);
            const int goal = engine::toInt(to);
            for (int legs = 0; at != goal; ++legs) {
                ASSERT_LT(legs, 60) << "from " << from << " the walk to " << to << " never arrives";
                const std::string portal = nextPortal(at, goal);
                const int through = scene.find(std::to_string(at)).integer(portal);
                ASSERT_GT(through, 0) << "area " << at << " has no " << portal << " portal on the way to " << to;
                ASSERT_TRUE(scene.find(std::to_string(through))) << at << " leads to the missing " << through;
                at = through;
            }
        }
    }
}

}  // namespace

TEST(PackTables, EveryMountKindHasAWordUnderItsName) {
    // The power overview writes a mount's "tag" on a line of its own under its name: a word, not a bare figure.
    const auto mounts = load("car");
    ASSERT_FALSE(mounts.ids().empty());
    for (const auto id : mounts.ids()) {
        const std::string tag(mounts.find(id).text("tag"));
        EXPECT_TRUE(std::ranges::any_of(tag, [](unsigned char c) { return std::isalpha(c) != 0; }))
            << "mount " << id << " has the tag \"" << tag << '"';
    }
}
