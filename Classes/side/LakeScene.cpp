/*
 * Joins the lake's map to the server and to the rest of the game. init builds the map, the labels
 * and the buttons, then registers the three answers; onEnter asks for the ling and has the map ask
 * for its owners, and the answers come back through onInfo, onMap and onDuel. The map layer holds
 * the centre cell, which showCentre copies into the two labels. ling_ keeps the last count the
 * server told, from which onDuel works out the one it shows.
 */
#include "side/LakeScene.h"

#include "battle/DuelStarter.h"
#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Saturating.h"
#include "core/Screens.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"
#include "engine/scene/Director.h"
#include "side/LakeLayer.h"
#include "ui/ChatReactions.h"
#include "ui/GuideManager.h"

namespace rpg {

namespace {

// The ling sign stands in the shake screen's sheet.
constexpr PopupLayout kLayout{
    .sheets = {"ui/lake.plist", "ui/giftpopup.plist"},
    .closingRequest = "HeroService.getFight",
};

constexpr engine::Point kCornerAt{990, 576};
constexpr float kCornerScaleX = -0.5f;
constexpr float kCornerScaleY = -0.6f;
constexpr engine::Point kRowAt{873, 524};
constexpr engine::Point kColAt{923, 524};
/// Smaller than the ling, so that a column of three digits stays clear of the home button.
constexpr float kCentreSize = 20;
constexpr engine::Point kLingIconAt{670, 548};
constexpr engine::Point kLingAt{765, 545};
constexpr float kLingSize = 30;
constexpr engine::Color3 kLingColour{250, 210, 220};
constexpr engine::Point kCaptionAt{770, 526};
constexpr float kCaptionSize = 20;
constexpr engine::Color3 kCaptionColour{250, 190, 45};
constexpr engine::Point kHomeAt{950, 502};

/// A contest's button: its frames, the parameter row of the level it shows from, and what it does.
struct FeatureButton {
    const char* normal;
    const char* pressed;
    int levelRow;
    void (LakeScene::*action)();
};
// The order must stay that of LakeScene::Feature, since featureButton uses the enum's value as the
// index into what init fills from this table.
constexpr FeatureButton kFeatures[] = {
    {"btn_lakexy_normal.png", "btn_lakexy_over.png", 822, &LakeScene::menuXiangYangCallback},
    {"btn_lakeww_normal.png", "btn_lakeww_over.png", 824, &LakeScene::menuPresentMonarchCallback},
    {"btn_lakejf_normal.png", "btn_lakejf_over.png", 821, &LakeScene::menuJieFuJiPinCallback},
    {"btn_lakeqy_normal.png", "btn_lakeqy_over.png", 820, &LakeScene::menuShakePhoneCallback},
};
constexpr float kFeatureX = 360;
constexpr float kFeatureStep = 100;

/// What a duel against a plot's owner costs, shown at once; the server's count follows when the lake shows again.
constexpr int kDuelCost = 3;

constexpr int kLingCaption = 40120;

}  // namespace

engine::Ref<LakeScene> LakeScene::create() {
    return engine::makeNode<LakeScene>();
}

bool LakeScene::init() {
    if (!initPopup(kLayout)) return false;
    const DataManager& data = dataManager();

    auto map = LakeLayer::create();
    auto corner = makePicture("chat_all_bg.png", kCornerAt);
    auto row = makeLabel("", kCentreSize, kRowAt);
    auto col = makeLabel("", kCentreSize, kColAt);
    auto lingIcon = makePicture("ling_text.png", kLingIconAt);
    auto ling = makeLabel("", kLingSize, kLingAt, kLingColour);
    auto caption = makeLabel(data.text(kLingCaption), kCaptionSize, kCaptionAt, kCaptionColour);
    auto home = makeButton("btn_lakehome_normal.png", "btn_lakehome_over.png", kHomeAt,
                           [this](engine::Node*) { menuHomeCallback(); });
    // Everything is checked before the first node is handed over, so the code below can use each
    // one without asking again.
    if (!map || !corner || !row || !col || !lingIcon || !ling || !caption || !home) return false;

    // The plain pointers are taken before each move; the nodes then belong to the scene, and the
    // pointers hold as long as they stay its children.
    lakeLayer_ = map.get();
    addChild(std::move(map));
    corner->setScaleX(kCornerScaleX);
    corner->setScaleY(kCornerScaleY);
    addChild(std::move(corner));
    rowLabel_ = row.get();
    addChild(std::move(row));
    colLabel_ = col.get();
    addChild(std::move(col));
    addChild(std::move(lingIcon));
    lingLabel_ = ling.get();
    addChild(std::move(ling));
    addChild(std::move(caption));

    menu()->addChild(std::move(home));
    // Without a loaded user the level counts as 0, so a button shows only if its lock is 0 or
    // less.
    const int level = data.user ? data.user->getLevel() : 0;
    for (std::size_t k = 0; k < std::size(kFeatures); ++k) {
        const FeatureButton& feature = kFeatures[k];
        // The buttons stand at x = 360, 460, 560 and 660. A locked one is hidden but keeps its
        // place, so the others do not close up.
        auto button = makeButton(feature.normal, feature.pressed, {kFeatureX + kFeatureStep * static_cast<float>(k), 0},
                                 [this, action = feature.action](engine::Node*) { (this->*action)(); });
        if (!button) return false;
        const bool shown = level >= data.getLevelLock(feature.levelRow);
        button->setVisible(shown);
        // A locked button leaves its entry null, which is how featureButton tells that it is not
        // shown.
        if (shown) features_[k] = button.get();
        menu()->addChild(std::move(button));
    }
    // Needs the map layer and both labels, so it comes after they are set.
    showCentre();

    // Answers are matched by the method's name without its service: "getPieceData" is the answer
    // to the duel request that LakePiece sends.
    on("getLakeInfo", [this](JsonReader& answer) { onInfo(answer); });
    on("getLakeMap", [this](JsonReader& answer) { onMap(answer); });
    on("getPieceData", [this](JsonReader& answer) { onDuel(answer); });
    return true;
}

void LakeScene::onEnter() {
    PopupScreen::onEnter();
    // Asked on each entry, so the ling is brought up to date when the player comes back from a
    // duel or a contest.
    send(Request::forPlayer("LakeService.getLakeInfo"));
    lakeLayer_->setLocation();
}

void LakeScene::menuHomeCallback() {
    lakeLayer_->flyHome();
}

void LakeScene::menuPresentMonarchCallback() {
    pushScreen(ScreenId::PresentMonarch);
}

void LakeScene::menuJieFuJiPinCallback() {
    auto contest = createScreen(ScreenId::Dizhurandom);
    if (!contest) return;
    // The tag is set while the contest is still held here; the push below moves it away.
    contest->setTag(RobTalk::kSceneTag);
    engine::Director::instance().pushScene(std::move(contest));
}

void LakeScene::menuShakePhoneCallback() {
    pushScreen(ScreenId::ShakePhone);
}

void LakeScene::onInfo(JsonReader& answer) {
    // The text is read first and checked next, so an answer without "ling" changes neither the
    // label, nor ling_, nor the tutorial.
    const std::string ling = answer.requiredText("ling");
    if (!answer.ok()) return;
    // The tutorial is redrawn only when its check-in names the lake.
    if (guide().checkIn() == static_cast<int>(GuideScene::Lake)) guide().startGuide(GuideManager::kRedraw);
    lingLabel_->setString(ling);
    ling_ = engine::toInt(ling);
}

void LakeScene::onMap(JsonReader& answer) {
    const JsonReader users = answer.requiredArray("users");
    if (!answer.ok()) return;
    lakeLayer_->setMapData(users);
    // A drag may have moved the centre since the labels were last written.
    showCentre();
}

void LakeScene::onDuel(JsonReader& answer) {
    // Only the label is lowered: with a ling_ of 10 it shows 7, and ling_ stays 10 until onInfo
    // sets it again.
    lingLabel_->setString(DataManager::toString(sat::sub(ling_, kDuelCost)));
    // "pk" in the answer means that there is a duel to start.
    if (!answer.has("pk")) {
        dataManager().canFight = true;  // answered without a duel: the next one may be asked for
        return;
    }
    startDuel(answer, duels::kLake);
}

void LakeScene::showCentre() {
    const lake::Place centre = lakeLayer_->centre();
    rowLabel_->setString(DataManager::toString(static_cast<int>(centre.row)));
    colLabel_->setString(DataManager::toString(static_cast<int>(centre.col)));
}

}  // namespace rpg
