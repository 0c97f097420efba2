/*
 * Builds the screen's fixed nodes once in init, then redraws the changing parts as data and
 * touches arrive. A new list or a page turn goes through updateItems, which redraws the rows and
 * chooses the page's first master; a touch on a row goes straight to setTarget, which the answers
 * to add and learn requests also use to refresh the chosen master. Add presses leave through the
 * callback given at creation, and their results come back separately through add. The chosen
 * master is held as an index, with the list's size or more meaning none.
 */
#include "growth/MasterLayer.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/Saturating.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/Sprite.h"
#include "growth/GrowthWidgets.h"
#include "ui/DialogManager.h"
#include "ui/DialogViewLayer.h"
#include "ui/GuideManager.h"

namespace rpg {

namespace {

struct Frame {
    engine::Size size;
    engine::Point centre;
};
// Sizes are spread around the centre: the last frame, 320 x 344 at (390, 255), covers x 230 to 550
// and y 83 to 427, so it ends just left of the open book at x 551.
constexpr Frame kFrames[] = {
    {{212, 440}, {130, 304}},  // the list
    {{320, 100}, {390, 474}},  // the name
    {{320, 344}, {390, 255}},  // the relation and the tabs' panels
};

constexpr engine::Point kOpenBookAt{551, 89};
constexpr engine::Point kLeftArrowAt{104, 92};
constexpr engine::Point kRightArrowAt{154, 92};
constexpr engine::Point kSilverTabAt{233, 366};
constexpr engine::Point kGoldTabAt{390, 366};
constexpr engine::Point kFirstBookAt{550, 88};
constexpr engine::Point kSecondBookAt{860, 88};
constexpr engine::Point kOneKeyAt{370, 100};
constexpr engine::Point kAddAt{370, 215};
// In the order of the captions array in buildPanel: the tab's caption, its price, then the one-key
// caption.
constexpr engine::Point kCaptionsAt[] = {{250, 310}, {250, 285}, {250, 170}};
constexpr float kCaptionSize = 25;
constexpr engine::Point kFirstPageAt{551, 89};
// Page two starts 143 points to the right of page one, which shares the open book's corner.
constexpr engine::Point kSecondPageAt{694, 89};
constexpr engine::Point kOffScreen{-400, 0};
constexpr engine::Point kPageLabelAt{125, 130};
constexpr float kPageLabelSize = 30;
constexpr engine::Point kRowNameAt{100, 3};
constexpr float kRowNameSize = 32;

// Text ids.
constexpr int kSilverCaption = 40034;
constexpr int kSilverPrice = 40035;
constexpr int kGoldCaption = 40036;
constexpr int kGoldPrice = 40037;
constexpr int kOneKeyCaption = 40117;

// The add requests' kinds.
constexpr int kSilverAdd = 1;
constexpr int kSilverOneKey = 2;
constexpr int kGoldAdd = 3;
constexpr int kGoldOneKey = 4;

// The tutorial: a touch on this master completes this step.
constexpr int kTouchMasterStep = 700087;
constexpr std::string_view kTutorialMaster = "70003";

}  // namespace

engine::Ref<MasterLayer> MasterLayer::create(Requests requests) {
    return engine::makeNode<MasterLayer>(std::move(requests));
}

bool MasterLayer::init(Requests requests) {
    requests_ = std::move(requests);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    buildFrames();
    buildMenu();

    silverPanel_ = buildPanel(kSilverCaption, kSilverPrice, kSilverAdd, kSilverOneKey);
    goldPanel_ = buildPanel(kGoldCaption, kGoldPrice, kGoldAdd, kGoldOneKey);
    // Both panels occupy the same place, so this has to follow their creation: it hides the gold
    // one, and run earlier it would find null pointers and leave both showing.
    showTab(Silver);

    // Empty containers for content that is redrawn. Rows live under their own node so that
    // updateItems can remove them all without touching the frames, menu or panels.
    for (engine::Node** layer : {&list_, &detail_}) {
        auto node = engine::Node::create();
        *layer = node.get();
        addChild(std::move(node));
    }
    for (const auto& [page, at] : {std::pair{&firstPage_, kFirstPageAt}, std::pair{&secondPage_, kSecondPageAt}}) {
        auto node = engine::Node::create();
        node->setPosition(at);
        *page = node.get();
        addChild(std::move(node));
    }
    // Matches the initial showingSecond_ of false and the hidden first book button.
    secondPage_->setVisible(false);
    if (auto frame = makePicture("btn_mrname_over.png", kOffScreen)) {
        selection_ = frame.get();
        addChild(std::move(frame));
    }
    pageLabel_ = addLabel(*this, "", kPageLabelSize, kPageLabelAt);
    if (pageLabel_ != nullptr) pageLabel_->setAnchorPoint({0.5F, 0.5F});
    pager_.applyTo(left_, right_);
    return true;
}

void MasterLayer::buildFrames() {
    for (const Frame& frame : kFrames)
        if (auto panel = makePanel("grid_frame.png", frame.size, frame.centre)) addChild(std::move(panel));
    if (auto book = makePicture("skillbook_bg.jpg", kOpenBookAt)) {
        openBook_ = book.get();
        addChild(std::move(book));
    }
}

void MasterLayer::buildMenu() {
    auto menu = engine::Menu::create();
    menu->setPosition({0, 0});
    const auto add = [&](engine::Ref<engine::MenuItemImage> item) { return addItem(*menu, std::move(item)); };
    const PageArrows arrows = addPageArrows(
        *menu, kLeftArrowAt, kRightArrowAt, [this] { menuLeftCallback(); }, [this] { menuRightCallback(); });
    left_ = arrows.back;
    right_ = arrows.forward;
    silverTab_ = add(makeButton(
        "tab_byts_normal.png", "tab_byts_over.png", kSilverTabAt, [this](engine::Node*) { menuSilverCallback(); },
        "tab_byts_over.png"));
    goldTab_ = add(makeButton(
        "tab_hjts_normal.png", "tab_hjts_over.png", kGoldTabAt, [this](engine::Node*) { menuGoldCallback(); },
        "tab_hjts_over.png"));
    firstBook_ =
        add(makeButton("book_bg.png", "book_bg.png", kFirstBookAt, [this](engine::Node*) { menuSkillCallback(); }));
    secondBook_ =
        add(makeButton("book_bg.png", "book_bg.png", kSecondBookAt, [this](engine::Node*) { menuSkillCallback(); }));
    addChild(std::move(menu));
    // The order must follow the Tab enum, because showTab passes its value to the group as an
    // index: Silver is 0, Gold is 1.
    tabs_.add(silverTab_);
    tabs_.add(goldTab_);
    // Until a master is drawn the first page shows, with the other book closed beside it.
    if (firstBook_ != nullptr) firstBook_->setVisible(false);
}

// Builds one tab's panel: three captions and a menu with its one-key and add buttons. The two
// kinds passed in decide both what a press requests and where each button is stored.
engine::Node* MasterLayer::buildPanel(int captionA, int captionB, int addKind, int oneKind) {
    auto panel = engine::Node::create();
    const DataManager& data = dataManager();
    const int captions[] = {captionA, captionB, kOneKeyCaption};
    for (std::size_t i = 0; i < std::size(captions); ++i)
        addLabel(*panel, data.text(captions[i]), kCaptionSize, kCaptionsAt[i]);

    auto menu = engine::Menu::create();
    menu->setPosition({0, 0});
    for (const auto& [kind, normal, over, at] :
         {std::tuple{oneKind, "btn_yj_normal.png", "btn_yj_over.png", kOneKeyAt},
          std::tuple{addKind, "btn_addrela_normal.png", "btn_addrela_over.png", kAddAt}}) {
        // Made with no callback at first, because the real one needs the button's own pointer,
        // which exists only after this call. If the picture is missing, the entry in adds_ stays
        // null and setAddsEnabled skips it.
        auto button = makeButton(normal, over, at, {});
        if (!button) continue;
        engine::MenuItemImage* kept = button.get();
        button->setCallback([this, kept, kind = kind](engine::Node*) { menuAddCallback(kept, kind); });
        // Stays disabled until initDatas brings at least one master to add to.
        button->setEnabled(false);
        // Kinds start at 1 and the array at 0, so the silver one-key button, kind 2, is at index
        // 1.
        adds_[kind - 1] = kept;
        menu->addChild(std::move(button));
    }
    panel->addChild(std::move(menu));
    engine::Node* kept = panel.get();
    addChild(std::move(panel));
    return kept;
}

engine::MenuItemImage* MasterLayer::addButton(int kind) const {
    return kind >= kSilverAdd && kind <= kGoldOneKey ? adds_[kind - 1] : nullptr;
}

const MasterEntry* MasterLayer::current() const {
    return current_ < masters_.size() ? &masters_[current_] : nullptr;
}

void MasterLayer::initSkills(const std::vector<std::string>& skills) {
    learned_.clear();
    for (const std::string& skill : skills) learned_.add(skill);
}

void MasterLayer::initDatas(std::vector<MasterEntry> masters) {
    masters_ = std::move(masters);
    // Chooses nobody before the redraw, so an index from the old list is not applied to the new
    // one. When the list is not empty, updateItems then chooses the first entry of the page.
    current_ = masters_.size();
    pager_.setCount(static_cast<int>(masters_.size()));
    pager_.setPage(0);
    if (pageLabel_ != nullptr && pager_.pageCount() > 0) pageLabel_->setString(pager_.label());
    // Comes before updateItems and also ends any rest still running from an earlier press.
    setAddsEnabled(!masters_.empty());
    updateItems();
    loaded_ = true;
}

void MasterLayer::setAddsEnabled(bool enabled) {
    for (engine::MenuItemImage* button : adds_)
        if (button != nullptr) {
            // A pressed button carries a delayed action that enables it again. Left running, it
            // could switch the button back on after an empty list had disabled it.
            button->stopAllActions();
            button->setEnabled(enabled);
        }
}

void MasterLayer::updateItems() {
    list_->removeAllChildren();
    for (int slot = 0; slot < pager_.shown(); ++slot) {
        const MasterEntry& master = masters_[pager_.entry(slot)];
        auto row = makePicture("btn_mrname_normal.jpg", MasterListShape::rowAt(slot));
        // A row without its picture is left out, but the others keep their places, since each
        // position comes from the slot and not from the number drawn.
        if (!row) continue;
        if (engine::Label* name = addLabel(*row, master.row.text("name"), kRowNameSize, kRowNameAt))
            name->setAnchorPoint({0.5F, 0});
        list_->addChild(std::move(row));
    }
    // Each page turn moves the choice to the top row of the new page, which is why the selection
    // frame goes to row 0 below. The relation and skills shown then belong to a master that is on
    // the page.
    if (!masters_.empty()) setTarget(pager_.entry(0));
    if (selection_ != nullptr) selection_->setPosition(MasterListShape::rowAt(0));
    pager_.applyTo(left_, right_);
}

void MasterLayer::showTab(Tab tab) {
    tabs_.select(tab);
    if (silverPanel_ != nullptr) silverPanel_->setVisible(tab == Silver);
    if (goldPanel_ != nullptr) goldPanel_->setVisible(tab == Gold);
}

void MasterLayer::menuSilverCallback() {
    showTab(Silver);
}

void MasterLayer::menuGoldCallback() {
    showTab(Gold);
}

void MasterLayer::menuLeftCallback() {
    // When the pager reports no move, nothing is redrawn, so the current choice survives.
    if (!pager_.back()) return;
    if (pageLabel_ != nullptr) pageLabel_->setString(pager_.label());
    updateItems();
}

void MasterLayer::menuRightCallback() {
    if (!pager_.forward()) return;
    if (pageLabel_ != nullptr) pageLabel_->setString(pager_.label());
    updateItems();
}

void MasterLayer::menuAddCallback(engine::MenuItemImage* button, int kind) {
    const MasterEntry* master = current();
    // The method is public and can be called without a tap, so it checks for itself that the
    // button is not resting. With no master chosen there is no id to send, and the button stays as
    // it was.
    if (button == nullptr || !button->isEnabled() || master == nullptr) return;
    // Disabled before the request goes out, so a second press during the next half second sends
    // nothing. Time alone brings the button back, not the answer. The cast below holds because the
    // action runs on the button itself.
    button->setEnabled(false);
    if (requests_.add) requests_.add(master->userid, kind);
    button->runAction(engine::Sequence::create(
        engine::Delay::create(kColdSeconds),
        engine::CallFunc::create([](engine::Node* node) { static_cast<engine::MenuItem*>(node)->setEnabled(true); })));
}

void MasterLayer::add(const std::string& userid, const std::vector<RelationGain>& gains) {
    const auto found = std::ranges::find(masters_, userid, &MasterEntry::userid);
    // The list may have been replaced between the request and its answer, so the master is looked
    // up by id rather than assumed to be the chosen one.
    if (found == masters_.end()) return;

    const DataManager& data = dataManager();
    for (std::size_t i = 0; i < gains.size(); ++i) {
        const std::string notice = data.text(gainText(gains[i].kind)) + gains[i].value;
        // The text is captured by value, because the action can run after this call and its gains
        // are gone.
        auto show = engine::CallFunc::create([notice] { dialogs().showNotice(notice); });
        runAction(
            engine::Sequence::create(engine::Delay::create(kNoticeSeconds * static_cast<float>(i)), std::move(show)));
        // The relation rises at once while the notices are spread out: from 100, gains of "10" and
        // "20" make it 130 immediately, with notices at 0 and 0.5 seconds.
        found->relation = sat::add64(found->relation, engine::toInt(gains[i].value));
    }
    // The learn buttons follow the new relation.
    if (current() == &*found) setTarget(current_);
}

void MasterLayer::addSkill(const std::string& skillId) {
    learned_.add(skillId);
    // Redraws whichever master is chosen now, even if the choice moved on while the answer was on
    // its way.
    if (current() != nullptr) setTarget(current_);
}

void MasterLayer::touchesEnded(const std::vector<engine::Touch>& touches) {
    if (touches.empty()) return;
    // Just the first touch counts, and it is tested against the rows this page shows, so the blank
    // space under a short last page chooses nothing.
    const auto slot = MasterListShape::hit(touches.front().location, pager_.shown());
    if (!slot) return;
    const auto index = pager_.entry(*slot);
    if (index >= masters_.size()) return;
    if (selection_ != nullptr) selection_->setPosition(MasterListShape::rowAt(*slot));
    auto& tutorial = guide();
    // Compares the id in the master table, not the userid that requests send.
    if (masters_[index].row.text("id") == kTutorialMaster && tutorial.currentStep() == kTouchMasterStep)
        tutorial.playGuide();
    setTarget(index);
}

void MasterLayer::keyBackClicked() {
    DialogViewLayer::showQuit();
}

}  // namespace rpg
