/*
 * Turns text ids into tips and shows them in an endless cycle. setTips collects the texts and
 * calls runLoop, which puts a random tip in the label and runs a sequence on it whose last step
 * calls runLoop again. init must succeed first, as it makes the label.
 */
#include "ui/TipsGuideLayer.h"

#include "core/DataManager.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Label.h"

namespace rpg {

namespace {

constexpr float kTextSize = 35;
constexpr engine::Size kTextBox{750, 70};
constexpr engine::Point kText{120, 6};
constexpr float kBubbleScale = 0.5f;

}  // namespace

engine::Ref<TipsGuideLayer> TipsGuideLayer::create() {
    return engine::makeNode<TipsGuideLayer>();
}

bool TipsGuideLayer::init() {
    auto bubble = makePicture("npc_bg.png", {0, 0});
    auto label = engine::Label::create("", kFont, kTextSize, kTextBox, engine::TextAlign::Left);
    if (!bubble || !label) return false;
    bubble->setScale(kBubbleScale);
    addChild(std::move(bubble));

    label->setAnchorPoint({0, 0});
    label->setPosition(kText);
    label->setColor(engine::kBlack);
    label_ = label.get();
    addChild(std::move(label));
    return true;
}

void TipsGuideLayer::setTips(std::string_view ids) {
    const DataManager& data = dataManager();
    for (const auto id : engine::split(ids, '|'))
        if (std::string tip = data.tables.text(id); !tip.empty()) tips_.push_back(std::move(tip));
    // Tips from an earlier call stay in the list, so the cycle can start even when these ids add
    // nothing.
    if (!tips_.empty()) runLoop();
}

void TipsGuideLayer::runLoop() {
    if (tips_.empty()) return;
    const int count = static_cast<int>(tips_.size());
    // Each draw is independent, so the same tip can come up twice in a row.
    label_->setString(tips_[static_cast<std::size_t>(engine::Random::shared().index(count))]);
    // Ends the cycle under way when setTips is called again; otherwise two sequences would fade
    // the same label.
    label_->stopAllActions();
    // One round takes 0.3 + 5 + 0.5 + 0.4 = 6.2 seconds, and the text changes while the label is
    // faded out.
    label_->runAction(engine::Sequence::create(engine::FadeIn::create(kFadeIn), engine::Delay::create(kHold),
                                               engine::FadeOut::create(kFadeOut), engine::Delay::create(kPause),
                                               engine::CallFunc::create([this] { runLoop(); })));
}

}  // namespace rpg
