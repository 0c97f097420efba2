/*
 * Builds a help screen with four tabs of feature rows and four counters, each a line of text with
 * a shortcut to another screen. Picking a tab redraws the rows from the Param table, and pressing
 * a row goes to its feature. init lays out the counters by the player's level; their texts come
 * later, with the answer to the request that onEnter sends. kCounters, labels_, buttons_ and the
 * values read in onHelper share one index, the Counter value, so their order must change together.
 */
#include "side/HelpScene.h"

#include <optional>
#include <string>

#include "core/DataManager.h"
#include "core/FeatureScreens.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/scene/Scene.h"
#include "ui/FeatureRows.h"

namespace rpg {

namespace {

// The stars come from the growth screens' sheet.
constexpr PopupLayout kLayout{.sheets = {"ui/giftpopup.plist", "ui/normal_popup.plist"}};

// A panel's size and the point its centre stands on.
struct Frame {
    engine::Size size;
    engine::Point centre;
};
constexpr Frame kMainFrame{{982, 452}, {515, 305}};
constexpr engine::Size kLeftRow{433, 57};
constexpr float kLeftRowX = 248;
constexpr float kLeftRowTop = 492;
// Rows 57 high and 62 apart leave a gap of 5; the seven stand at y 492 down to 120.
constexpr float kLeftRowStep = 62;
constexpr int kLeftRows = 7;
constexpr Frame kRightFrames[] = {{{530, 57}, {735, 492}}, {{530, 317}, {735, 248}}};

struct TabLook {
    const char* normal;
    const char* over;
    engine::Point at;
};
// In tag order: entry i gets the tag kSilverTab + i, and the tag's number also names the Param
// column its rows are read from.
constexpr TabLook kTabs[] = {
    {"tab_silver_normal.png", "tab_silver_over.png", {475, 405}},
    {"tab_wuhun_normal.png", "tab_wuhun_over.png", {567, 405}},
    {"tab_exp_normal.png", "tab_exp_over.png", {659, 405}},
    {"tab_matter_normal.png", "tab_matter_over.png", {750, 405}},
};

constexpr engine::Point kTitleAt{473, 369};
constexpr float kCaptionSize = 30;
constexpr engine::Color3 kCaptionColour{139, 48, 47};
constexpr int kLeftCaption = 42053;
constexpr int kRightCaption = 42054;
constexpr engine::Point kLeftCaptionAt{185, 474};
constexpr engine::Point kRightCaptionAt{675, 474};

// The counters: each shows above its level, with its label and its shortcut.
struct CounterLook {
    const char* frames;  // "btn_<frames>_normal.png" and the like
    // The level must be higher than this, not equal: 14 shows the counter from level 15 on.
    int shownAbove;
    engine::Point label;
    engine::Point button;
    ScreenId opens;
};
constexpr CounterLook kCounters[] = {
    {"gjlj", 0, {39, 414}, {343, 408}, ScreenId::Gift},
    {"gjlj", 14, {39, 351}, {343, 348}, ScreenId::Rank},
    {"gjqw", 17, {39, 293}, {343, 285}, ScreenId::Home},
    {"gjqw", 24, {39, 230}, {343, 222}, ScreenId::Pavillion},
};
constexpr float kCounterSize = 26;

// Text ids of the counters.
constexpr int kDailyText = 42055;
constexpr int kRankText = 42056;
constexpr int kReadyText = 42057;
constexpr int kNoneText = 42090;
constexpr int kBoatText = 42078;
constexpr int kTimesText = 42050;
constexpr int kNoBoatText = 42089;
constexpr int kGirlText = 42081;
constexpr int kNoGirlText = 42087;

constexpr FeatureListPlace kRows{510, 335, 8};

// Without a player the level is 0, and init then hides all four counters, as even the first needs
// level 1.
int playerLevel() {
    const auto& user = dataManager().user;
    return user ? user->getLevel() : 0;
}

}  // namespace

engine::Ref<HelpScene> HelpScene::create() {
    return engine::makeNode<HelpScene>();
}

bool HelpScene::init() {
    if (!initPopup(kLayout)) return false;
    const DataManager& data = dataManager();
    const int level = playerLevel();

    auto main = makePanel("grid_frame.png", kMainFrame.size, kMainFrame.centre);
    if (!main) return false;
    addChild(std::move(main));
    for (int i = 0; i < kLeftRows; ++i) {
        if (auto row =
                makePanel("grid_frame.png", kLeftRow, {kLeftRowX, kLeftRowTop - kLeftRowStep * static_cast<float>(i)}))
            addChild(std::move(row));
    }
    for (const Frame& frame : kRightFrames)
        if (auto panel = makePanel("grid_frame.png", frame.size, frame.centre)) addChild(std::move(panel));

    for (std::size_t i = 0; i < std::size(kTabs); ++i) {
        const int tag = kSilverTab + static_cast<int>(i);
        // The pressed picture serves as the disabled one too, so a disabled tab looks pressed.
        auto item = makeButton(
            kTabs[i].normal, kTabs[i].over, kTabs[i].at, [this, tag](engine::Node*) { menuSelectCallback(tag); },
            kTabs[i].over);
        if (!item) return false;
        item->setTag(tag);
        tabs_[i] = item.get();
        tabGroup_.add(item.get());
        menu()->addChild(std::move(item));
    }
    if (auto title = makePicture("title_zhanli.png", kTitleAt)) addChild(std::move(title));
    if (auto left = makeLabel(data.text(kLeftCaption), kCaptionSize, kLeftCaptionAt, kCaptionColour))
        addChild(std::move(left));
    if (auto right = makeLabel(data.text(kRightCaption), kCaptionSize, kRightCaptionAt, kCaptionColour))
        addChild(std::move(right));

    for (std::size_t i = 0; i < std::size(kCounters); ++i) {
        const CounterLook& look = kCounters[i];
        // Decided once, from the level when the screen is built; label and shortcut get the same
        // answer.
        const bool shown = level > look.shownAbove;
        auto label = makeLabel("", kCounterSize, look.label, engine::kBlack);
        if (!label) return false;
        label->setVisible(shown);
        labels_[i] = label.get();
        addChild(std::move(label));

        const std::string frames = look.frames;
        const ScreenId opens = look.opens;
        auto button = makeButton(
            "btn_" + frames + "_normal.png", "btn_" + frames + "_over.png", look.button,
            [opens](engine::Node*) { replaceScreen(opens); }, "btn_" + frames + "_dis.png");
        if (!button) return false;
        button->setVisible(shown);
        // Kept before the move gives the button to its menu, as onHelper enables and disables it
        // later.
        buttons_[i] = button.get();
        auto own = engine::Menu::create(std::move(button));
        own->setPosition({0, 0});
        addChild(std::move(own));
    }

    auto rows = engine::Layer::create();
    rowsLayer_ = rows.get();
    addChild(std::move(rows));

    // Opens the first tab. This has to follow the making of rowsLayer_ and the filling of
    // tabGroup_, since the callback uses both.
    menuSelectCallback(kSilverTab);
    on("giftHelper", [this](JsonReader& answer) { onHelper(answer); });
    return true;
}

// Asks for the counters on every entry; until the first answer their labels are empty.
void HelpScene::onEnter() {
    PopupScreen::onEnter();
    send(Request::forPlayer("GiftService.giftHelper"));
}

void HelpScene::menuSelectCallback(int tab) {
    // The rows of the tab before must go first, or the new ones would be drawn over them.
    rowsLayer_->removeAllChildren();
    const int chosen = tab >= kSilverTab && tab <= kMatterTab ? tab : kMatterTab;
    // Tags start at kSilverTab while the group counts from 0, hence the subtraction.
    tabGroup_.select(static_cast<std::size_t>(chosen - kSilverTab));

    const DataManager& data = dataManager();
    const std::string column = "param_" + std::to_string(tab);
    std::vector<FeatureLine> lines;
    for (int row = features::kFirstRow; row <= kLastRow; ++row) {
        // Each Param row has one star column per tab, and a row shows under a tab only when its
        // number there is above zero.
        const double stars = data.getConfig(Table::Param, row).number(column);
        // The fraction is cut off, so 2.5 gives 2 stars. The line keeps its table row, because
        // rows left out make its place in the list differ from it.
        if (stars > 0) lines.push_back({row, static_cast<int>(stars)});
    }
    addFeatureLines(*rowsLayer_, lines, kRows, playerLevel(), data.tables, [this](int row) { menuEnterCallback(row); });
}

void HelpScene::menuEnterCallback(int row) {
    goToFeature(*this, row);
}

// Each of the four values may be absent, and its counter then keeps its text and button. A
// malformed one drops the whole answer before anything changes.
void HelpScene::onHelper(JsonReader& answer) {
    const std::optional<int> values[] = {answer.optionalInt("daily"), answer.optionalInt("rank"),
                                         answer.optionalInt("boat"), answer.optionalInt("girl")};
    if (!answer.ok()) return;

    const DataManager& data = dataManager();
    // Picks one of two text ids: a value above zero gives the first, zero or less the second.
    const auto said = [&](int value, int yes, int no) { return data.text(value > 0 ? yes : no); };
    for (std::size_t i = 0; i < std::size(values); ++i) {
        if (!values[i]) continue;
        const int value = *values[i];
        // With nothing to collect or use, the shortcut stays in place but cannot be pressed.
        buttons_[i]->setEnabled(value > 0);
        std::string line;
        switch (static_cast<Counter>(i)) {
            case kDaily: line = data.text(kDailyText) + said(value, kReadyText, kNoneText); break;
            case kRank: line = data.text(kRankText) + said(value, kReadyText, kNoneText); break;
            case kBoat:
                // The one counter that shows its number: 3 puts "3" between the two texts, while 0
                // gives a single text without a number.
                line = value > 0 ? data.text(kBoatText) + DataManager::toString(value) + data.text(kTimesText)
                                 : data.text(kNoBoatText);
                break;
            case kGirl: line = said(value, kGirlText, kNoGirlText); break;
        }
        labels_[i]->setString(line);
    }
    // Only the daily gifts' shortcut shows whatever the level.
    if (values[kDaily]) buttons_[kDaily]->setVisible(true);
}

}  // namespace rpg
