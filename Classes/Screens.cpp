// The one file that knows every screen: each row opens one by its id.

#include "core/Screens.h"

#include "core/OpenScene.h"
#include "core/Overlays.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "growth/MasterPopupScene.h"
#include "growth/RepairPopupScene.h"
#include "growth/SkillPopupScene.h"
#include "growth/StonePopupScene.h"
#include "growth/StudyPopupScene.h"
#include "growth/TechPopupScene.h"
#include "heroes/HeroPopupScene.h"
#include "heroes/OtherInfoScene.h"
#include "heroes/PackagePopupScene.h"
#include "heroes/ZhanliPopupScene.h"
#include "pve/BranchPopup.h"
#include "pve/FubenScene.h"
#include "pve/GatePopupScene.h"
#include "pve/TowerScene.h"
#include "pvp/DizhurandomScene.h"
#include "pvp/HuashanScene.h"
#include "pvp/OrderScene.h"
#include "pvp/PresentMonarchScene.h"
#include "pvp/RankPopupScene.h"
#include "pvp/ScoreOrderScene.h"
#include "rewards/ActivitiesScene.h"
#include "rewards/ChargeLayer.h"
#include "rewards/FirstChargeLayer.h"
#include "rewards/GiftPopupScene.h"
#include "rewards/LotteryScene.h"
#include "rewards/SELevelLayer.h"
#include "rewards/ShopPopupScene.h"
#include "rewards/VipScene.h"
#include "side/BugScene.h"
#include "side/DrivePopupScene.h"
#include "side/EscortTreasureScene.h"
#include "side/HelpScene.h"
#include "side/HotelPopupScene.h"
#include "side/LakeScene.h"
#include "side/PavillionPopupScene.h"
#include "side/ShakePhoneScene.h"
#include "side/TourPopupScene.h"
#include "town/GameScene.h"
#include "town/HallScene.h"
#include "town/HomeScene.h"
#include "town/UIView.h"
#include "town/WorldScene.h"
#include "ui/ChatScene.h"
#include "ui/DialogManager.h"
#include "ui/FriendsListScene.h"

namespace rpg {

namespace {

using Factory = engine::Ref<engine::Scene> (*)(std::string_view argument);

// Ties an id to the name used in the log and to the function that builds the screen. A row with a
// null `create` still has a use: `screenName` finds its name, so a refused request logs
// "FightScene" rather than "unknown screen".
struct ScreenRow {
    ScreenId id;
    // Points at a string literal in the table, so a view handed out by `screenName` stays valid
    // for the whole run.
    std::string_view name;
    /// Null while the screen is not part of the game yet.
    Factory create;
};

// Gives a screen that needs no argument the signature of `Factory`; the argument is dropped. The
// returned `Ref` must convert to `Ref<Scene>`, so a class that is not a scene fails to compile in
// its row.
template <class T>
engine::Ref<engine::Scene> plain(std::string_view) {
    return T::create();
}

/// A profile is told whose it is before it shows.
engine::Ref<engine::Scene> profile(std::string_view uid) {
    // Kept as the concrete type, because `setTarget` belongs to the profile and cannot be reached
    // through the `Ref<Scene>` that goes out.
    auto scene = OtherInfoScene::create();
    // The view may point into a buffer of the caller's, so an owned string is made from it. An
    // empty argument is passed on as an empty uid; nothing here rejects it.
    if (scene) scene->setTarget(std::string(uid));
    return scene;
}

// Rows are found by id, not by position, so their order is free. An id should appear once: a
// second row for it would never be reached. The two fight rows carry no factory, so `createScreen`
// refuses them; a duel is built by `makeDuel`, which has the report that `FightScene` needs before
// it can play.
constexpr ScreenRow kScreens[] = {
    {ScreenId::Open, "OpenScene", plain<OpenScene>},
    {ScreenId::Town, "GameScene", plain<GameScene>},
    {ScreenId::World, "WorldScene", plain<WorldScene>},
    {ScreenId::Home, "HomeScene", plain<HomeScene>},
    {ScreenId::Hall, "HallScene", plain<HallScene>},
    {ScreenId::Fight, "FightScene", nullptr},
    {ScreenId::FubenFight, "FubenFightScene", nullptr},
    {ScreenId::Chat, "ChatScene", plain<ChatScene>},
    {ScreenId::FriendsList, "FriendsListScene", plain<FriendsListScene>},
    {ScreenId::Fuben, "FubenScene", plain<FubenScene>},
    {ScreenId::Branch, "BranchPopup", plain<BranchPopup>},
    {ScreenId::Gate, "GatePopupScene", plain<GatePopupScene>},
    {ScreenId::Tower, "TowerScene", plain<TowerScene>},
    {ScreenId::Hero, "HeroPopupScene", plain<HeroPopupScene>},
    {ScreenId::Zhanli, "ZhanliPopupScene", plain<ZhanliPopupScene>},
    {ScreenId::Package, "PackagePopupScene", plain<PackagePopupScene>},
    {ScreenId::OtherInfo, "OtherInfoScene", profile},
    {ScreenId::Skill, "SkillPopupScene", plain<SkillPopupScene>},
    {ScreenId::Stone, "StonePopupScene", plain<StonePopupScene>},
    {ScreenId::Repair, "RepairPopupScene", plain<RepairPopupScene>},
    {ScreenId::Master, "MasterPopupScene", plain<MasterPopupScene>},
    {ScreenId::Study, "StudyPopupScene", plain<StudyPopupScene>},
    {ScreenId::Tech, "TechPopupScene", plain<TechPopupScene>},
    {ScreenId::Rank, "RankPopupScene", plain<RankPopupScene>},
    {ScreenId::Order, "OrderScene", plain<OrderScene>},
    {ScreenId::ScoreOrder, "ScoreOrderScene", plain<ScoreOrderScene>},
    {ScreenId::PresentMonarch, "PresentMonarchScene", plain<PresentMonarchScene>},
    {ScreenId::Dizhurandom, "DizhurandomScene", plain<DizhurandomScene>},
    {ScreenId::Huashan, "HuashanScene", plain<HuashanScene>},
    {ScreenId::Activities, "ActivitiesScene", plain<ActivitiesScene>},
    {ScreenId::Gift, "GiftPopupScene", plain<GiftPopupScene>},
    {ScreenId::Shop, "ShopPopupScene", plain<ShopPopupScene>},
    {ScreenId::Vip, "VipScene", plain<VipScene>},
    {ScreenId::Lottery, "LotteryScene", plain<LotteryScene>},
    {ScreenId::Tour, "TourPopupScene", plain<TourPopupScene>},
    {ScreenId::Pavillion, "PavillionPopupScene", plain<PavillionPopupScene>},
    {ScreenId::Drive, "DrivePopupScene", plain<DrivePopupScene>},
    {ScreenId::Escort, "EscortTreasureScene", plain<EscortTreasureScene>},
    {ScreenId::Hotel, "HotelPopupScene", plain<HotelPopupScene>},
    {ScreenId::Lake, "LakeScene", plain<LakeScene>},
    {ScreenId::ShakePhone, "ShakePhoneScene", plain<ShakePhoneScene>},
    {ScreenId::Help, "HelpScene", plain<HelpScene>},
    {ScreenId::Bug, "BugScene", plain<BugScene>},
};

// The counterpart of `ScreenRow` for layers. Its factory takes no argument, so whatever a layer
// needs to be told has to be set by the caller after `createOverlay` returns.
struct OverlayRow {
    OverlayId id;
    std::string_view name;
    /// Null while the layer is not part of the game yet.
    engine::Ref<engine::Layer> (*create)();
};

// Exists to convert: a pointer to `T::create` returns a `Ref<T>` and would not fit the row's
// function type, while this wrapper returns `Ref<Layer>`.
template <class T>
engine::Ref<engine::Layer> layer() {
    return T::create();
}

// The id and the class need not share a name: `HighGift` opens `SELevelLayer`.
constexpr OverlayRow kOverlays[] = {
    {OverlayId::Charge, "ChargeLayer", layer<ChargeLayer>},
    {OverlayId::FirstCharge, "FirstChargeLayer", layer<FirstChargeLayer>},
    {OverlayId::HighGift, "SELevelLayer", layer<SELevelLayer>},
};

// A linear scan that returns the first match, or null for an id without a row. The pointer refers
// to the constant table, so it never dangles.
const ScreenRow* rowOf(ScreenId id) {
    for (const auto& row : kScreens)
        if (row.id == id) return &row;
    return nullptr;
}

}  // namespace

// Joins the services to the classes behind them, and has to run before a town display is first
// asked for.
void installServices() {
    // Called only for its effect; the returned manager is not needed here.
    dialogs();  // takes over the session's messages as it is made
    // The return type is spelled out because the lambda would otherwise return the `Ref` type of
    // `UIView::create`, not the base type the maker deals in.
    TownDisplay::setMaker([]() -> engine::Ref<TownDisplay> { return UIView::create(); });
}

std::string_view screenName(ScreenId id) {
    const ScreenRow* row = rowOf(id);
    return row != nullptr ? row->name : "unknown screen";
}

// Looks up the row, then runs its factory. Null comes back either because the id has no usable row
// or because the factory itself failed; the log tells the two apart, so callers need only test the
// result.
engine::Ref<engine::Scene> createScreen(ScreenId id, std::string_view argument) {
    const ScreenRow* row = rowOf(id);
    // The order matters: `create` may be read only once the row is known to exist.
    if (row == nullptr || row->create == nullptr) {
        // Uses `screenName` rather than `row->name`, since `row` may be null here.
        engine::logMessage("screen not in the game: ", screenName(id));
        return nullptr;
    }
    // The argument goes to whichever factory the row holds, but only `profile` reads it.
    auto scene = row->create(argument);
    if (!scene) engine::logMessage("screen could not be made: ", row->name);
    return scene;
}

// The screen is made before the Director is touched, so on failure the running scene stays as it
// was and false is returned. The reason has already been logged by `createScreen`.
bool pushScreen(ScreenId id, std::string_view argument) {
    auto scene = createScreen(id, argument);
    if (!scene) return false;
    engine::Director::instance().pushScene(std::move(scene));
    return true;
}

// Has the same guarantee as `pushScreen`: the running scene is replaced only once its successor
// exists.
bool replaceScreen(ScreenId id, std::string_view argument) {
    auto scene = createScreen(id, argument);
    if (!scene) return false;
    engine::Director::instance().replaceScene(std::move(scene));
    return true;
}

// Only makes the layer; adding it to a scene is left to the caller, who must check for null first.
engine::Ref<engine::Layer> createOverlay(OverlayId id) {
    for (const auto& row : kOverlays) {
        if (row.id != id) continue;
        if (row.create == nullptr) {
            engine::logMessage("layer not in the game: ", row.name);
            return nullptr;
        }
        auto layer = row.create();
        if (!layer) engine::logMessage("layer could not be made: ", row.name);
        return layer;
    }
    return nullptr;
}

}  // namespace rpg
