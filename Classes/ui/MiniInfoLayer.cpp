/*
 * Builds the player bar with six empty labels and fills them from the session's player. `init`
 * calls `updateInfo` once; later changes appear only when it is called again. The label pointers
 * don't own anything, as the layer's children do, and `updateInfo` relies on `init` having made
 * all six.
 */
#include "ui/MiniInfoLayer.h"

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "ui/DialogViewLayer.h"

namespace rpg {

namespace {

constexpr std::string_view kBackground = "mini_info_bg.png";
constexpr engine::Point kBackgroundPlace{0, 21};
constexpr float kBackgroundScale = 1.03f;

constexpr float kNameSize = 30;
constexpr float kAmountSize = 25;
constexpr engine::Point kName{50, 26};
constexpr engine::Point kLevel{16, 30};  // centred above it
constexpr engine::Color3 kLevelColor{247, 210, 0};
constexpr engine::Point kPhysical{200, 32};
constexpr engine::Point kPower{270, 32};
constexpr engine::Point kGold{344, 32};
constexpr engine::Point kSilver{426, 32};
// The widths that the level and the name may take before they reach the bar's edge or the stamina: longer ones
// are drawn smaller.
constexpr float kLevelWidth = 20;
// From x = 50 a name of full width ends at 194, just short of the stamina at 200.
constexpr float kNameWidth = 144;

// Call it after the text is set, since it measures the current text. A name 180 wide is scaled to
// 144 / 180 = 0.8; one that fits goes back to 1, which undoes the shrinking for an earlier, longer
// text.
void fitWidth(engine::Label& label, float width) {
    const float own = label.getContentSize().width;
    label.setScale(own > width ? width / own : 1.0f);
}

}  // namespace

std::string shownPhysical(std::string_view physical) {
    // "-3" becomes "0" and "57" stays "57"; the number is used only for the test, so other text
    // keeps its form.
    return engine::toInt(physical) < 0 ? std::string("0") : std::string(physical);
}

engine::Ref<MiniInfoLayer> MiniInfoLayer::create() {
    return engine::makeNode<MiniInfoLayer>();
}

bool MiniInfoLayer::init() {
    auto background = makePicture(std::string(kBackground), kBackgroundPlace);
    if (!background) return false;
    background->setScale(kBackgroundScale);
    addChild(std::move(background));

    const auto add = [this](float size, engine::Point place, engine::Color3 color = engine::kWhite) {
        auto label = makeLabel("", size, place, color);
        // The pointer is saved before the move empties the reference. It stays null if no label
        // was made, which the check below turns into a failed `init`.
        engine::Label* kept = label.get();
        if (label) addChild(std::move(label));
        return kept;
    };
    labels_.name = add(kNameSize, kName);
    labels_.level = add(kNameSize, kLevel, kLevelColor);
    labels_.gold = add(kAmountSize, kGold);
    labels_.silver = add(kAmountSize, kSilver);
    labels_.physical = add(kAmountSize, kPhysical);
    labels_.power = add(kAmountSize, kPower);
    if (!labels_.name || !labels_.level || !labels_.gold || !labels_.silver || !labels_.physical || !labels_.power)
        return false;
    // Anchored at its middle, the level stays centred on x = 16 at any length or scale.
    labels_.level->setAnchorPoint({0.5f, 0});

    // Without this the layer gets no key events and `keyBackClicked` isn't called.
    setKeypadEnabled(true);
    updateInfo();
    return true;
}

void MiniInfoLayer::keyBackClicked() {
    DialogViewLayer::showQuit();
}

void MiniInfoLayer::updateInfo() {
    const DataManager& data = dataManager();
    const VUser* player = data.user.get();
    // With no player the labels keep what they last showed, and `init` still succeeds with an
    // empty bar.
    if (player == nullptr) return;
    labels_.level->setString(DataManager::toString(player->getLevel()));
    labels_.name->setString(player->getName());
    fitWidth(*labels_.level, kLevelWidth);
    fitWidth(*labels_.name, kNameWidth);
    labels_.physical->setString(shownPhysical(player->getPhysical()));
    labels_.silver->setString(toWan(player->getSilver(), data.tables));
    labels_.power->setString(toWan(player->getPower(), data.tables));
    labels_.gold->setString(toWan(player->getGold(), data.tables));
}

}  // namespace rpg
