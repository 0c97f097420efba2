// Another player's profile, pushed by its id over a stand-in town with the other player's id, against the sample
// server in the process or a server that answers what the test gives it.

#include <algorithm>

#include <gmock/gmock.h>

#include "HeroFixture.h"
#include "engine/base/Strings.h"
#include "engine/widgets/ProgressBar.h"
#include "engine/widgets/Sprite.h"
#include "heroes/OtherInfoLayer.h"
#include "heroes/OtherInfoScene.h"
#include "town/NpcSprite.h"
#include "town/NpcsPath.h"

namespace rpg::herotest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::UnorderedElementsAre;

/// Three heroes: the first of the answer on the bench, the others in places 2 and 1; a weapon (and, worn by the same
/// hero, a pill that is no equipment) on the first, refined armour with no attack on the second, and one skill each.
constexpr const char* kRoster = R"({"type":"getOtherHeroInfo",
  "heros":[
    {"id":"11","name":"Lan","mid":"40001","level":"12","exp":"50","star":"0","position":"0","hp":"500"},
    {"id":"12","name":"Bo","mid":"40002","level":"20","exp":"0","star":"5","position":"2","hp":"800"},
    {"id":"13","name":"Cai","mid":"40001","level":"7","exp":"0","star":"1","position":"1","hp":"300"}],
  "book":{"b1000":"0","b2000":"0","b3000":"0","b4000":"0","b5000":"0","b6000":"0"},
  "skills":[
    {"id":"31","mid":"5001","position":"1","hid":"11"},
    {"id":"32","mid":"5002","position":"3","hid":"12"},
    {"id":"33","mid":"5002","position":"0","hid":"0"}],
  "matters":[
    {"id":"21","mid":"800001","position":"1","hid":"11"},
    {"id":"22","mid":"600001","position":"4","hid":"11"},
    {"id":"23","mid":"800003","rid":"1002","position":"2","hid":"12"}]})";

class OtherInfoSceneTest : public HeroTest {
protected:
    /// The profile of `uid`, pushed over a stand-in town as every opener does it.
    OtherInfoScene* openProfile(const std::string& uid) {
        engine::Director::instance().runWithScene(engine::Scene::create());
        engine::Director::instance().step(0);
        EXPECT_TRUE(pushScreen(ScreenId::OtherInfo, uid));
        engine::Director::instance().step(0);
        auto* profile = shown<OtherInfoScene>();
        EXPECT_NE(profile, nullptr);
        answered();
        return profile;
    }

    static std::vector<std::string> namesOf(const engine::Node& icons) {
        std::vector<std::string> names;
        for (const auto& child : icons.getChildren()) names.push_back(child->getName());
        return names;
    }
};

TEST_F(OtherInfoSceneTest, ARivalsLineUpShowsAndAFriendRequestGoesToHim) {
    serve(60);
    login();
    const server::Player* rival = nullptr;
    {
        const std::lock_guard hold(game->lock());
        for (const server::Player* one : game->world().rivals())
            if (one->level >= 10 && rival == nullptr) rival = one;
    }
    ASSERT_NE(rival, nullptr);
    OtherInfoScene* profile = openProfile(rival->uid);
    ASSERT_NE(profile, nullptr);
    OtherInfoLayer& layer = *profile->layer();
    ASSERT_NE(layer.selected(), nullptr);

    // The role leads, at the rival's own level, not the reader's; what the rival wears is on it.
    EXPECT_EQ(layer.nameLabel()->getString(), rival->name);
    EXPECT_EQ(layer.levelLabel()->getString(), "Lv" + std::to_string(rival->level));
    // Kinds above 3 (pills, mounts) are no equipment here.
    std::vector<std::string> worn;
    for (const server::Item& item : rival->items) {
        const bool gear = dataManager().getConfig(Table::Matter, item.mid).integer("type") <= 3;
        if (item.heroId == rival->lead()->id && item.slot > 0 && gear) worn.push_back(item.id);
    }
    EXPECT_THAT(namesOf(*layer.matterIcons()), ::testing::UnorderedElementsAreArray(worn));
    EXPECT_FALSE(worn.empty());
    EXPECT_THAT(layer.heroIcons()->getChildren(), SizeIs(static_cast<std::size_t>(std::ranges::count_if(
                                                      rival->heroes, [](const auto& h) { return h.position > 0; }))));
    EXPECT_THAT(missingResources(), IsEmpty());
    shoot("profile");

    // Every press asks again; the server says whether it was sent.
    tap(*buttonOf(layer, "btn_friend_normal.png"));
    answered();
    tap(*buttonOf(layer, "btn_friend_normal.png"));
    answered();
    EXPECT_THAT(onServerRead([](server::Player& p) { return p.friendRequests; }), ElementsAre(rival->uid));

    tap(*profile->exitButton());
    engine::Director::instance().step(0);
    EXPECT_EQ(shown<OtherInfoScene>(), nullptr);
}

TEST_F(OtherInfoSceneTest, TheTownOpensTheProfileOfAPlayerWalkingThere) {
    serve(60);
    login();
    std::string descriptor;
    std::string uid;
    {
        const std::lock_guard hold(game->lock());
        const server::Player& rival = *game->world().rivals().front();
        uid = rival.uid;
        descriptor = rival.uid + "|" + rival.mid + "|" + std::to_string(rival.level) + "|0|" + rival.name;
    }
    engine::Director::instance().runWithScene(GameScene::create());
    advance(0.5f);
    answered();
    // The notice board that greets the player holds the town's touches until it is closed.
    if (auto* close = buttonOf(*engine::Director::instance().getRunningScene(), "btn_close_normal.png")) tap(*close);
    NpcsPath* map = NpcsPath::getInstance();
    ASSERT_NE(map, nullptr);
    map->changeNpc(descriptor, true);
    NpcSprite* walker = nullptr;
    for (const auto& child : map->getCharacterLayer()->getChildren())
        if (auto* one = dynamic_cast<NpcSprite*>(child.get()); one != nullptr && one->getRecord().getID() == uid)
            walker = one;
    ASSERT_NE(walker, nullptr);
    walker->stopAllActions();
    // In the open, a little right of the middle of the screen, away from the display's buttons.
    const engine::Node& layer = *walker->getParent();
    walker->setPosition(layer.convertToNodeSpace({600, 0}).x, 60);
    tap(layer.convertToWorldSpace(walker->getPosition() + engine::Point{0, 60}));
    advance(0.6f);  // the buttons rise
    engine::MenuItemImage* look = buttonOf(*walker, "npc_info_normal.png");
    ASSERT_NE(look, nullptr);
    tap(*look);
    engine::Director::instance().step(0);
    auto* profile = shown<OtherInfoScene>();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->target(), uid);
    answered();
    ASSERT_NE(profile->layer()->selected(), nullptr);
    EXPECT_NE(profile->layer()->selected()->getName(), "Hero") << "the walker's heroes, not the player's";
}

TEST_F(OtherInfoSceneTest, TheFirstHeroIsChosenAndATouchOnAnIconChoosesAnother) {
    serveAnswers();
    answers->answer("HeroService.getOtherHeroInfo", {kRoster});
    answers->answer("FriendService.addFirend", {R"({"type":"addFirend","notice":"49621"})"});
    OtherInfoScene* profile = openProfile("5005");
    ASSERT_NE(profile, nullptr);
    EXPECT_THAT(requestsOf("HeroService.getOtherHeroInfo"),
                ElementsAre("type=HeroService.getOtherHeroInfo&value=5005&sid=S1"));
    OtherInfoLayer& layer = *profile->layer();

    // Only the line-up has icons; the first hero of the answer is chosen though it sits on the bench.
    EXPECT_THAT(namesOf(*layer.heroIcons()), UnorderedElementsAre("12", "13"));
    EXPECT_THAT(textsOf(*layer.heroNames()), UnorderedElementsAre("Bo", "Cai"));
    ASSERT_NE(layer.selected(), nullptr);
    EXPECT_EQ(layer.selected()->getID(), "11");
    EXPECT_EQ(layer.pointer()->getPosition(), (engine::Point{280, 431}));
    EXPECT_EQ(layer.levelLabel()->getString(), "Lv12");
    EXPECT_THAT(layer.heroDecor()->getChildren(), SizeIs(1)) << "the type icon, and no star";
    // The weapon shows and adds its attack; the pill is no equipment and adds nothing.
    EXPECT_THAT(namesOf(*layer.matterIcons()), ElementsAre("21"));
    const auto bare = VUser::creat(JsonReader::parse(kRoster).member("heros")[0], dataManager().tables, nullptr);
    ASSERT_TRUE(bare);
    EXPECT_EQ(layer.attackLabel()->getString(), std::to_string(engine::toInt(bare->getGJ()) + 30));
    EXPECT_THAT(namesOf(*layer.skillIcons()), ElementsAre("31"));
    EXPECT_EQ(layer.skillIcons()->getChildren().front()->getPosition(), (engine::Point{90, 128}));
    advance(0.4f);
    const float full = static_cast<float>(dataManager().getConfig(Table::Level, 12).integer("exp"));
    EXPECT_NEAR(layer.expBar()->getPercentage(), 50 * 99.9f / full, 0.01f);

    // A touch away from every icon changes nothing; one within 40 of Bo's chooses him.
    tap({640, 470});
    EXPECT_EQ(layer.selected()->getID(), "11");
    tap({120 * 2 + 280 + 25, 480 + 25});
    ASSERT_EQ(layer.selected()->getID(), "12");
    advance(0.3f);
    EXPECT_EQ(layer.pointer()->getPosition(), (engine::Point{520, 431}));
    EXPECT_EQ(layer.nameLabel()->getString(), "Bo");
    EXPECT_EQ(layer.hpLabel()->getString(), std::to_string(800 + 60 + 20));
    std::vector<float> stars;
    for (const auto& decor : layer.heroDecor()->getChildren())
        if (decor->getPositionY() == 295) stars.push_back(decor->getPositionX());
    EXPECT_THAT(stars, ElementsAre(110, 140, 170, 200, 230));
    // The armour has no attack: its defence line takes the first place, its hit points the second.
    ASSERT_THAT(namesOf(*layer.matterIcons()), ElementsAre("23"));
    const auto& armour = *layer.matterIcons()->getChildren().front();
    EXPECT_EQ(armour.getPosition(), (engine::Point{338, 260}));
    // Each line adds the refine stage's bonus to the base.
    EXPECT_THAT(textsOf(armour), ElementsAre("Cloth Armour  (Lv 1)", text(40006) + " +26", text(40007) + " +80"));
    EXPECT_EQ(labelOf(armour, text(40006) + " +26")->getPositionY(), 0);
    EXPECT_EQ(labelOf(armour, text(40007) + " +80")->getPositionY(), 23);
    ASSERT_THAT(namesOf(*layer.skillIcons()), ElementsAre("32"));
    EXPECT_EQ(layer.skillIcons()->getChildren().front()->getPosition(), (engine::Point{693, 128}));

    tap(*buttonOf(layer, "btn_friend_normal.png"));
    answered();
    EXPECT_THAT(requestsOf("FriendService.addFirend"),
                ElementsAre("type=FriendService.addFirend&value=7001,5005&sid=S1"));
}

TEST_F(OtherInfoSceneTest, AMalformedAnswerShowsNothingAndANewOneReplacesTheOld) {
    serveAnswers();
    std::string noBook = kRoster;
    noBook.replace(noBook.find(R"(,"b6000":"0")"), 13, "");
    answers->answer("HeroService.getOtherHeroInfo", {noBook, kRoster, R"({"type":"getOtherHeroInfo","heros":[],
        "book":{"b1000":"0","b2000":"0","b3000":"0","b4000":"0","b5000":"0","b6000":"0"},"skills":[],"matters":[]})"});
    OtherInfoScene* profile = openProfile("5005");
    ASSERT_NE(profile, nullptr);
    OtherInfoLayer& layer = *profile->layer();
    EXPECT_EQ(layer.selected(), nullptr);
    EXPECT_THAT(layer.heroIcons()->getChildren(), IsEmpty());
    EXPECT_FALSE(layer.pointer()->isVisible());
    tap({520, 480});  // where an icon would stand
    EXPECT_EQ(layer.selected(), nullptr);

    // Shown again (a screen pushed over it and popped): the roster shows once, not twice.
    for (int entry = 0; entry < 2; ++entry) {
        engine::Director::instance().pushScene(engine::Scene::create());
        engine::Director::instance().step(0);
        engine::Director::instance().popScene();
        engine::Director::instance().step(0);
        answered();
        if (entry == 0) {
            EXPECT_THAT(layer.heroIcons()->getChildren(), SizeIs(2));
            EXPECT_THAT(layer.heroNames()->getChildren(), SizeIs(2));
        }
    }
    // A player without heroes leaves the panel empty.
    EXPECT_EQ(layer.selected(), nullptr);
    EXPECT_THAT(layer.heroIcons()->getChildren(), IsEmpty());
    EXPECT_EQ(layer.nameLabel()->getString(), "");
    EXPECT_FALSE(layer.pointer()->isVisible());
}

}  // namespace
}  // namespace rpg::herotest
