/*
 * Runs the chat strip: a per-frame hook takes what the connection has read, `updateChat` hands
 * each event to `react`, and the rows are then rebuilt from the connection's list. A slot local to
 * this file holds a reference to the strip, so it outlives the screens it is moved between. The
 * hook doesn't depend on a parent, so events are acted on while the strip stands in no screen.
 * `init` must succeed before anything else is called, since the other methods use the nodes and
 * the connection it sets up.
 */
#include "ui/MiniChatLayer.h"

#include <algorithm>
#include <utility>

#include "core/DataManager.h"
#include "core/Request.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Strings.h"
#include "engine/scene/Director.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/Sprite.h"
#include "ui/ChatReactions.h"
#include "ui/ChatScene.h"

namespace rpg {

namespace {

// The strip, in its own space.
constexpr std::string_view kBackground = "chat_all_bg.png";
constexpr engine::Point kChatButton{8, 12};

// A row: the sender and ": ", then the text, cut with "..." where the two pass the strip's width.
constexpr float kRowSize = 28;
constexpr float kRowX = 100;
constexpr float kRowY = 5;
constexpr float kRowStep = 25;
// Space between the name and the text. Widths and offsets here are measured from the row's own
// left edge, so the dots at 770 start 10 past the end of the longest text.
constexpr float kNameGap = 10;
constexpr float kRowWidth = 760;
constexpr float kEllipsisX = 770;
constexpr engine::Color3 kNameColor{66, 255, 0};
constexpr engine::Color3 kTextColor{255, 200, 0};

// The greeting that stands first in the list, drawn a little higher until the first redraw.
constexpr int kGreetingName = 40197;
constexpr int kGreetingText = 40238;
constexpr engine::Point kGreetingRow{100, 80};
// Width allowed for each byte of the greeting's name, used in place of a measured width.
constexpr float kGreetingLetter = 12;

// The notice banner: a scroll and its mirror image, the text centred over them.
constexpr std::string_view kBannerFrame = "jh_chat_bg.png";
constexpr engine::Point kBannerLeft{213, 440};
constexpr engine::Point kBannerRight{801, 440};
constexpr float kBannerTextSize = 30;
constexpr engine::Point kBannerText{512, 443};

// Being a local static, the slot is built on first use. Its reference is what keeps a strip
// without a parent alive.
engine::Ref<MiniChatLayer>& instanceSlot() {
    static engine::Ref<MiniChatLayer> strip;
    return strip;
}

/// A row of the strip: the sender, then the text, which is cut where the two pass the strip's width.
engine::Ref<engine::Node> rowOf(const std::string& name, const std::string& text, engine::Point at) {
    auto row = engine::Node::create();
    row->setPosition(at);
    auto nameLabel = makeLabel(name, kRowSize, {0, 0}, kNameColor);
    if (!nameLabel) return row;
    const float nameWidth = nameLabel->getContentSize().width;
    // The width is read before the label is moved into the row, because the reference is empty
    // afterwards.
    const float textX = nameWidth + kNameGap;
    auto textLabel = makeLabel(text, kRowSize, {textX, 0}, kTextColor);
    row->addChild(std::move(nameLabel));
    if (!textLabel) return row;
    // With a name 150 wide the text starts at 160 and may take 600; a wider text gets a box of 600
    // by one row height, and the dots follow.
    if (textX + textLabel->getContentSize().width > kRowWidth) {
        // A long name of another player leaves no room, but never a box of no width at all.
        textLabel->setDimensions({std::max(1.0f, kRowWidth - textX), kRowSize});
        textLabel->setHorizontalAlignment(engine::TextAlign::Left);
        if (auto dots = makeLabel("...", kRowSize, {kEllipsisX, 0}, kTextColor)) row->addChild(std::move(dots));
    }
    row->addChild(std::move(textLabel));
    return row;
}

/// The greeting as the strip first shows it, its text placed by the name's length in bytes.
engine::Ref<engine::Node> greetingRow(const Talk& greeting) {
    auto row = engine::Node::create();
    row->setPosition(kGreetingRow);
    if (auto name = makeLabel(greeting.name, kRowSize, {0, 0}, kNameColor)) row->addChild(std::move(name));
    // A name of 6 bytes puts the text at 12 * 6 - 5 = 67. The colon belongs to the text here,
    // while `drawRows` puts it with the name.
    const float textX = kGreetingLetter * static_cast<float>(greeting.name.size()) - 5;
    if (auto text = makeLabel(": " + greeting.content, kRowSize, {textX, 0}, kTextColor))
        row->addChild(std::move(text));
    return row;
}

}  // namespace

std::vector<Talk> stripLines(const std::vector<Talk>& chats, std::size_t count) {
    std::vector<Talk> lines;
    // Walks from the back because new lines are appended at the end of the list, and stops as soon
    // as `count` lines are found.
    for (auto talk = chats.rbegin(); talk != chats.rend() && lines.size() < count; ++talk)
        if (talk->channel == 1) lines.push_back(*talk);
    return lines;
}

std::optional<bool> guestEntersArea(std::string_view sceneId, const Huest& guest) {
    const int here = engine::toInt(sceneId);
    // The area left is tested first, so a move from 3 to 3 seen in area 3 gives false.
    if (here == engine::toInt(guest.fromScene)) return false;
    if (here == engine::toInt(guest.toScene)) return true;
    return std::nullopt;
}

engine::Ref<MiniChatLayer> MiniChatLayer::create() {
    return create(sessionOptions());
}

engine::Ref<MiniChatLayer> MiniChatLayer::create(ChatConnection::Options options) {
    return engine::makeNode<MiniChatLayer>(std::move(options));
}

ChatConnection::Options MiniChatLayer::sessionOptions() {
    // Read at the moment of the call, so the session needs its player id and server before
    // `create()` runs.
    const DataManager& session = dataManager();
    ChatConnection::Options options;
    options.host = session.chatHost;
    options.uid = session.uid();
    options.server = session.server;
    return options;
}

MiniChatLayer* MiniChatLayer::getInstance() {
    return instanceSlot().get();
}

void MiniChatLayer::setInstance(engine::Ref<MiniChatLayer> strip) {
    instanceSlot() = std::move(strip);
}

void MiniChatLayer::showIn(engine::Node& screen, int z) {
    MiniChatLayer* strip = getInstance();
    if (strip == nullptr) return;
    // Already in place: the strip isn't taken out and added again, and `z` is not applied.
    if (strip->getParent() == &screen) return;
    const auto keep = instanceSlot();
    // Passing false takes the strip out without cleanup, so a banner's running actions survive the
    // move.
    strip->removeFromParent(false);
    screen.addChild(keep, z);
}

void MiniChatLayer::hideFrom(engine::Node& screen) {
    MiniChatLayer* strip = getInstance();
    // The parent check keeps a screen from taking the strip away from another one that has shown
    // it since.
    if (strip != nullptr && strip->getParent() == &screen) strip->removeFromParent(false);
}

void MiniChatLayer::sendMsg(std::string_view line) {
    if (MiniChatLayer* strip = getInstance()) strip->connection().sendMsg(line);
}

MiniChatLayer::MiniChatLayer() = default;

MiniChatLayer::~MiniChatLayer() {
    // The hook captures `this`, so it must go before the strip does. Zero means that `init` never
    // got as far as registering it.
    if (frameHook_ != 0) engine::Director::instance().removeFrameHook(frameHook_);
}

bool MiniChatLayer::init(ChatConnection::Options options) {
    auto background = makePicture(std::string(kBackground), {0, 0});
    auto button = makeButton("btn_chat_normal.png", "btn_chat_over.png", kChatButton,
                             [this](engine::Node*) { menuChatCallback(); });
    if (!background || !button) return false;

    addChild(std::move(background));
    auto rows = engine::Node::create();
    // The plain pointers are taken before each move; the children own the nodes, and these stay
    // valid as long as the strip keeps them.
    rows_ = rows.get();
    addChild(std::move(rows));
    chatButton_ = button.get();
    addChild(engine::Menu::create(std::move(button)));
    auto banner = engine::Node::create();
    banner_ = banner.get();
    addChild(std::move(banner));

    const DataManager& session = dataManager();
    const Talk greeting{1, session.text(kGreetingName), session.text(kGreetingText)};
    rows_->addChild(greetingRow(greeting));

    connection_ = std::make_unique<ChatConnection>(std::move(options));
    // Appended before `start`, so the greeting is in the list ahead of anything the socket brings.
    connection_->appendTalk(greeting);
    connection_->start();
    // The socket thread never touches the scene: what it read waits until the main thread takes it here.
    frameHook_ = engine::Director::instance().addFrameHook([this] {
        const ChatUpdate update = connection_->take();
        if (!update.empty()) updateChat(update);
    });
    return true;
}

void MiniChatLayer::onEnter() {
    Layer::onEnter();
    drawRows();
}

void MiniChatLayer::updateChat(const ChatUpdate& update) {
    // Events are handled in the order they came, before anything is redrawn, so of two notices in
    // one update the later one is left on the banner.
    for (const ChatEvent& event : update.events) react(event);

    auto* running = engine::Director::instance().getRunningScene();
    // The tag picks out the chat screen and the cast then confirms the type, so another scene with
    // the same tag is passed over.
    if (running != nullptr && running->getTag() == ChatScene::kTag) {
        if (auto* chat = dynamic_cast<ChatScene*>(running)) chat->showTalk(connection_->chats());
    }
    drawRows();
}

void MiniChatLayer::react(const ChatEvent& event) {
    DataManager& session = dataManager();
    switch (event.kind) {
        case kNotice: showBanner(event.notice); break;
        case kTeamSelectionChanged:
        case kTeamSelectionChangedToo:
            session.call(Request::forPlayer("FubenService.getFubenSelectInfo", session.fubenId));
            break;
        case kTeamListChanged:
            session.call(Request::forPlayer("FubenService.getFubenList", session.fubenTeamId));
            break;
        case kTeamBattleFought: session.call(Request::forPlayer("FubenService.getFubenReport")); break;
        case kPlayerMoved:
            // The test asks whether there is an answer, not which one: false is a valid value and
            // means the player left. For a move that doesn't touch this area the town isn't
            // called.
            if (const auto entering = guestEntersArea(session.sceneId, event.guest))
                chatTown().changeNpc(event.guest.descriptor, *entering);
            break;
        case kRobNotice: {
            const auto* running = engine::Director::instance().getRunningScene();
            // Passed on only while the scene with this tag runs; at other times the notice is
            // dropped.
            if (running != nullptr && running->getTag() == RobTalk::kSceneTag) robTalk().showTalk(event.notice);
            break;
        }
        default: break;
    }
}

void MiniChatLayer::showBanner(const std::string& text) {
    // A new notice starts a banner of its own: the one before it stops, so that its end cannot take the new one
    // away early, and the fade is undone.
    banner_->stopAllActions();
    banner_->removeAllChildren();
    banner_->setOpacity(255);

    if (auto left = makePicture(std::string(kBannerFrame), kBannerLeft)) banner_->addChild(std::move(left));
    if (auto right = makePicture(std::string(kBannerFrame), kBannerRight)) {
        // The negative scale flips the picture about its anchor, which turns the second copy into
        // the mirror image.
        right->setScaleX(-1);
        banner_->addChild(std::move(right));
    }
    if (auto label = makeLabel(text, kBannerTextSize, kBannerText)) {
        // Centres the text on x = 512 whatever its length.
        label->setAnchorPoint({0.5f, 0});
        banner_->addChild(std::move(label));
    }
    // The steps run one after another: the banner stands for 4 s, fades for 0.3 s and is emptied
    // at 4.3 s.
    banner_->runAction(engine::Sequence::create(engine::Delay::create(kBannerSeconds),
                                                engine::FadeOut::create(kBannerFadeSeconds),
                                                engine::CallFunc::create([this] { finishCallback(); })));
}

void MiniChatLayer::finishCallback() {
    banner_->stopAllActions();
    banner_->removeAllChildren();
    // The fade ends at zero opacity, so the layer is made opaque again for its next use.
    banner_->setOpacity(255);
}

void MiniChatLayer::drawRows() {
    // Clears the greeting's special row too; as part of the list, the greeting comes back as an
    // ordinary row while it is among the newest lines.
    rows_->removeAllChildren();
    const auto lines = stripLines(connection_->chats(), kRows);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // The newest line is at the bottom, y = 5, with older ones above it at 30 and 55.
        const float y = kRowY + kRowStep * static_cast<float>(k);
        rows_->addChild(rowOf(lines[k].name + ": ", lines[k].content, {kRowX, y}));
    }
}

void MiniChatLayer::menuChatCallback() {
    auto chat = ChatScene::create();
    if (!chat) return;
    // The list is handed over before the push, so the screen already has its lines when it enters.
    chat->showTalk(connection_->chats());
    engine::Director::instance().pushScene(std::move(chat));
}

}  // namespace rpg
