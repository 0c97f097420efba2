#include "BattleFixture.h"
#include "engine/input/Input.h"
#include "ui/DialogViewLayer.h"

namespace rpg::battletest {

namespace {

const std::string kCai = fighter("1", "Cai", "m2", 5000, 5000);

/// Ada at `hp` of 1000 casting the skills in turn, each a step of one blank hit that changes no hit points.
std::string casting(int hp, const std::vector<int>& skills) {
    std::vector<std::string> steps;
    for (const int skill : skills)
        steps.push_back("1," + std::to_string(hp) + ",5000," + std::to_string(skill) + ",1|0|0,0,0");
    return round(fighter("1", "Ada", "m1", hp, 1000), kCai, steps);
}

}  // namespace

TEST_F(BattleTest, BuffsLastByTheirType) {
    // 8 ends with its round, 9 when its side starts a round hurt, 7 stays; "07" is the 7 held already.
    FightScene* duel = show(storyAnswer(
        1, kCai, kCai, {casting(1000, {2106, 2107, 2101, 2108}), casting(1000, {2106}), casting(999, {2102})}));
    ASSERT_NE(duel, nullptr);
    PKUILayer& ui = *duel->getUI();
    const auto buffsAfter = [&](float seconds) {
        playTo(seconds);
        return ui.getBuffs(true);
    };
    using Ids = std::vector<std::string>;
    // Skill steps of 1.6 s from 1.4 s, each cast 0.6 s in; the next round 2.6 s after the last one starts.
    EXPECT_EQ(buffsAfter(3), Ids{"8"});
    EXPECT_EQ(buffsAfter(7.5F), (Ids{"8", "9", "7"}));
    EXPECT_EQ(textsOf(*ui.getBuffLayer()), (Ids{"Haste", "Ward", "Rage"}));
    std::vector<engine::Point> frames;
    for (const auto* sprite : allOf<engine::Sprite>(*ui.getBuffLayer()))
        if (sprite->getDisplayFrame()->name == "skill_ng_other.png") frames.push_back(sprite->getPosition());
    EXPECT_EQ(frames, (std::vector<engine::Point>{{143, 443}, {223, 443}, {303, 443}}));
    // Round 2 at full hit points: only the round's own buff goes; then it is cast again.
    EXPECT_EQ(buffsAfter(9.9F), (Ids{"9", "7"}));
    EXPECT_EQ(buffsAfter(11.5F), (Ids{"9", "7", "8"}));
    // Round 3 a hit point short: the hurt-ending buff goes too.
    EXPECT_EQ(buffsAfter(14.5F), Ids{"7"});
    EXPECT_EQ(textsOf(*ui.getBuffLayer()), Ids{"Rage"});
    EXPECT_TRUE(ui.getBuffs(false).empty());
}

TEST_F(BattleTest, MountsTheBackKeyAndTheMusic) {
    art.writeSheet("ma/12.plist", {{"12s (1).png", 180, 120, {120, 90, 60, 255}}});
    art.write("ma/12.xml", animationXml("12.plist", {{"12stand", {"12s (1).png"}}}));
    std::string answer = storyAnswer(1, kCai, kCai, {round(kCai, kCai, {"1,5000,4000,0,1|1|1000,0,0"})});
    answer.replace(answer.find(R"("win")"), 0, R"("lma":"0","rma":"12",)");

    fake::CapturedLog log;
    FightScene* duel = show(answer);
    ASSERT_NE(duel, nullptr);
    EXPECT_TRUE(log.contains("battlebg.mp3"));
    const auto& mounts = duel->getFightView()->getMountLayer()->getChildren();
    ASSERT_EQ(mounts.size(), 1U);
    EXPECT_EQ(mounts[0]->getPosition(), (engine::Point{1240, 140}));
    EXPECT_EQ(mounts[0]->getScaleX(), -1);

    // The back key asks before quitting; the battle goes on beneath.
    playTo(1);
    engine::handleBackKey();
    EXPECT_FALSE(allOf<DialogViewLayer>(*duel).empty());
    EXPECT_TRUE(dataManager().dialogShowing);
    playTo(2.2F);
    EXPECT_EQ(duel->getUI()->getHp(false), 4000);
}

}  // namespace rpg::battletest
