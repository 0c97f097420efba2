/*
 * Drives the shop screen through real taps and checks its prices, purchases, button rests and
 * tutorial steps. Some tests run against the sample server, where a purchase changes a real
 * player; others queue fixed answers, so that odd or absent replies can be tried. openShop waits
 * for the opening request to be answered, and buy waits for both the answer and the button's rest.
 * The expected figures all come from two inputs, the number already bought and the player's level.
 */
#include <gmock/gmock.h>

#include "RewardsFixture.h"
#include "rewards/ShopPopupScene.h"
#include "rewards/ShopRules.h"

namespace rpg::rewardstest {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

// These are the kind numbers of the protocol too: a silver purchase is sent with a 1 after the
// comma, and an answer whose kind is "2" changes the soul row.
constexpr int kSilver = 1;
constexpr int kSoul = 2;
constexpr int kStamina = 3;

class ShopPopupSceneTest : public RewardsTest {
protected:
    ShopPopupScene* openShop() {
        auto* shop = open<ShopPopupScene>(ScreenId::Shop);
        // A helper that returns a value cannot use ASSERT, so a null shop is only recorded here
        // and each test has to stop on it itself.
        EXPECT_NE(shop, nullptr);
        answered();
        return shop;
    }
    static std::string priceOf(const ShopPopupScene& shop, int kind) { return shop.priceLabel(kind)->getString(); }
    static std::string amountOf(const ShopPopupScene& shop, int kind) { return shop.amountLabel(kind)->getString(); }
    static std::string gold(std::int64_t price) { return text(40090) + std::to_string(price); }
    /// A purchase, and the half second for which its button rests.
    void buy(const ShopPopupScene& shop, int kind) {
        tap(*shop.buyButton(kind));
        answered();
        // The wait is a little over the half second, so a second buy of the same kind finds its
        // button enabled again.
        advance(0.6f);
    }
    /// The tutorial at `step`, holding the taps or not.
    static void tutorialAt(int step, bool holding) {
        guide().startGuide(GuideManager::kFinished);
        guide().setCurrentStep(step);
        dataManager().guiding = holding;
    }
    static void tapExit() { tap(engine::Point{930, 30}); }
};

TEST_F(ShopPopupSceneTest, PricesRiseWithWhatWasBoughtAndAmountsWithTheLevel) {
    // The first number is what was bought already, so the price is that of the next purchase.
    // After 5 the sixth still costs 2, and after 6 the seventh costs 5. The pairs 5 and 6, and 30
    // and 31, stand on both sides of a rise.
    const struct {
        std::int64_t bought, price;
    } rising[] = {{0, 2}, {5, 2}, {6, 5}, {11, 8}, {16, 14}, {21, 18}, {30, 22}, {31, 32}, {61, 86}};
    for (const auto& one : rising) EXPECT_EQ(shop::risingPrice(one.bought), one.price) << one.bought;
    // Stamina rises evenly, by 5 gold for each one bought: 5 for the first, 25 for the fifth.
    EXPECT_EQ(shop::staminaPrice(0), 5);
    EXPECT_EQ(shop::staminaPrice(4), 25);
    // Level and count weigh the same: 4000 + (40 + 3) * 50 = 6150 silver. Soul at level 40 starts
    // from 5000 and gains 50 for each purchase, so three give 5150.
    EXPECT_EQ(shop::silverAmount(40, 3), 6150);
    EXPECT_EQ(shop::soulAmount(40, 3), 5150);
    // A count far beyond any day's still prices without overflowing.
    EXPECT_GT(shop::risingPrice(2147483647), 0);
}

TEST_F(ShopPopupSceneTest, BuyingPaysTheServerAndTheRowShowsItsNextPrice) {
    serve(40);
    login([](server::Player& p) { p.gold = 100; });
    ShopPopupScene* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(priceOf(*shop, kSilver), gold(2));
    EXPECT_EQ(amountOf(*shop, kSilver), text(40002) + "6000");
    EXPECT_EQ(priceOf(*shop, kSoul), gold(2));
    EXPECT_EQ(amountOf(*shop, kSoul), text(40046) + "5000");
    EXPECT_EQ(priceOf(*shop, kStamina), gold(5));
    EXPECT_EQ(amountOf(*shop, kStamina), text(40108) + " 5");
    EXPECT_NE(labelOf(*shop, text(40051) + text(40020)), nullptr);
    EXPECT_THAT(missingResources(), IsEmpty());
    shoot("shop");

    // Reads gold and silver from the server's own player, under its lock, so the test compares
    // what was really paid and not what the screen claims.
    const auto player = [this] { return onServerRead([](server::Player& p) { return std::pair{p.gold, p.silver}; }); };
    const auto [goldBefore, silverBefore] = player();
    // The six purchases are made at counts 0 to 5, which all cost 2 gold, 12 together. Their
    // silver grows by 50 each time, from 6000 to 6250.
    for (int i = 0; i < 6; ++i) buy(*shop, kSilver);
    const auto [goldAfter, silverAfter] = player();
    EXPECT_EQ(goldAfter, goldBefore - 6 * 2);
    EXPECT_EQ(silverAfter, silverBefore + 6 * 4000 + (40 + 41 + 42 + 43 + 44 + 45) * 50);
    EXPECT_EQ(priceOf(*shop, kSilver), gold(5)) << "the seventh costs more";
    // With six bought the next amount is 4000 + (40 + 6) * 50 = 6300.
    EXPECT_EQ(amountOf(*shop, kSilver), text(40002) + "6300");
    EXPECT_EQ(priceOf(*shop, kSoul), gold(2)) << "the other rows keep their counts";

    buy(*shop, kStamina);
    EXPECT_EQ(priceOf(*shop, kStamina), gold(10));
    EXPECT_EQ(player().first, goldAfter - 5);
    // The client keeps its own copy of the gold, as a string, and it has to follow the server's
    // figure after the purchases.
    EXPECT_EQ(dataManager().user->getGold(), std::to_string(goldAfter - 5)) << "the info bar's player pays too";
}

TEST_F(ShopPopupSceneTest, ARefusedPurchaseChangesNothingAndTheButtonComesBack) {
    serve(40);
    login([](server::Player& p) { p.gold = 0; });
    ShopPopupScene* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tap(*shop->buyButton(kSoul));
    // The button goes off with the tap itself, before any answer, so a quick second tap cannot
    // send the purchase twice.
    EXPECT_FALSE(shop->buyButton(kSoul)->isEnabled());
    answered();
    EXPECT_EQ(priceOf(*shop, kSoul), gold(2));
    EXPECT_EQ(onServerRead([](server::Player& p) { return p.shopSoul; }), 0);
    // The button returns after its rest even though the purchase was refused; a success is not
    // needed to bring it back.
    advance(0.6f);
    EXPECT_TRUE(shop->buyButton(kSoul)->isEnabled());
}

TEST_F(ShopPopupSceneTest, AnswersChangeOnlyTheRowTheyNameAndBadOnesNothing) {
    serveAnswers(40);
    // The answer has the right type but none of the counts, so the screen opens with nothing to
    // compute a price from.
    answers->answer("ShopService.getShopInfo", {R"({"type":"getShopInfo"})"});
    // The answers are used in this order, one for each purchase below: a good one for soul, one
    // without its count, and one whose kind matches no row.
    answers->answer("ShopService.buy", {R"({"type":"buy","kind":"2","count":7})", R"({"type":"buy","kind":"1"})",
                                        R"({"type":"buy","kind":"9","count":3})"});
    ShopPopupScene* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(priceOf(*shop, kSilver), "") << "without the counts the rows stay empty";
    EXPECT_EQ(priceOf(*shop, kStamina), "");

    buy(*shop, kSoul);
    // A count of 7 falls in the step that begins at 6, so the price is 5, and the amount is 5000 +
    // 7 * 50 = 5350. The row fills from this one answer although the opening counts never came.
    EXPECT_EQ(priceOf(*shop, kSoul), gold(5));
    EXPECT_EQ(amountOf(*shop, kSoul), text(40046) + "5350");
    EXPECT_EQ(priceOf(*shop, kSilver), "");
    buy(*shop, kSilver);  // a kind without its count is dropped whole
    buy(*shop, kSilver);  // a kind of no row changes no row
    EXPECT_EQ(priceOf(*shop, kSilver), "");
    EXPECT_EQ(priceOf(*shop, kSoul), gold(5));
}

TEST_F(ShopPopupSceneTest, AButtonRestsHalfASecondWhileTheOthersStayUsable) {
    serveAnswers(40);
    answers->answer("ShopService.getShopInfo", {R"({"type":"getShopInfo","silver":"0","power":"0","social":"0"})"});
    answers->answer("ShopService.buy", {R"({"type":"buy"})"});
    ShopPopupScene* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tap(*shop->buyButton(kSilver));
    advance(0.2f);
    // Only 0.2 seconds have passed, so this tap falls into the rest and sends nothing. The stamina
    // button keeps its own rest, so its tap goes out and the total is two.
    tap(*shop->buyButton(kSilver));
    tap(*shop->buyButton(kStamina));
    answered();
    EXPECT_THAT(requestsOf("ShopService.buy"), SizeIs(2));
    EXPECT_EQ(requestsOf("ShopService.buy").front(), "type=ShopService.buy&value=7001,1&sid=S1");
    // Together with the 0.2 seconds before, at least 0.6 have passed since the first silver tap,
    // so the button works again.
    advance(0.4f);
    tap(*shop->buyButton(kSilver));
    answered();
    EXPECT_THAT(requestsOf("ShopService.buy"), SizeIs(3));
}

TEST_F(ShopPopupSceneTest, OnlyTheShopsOwnTutorialStepsHoldItsExit) {
    serveAnswers(40);
    answers->answer("ShopService.getShopInfo", {R"({"type":"getShopInfo","silver":"0","power":"0","social":"0"})"});
    // These answers name no kind, so no row changes, yet the tutorial still moves on with the
    // purchases.
    answers->answer("ShopService.buy", {R"({"type":"buy"})"});

    // The tutorial through the shop: two purchases, each moving it on, then the exit, which ends it.
    tutorialAt(700009, true);
    ShopPopupScene* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(guide().getLayer()->getParent(), shop) << "the shop draws its step once its counts are in";
    shoot("shop-tutorial");
    tapExit();
    EXPECT_EQ(shown<ShopPopupScene>(), shop) << "a step of the shop's own holds its exit";
    buy(*shop, kSilver);
    EXPECT_EQ(guide().currentStep(), 700010);
    buy(*shop, kSoul);
    EXPECT_EQ(guide().currentStep(), 700011);
    shoot("shop-tutorial-exit");
    EXPECT_THAT(requestsOf("ShopService.buy"), SizeIs(2));
    // At 700011 the exit is what the tutorial is waiting for, so it is no longer held: it closes
    // the shop and finishes the guide.
    tapExit();
    answered();
    EXPECT_EQ(shown<ShopPopupScene>(), nullptr);
    EXPECT_EQ(guide().currentStep(), GuideManager::kFinished);

    // Opened during another screen's step (as the help screen may), the shop still closes.
    tutorialAt(700021, true);
    // The guide holds taps here too, but 700021 is not one of the shop's steps. Holding the exit
    // would trap the player, so the shop closes and the step stays unchanged.
    ASSERT_NE(openShop(), nullptr);
    tapExit();
    answered();
    EXPECT_EQ(shown<ShopPopupScene>(), nullptr);
    EXPECT_EQ(guide().currentStep(), 700021);
}

TEST_F(ShopPopupSceneTest, AHeldExitAsksAgainForCountsThatNeverCame) {
    serveAnswers(40);  // no answer for the shop: the request fails
    tutorialAt(700010, true);
    ShopPopupScene* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_THAT(requestsOf("ShopService.getShopInfo"), SizeIs(1));
    // The good answer is put in place before the exit is tapped, because that tap is what sends
    // the second request.
    answers->answer("ShopService.getShopInfo", {R"({"type":"getShopInfo","silver":"6","power":"0","social":"0"})"});
    tapExit();
    answered();
    EXPECT_EQ(shown<ShopPopupScene>(), shop);
    EXPECT_THAT(requestsOf("ShopService.getShopInfo"), SizeIs(2));
    // The count of 6 from the second answer gives a price of 5, which shows that the late counts
    // really reached the rows.
    EXPECT_EQ(priceOf(*shop, kSilver), gold(5));
}

}  // namespace
}  // namespace rpg::rewardstest
