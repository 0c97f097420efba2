// Every way out of the estate, the lake, the help screen and the combat-power overview, tapped for the sample server's
// level-60 veteran: each button opens the screen that it names (a screen the game lacks or cannot make fails), and a
// help or overview shortcut puts that screen in the place of the screen it was tapped on.

#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <typeinfo>

#include <cxxabi.h>
#include <gmock/gmock.h>

#include "heroes/ZhanliPopupScene.h"
#include "side/HelpScene.h"
#include "side/LakeScene.h"
#include "town/EstateFixture.h"
#include "town/HomeScene.h"

namespace rpg {
namespace {

/// Where each feature row leads.
const std::map<int, std::string> kFeatureScreens = {
    {801, "ShopPopupScene"},  {802, "RankPopupScene"},      {803, "MasterPopupScene"}, {804, "BranchPopup"},
    {805, "GatePopupScene"},  {806, "PavillionPopupScene"}, {807, "FubenScene"},       {808, "StudyPopupScene"},
    {809, "LakeScene"},       {810, "HomeScene"},           {811, "HotelPopupScene"},  {812, "TourPopupScene"},
    {813, "DrivePopupScene"}, {814, "TechPopupScene"},      {815, "StonePopupScene"},  {816, "RepairPopupScene"},
    {817, "SkillPopupScene"}, {818, "HeroPopupScene"},
};

class Shortcuts : public estatetest::EstateTest {
protected:
    void SetUp() override {
        serve(60);
        login([](server::Player& player) {
            // The arena's gift waits, so that the help screen's rank shortcut can be tapped too.
            player.arenaDay = 0;
            player.arenaRank = 1;
        });
    }

    /// The hub alone over a stand-in town, with its answers in.
    template <class T>
    T* openHub(ScreenId id) {
        engine::Director::instance().reset();
        T* hub = open<T>(id);
        EXPECT_NE(hub, nullptr) << screenName(id);
        answered();
        return hub;
    }

    /// Taps the button and tells the class of the screen then running, once it has its answers.
    std::string tapOpens(const engine::Node* button) {
        if (button == nullptr) return "no button";
        tap(*button);
        engine::Director::instance().step(0);
        answered();
        const engine::Scene* running = engine::Director::instance().getRunningScene();
        return running == nullptr ? std::string() : className(*running);
    }

    static std::string className(const engine::Node& node) {
        int status = 0;
        const std::unique_ptr<char, decltype(&std::free)> name(
            abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status), &std::free);
        const std::string full = status == 0 && name ? name.get() : typeid(node).name();
        return full.substr(full.rfind(':') + 1);
    }

    /// The enabled buttons below `layer` tagged with a feature row.
    static std::vector<int> featureRows(const engine::Node& layer) {
        std::vector<int> rows;
        for (const auto* item : allOf<engine::MenuItem>(layer))
            if (kFeatureScreens.contains(item->getTag()) && item->isEnabled()) rows.push_back(item->getTag());
        return rows;
    }
    static engine::MenuItem* tagged(const engine::Node& layer, int tag) {
        for (auto* item : allOf<engine::MenuItem>(layer))
            if (item->getTag() == tag) return item;
        return nullptr;
    }

    /// Under each of the hub's `tabs`, taps every feature row that `rowsOf` the hub holds, each in a hub opened
    /// afresh, and checks that it opens its screen in the hub's place. The rows seen.
    template <class Hub, class Tab, class Rows>
    std::set<int> tapEveryFeatureRow(ScreenId id, std::initializer_list<Tab> tabs, Rows rowsOf) {
        std::set<int> listed;
        for (const Tab tab : tabs) {
            Hub* hub = openHub<Hub>(id);
            if (hub == nullptr) {
                ADD_FAILURE() << "the hub did not open";
                return listed;
            }
            tap(*hub->tab(tab));
            for (const int row : featureRows(*rowsOf(*hub))) {
                SCOPED_TRACE(row);
                listed.insert(row);
                hub = openHub<Hub>(id);
                tap(*hub->tab(tab));
                EXPECT_EQ(tapOpens(tagged(*rowsOf(*hub), row)), kFeatureScreens.at(row));
                EXPECT_EQ(sceneCount(), 2) << "the hub made way";
            }
        }
        return listed;
    }
};

TEST_F(Shortcuts, EachBuildingOfTheEstateOpensItsScreenOverTheEstate) {
    const std::string buildings[] = {"GatePopupScene",  "PavillionPopupScene", "HotelPopupScene", "HallScene",
                                     "StonePopupScene", "TowerScene",          "MasterPopupScene"};
    for (int building = 0; building < static_cast<int>(std::size(buildings)); ++building) {
        for (const bool plaque : {true, false}) {
            SCOPED_TRACE(testing::Message() << "building " << building << (plaque ? " plaque" : " picture"));
            HomeScene* home = openHub<HomeScene>(ScreenId::Home);
            ASSERT_NE(home, nullptr);
            EXPECT_EQ(tapOpens(plaque ? home->plaque(building) : home->hotspot(building)), buildings[building]);
            EXPECT_EQ(sceneCount(), 3) << "pushed over the estate";
        }
    }
}

TEST_F(Shortcuts, EachContestOfTheLakeOpensItsScreenOverTheLake) {
    const std::pair<LakeScene::Feature, std::string> contests[] = {
        {LakeScene::Feature::XiangYang, "LakeScene"},  // shown, and opens nothing
        {LakeScene::Feature::PresentMonarch, "PresentMonarchScene"},
        {LakeScene::Feature::JieFuJiPin, "DizhurandomScene"},
        {LakeScene::Feature::ShakePhone, "ShakePhoneScene"},
    };
    for (const auto& [feature, screen] : contests) {
        SCOPED_TRACE(screen);
        LakeScene* lake = openHub<LakeScene>(ScreenId::Lake);
        ASSERT_NE(lake, nullptr);
        EXPECT_EQ(tapOpens(lake->featureButton(feature)), screen);
        EXPECT_EQ(sceneCount(), screen == "LakeScene" ? 2 : 3);
    }
}

TEST_F(Shortcuts, EachGoButtonAndCounterOfTheHelpScreenOpensItsScreenInItsPlace) {
    const std::set<int> listed = tapEveryFeatureRow<HelpScene>(
        ScreenId::Help, {HelpScene::kSilverTab, HelpScene::kWuhunTab, HelpScene::kExpTab, HelpScene::kMatterTab},
        [](HelpScene& help) { return help.rowsLayer(); });
    EXPECT_GE(listed.size(), 10u) << "the tabs list the features that yield their resource";

    const std::pair<HelpScene::Counter, std::string> counters[] = {
        {HelpScene::kDaily, "GiftPopupScene"},
        {HelpScene::kRank, "RankPopupScene"},
        {HelpScene::kBoat, "HomeScene"},
        {HelpScene::kGirl, "PavillionPopupScene"},
    };
    for (const auto& [counter, screen] : counters) {
        SCOPED_TRACE(screen);
        HelpScene* help = openHub<HelpScene>(ScreenId::Help);
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->button(counter)->isEnabled());
        EXPECT_EQ(tapOpens(help->button(counter)), screen);
        EXPECT_EQ(sceneCount(), 2) << "the help screen made way";
    }
}

TEST_F(Shortcuts, EachAdviceOfTheCombatPowerOverviewOpensItsScreenInItsPlace) {
    const std::set<int> listed =
        tapEveryFeatureRow<ZhanliPopupScene>(ScreenId::Zhanli,
                                             {ZhanliPopupScene::kHeroTab, ZhanliPopupScene::kMatterTab,
                                              ZhanliPopupScene::kSkillTab, ZhanliPopupScene::kCarTab},
                                             [](ZhanliPopupScene& overview) { return overview.advicePanel(); });
    EXPECT_EQ(listed.size(), kFeatureScreens.size()) << "every row is listed under some tab";
}

}  // namespace
}  // namespace rpg
