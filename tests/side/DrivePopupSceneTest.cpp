// The mount screen opened by its id over a stand-in town, against the sample server in the process or a server that
// answers what the test gives it; mounts are ridden, upgraded, paged and chosen by taps.

#include <gtest/gtest.h>

#include "engine/widgets/Label.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/Sprite.h"
#include "side/DrivePopupScene.h"
#include "side/DriveRules.h"
#include "side/DriveViewLayer.h"
#include "town/EstateFixture.h"

namespace rpg {
namespace {

class Drive : public estatetest::EstateTest {
protected:
    DriveViewLayer* openDrive() {
        auto* screen = open<DrivePopupScene>(ScreenId::Drive);
        EXPECT_NE(screen, nullptr);
        if (screen == nullptr) return nullptr;
        answered();
        return screen->view();
    }

    /// The mids of the list, in order.
    static std::string mids(const DriveViewLayer& view) {
        std::string out;
        for (const auto& car : view.cars()) out += (out.empty() ? "" : " ") + car.mid;
        return out;
    }

    /// The frames of the page's slots, left to right.
    static std::vector<engine::Node*> slots(const DriveViewLayer& view) {
        std::vector<engine::Node*> frames;
        for (const auto& child : view.listLayer()->getChildren())
            if (dynamic_cast<engine::Sprite*>(child.get()) != nullptr) frames.push_back(child.get());
        return frames;
    }

    static int litStars(const DriveViewLayer& view) {
        int lit = 0;
        const Row row = dataManager().getConfig(Table::Car, view.target().mid);
        for (int k = 0; k < 9; ++k) lit += k < row.integer("level") ? 1 : 0;
        return lit;
    }
};

TEST_F(Drive, AVeteranRidesAndUpgradesTheHorseItOwns) {
    serve(60);
    login();
    DriveViewLayer* view = openDrive();
    ASSERT_NE(view, nullptr);
    // The veteran's horse, then one entry for each of the seven other kinds.
    EXPECT_EQ(mids(*view), "3101 3011 3021 3031 3041 3051 3061 3071");
    EXPECT_EQ(view->page(), 0);
    EXPECT_FALSE(view->leftArrow()->isEnabled());
    EXPECT_TRUE(view->rightArrow()->isEnabled());
    EXPECT_TRUE(view->upgradeButton()->isVisible());
    EXPECT_EQ(view->target().mid, "3101");
    EXPECT_EQ(slots(*view).size(), 3u);
    // The stores: 50 of each a level of the veteran's.
    EXPECT_EQ(textsOf(*view->counterLayer()), (std::vector<std::string>{"3000", "3000", "3000"}));
    const auto detail = textsOf(*view->detailLayer());
    const Row horse = dataManager().getConfig(Table::Car, "3101");
    for (const std::string& expected :
         {text(40138), text(40139), text(40143), std::string("Lv 1"), horse.text("name"),
          text(40155 + horse.integer("type1")) + horse.text("value1") + text(40212), std::string("400")}) {
        EXPECT_NE(std::ranges::find(detail, expected), detail.end()) << expected;
    }
    EXPECT_EQ(labelOf(*view->detailLayer(), "400")->getColor(), (engine::Color3{0, 20, 0})) << "the stores suffice";
    // The horse ridden has the "riding" button.
    EXPECT_NE(buttonOf(*view->listLayer(), "btn_madown_normal.png"), nullptr);

    dataManager().user->setCar("0");
    view->updateItems(true);
    engine::MenuItem* ride = buttonOf(*view->listLayer(), "btn_maup_normal.png");
    ASSERT_NE(ride, nullptr);
    tap(*ride);
    answered();
    EXPECT_EQ(dataManager().user->getCar(), "3101");
    EXPECT_NE(buttonOf(*view->listLayer(), "btn_madown_normal.png"), nullptr);

    tap(*view->upgradeButton());
    answered();
    EXPECT_EQ(view->target().mid, "3002");
    EXPECT_EQ(view->target().level, "2");
    EXPECT_EQ(litStars(*view), 2);
    EXPECT_EQ(view->cars().front().mid, "3002");
    EXPECT_EQ(textsOf(*view->counterLayer()), (std::vector<std::string>{"2600", "2750", "2850"}));
    onServer([](server::Player& player) { EXPECT_EQ(player.car, "3002") << "the horse ridden moved on too"; });
    shoot("side-drive");

    // The other pages: their first entry is chosen, though not owned, with no upgrade offered for it, and a tap on a
    // kind not owned does nothing.
    tap(*view->rightArrow());
    EXPECT_EQ(view->page(), 1);
    EXPECT_EQ(view->target().mid, "3031");
    EXPECT_FALSE(view->upgradeButton()->isVisible()) << "a kind not owned has nothing to upgrade";
    shoot("side-drive-not-owned");
    EXPECT_TRUE(view->leftArrow()->isEnabled());
    tap(*view->rightArrow());
    EXPECT_EQ(slots(*view).size(), 2u);
    EXPECT_FALSE(view->rightArrow()->isEnabled());
    tap(slots(*view)[1]->getPosition() + engine::Point{90, 80});
    EXPECT_EQ(view->target().mid, "3061");
    EXPECT_FALSE(view->upgradeButton()->isVisible());
    tap(*view->leftArrow());
    tap(*view->leftArrow());
    EXPECT_EQ(view->target().mid, "3002");
    EXPECT_TRUE(view->upgradeButton()->isVisible()) << "back on the owned horse";
    EXPECT_TRUE(missingResources().empty()) << missingResources().front();
}

TEST_F(Drive, WithoutMountsTheListIsTheCatalogue) {
    serveAnswers();
    answers->answer(
        "CarService.getCarInfo",
        {R"({"type":"getCarInfo","mu":"25000","si":"9","tie":"0","cars":[{"mid":"9999","id":"5"},{"id":"6"}]})"});
    DriveViewLayer* view = openDrive();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(mids(*view), "3001 3011 3021 3031 3041 3051 3061 3071") << "unknown rows and elements without a mid";
    EXPECT_FALSE(view->upgradeButton()->isVisible());
    EXPECT_EQ(textsOf(*view->counterLayer()), (std::vector<std::string>{"2" + text(40021), "9", "0"}));
    // No ride button: each kind not owned shows how it is won.
    EXPECT_EQ(buttonOf(*view->listLayer(), "btn_maup_normal.png"), nullptr);
    EXPECT_NE(labelOf(*view->listLayer(), dataManager().getConfig(Table::Car, "3001").text("hall")), nullptr);
}

TEST_F(Drive, AnUpgradeReachesAMountPastTheEighthAndRowsAtTheTopSayIt) {
    serveAnswers(20);
    // Nine mounts: two of the first kind, the last one at its top level, and one too grand to ride yet.
    std::string cars;
    const char* owned[] = {"3101", "3001", "3002", "3011", "3021", "3031", "3041", "3005", "3051"};
    for (int i = 0; i < 9; ++i)
        cars +=
            std::string(i > 0 ? "," : "") + R"({"mid":")" + owned[i] + R"(","id":")" + std::to_string(i + 1) + "\"}";
    answers->answer("CarService.getCarInfo",
                    {R"({"type":"getCarInfo","mu":"100","si":"100","tie":"150","cars":[)" + cars + "]}"});
    answers->answer("CarService.upgradeCar", {R"({"type":"upgradeCar","mu":"0","si":"0","tie":"0","mid":"3052"})"});
    DriveViewLayer* view = openDrive();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->cars().size(), 11u) << "nine owned, and the two kinds that none of them is of";
    EXPECT_EQ(labelOf(*view->detailLayer(), "150")->getColor(), (engine::Color3{234, 0, 0}))
        << "a cost equal to the store is too dear";

    tap(*view->rightArrow());
    tap(*view->rightArrow());
    ASSERT_EQ(view->page(), 2);
    // The ninth mount needs level 45: no ride button, its need instead.
    const Row tiger = dataManager().getConfig(Table::Car, "3051");
    EXPECT_NE(labelOf(*view->listLayer(), tiger.text("dengji") + text(40473)), nullptr);
    tap(slots(*view)[2]->getPosition() + engine::Point{90, 80});
    ASSERT_EQ(view->target().id, "9");
    // Chosen again from the eighth, which is at its top level, while the answer for the ninth is on its way.
    tap(*view->upgradeButton());
    tap(slots(*view)[1]->getPosition() + engine::Point{90, 80});
    ASSERT_EQ(view->target().id, "8");
    EXPECT_NE(labelOf(*view->detailLayer(), text(40031)), nullptr);
    answered();
    EXPECT_EQ(view->cars()[8].mid, "3052");
    EXPECT_EQ(view->cars()[8].level, "2");
    EXPECT_EQ(view->cars()[7].mid, "3005") << "the answer names the mount its request named";
    EXPECT_EQ(requestsOf("CarService.upgradeCar"),
              (std::vector<std::string>{"type=CarService.upgradeCar&value=7001,9&sid=S1"}));
}

TEST_F(Drive, TheTutorialHoldsOnlyTheRideAndTheExit) {
    serveAnswers();
    answers->answer("CarService.getCarInfo",
                    {R"({"type":"getCarInfo","mu":"0","si":"0","tie":"0","cars":[{"mid":"3101","id":"1"}]})"});
    answers->answer("CarService.setCar", {R"({"type":"setCar","car":"3101"})"});
    DriveViewLayer* view = openDrive();
    ASSERT_NE(view, nullptr);
    auto* screen = shown<DrivePopupScene>();
    ASSERT_NE(screen, nullptr);
    guide().setCurrentStep(700085);
    dataManager().guiding = true;
    // The upgrade is no step of the tutorial's: it works as usual.
    tap(*view->upgradeButton());
    answered();
    EXPECT_EQ(requestsOf("CarService.upgradeCar").size(), 1u);
    tap(*screen->exitButton());
    answered();
    EXPECT_EQ(shown<DrivePopupScene>(), screen) << "the exit waits for its own step";
    tap(*buttonOf(*view->listLayer(), "btn_maup_normal.png"));
    answered();
    EXPECT_EQ(dataManager().user->getCar(), "3101");
    EXPECT_NE(guide().currentStep(), 700085) << "the ride's answer moves the tutorial on";
    EXPECT_NE(buttonOf(*view->listLayer(), "btn_madown_normal.png"), nullptr);
}

}  // namespace
}  // namespace rpg
