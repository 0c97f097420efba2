// The one file that knows every screen: each row opens one by its id.

#include "core/Screens.h"

#include "core/OpenScene.h"
#include "core/Overlays.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "growth/RepairPopupScene.h"
#include "growth/SkillPopupScene.h"
#include "growth/StonePopupScene.h"
#include "heroes/HeroPopupScene.h"
#include "heroes/PackagePopupScene.h"
#include "heroes/ZhanliPopupScene.h"
#include "pve/BranchPopup.h"
#include "pve/FubenScene.h"
#include "pve/GatePopupScene.h"
#include "pve/TowerScene.h"
#include "pvp/HuashanScene.h"
#include "pvp/OrderScene.h"
#include "pvp/RankPopupScene.h"
#include "pvp/ScoreOrderScene.h"
#include "rewards/ActivitiesScene.h"
#include "rewards/ChargeLayer.h"
#include "rewards/GiftPopupScene.h"
#include "side/HelpScene.h"
#include "side/ShakePhoneScene.h"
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

struct ScreenRow {
    ScreenId id;
    std::string_view name;
    /// Null while the screen is not part of the game yet.
    Factory create;
};

template <class T>
engine::Ref<engine::Scene> plain(std::string_view) {
    return T::create();
}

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
    {ScreenId::OtherInfo, "OtherInfoScene", nullptr},
    {ScreenId::Skill, "SkillPopupScene", plain<SkillPopupScene>},
    {ScreenId::Stone, "StonePopupScene", plain<StonePopupScene>},
    {ScreenId::Repair, "RepairPopupScene", plain<RepairPopupScene>},
    {ScreenId::Master, "MasterPopupScene", nullptr},
    {ScreenId::Study, "StudyPopupScene", nullptr},
    {ScreenId::Tech, "TechPopupScene", nullptr},
    {ScreenId::Rank, "RankPopupScene", plain<RankPopupScene>},
    {ScreenId::Order, "OrderScene", plain<OrderScene>},
    {ScreenId::ScoreOrder, "ScoreOrderScene", plain<ScoreOrderScene>},
    {ScreenId::PresentMonarch, "PresentMonarchScene", nullptr},
    {ScreenId::Dizhurandom, "DizhurandomScene", nullptr},
    {ScreenId::Huashan, "HuashanScene", plain<HuashanScene>},
    {ScreenId::Activities, "ActivitiesScene", plain<ActivitiesScene>},
    {ScreenId::Gift, "GiftPopupScene", plain<GiftPopupScene>},
    {ScreenId::Shop, "ShopPopupScene", nullptr},
    {ScreenId::Vip, "VipScene", nullptr},
    {ScreenId::Lottery, "LotteryScene", nullptr},
    {ScreenId::Tour, "TourPopupScene", nullptr},
    {ScreenId::Pavillion, "PavillionPopupScene", nullptr},
    {ScreenId::Drive, "DrivePopupScene", nullptr},
    {ScreenId::Escort, "EscortTreasureScene", nullptr},
    {ScreenId::Hotel, "HotelPopupScene", nullptr},
    {ScreenId::Lake, "LakeScene", nullptr},
    {ScreenId::ShakePhone, "ShakePhoneScene", plain<ShakePhoneScene>},
    {ScreenId::Help, "HelpScene", plain<HelpScene>},
    {ScreenId::Bug, "BugScene", nullptr},
};

struct OverlayRow {
    OverlayId id;
    std::string_view name;
    /// Null while the layer is not part of the game yet.
    engine::Ref<engine::Layer> (*create)();
};

template <class T>
engine::Ref<engine::Layer> layer() {
    return T::create();
}

constexpr OverlayRow kOverlays[] = {
    {OverlayId::Charge, "ChargeLayer", layer<ChargeLayer>},
    {OverlayId::FirstCharge, "FirstChargeLayer", nullptr},
    {OverlayId::HighGift, "SELevelLayer", nullptr},
};

const ScreenRow* rowOf(ScreenId id) {
    for (const auto& row : kScreens)
        if (row.id == id) return &row;
    return nullptr;
}

}  // namespace

void installServices() {
    dialogs();  // takes over the session's messages as it is made
    TownDisplay::setMaker([]() -> engine::Ref<TownDisplay> { return UIView::create(); });
}

std::string_view screenName(ScreenId id) {
    const ScreenRow* row = rowOf(id);
    return row != nullptr ? row->name : "unknown screen";
}

engine::Ref<engine::Scene> createScreen(ScreenId id, std::string_view argument) {
    const ScreenRow* row = rowOf(id);
    if (row == nullptr || row->create == nullptr) {
        engine::logMessage("screen not in the game: ", screenName(id));
        return nullptr;
    }
    auto scene = row->create(argument);
    if (!scene) engine::logMessage("screen could not be made: ", row->name);
    return scene;
}

bool pushScreen(ScreenId id, std::string_view argument) {
    auto scene = createScreen(id, argument);
    if (!scene) return false;
    engine::Director::instance().pushScene(std::move(scene));
    return true;
}

bool replaceScreen(ScreenId id, std::string_view argument) {
    auto scene = createScreen(id, argument);
    if (!scene) return false;
    engine::Director::instance().replaceScene(std::move(scene));
    return true;
}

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
