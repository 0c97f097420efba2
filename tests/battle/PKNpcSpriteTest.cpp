#include <optional>

#include "BattleFixture.h"
#include "battle/BattleSheet.h"
#include "engine/render/SpriteFrameCache.h"
#include "ui/AnimatePacker.h"

namespace rpg::battletest {

namespace {

/// A fighter of model m1 standing at `at` on the running scene.
PKNpcSprite* standing(engine::Scene& scene, engine::Point at, const std::string& model = "m1") {
    auto sprite = PKNpcSprite::create();
    EXPECT_TRUE(sprite);
    if (!sprite) return nullptr;
    sprite->setNpc(model);
    sprite->setPosition(at);
    PKNpcSprite* kept = sprite.get();
    scene.addChild(std::move(sprite));
    return kept;
}

}  // namespace

TEST_F(BattleTest, AFighterWalksStrikesAndFalls) {
    PKNpcSprite* fighter = standing(*town, {500, 100});
    ASSERT_NE(fighter, nullptr);
    ASSERT_NE(fighter->getBody(), nullptr);
    EXPECT_EQ(fighter->getBody()->getPosition(), (engine::Point{-205, -18}));

    EXPECT_NEAR(fighter->runTo({768, 100}, PKNpcSprite::kWalkInFactor), 268 * 0.8 / 300, 1e-4);
    EXPECT_NEAR(fighter->runTo({800, 100}, 1), 1.0, 1e-4);  // from where it stands: 300 units at 300 a second
    clock = 0;
    playTo(0.5F);
    EXPECT_NEAR(fighter->getPositionX(), 650, 15);  // a frame of lag at most
    playTo(1.05F);
    EXPECT_EQ(fighter->getPosition(), (engine::Point{800, 100}));
    EXPECT_EQ(fighter->runTo({800, 100}, 1), 0);

    // A hurt 0.2 s into a move stops it where it stands, and its follow-up never comes.
    bool followed = false;
    fighter->runAction(engine::Sequence::create(engine::MoveTo::create(0.5F, {1000, 100}),
                                                engine::CallFunc::create([&followed] { followed = true; })));
    playTo(1.25F);
    fighter->doHurt();
    const float stopped = fighter->getPositionX();
    EXPECT_NEAR(stopped, 880, 20);
    playTo(2);
    EXPECT_EQ(fighter->getPositionX(), stopped);
    EXPECT_FALSE(followed);

    // Dying during an attack: the attack plays its second, then the fighter is dead and ignores every order.
    fighter->doAttack(12);
    playTo(2.5F);
    fighter->doDie();
    EXPECT_FALSE(fighter->isDead());
    playTo(3.05F);
    EXPECT_TRUE(fighter->isDead());
    EXPECT_EQ(fighter->runTo({500, 100}, 1), 0);
    fighter->doHurt();
    playTo(4);
    EXPECT_EQ(fighter->getPositionX(), stopped);
    EXPECT_TRUE(fighter->isDead());

    // A model without its description stands as its shadow, and still walks in time.
    PKNpcSprite* ghost = standing(*town, {0, 100}, "zz");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->getBody(), nullptr);
    EXPECT_NEAR(ghost->runTo({300, 100}, 1), 1, 1e-4);
    ghost->doAttack(0);
    ghost->doDie();
    playTo(5.1F);
    EXPECT_TRUE(ghost->isDead());

    // Without its shadow there is no fighter.
    engine::SpriteFrameCache::instance().removeSpriteFrameByName("npc_shadow.png");
    EXPECT_FALSE(PKNpcSprite::create());
}

TEST_F(BattleTest, ABattleLetsGoOfTheModelsItLoadedAndAFighterLeftStandingLoadsItsOwnAgain) {
    PKNpcSprite* before = standing(*town, {300, 100}, "m1");
    std::optional<BattleSheet> sheet;
    sheet.emplace();
    PKNpcSprite* during = standing(*town, {600, 100}, "m2");
    ASSERT_NE(before, nullptr);
    ASSERT_NE(during, nullptr);
    sheet->release();

    auto& frames = engine::SpriteFrameCache::instance();
    EXPECT_TRUE(animatePacker().getAnimate("m1run"));
    EXPECT_TRUE(frames.isSheetLoaded(art.root() + "npc/animation/m1.plist"));
    EXPECT_FALSE(animatePacker().getAnimate("m2run"));
    EXPECT_FALSE(frames.isSheetLoaded(art.root() + "npc/animation/m2.plist"));
    // The fighter still shows its picture, and its next move finds its animations again.
    ASSERT_NE(during->getBody(), nullptr);
    EXPECT_TRUE(during->getBody()->getDisplayFrame());
    during->runTo({700, 100}, 1);
    EXPECT_TRUE(animatePacker().getAnimate("m2run"));
    EXPECT_GT(during->getBody()->numberOfRunningActions(), 0);
}

}  // namespace rpg::battletest
