/*
 * Drives the gift screen by taps at fixed points and on found items, then compares what its layers
 * show with what the server holds. Most of the flow is the same throughout: a server is set up,
 * openGifts opens the screen and waits for its first answers, a tab is tapped, and answered() runs
 * before server state is read. Some tests use the sample server and change its player directly,
 * others feed prepared answers and inspect the requests sent. Leaving and re-entering the scene
 * makes the screen take in changed server state.
 */
#include <gmock/gmock.h>

#include "RewardsFixture.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/TextField.h"
#include "rewards/GiftGrowLayer.h"
#include "rewards/GiftHotLayer.h"
#include "rewards/GiftLipinLayer.h"
#include "rewards/GiftPopupScene.h"
#include "rewards/GiftSevenDayPage.h"
#include "rewards/GiftSignInPage.h"
#include "rewards/GiftVipLayer.h"

namespace rpg::rewardstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class GiftPopupSceneTest : public RewardsTest {
protected:
    // EXPECT is used because gtest's ASSERT macros need a function that returns void. Callers
    // therefore check the pointer again before they use it.
    GiftPopupScene* openGifts() {
        auto* gifts = open<GiftPopupScene>(ScreenId::Gift);
        EXPECT_NE(gifts, nullptr);
        answered();
        return gifts;
    }
    // The card layer holds the cards still face down, so its child count is their number once a
    // turn has finished. The pointers belong to the layer and are good only while the cards stay
    // in it.
    static std::vector<engine::Node*> faceDown(const GiftHotLayer& hot) {
        std::vector<engine::Node*> cards;
        for (const auto& card : hot.cardLayer()->getChildren()) cards.push_back(card.get());
        return cards;
    }
    /// The middle of card i's face.
    static engine::Point cardFace(int i) { return cardPosition(i) + engine::Point{0, 60}; }
    int turnedOnServer() {
        return onServerRead([](server::Player& p) {
            // An unturned card is stored as "0" and a turned one as some other string, so the
            // count is the number of flips the server has accepted.
            return static_cast<int>(std::ranges::count_if(p.cards, [](const std::string& c) { return c != "0"; }));
        });
    }
    /// The daily layer's page tab, as the gift state placed it.
    static void tapPage(const GiftHotLayer& hot, GiftHotLayer::Page page) { tap(*hot.tab(page)); }
    static void tapTab(int tag) {
        const engine::Point corners[] = {{26, 471}, {183, 471}, {340, 471}, {497, 471}};
        // Tags count from 1 and the array from 0, so tag must be 1 to 4. Tag 2 takes {183, 471}
        // and taps {223, 491}, inside the tab rather than on its corner.
        tap(corners[tag - 1] + engine::Point{40, 20});
    }
};

TEST_F(GiftPopupSceneTest, CardsAreHitInsideTheirFaceOnly) {
    const engine::Point card{130, 255};
    const struct {
        engine::Point at;
        bool hit;
    } cases[] = {
        {{130, 300}, true},  {{68.5f, 256}, true}, {{191.5f, 387.5f}, true}, {{68, 300}, false},
        {{192, 300}, false}, {{130, 255}, false},  {{130, 388}, false},
    };
    // The position is the middle of the face's lower edge, and the edges themselves do not count.
    // For a card at {130, 255} a hit needs x between 68 and 192 (62 to each side) and y between
    // 255 and 388 (133 up), so 68.5 hits and 68 misses.
    for (const auto& one : cases) EXPECT_EQ(hitsCard(card, one.at), one.hit) << one.at.x << "," << one.at.y;
    EXPECT_EQ(cardRewardPosition(7).x, 372);
    EXPECT_EQ(cardRewardPosition(7).y, 138);
}

TEST_F(GiftPopupSceneTest, AFlippedCardTurnsOverAndShowsItsRewardUntilTheFlipsRunOut) {
    serve(10);
    login();
    GiftPopupScene* gifts = openGifts();
    ASSERT_NE(gifts, nullptr);
    GiftHotLayer* hot = gifts->hotLayer();
    // A new player's seven-day run opens first; the cards are a tab away.
    EXPECT_TRUE(hot->sevenDayPage()->isVisible());
    tapPage(*hot, GiftHotLayer::kCards);
    ASSERT_TRUE(hot->dailyPage()->isVisible());
    EXPECT_THAT(faceDown(*hot), SizeIs(10));
    // The label gives the flips left over the flips in total, so a fresh player reads 3/3.
    EXPECT_EQ(hot->flipsLabel()->getString(), text(42043) + "3/3");
    EXPECT_THAT(missingResources(), IsEmpty());
    shoot("gift-cards");

    // A second tap on a card that is turning spends nothing.
    tap(cardFace(0));
    tap(cardFace(0));
    // The flip is taken off at the tap, before the server has answered. That is why this check
    // comes ahead of answered().
    EXPECT_EQ(hot->flipsLeft(), 2);
    answered();
    EXPECT_EQ(turnedOnServer(), 1);
    EXPECT_EQ(hot->flipsLabel()->getString(), text(42043) + "2/3");
    // The turned card leaves the face-down layer when its animation ends, so game time has to pass
    // before the count drops from 10 to 9.
    advance(0.6f);
    EXPECT_THAT(faceDown(*hot), SizeIs(9));
    shoot("gift-flipped");

    // Three taps meet two remaining flips: cards 1 and 2 are sent, and card 3 finds none left. The
    // server therefore ends at 3 turned cards, not 4.
    for (int i : {1, 2, 3}) tap(cardFace(i));
    answered();
    EXPECT_EQ(turnedOnServer(), 3);
    EXPECT_EQ(hot->flipsLeft(), 0);
    advance(0.6f);
    EXPECT_THAT(faceDown(*hot), SizeIs(7));  // the fourth card stayed face down, unsent

    // On each new entry the turned cards show their rewards once and the others are face down again.
    for (int entry = 0; entry < 2; ++entry) {
        // Covering the gift scene with an empty one and popping it again makes it leave and enter.
        // The zero-length steps let the director change scenes without game time passing.
        engine::Director::instance().pushScene(engine::Scene::create());
        engine::Director::instance().step(0);
        engine::Director::instance().popScene();
        engine::Director::instance().step(0);
        answered();
        tapPage(*hot, GiftHotLayer::kCards);
        EXPECT_THAT(faceDown(*hot), SizeIs(7));
        // Exactly three on both entries: the rewards of an earlier entry must be cleared before
        // they are laid out again, or the second round would find six.
        EXPECT_THAT(hot->rewardLayer()->getChildren(), SizeIs(3));
        EXPECT_THAT(gifts->growLayer()->tasks(), SizeIs(2));
    }
}

TEST_F(GiftPopupSceneTest, HiddenCardsTakeNoTaps) {
    serve(10);
    login();
    GiftPopupScene* gifts = openGifts();
    ASSERT_NE(gifts, nullptr);
    tapPage(*gifts->hotLayer(), GiftHotLayer::kCards);
    tapTab(GiftPopupScene::kCodes);
    EXPECT_FALSE(gifts->hotLayer()->isVisible());
    // The point still lies on a card's face, so what stops the flip is the hidden layer and not a
    // missed hit.
    tap(cardFace(0));
    answered();
    EXPECT_EQ(turnedOnServer(), 0);
    EXPECT_EQ(gifts->hotLayer()->flipsLeft(), 3);
}

TEST_F(GiftPopupSceneTest, WithoutASevenDayRunNoPageIsShownAndNoHiddenCardIsTurned) {
    serveAnswers();
    // The answer has no seven-day data, one flip used of three, and three cards marked "0" for
    // face down.
    answers->answer("GiftService.getGiftInfo",
                    {R"({"type":"getGiftInfo","totalcount":3,"usecount":1,"drops":["0","0","0"]})"});
    GiftPopupScene* gifts = openGifts();
    ASSERT_NE(gifts, nullptr);
    const GiftHotLayer& hot = *gifts->hotLayer();
    EXPECT_TRUE(hot.isVisible());
    EXPECT_FALSE(hot.dailyPage()->isVisible());
    EXPECT_FALSE(hot.sevenDayPage()->isVisible());
    EXPECT_FALSE(hot.signInPage()->isVisible());
    // The answer was taken in all the same: three cards wait face down behind their page.
    EXPECT_THAT(faceDown(hot), SizeIs(3));
    EXPECT_EQ(hot.flipsLabel()->getString(), text(42043) + "2/3");
    tap(cardFace(0));
    answered();
    // Checked on the requests rather than on the label, because a flip sent from behind the hidden
    // page is what must not happen.
    EXPECT_THAT(requestsOf("GiftService.flipCard"), IsEmpty());
    shoot("gift-no-run");
}

TEST_F(GiftPopupSceneTest, AGiftCodeIsSentAsTypedAndPaysOnce) {
    serve(10);
    login();
    GiftPopupScene* gifts = openGifts();
    ASSERT_NE(gifts, nullptr);
    tapTab(GiftPopupScene::kCodes);
    GiftLipinLayer* codes = gifts->lipinLayer();
    ASSERT_TRUE(codes->isVisible());
    tap(engine::Point{400, 280});  // the field's box opens the keyboard
    ASSERT_TRUE(codes->codeField()->isAttached());
    // Typed text goes to the field that has the keyboard, so the field must be attached first.
    engine::handleTextInput("WELCOME");
    EXPECT_EQ(codes->codeField()->getString(), "WELCOME");
    shoot("gift-code");

    // Reads the server's silver anew on each call, so the same lambda serves before and after the
    // claim.
    const auto silver = [this] { return onServerRead([](server::Player& p) { return p.silver; }); };
    const auto before = silver();
    auto* claim = buttonOf(*codes, "btn_roundgift_normal.png");
    ASSERT_NE(claim, nullptr);
    tap(*claim);
    // The field is emptied at the tap, before the answer comes, whatever the server then says.
    EXPECT_EQ(codes->codeField()->getString(), "");
    answered();
    EXPECT_EQ(silver(), before + 3000);

    // The same code again, and an unknown one, are refused; the field is emptied all the same.
    for (const char* code : {"WELCOME", "NOPE,1&x=2"}) {
        // The text is set directly, without opening the keyboard, since typing was covered above.
        codes->codeField()->setString(code);
        tap(*claim);
        answered();
        EXPECT_EQ(codes->codeField()->getString(), "");
    }
    // Still one payment of 3000 after three claims: the repeated and the unknown code added
    // nothing.
    EXPECT_EQ(silver(), before + 3000);
}

TEST_F(GiftPopupSceneTest, TheCodeTravelsAsOneEncodedValue) {
    serveAnswers();
    answers->answer("GiftService.getGiftInfo", {R"({"type":"getGiftInfo"})"});
    GiftPopupScene* gifts = openGifts();
    ASSERT_NE(gifts, nullptr);
    tapTab(GiftPopupScene::kCodes);
    gifts->lipinLayer()->codeField()->setString("A,B&type=x");
    tap(*buttonOf(*gifts->lipinLayer(), "btn_roundgift_normal.png"));
    answered();
    const auto sent = requestsOf("VerifyCodeService.recvGiftpackage");
    ASSERT_THAT(sent, SizeIs(1));
    // The comma and the ampersand must arrive inside the value. Two entries, the second holding
    // the code whole, show that neither character split it or started another parameter.
    EXPECT_THAT(Request::valuesOf(sent[0]), ElementsAre("7001", "A,B&type=x"));
}

TEST_F(GiftPopupSceneTest, AGrowthTaskIsClaimedOnceDoneAndTheNextOneJoinsTheList) {
    serve(10);
    // Cutting the player down to one hero keeps the three-hero task undone, so the list holds one
    // task that can be claimed and one that cannot.
    login([](server::Player& p) { p.heroes.resize(1); });
    GiftPopupScene* gifts = openGifts();
    ASSERT_NE(gifts, nullptr);
    tapTab(GiftPopupScene::kGrowth);
    GiftGrowLayer* grow = gifts->growLayer();
    ASSERT_TRUE(grow->isVisible());
    // Level 10 with one hero: the first task is done; the three heroes' task is not.
    std::vector<std::string> ids;
    for (const auto& task : grow->tasks()) ids.push_back(task.id);
    EXPECT_THAT(ids, ElementsAre("1", "3"));
    EXPECT_NE(labelOf(*grow, "Reach level 5"), nullptr);
    shoot("gift-growth");

    std::vector<engine::MenuItemImage*> claims;
    // The claim buttons are picked out by their image name, since the layer may hold other menu
    // items as well.
    for (auto* item : allOf<engine::MenuItemImage>(*grow))
        if (item->getNormalName() == "btn_roundgift_normal.png") claims.push_back(item);
    ASSERT_THAT(claims, SizeIs(2));
    // The button's tag is its task's id. Choosing by tag keeps the test independent of the order
    // in which the tree is walked.
    engine::MenuItemImage* done = claims[0]->getTag() == 1 ? claims[0] : claims[1];
    engine::MenuItemImage* notDone = done == claims[0] ? claims[1] : claims[0];
    EXPECT_TRUE(done->isEnabled());
    EXPECT_FALSE(notDone->isEnabled());

    tap(*done);
    answered();
    ids.clear();
    for (const auto& task : grow->tasks()) ids.push_back(task.id);
    // The follow-up task is appended at the end, so the list reads 3 then 2 and is not sorted by
    // id.
    EXPECT_THAT(ids, ElementsAre("3", "2"));  // the claimed task left, the one after it came
    EXPECT_EQ(onServerRead([](server::Player& p) { return p.tasksTaken; }), std::vector<std::string>{"1"});
}

TEST_F(GiftPopupSceneTest, TheVipGiftIsClaimedInTheRowOfThePlayersLevelOnceADay) {
    serve(10);
    login([](server::Player& p) { p.vip = 3; });
    GiftPopupScene* gifts = openGifts();
    ASSERT_NE(gifts, nullptr);
    tapTab(GiftPopupScene::kVip);
    GiftVipLayer* vip = gifts->vipLayer();
    std::vector<engine::MenuItemImage*> shown;
    for (auto* item : allOf<engine::MenuItemImage>(*vip))
        if (item->getNormalName() == "btn_roundgift_normal.png" && item->isVisible()) shown.push_back(item);
    // The other rows keep their claim buttons hidden, so filtering by visibility must leave the
    // single one for level 3.
    ASSERT_THAT(shown, SizeIs(1));
    EXPECT_TRUE(shown[0]->isEnabled());
    shoot("gift-vip");
    const auto goldBefore = onServerRead([](server::Player& p) { return p.gold; });
    tap(*shown[0]);
    answered();
    EXPECT_TRUE(vip->received());
    // Any day other than -1 shows that the server has recorded the claim.
    EXPECT_NE(onServerRead([](server::Player& p) { return p.vipGiftDay; }), -1);
    EXPECT_GT(onServerRead([](server::Player& p) { return p.gold; }), goldBefore) << "the level's gift pays";
    for (auto* item : allOf<engine::MenuItemImage>(*vip)) {
        if (item->isVisible() && item->getNormalName() == "btn_roundgift_normal.png") {
            EXPECT_FALSE(item->isEnabled());
        }
    }
}

TEST_F(GiftPopupSceneTest, TheSevenDayGiftIsTakenOnceADayAndTheLastEndsTheRun) {
    serve(10);
    // Two days already taken make the third day the next one to claim. The expected flags, the
    // claim item's tag and the day in the label all follow from this 2.
    login([](server::Player& p) { p.sevenDaysTaken = 2; });
    GiftPopupScene* gifts = openGifts();
    ASSERT_NE(gifts, nullptr);
    GiftHotLayer* hot = gifts->hotLayer();
    GiftSevenDayPage* seven = hot->sevenDayPage();
    ASSERT_TRUE(seven->isVisible());
    // The first tab in the row stands at x = 30. When this tab goes later, the cards' tab moves to
    // that place.
    EXPECT_EQ(hot->tab(GiftHotLayer::kSevenDays)->getPosition().x, 30);
    std::vector<bool> taken;
    for (const auto& label : seven->claimedLayer()->getChildren()) taken.push_back(label->isVisible());
    EXPECT_THAT(taken, ElementsAre(true, true, false, false, false, false, false));
    ASSERT_NE(seven->claimItem(), nullptr);
    EXPECT_EQ(seven->claimItem()->getTag(), 3);
    EXPECT_TRUE(seven->claimItem()->isEnabled());
    EXPECT_EQ(seven->sevenDayLabel()->getString(), text(42061) + "3" + text(42062));
    EXPECT_THAT(missingResources(), IsEmpty());
    shoot("gift-seven-days");

    tap(*seven->claimItem());
    answered();
    EXPECT_FALSE(seven->claimItem()->isVisible());
    EXPECT_TRUE(seven->claimedLayer()->getChildByTag(3)->isVisible());
    // A second take the same day is refused.
    tap(*seven->claimItem());
    answered();
    EXPECT_EQ(onServerRead([](server::Player& p) { return p.sevenDaysTaken; }), 3);

    // The seventh day ends the run: its tab goes and the cards open, their tab first in the row.
    onServer([](server::Player& p) {
        // Six taken days leave the seventh, and -1 clears the day of the last take, so the server
        // does not count today's earlier claim. The screen learns of this on the re-entry below.
        p.sevenDaysTaken = 6;
        p.sevenDayLast = -1;
    });
    engine::Director::instance().pushScene(engine::Scene::create());
    engine::Director::instance().step(0);
    engine::Director::instance().popScene();
    engine::Director::instance().step(0);
    answered();
    tap(*seven->claimItem());
    answered();
    EXPECT_FALSE(hot->tab(GiftHotLayer::kSevenDays)->isVisible());
    EXPECT_TRUE(hot->dailyPage()->isVisible());
    EXPECT_EQ(hot->tab(GiftHotLayer::kCards)->getPosition().x, 30);
    EXPECT_EQ(hot->tab(GiftHotLayer::kSignIn)->getPosition().x, 209);
    tap(cardFace(0));  // the cards take taps at once
    answered();
    EXPECT_EQ(turnedOnServer(), 1);
}

TEST_F(GiftPopupSceneTest, ASignInOpensTheTierItReaches) {
    serve(10);
    // The clock is set before login and before the screen opens, so the server and the date label
    // work from the same day.
    clock = 100 * 24 * 3600 + 3600;  // the first day of a month of the server
    login([](server::Player& p) {
        // Whole-number division gives month 3 for day 100. It has to match the clock's month for
        // the four sign-ins to count, as the label's 4 shows.
        p.signInMonth = 100 / 30;
        p.signIns = 4;
        p.signInTiersTaken = {};
    });
    GiftPopupScene* gifts = openGifts();
    ASSERT_NE(gifts, nullptr);
    GiftHotLayer* hot = gifts->hotLayer();
    tapPage(*hot, GiftHotLayer::kSignIn);
    GiftSignInPage* page = hot->signInPage();
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(page->monthLabel()->getString(), text(42049) + "4" + text(42050));
    EXPECT_EQ(page->dateLabel()->getString(), signInDate(clock.load()));
    // Looks the tier up by its tag on each call, so no item pointer is kept while answers change
    // the page.
    const auto tier = [page](int k) { return page->tierMenu()->getChildByTag<engine::MenuItem>(k); };
    ASSERT_NE(tier(1), nullptr);
    // Four sign-ins reach the first tier but not the second. A tier shows either its button or its
    // label, so the second still has its label.
    EXPECT_TRUE(tier(1)->isVisible() && tier(1)->isEnabled());
    EXPECT_FALSE(tier(2)->isVisible());
    EXPECT_TRUE(page->tierLabelLayer()->getChildByTag(2)->isVisible());
    shoot("gift-sign-in");

    tap(*page->signInItem());
    answered();
    EXPECT_EQ(page->monthCount(), 5);
    EXPECT_FALSE(page->signInItem()->isEnabled());
    // The fifth sign-in reaches the second tier: the button appears and the label goes.
    EXPECT_TRUE(tier(2)->isVisible() && tier(2)->isEnabled());
    EXPECT_FALSE(page->tierLabelLayer()->getChildByTag(2)->isVisible());

    tap(*tier(2));
    answered();
    EXPECT_EQ(onServerRead([](server::Player& p) { return p.signInTiersTaken; }), std::vector<int>{2});
    // The tier is disabled at the tap; a refused one (the third, not reached) stays so.
    page->tierMenu()->getChildByTag<engine::MenuItem>(3)->setVisible(true);
    // Five sign-ins do not open the third tier, so its button is forced visible and enabled here.
    // Otherwise the tap would send nothing and the server's refusal would not be tested.
    page->tierMenu()->getChildByTag<engine::MenuItem>(3)->setEnabled(true);
    tap(*tier(3));
    answered();
    EXPECT_FALSE(tier(3)->isEnabled());
    EXPECT_EQ(onServerRead([](server::Player& p) { return p.signInTiersTaken; }), std::vector<int>{2});
}

TEST_F(GiftPopupSceneTest, TheDateIsJoinedFromItsNumbersAndTexts) {
    std::tm local{};
    const std::time_t epoch = 0;
    // Local time is used for the expected text too, so the test holds in any time zone. In UTC,
    // time 0 gives 1970, 01, 01 and weekday 4, a Thursday, because tm_wday counts from Sunday as
    // 0.
    localtime_r(&epoch, &local);
    const std::string expected = std::to_string(local.tm_year + 1900) + text(42045) +
                                 (local.tm_mon + 1 < 10 ? "0" : "") + std::to_string(local.tm_mon + 1) + text(42046) +
                                 (local.tm_mday < 10 ? "0" : "") + std::to_string(local.tm_mday) + text(42047) +
                                 "    " + text(42048) + std::to_string(local.tm_wday);
    EXPECT_EQ(signInDate(0), expected);
}

}  // namespace
}  // namespace rpg::rewardstest
