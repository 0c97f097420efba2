/*
 * Draws a tournament bracket of five groups with eight places each and lets the player open its
 * matches. The bracket is requested when the screen is entered; the answer is read in full before
 * anything is stored, and then everything drawn is rebuilt under one node, bracket_. Each group
 * has its own layer there, of which the tabs show one at a time. A look button carries its group
 * and match packed in a tag, which is unpacked into a request whose answer goes to startDuel.
 */
#include "pvp/HuashanScene.h"

#include "battle/DuelStarter.h"
#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Widgets.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/Sprite.h"
#include "pvp/BoardParts.h"

namespace rpg {

namespace {

// The bracket's frames are the arena's; it loads them too, so that it can stand on its own.
constexpr PopupLayout kLayout{.sheets = {"ui/branch_popup.plist"}};

constexpr engine::Size kFrameSize{985, 380};
constexpr engine::Point kFrameCorner{20, 85};

struct Tab {
    const char* normal;
    const char* over;
};
// Sized by pvp::kGroups, so a row too many does not compile, while a missing row would leave null
// picture names.
constexpr Tab kTabs[pvp::kGroups] = {
    {"btn_tabql_normal.png", "btn_tabql_over.png"}, {"btn_tabbh_normal.png", "btn_tabbh_over.png"},
    {"btn_tabzq_normal.png", "btn_tabzq_over.png"}, {"btn_tabxw_normal.png", "btn_tabxw_over.png"},
    {"btn_tabjs_normal.png", "btn_tabjs_over.png"},
};
constexpr float kTabStep = 140;
constexpr engine::Point kFirstTab{30, 460};

// A vertical bar is 5 longer than the 100 between two rows so that the corner closes: from 115 a
// length of 105 reaches 220, the far edge of the 5 thick bar at 215.
struct Bar {
    const char* frame;
    engine::Size size;
    engine::Point corner;
};
/// The draw of the bracket, the same for every group.
constexpr Bar kDraw[] = {
    {"black.jpg", {70, 5}, {280, 115}},  {"black.jpg", {70, 5}, {280, 215}},  {"black.jpg", {70, 5}, {280, 315}},
    {"black.jpg", {70, 5}, {280, 415}},  {"black.jpg", {70, 5}, {675, 115}},  {"black.jpg", {70, 5}, {675, 215}},
    {"black.jpg", {70, 5}, {675, 315}},  {"black.jpg", {70, 5}, {675, 415}},  {"black.jpg", {5, 105}, {350, 115}},
    {"black.jpg", {5, 105}, {350, 315}}, {"black.jpg", {5, 105}, {670, 115}}, {"black.jpg", {5, 105}, {670, 315}},
    {"black.jpg", {220, 5}, {410, 165}}, {"black.jpg", {220, 5}, {410, 365}}, {"black.jpg", {5, 160}, {505, 190}},
};
constexpr engine::Size kPlateSize{250, 40};

/// The look buttons of a group: four first matches, two semi-finals, the final.
constexpr engine::Point kLooks[] = {{300, 140}, {300, 340}, {600, 140}, {600, 340}, {450, 140}, {450, 340}, {450, 240}};
/// The final of the fifth group opens its three finals instead of asking for one.
constexpr int kFinalsTag = 50;
// Tag by which menuLookCall finds the finals menu again among the children of the last group's
// layer; no pointer to it is kept.
constexpr int kFinalsMenuTag = 1000;
struct Final {
    const char* normal;
    const char* over;
    int tag;
    engine::Point at;
};
// The tags stay below kFinalsTag, so a press goes out as an ordinary match request: 46 becomes
// group 5, match 7, and 48 becomes group 5, match 9.
constexpr Final kFinals[] = {
    {"btn_first_normal.png", "btn_first_over.png", 46, {580, 290}},
    {"btn_second_normal.png", "btn_second_over.png", 47, {580, 240}},
    {"btn_third_normal.png", "btn_third_over.png", 48, {580, 190}},
};

constexpr float kIconBackWidth = 40;
constexpr float kIconScale = 1.2f;
constexpr engine::Point kInBack{10, 10};
constexpr engine::Point kSharpInBack{10, 0};
constexpr engine::Point kLeaderAt{400, 240};
// Measured in the icon back's own coordinates, so the offset shrinks or grows with the back's
// scale.
constexpr engine::Point kLeaderNameInBack{10, -30};

// This and kRules are ids looked up through data.text, not numbers to be shown.
constexpr int kChampion = 42065;
constexpr engine::Point kChampionAt{740, 470};
constexpr engine::Color3 kChampionColour{71, 89, 137};
constexpr int kRules = 40320;
constexpr engine::Point kRulesAt{400, 410};
constexpr float kRulesWidth = 270;

/// The icon back with a portrait and its frame, or null for a place nobody holds yet, or when the portrait or the
/// frame cannot be made.
engine::Ref<engine::Sprite> iconBack(const std::string& iconId, engine::Point at) {
    // An empty id is the mark of an unfilled place; callers rely on the null to draw nothing
    // there.
    if (iconId.empty()) return nullptr;
    auto back = makePicture("npc_itembg.png", at);
    if (!back || back->getContentSize().width <= 0) return nullptr;
    // The width test above keeps this from dividing by zero. The scale also applies to the
    // children: on a back 80 wide it is 0.5, so the portrait's own 1.2 comes out as 0.6.
    back->setScale(kIconBackWidth / back->getContentSize().width);
    auto icon = engine::Sprite::createWithFile(dataManager().findResPath("npc/icon/" + iconId + ".png"));
    auto sharp = makePicture("lightsharp.png", kSharpInBack);
    if (!icon || !sharp) return nullptr;
    icon->setAnchorPoint({0, 0});
    icon->setScale(kIconScale);
    icon->setPosition(kInBack);
    back->addChild(std::move(icon));
    back->addChild(std::move(sharp));
    return back;
}

}  // namespace

engine::Ref<HuashanScene> HuashanScene::create() {
    return engine::makeNode<HuashanScene>();
}

bool HuashanScene::init() {
    if (!initPopup(kLayout)) return false;
    pvp::addStretched(*this, "grid_frame.png", kFrameSize, kFrameCorner);
    // Answers are matched by the bare method name, while requestFailed compares the full name with
    // its service prefix. Both handlers are in place before onEnter sends the first request.
    on("getHuashanGroup", [this](JsonReader& answer) { onGroups(answer); });
    on("getHuashanInfo", [this](JsonReader& answer) { onMatch(answer); });
    return true;
}

void HuashanScene::onEnter() {
    PopupScreen::onEnter();
    // Entering again does not ask twice; only a failed bracket request clears the flag.
    if (requested_) return;
    requested_ = true;
    send(Request::forPlayer("HuashanljService.getHuashanGroup"));
}

void HuashanScene::onGroups(JsonReader& answer) {
    // Filled apart from npcs_, so that an answer that turns out bad halfway leaves the bracket on
    // show untouched.
    std::array<Group, pvp::kGroups> read{};
    const DataManager& data = dataManager();
    if (const auto groups = answer.optionalArray("group")) {
        // Reporting a failure does not leave the function, so the loop below still has to check
        // the real size itself.
        if (groups->size() < pvp::kGroups) groups->fail("fewer than five groups");
        for (std::size_t g = 0; g < pvp::kGroups && g < groups->size(); ++g) {
            const JsonReader group = (*groups)[g];
            if (!group.isArray()) group.fail("not an array");
            // A group has eight places; members beyond them are passed over.
            for (std::size_t j = 0; j < pvp::kPlaces && j < group.size(); ++j) {
                const JsonReader member = group[j];
                npc& place = read[g][j];
                place.uid = member.requiredText("uid");
                place.name = member.requiredText("name");
                place.level = member.requiredText("level");
                const std::string mid = member.requiredText("mid");
                place.win = static_cast<unsigned>(member.requiredInt("win"));
                place.iconId = data.getConfig(Table::Npc, mid).text("iconId");
            }
        }
    }
    // These stay unset when the answer has no last champion, and the name already held is then
    // kept.
    std::optional<std::string> championUid, championName;
    if (const auto champion = answer.optionalObject("lastchampion")) {
        championUid = champion->requiredText("uid");
        championName = champion->requiredText("name");
    }
    if (!answer.ok()) return;

    // Without this test an answer lacking the groups would replace the stored bracket with empty
    // places.
    if (answer.has("group")) npcs_ = std::move(read);
    if (championUid) championUid_ = *championUid;
    if (championName) championName_ = *championName;
    setNpcData();
}

// A failed match request leaves the flag alone, since the bracket itself has already arrived.
void HuashanScene::requestFailed(const FailedRequest& failure) {
    // The bracket is asked for again when the screen next shows.
    if (failure.method() == "HuashanljService.getHuashanGroup") requested_ = false;
}

void HuashanScene::onMatch(JsonReader& answer) {
    startDuel(answer, duels::kHuashan);
}

void HuashanScene::setNpcData() {
    const DataManager& data = dataManager();
    // Removing the old node takes its tabs and group layers with it, so tabs_ and groupLayers_
    // must both be refilled below before anything uses them. The raw pointer is taken before the
    // new node is moved into the tree, which then owns it.
    if (bracket_ != nullptr) bracket_->removeFromParent();
    auto bracket = engine::Node::create();
    bracket_ = bracket.get();
    addChild(std::move(bracket));

    auto tabMenu = engine::Menu::create();
    for (int i = 0; i < pvp::kGroups; ++i) {
        const Tab& tab = kTabs[i];
        auto item = makeButton(
            tab.normal, tab.over, {kFirstTab.x + kTabStep * static_cast<float>(i), kFirstTab.y},
            [this, i](engine::Node*) { menuGroupCallback(i); }, tab.over);
        // Stored even when null, so that the slot does not keep pointing at a button of the
        // removed bracket.
        tabs_[static_cast<std::size_t>(i)] = item.get();
        if (!item) continue;
        item->setTag(i);
        tabMenu->addChild(std::move(item));
    }
    bracket_->addChild(std::move(tabMenu));

    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 2; ++c) {
            auto plate = makePanel("jh_chat_bg.png", kPlateSize, {});
            if (!plate) continue;
            plate->setAnchorPoint({c == 0 ? 1.0f : 0.0f, 0});
            // The left plates are mirrored about their right-hand anchor, so one anchored at x 30
            // extends to 280, where the left bars of the draw begin. The right plates start at
            // 745, where the right bars end (675 + 70).
            if (c == 0) plate->setScaleX(-1);
            plate->setPosition({715.0f * static_cast<float>(c) + 30, 100.0f * static_cast<float>(r + 1)});
            bracket_->addChild(std::move(plate));
        }
    }
    for (const Bar& line : kDraw) pvp::addStretched(*bracket_, line.frame, line.size, line.corner);

    // The layers must exist before drawGroup, which dereferences them unchecked. They are added
    // after the black bars so that a group's white ones lie on top.
    for (auto& layer : groupLayers_) {
        auto made = engine::Node::create();
        made->setVisible(false);
        layer = made.get();
        bracket_->addChild(std::move(made));
    }
    if (auto champion = makeLabel(data.text(kChampion) + ": " + championName_, 32, kChampionAt, kChampionColour))
        bracket_->addChild(std::move(champion));
    if (auto rules = engine::Label::create(data.text(kRules), kFont, 20, {kRulesWidth, 0})) {
        rules->setAnchorPoint({0, 0});
        rules->setPosition(kRulesAt);
        rules->setColor(engine::kBlack);
        bracket_->addChild(std::move(rules));
    }
    for (int g = 0; g < pvp::kGroups; ++g) drawGroup(g);
    // Every rebuild goes back to the first group, whichever tab was open before.
    menuGroupCallback(0);
}

void HuashanScene::drawGroup(int g) {
    engine::Node& layer = *groupLayers_[static_cast<std::size_t>(g)];
    auto looks = engine::Menu::create();
    for (int m = 0; m < 7; ++m) {
        // Only the last group's seventh button becomes the finals switch; its plain tag, 46, is
        // used by the first of the three finals instead.
        const bool finals = m == 6 && g == pvp::kGroups - 1;
        const int tag = finals ? kFinalsTag : 10 * g + m;
        auto item = makeButton("btn_look_normal.png", "btn_look_over.png", kLooks[m],
                               [this, tag](engine::Node*) { menuLookCall(tag); });
        if (!item) continue;
        item->setTag(tag);
        looks->addChild(std::move(item));
    }
    layer.addChild(std::move(looks));

    const Group& group = npcs_[static_cast<std::size_t>(g)];
    for (int j = 0; j < pvp::kPlaces; ++j) {
        const npc& place = group[static_cast<std::size_t>(j)];
        if (auto name = makeLabel(place.name, 32, pvp::placePoint(j, {130, 0}, {150, 0})))
            layer.addChild(std::move(name));
        if (auto level = makeLabel("Lv" + place.level, 35, pvp::placePoint(j, {40, 0}, {60, 0})))
            layer.addChild(std::move(level));
        auto back = iconBack(place.iconId, pvp::placePoint(j, {-10, 0}, {270, 0}));
        if (!back) break;  // the rest of the group's places stay empty
        layer.addChild(std::move(back));
        // The winner's path covers the shared black draw in white, as far as the place's wins
        // carry it.
        for (const pvp::PathBar& won : pvp::winPath(g, j, place.win))
            pvp::addStretched(layer, "white.jpg", won.size, won.corner);
    }

    // The wins keep the order of the places, because groupLeader's result is used as an index into
    // the group. In a group with no members the leader's icon id is empty, so no leader is drawn.
    std::vector<unsigned> wins;
    for (const npc& place : group) wins.push_back(place.win);
    const npc& leader = group[static_cast<std::size_t>(pvp::groupLeader(wins))];
    if (auto back = iconBack(leader.iconId, kLeaderAt)) {
        if (auto name = makeLabel(leader.name, 32, kLeaderNameInBack, engine::kBlack)) back->addChild(std::move(name));
        layer.addChild(std::move(back));
    }

    if (g == pvp::kGroups - 1) {
        auto finals = engine::Menu::create();
        for (const Final& final : kFinals) {
            auto item = makeButton(final.normal, final.over, final.at,
                                   [this, tag = final.tag](engine::Node*) { menuLookCall(tag); });
            if (!item) continue;
            item->setTag(final.tag);
            finals->addChild(std::move(item));
        }
        // Starts hidden; the button tagged kFinalsTag shows it and hides it again.
        finals->setTag(kFinalsMenuTag);
        finals->setVisible(false);
        layer.addChild(std::move(finals));
    }
}

// The open group's tab is disabled and the others enabled. Tabs may be null when their button
// could not be made.
void HuashanScene::menuGroupCallback(int group) {
    for (int i = 0; i < pvp::kGroups; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (tabs_[index] != nullptr) tabs_[index]->setEnabled(i != group);
        if (groupLayers_[index] != nullptr) groupLayers_[index]->setVisible(i == group);
    }
}

void HuashanScene::menuLookCall(int tag) {
    if (tag < kFinalsTag) {
        // Undoes the packing of drawGroup and counts from one: tag 23, the fourth match of the
        // third group, is sent as 3 and 4.
        send(Request::forPlayer("HuashanljService.getHuashanInfo", tag / 10 + 1, tag % 10 + 1));
        return;
    }
    if (tag == kFinalsTag && groupLayers_.back() != nullptr) {
        if (engine::Node* finals = groupLayers_.back()->getChildByTag(kFinalsMenuTag))
            finals->setVisible(!finals->isVisible());
    }
}

}  // namespace rpg
