/*
 * Builds the page of one event as children of a scroll layer and shows it through a fixed window.
 * setData throws the old page away and lays the new one out downwards from a running height, so an
 * item's place depends on those before it. The claim buttons of the rows share one menu and are
 * tagged by event and step, by which the scene finds a button again when its claim is answered.
 * init has to succeed before setData, which uses the scroll layer unchecked.
 */
#include "rewards/ActivitiesLayer.h"

#include <algorithm>
#include <cmath>

#include "core/DataManager.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"
#include "engine/render/Renderer.h"
#include "rewards/ActivityRules.h"
#include "rewards/MyLayer.h"

namespace rpg {

namespace {

constexpr engine::Color3 kHeadColour{14, 151, 189};
constexpr engine::Color3 kGrey{80, 80, 80};
constexpr engine::Color3 kClaimedColour{100, 100, 100};
constexpr float kHeadSize = 30;
constexpr float kBodySize = 20;
// From kBodyX the description ends at 25 + 710 = 735, within the 740 of a row.
constexpr float kDescriptionWidth = 710;
// Wraps conditions and rewards; a condition ends at 25 + 270 = 295, just short of the rewards at
// 300.
constexpr float kColumnWidth = 270;
constexpr float kHeadX = 10;
constexpr float kBodyX = 25;
constexpr float kRewardX = 300;
constexpr float kClaimX = 550;
constexpr float kRowWidth = 740;

// Text ids.
constexpr int kPeriod = 40348;
constexpr int kAbout = 40349;
constexpr int kRewards = 40350;
constexpr int kConditionWord = 40351;
constexpr int kRewardWord = 40352;
constexpr int kClaimWord = 40353;
constexpr int kClaimed = 41103;

constexpr const char* kRule = "matter/800019.png";
constexpr float kRuleScaleX = 10;
constexpr float kRuleScaleY = 0.05f;

/// Lays a page out from the top down: `y` is the running height, lowered by each item before it is placed.
class PageWriter {
public:
    explicit PageWriter(engine::Node& page) : page_(page) {}

    // Goes further and further below zero; its size at the end gives the page's height.
    float y = -10;

    /// A label placed below the last item; null when it could not be made.
    engine::Label* line(const std::string& text, float size, float x, engine::Color3 colour, float width = 0,
                        float gap = 0) {
        auto label = makeLabel(text, size, {}, colour);
        if (!label) return nullptr;
        // The wrap width is set before the height is read, since wrapped text is taller. From y
        // -10, a label 36 high without a gap goes to -46.
        if (width > 0) label->setDimensions({width, 0});
        y -= label->getContentSize().height * label->getScaleY() + gap;
        label->setPosition({x, y});
        auto* raw = label.get();
        page_.addChild(std::move(label));
        return raw;
    }

    /// A label on the line of the last item.
    void beside(const std::string& text, float size, float x, engine::Color3 colour) {
        // y stays as it is, so several labels can share one line.
        if (auto label = makeLabel(text, size, {x, y}, colour)) page_.addChild(std::move(label));
    }

private:
    engine::Node& page_;
};

}  // namespace

engine::Ref<ActivitiesLayer> ActivitiesLayer::create() {
    return engine::makeNode<ActivitiesLayer>();
}

bool ActivitiesLayer::init() {
    auto scroll = MyLayer::create();
    if (!scroll) return false;
    scroll->setAnchorPoint({0, 1});
    scroll->setPosition(MyLayer::kRest);
    scrollLayer_ = scroll.get();
    addChild(std::move(scroll));
    return true;
}

void ActivitiesLayer::setData(const MyStruct& event) {
    const DataManager& data = dataManager();
    scrollLayer_->removeAllChildren();
    scrollLayer_->setContentSize({0, 0});
    // The old menu went with the children, so the pointer to it is dropped too.
    claimMenu_ = nullptr;

    PageWriter page(*scrollLayer_);
    page.line(data.text(kPeriod), kHeadSize, kHeadX, kHeadColour);
    page.line(event.startTime + " --- " + event.endTime, kBodySize, kBodyX, engine::kBlack);
    page.line(data.text(kAbout), kHeadSize, kHeadX, kHeadColour);
    page.line(event.describes, kBodySize, kBodyX, engine::kBlack, kDescriptionWidth);
    page.line(data.text(kRewards), kHeadSize, kHeadX, kHeadColour);
    page.y -= 10;
    page.line(data.text(kConditionWord), kBodySize, kHeadX, engine::kBlack);
    page.beside(data.text(kRewardWord), kBodySize, kRewardX, engine::kBlack);
    page.beside(data.text(kClaimWord), kBodySize, kClaimX, kGrey);
    if (auto rule = engine::Sprite::createWithFile(data.findResPath(kRule))) {
        rule->setAnchorPoint({0, 0});
        rule->setScaleX(kRuleScaleX);
        rule->setScaleY(kRuleScaleY);
        // The rule takes up its scaled height: a picture 40 high lowers the page by 2.
        page.y -= rule->getContentSize().height * kRuleScaleY;
        rule->setPosition({5, page.y});
        scrollLayer_->addChild(std::move(rule));
    }

    auto menu = engine::Menu::create();
    const int eventId = engine::toInt(event.id);
    for (const list& step : event.items) {
        // The row's height is known once its contents are placed, so the panel starts 1 high, goes
        // in ahead of them to lie beneath, and gets its size at the end of the turn.
        auto background = makePanel("grid_china.png", {kRowWidth, 1}, {});
        engine::NineSlice* row = background.get();
        if (background) {
            background->setAnchorPoint({0, 0});
            scrollLayer_->addChild(std::move(background));
        }
        // The upper edge of the condition, whose line leaves the same gap of 5.
        const float top = page.y - 5;
        page.line(step.conditions, kBodySize, kBodyX, engine::kBlack, kColumnWidth, 5);

        // A kind without a look shows its text and no icon.
        const auto look = rewardLook(engine::toInt(step.giftType), step.gift, data.tables);
        const std::string giftText = look ? look->text : step.gift;
        if (look) {
            if (auto icon = engine::Sprite::createWithFile(data.findResPath(look->icon))) {
                icon->setAnchorPoint({0, 0});
                // The icon hangs from the row's top unless the condition reaches lower. With top
                // -200 and an icon 80 high it stands at -280 beside a condition ending at -224,
                // but at -320 beside one ending there.
                page.y = std::min(top - icon->getContentSize().height * icon->getScaleY(), page.y);
                icon->setPosition({kRewardX, page.y});
                scrollLayer_->addChild(std::move(icon));
            }
        }
        page.line(giftText, kBodySize, kRewardX, engine::kBlack, kColumnWidth, 5);

        auto claim = makeButton("btn_get_gift_normal.png", "btn_get_gift_over.png", {kClaimX, page.y + 15},
                                [this](engine::Node* sender) { scrollLayer_->menuGetGiftCallback(sender); });
        if (!claim) break;
        if (auto claimed = makeLabel(data.text(kClaimed), kBodySize, {}, kClaimedColour))
            claim->setDisabledImage(std::move(claimed));
        // A step that no tag can name cannot be claimed.
        const auto tag = claimTag(eventId, step.num);
        // Event 12 and step 3 give tag 12003, which the scene works out again from the server's
        // answer.
        if (tag) claim->setTag(*tag);
        claim->setEnabled(tag && step.can != 0);
        menu->addChild(std::move(claim));

        if (row != nullptr) {
            // The panel reaches 10 beyond the contents above and below: top -200 and y -310 give a
            // height of 130, from -320 up to -190.
            row->setContentSize({kRowWidth, top + 20 - page.y});
            row->setPosition({5, page.y - 10});
        }
        page.y -= 10;
    }
    claimMenu_ = menu.get();
    scrollLayer_->addChild(std::move(menu));
    // y is negative here, so its size without the fraction is the height: -812.6 gives 812.
    scrollLayer_->setContentSize({scrollLayer_->getContentSize().width, std::abs(std::trunc(page.y))});
    scrollLayer_->setElementVisible();
}

// An invisible page returns before the clip is pushed, so that push and pop stay paired.
void ActivitiesLayer::visit(engine::Renderer& renderer, const engine::Transform& parentWorld, std::uint8_t opacity) {
    if (!isVisible()) return;
    renderer.pushClip(kWindow);
    engine::Layer::visit(renderer, parentWorld, opacity);
    renderer.popClip();
}

// Tests against the rectangle that visit clips to, so that points and drawing keep the same
// bounds.
bool ActivitiesLayer::clipsOut(engine::Point world) const {
    return !kWindow.contains(world);
}

}  // namespace rpg
