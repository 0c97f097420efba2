// The inn opened by its id over a stand-in town, against the sample server in the process or a server that answers
// what the test gives it.

#include <limits>

#include <gmock/gmock.h>

#include "core/Format.h"
#include "engine/widgets/TableView.h"
#include "side/HotelPopupScene.h"
#include "side/HotelRules.h"
#include "town/EstateFixture.h"
#include "ui/DialogViewLayer.h"

namespace rpg {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class Hotel : public estatetest::EstateTest {
protected:
    HotelPopupScene& openInn() {
        auto* screen = open<HotelPopupScene>(ScreenId::Hotel);
        EXPECT_NE(screen, nullptr);
        answered();
        return *screen;
    }

    /// The player as the server keeps it, copied between requests.
    server::Player onServerNow() {
        server::Player copy;
        onServer([&](server::Player& player) { copy = player; });
        return copy;
    }

    static std::vector<engine::MenuItemImage*> visitButtons(const HotelPopupScene& inn) {
        std::vector<engine::MenuItemImage*> found;
        for (auto* item : allOf<engine::MenuItemImage>(*inn.cards()))
            if (item->getNormalName() == "btn_hotelvisit_normal.png") found.push_back(item);
        return found;
    }

    static std::string rowText(HotelPopupScene& inn, unsigned idx) {
        auto* cell = inn.table()->cellAtIndex(idx);
        if (cell == nullptr) return "(not shown)";
        const auto texts = textsOf(*cell);
        return texts.empty() ? "" : texts.front();
    }

    static std::string friends(int count, const std::string& extra = "") {
        std::string list;
        for (int i = 1; i <= count; ++i) {
            if (!list.empty()) list += ",";
            list += R"({"frienduid":")" + std::to_string(500 + i) + R"(","name":"Friend)" + std::to_string(i) +
                    R"(","level":)" + std::to_string(10 + i) + R"(,"mid":"40003"})";
        }
        if (!extra.empty()) list += (list.empty() ? "" : ",") + extra;
        return "[" + list + "]";
    }

    /// The confirm box over the screen, when one shows.
    static DialogViewLayer* box() {
        auto boxes = allOf<DialogViewLayer>(*engine::Director::instance().getRunningScene());
        return boxes.empty() ? nullptr : boxes.front();
    }
};

TEST_F(Hotel, AFriendIsVisitedAndAGoldGuestCalled) {
    serve(20);
    login([](server::Player& player) {
        player.gold = 100;
        player.wood = 9000;
    });
    HotelPopupScene& inn = openInn();

    // Rivals stayed overnight; the last of them stands at the top.
    ASSERT_THAT(inn.visitors(), SizeIs(4));
    const Guest& first = inn.visitors().front();
    EXPECT_EQ(first.type, "1");
    EXPECT_EQ(rowText(inn, 0), text(40328) + first.name + text(40329) + "\n" + text(40330) + first.value + text(40132));
    EXPECT_EQ(rowText(inn, 1).substr(rowText(inn, 1).size() - text(40133).size()), text(40133));
    EXPECT_EQ(inn.visitsLabel()->getString(), "10/10");
    EXPECT_EQ(inn.goldGuestsLabel()->getString(), "3/3");
    ASSERT_THAT(inn.friends(), SizeIs(8));
    EXPECT_THAT(visitButtons(inn), SizeIs(8));
    EXPECT_EQ(inn.pageLabel()->getString(), "1/1");
    EXPECT_FALSE(inn.leftArrow()->isEnabled());
    EXPECT_FALSE(inn.rightArrow()->isEnabled());
    const std::int64_t wood = onServerNow().wood;
    EXPECT_EQ(textsOf(*inn.counters()).front(), toWan(std::to_string(wood), dataManager().tables));
    advance(1);
    ASSERT_TRUE(shoot("inn"));

    // A visit takes the card away at once and spends a visit; its answer pays silver.
    const Guest visited = inn.friends().front();
    const std::int64_t silver = onServerNow().silver;
    tap(*visitButtons(inn).front());
    EXPECT_THAT(visitButtons(inn), SizeIs(7));
    EXPECT_EQ(inn.visitsLabel()->getString(), "9/10");
    EXPECT_NE(inn.friends().front().uid, visited.uid);
    answered();
    EXPECT_GT(onServerNow().silver, silver);
    EXPECT_EQ(dataManager().user->getSilver(), std::to_string(onServerNow().silver));
    EXPECT_EQ(onServerNow().innVisited, std::vector<std::string>{visited.uid});

    // The gold guest is asked for with its price, and pays in all three stores.
    tap(*inn.goldGuestButton());
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getRequest(), Request::forPlayer("HotelService.getGoldGuest").body());
    EXPECT_THAT(textsOf(*box()), ::testing::Contains(text(40174) + "5"));
    tap(*buttonOf(*box(), "btn_uisure_normal.png"));
    answered();
    EXPECT_EQ(inn.goldGuests(), 1);
    EXPECT_EQ(inn.goldGuestsLabel()->getString(), "2/3");
    EXPECT_EQ(onServerNow().gold, 95);
    EXPECT_EQ(onServerNow().wood, wood + 1000);
    EXPECT_EQ(textsOf(*inn.counters()).front(), toWan(std::to_string(wood + 1000), dataManager().tables));
    advance(1);
    ASSERT_TRUE(shoot("inn-guest"));
    EXPECT_THAT(missingResources(), IsEmpty());
}

TEST_F(Hotel, VisitsAreCountedAndCardsPagedBeforeTheAnswers) {
    serveAnswers();
    answers->answer("HotelService.getHotelInfo",
                    {R"({"type":"getHotelInfo","visit":[],"visitCount":"3","friends":)" +
                         friends(8, R"({"frienduid":"0505","name":"Twin","level":3})") + "}",
                     R"({"type":"getHotelInfo","visit":[],"visitCount":"12","friends":[]})",
                     R"({"type":"getHotelInfo","visit":[{"name":"Nobody"}]})"});
    answers->answer("HotelService.visitHotel", {R"({"type":"visitHotel"})"});
    HotelPopupScene& inn = openInn();
    EXPECT_EQ(inn.visitsLabel()->getString(), "7/10");
    EXPECT_EQ(inn.pageLabel()->getString(), "1/2");
    EXPECT_TRUE(inn.rightArrow()->isEnabled());

    // Page 2 holds the ninth alone, in the first slot of the left column.
    tap(*inn.rightArrow());
    EXPECT_EQ(inn.pageLabel()->getString(), "2/2");
    ASSERT_THAT(visitButtons(inn), SizeIs(1));
    EXPECT_EQ(visitButtons(inn).front()->getPosition(), (engine::Point{211, 432}));
    EXPECT_TRUE(inn.leftArrow()->isEnabled());
    EXPECT_FALSE(inn.rightArrow()->isEnabled());

    // The friend's id travels as the server wrote it; every entry of the same player goes.
    tap(*inn.leftArrow());
    tap(*visitButtons(inn)[4]);
    answered();
    EXPECT_THAT(requestsOf("HotelService.visitHotel"),
                ElementsAre("type=HotelService.visitHotel&value=7001,505&sid=S1"));
    EXPECT_THAT(inn.friends(), SizeIs(7));
    EXPECT_EQ(inn.visitsLabel()->getString(), "6/10");
    EXPECT_EQ(inn.pageLabel()->getString(), "1/1");
    EXPECT_THAT(visitButtons(inn), SizeIs(7));

    // More visits made than the day has: none left, and the buttons send nothing.
    inn.onEnter();
    answered();
    EXPECT_EQ(inn.visitsLabel()->getString(), "0/10");
    EXPECT_TRUE(inn.noFriendsLabel()->isVisible());
    EXPECT_EQ(inn.noFriendsLabel()->getString(), text(40354));
    EXPECT_EQ(inn.pageLabel()->getString(), "1/1");
    EXPECT_THAT(visitButtons(inn), IsEmpty());

    // An answer without friends leaves the cards and the page as they were.
    inn.onEnter();
    answered();
    EXPECT_THAT(inn.visitors(), SizeIs(1));
    EXPECT_EQ(rowText(inn, 0), text(40328) + "Nobody" + text(40329) + "\n" + text(40330) + text(40134));
    EXPECT_EQ(inn.pageLabel()->getString(), "1/1");
    EXPECT_TRUE(inn.noFriendsLabel()->isVisible());
}

TEST_F(Hotel, GoldGuestAnswersAndABadAnswerChangeNothingThatTheyShouldNot) {
    serveAnswers();
    answers->answer("HotelService.getHotelInfo",
                    {R"({"type":"getHotelInfo","visit":[{"name":"A","value":"5","type":"2"}],"count":"16",
                         "mu":"120000","si":"3","ti":"4","friends":)" +
                         friends(2) + "}",
                     R"({"type":"getHotelInfo","visit":[],"friends":[{"name":"B","level":"9"}]})"});
    answers->answer("HotelService.getGoldGuest",
                    {R"({"type":"getGoldGuest"})", R"({"type":"getGoldGuest","info":{"mu":7,"si":"8"}})",
                     R"({"type":"getGoldGuest","info":{"mu":7,"tie":6}})"});
    HotelPopupScene& inn = openInn();
    const auto counters = textsOf(*inn.counters());
    EXPECT_THAT(counters, ElementsAre(toWan("120000", dataManager().tables), "3", "4"));
    EXPECT_NE(counters.front(), "120000");
    EXPECT_EQ(inn.goldGuestsLabel()->getString(), "-13/3");

    tap(*inn.goldGuestButton());
    ASSERT_NE(box(), nullptr);
    EXPECT_THAT(textsOf(*box()), ::testing::Contains(text(40174) + "23"));
    // Without a reward the count still goes up, and the stores stay.
    dataManager().call(Request::forPlayer("HotelService.getGoldGuest"));
    answered();
    EXPECT_EQ(inn.goldGuests(), 17);
    EXPECT_THAT(textsOf(*inn.counters()), ElementsAre(toWan("120000", dataManager().tables), "3", "4"));
    // An amount that is not a number drops the answer whole.
    dataManager().call(Request::forPlayer("HotelService.getGoldGuest"));
    answered();
    EXPECT_EQ(inn.goldGuests(), 17);
    dataManager().call(Request::forPlayer("HotelService.getGoldGuest"));
    answered();
    EXPECT_EQ(inn.goldGuests(), 18);
    EXPECT_THAT(textsOf(*inn.counters()), ElementsAre(toWan("120007", dataManager().tables), "3", "10"));

    // A friend's level that is not a number drops the state answer whole.
    inn.onEnter();
    answered();
    EXPECT_THAT(inn.visitors(), SizeIs(1));
    EXPECT_THAT(inn.friends(), SizeIs(2));
}

TEST_F(Hotel, TheTutorialsStepIsDrawnOnTheScreenAndTheGoldGuestButtonCompletesIt) {
    serve(20);
    login();
    // The estate's inn has led here.
    guide().setCurrentStep(700032);
    HotelPopupScene& inn = openInn();
    ASSERT_NE(guide().getLayer(), nullptr);
    EXPECT_EQ(guide().getLayer()->getParent(), &inn);

    dataManager().guiding = true;
    guide().setCurrentStep(700001);
    tap(*inn.goldGuestButton());
    EXPECT_EQ(box(), nullptr);

    guide().setCurrentStep(700032);
    tap(*inn.goldGuestButton());
    EXPECT_NE(box(), nullptr);
    EXPECT_NE(guide().currentStep(), 700032);
}

TEST(HotelRules, PricesAndCounts) {
    const std::pair<int, int> prices[] = {{0, 5},   {5, 5},   {6, 10},  {10, 10}, {11, 15},
                                          {16, 23}, {21, 29}, {26, 35}, {31, 47}, {46, 77}};
    for (const auto& [called, gold] : prices) EXPECT_EQ(hotel::goldGuestPrice(called), gold) << called;
    EXPECT_EQ(hotel::guestsLeft("10", 3), "7/10");
    EXPECT_EQ(hotel::guestsLeft("2", 5), "-3/2");
    EXPECT_EQ(hotel::guestsLeft("", 0), "");
    EXPECT_EQ(hotel::visitsLeft(3), 7);
    EXPECT_EQ(hotel::visitsLeft(12), 0);
    // Counts from the server at the ends of int.
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr int kLeast = std::numeric_limits<int>::min();
    EXPECT_EQ(hotel::goldGuestPrice(kMost), kMost);
    EXPECT_EQ(hotel::goldGuestPrice(kLeast), kMost);
    EXPECT_EQ(hotel::visitsLeft(kLeast), kMost);
    EXPECT_EQ(hotel::visitsLeft(kMost), 0);
    EXPECT_EQ(hotel::guestsLeft("1e300", 0), "2147483647/1e300");
}

}  // namespace
}  // namespace rpg
