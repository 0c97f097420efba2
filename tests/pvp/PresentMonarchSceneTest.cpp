/*
 * Drives the seat screen against the fixture's server or against scripted answers, and checks what
 * the player sees, what the chat receives and which requests go out. A test first picks its source
 * with serveWithChat or serveAnswers, then calls openSeats, which lets the first info answer
 * arrive before returning. Indices into seats() and the value of mySeat() count from 0, with -1
 * for no seat, while button tags and the seat numbers in answers count from 1, so seat 3 is index
 * 2. Scripted answers are used up in the order listed, so the order of the attacks matters.
 */
#include <gmock/gmock.h>

#include "ContestFixture.h"
#include "engine/widgets/Label.h"
#include "pvp/PresentMonarchScene.h"

namespace rpg::pvptest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class PresentMonarchSceneTest : public ContestTest {
protected:
    // Google Test allows ASSERT macros only in functions that return void, so a null screen is
    // merely recorded here and the tests assert the pointer again before using it.
    PresentMonarchScene* openSeats() {
        auto* seats = open<PresentMonarchScene>(ScreenId::PresentMonarch);
        EXPECT_NE(seats, nullptr);
        answered();
        return seats;
    }

    /// The seat numbers (1 to 10) whose attack button shows, in the order of the rows from the top.
    static std::vector<int> attackable(const PresentMonarchScene& seats) {
        std::vector<int> tags;
        // The parent's visibility decides here, not the item's own, because a button is hidden
        // together with the node that holds it.
        for (const auto* item : allOf<engine::MenuItemImage>(*seats.tableView()))
            if (item->getParent()->isVisible()) tags.push_back(item->getTag());
        // Sorting makes the result independent of the order in which the table's cells are walked.
        std::ranges::sort(tags);
        return tags;
    }

    /// The tiles of the pyramid, each with the row it was drawn in.
    static std::vector<PresentMonarchClip*> tiles(const PresentMonarchScene& seats) {
        return allOf<PresentMonarchClip>(*seats.tableView());
    }

    /// Ten seats in order, named S0 to S9, at level 20 unless `levels` says otherwise.
    static std::string seatList(int count = 10, const std::string& level = "20") {
        std::string list;
        for (int k = 0; k < count; ++k) {
            if (k > 0) list += ",";
            // The raw string pieces close around the index and the level; k = 7 gives the name S7,
            // and the level stays a quoted string.
            list += R"({"name":"S)" + std::to_string(k) + R"(","icon":"40002","level":")" + level + R"("})";
        }
        return "[" + list + "]";
    }

    // The target goes in unquoted because it is already JSON, such as the array from seatList,
    // whereas ling travels as a quoted string.
    static std::string info(const std::string& target, const std::string& ling = "20") {
        return R"({"type":"getMengzhuInfo","count":{"mzmoney":"0","mzmeet":"0","ling":")" + ling + R"("},"target":)" +
               target + "}";
    }
};

TEST_F(PresentMonarchSceneTest, APlayerMeetsTheLeaderWinsHisSeatAndTellsEveryone) {
    serveWithChat(60);
    PresentMonarchScene* seats = openSeats();
    ASSERT_NE(seats, nullptr);
    EXPECT_EQ(MiniChatLayer::getInstance()->getParent(), seats) << "the strip comes along";
    ASSERT_THAT(seats->seats(), SizeIs(10));
    EXPECT_EQ(seats->mySeat(), -1);
    EXPECT_EQ(seats->lingLabel()->getString(), "20");
    EXPECT_EQ(seats->hintLabel()->getString(), text(40393) + "5" + text(40394));
    EXPECT_EQ(seats->seats()[9].name, "Guardsman");
    EXPECT_EQ(seats->seats()[9].icon, "42011");
    EXPECT_EQ(attackable(*seats), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << "no seat: every row";
    EXPECT_TRUE(seats->meetButton()->isVisible());
    EXPECT_TRUE(seats->giftButton()->isEnabled());

    // Each tile stands inside its row's frame.
    const auto cells = allOf<engine::TableViewCell>(*seats->tableView());
    // Ten seats fill four rows of 1, 2, 3 and 4 tiles.
    ASSERT_THAT(cells, SizeIs(4));
    for (const auto* cell : cells) {
        const float bottom = cell->convertToWorldSpace({0, 0}).y;
        for (const auto* tile : allOf<PresentMonarchClip>(*cell)) {
            // Both points are turned into world space so that tile and cell can be compared: a
            // tile starts 5 above its cell's bottom, and its point (170, 100) must stay below 106
            // and left of x = 735.
            const engine::Point corner = tile->convertToWorldSpace({0, 0});
            const engine::Point top = tile->convertToWorldSpace({170, 100});
            EXPECT_NEAR(corner.y, bottom + 5, 0.01f);
            EXPECT_LT(top.y, bottom + 106);
            EXPECT_LT(top.x, 20 + 715);
        }
    }
    (void)shoot("seats");

    // The meeting goes at once, and its reward shows.
    const std::string silver = dataManager().user->getSilver();
    tap(*seats->meetButton());
    EXPECT_FALSE(seats->meetButton()->isVisible());
    answered();
    advance(0.1f);
    // Silver is kept as text, so it is converted first; compared as strings, "1000" would sort
    // below "900".
    EXPECT_GT(std::stoll(dataManager().user->getSilver()), std::stoll(silver));

    // Without a seat the gift is refused; the button stays grey until the screen opens again.
    tap(*seats->giftButton());
    answered();
    advance(1.1f);
    EXPECT_FALSE(seats->giftButton()->isEnabled());

    // The leader's seat, won.
    const std::string leader = seats->seats()[0].name;
    engine::MenuItemImage* attack = nullptr;
    for (auto* item : allOf<engine::MenuItemImage>(*seats->tableView()))
        if (item->getTag() == 1) attack = item;
    ASSERT_NE(attack, nullptr);
    tap(*attack);
    answered();
    // An attack costs 5 ling, the amount the hint names: 20 becomes 15.
    EXPECT_EQ(seats->ling(), 15);
    EXPECT_EQ(seats->lingLabel()->getString(), "15");
    EXPECT_EQ(seats->mySeat(), 0);
    EXPECT_EQ(seats->seats()[0].name, "Hero");
    EXPECT_EQ(seats->seats()[0].level, "60");
    const std::string line = ChatLine::chat(text(40282), "Hero" + text(40259) + leader + text(40260));
    // The zero byte that ends a chat line is added as a char, which std::string keeps; the literal
    // "\0" would be read as an empty C string and add nothing.
    EXPECT_EQ(linesBecome(line + '\0'), line + '\0');
    ASSERT_NE(duelShown(), nullptr);
    leaveDuel();
    advance(1.1f);
    EXPECT_EQ(shown<PresentMonarchScene>(), seats);
    EXPECT_EQ(http->outstanding(), 0) << "back from the duel nothing is asked";
    EXPECT_EQ(MiniChatLayer::getInstance()->getParent(), seats);
    EXPECT_THAT(attackable(*seats), IsEmpty()) << "nothing lies above the leader";
    (void)shoot("seats-won");

    // The gift of a seat holder, and the server keeps the seat for the next visit.
    seats->close();
    advance(0.5f);
    // The pointer is replaced here; the closed screen must not be used again.
    seats = openSeats();
    ASSERT_NE(seats, nullptr);
    EXPECT_EQ(seats->mySeat(), 0);
    EXPECT_FALSE(seats->meetButton()->isVisible()) << "met today";
    ASSERT_TRUE(seats->giftButton()->isEnabled());
    const std::string before = dataManager().user->getSilver();
    tap(*seats->giftButton());
    EXPECT_FALSE(seats->giftButton()->isEnabled());
    answered();
    EXPECT_GT(std::stoll(dataManager().user->getSilver()), std::stoll(before));
}

TEST_F(PresentMonarchSceneTest, AWonSeatMovesThePlayerUpAndAGuardianIntoTheSeatHeLeft) {
    serveAnswers(30);
    chatForAnswers();
    std::string target = seatList();
    // Only the first match is replaced, which is the name at index 7, so the player starts in seat
    // 8.
    target.replace(target.find("S7"), 2, "Hero");
    answers->answer("MengzhuService.getMengzhuInfo", {info(target)});
    // One answer for each of the four attacks below: a win, a lower seat, a seat outside the ten,
    // and a duel report that does not read.
    answers->answer(
        "MengzhuService.attackMengzhu",
        {R"({"type":"attackMengzhu","seat":"3"})", R"({"type":"attackMengzhu","seat":"5"})",
         R"({"type":"attackMengzhu","seat":"11"})", R"({"type":"attackMengzhu","seat":"1","pk":{"win":1,"left":[]}})"});
    PresentMonarchScene* seats = openSeats();
    ASSERT_NE(seats, nullptr);
    EXPECT_EQ(seats->mySeat(), 7);
    // Seat 8 is in the bottom row, 7 to 10, so just the rows above it can be attacked: seats 1 to
    // 6, but not its neighbour 7.
    EXPECT_EQ(attackable(*seats), (std::vector<int>{1, 2, 3, 4, 5, 6}));

    // The callback is called directly, and the seat taken comes from the scripted answer: "3" puts
    // the player at index 2.
    seats->menuFightCallback(buttonOf(*seats->tableView(), "btn_mzattack_normal.png"));
    answered();
    EXPECT_EQ(seats->mySeat(), 2);
    EXPECT_EQ(seats->seats()[2].name, "Hero");
    EXPECT_EQ(seats->seats()[2].level, "30");
    EXPECT_EQ(seats->seats()[7].name, "Guardsman");
    EXPECT_EQ(seats->seats()[7].icon, "42011");
    EXPECT_EQ(seats->seats()[7].level, "40");
    EXPECT_EQ(seats->ling(), 15);
    const std::string line = ChatLine::chat(text(40282), "Hero" + text(40259) + "S2" + text(40260));
    EXPECT_EQ(linesBecome(line + '\0'), line + '\0');
    advance(1.1f);
    // Seat 3 is in the second row, so the leader alone is left above it.
    EXPECT_EQ(attackable(*seats), (std::vector<int>{1}));

    // A lower seat, and one outside the ten, change nothing and tell nobody.
    for (int answer = 0; answer < 2; ++answer) {
        seats->menuFightCallback(buttonOf(*seats->tableView(), "btn_mzattack_normal.png"));
        answered();
    }
    EXPECT_EQ(seats->mySeat(), 2);
    EXPECT_EQ(seats->seats()[4].name, "S4");
    // Both fruitless attacks were still paid for: 15 - 5 - 5 = 5.
    EXPECT_EQ(seats->ling(), 5);

    // A duel that does not read changes nothing at all.
    seats->menuFightCallback(buttonOf(*seats->tableView(), "btn_mzattack_normal.png"));
    // This answer names seat 1, yet neither the seat nor the ling moves, so the report has to be
    // read before the rest of the answer is applied.
    answered();
    EXPECT_EQ(duelShown(), nullptr);
    EXPECT_EQ(seats->ling(), 5);
    EXPECT_EQ(seats->seats()[0].name, "S0");
    advance(0.5f);
    // The whole chat output is compared, so a second line from one of the later attacks would fail
    // here.
    EXPECT_EQ(linesWritten(), line + '\0');
    // Four requests prove that the later attacks really went out and that their answers left the
    // seats alone.
    EXPECT_THAT(requestsOf("MengzhuService.attackMengzhu"), SizeIs(4));
}

TEST_F(PresentMonarchSceneTest, FewSeatsLittleLingAndHighLevelsAreDrawnAsTheyAre) {
    serveAnswers(30);
    // Each opening of the screen uses up one answer: first the list with an incomplete seat, then
    // three seats at level 120 with 4 ling.
    answers->answer("MengzhuService.getMengzhuInfo",
                    {info(R"([{"name":"S0","icon":"40002","level":"20"},{"name":"S1","icon":"40002"}])"),
                     info(seatList(3, "120"), "4")});
    PresentMonarchScene* seats = openSeats();
    ASSERT_NE(seats, nullptr);
    EXPECT_THAT(seats->seats(), IsEmpty()) << "a seat without its level drops the answer";
    EXPECT_EQ(seats->lingLabel()->getString(), "");
    EXPECT_EQ(seats->tableView()->cellCount(), 0u);

    seats->close();
    advance(0.5f);
    seats = openSeats();
    ASSERT_NE(seats, nullptr);
    ASSERT_THAT(seats->seats(), SizeIs(3));
    // The pyramid keeps its four rows even when three seats fill just the top two; without seats
    // it has no rows.
    EXPECT_EQ(seats->tableView()->cellCount(), 4u);
    EXPECT_THAT(tiles(*seats), SizeIs(3));
    EXPECT_THAT(attackable(*seats), IsEmpty()) << "4 ling buy no attack";
    for (const auto* label : allOf<engine::Label>(*seats->tableView())) {
        if (label->getString() != "120") continue;
        // The drawn width is the content width times the scale, so a three-digit level has to be
        // squeezed to 20.
        EXPECT_NEAR(label->getContentSize().width * label->getScaleX(), 20, 0.01f);
    }
}

}  // namespace
}  // namespace rpg::pvptest
