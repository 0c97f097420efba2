// The combat-power overview opened by its id over a stand-in town, against a server that answers what the test gives
// it, and over the real town against the sample server's veteran.

#include <gmock/gmock.h>

#include "HeroFixture.h"
#include "core/VMatter.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "heroes/ZhanliPopupScene.h"
#include "ui/GuideManager.h"

namespace rpg::herotest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr const char* kBooks = R"("book":{"b1000":"0","b2000":"0","b3000":"0","b4000":"0","b5000":"0","b6000":"0"})";

std::string hero(const std::string& id, const std::string& mid, const std::string& position) {
    return R"({"id":")" + id + R"(","mid":")" + mid + R"(","level":"20","star":"2","position":")" + position + R"("})";
}

std::string item(const std::string& id, const std::string& mid, const std::string& hid, const std::string& position) {
    return R"({"id":")" + id + R"(","mid":")" + mid + R"(","hid":")" + hid + R"(","position":")" + position +
           R"(","rid":"1001"})";
}

std::string skill(const std::string& id, const std::string& mid, const std::string& hid) {
    return R"({"id":")" + id + R"(","mid":")" + mid + R"(","hid":")" + hid + R"(","position":"1"})";
}

/// Two heroes in the line-up (11 at place 1, 12 at place 2) and one on the bench (13). Of the items, the blade
/// (attack 30 + 4) and the hat (defense 10 + 3, hit points 40 + 10) are worn in the line-up; the armour is worn on
/// the bench, the second blade lies in the bag and the chest is no equipment.
std::string party() {
    return R"({"type":"getHeroInfo","heros":[)" + hero("11", "41001", "1") + "," + hero("13", "41003", "0") + "," +
           hero("12", "41002", "2") + "]," + kBooks + R"(,"skills":[)" + skill("31", "5001", "11") + "," +
           skill("32", "5002", "13") + R"(],"matters":[)" + item("1", "800001", "11", "1") + "," +
           item("2", "800003", "13", "2") + "," + item("3", "800002", "0", "0") + "," + item("4", "800004", "12", "3") +
           "," + item("5", "900201", "11", "1") + "]}";
}

class ZhanliTest : public HeroTest {
protected:
    ZhanliPopupScene* openWith(const std::string& answer, int level = 30) {
        if (!answers) serveAnswers(level);
        answers->answer("HeroService.getHeroInfo", {answer});
        auto* screen = open<ZhanliPopupScene>(ScreenId::Zhanli);
        EXPECT_NE(screen, nullptr);
        answered();
        return screen;
    }
    /// The captions of the advice rows shown, top down.
    static std::vector<std::string> adviceShown(const ZhanliPopupScene& screen) {
        std::vector<std::string> shown;
        for (const auto* label : allOf<engine::Label>(*screen.advicePanel())) shown.push_back(label->getString());
        return shown;
    }
    static int starsIn(const engine::Node& node) {
        const auto star = engine::SpriteFrameCache::instance().spriteFrameByName("star.png");
        int stars = 0;
        for (const auto* sprite : allOf<engine::Sprite>(node)) stars += sprite->getDisplayFrame() == star ? 1 : 0;
        return stars;
    }
    /// The go button of an advice row.
    static engine::MenuItem* buttonTagged(const ZhanliPopupScene& screen, int row) {
        for (auto* item : allOf<engine::MenuItem>(*screen.advicePanel()))
            if (item->getTag() == row) return item;
        return nullptr;
    }
    static std::string ratingOf(const ZhanliPopupScene& screen, ZhanliPopupScene::Rating which) {
        return screen.rating(which) != nullptr ? screen.rating(which)->getString() : "";
    }
};

TEST_F(ZhanliTest, OnlyTheLineUpAndWhatItWearsAndHoldsCount) {
    ZhanliPopupScene* screen = openWith(party());
    std::vector<std::string> listed;
    for (const VMatter* one : screen->matters()) listed.push_back(one->getID());
    EXPECT_THAT(listed, ElementsAre("1", "4"));
    EXPECT_EQ(screen->matterPower(), 3 * 34 + 50) << "the hat's hit points count three quarters, truncated";
    EXPECT_EQ(screen->matterTable()->cellCount(), 2u);
    EXPECT_EQ(screen->matters()[1]->getZhanli(), 50);
    EXPECT_NE(labelOf(*screen->matterTable(), text(40220) + " 50"), nullptr) << "a gear row's power, a blank apart";

    // A row for each line-up hero, and the total of their power lines.
    const engine::Node& heroes = *screen->panel(ZhanliPopupScene::kHeroTab);
    std::int64_t sum = 0;
    int rows = 0;
    for (const auto* label : allOf<engine::Label>(heroes)) {
        const std::string line = label->getString();
        // A row's power line stands 15 px up in its row; the total line of the panel reads the same words.
        if (!line.starts_with(text(40215) + text(40220)) || label->getPosition().y != 15) continue;
        ++rows;
        sum += engine::toInt64(line.substr(line.rfind(' ') + 1));
    }
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(sum, screen->heroPower());
    EXPECT_GT(screen->heroPower(), 0);
    EXPECT_EQ(starsIn(heroes), 4) << "two stars each";
    EXPECT_EQ(screen->carPower(), 0) << "no mount";

    // The bench hero's skill is not listed.
    const engine::Node& skills = *screen->panel(ZhanliPopupScene::kSkillTab);
    EXPECT_NE(labelOf(skills, "Lv1 Sky Cut"), nullptr);
    EXPECT_EQ(labelOf(skills, "Lv1 Fire Tip"), nullptr);
    EXPECT_GT(screen->skillPower(), 0);
    EXPECT_THAT(missingResources(), IsEmpty());
}

TEST_F(ZhanliTest, TabsSwitchPanelsAndListTheirAdviceFromTheirLevel) {
    ZhanliPopupScene* screen = openWith(party(), 15);
    using Z = ZhanliPopupScene;
    EXPECT_TRUE(screen->panel(Z::kHeroTab)->isVisible());
    EXPECT_FALSE(screen->tab(Z::kHeroTab)->isEnabled());
    const auto caption = [](int row) { return dataManager().getConfig(Table::Param, row).text("param_1"); };
    EXPECT_THAT(adviceShown(*screen),
                ElementsAre(caption(805), caption(808), caption(810), caption(814), caption(818)));
    EXPECT_EQ(starsIn(*screen->advicePanel()), 5 + 4 + 2 + 4 + 5);
    // Books open at 14, training at 16: a player of 15 may go to the one and not the other.
    EXPECT_TRUE(buttonTagged(*screen, 814)->isEnabled());
    EXPECT_FALSE(buttonTagged(*screen, 808)->isEnabled());

    tap(*screen->tab(Z::kMatterTab));
    EXPECT_FALSE(screen->panel(Z::kHeroTab)->isVisible());
    EXPECT_TRUE(screen->panel(Z::kMatterTab)->isVisible());
    EXPECT_TRUE(screen->tab(Z::kHeroTab)->isEnabled());
    EXPECT_FALSE(screen->tab(Z::kMatterTab)->isEnabled());
    EXPECT_THAT(adviceShown(*screen),
                ElementsAre(caption(801), caption(804), caption(807), caption(815), caption(816)));
    EXPECT_EQ(buttonTagged(*screen, 805), nullptr) << "the hero tab's rows are gone";
    shoot("zhanli-gear");
}

TEST_F(ZhanliTest, ARowLeadsToItsScreenInTheOverviewsPlace) {
    ZhanliPopupScene* screen = openWith(party());
    ASSERT_EQ(sceneCount(), 2);
    tap(*buttonTagged(*screen, 818));
    engine::Director::instance().step(0);
    EXPECT_NE(shown<HeroPopupScene>(), nullptr);
    EXPECT_EQ(sceneCount(), 2) << "the hero screen took the overview's place over the town";
}

TEST_F(ZhanliTest, RatingsMeasureEachSourceAgainstTheLevelsTargets) {
    serveAnswers(30);
    dataManager().user->setCar("3101");
    ZhanliPopupScene* first = openWith(party());
    ASSERT_GT(first->carPower(), 0) << "the mount lends hit points, attack and defense by place";
    const std::int64_t hero = first->heroPower();
    const std::int64_t gear = first->matterPower();
    const std::int64_t car = first->carPower();

    // Targets that put each source in another band: heroes at their target, gear at a fifth, the mount over it.
    auto& tables = dataManager().tables;
    tables.loadText(Table::Level, "n^id^grade^duan^renwu^wugong^zuoqi^zhanli^jianyi\nn^30^2^9^" + std::to_string(hero) +
                                      "^" + std::to_string(gear * 5) + "^" + std::to_string(car - 1) +
                                      "^0^Keep going\n");
    ZhanliPopupScene* screen = openWith(party());
    using Z = ZhanliPopupScene;
    EXPECT_EQ(ratingOf(*screen, Z::kHeroRating), "100");
    EXPECT_EQ(screen->rating(Z::kHeroRating)->getColor(), (engine::Color3{255, 120, 0}));
    EXPECT_EQ(ratingOf(*screen, Z::kMatterRating), "20");
    EXPECT_EQ(screen->rating(Z::kMatterRating)->getColor(), (engine::Color3{85, 255, 0}));
    EXPECT_EQ(ratingOf(*screen, Z::kCarRating), "100");
    EXPECT_EQ(ratingOf(*screen, Z::kTotalRating), "0") << "a target of 0 rates nothing";
    EXPECT_NE(labelOf(*screen, "Keep going"), nullptr);

    // The blade is of grade 2 and the hat of grade 1, both at refine stage 1: the one wants refining, the other a
    // better grade.
    tap(*screen->tab(Z::kMatterTab));
    std::vector<std::string> advice;
    for (unsigned i = 0; i < 2; ++i) {
        const auto* cell = screen->matterTable()->cellAtIndex(i);
        ASSERT_NE(cell, nullptr);
        advice.push_back(cell->getChildByTag<engine::Label>(5)->getString());
    }
    EXPECT_THAT(advice, ElementsAre(text(40240), text(40239)));

    // The mount panel: the horse ridden and the first of the next line.
    const engine::Node& mount = *screen->panel(Z::kCarTab);
    EXPECT_NE(labelOf(mount, "Chestnut"), nullptr);
    EXPECT_NE(labelOf(mount, "White Horse"), nullptr);
    EXPECT_EQ(labelOf(mount, text(40227)), nullptr);
}

TEST_F(ZhanliTest, ALostBattlesHintShowsOnceAndCode6OpensTheGear) {
    struct Case {
        int code;
        int text;
        int step;
        bool gear;
    };
    const Case cases[] = {{6, 40295, 720007, true}, {2, 40291, 720003, false}, {9, 0, 720001, false}};
    for (const Case& one : cases) {
        SCOPED_TRACE(one.code);
        dataManager().lostHint = one.code;
        ZhanliPopupScene* screen = openWith(party());
        EXPECT_EQ(dataManager().lostHint, 0);
        EXPECT_EQ(guide().currentStep(), one.step);
        EXPECT_EQ(screen->panel(ZhanliPopupScene::kMatterTab)->isVisible(), one.gear);
        const auto texts = textsOf(*screen);
        EXPECT_EQ(std::ranges::count(texts, text(one.text == 0 ? 40290 : one.text)), one.text == 0 ? 0 : 2);
        engine::Director::instance().reset();
        guide().setCurrentStep(Tutorial::kNoStep);
        dataManager().guiding = false;
    }
}

TEST_F(ZhanliTest, ARefusalLeavesThePanelsEmptyAndASecondAnswerReplacesTheFirst) {
    dataManager().lostHint = 3;
    ZhanliPopupScene* screen = openWith(R"({"type":"getHeroInfo","msg":"49001"})");
    EXPECT_THAT(screen->matters(), IsEmpty());
    EXPECT_EQ(screen->rating(ZhanliPopupScene::kTotalRating), nullptr);
    EXPECT_EQ(dataManager().lostHint, 3) << "kept for an answer that comes";

    answers->answer("HeroService.getHeroInfo", {party()});
    screen->onEnter();
    answered();
    // What the answer draws in the panels, and the ratings beside them.
    const auto drawn = [&] {
        std::size_t texts = 0;
        for (const auto tab : {ZhanliPopupScene::kHeroTab, ZhanliPopupScene::kSkillTab, ZhanliPopupScene::kCarTab})
            texts += textsOf(*screen->panel(tab)).size();
        return texts + screen->rating(ZhanliPopupScene::kTotalRating)->getParent()->getChildren().size();
    };
    const std::size_t once = drawn();
    screen->onEnter();
    answered();
    EXPECT_THAT(screen->matters(), SizeIs(2));
    EXPECT_EQ(screen->matterTable()->cellCount(), 2u);
    EXPECT_EQ(drawn(), once) << "rows, totals and ratings are drawn once";
    EXPECT_EQ(std::ranges::count(textsOf(*screen), text(40292)), 2) << "the hint stays, and comes once";
    tap(*screen->exitButton());
    engine::Director::instance().step(0);
    EXPECT_EQ(sceneCount(), 1);
}

TEST_F(ZhanliTest, TheVeteranSeesEverySourceRatedAgainstTheSampleServer) {
    serve(60);
    login();
    ZhanliPopupScene* screen = open<ZhanliPopupScene>(ScreenId::Zhanli);
    ASSERT_NE(screen, nullptr);
    answered();
    for (const auto rating :
         {ZhanliPopupScene::kTotalRating, ZhanliPopupScene::kHeroRating, ZhanliPopupScene::kMatterRating,
          ZhanliPopupScene::kSkillRating, ZhanliPopupScene::kCarRating}) {
        const int rated = engine::toInt(ratingOf(*screen, rating));
        EXPECT_GE(rated, 20) << rating;
        EXPECT_LT(rated, 100) << rating;
    }
    EXPECT_THAT(screen->matters(), SizeIs(3)) << "the lead's weapon, armour and helmet; boots are no equipment here";
    EXPECT_THAT(missingResources(), IsEmpty());
    shoot("zhanli");
    tap(*screen->tab(ZhanliPopupScene::kSkillTab));
    shoot("zhanli-skills");
}

}  // namespace
}  // namespace rpg::herotest
