// The tour screen opened by its id over a stand-in town, against the sample server in the process or a server that
// answers what the test gives it; cards are flipped by taps on the real board.

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "../ui/ChatFixture.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/Sprite.h"
#include "side/TourPopupScene.h"
#include "town/EstateFixture.h"
#include "ui/DialogViewLayer.h"

namespace rpg {
namespace {

/// A place object as the server sends it: cards 1 to 8 from `boxes`.
std::string placeJson(int mid, int count, int number, std::array<int, 8> boxes = {}) {
    std::string json = R"({"mid":")" + std::to_string(mid) + R"(","count":")" + std::to_string(count) +
                       R"(","dropID":"259501","number":")" + std::to_string(number) + '"';
    for (std::size_t i = 0; i < boxes.size(); ++i)
        json += R"(,"box)" + std::to_string(i + 1) + R"(":")" + std::to_string(boxes[i]) + '"';
    return json + "}";
}

std::string tourList(int count = 2) {
    std::string json = R"({"type":"getTourInfo","tours":[)";
    for (int mid = 200; mid <= 204; ++mid) json += (mid > 200 ? "," : "") + placeJson(mid, count, 0);
    return json + "]}";
}

class Tour : public estatetest::EstateTest {
protected:
    TourPopupScene* openTour() {
        auto* screen = open<TourPopupScene>(ScreenId::Tour);
        EXPECT_NE(screen, nullptr);
        if (screen != nullptr) answered();
        return screen;
    }

    /// Taps card 1 to 8, or the treasure (9), and waits for the answer.
    void flip(TourPopupScene& screen, int tag) {
        engine::MenuItem* card = screen.boardButton(tag);
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(card->isEnabled()) << "card " << tag;
        tap(*card);
        answered();
    }

    /// Which of cards 1 to 8 may be pressed, and which carry a flip label, as "1 2 4".
    static std::string openCards(const TourPopupScene& screen) {
        std::string open;
        for (int tag = 1; tag <= 8; ++tag)
            if (screen.boardButton(tag)->isEnabled() && screen.boardButton(tag)->isVisible())
                open += (open.empty() ? "" : " ") + std::to_string(tag);
        return open;
    }

    std::int64_t serverSilver() {
        std::int64_t silver = 0;
        onServer([&](server::Player& player) { silver = player.silver; });
        return silver;
    }
};

TEST_F(Tour, ATourFlipsFourCardsAndEndsWithTheTreasure) {
    serve(60);
    login([](server::Player& player) { player.vip = 1; });
    TourPopupScene* screen = openTour();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->currentMid(), 200);
    EXPECT_EQ(openCards(*screen), "1");
    EXPECT_FALSE(screen->boardButton(9)->isEnabled());
    EXPECT_EQ(screen->labelLayer()->getChildren().size(), 1u) << "one flip label, on card 1";
    const std::string flipLabel = text(40009) + " " + dataManager().getConfig(Table::Param, 200).text("param_8");
    EXPECT_NE(labelOf(*screen->labelLayer(), flipLabel), nullptr);
    for (int place = 2; place <= 5; ++place) {
        EXPECT_EQ(screen->countLabel(place)->getString(), "2" + text(40163));
        EXPECT_TRUE(screen->placeButton(place)->isEnabled());
        EXPECT_TRUE(screen->buyButton(place)->isVisible()) << "a VIP buys tours";
    }
    // The reward list: one line a reward of the place's drop row, none of them won yet.
    const std::size_t rewards = engine::split(dataManager().getConfig(Table::Drop, "259501").text("drop"), '|').size();
    EXPECT_EQ(allOf<engine::NineSlice>(*screen->rewardLayer()).size(), rewards);

    const std::int64_t silver = serverSilver();
    flip(*screen, 1);
    EXPECT_FALSE(screen->boardButton(1)->isVisible()) << "a flipped card shows its reward";
    EXPECT_EQ(openCards(*screen), "2 4");
    EXPECT_EQ(screen->labelLayer()->getChildren().size(), 2u);
    flip(*screen, 4);
    EXPECT_EQ(openCards(*screen), "2 5 7");
    flip(*screen, 7);
    EXPECT_EQ(openCards(*screen), "2 5 8");
    flip(*screen, 5);
    // Four cards: the cards close and the treasure opens.
    EXPECT_EQ(openCards(*screen), "");
    EXPECT_TRUE(screen->labelLayer()->getChildren().empty());
    EXPECT_TRUE(screen->boardButton(9)->isEnabled());
    EXPECT_EQ(serverSilver(), silver - 100 - 200 - 300 - 400) << "each flip costs its place's param_8 to param_11";
    EXPECT_EQ(dataManager().user->getSilver(), std::to_string(serverSilver()));

    const std::size_t parts = screen->getChildren().size();
    flip(*screen, 9);
    // The box falls and opens, the treasure rises out of it, and both go; the tour begins again, and the next
    // place has one tour more.
    EXPECT_EQ(screen->getChildren().size(), parts + 1);
    advance(0.8f);
    EXPECT_EQ(screen->getChildren().size(), parts + 2) << "the open box stands beside the layer of the prize";
    EXPECT_EQ(openCards(*screen), "1");
    EXPECT_FALSE(screen->boardButton(9)->isEnabled());
    EXPECT_EQ(screen->countLabel(2)->getString(), "3" + text(40163));
    shoot("side-tour");
    advance(2.0f);
    EXPECT_EQ(screen->getChildren().size(), parts);

    // A VIP buys one more tour of place 2 for the gold of row 205's param_2, and sees the place bought.
    std::int64_t gold = 0;
    onServer([&](server::Player& player) { gold = player.gold; });
    tap(*screen->buyButton(2));
    advance(0.1f);
    auto boxes = allOf<DialogViewLayer>(*screen);
    ASSERT_EQ(boxes.size(), 1u);
    boxes.front()->sureCallback();
    answered();
    EXPECT_EQ(screen->currentMid(), 201);
    EXPECT_EQ(screen->countLabel(2)->getString(), "4" + text(40163));
    onServer([&](server::Player& player) { EXPECT_EQ(player.gold, gold - 20); });
    EXPECT_TRUE(missingResources().empty()) << missingResources().front();
}

TEST_F(Tour, PlacesWithoutToursCloseAndAPurchaseShowsThePlaceBought) {
    serveAnswers(30, "0");
    answers->answer("TourService.getTourInfo", {tourList(0)});
    TourPopupScene* screen = openTour();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->placeButton(1)->isEnabled()) << "the first place needs no tours";
    for (int place = 2; place <= 5; ++place) {
        EXPECT_FALSE(screen->placeButton(place)->isEnabled()) << place;
        EXPECT_FALSE(screen->buyButton(place)->isVisible()) << "no VIP, no purchase";
    }

    const auto vip = JsonReader::parse(R"({"name":"Hero","mid":"40001","level":"30","vip":"1"})");
    dataManager().user = VUser::init(vip, dataManager().tables);
    ASSERT_TRUE(dataManager().user) << vip.error();
    screen = openTour();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->buyButton(4)->isVisible());
    tap(*screen->buyButton(4));
    advance(0.1f);
    // The confirm box asks, with the price of a tour of place 4, and sends only on confirm.
    auto dialogs = allOf<DialogViewLayer>(*shown<engine::Scene>());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs.front()->getRequest(), "type=TourService.buyTourCount&value=7001,203");
    EXPECT_TRUE(requestsOf("TourService.buyTourCount").empty());

    answers->answer("TourService.buyTourCount",
                    {R"({"type":"buyTourCount","seat":"203","tour":)" + placeJson(203, 1, 0) + "}"});
    dialogs.front()->sureCallback();
    answered();
    EXPECT_EQ(screen->currentMid(), 203) << "the place bought shows";
    EXPECT_TRUE(screen->placeButton(4)->isEnabled());
    EXPECT_EQ(screen->countLabel(4)->getString(), "1" + text(40163));
    EXPECT_EQ(screen->placeMark()->getPositionY(), 519 - 85 * 4);
}

TEST_F(Tour, AFlipAnswerBelongsToThePlaceItNames) {
    serveAnswers();
    answers->answer("TourService.getTourInfo", {tourList()});
    // The answer to a flip at place 3 comes after the player has gone back to place 1.
    answers->answer("TourService.flipCard",
                    {R"({"type":"flipCard","tour":)" + placeJson(202, 1, 1, {259511, 0, 0, 0, 0, 0, 0, 0}) + "}"});
    TourPopupScene* screen = openTour();
    ASSERT_NE(screen, nullptr);
    tap(*screen->placeButton(3));
    advance(0.1f);
    ASSERT_EQ(screen->currentMid(), 202);
    tap(*screen->boardButton(1));
    tap(*screen->placeButton(1));
    answered();
    EXPECT_EQ(screen->place(1).box(1), 0) << "place 1 keeps its own cards";
    EXPECT_EQ(screen->place(3).box(1), 259511);
    EXPECT_EQ(screen->currentMid(), 202);
    EXPECT_EQ(openCards(*screen), "2 4");
}

TEST_F(Tour, ARefusedFlipGivesTheCardBack) {
    serve(60);
    login([](server::Player& player) { player.silver = 50; });
    TourPopupScene* screen = openTour();
    ASSERT_NE(screen, nullptr);
    tap(*screen->boardButton(1));
    EXPECT_FALSE(screen->boardButton(1)->isEnabled()) << "disabled while the flip is asked";
    answered();
    EXPECT_EQ(openCards(*screen), "1") << "not enough silver: the card can be tried again";
    EXPECT_EQ(screen->place(1).progress(), 0);
}

TEST_F(Tour, TheTutorialHoldsOnlyTheExit) {
    serveAnswers();
    answers->answer("TourService.getTourInfo", {tourList()});
    answers->answer("TourService.flipCard",
                    {R"({"type":"flipCard","tour":)" + placeJson(200, 2, 1, {259511, 0, 0, 0, 0, 0, 0, 0}) + "}"});
    TourPopupScene* screen = openTour();
    ASSERT_NE(screen, nullptr);
    guide().setCurrentStep(700036);
    dataManager().guiding = true;
    // The places are no step of the tutorial's: they work as usual, and so does the exit only at its own step.
    tap(*screen->placeButton(2));
    advance(0.1f);
    EXPECT_EQ(screen->currentMid(), 201);
    tap(*screen->exitButton());
    answered();
    EXPECT_EQ(shown<TourPopupScene>(), screen) << "the exit waits for its own step";
    tap(*screen->placeButton(1));
    advance(0.1f);
    EXPECT_EQ(screen->currentMid(), 200);
    flip(*screen, 1);
    EXPECT_EQ(screen->place(1).box(1), 259511);
    EXPECT_NE(guide().currentStep(), 700036) << "the flip's answer moves the tutorial on";
}

TEST_F(Tour, ARareItemIsToldToEveryone) {
    uitest::FarEnd far;
    auto options = MiniChatLayer::sessionOptions();
    options.host = "127.0.0.1";
    options.port = far.port();
    auto strip = MiniChatLayer::create(options);
    ASSERT_TRUE(strip);
    MiniChatLayer::setInstance(strip);
    ASSERT_FALSE(far.accept().empty());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (strip->connection().state() != ChatConnection::State::Connected) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        engine::Director::instance().step(1.0f / 30);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    serveAnswers(30);
    answers->answer("TourService.getTourInfo", {tourList()});
    // A grade-3 ring first, which nobody hears of, then a grade-4 sword at level 30.
    const std::string place = placeJson(200, 2, 1, {259511, 0, 0, 0, 0, 0, 0, 0});
    answers->answer("TourService.flipCard",
                    {R"({"type":"flipCard","tour":)" + place + R"(,"drop":{"matter1":"800006"}})",
                     R"({"type":"flipCard","tour":)" + place + R"(,"drop":{"matter1":"800007"}})"});
    TourPopupScene* screen = openTour();
    ASSERT_NE(screen, nullptr);
    flip(*screen, 1);
    EXPECT_EQ(far.readLine(std::chrono::milliseconds(200)), "");
    flip(*screen, 2);
    const std::string sword = dataManager().getConfig(Table::Matter, "800007").text("name");
    EXPECT_EQ(far.readLine(),
              "0-,2^" + text(42106) + "Hero" + text(42107) + text(42109) + text(42111) + sword + text(42112) + "^0\n");
    MiniChatLayer::setInstance(nullptr);
}

}  // namespace
}  // namespace rpg
