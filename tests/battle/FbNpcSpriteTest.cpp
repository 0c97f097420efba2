#include <algorithm>

#include "FubenFixture.h"
#include "engine/render/SpriteFrameCache.h"

namespace rpg::battletest {

namespace {

class FbNpcSpriteTest : public FubenTest {
public:
    FbNpcSpriteTest() { engine::SpriteFrameCache::instance().addSpriteFramesWithFile(art.root() + "ui/pk.plist"); }

    /// A fighter of model m1 standing in the town at `at`.
    FbNpcSprite& place(bool left, engine::Point at = {300, 200}) {
        auto fighter = FbNpcSprite::create();
        EXPECT_TRUE(fighter);
        fighter->setNpc({"7", "m1", "12", "Ada"});
        fighter->face(left);
        fighter->setPosition(at);
        FbNpcSprite& placed = *fighter;
        kept.push_back(fighter);
        town->addChild(std::move(fighter));
        return placed;
    }

    /// A new exchange from where the fighter stands, as the fight starts one: a walk, which clears what was still
    /// to come, then the blows. The clock starts again.
    void exchange(FbNpcSprite& fighter, int now, int full, int end, int blows) {
        fighter.runTo(fighter.getPosition(), 1.0F);
        fighter.setHp(now, full, end);
        fighter.runAnimation(blows);
        clock = 0;
    }

    bool onField(const FbNpcSprite& fighter) const {
        const auto& children = town->getChildren();
        return std::ranges::any_of(children, [&](const auto& child) { return child.get() == &fighter; });
    }

    /// The frames of the damage digits now shown, right to left.
    static std::vector<std::vector<std::string>> digitsOf(const FbNpcSprite& fighter) {
        std::vector<std::vector<std::string>> shown;
        for (const auto& child : fighter.getChildren())
            if (dynamic_cast<engine::Layer*>(child.get()) != nullptr) shown.push_back(framesOf(*child));
        return shown;
    }

    /// The fighters made, kept alive past their leaving the field.
    std::vector<engine::Ref<FbNpcSprite>> kept;
};

TEST_F(FbNpcSpriteTest, StandsWithShadowBarLevelAndName) {
    FbNpcSprite& left = place(true);
    EXPECT_EQ(left.getID(), "7");
    EXPECT_EQ(textsOf(left), (std::vector<std::string>{"Lv12", "Ada"}));
    EXPECT_EQ(framesOf(left).front(), "npc_shadow.png");
    ASSERT_NE(left.getBody(), nullptr);
    EXPECT_EQ(left.getBody()->getScaleX(), 0.6F);
    EXPECT_EQ(left.getBody()->getPosition(), (engine::Point{5, -20}));
    EXPECT_EQ(left.getBar()->getPosition(), (engine::Point{0, 81}));
    playTo(0.2F);
    EXPECT_FLOAT_EQ(barOf(left), 99.9F);

    FbNpcSprite& right = place(false);
    EXPECT_EQ(right.getBody()->getScaleX(), -0.6F);
    EXPECT_EQ(right.getBody()->getScaleY(), 0.6F);
    EXPECT_EQ(right.getBody()->getPosition(), (engine::Point{-40, -20}));
}

// Each case is one exchange played to its end: the hit points after every hurt, in order, and whether the fighter
// stays on the field. A left-team fighter is hurt at 2.9 s and every 1.8 s after; a right-team one at 2.0 s. Each
// beat is given by the one before it and starts on the next frame, so the k-th hurt (from 0) comes up to 2k + 2 frames
// late.
TEST_F(FbNpcSpriteTest, AnExchangePlaysItsHurtsThenEnds) {
    const struct {
        const char* what;
        bool left;
        int now, end, blows;
        std::vector<int> hurts;
        bool stays;
    } cases[] = {
        {"a loss of 60 in 3", false, 100, 40, 3, {79, 58, 37}, true},
        {"a knock-out in 4", false, 50, 0, 4, {37, 24, 11, -2}, false},
        {"no loss, left: 6 blows of 1", true, 60, 60, 5, {59, 58, 57, 56, 55, 54}, true},
        {"no loss, right: hurt before each of its 6 blows", false, 60, 60, 5, {59, 58, 57, 56, 55, 54, 53}, true},
        {"a gain adds 2 a hurt", false, 10, 20, 3, {12, 14, 16, 18, 20}, true},
        {"a knock-out on the left", true, 90, 0, 3, {59, 28, -3}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FbNpcSprite& fighter = place(c.left);
        exchange(fighter, c.now, 100, c.end, c.blows);
        const float first = c.left ? 2.9F : 2.0F;

        std::vector<int> seen;
        std::vector<float> when;
        float left = -1;
        while (clock < first + 1.8F * static_cast<float>(c.hurts.size()) + 3) {
            playTo(clock + kFrame);
            if (left < 0 && !onField(fighter)) left = clock;
            const int hp = fighter.getHpNow();
            if (hp != (seen.empty() ? c.now : seen.back())) {
                seen.push_back(hp);
                when.push_back(clock);
            }
        }
        EXPECT_EQ(seen, c.hurts);
        for (std::size_t k = 0; k < when.size(); ++k) {
            const float at = first + 1.8F * static_cast<float>(k);
            EXPECT_GE(when[k], at - kFrame / 2) << "hurt " << k;
            EXPECT_LE(when[k], at + kFrame * static_cast<float>(2 * k + 2.5)) << "hurt " << k;
        }
        // The beat after the last hurt ends the exchange: one more attack, or off the field.
        EXPECT_EQ(left >= 0, !c.stays);
        if (left >= 0) {
            EXPECT_NEAR(left - when.back(), 0.6F, 2 * kFrame);
        }
        EXPECT_EQ(fighter.numberOfRunningActions(), 0);
        if (c.stays) fighter.removeFromParent();
    }
}

TEST_F(FbNpcSpriteTest, TheBarRunsFromTheStartToWhereTheHurtsLeaveIt) {
    FbNpcSprite& fighter = place(false);
    exchange(fighter, 100, 200, 40, 3);
    playTo(0.6F);
    EXPECT_NEAR(barOf(fighter), 100 * 99.9F / 200, 0.01);
    playTo(10);
    EXPECT_NEAR(barOf(fighter), 37 * 99.9F / 200, 0.01);  // three hurts of 21

    // Full hit points of 0 show an empty bar rather than dividing by nothing.
    FbNpcSprite& broken = place(true);
    exchange(broken, 50, 0, 0, 3);
    playTo(1);
    EXPECT_EQ(barOf(broken), 0);
}

TEST_F(FbNpcSpriteTest, TheDigitsShowTheDamageRightToLeftAndGo) {
    FbNpcSprite& fighter = place(false);
    exchange(fighter, 30, 100, 12, 3);  // 18 / 3 + 1 = 7 a hurt
    playTo(2.05F);
    ASSERT_EQ(digitsOf(fighter).size(), 1U);
    EXPECT_EQ(digitsOf(fighter)[0], (std::vector<std::string>{"IC_NUM_7.png", "IC_NUM_jian.png"}));
    const engine::Node* layer = nullptr;
    for (const auto& child : fighter.getChildren())
        if (dynamic_cast<engine::Layer*>(child.get()) != nullptr) layer = child.get();
    EXPECT_EQ(layer->getScale(), 0.5F);
    EXPECT_EQ(layer->getChildren()[1]->getPositionX(), -30);
    playTo(2.4F);
    EXPECT_EQ(layer->getPosition(), (engine::Point{-240, -50}));
    playTo(3.2F);
    EXPECT_TRUE(digitsOf(fighter).empty());

    // Above 10 the figure varies a little below the damage.
    exchange(fighter, 1000, 100, 250, 3);  // 750 / 3 + 1 = 251
    playTo(2.05F);
    ASSERT_EQ(digitsOf(fighter).size(), 1U);
    const auto frames = digitsOf(fighter)[0];
    ASSERT_EQ(frames.size(), 4U);
    const int shown = (frames[2][7] - '0') * 100 + (frames[1][7] - '0') * 10 + (frames[0][7] - '0');
    EXPECT_GE(shown, 226);
    EXPECT_LE(shown, 250);
    playTo(3.2F);

    // A gain shows the sign alone; a hurt of nothing shows nothing.
    for (const auto& [end, expected] :
         {std::pair{20, std::vector<std::string>{"IC_NUM_jian.png"}}, std::pair{13, std::vector<std::string>{}}}) {
        exchange(fighter, 10, 100, end, 3);
        playTo(2.05F);
        ASSERT_EQ(digitsOf(fighter).size(), 1U);
        EXPECT_EQ(digitsOf(fighter)[0], expected);
        playTo(3.2F);
    }
}

TEST_F(FbNpcSpriteTest, AWalkLooksWhereItGoesThenTurnsBack) {
    FbNpcSprite& fighter = place(false, {100, 100});
    fighter.runTo({400, 100}, 1.0F);
    playTo(0.5F);
    // A walk given between frames starts on the next one.
    EXPECT_NEAR(fighter.getPositionX(), 100 + 300 * (0.5F - kFrame), 1);
    EXPECT_EQ(fighter.getBody()->getScaleX(), 0.6F);
    EXPECT_EQ(fighter.getBody()->getPosition(), (engine::Point{5, -20}));
    playTo(1.05F);
    EXPECT_EQ(fighter.getPosition(), (engine::Point{400, 100}));
    EXPECT_EQ(fighter.getBody()->getScaleX(), -0.6F);
    EXPECT_FALSE(fighter.isLeft());

    // A new walk cancels the beats still to come.
    exchange(fighter, 100, 100, 0, 3);
    playTo(1);
    fighter.runTo({100, 100}, 2.0F);
    playTo(7);
    EXPECT_EQ(fighter.getPosition(), (engine::Point{100, 100}));
    EXPECT_EQ(fighter.getHpNow(), 100);
    EXPECT_TRUE(onField(fighter));
}

TEST_F(FbNpcSpriteTest, AModelWithoutArtStandsAsItsShadowAndFights) {
    auto fighter = FbNpcSprite::create();
    ASSERT_TRUE(fighter);
    fighter->setNpc({"8", "nomodel", "3", "Ghost"});
    fighter->face(true);
    EXPECT_EQ(fighter->getBody(), nullptr);
    FbNpcSprite& ghost = *fighter;
    kept.push_back(fighter);
    town->addChild(std::move(fighter));
    exchange(ghost, 40, 40, 0, 3);
    playTo(8);
    EXPECT_FALSE(onField(ghost));

    // Without the battle sheet's shadow or HP frame there is no fighter at all.
    engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(art.root() + "ui/pk.plist");
    EXPECT_FALSE(FbNpcSprite::create());
}

}  // namespace

}  // namespace rpg::battletest
