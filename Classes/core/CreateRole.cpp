/*
 * Runs the screen on which the player picks a portrait, takes a drawn name or types one, and sends
 * the choice. Picking goes through `menuNpcCallback`, which slides the row by way of `ChooseItem`
 * and draws a new name only when the sex changes. `choose_` holds the chosen number, counted from
 * 1, and `sex_` is true for a female character. The enter button locks itself and shows a spinner
 * until `returnState` undoes both.
 */
#include "core/CreateRole.h"

#include "core/DataManager.h"
#include "core/Messages.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Files.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/Menu.h"

namespace rpg {

namespace {

constexpr const char* kSheets[] = {"ui/createa.plist", "ui/createb.plist"};
constexpr std::string_view kNameFile = "config/name.txt";

// The layout with the first portrait chosen: it stands at the left and the others after the gap.
// These places are written out, not computed, so a change to the step or the gap in
// `portraitPlace` has to be carried over here.
constexpr engine::Point kFirstPlaces[CreateRole::kCharacters] = {
    {0, 156}, {432, 156}, {550, 156}, {669, 156}, {787, 156}, {906, 156},
};
// Portraits stand packed in steps of 118 up to the chosen one and 196 further right after it.
constexpr float kPortraitStep = 118;
constexpr float kPortraitGap = 196;
constexpr float kPortraitY = 156;
constexpr float kSlideSeconds = 0.2f;
constexpr engine::Point kFirstShadow{43, 80};
constexpr float kShadowOffset = 3;
constexpr float kShadowY = 80;

// A touch that ends between these heights, across the whole screen, opens the keyboard for the name.
constexpr float kNameBandBottom = 34;
constexpr float kNameBandTop = 97;

constexpr engine::Point kScreenCentre{512, 288};
constexpr float kSpinnerTurnSeconds = 0.3f;

// Characters count from 1, so 2 and 4 are female while 1 and 3 are not.
bool femaleCharacter(int character) {
    return character % 2 == 0;
}

}  // namespace

engine::Ref<CreateRole> CreateRole::create() {
    return engine::makeNode<CreateRole>();
}

bool CreateRole::init() {
    auto& session = dataManager();
    for (const char* sheet : kSheets)
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(session.findResPath(sheet));
    // Read from the root itself: a missing name file leaves the lists empty rather than reading some fallback.
    if (const auto text = engine::readFile(session.resRoot + std::string(kNameFile))) names_ = RoleNames::parse(*text);

    auto background = engine::Sprite::createWithFile(session.findResPath("ui/CR_bg.png"));
    shadow_ = makePicture("CR_npc_shadow.png", kFirstShadow);
    auto mask = makePicture("CR_dn_mask.png", {0, 0});
    auto nameBackground = makePicture("CR_name_input_bg.jpg", {194, 43});
    if (!background || !shadow_ || !mask || !nameBackground) return false;
    background->setAnchorPoint({0, 0});

    auto menu = engine::Menu::create();
    for (int n = 1; n <= kCharacters; ++n) {
        const std::string look = engine::concat("CR_npc_", n, ".png");
        // The normal and the pressed look share one frame, and the `CR_npc_s_` frame is the
        // disabled look. The chosen portrait is the disabled one, which both marks it and keeps it
        // from being picked again.
        auto item = engine::MenuItemSprite::create(
            engine::Sprite::createWithFrameName(look), engine::Sprite::createWithFrameName(look),
            engine::Sprite::createWithFrameName(engine::concat("CR_npc_s_", n, ".png")),
            [this, n](engine::Node*) { menuNpcCallback(n); });
        if (!item || !item->getNormalImage() || !item->getDisabledImage()) return false;
        item->setPosition(kFirstPlaces[n - 1]);
        // The menu gets the item before the move below gives this reference away to `portraits_`.
        menu->addChild(item);
        portraits_[static_cast<std::size_t>(n - 1)] = std::move(item);
    }

    enterButton_ = makePushButton("CR_btn_enter_normal.png", "CR_btn_enter_over.png", {142, 142}, {835, 77},
                                  [this](engine::Node*) { menuEnterCallback(); });
    auto changeButton = makePushButton("CR_btn_change_normal.png", "CR_btn_change_over.png", {102, 102}, {572, 75},
                                       [this](engine::Node*) { menuChangeCallback(); });
    auto nameButton = makePushButton("CR_name_normal.png", "CR_name_over.png", {98, 63}, {166, 75},
                                     [this](engine::Node*) { menuNameCallback(); });
    nameField_ = engine::TextField::create(names_.draw(false, engine::Random::shared()), kFont, 65);
    // Nothing has been added to the screen before this last check, so a failed `init` leaves no
    // children behind.
    if (!enterButton_ || !changeButton || !nameButton || !nameField_) return false;
    nameField_->setAnchorPoint({0, 0});
    nameField_->setPosition(220, 34);
    nameField_->setColor(engine::kBlack);

    addChild(background, 0);
    addChild(shadow_, 1);
    addChild(menu, 2);
    addChild(mask, 3);
    addChild(nameBackground, 4);
    addChild(enterButton_, 5);
    addChild(changeButton, 5);
    addChild(nameButton, 5);
    addChild(nameField_, 6);

    // The starting choice is set directly and not through `ChooseItem`, because the portraits
    // already stand in the layout for the first one and need no slide.
    portraits_[0]->setEnabled(false);
    choose_ = 1;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    changeName();
    return true;
}

// Takes a number counted from 1. A number out of range, 0 and below included, gives the last
// portrait, so the index stays inside the array.
engine::MenuItem* CreateRole::getItem(int n) const {
    const int index = n >= 1 && n <= kCharacters - 1 ? n - 1 : kCharacters - 1;
    return portraits_[static_cast<std::size_t>(index)].get();
}

// Replaces whatever the field holds, a typed name included.
void CreateRole::changeName() {
    nameField_->setString(names_.draw(sex_, engine::Random::shared()));
}

void CreateRole::menuNpcCallback(int n) {
    ChooseItem(n);
    // Going from 3 to 5 keeps the name, since both are odd; going from 3 to 4 draws a new one.
    // `sex_` has to change first because `changeName` draws by it.
    if (femaleCharacter(n) != sex_) {
        sex_ = femaleCharacter(n);
        changeName();
    }
}

// `beforeGap` is true for the chosen portrait and those left of it. Portrait 3 stands at 2 * 118 =
// 236 when packed, and at 3 * 118 + 196 = 550 after the gap.
engine::Point CreateRole::portraitPlace(int n, bool beforeGap) {
    const float x =
        beforeGap ? static_cast<float>(n - 1) * kPortraitStep : static_cast<float>(n) * kPortraitStep + kPortraitGap;
    return {x, kPortraitY};
}

void CreateRole::ChooseItem(int n) {
    const int previous = choose_;
    // The old portrait is enabled before the new one is disabled, so choosing the same number
    // again still leaves it disabled.
    getItem(previous)->setEnabled(true);
    getItem(n)->setEnabled(false);
    shadow_->setPosition(static_cast<float>(n - 1) * kPortraitStep + kShadowOffset, kShadowY);

    const int low = std::min(n, previous);
    const int high = std::max(n, previous);
    for (int i = low; i <= high; ++i) {
        // Only portraits from the old choice to the new one change sides of the gap. From 2 to 4,
        // portraits 2, 3 and 4 all end up packed, at 118, 236 and 354. From 4 to 2, only portrait
        // 2, the lowest, is packed, while 3 and 4 move to 550 and 668.
        getItem(i)->runAction(engine::MoveTo::create(kSlideSeconds, portraitPlace(i, n > previous || i == low)));
    }
    choose_ = n;
}

void CreateRole::menuNameCallback() {
    nameField_->attachWithIME();
}

void CreateRole::touchesEnded(const std::vector<engine::Touch>& touches) {
    if (touches.empty()) return;
    const float y = touches.front().location.y;
    // Only the first touch counts, and a touch exactly on either limit does nothing.
    if (y > kNameBandBottom && y < kNameBandTop) nameField_->attachWithIME();
}

void CreateRole::keyBackClicked() {
    // Only the role screen in view offers to quit: the opening beneath may be showing the server's closed notice,
    // whose own button is the way out.
    if (isVisible()) messages().showQuit();
}

void CreateRole::sendCreate() {
    dataManager().call(
        Request::forPlayer("LoginService.createUser", kCharacterBase + choose_, nameField_->getString()));
}

void CreateRole::menuEnterCallback() {
    // Locked before anything is sent, so a second press cannot send the request again while the
    // first is pending.
    enterButton_->setEnabled(false);
    // An action that has been set replaces the request altogether; `sendCreate` runs only without
    // one.
    if (enterAction_) {
        enterAction_();
    } else {
        sendCreate();
    }

    if (spinner_) return;
    spinner_ = engine::Sprite::createWithFile(dataManager().findResPath("ui/loading.png"));
    // A missing picture costs only the spinner, since the action or the request has already been
    // started.
    if (!spinner_) return;
    spinner_->setAnchorPoint({0.5f, 0.5f});
    spinner_->setPosition(kScreenCentre);
    spinner_->setScale(2);
    spinner_->runAction(engine::RepeatForever::create(engine::RotateBy::create(kSpinnerTurnSeconds, 360)));
    addChild(spinner_, 100);
}

void CreateRole::returnState() {
    // This comes before the spinner check, so the button is freed even when no spinner could be
    // made.
    enterButton_->setEnabled(true);
    if (!spinner_) return;
    spinner_->stopAllActions();
    spinner_->removeFromParent();
    // `menuEnterCallback` makes a spinner only while this is empty, so without the reset the next
    // press would show none.
    spinner_.reset();
}

}  // namespace rpg
