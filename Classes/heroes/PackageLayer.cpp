#include "heroes/PackageLayer.h"

#include <algorithm>
#include <cmath>

#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Widgets.h"
#include "engine/base/Log.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/Sprite.h"
#include "heroes/HeroRoster.h"
#include "heroes/HeroRules.h"
#include "ui/DialogViewLayer.h"
#include "ui/GuideGate.h"
#include "ui/GuideManager.h"

namespace rpg {

namespace {

constexpr int kColumns = 6;
constexpr engine::Size kGridSize{572, 440};
constexpr engine::Point kGridAt{306, 305};
constexpr engine::Size kDetailSize{420, 440};
constexpr engine::Point kDetailAt{796, 305};
constexpr engine::Point kLeftAt{478, 88};
constexpr engine::Point kRightAt{512, 88};
constexpr engine::Point kActionAt{720, 120};
constexpr engine::Point kInfoAt{601, 435};
constexpr engine::Point kSelectAway{-400, 0};
constexpr engine::Point kDetailFrameAt{595, 429};
constexpr engine::Point kPageLabelAt{470, 115};
constexpr float kPageLabelSize = 30;
constexpr float kInfoSize = 32;
constexpr engine::Point kNameAt{96, 40};
constexpr engine::Point kPlaceAt{96, 0};
constexpr engine::Point kSaleAt{162, -244};
/// A sale brings this share of what the item cost.
constexpr double kSaleShare = 0.7;
/// The selection frame stands this far below and left of its icon.
constexpr engine::Point kSelectOffset{-3, -5};
/// A touch chooses an icon when it lies this far right of and above its corner, edges excluded.
constexpr float kIconTouch = 96;

/// The tutorial step that points at the use button.
constexpr int kUseStep = 700107;

// Text ids.
constexpr int kSilverText = 40020;
constexpr int kInBagText = 40154;
constexpr int kWornText = 40155;
constexpr int kSaleText = 40167;
constexpr int kSellWornText = 40168;
constexpr int kSellRefinedText = 40169;
constexpr int kSellRareText = 40296;
/// Items above this grade, or refined past the first stage, are sold only after a question.
constexpr int kPlainGrade = 3;

engine::Point cellAt(int index) {
    return {30.0f + 93 * static_cast<float>(index % kColumns), 430.0f - 90 * static_cast<float>(index / kColumns)};
}

engine::Point iconAt(int index) {
    return cellAt(index) + engine::Point{3, 3};
}

engine::Ref<engine::MenuItemImage> makeArrow(engine::Point at, bool mirrored, engine::MenuCallback onTap) {
    auto arrow = makeButton("btn_arrow_right_normal.png", "btn_arrow_right_over.png", at, std::move(onTap),
                            "btn_arrow_right_dis.png");
    if (!arrow) return nullptr;
    if (mirrored) arrow->setScaleX(-1);
    arrow->setEnabled(false);
    return arrow;
}

Request sale(const VMatter& item) {
    return Request::forPlayer("RepairService.sellMatter", item.getID());
}

}  // namespace

engine::Ref<PackageLayer> PackageLayer::create() {
    return engine::makeNode<PackageLayer>();
}

bool PackageLayer::init() {
    setKeypadEnabled(true);
    if (auto grid = makePanel("grid_frame.png", kGridSize, kGridAt)) addChild(std::move(grid));
    if (auto detail = makePanel("grid_frame.png", kDetailSize, kDetailAt)) addChild(std::move(detail));
    for (int i = 0; i < kPerPage; ++i) {
        if (auto cell = makePicture("bagitem_bg.png", cellAt(i))) addChild(std::move(cell));
    }

    auto left = makeArrow(kLeftAt, true, [this](engine::Node*) { menuLeftCallback(); });
    auto right = makeArrow(kRightAt, false, [this](engine::Node*) { menuRightCallback(); });
    auto use =
        makeButton("btn_use_normal.png", "btn_use_over.png", kActionAt, [this](engine::Node*) { menuUseCallback(); });
    auto sell = makeButton("btn_sold_normal.png", "btn_sold_over.png", kActionAt,
                           [this](engine::Node*) { menuSellCallback(); });
    if (!left || !right || !use || !sell) return false;
    use->setVisible(false);
    sell->setVisible(false);
    left_ = left.get();
    right_ = right.get();
    use_ = use.get();
    sell_ = sell.get();
    addChild(engine::Menu::create(std::move(left), std::move(right), std::move(use), std::move(sell)));

    auto items = engine::Node::create();
    itemLayer_ = items.get();
    addChild(std::move(items));
    auto info = engine::Node::create();
    info->setPosition(kInfoAt);
    infoLayer_ = info.get();
    addChild(std::move(info));
    if (auto select = makePicture("bagitem_bg_select.png", kSelectAway)) {
        selectSprite_ = select.get();
        addChild(std::move(select));
    }
    if (auto frame = makePicture("bagitem_bg_select.png", kDetailFrameAt)) addChild(std::move(frame));
    auto label = makeLabel("", kPageLabelSize, kPageLabelAt, engine::kBlack);
    if (!label || !selectSprite_) return false;
    pageLabel_ = label.get();
    addChild(std::move(label));
    page_ = 0;
    setTouchEnabled(true);
    return true;
}

bool PackageLayer::initDatas(const JsonReader& matters) {
    const Tables& tables = dataManager().tables;
    std::vector<std::unique_ptr<VMatter>> read;
    for (std::size_t i = 0; i < matters.size(); ++i) {
        const JsonReader element = matters[i];
        if (!element.isObject()) {
            element.fail("not an object");
            return false;
        }
        auto item = VMatter::creat(element, tables);
        if (!item) return false;
        if (positionOf(item->getPosition()) < 1) read.push_back(std::move(item));
    }
    // A second answer (the bag entered again) shows its own list, not the old one twice.
    items_ = std::move(read);
    target_ = nullptr;
    page_ = 0;
    countPages();
    updateItems();
    return true;
}

void PackageLayer::countPages() {
    pages_ = heroes::pageCount(items_.size(), kPerPage);
    pageLabel_->setString(std::to_string(page_ + 1) + "/" + std::to_string(pages_));
}

void PackageLayer::updateItems() {
    itemLayer_->removeAllChildren();
    const DataManager& data = dataManager();
    const std::size_t first = static_cast<std::size_t>(page_) * kPerPage;
    for (int i = 0; i < kPerPage && first + static_cast<std::size_t>(i) < items_.size(); ++i) {
        const VMatter& item = *items_[first + static_cast<std::size_t>(i)];
        if (auto icon = engine::Sprite::createWithFile(data.findResPath("matter/" + item.getIconId() + ".png"))) {
            icon->setAnchorPoint({0, 0});
            icon->setPosition(iconAt(i));
            icon->setName(item.getID());
            itemLayer_->addChild(std::move(icon));
        }
    }
    if (!items_.empty() && first < items_.size()) {
        selectSprite_->setPosition(cellAt(0) + engine::Point{0, -1});
        setTarget(items_[first].get());
    } else if (items_.empty()) {
        selectSprite_->setPosition(kSelectAway);
        target_ = nullptr;
        infoLayer_->removeAllChildren();
        showAction(nullptr);
    }
    left_->setEnabled(page_ > 0);
    right_->setEnabled(heroes::hasNextPage(page_, items_.size(), kPerPage));
}

void PackageLayer::setTarget(VMatter* item) {
    target_ = item;
    infoLayer_->removeAllChildren();
    if (item == nullptr) {
        showAction(nullptr);
        return;
    }
    const DataManager& data = dataManager();
    if (auto icon = engine::Sprite::createWithFile(data.findResPath("matter/" + item->getIconId() + ".png"))) {
        icon->setAnchorPoint({0, 0});
        infoLayer_->addChild(std::move(icon));
    }
    const bool refined = positionOf(item->getRefineId()) > 0;
    const std::string name = refined ? item->getName() + "  (Lv " + item->getDuan() + ")" : item->getName();
    if (auto label = makeLabel(name, kInfoSize, kNameAt, engine::kBlack)) infoLayer_->addChild(std::move(label));
    const int place = positionOf(item->getHeroId()) > 0 ? kWornText : kInBagText;
    if (auto label = makeLabel(data.text(place), kInfoSize, kPlaceAt, engine::kBlack))
        infoLayer_->addChild(std::move(label));
    if (refined) {
        const auto price = static_cast<long long>(std::floor(item->getCost() * kSaleShare));
        const std::string line = data.text(kSaleText) + std::to_string(price) + data.text(kSilverText);
        if (auto label = makeLabel(line, kInfoSize, kSaleAt, engine::kBlack)) {
            label->setAnchorPoint({0.5f, 0});
            infoLayer_->addChild(std::move(label));
        }
    }
    showAction(item);
}

void PackageLayer::showAction(const VMatter* item) {
    use_->setVisible(item != nullptr && item->getType() == kUsableKind);
    sell_->setVisible(item != nullptr && item->getType() != kUsableKind);
}

void PackageLayer::touchesEnded(const std::vector<engine::Touch>& touches) {
    if (touches.empty()) return;
    const engine::Point at = touches.front().location;
    for (const auto& icon : itemLayer_->getChildren()) {
        const engine::Point corner = icon->getPosition();
        const float dx = at.x - corner.x;
        const float dy = at.y - corner.y;
        if (dx <= 0 || dx >= kIconTouch || dy <= 0 || dy >= kIconTouch) continue;
        selectSprite_->setPosition(corner + kSelectOffset);
        for (const auto& item : items_)
            if (item->getID() == icon->getName()) setTarget(item.get());
    }
}

void PackageLayer::keyBackClicked() {
    DialogViewLayer::showQuit();
}

void PackageLayer::menuLeftCallback() {
    if (dataManager().guiding || page_ <= 0) return;
    --page_;
    countPages();
    updateItems();
}

void PackageLayer::menuRightCallback() {
    if (dataManager().guiding || !heroes::hasNextPage(page_, items_.size(), kPerPage)) return;
    ++page_;
    countPages();
    updateItems();
}

void PackageLayer::menuUseCallback() {
    if (!passGuideGate({kUseStep}) || target_ == nullptr) return;
    const Request request = Request::forPlayer("RepairService.useMatter", target_->getID());
    engine::logMessage("send ", request.body());
    dataManager().call(request);
}

void PackageLayer::menuSellCallback() {
    if (target_ == nullptr) return;
    int question = 0;
    if (positionOf(target_->getHeroId()) > 0) {
        question = kSellWornText;
    } else if (positionOf(target_->getDuan()) > 1) {
        question = kSellRefinedText;
    } else if (target_->getGrade() > kPlainGrade) {
        question = kSellRareText;
    }
    if (question == 0) {
        engine::logMessage("send ", sale(*target_).body());
        dataManager().call(sale(*target_));
        return;
    }
    auto box = DialogViewLayer::create();
    if (!box) return;
    box->setDialog(dataManager().text(question));
    box->setServer(sale(*target_).body());
    box->show();
}

void PackageLayer::useMatter(std::string_view id) {
    const auto found = std::ranges::find_if(items_, [&](const auto& item) { return item->getID() == id; });
    if (found == items_.end()) return;
    items_.erase(found);
    target_ = nullptr;
    if (!items_.empty() && static_cast<std::size_t>(page_) * kPerPage >= items_.size()) --page_;
    countPages();
    updateItems();
}

void PackageLayer::addMatter(std::string_view mid, std::string_view id) {
    auto item = VMatter::newMatter(mid, id, dataManager().tables);
    if (!item) return;
    items_.push_back(std::move(item));
    countPages();
    updateItems();
}

}  // namespace rpg
