// The masters screen's right half: the chosen master's name and relation, and the two pages of the open book, one
// for each skill the master teaches, with their learn gates.

#include "core/DataManager.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/Sprite.h"
#include "growth/GrowthWidgets.h"
#include "growth/MasterLayer.h"

namespace rpg {

namespace {

constexpr engine::Point kNameAt{350, 464};
constexpr float kNameSize = 32;
constexpr engine::Point kRelationAt{310, 428};
constexpr float kRelationSize = 25;

constexpr engine::Point kOpenBookFirst{551, 89};
constexpr engine::Point kOpenBookSecond{694, 89};

// On each page, from its origin.
constexpr engine::Point kLearnAt{80, 10};
constexpr engine::Point kStatusAt{84, 100};
constexpr float kStatusSize = 25;
constexpr engine::Color3 kStatusColour{255, 0, 0};
constexpr engine::Point kNeedAt{84, 72};
constexpr float kNeedSize = 20;
constexpr engine::Point kIconFrameAt{45, 331};
constexpr engine::Point kIconAt{49, 335};
constexpr engine::Point kBadgeAt{150, 365};
/// The badge stays under the skill's name, which stands 30 points above it.
constexpr float kBadgeScale = 0.6F;
constexpr engine::Point kSkillNameAt{142, 395};
constexpr float kSkillNameSize = 30;
constexpr engine::Point kPowerCaptionAt{140, 325};
constexpr float kPowerCaptionSize = 35;
constexpr engine::Color3 kPowerCaptionColour{70, 10, 10};
constexpr engine::Point kPowerAt{210, 325};
constexpr float kPowerSize = 50;
constexpr engine::Color3 kPowerColour{255, 176, 0};
constexpr float kDescriptionSize = 25;
constexpr float kDescriptionWidth = 270;
/// The description is drawn twice, a pale copy one point up and to the right under the black one.
constexpr engine::Point kDescriptionShadeAt{36, 326};
constexpr engine::Color3 kDescriptionShade{255, 250, 250};
constexpr engine::Point kDescriptionAt{35, 325};
constexpr const char* kDescriptionIndent = "      ";
/// Each skill's title stands over the closed book on the other side, on the other skill's page.
constexpr engine::Point kFirstTitleAt{-85, 405};
constexpr engine::Point kSecondTitleAt{368, 405};

// Text ids.
constexpr int kRelationCaption = 40033;
constexpr int kNeedCaption = 40032;
constexpr int kLearnedText = 40038;
constexpr int kTooLowText = 40039;
constexpr int kPowerCaption = 40054;

engine::Ref<engine::Sprite> fileSprite(const std::string& path, engine::Point at, engine::Point anchor) {
    auto sprite = engine::Sprite::createWithFile(dataManager().findResPath(path));
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    return sprite;
}

}  // namespace

// Chooses the master at this index of masters_ and rebuilds the right half from nothing. An index
// past the end, which includes any index into an empty list, leaves the screen as it was. The
// order matters: the old children go first, then the buttons and status labels are made, and
// drawSkill comes last because it changes those.
void MasterLayer::setTarget(std::size_t index) {
    if (index >= masters_.size()) return;
    current_ = index;
    const MasterEntry& master = masters_[index];
    detail_->removeAllChildren();
    firstPage_->removeAllChildren();
    secondPage_->removeAllChildren();
    // These entries point to children of the two pages that were just emptied, so they are dropped
    // before anything reads them. An entry whose button cannot be made below stays null, and
    // drawSkill and menuLearnCallback test for that.
    learn_[0] = learn_[1] = nullptr;
    status_[0] = status_[1] = nullptr;
    // A newly chosen master opens at the first skill, whichever page was open before.
    showPage(false);

    addLabel(*detail_, master.row.text("name"), kNameSize, kNameAt);
    relation_ = addLabel(*detail_, "", kRelationSize, kRelationAt);
    showRelation();

    // Both pages get a button and a status label, even for a master with one skill. The button
    // starts disabled and the status empty, so a page that drawSkill never reaches offers nothing
    // to press.
    for (int skill = 1; skill <= 2; ++skill) {
        engine::Node& page = *this->page(skill);
        auto menu = engine::Menu::create();
        menu->setPosition({0, 0});
        if (auto button = makeButton(
                "btn_lw_normal.png", "btn_lw_over.png", kLearnAt,
                [this, skill](engine::Node*) { menuLearnCallback(skill); }, "btn_lw_dis.png")) {
            button->setTag(skill);
            button->setEnabled(false);
            // The plain pointer is taken before the move below hands the button to the menu, which
            // then owns it.
            learn_[skill - 1] = button.get();
            menu->addChild(std::move(button));
        }
        page.addChild(std::move(menu));
        status_[skill - 1] = addLabel(page, "", kStatusSize, kStatusAt, kStatusColour);
    }

    // The gates use the relation as shown, not as held. With a relation of 1250 and a cap of 1000
    // both the label and the gates work with 1000, so a skill that needs 1001 stays too low.
    const int shown = shownRelation(static_cast<double>(master.relation), master.row.number("allrelation"));
    drawSkill(1, master.row.text("skill1"), master.row.integer("need1"), shown);
    // The second skill is optional: an id that does not read as a number above 0 leaves its page
    // without need, gate or picture. The first skill is drawn without this test.
    if (engine::toInt(master.row.text("skill2")) > 0)
        drawSkill(2, master.row.text("skill2"), master.row.integer("need2"), shown);
}

// Rewrites the label alone and leaves the pages and their gates untouched. The cap passes through
// shownRelation against itself so that it is truncated like the relation: 1250 held of a cap of
// 1000.5 reads "1000/1000".
void MasterLayer::showRelation() {
    const MasterEntry* master = current();
    if (relation_ == nullptr || master == nullptr) return;
    const double cap = master->row.number("allrelation");
    relation_->setString(dataManager().text(kRelationCaption) +
                         std::to_string(shownRelation(static_cast<double>(master->relation), cap)) + "/" +
                         std::to_string(shownRelation(cap, cap)));
}

// Fills one page and opens its gate. It only adds children, so it counts on setTarget having
// emptied the pages; a second call for the same skill would lay new labels over the old ones.
void MasterLayer::drawSkill(int skill, const std::string& skillId, int need, int shown) {
    const DataManager& data = dataManager();
    engine::Node& page = *this->page(skill);
    addLabel(page, data.text(kNeedCaption) + std::to_string(need), kNeedSize, kNeedAt);

    engine::MenuItemImage* button = learnButton(skill);
    engine::Label* status = statusLabel(skill);
    // A need of 300 against a shown 250 sets the too-low text and leaves the button disabled;
    // against a shown 300 the button is enabled and the empty status label hidden.
    switch (learnGate(learned_, skillId, need, shown)) {
        case LearnGate::Learned:
            if (status != nullptr) status->setString(data.text(kLearnedText));
            break;
        case LearnGate::TooLow:
            if (status != nullptr) status->setString(data.text(kTooLowText));
            break;
        case LearnGate::Learnable:
            if (button != nullptr) button->setEnabled(true);
            if (status != nullptr) status->setVisible(false);
            break;
    }

    // A skill that the table lacks shows its need and gate alone.
    const Row row = data.getConfig(Table::Skill, skillId);
    if (!row) return;
    const std::string icon = row.text("iconId");
    // showPage hides a skill's own page while the other is open, which is just when its title has
    // to be seen over the closed book. The title is therefore a child of the other page.
    engine::Node& other = *this->page(skill == 1 ? 2 : 1);
    if (auto title = fileSprite("skill/name/" + icon + ".png", skill == 1 ? kFirstTitleAt : kSecondTitleAt, {0.5F, 1}))
        other.addChild(std::move(title));
    if (auto frame = makePicture("bagitem_bg_select.png", kIconFrameAt)) page.addChild(std::move(frame));
    if (auto picture = fileSprite("skill/" + icon + ".png", kIconAt, {0, 0})) page.addChild(std::move(picture));
    const std::string badge = "icon_type_" + row.text("type") + ".png";
    // The cache is asked first, so a skill type that has no badge frame goes without a badge.
    if (engine::SpriteFrameCache::instance().spriteFrameByName(badge))
        if (auto sprite = makePicture(badge, kBadgeAt)) {
            sprite->setScale(kBadgeScale);
            page.addChild(std::move(sprite));
        }
    addLabel(page, row.text("name"), kSkillNameSize, kSkillNameAt);
    addLabel(page, data.text(kPowerCaption), kPowerCaptionSize, kPowerCaptionAt, kPowerCaptionColour);
    addLabel(page, row.text("weili"), kPowerSize, kPowerAt, kPowerColour);
    // The shade stands first in the list because the black copy must be added after it to lie on
    // top.
    for (const auto& [at, colour] :
         {std::pair{kDescriptionShadeAt, kDescriptionShade}, std::pair{kDescriptionAt, engine::kBlack}}) {
        if (engine::Label* description =
                addLabel(page, kDescriptionIndent + row.text("desc_effect"), kDescriptionSize, at, colour)) {
            description->setDimensions({kDescriptionWidth, 0});
            // Anchored by its upper-left corner, so a longer text grows downwards from the fixed
            // point.
            description->setAnchorPoint({0, 1});
        }
    }
}

// With the first page open, its closed book is hidden, the second one's is shown and the open book
// stands at x 551; with the second open, the reverse, at x 694. The books may be null, but both
// page nodes must exist before the first call.
void MasterLayer::showPage(bool second) {
    showingSecond_ = second;
    if (firstBook_ != nullptr) firstBook_->setVisible(second);
    if (secondBook_ != nullptr) secondBook_->setVisible(!second);
    firstPage_->setVisible(!second);
    secondPage_->setVisible(second);
    if (openBook_ != nullptr) openBook_->setPosition(second ? kOpenBookSecond : kOpenBookFirst);
}

void MasterLayer::menuSkillCallback() {
    showPage(!showingSecond_);
}

// Tests the button's state again, so a direct call sends nothing while the gate is closed. What
// goes out is the page number, 1 or 2, with the master's userid, not the skill's id.
void MasterLayer::menuLearnCallback(int skill) {
    const MasterEntry* master = current();
    engine::MenuItemImage* button = learnButton(skill);
    if (master == nullptr || button == nullptr || !button->isEnabled()) return;
    if (requests_.learn) requests_.learn(master->userid, skill);
}

}  // namespace rpg
