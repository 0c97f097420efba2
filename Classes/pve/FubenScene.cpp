/*
 * Drives a lobby that moves between two faces, browsing a dungeon's open teams and sitting in one
 * team. A button sends a request, and the handlers registered in init check the whole answer
 * before they change anything, so a bad answer leaves the screen as it was. The dungeon id and
 * team id live in the shared DataManager session, where the requests, the chat lines and the
 * arrows read them back. The flag inTeam_ is raised when a create or join request goes out, not
 * when it is answered, and requestFailed lowers it again. It blocks the dungeon arrows and decides
 * what closing sends.
 */
#include "pve/FubenScene.h"

#include <optional>

#include "battle/FubenFightScene.h"
#include "core/DataManager.h"
#include "core/FubenReport.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Saturating.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"
#include "engine/scene/Director.h"
#include "pve/LobbyRules.h"
#include "ui/ChatLine.h"
#include "ui/DialogManager.h"
#include "ui/MiniChatLayer.h"

namespace rpg {

namespace {

/// The lobby also draws the hall's remove button and the frames that it shares with the hero screen.
constexpr PopupLayout kLayout{
    .sheets = {"ui/fb_popup.plist", "ui/pavi_popup.plist"},
    .infoBar = false,
};

// Text ids.
constexpr int kCostCaption = 40230;
constexpr int kRewardsCaption = 40231;
constexpr int kHowTo = 40232;
constexpr int kLeaderCaption = 40209;
constexpr int kTeamCaption = 40229;
constexpr int kCallCaption = 40288;
constexpr int kCallBefore = 40287;
constexpr int kCallAfter = 40289;
constexpr const char* kTooTired = "41008";

// In the order makeButton is given them in init: normal, pressed, disabled. The left arrows use
// the same pictures, mirrored.
constexpr const char* kArrow[] = {"btn_arrow_right_normal.png", "btn_arrow_right_over.png", "btn_arrow_right_dis.png"};

constexpr engine::Point kPrev{100, 405};
constexpr engine::Point kNext{400, 405};
constexpr engine::Point kPageLeft{599, 90};
constexpr engine::Point kPageRight{659, 90};
constexpr engine::Point kCreate{798, 87};
constexpr engine::Point kLeave{510, 87};
constexpr engine::Point kCall{390, 240};
constexpr engine::Point kCoolDownInCall{30, -20};

constexpr engine::Point kListFrame{740, 332};
constexpr engine::Size kListFrameSize{511, 320};
constexpr engine::Point kRewardSlots[] = {{60, 208}, {215, 208}};
constexpr engine::Point kCountAt{488, 489};
constexpr engine::Point kRewardsCaptionAt{48, 311};
constexpr engine::Point kHowToAt{48, 68};
constexpr engine::Size kHowToBox{390, 93};

/// The shown dungeon's picture, and its two rewards: the param column that names each, its icon and its name.
constexpr engine::Point kPicture{110, 350};
constexpr float kPictureScale = 0.8f;
struct RewardPlace {
    const char* column;
    engine::Point icon;
    engine::Point name;
};
// Each icon stands 5 right of and 5 above its frame in kRewardSlots, 65 against 60 and 213 against
// 208, so a move of one table needs the same move in the other.
constexpr RewardPlace kRewards[] = {{"param_11", {65, 213}, {65, 170}}, {"param_12", {220, 213}, {220, 170}}};

// A row of the team list, 80 apart from the top.
constexpr engine::Size kTeamRow{503, 77};
constexpr float kTeamRowGap = 80;
constexpr engine::Point kTeamRowTop{740, 446};
constexpr engine::Point kEnterTop{854, 415};
constexpr engine::Point kLeaderCaptionAt{10, 7};
constexpr engine::Point kTeamCaptionAt{10, 40};
constexpr engine::Point kTeamIdAt{100, 40};
constexpr engine::Point kLeaderNameAt{100, 7};
constexpr engine::Color3 kTeamIdColour{255, 240, 0};

// A seat of the player's team.
constexpr engine::Size kSeat{245, 145};
constexpr engine::Point kPortraitBack{10, 52};
constexpr engine::Point kPortrait{21, 57};
constexpr float kPortraitScale = 0.8f;
constexpr engine::Point kLevelAt{95, 104};
constexpr engine::Point kNameAt{95, 71};

// The key under which the tick is scheduled; check and endCoolDown stop it by the same key.
constexpr const char* kTick = "call cool-down";

/// A picture file under the resource root, by its lower-left corner; left out when it cannot be made.
void addFile(engine::Node& parent, const std::string& path, engine::Point at, float scale = 1) {
    auto picture = makeFilePicture(path, at);
    if (!picture) return;
    picture->setScale(scale);
    parent.addChild(std::move(picture));
}

/// The teams of an answer, read whole: each must be an object, its id and name strings when present.
std::vector<FubenScene::Team> readTeams(const JsonReader& teams) {
    std::vector<FubenScene::Team> read;
    for (std::size_t i = 0; i < teams.size(); ++i) {
        const JsonReader one = teams[i];
        if (!one.isObject()) {
            // The failure is recorded on the reader, which is how a caller that drops the returned
            // list still learns of it through the answer's ok().
            one.fail("an object");
            return {};
        }
        read.push_back({one.optionalText("name").value_or(""), one.optionalText("id").value_or("")});
    }
    return read;
}

/// A team's seats, read whole: an absent seat or a string is an empty one.
struct Seats {
    std::string teamId;
    std::vector<FubenScene::Member> members;
    bool playerLeads = false;
};

Seats readSeats(const JsonReader& list) {
    Seats seats;
    seats.teamId = list.requiredText("id");
    for (const char* key : {"seat1", "seat2", "seat3", "seat4"}) {
        const JsonReader seat = list.member(key);
        // Skipped seats close up: with seat1 and seat3 taken, the member of seat3 becomes
        // members[1] and is drawn in the second place.
        if (!seat.present() || seat.isText()) continue;
        FubenScene::Member member{seat.requiredText("id"), seat.requiredText("name"), seat.requiredText("level"),
                                  seat.requiredText("mid")};
        // Whoever holds seat1 leads. The ids are compared as 64-bit numbers, not as text, and with
        // seat1 empty playerLeads stays false.
        if (std::string_view(key) == "seat1")
            seats.playerLeads = engine::toInt64(member.id) == engine::toInt64(dataManager().uid());
        seats.members.push_back(std::move(member));
    }
    return seats;
}

}  // namespace

engine::Ref<FubenScene> FubenScene::create() {
    return engine::makeNode<FubenScene>();
}

bool FubenScene::init() {
    if (!initPopup(kLayout)) return false;
    const DataManager& data = dataManager();

    // Frames and pictures may be missing and the lobby still opens. The count label, the buttons
    // and the cool-down label may not, because later code uses their pointers without a check.
    if (auto frame = makePanel("grid_frame.png", kListFrameSize, kListFrame)) addChild(std::move(frame));
    for (const auto slot : kRewardSlots)
        if (auto picture = makePicture("bagitem_bg_select.png", slot)) addChild(std::move(picture));
    auto count = makeLabel("", 32, kCountAt, engine::kBlack);
    if (!count) return false;
    // The plain pointer is taken before the move, which empties the reference; from then on the
    // node tree owns the label.
    countLabel_ = count.get();
    addChild(std::move(count));
    addLabel(*this, data.text(kRewardsCaption), 32, kRewardsCaptionAt);
    if (auto howTo = engine::Label::create(data.text(kHowTo), kFont, 25, kHowToBox, engine::TextAlign::Left)) {
        howTo->setAnchorPoint({0, 0});
        howTo->setPosition(kHowToAt);
        howTo->setColor(engine::kBlack);
        addChild(std::move(howTo));
    }
    // Each of these layers is emptied as a whole on a redraw, by setMenu, updateTeams and
    // updateMembers, so nothing lasting can be put in them.
    for (engine::Node** layer : {&dungeonPanel_, &teamLayer_, &memberLayer_}) {
        auto node = engine::Layer::create();
        *layer = node.get();
        addChild(std::move(node));
    }

    // The callback is passed as a member pointer and called on this scene. A mirrored arrow is the
    // right-hand picture with its x scale at -1.
    const auto arrow = [&](engine::Point at, bool mirrored, auto onTap) {
        auto item = makeButton(
            kArrow[0], kArrow[1], at, [this, onTap](engine::Node*) { (this->*onTap)(); }, kArrow[2]);
        if (item && mirrored) item->setScaleX(-1);
        return item;
    };
    auto prev = arrow(kPrev, true, &FubenScene::menuUpCallback);
    auto next = arrow(kNext, false, &FubenScene::menuDnCallback);
    auto pageLeft = arrow(kPageLeft, true, &FubenScene::menuLeftCallback);
    auto pageRight = arrow(kPageRight, false, &FubenScene::menuRightCallback);
    auto create = makeButton("btn_fbcreate_normal.png", "btn_fbcreate_over.png", kCreate,
                             [this](engine::Node*) { menuCreateCallback(); });
    // Start takes the same place as create, so one has to be hidden while the other shows:
    // showBrowsing brings back create, and setList hides it and shows start to the leader.
    auto start = makeButton("btn_fbstart_normal.png", "btn_fbstart_over.png", kCreate,
                            [this](engine::Node*) { menuStartCallback(); });
    auto leave = makeButton("btn_exitroom_normal.png", "btn_exitroom_over.png", kLeave,
                            [this](engine::Node*) { menuBackCallback(); });
    auto call =
        makeButton("btn_chat_normal.png", "btn_chat_over.png", kCall, [this](engine::Node*) { menuHaoZhaoallback(); });
    if (!prev || !next || !pageLeft || !pageRight || !create || !start || !leave || !call) return false;

    // The label is a child of the call button, so its place is relative to the button and it hides
    // along with it.
    auto coolDown = makeLabel(data.text(kCallCaption), 30, kCoolDownInCall, engine::kBlack);
    if (!coolDown) return false;
    coolDown->setAnchorPoint({0.5f, 0.5f});
    coolDownLabel_ = coolDown.get();
    call->addChild(std::move(coolDown));

    prevItem_ = prev.get();
    nextItem_ = next.get();
    pageLeftItem_ = pageLeft.get();
    pageRightItem_ = pageRight.get();
    createItem_ = create.get();
    startItem_ = start.get();
    leaveItem_ = leave.get();
    callItem_ = call.get();
    // The braces copy the references and the elements of an initializer list are const, so the
    // buttons are added by copy, and the pointers stored above stay good because the menu holds
    // the nodes.
    for (auto& item : {prev, next, pageLeft, pageRight, create, start, leave, call}) menu()->addChild(item);
    // Nothing is shown yet that the arrows could lead from.
    for (auto* item : {prevItem_, nextItem_, pageLeftItem_, pageRightItem_}) item->setEnabled(false);
    startItem_->setVisible(false);
    leaveItem_->setVisible(false);
    callItem_->setVisible(false);

    // Both answers draw the same way; the flag marks the one that also sets maxMid_.
    on("getFubenInfo", [this](JsonReader& answer) { onDungeon(answer, true); });
    on("getFubenSelectInfo", [this](JsonReader& answer) { onDungeon(answer, false); });
    // Capturing type as a plain pointer is fine beyond the loop, since it points to a string
    // literal.
    for (const char* type : {"createFuben", "joinFuben", "getFubenList", "removeFubenNpc"})
        on(type, [this, type](JsonReader& answer) { onTeam(answer, type); });
    on("exitFuben", [this](JsonReader& answer) { onExitTeam(answer); });
    on("getFubenReport", [this](JsonReader& answer) { onReport(answer); });
    // The answer's content is not read here; it sets off the chat line, and the move to the fight
    // waits for getFubenReport.
    on("pkFuben", [](JsonReader&) { MiniChatLayer::sendMsg(ChatLine::startBattle(dataManager().fubenTeamId)); });

    coolDown_ = 0;
    inTeam_ = false;
    return true;
}

void FubenScene::onEnter() {
    PopupScreen::onEnter();
    send(Request::forPlayer("FubenService.getFubenInfo"));
    // Under the lobby's buttons, which stand low enough to meet the strip.
    MiniChatLayer::showIn(*this, kChromeZ - 1);
}

void FubenScene::willClose() {
    MiniChatLayer::hideFrom(*this);
    auto& session = dataManager();
    // Closing while in a team disbands it and leaves fubenId as it is; closing while browsing
    // writes the leaving line first, which needs the id, and then resets it to "0".
    if (inTeam_) {
        // The screen beneath writes the team's closing line when the answer reaches it.
        inTeam_ = false;
        send(Request::forPlayer("FubenService.deleteFuben", session.fubenTeamId));
    } else {
        MiniChatLayer::sendMsg(ChatLine::leaveLobby(session.fubenId));
        session.fubenId = "0";
    }
}

void FubenScene::requestFailed(const FailedRequest& failure) {
    const auto method = failure.method();
    if (method == "FubenService.createFuben" || method == "FubenService.joinFuben") {
        // The player is in no team after all: the arrows work again and closing sends no disband.
        inTeam_ = false;
        updateArrows();
    } else if (method == "FubenService.getFubenSelectInfo") {
        // The tapped arrow was switched off when the request went out. As fubenId changes only
        // with a good answer, it still names the shown dungeon, and working the arrows out from it
        // undoes the tap.
        updateArrows();
    }
}

// The buttons.

void FubenScene::menuUpCallback() {
    if (inTeam_) return;
    // Off until the answer, because fubenId does not move before then: at dungeon 5, two quick
    // taps would both ask for 4.
    prevItem_->setEnabled(false);
    send(Request::forPlayer("FubenService.getFubenSelectInfo", sat::sub(engine::toInt(dataManager().fubenId), 1)));
}

void FubenScene::menuDnCallback() {
    if (inTeam_) return;
    nextItem_->setEnabled(false);
    send(Request::forPlayer("FubenService.getFubenSelectInfo", sat::add(engine::toInt(dataManager().fubenId), 1)));
}

void FubenScene::menuLeftCallback() {
    // No range check is made here; updateTeams enables this arrow only when the current page has
    // one before it, and the right arrow only when one follows.
    --teamPage_;
    updateTeams();
}

void FubenScene::menuRightCallback() {
    ++teamPage_;
    updateTeams();
}

void FubenScene::menuCreateCallback() {
    const VUser* player = dataManager().user.get();
    // The cost is the last count that setCount stored, 0 until one has come. A session without a
    // player gets the same message as one without enough stamina.
    if (player == nullptr || !canAfford(player->getPhysical(), staminaCost_)) return dialogs().showWord(kTooTired);
    // Raised before the answer, so that an arrow tap in between cannot change the dungeon under
    // the new team.
    inTeam_ = true;
    nextItem_->setEnabled(false);
    prevItem_->setEnabled(false);
    send(Request::forPlayer("FubenService.createFuben", dataManager().fubenId));
}

void FubenScene::menuJoinCallback(int teamId) {
    const VUser* player = dataManager().user.get();
    if (player == nullptr || !canAfford(player->getPhysical(), staminaCost_)) return dialogs().showWord(kTooTired);
    // The arrows keep their look here, unlike in menuCreateCallback, but their callbacks return at
    // once while this is set.
    inTeam_ = true;
    send(Request::forPlayer("FubenService.joinFuben", teamId));
}

void FubenScene::menuBackCallback() {
    // The browsing face returns without waiting for the server, with the rows that updateTeams
    // drew last; onExitTeam replaces them if its answer carries teams.
    showBrowsing();
    inTeam_ = false;
    send(Request::forPlayer("FubenService.exitFuben", dataManager().fubenTeamId));
    endCoolDown();
}

void FubenScene::menuStartCallback() {
    send(Request::forPlayer("FubenService.pkFuben", dataManager().fubenTeamId));
}

void FubenScene::menuHaoZhaoallback() {
    // The label keeps its caption for the first second. The first tick takes 30 to 29 and shows
    // that, and the thirtieth reaches 0 and opens the button again.
    coolDown_ = kCallCoolDown;
    callItem_->setEnabled(false);
    schedule([this](float) { check(); }, 1.0f, kTick);
    const DataManager& data = dataManager();
    const std::string name = data.user ? data.user->getName() : std::string();
    MiniChatLayer::sendMsg(ChatLine::memberCall(name, data.text(kCallBefore),
                                                data.getConfig(Table::Param, data.fubenId).text("param_1"),
                                                data.text(kCallAfter)));
}

void FubenScene::menuRemoveCallback(int memberId) {
    send(Request::of("FubenService.removeFubenNpc", memberId, dataManager().fubenTeamId));
}

void FubenScene::check() {
    --coolDown_;
    coolDownLabel_->setString("CD: " + dataManager().toTime(coolDown_));
    callItem_->setEnabled(coolDown_ < 1);
    coolDownLabel_->setVisible(coolDown_ >= 0);
    // At 0 the caption replaces the "CD: " text set a few lines above, and the tick ends, so the
    // count does not run below 0.
    if (coolDown_ < 1) {
        unschedule(kTick);
        coolDownLabel_->setString(dataManager().text(kCallCaption));
    }
}

// Cuts the wait short when the player leaves a team: the tick must stop as well, or it would go on
// counting below 0 and write over the caption. The next team can be called for at once.
void FubenScene::endCoolDown() {
    unschedule(kTick);
    coolDown_ = 0;
    callItem_->setEnabled(true);
    coolDownLabel_->setVisible(true);
    coolDownLabel_->setString(dataManager().text(kCallCaption));
}

// The answers.

void FubenScene::onDungeon(JsonReader& answer, bool first) {
    const JsonReader teams = answer.requiredArray("teams");
    const std::string mid = answer.requiredText("mid");
    // The count may be absent, in which case the label and the stored cost keep their last values.
    const auto count = answer.optionalText("count");
    (void)readTeams(teams);
    if (!answer.ok()) return;

    // The upper bound for the next arrow comes from getFubenInfo alone: if that names dungeon 7,
    // maxMid_ stays 7 while the player pages back to 6 and 5.
    if (first)
        maxMid_ = engine::toInt(mid);
    else
        inTeam_ = false;
    setData(mid, teams);
    if (count) setCount(*count);
}

void FubenScene::onTeam(JsonReader& answer, const std::string& method) {
    const JsonReader list = answer.requiredObject("list");
    const Seats seats = readSeats(list);
    const bool removing = method == "removeFubenNpc";
    // Read ahead of the ok() test, so that a removal without its id is dropped before the seats
    // are redrawn.
    const std::string removed = removing ? answer.requiredText("id") : std::string();
    if (!answer.ok()) return;

    // Goes first because it stores fubenTeamId in the session, which the removal line below reads.
    // A getFubenList answer matches none of the tests that follow, so a refresh redraws the seats
    // without writing a line.
    setList(list);
    const auto& session = dataManager();
    if (method == "createFuben") MiniChatLayer::sendMsg(ChatLine::createTeam(seats.teamId, session.fubenId));
    if (method == "joinFuben") MiniChatLayer::sendMsg(ChatLine::joinTeam(seats.teamId, session.fubenId));
    if (removing) MiniChatLayer::sendMsg(ChatLine::removeMember(session.fubenId, session.fubenTeamId, removed));
}

void FubenScene::onExitTeam(JsonReader& answer) {
    const std::string team = answer.requiredText("id");
    const int exit = answer.requiredInt("exit");
    // The answer has two forms: with teams it must also name the dungeon and leads back to a full
    // redraw, without them it yields just the chat line.
    const bool hasTeams = answer.has("teams");
    const JsonReader teams = hasTeams ? answer.requiredArray("teams") : JsonReader();
    const std::string mid = hasTeams ? answer.requiredText("mid") : std::string();
    if (hasTeams) (void)readTeams(teams);
    if (!answer.ok()) return;

    // Sent before setData, whose setMenu overwrites fubenId, so the line carries the dungeon in
    // which the team was left.
    MiniChatLayer::sendMsg(ChatLine::leaveTeam(dataManager().fubenId, team, exit > 0));
    if (hasTeams) setData(mid, teams);
}

void FubenScene::onReport(JsonReader& answer) {
    if (!answer.member("left").isArray() || !answer.member("right").isArray()) return;
    // The next scene is made and filled completely before anything here is given up; a return at
    // any of these checks leaves the lobby and its chat strip in place.
    auto fight = FubenFightScene::create();
    if (!fight || !fight->setNpcs(answer.member("left"), answer.member("right"))) return;
    if (!answer.member("pk").isArray()) return;
    auto battle = buildFubenReport(answer, dataManager().user.get());
    if (!battle) return;
    fight->setData(std::move(battle->report));
    MiniChatLayer::hideFrom(*this);
    engine::Director::instance().replaceScene(std::move(fight));
}

// What the answers draw.

void FubenScene::setData(const std::string& mid, const JsonReader& teams) {
    showBrowsing();
    setMenu(mid);
    teams_ = readTeams(teams);
    // Back to the first page, as the old page number belongs to another list and may lie past the
    // end of this one.
    teamPage_ = 0;
    updateTeams();
}

// The counterpart of setList. It changes visibility only: the layers keep their content, and the
// paging arrows keep their enabled state.
void FubenScene::showBrowsing() {
    leaveItem_->setVisible(false);
    startItem_->setVisible(false);
    callItem_->setVisible(false);
    createItem_->setVisible(true);
    teamLayer_->setVisible(true);
    memberLayer_->setVisible(false);
    pageLeftItem_->setVisible(true);
    pageRightItem_->setVisible(true);
}

void FubenScene::setMenu(const std::string& mid) {
    auto& session = dataManager();
    // Must come before the assignment below, as it takes both the new dungeon and the one being
    // left.
    MiniChatLayer::sendMsg(ChatLine::browseRoom(mid, session.fubenId));
    session.fubenId = mid;
    inTeam_ = false;

    dungeonPanel_->removeAllChildren();
    addFile(*dungeonPanel_, "scene/f" + mid + ".png", kPicture, kPictureScale);
    const Row dungeon = session.getConfig(Table::Param, mid);
    for (const auto& reward : kRewards) {
        // A value of 0 or less means no reward in this place; the frame drawn in init then stays
        // empty. With 12 in param_11, row 12 of Table::Matter gives the first icon and name.
        if (dungeon.integer(reward.column) <= 0) continue;
        const Row item = session.getConfig(Table::Matter, dungeon.text(reward.column));
        addFile(*dungeonPanel_, "matter/" + item.text("icon_id") + ".png", reward.icon);
        addLabel(*dungeonPanel_, item.text("name"), 30, reward.name);
    }
    // Last, since it reads the fubenId stored above.
    updateArrows();
}

void FubenScene::updateArrows() {
    const int dungeon = engine::toInt(dataManager().fubenId);
    // Until getFubenInfo has been answered maxMid_ is 0, which keeps both arrows off whatever the
    // session's dungeon id says.
    const bool shown = maxMid_ > 0;
    prevItem_->setEnabled(shown && hasPreviousDungeon(dungeon));
    nextItem_->setEnabled(shown && hasNextDungeon(dungeon, maxMid_));
}

void FubenScene::setCount(const std::string& count) {
    countLabel_->setString(dataManager().text(kCostCaption) + count);
    // The label shows the text as it came, while the number is what create and join compare with
    // the player's stamina.
    staminaCost_ = engine::toInt(count);
}

void FubenScene::setList(const JsonReader& list) {
    Seats seats = readSeats(list);
    isLeader_ = seats.playerLeads;
    members_ = std::move(seats.members);
    // From here the exit, start, remove and disband requests take the team they act on.
    dataManager().fubenTeamId = seats.teamId;
    leaveItem_->setVisible(true);
    callItem_->setVisible(true);
    createItem_->setVisible(false);
    teamLayer_->setVisible(false);
    memberLayer_->setVisible(true);
    pageLeftItem_->setVisible(false);
    pageRightItem_->setVisible(false);
    // Needs members_ and isLeader_ already set: it draws from the one and shows the remove buttons
    // by the other.
    updateMembers();
    startItem_->setVisible(isLeader_);
}

void FubenScene::updateTeams() {
    teamLayer_->removeAllChildren();
    auto menu = engine::Menu::create();
    const DataManager& data = dataManager();
    // The namespace must be spelled out, because inside the class the plain name finds the member
    // function teamPage().
    const TeamPage page = rpg::teamPage(teamPage_, teams_.size());
    for (std::size_t i = 0; i < page.count; ++i) {
        const Team& team = teams_[page.first + i];
        // The third row, i = 2, lies 160 lower: its frame at 446 - 160 = 286 and its button at 415
        // - 160 = 255.
        const float down = kTeamRowGap * static_cast<float>(i);
        auto frame = makePanel("grid_frame.png", kTeamRow, {kTeamRowTop.x, kTeamRowTop.y - down});
        // The button keeps this number and not a reference to the team, since teams_ is replaced
        // by the next answer.
        const int id = engine::toInt(team.id);
        if (auto enter = makeButton("btn_enter_normal.png", "btn_enter_over.png", {kEnterTop.x, kEnterTop.y - down},
                                    [this, id](engine::Node*) { menuJoinCallback(id); })) {
            enter->setTag(id);
            menu->addChild(std::move(enter));
        }
        // The button is already in the menu by now, so a row whose frame could not be made can
        // still be joined.
        if (!frame) continue;
        addLabel(*frame, data.text(kLeaderCaption), 26, kLeaderCaptionAt);
        addLabel(*frame, data.text(kTeamCaption), 26, kTeamCaptionAt);
        addLabel(*frame, team.id, 35, kTeamIdAt, kTeamIdColour);
        addLabel(*frame, team.name, 26, kLeaderNameAt);
        teamLayer_->addChild(std::move(frame));
    }
    teamLayer_->addChild(std::move(menu));
    pageLeftItem_->setEnabled(page.hasPrevious);
    pageRightItem_->setEnabled(page.hasNext);
    pageLeftItem_->setVisible(true);
    pageRightItem_->setVisible(true);
}

void FubenScene::updateMembers() {
    memberLayer_->removeAllChildren();
    auto menu = engine::Menu::create();
    for (std::size_t i = 0; i < members_.size() && i < TeamPage::kRows; ++i) {
        const Member& member = members_[i];
        if (auto frame = makePanel("grid_frame.png", kSeat, seatFrame(i))) {
            if (auto back = makePicture("npc_itembg.png", kPortraitBack)) {
                back->setScale(kPortraitScale);
                frame->addChild(std::move(back));
            }
            addFile(*frame, "npc/icon/" + member.mid + ".png", kPortrait, kPortraitScale);
            addLabel(*frame, "Lv" + member.level, 26, kLevelAt);
            addLabel(*frame, member.name, 26, kNameAt);
            memberLayer_->addChild(std::move(frame));
        }
        const int id = engine::toInt(member.id);
        if (auto remove = makeButton("btn_remove_normal.png", "btn_remove_over.png", seatRemoveButton(i),
                                     [this, id](engine::Node*) { menuRemoveCallback(id); })) {
            remove->setTag(id);
            // When the player leads, seat1 is taken by the player and is therefore index 0, so the
            // leader gets no button to remove himself. Other members see none at all.
            remove->setVisible(i > 0 && isLeader_);
            menu->addChild(std::move(remove));
        }
    }
    memberLayer_->addChild(std::move(menu));
}

}  // namespace rpg
