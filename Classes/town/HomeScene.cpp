/*
 * Runs the estate screen: building buttons, a boat with its countdown, and the exit. init builds
 * the nodes and fails if one that later code relies on is missing; onEnter refreshes the locks and
 * asks the server about the boat. A building is known by its index in kBuildings, from which its
 * tags, its lock and the screen it opens all follow. The boat's answers set the trip count and the
 * seconds left, which the scheduled checkTimer counts down between answers. Button presses go
 * through the tutorial's gate before they act.
 */
#include "town/HomeScene.h"

#include <iterator>

#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Saturating.h"
#include "core/Screens.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/audio/Audio.h"
#include "engine/base/Strings.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/Sprite.h"
#include "town/EstateRules.h"
#include "ui/DialogManager.h"
#include "ui/GuideGate.h"
#include "ui/GuideManager.h"
#include "ui/MiniInfoLayer.h"

namespace rpg {

namespace {

// A row's position in kBuildings is the building's number, so reordering the rows changes what
// plaque(n) and hotspot(n) return.
struct Building {
    int nameText;
    engine::Point plaque;
    engine::Rect hotspot;
    /// The parameter row whose level opens the building.
    int levelLock;
    /// The tutorial step that points at the building; 0 for none.
    int guideStep;
    ScreenId opens;
};

constexpr Building kBuildings[] = {
    {40071, {665, 210}, {656, 240, 125, 80}, 805, 700129, ScreenId::Gate},
    {40072, {605, 330}, {550, 320, 130, 85}, 806, 700103, ScreenId::Pavillion},
    {40073, {623, 476}, {535, 425, 130, 100}, 811, 700031, ScreenId::Hotel},
    {40074, {380, 385}, {380, 385, 140, 100}, 810, 700117, ScreenId::Hall},
    {40075, {340, 239}, {350, 270, 130, 100}, 815, 0, ScreenId::Stone},
    {40076, {847, 302}, {905, 280, 85, 180}, 819, 0, ScreenId::Tower},
    {40077, {87, 122}, {87, 122, 100, 80}, 803, 700082, ScreenId::Master},
};
constexpr int kBuildingCount = static_cast<int>(std::size(kBuildings));

/// Plaque n is tagged n + 1 and its hotspot 100 × (n + 1); the boat 8.
constexpr int kHotspotTagStep = 100;
// The seven plaques hold tags 1 to 7. An eighth building would give its plaque tag 8, the boat's
// own, so this tag has to change before a row is added.
constexpr int kBoatTag = 8;

constexpr const char* kBackground = "ui/HM_bg.jpg";
constexpr const char* kMusic = "home.mp3";
constexpr engine::Point kExitAt{850, 4};
constexpr engine::Point kBoatAt{449, 117};
constexpr int kBoatStep = 700126;
constexpr int kExitStep = 700091;
constexpr int kExitAfterBoatStep = 700127;

constexpr float kPlaqueTextSize = 28;
constexpr engine::Color3 kPlaqueTextColour{178, 158, 155};
constexpr engine::Point kPlaqueTextAt{60, 1};

constexpr int kCaption = 40248;
constexpr float kCaptionSize = 20;
constexpr engine::Point kCaptionAt{279, 114};
constexpr engine::Point kCaptionShadeAt{280, 115};
constexpr engine::Color3 kCaptionShade{66, 24, 16};

constexpr engine::Size kCounterSize{206, 35};
// Centred here, the panel spans x 277 to 483 and y 116.5 to 151.5, so the places of both texts
// below lie inside it.
constexpr engine::Point kCounterCentre{380, 134};
constexpr float kCounterTextSize = 30;
constexpr engine::Point kCooldownAt{286, 118};
constexpr engine::Point kCountAt{448, 148};
constexpr engine::Color3 kCountColour{255, 234, 0};
constexpr engine::Color3 kResting{255, 0, 0};

/// Parameter row 8100 + the VIP level: "param_2" is the boat's trips a day.
constexpr int kBoatTripsRow = 8100;
/// A rest at least this long, in seconds, is the full rest after a trip and shows in red.
constexpr int kLongCooldownSeconds = 1800;

constexpr const char* kTick = "boat rest";

/// The tutorial's gate for a button that completes `step`, or none.
bool passGate(int step) {
    // Step 0 becomes an empty list, so a building without a tutorial step still asks the gate.
    return step > 0 ? passGuideGate({step}) : passGuideGate({});
}

}  // namespace

engine::Ref<HomeScene> HomeScene::create() {
    return engine::makeNode<HomeScene>();
}

bool HomeScene::init() {
    const DataManager& data = dataManager();
    auto background = engine::Sprite::createWithFile(data.findResPath(kBackground));
    if (!background) return false;
    background->setAnchorPoint({0, 0});
    addChild(std::move(background));

    auto menu = makeMenu();
    if (!menu) return false;
    const std::string caption = data.text(kCaption);
    for (const auto& [at, colour] :
         {std::pair{kCaptionAt, engine::kWhite}, std::pair{kCaptionShadeAt, kCaptionShade}}) {
        if (auto line = makeLabel(caption, kCaptionSize, at, colour)) {
            line->setAnchorPoint({0, 1});
            addChild(std::move(line));
        }
    }
    if (auto counter = makePanel("shi_grid.png", kCounterSize, kCounterCentre)) addChild(std::move(counter));
    // The raw pointers kept from here on are borrowed: the scene owns the nodes, so each pointer
    // is taken before its node is moved.
    menu_ = menu.get();
    addChild(std::move(menu));

    auto cooldown = makeLabel("", kCounterTextSize, kCooldownAt);
    auto count = makeLabel("", kCounterTextSize, kCountAt, kCountColour);
    auto bar = MiniInfoLayer::create();
    // The tick, the answer handlers and onEnter use these three without a null check, so init
    // gives up unless all exist.
    if (!cooldown || !count || !bar) return false;
    count->setAnchorPoint({1, 0});
    bar->setPosition(MiniInfoLayer::kPlace);
    cooldown_ = cooldown.get();
    count_ = count.get();
    infoBar_ = bar.get();
    addChild(std::move(cooldown));
    addChild(std::move(count));
    addChild(std::move(bar));

    on("getBoatInfo", [this](JsonReader& answer) { onBoatInfo(answer); });
    on("boatWork", [this](JsonReader& answer) { onBoatWork(answer); });
    schedule([this](float) { checkTimer(); }, 1.0f, kTick);
    return true;
}

engine::Ref<engine::Menu> HomeScene::makeMenu() {
    auto exit =
        makeButton("UI_exit_btn.png", "UI_exit_btn_over.png", kExitAt, [this](engine::Node*) { menuExitCallback(); });
    auto boat = makeButton("btn_fish_normal.png", "btn_fish_over.png", kBoatAt, [this](engine::Node*) { sendBoat(); });
    if (!exit || !boat) return nullptr;
    auto menu = engine::Menu::create(std::move(exit));

    const DataManager& data = dataManager();
    for (int i = 0; i < kBuildingCount; ++i) {
        const Building& building = kBuildings[i];
        // The index is captured by value, and the plaque and the hotspot share the action.
        const auto open = [this, i](engine::Node*) { openBuilding(static_cast<std::size_t>(i)); };
        auto plaque =
            makeButton("mp_title_normal.png", "mp_title_over.png", building.plaque, open, "mp_title_disable.png");
        // A missing plaque fails the whole menu, since updateLevel uses each plaque unchecked; a
        // missing name only leaves the plaque blank.
        if (!plaque) return nullptr;
        if (auto name = makeLabel(data.text(building.nameText), kPlaqueTextSize, kPlaqueTextAt, kPlaqueTextColour)) {
            name->setAnchorPoint({0.5f, 0});
            plaque->addChild(std::move(name));
        }
        plaque->setTag(i + 1);
        menu->addChild(std::move(plaque));

        // An item with no picture of its own, over the building's picture.
        auto spot = engine::MenuItem::create(open);
        spot->setContentSize(building.hotspot.size);
        spot->setPosition(building.hotspot.origin);
        spot->setTag(kHotspotTagStep * (i + 1));
        menu->addChild(std::move(spot));
    }
    boat->setTag(kBoatTag);
    menu->addChild(std::move(boat));
    return menu;
}

void HomeScene::onEnter() {
    Screen::onEnter();
    // The locks, the info bar and the boat are refreshed at each entry, so a level gained
    // elsewhere counts from the next one.
    updateLevel();
    if (dataManager().musicOn) engine::Audio::instance().playMusic(kMusic, true);
    infoBar_->updateInfo();
    send(Request::forPlayer("BoatService.getBoatInfo"));
}

void HomeScene::onExit() {
    Screen::onExit();
    engine::Audio::instance().stopMusic();
}

void HomeScene::updateLevel() {
    const DataManager& data = dataManager();
    // With no player the level counts as 0, so every building with a lock level above 0 stays
    // closed.
    const int level = data.user ? data.user->getLevel() : 0;
    for (int i = 0; i < kBuildingCount; ++i) {
        const bool open = level >= data.getLevelLock(kBuildings[i].levelLock);
        plaque(i)->setEnabled(open);
        hotspot(i)->setEnabled(open);
    }
    guide().redrawAt(GuideScene::Home);
}

engine::MenuItem* HomeScene::plaque(int building) const {
    return menu_->getChildByTag<engine::MenuItem>(building + 1);
}

engine::MenuItem* HomeScene::hotspot(int building) const {
    return menu_->getChildByTag<engine::MenuItem>(kHotspotTagStep * (building + 1));
}

engine::MenuItem* HomeScene::boat() const {
    return menu_->getChildByTag<engine::MenuItem>(kBoatTag);
}

void HomeScene::openBuilding(std::size_t index) {
    const Building& building = kBuildings[index];
    // The gate comes first, so a refusal opens nothing. The level lock is not tested here;
    // updateLevel keeps it by disabling the plaque and the hotspot.
    if (!passGate(building.guideStep)) return;
    pushScreen(building.opens);
}

void HomeScene::sendBoat() {
    if (!passGate(kBoatStep)) return;
    send(Request::forPlayer("BoatService.boatWork"));
}

void HomeScene::menuExitCallback() {
    // closing_ is tested first, so a second press neither asks the gate again nor pops another
    // scene. It is set only after the gate agrees, so a refused press leaves the button usable.
    if (closing_ || !passGuideGate({kExitStep, kExitAfterBoatStep})) return;
    closing_ = true;
    engine::Director::instance().popScene();
    send(Request::forPlayer("HeroService.getFight"));
}

HomeScene::~HomeScene() {
    // The pictures are let go first; then nothing holds the estate's textures.
    removeAllChildren();
    engine::TextureCache::instance().purgeUnused();
}

void HomeScene::setCount() {
    const DataManager& data = dataManager();
    const int vip = data.user ? engine::toInt(data.user->getVIP()) : 0;
    // VIP 3 reads row 8103, and no player reads row 8100. The saturating sum keeps an extreme VIP
    // number from overflowing.
    const std::string allowed = data.getConfig(Table::Param, sat::add(kBoatTripsRow, vip)).text("param_2");
    count_->setString(boatCountText(allowed, boatWorks_));
}

void HomeScene::onBoatInfo(JsonReader& answer) {
    const JsonReader boat = answer.requiredObject("boat");
    const auto count = boat.optionalIntOrText("count");
    const auto cold = boat.optionalInt("cold");
    // coldState is demanded only while seconds are left, so an answer without a rest may omit it.
    // It has to be read before the ok test, which then covers it too.
    const auto resting = cold && *cold > 0 ? std::optional(boat.requiredInt("coldState")) : std::nullopt;
    if (!answer.ok()) return;

    if (count) {
        boatWorks_ = *count;
        setCount();
    }
    if (cold) cooldownSeconds_ = *cold;
    if (resting) cooldown_->setColor(*resting > 0 ? kResting : engine::kWhite);
}

void HomeScene::onBoatWork(JsonReader& answer) {
    // Here the count stands at the top of the answer, not inside a "boat" object as in onBoatInfo.
    const auto count = answer.optionalIntOrText("count");
    const auto cold = answer.optionalInt("cold");
    const auto reward = answer.optionalObject("info");
    if (!answer.ok()) return;

    if (count) {
        boatWorks_ = *count;
        setCount();
    }
    if (cold) {
        cooldownSeconds_ = *cold;
        if (*cold >= kLongCooldownSeconds) cooldown_->setColor(kResting);
    }
    if (reward) dialogs().showDrop(*reward);
    infoBar_->updateInfo();
}

void HomeScene::checkTimer() {
    // The time is shown before it is lowered: from 2, three ticks show 2, 1 and 0 and leave -1, at
    // which later ticks return here. The label keeps the zero time.
    if (cooldownSeconds_ < 0) return;
    cooldown_->setString(dataManager().toTime(cooldownSeconds_));
    if (--cooldownSeconds_ < 0) cooldown_->setColor(kResting);
}

}  // namespace rpg
