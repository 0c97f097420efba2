#include <gmock/gmock.h>

#include "HeroFixture.h"
#include "core/Format.h"
#include "engine/widgets/ProgressBar.h"
#include "engine/widgets/Sprite.h"
#include "sample/server/Rules.h"
#include "ui/DialogViewLayer.h"
#include "ui/MiniInfoLayer.h"

namespace rpg::herotest {
namespace {

using heroes::bagCell;
using heroes::equipmentSlot;
using heroes::lineUpFrame;
using heroes::lineUpIcon;
using heroes::reserveIcon;
using heroes::skillSlot;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr engine::Point kNowhere{-1, -1};

/// A role of level 30 has itself and two recruits in the line-up and two on the bench, in this order of the answer.
struct Party {
    std::string lead, qin, kong, lu, bai;
};

class HeroScreenTest : public HeroTest {
protected:
    Party party() {
        return onServerRead([](const server::Player& player) {
            const auto& h = player.heroes;
            return Party{h[0].id, h[1].id, h[2].id, h[3].id, h[4].id};
        });
    }
    int serverPosition(const std::string& hero) {
        return onServerRead([&](const server::Player& player) {
            for (const auto& one : player.heroes)
                if (one.id == hero) return one.position;
            return -1;
        });
    }
    static std::string textOf(const engine::Label* label) { return label != nullptr ? label->getString() : ""; }
    static int number(const engine::Label* label) { return engine::toInt(textOf(label)); }
};

TEST_F(HeroScreenTest, DragsChangeTheLineUpAndTheTownShowsTheNewPower) {
    serve(30);
    login();
    const Party heroes = party();
    HeroPopupScene* screen = openHeroesOverTown();
    ASSERT_NE(screen, nullptr);
    SettingLayer& layer = layerOf(screen);
    const engine::Node& icons = *layer.heroIcons();
    EXPECT_EQ(iconAt(icons, heroes.lead), lineUpIcon(1));
    EXPECT_EQ(iconAt(icons, heroes.kong), lineUpIcon(3));
    EXPECT_EQ(iconAt(icons, heroes.lu), reserveIcon(0));
    EXPECT_EQ(iconAt(icons, heroes.bai), reserveIcon(1));
    EXPECT_EQ(layer.selectedId(), heroes.lead) << "the first line-up hero";
    EXPECT_EQ(textOf(layer.labels().name), "Hero");
    const std::string townPower = UIView::getInstance()->getZhanliLabel()->getString();

    // A bench hero dropped on the second place takes it; the hero there goes to the bench.
    drag(reserveIcon(0), lineUpFrame(2));
    answered();
    EXPECT_EQ(serverPosition(heroes.lu), 2);
    EXPECT_EQ(serverPosition(heroes.qin), 0);
    EXPECT_EQ(iconAt(icons, heroes.lu), lineUpIcon(2));
    EXPECT_EQ(iconAt(icons, heroes.qin), reserveIcon(0));
    EXPECT_EQ(layer.selectedId(), heroes.lu) << "the hero dragged is the one selected";
    advance(0.5f);
    EXPECT_EQ(layer.pointer()->getPosition(), (engine::Point{lineUpIcon(2).x, 431})) << "the pointer under it";
    EXPECT_EQ(textOf(layer.labels().name), "Ferryman Lu");
    EXPECT_EQ(textOf(layer.labels().attack), layer.roster()->hero(heroes.lu)->getGJ());

    // A line-up hero dropped on the bench leaves the line-up; the selection falls back to the first line-up hero.
    drag(lineUpIcon(3), reserveIcon(2));
    answered();
    EXPECT_EQ(serverPosition(heroes.kong), 0);
    EXPECT_EQ(iconAt(icons, heroes.kong), reserveIcon(1));
    EXPECT_EQ(layer.selectedId(), heroes.lead);
    EXPECT_EQ(textOf(layer.labels().name), "Hero");

    // A drag of 64 px or less asks for nothing, even onto a frame; so does a drag from the bench to the bench.
    drag(lineUpIcon(1), lineUpIcon(1) + engine::Point{60, 0});
    drag(reserveIcon(0), reserveIcon(2));
    answered();
    EXPECT_EQ(serverPosition(heroes.lead), 1);
    EXPECT_EQ(serverPosition(heroes.qin), 0);
    EXPECT_EQ(serverPosition(heroes.lu), 2);

    // Closing the screen tells the town the new combat power.
    shoot("heroes-lineup");
    tap(*screen->exitButton());
    answered();
    const int power =
        onServerRead([&](const server::Player& player) { return server::combatPower(game->world().tables(), player); });
    EXPECT_EQ(UIView::getInstance()->getZhanliLabel()->getString(), toShiWan(power, dataManager().tables));
    EXPECT_NE(UIView::getInstance()->getZhanliLabel()->getString(), townPower);
    EXPECT_THAT(missingResources(), IsEmpty());
}

TEST_F(HeroScreenTest, ItemsAndSkillsGoOnAndComeOffWithTheirValues) {
    serve(30);
    login([](server::Player& player) {
        player.items.push_back({"90", "800002", {}, 0});  // a spear in the bag
        player.skills.push_back({"91", "5006", {}, 0});   // a skill in the skill bag
        player.heroes[0].skills = {"5001"};               // the lead's other slots free
    });
    HeroPopupScene* screen = openHeroes();
    SettingLayer& layer = layerOf(screen);
    const engine::Node& items = *layer.matterIcons();
    const std::string willow = onServerRead([](const server::Player& player) { return player.items[0].id; });
    const std::string hat = onServerRead([](const server::Player& player) { return player.items[2].id; });
    EXPECT_EQ(iconAt(items, willow), equipmentSlot(1));
    EXPECT_EQ(iconAt(items, hat), equipmentSlot(3));
    EXPECT_EQ(iconAt(items, "90"), bagCell(0));
    EXPECT_EQ(layer.highlight()->getPosition(), bagCell(0));
    EXPECT_THAT(textsOf(*layer.detailPanel()), ::testing::Contains("Maple Spear"));
    const int attack = number(layer.labels().attack);
    const int defense = number(layer.labels().defense);
    const int hp = number(layer.labels().hp);

    // Each item's values are its base and its first refine level's bonus (4 attack, 3 defense, 10 health): the
    // willow blade 34 attack, the spear 38, the bamboo hat 4 attack, 13 defense and 50 health.
    drag(bagCell(0), equipmentSlot(1));
    answered();
    EXPECT_EQ(iconAt(items, "90"), equipmentSlot(1));
    EXPECT_EQ(iconAt(items, willow), bagCell(0)) << "the blade it replaced went to the bag";
    EXPECT_EQ(number(layer.labels().attack), attack - 34 + 38);

    // Moved to another slot of the same hero, the spear counts once; the hat it pushed out no more.
    drag(equipmentSlot(1), equipmentSlot(3));
    answered();
    EXPECT_EQ(iconAt(items, "90"), equipmentSlot(3));
    EXPECT_EQ(number(layer.labels().attack), attack - 34 + 38 - 4);
    EXPECT_EQ(number(layer.labels().defense), defense - 13);
    EXPECT_EQ(number(layer.labels().hp), hp - 50);

    // Taken off into the bag.
    drag(equipmentSlot(3), bagCell(4));
    answered();
    EXPECT_EQ(iconAt(items, "90"), bagCell(2)) << "after the blade and the hat";
    EXPECT_EQ(number(layer.labels().attack), attack - 34 - 4);
    EXPECT_EQ(onServerRead([](const server::Player& player) { return player.items.back().heroId; }), "");

    // The skill page: the bag skill into the second slot and back.
    tap(*layer.buttons().skill);
    EXPECT_FALSE(layer.onEquipmentPage());
    const engine::Node& skills = *layer.skillIcons();
    EXPECT_EQ(iconAt(skills, "91"), bagCell(0));
    drag(bagCell(0), skillSlot(2));
    answered();
    EXPECT_EQ(iconAt(skills, "91"), skillSlot(2));
    const auto leadSkills = [&] {
        return onServerRead([](const server::Player& player) { return player.heroes[0].skills; });
    };
    EXPECT_THAT(leadSkills(), ::testing::ElementsAre("5001", "5006")) << "what the hero's battles use";
    drag(skillSlot(2), bagCell(2));
    answered();
    EXPECT_EQ(iconAt(skills, "91"), bagCell(0));
    EXPECT_THAT(leadSkills(), ::testing::ElementsAre("5001"));
    shoot("heroes-skills");
}

TEST_F(HeroScreenTest, TrainingAndStarsRaiseTheSelectedHeroAndARefusalGivesTheButtonBack) {
    serve(30);
    login([](server::Player& player) {
        player.heroes[1].level = 20;
        player.ganwu = 25;
    });
    const Party heroes = party();
    HeroPopupScene* screen = openHeroes();
    SettingLayer& layer = layerOf(screen);
    tap(lineUpIcon(2));
    EXPECT_EQ(layer.selectedId(), heroes.qin);
    EXPECT_EQ(textOf(layer.labels().level), "Lv20");
    tap(*layer.buttons().better);
    advance(0.4f);
    EXPECT_EQ(layer.improvePanel()->getPosition(), (engine::Point{628, 92}));
    EXPECT_FALSE(layer.bagCells()->isVisible());
    shoot("heroes-improve");

    // Level 20 needs its row's experience; a training gives a fifth of it, rounded up.
    const int need = dataManager().getConfig(Table::Level, 20).integer("exp");
    const int share = (need + 4) / 5;
    tap(*layer.buttons().addExp);
    EXPECT_FALSE(layer.buttons().addExp->isEnabled()) << "held until the answer";
    answered();
    advance(0.4f);
    EXPECT_TRUE(layer.buttons().addExp->isEnabled());
    EXPECT_EQ(layer.roster()->hero(heroes.qin)->getExp(), share);
    EXPECT_NEAR(layer.expBar()->getPercentage(), static_cast<float>(share) * 99.9f / static_cast<float>(need), 0.1f);
    for (int i = 0; i < 4; ++i) {
        tap(*layer.buttons().addExp);
        answered();
    }
    EXPECT_EQ(textOf(layer.labels().level), "Lv21");

    // A star press costs 10 insight and gives a grade-3 hero 12 star experience.
    tap(*layer.buttons().addStar);
    answered();
    tap(*layer.buttons().addStar);
    answered();
    advance(0.4f);
    EXPECT_EQ(layer.roster()->hero(heroes.qin)->getStarExp(), 24);
    EXPECT_NEAR(layer.starBar()->getPercentage(), 24 * 0.999f, 0.1f);
    EXPECT_EQ(textOf(layer.labels().ganwu), text(40235) + " 5");
    // With 5 insight left the server says no; the button works again and nothing changed.
    tap(*layer.buttons().addStar);
    answered();
    EXPECT_TRUE(layer.buttons().addStar->isEnabled());
    EXPECT_EQ(layer.roster()->hero(heroes.qin)->getStarExp(), 24);

    // At 100 star experience the rank rises: one star more in the panel.
    onServer([](server::Player& player) {
        player.ganwu = 10;
        player.heroes[1].starExp = 95;
    });
    const int stars = layer.roster()->hero(heroes.qin)->getStar();
    tap(*layer.buttons().addStar);
    answered();
    EXPECT_EQ(layer.roster()->hero(heroes.qin)->getStar(), stars + 1);
    EXPECT_EQ(layer.roster()->hero(heroes.qin)->getStarExp(), 7);
    EXPECT_THAT(allOf<engine::Sprite>(*layer.heroDecor()), SizeIs(stars + 1 + 1)) << "the stars and the type icon";

    // The role's own level follows the player's: no training button, and the text that says so.
    tap(lineUpIcon(1));
    EXPECT_FALSE(layer.buttons().addExp->isVisible());
    EXPECT_EQ(textOf(layer.labels().cost), text(40053));
    EXPECT_TRUE(layer.bagCells()->isVisible()) << "touching a hero brings the bag back";
}

TEST_F(HeroScreenTest, ADismissedHeroLeavesItsGearInTheBagAndTheSelectionFallsToTheLineUp) {
    serve(30);
    Party heroes;
    login([&](server::Player& player) { player.items.push_back({"90", "800002", player.heroes[3].id, 1}); });
    heroes = party();
    HeroPopupScene* screen = openHeroes();
    SettingLayer& layer = layerOf(screen);
    tap(reserveIcon(0));
    EXPECT_EQ(layer.selectedId(), heroes.lu);
    EXPECT_EQ(iconAt(*layer.matterIcons(), "90"), equipmentSlot(1));

    tap(*layer.buttons().remove);
    auto boxes = allOf<DialogViewLayer>(*screen);
    ASSERT_THAT(boxes, SizeIs(1));
    EXPECT_THAT(textsOf(*boxes.front()), ::testing::Contains(text(40186)));
    tap(*buttonOf(*boxes.front(), "btn_uisure_normal.png"));
    answered();

    EXPECT_EQ(serverPosition(heroes.lu), -1) << "gone from the server";
    EXPECT_EQ(layer.roster()->hero(heroes.lu), nullptr);
    EXPECT_EQ(iconAt(*layer.heroIcons(), heroes.lu), kNowhere);
    EXPECT_EQ(iconAt(*layer.heroIcons(), heroes.bai), reserveIcon(0));
    ASSERT_NE(layer.selected(), nullptr);
    EXPECT_EQ(layer.selectedId(), heroes.lead);
    EXPECT_EQ(layer.selected()->getID(), layer.selectedId()) << "one selection";
    EXPECT_EQ(textOf(layer.labels().name), "Hero");
    EXPECT_EQ(iconAt(*layer.matterIcons(), "90"), bagCell(0)) << "what it wore is in the bag";

    // The role itself cannot go: the server refuses, and nothing changes.
    tap(*layer.buttons().remove);
    tap(*buttonOf(*allOf<DialogViewLayer>(*screen).front(), "btn_uisure_normal.png"));
    answered();
    EXPECT_NE(layer.roster()->hero(heroes.lead), nullptr);
}

TEST_F(HeroScreenTest, TheExitWaitsForItsTutorialStepAndAlwaysAsksForThePower) {
    serveAnswers(30);
    // The first answer is unreadable; held by the tutorial, the exit asks again.
    answers->answer("HeroService.getHeroInfo",
                    {R"({"type":"getHeroInfo","heros":{}})",
                     R"({"type":"getHeroInfo","heros":[],"skills":[],"matters":[],)"
                     R"("book":{"b1000":"0","b2000":"0","b3000":"0","b4000":"0","b5000":"0","b6000":"0"}})"});
    answers->answer("HeroService.getFight", {R"({"type":"getFight"})"});
    guide().setCurrentStep(700030);  // a step of the town that holds the taps
    dataManager().guiding = true;
    HeroPopupScene* screen = open<HeroPopupScene>(ScreenId::Hero);
    answered();
    EXPECT_EQ(screen->layer(), nullptr);
    tap(*screen->exitButton());
    answered();
    EXPECT_EQ(shown<HeroPopupScene>(), screen) << "another step holds the exit";
    EXPECT_THAT(requestsOf("HeroService.getHeroInfo"), SizeIs(2));
    EXPECT_NE(screen->layer(), nullptr);
    tap(*screen->exitButton());
    answered();
    EXPECT_THAT(requestsOf("HeroService.getHeroInfo"), SizeIs(2)) << "once the heroes are in, it only waits";
    guide().setCurrentStep(HeroPopupScene::kExitStep);
    tap(*screen->exitButton());
    engine::Director::instance().step(0);
    EXPECT_EQ(shown<HeroPopupScene>(), nullptr);
    answered();
    EXPECT_THAT(requestsOf("HeroService.getFight"), SizeIs(1));
}

}  // namespace
}  // namespace rpg::herotest

namespace rpg::herotest {
namespace {

TEST_F(HeroTest, TheServerRefusesWhatTheRulesForbid) {
    serve(19);
    login([](server::Player& player) {
        for (auto& hero : player.heroes) hero.position = 0;
        player.heroes[0].position = 1;                                 // the role fights alone
        player.heroes.push_back({"h2", "41001", 19, 0, 6, 0, 0, {}});  // a six-star hero on the bench
        player.items.push_back({"p1", "600001", {}, 0});               // a pill
        player.skills.push_back({"s1", "5006", {}, 0});
    });
    const std::string lead = onServerRead([](const server::Player& player) { return player.heroes[0].id; });
    struct Case {
        const char* method;
        std::string values;
        const char* refusal;
    };
    const Case cases[] = {
        {"HeroService.setHeroPosition", lead + ",0", "49601"},
        {"HeroService.setHeroPosition", lead + ",4", "49001"},
        {"HeroService.setHeroPosition", "nobody,1", "49001"},
        {"HeroService.setSkillPosition", lead + ",s1,2", "41022"},
        {"HeroService.setSkillPosition", lead + ",s1,3", "41023"},
        {"HeroService.setMatterPosition", lead + ",p1,1", "49608"},
        {"HeroService.addExp", lead, "49604"},
        {"HeroService.addExp", "h2", "49603"},
        {"HeroService.addStar", "h2", "49606"},
        {"HeroService.addStar", lead, "49605"},
        {"HeroService.removeHero", lead, "49607"},
    };
    for (const auto& one : cases) {
        const auto answer = callServer(one.method, one.values);
        EXPECT_EQ(answer.optionalText("msg"), one.refusal) << one.method << " " << one.values;
    }
    // Slot 1 is open at any level; the bench hero may go into the line-up and the lead then to the bench.
    EXPECT_FALSE(callServer("HeroService.setSkillPosition", lead + ",s1,1").has("msg"));
    EXPECT_FALSE(callServer("HeroService.setHeroPosition", "h2,2").has("msg"));
    EXPECT_FALSE(callServer("HeroService.setHeroPosition", lead + ",0").has("msg"));
}

}  // namespace
}  // namespace rpg::herotest
