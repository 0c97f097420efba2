/*
 * Lays a recharge or level-gift offer over a plain scene and checks who receives touches while it
 * is up and after it goes. The fixture installs a fake town, so giving the map its touches back
 * shows up as a flag. openOffer builds a new scene per call, with a counting layer under the offer
 * and the map's flag cleared once the offer is in place. The tests then tap fixed points or named
 * buttons and compare the counter, the flag, the layers left in the scene and the requests sent.
 */
#include <gmock/gmock.h>

#include "RewardsFixture.h"
#include "core/Overlays.h"
#include "rewards/ChargeLayer.h"
#include "rewards/FirstChargeLayer.h"
#include "rewards/SELevelLayer.h"
#include "ui/Town.h"

namespace rpg::rewardstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

/// The town's side of the offers: whether its map takes touches.
class MapTouch final : public Town {
public:
    void setMapTouchEnabled(bool enabled) override { this->enabled = enabled; }
    bool enabled = true;
};

class RechargeOffersTest : public RewardsTest {
protected:
    // Members are built before this body runs, so the pointer handed to Upcall already refers to a
    // finished map.
    RechargeOffersTest() { Upcall<Town>::install(&map); }
    // This body runs before the member map is destroyed, so the pointer is withdrawn while its
    // target still exists.
    ~RechargeOffersTest() override { Upcall<Town>::install(nullptr); }

    /// A plain scene stands for the town's display, with a layer that would take any touch an offer lets through;
    /// the offer is laid over it as the display lays it, with the map's touches off.
    engine::Layer* openOffer(OverlayId id, int z) {
        engine::Director::instance().runWithScene(engine::Scene::create());
        engine::Director::instance().step(0);
        auto beneath = engine::makeNode<Beneath>();
        // The plain pointer is taken before the move, because the scene owns the layer afterwards.
        // It refers to the newest scene's layer, so its count starts at 0 after each openOffer.
        beneath_ = beneath.get();
        scene()->addChild(std::move(beneath));
        auto offer = createOverlay(id);
        engine::Layer* raw = offer.get();
        // createOverlay may hand back null. Then nothing is laid over the scene, the map's flag
        // stays as it was and the caller gets null.
        if (offer) {
            scene()->addChild(std::move(offer), z);
            map.enabled = false;
        }
        engine::Director::instance().step(0);
        return raw;
    }
    static engine::Scene* scene() { return engine::Director::instance().getRunningScene(); }
    // This point is meant to miss the buttons of the offers and of the packages, so the count
    // beneath depends only on whether the layer on top holds touches.
    static void tapEmpty() { tap(engine::Point{330, 400}); }
    static void tapClose() { tap(engine::Point{824, 404}); }

    MapTouch map;
    Beneath* beneath_ = nullptr;
};

TEST_F(RechargeOffersTest, TheFirstRechargeOfferHandsOverToThePackagesWhichGiveTheTownBackItsTouches) {
    serveAnswers();
    auto* offer = dynamic_cast<FirstChargeLayer*>(openOffer(OverlayId::FirstCharge, 151));
    ASSERT_NE(offer, nullptr);
    EXPECT_THAT(missingResources(), IsEmpty());
    for (const int id : {40332, 40333, 40334, 40335, 40339, 40340, 40341, 40336, 40337, 40338})
        EXPECT_NE(labelOf(*offer, text(id)), nullptr) << id;
    shoot("first-charge");

    tapEmpty();
    EXPECT_EQ(beneath_->touches, 0);
    tap(*buttonOf(*offer, "btn_cz_normal.png"));
    // The packages are looked for only after a step, and by then the offer must have left the
    // scene.
    engine::Director::instance().step(0);
    EXPECT_THAT(allOf<FirstChargeLayer>(*scene()), IsEmpty());
    const auto boards = allOf<ChargeLayer>(*scene());
    ASSERT_THAT(boards, SizeIs(1));
    // The packages take over the offer's own depth, 151, and the map must stay off through the
    // change, or the town would react under them.
    EXPECT_EQ(boards.front()->getZOrder(), 151);
    EXPECT_FALSE(map.enabled);
    tapEmpty();
    EXPECT_EQ(beneath_->touches, 0) << "the packages hold the touches now";

    tap(engine::Point{930, 30});  // the packages' own exit
    EXPECT_THAT(allOf<ChargeLayer>(*scene()), IsEmpty());
    EXPECT_TRUE(map.enabled);
    tapEmpty();
    EXPECT_EQ(beneath_->touches, 1);
}

TEST_F(RechargeOffersTest, EachOfferClosesWithItsCloseButtonAndTheTownTakesTouchesAgain) {
    serveAnswers(40);
    // One point closes both offers, so the loop runs the same taps on each. The scene is rebuilt
    // per pass, which is why the count goes from 0 to 1 both times.
    for (const auto& [id, z] : {std::pair{OverlayId::FirstCharge, 151}, std::pair{OverlayId::HighGift, 152}}) {
        SCOPED_TRACE(z);
        ASSERT_NE(openOffer(id, z), nullptr);
        tapEmpty();
        EXPECT_EQ(beneath_->touches, 0);
        tapClose();
        // Closing is not the same as going on to recharge: no packages may open in the offer's
        // place.
        EXPECT_THAT(allOf<ChargeLayer>(*scene()), IsEmpty());
        EXPECT_TRUE(map.enabled);
        tapEmpty();
        EXPECT_EQ(beneath_->touches, 1);
    }
    // Closing the level gift must not claim it, and closing the recharge offer must not ask for
    // the gold.
    EXPECT_THAT(requestsOf("LoginService.getHighGift"), IsEmpty());
    EXPECT_THAT(requestsOf("GoldService.getGoldNumber"), IsEmpty());
}

TEST_F(RechargeOffersTest, TheLevelGiftCanBeClaimedAboveLevelThirtyOneAndClosesBeforeTheAnswer) {
    // The two levels sit on either side of the limit: 31 > 31 is false and leaves the button
    // disabled, 32 > 31 enables it.
    for (const int level : {31, 32}) {
        SCOPED_TRACE(level);
        serveAnswers(level);
        auto* gift = dynamic_cast<SELevelLayer*>(openOffer(OverlayId::HighGift, 152));
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->claimButton()->isEnabled(), level > 31);
        if (level == 32) {
            EXPECT_THAT(missingResources(), IsEmpty());
            EXPECT_NE(labelOf(*gift, text(40391)), nullptr);
            EXPECT_NE(labelOf(*gift, text(40166) + " 200"), nullptr) << "the gift's reward set, with captions";
            shoot("level-gift");
        }
        tap(*gift->claimButton());
        if (level == 31) {
            EXPECT_EQ(gift->getParent(), scene()) << "a disabled button claims nothing";
            EXPECT_THAT(requestsOf("LoginService.getHighGift"), IsEmpty());
            continue;
        }
        // Gone at once, with the town's touches back, before any answer.
        EXPECT_THAT(allOf<SELevelLayer>(*scene()), IsEmpty());
        EXPECT_TRUE(map.enabled);
        // The answer is let through only after the checks above, which proves that the closing did
        // not wait for it.
        answered();
        EXPECT_THAT(requestsOf("LoginService.getHighGift"),
                    ElementsAre("type=LoginService.getHighGift&value=7001&sid=S1"));
    }
}

TEST_F(RechargeOffersTest, AnOfferThatCannotCloseIsNotShownAndKeepsNoTouches) {
    serveAnswers(40);
    // Without the picture of its close button an offer could never be dismissed, so creating it
    // has to fail rather than cover the town for good.
    engine::SpriteFrameCache::instance().removeSpriteFrameByName("btn_scclose_normal.png");
    for (const OverlayId id : {OverlayId::FirstCharge, OverlayId::HighGift}) {
        EXPECT_EQ(openOffer(id, 151), nullptr);
        tapEmpty();
        EXPECT_EQ(beneath_->touches, 1);
    }
}

}  // namespace
}  // namespace rpg::rewardstest
