/*
 * Drives the bag screen with taps and checks what it shows, what it sends and how the answers
 * change it. Most tests queue canned JSON, open the screen through openBag and call answered()
 * before they read any result. An answer has to be queued before the tap whose request it serves.
 * One test calls the sample server directly to check its own use and sell rules, and the last runs
 * screen and server together.
 */
#include <gmock/gmock.h>

#include "HeroFixture.h"
#include "core/Format.h"
#include "engine/widgets/Sprite.h"
#include "heroes/PackageLayer.h"
#include "heroes/PackagePopupScene.h"
#include "ui/DialogViewLayer.h"
#include "ui/MiniInfoLayer.h"

namespace rpg::herotest {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The extra text is pasted in as raw JSON members and replaces the default whole, so a caller that
// passes its own must repeat position and hid. It must not be empty, because a comma always stands
// before it.
std::string item(int id, const std::string& mid, const std::string& extra = R"("position":"0","hid":"0")") {
    return R"({"id":")" + std::to_string(id) + R"(","mid":")" + mid + R"(",)" + extra + "}";
}

// Commas go only between items, so an empty vector gives a valid empty list.
std::string bag(const std::vector<std::string>& items) {
    std::string list;
    for (const auto& one : items) list += (list.empty() ? "" : ",") + one;
    return R"({"type":"getRepairInfo","matters":[)" + list + "]}";
}

/// Where icon `index` of the shown page stands: six columns 93 px apart, four rows 90 px apart.
engine::Point iconCorner(int index) {
    // Index 7 is column 1 of row 1: x = 33 + 93 = 126 and y = 433 - 90 = 343. The integer division
    // picks the row, and y falls from row to row.
    return {33.0f + 93 * static_cast<float>(index % 6), 433.0f - 90 * static_cast<float>(index / 6)};
}

class PackageTest : public HeroTest {
protected:
    // The answering server is started only on the first call, so a test that opens the bag several
    // times keeps one request log across all of them.
    PackagePopupScene* openBag(const std::string& answer) {
        if (!answers) serveAnswers(30);
        answers->answer("RepairService.getRepairInfo", {answer});
        PackagePopupScene* screen = open<PackagePopupScene>(ScreenId::Package);
        EXPECT_NE(screen, nullptr);
        answered();
        return screen;
    }
    // No chosen item reads as an empty id, which spares the tests a null check.
    static std::string targetId(const PackageLayer& layer) {
        return layer.target() != nullptr ? layer.target()->getID() : "";
    }
};

TEST_F(PackageTest, PagesOfTwentyFourChooseTheirFirstItemAndATouchChoosesAnother) {
    // Item 1 has position 1 and is left out of the bag. Ids 2 to 26 remain, 25 items: 24 on the
    // first page and id 26 alone on the second. Even ids are spears, which can be sold, and odd
    // ids are chests, which can be opened.
    std::vector<std::string> items{item(1, "800001", R"("position":"1","hid":"5")")};
    for (int i = 2; i <= 26; ++i) items.push_back(item(i, i % 2 == 0 ? "800002" : "900201"));
    PackageLayer& layer = *openBag(bag(items))->layer();
    EXPECT_THAT(layer.items(), SizeIs(25)) << "the worn blade is not in the bag";
    EXPECT_EQ(layer.pageLabel()->getString(), "1/2");
    EXPECT_FALSE(layer.leftItem()->isEnabled());
    EXPECT_TRUE(layer.rightItem()->isEnabled());
    EXPECT_EQ(targetId(layer), "2");
    EXPECT_TRUE(layer.sellItem()->isVisible());
    EXPECT_FALSE(layer.useItem()->isVisible());
    shoot("bag");

    // A touch chooses the icon whose square holds it, edges excluded; 94 px right lies in the neighbour's too.
    tap(iconCorner(1) + engine::Point{50, 50});
    EXPECT_EQ(targetId(layer), "3");
    EXPECT_TRUE(layer.useItem()->isVisible()) << "a chest is opened";
    EXPECT_FALSE(layer.sellItem()->isVisible());
    EXPECT_EQ(layer.selectSprite()->getPosition(), (iconCorner(1) + engine::Point{-3, -5}));
    // The tap lands at x = 33 + 94 = 127, one pixel past the neighbour's left edge at 126. Both
    // squares hold it, and the neighbour's item is the one expected.
    tap(iconCorner(0) + engine::Point{94, 50});
    EXPECT_EQ(targetId(layer), "3");
    // Item 3 is still chosen from before, so an edge that counted would show up here as a change
    // to item 2.
    tap(iconCorner(0));
    EXPECT_EQ(targetId(layer), "3") << "the corner itself is outside";

    tap(*layer.rightItem());
    EXPECT_EQ(layer.pageLabel()->getString(), "2/2");
    EXPECT_EQ(targetId(layer), "26") << "the first item of the second page";
    EXPECT_FALSE(layer.rightItem()->isEnabled());
    EXPECT_THAT(missingResources(), IsEmpty());
}

TEST_F(PackageTest, AnEmptyBagHasNoPagesAndNoAction) {
    PackageLayer& layer = *openBag(bag({}))->layer();
    // The page number stays at 1 while the page count is 0.
    EXPECT_EQ(layer.pageLabel()->getString(), "1/0");
    EXPECT_FALSE(layer.leftItem()->isEnabled());
    EXPECT_FALSE(layer.rightItem()->isEnabled());
    EXPECT_FALSE(layer.useItem()->isVisible());
    EXPECT_FALSE(layer.sellItem()->isVisible());
}

TEST_F(PackageTest, TheItemThatLeavesIsTheOneUsedAndWhatItYieldsIsAdded) {
    PackagePopupScene* screen = openBag(bag({item(1, "900201"), item(2, "800002")}));
    PackageLayer& layer = *screen->layer();
    // The drop numbers its pairs 1 and 3 and leaves out 2, so reading must not stop at the first
    // missing number. Each matter is an item's mid, and the mid with the same number is the new
    // item's id.
    answers->answer("RepairService.useMatter",
                    {R"({"type":"useMatter","drop":{"silver":800,"matter1":"800002","mid1":"31",)"
                     R"("matter3":"800001","mid3":"33"}})"});
    tap(*layer.useItem());
    tap(iconCorner(1) + engine::Point{40, 40});  // another item is chosen before the answer comes
    answered();
    // The last number of the value is the item's id: 1, the one chosen at the tap, although item 2
    // was chosen before the answer came.
    EXPECT_THAT(requestsOf("RepairService.useMatter"), ::testing::ElementsAre(::testing::HasSubstr("value=7001,1")));
    std::vector<std::string> left;
    for (const auto& one : layer.items()) left.push_back(one->getID());
    // Item 1 is gone and the gained items follow the old ones in the order of their numbers.
    EXPECT_THAT(left, ::testing::ElementsAre("2", "31", "33"));
    EXPECT_EQ(layer.items()[1]->getName(), "Maple Spear");

    // A sale takes the item that it named, and the one that was sold last leaves its page behind.
    answers->answer("RepairService.sellMatter", {R"({"type":"sellMatter","info":{"silver":140}})"});
    // Item 2 is still the chosen one, and once it is sold the choice falls to 31, the first that
    // remains.
    tap(*layer.sellItem());
    answered();
    EXPECT_THAT(layer.items(), SizeIs(2));
    EXPECT_EQ(targetId(layer), "31");
}

TEST_F(PackageTest, WornRefinedAndRareItemsAskFirst) {
    struct Case {
        std::string item;
        // The id of the text the box must show, or 0 when the sale goes through without a
        // question.
        int question;
    };
    // The first case joins a wearer's hid with the rid of the second and the mid of the third and
    // still expects 40168, so the question about worn items comes before the other two. Its
    // position 0 keeps it listed in the bag although its hid is set.
    const Case cases[] = {
        {item(1, "800007", R"("position":"0","hid":"5","rid":"1004")"), 40168},
        {item(1, "800002", R"("position":"0","hid":"0","rid":"1004")"), 40169},
        {item(1, "800007", R"("position":"0","hid":"0","rid":"1001")"), 40296},
        {item(1, "800008", R"("position":"0","hid":"0","rid":"1001")"), 0},
    };
    bool sold = false;
    for (const auto& one : cases) {
        SCOPED_TRACE(one.item);
        PackagePopupScene* screen = openBag(bag({one.item}));
        tap(*screen->layer()->sellItem());
        answered();
        const auto boxes = allOf<DialogViewLayer>(*screen);
        if (one.question == 0) {
            EXPECT_THAT(boxes, IsEmpty());
            EXPECT_THAT(requestsOf("RepairService.sellMatter"), SizeIs(1)) << "sold at once";
            sold = true;
        } else {
            ASSERT_THAT(boxes, SizeIs(1));
            EXPECT_THAT(textsOf(*boxes.front()), Contains(text(one.question)));
            // The sale waits inside the box, while the log shows that no further request has gone
            // out.
            EXPECT_EQ(boxes.front()->getRequest(), "type=RepairService.sellMatter&value=7001,1");
            EXPECT_THAT(requestsOf("RepairService.sellMatter"), SizeIs(sold ? 1 : 0));
        }
        // The dialog flag lives in the data manager and not in the scene, so it is cleared apart
        // from the director's reset before the next case.
        engine::Director::instance().reset();
        dataManager().dialogShowing = false;
    }
}

TEST_F(PackageTest, TheServerOpensAChestAndBuysWhatIsSold) {
    serve(30);
    login([](server::Player& player) {
        player.items.push_back({"90", "900201", {}, 0});
        player.items.push_back({"91", "800002", {}, 0});
    });
    const auto call = [&](const std::string& method, const std::string& values) {
        return callServer("RepairService." + method, values);
    };
    // Reads the server's own player anew at each call, so it can be compared before and after a
    // request.
    const auto silver = [&] { return onServerRead([](const server::Player& player) { return player.silver; }); };
    const std::int64_t before = silver();

    auto opened = call("useMatter", "90");
    const JsonReader drop = opened.requiredObject("drop");
    EXPECT_EQ(drop.requiredInt("silver"), 800);
    EXPECT_EQ(drop.requiredText("matter1"), "800002");
    const std::string gained = drop.requiredText("mid1");
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_EQ(silver(), before + 800);
    EXPECT_TRUE(onServerRead([&](const server::Player& player) {
        return std::ranges::any_of(player.items, [&](const server::Item& one) { return one.id == gained; }) &&
               std::ranges::none_of(player.items, [](const server::Item& one) { return one.id == "90"; });
    }));

    auto sold = call("sellMatter", "91");
    // (300 + 20) * 7 / 10 = 224.
    EXPECT_EQ(sold.requiredObject("info").requiredInt("silver"), 224) << "seven tenths of 300 and its refine's 20";
    EXPECT_EQ(silver(), before + 800 + 224);

    EXPECT_EQ(call("useMatter", gained).optionalText("msg"), "49609") << "a spear is not opened";
    EXPECT_EQ(call("sellMatter", "91").optionalText("msg"), "49001") << "sold already";
}

}  // namespace
}  // namespace rpg::herotest

namespace rpg::herotest {
namespace {

TEST_F(PackageTest, AChestOpensIntoASpearThatIsSoldAgainstTheSampleServer) {
    serve(30);
    login([](server::Player& player) { player.items.push_back({"90", "900201", {}, 0}); });
    PackagePopupScene* screen = open<PackagePopupScene>(ScreenId::Package);
    answered();
    PackageLayer& layer = *screen->layer();
    ASSERT_THAT(layer.items(), SizeIs(1)) << "the chest; the role wears all else";
    ASSERT_EQ(targetId(layer), "90");
    // A copy taken before the chest is opened; both later sums count from it, first + 800, then +
    // 1024.
    const std::string silver = dataManager().user->getSilver();

    tap(*layer.useItem());
    answered();
    ASSERT_THAT(layer.items(), SizeIs(1));
    EXPECT_EQ(layer.items().front()->getName(), "Maple Spear");
    // No icon was tapped since the chest left, so the spear was chosen by the screen itself.
    EXPECT_TRUE(layer.sellItem()->isVisible());
    EXPECT_EQ(engine::toInt64(dataManager().user->getSilver()), engine::toInt64(silver) + 800);

    tap(*layer.sellItem());
    answered();
    EXPECT_THAT(layer.items(), IsEmpty());
    EXPECT_EQ(engine::toInt64(dataManager().user->getSilver()), engine::toInt64(silver) + 800 + 224);
    shoot("bag-sold");
}

}  // namespace
}  // namespace rpg::herotest
