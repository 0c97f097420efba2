#include "ui/DialogManager.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Strings.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "ui/AnimatePacker.h"
#include "ui/BattleScene.h"
#include "ui/DialogViewLayer.h"
#include "ui/DropViewLayer.h"
#include "ui/Town.h"
#include "ui/Tutorial.h"

namespace rpg {

namespace {

// A floating line: black over a white copy one point up and right, centred on the screen.
constexpr float kWordSize = 50;
constexpr engine::Point kWordEdge{513, 291};
constexpr engine::Point kWordText{512, 290};

// The summary: a line a reward member, from y 280 down, the caption left of its value.
constexpr float kLineSize = 30;
constexpr float kFirstLineY = 280;
constexpr float kLineStep = 32;
constexpr float kCaptionX = 416;
constexpr float kValueX = 560;
constexpr engine::Color3 kCaptionColor{0, 211, 255};

// Every floating layer: in, up, a pause, out.
constexpr float kFadeInSeconds = 0.2f;
constexpr float kRiseSeconds = 0.3f;
constexpr engine::Point kRisenTo{0, 80};
constexpr float kHoldSeconds = 0.5f;
constexpr float kFadeOutSeconds = 0.5f;
static_assert(kFadeInSeconds + kRiseSeconds + kHoldSeconds + kFadeOutSeconds == DialogManager::kFloatSeconds);

/// The server's messages that the player must acknowledge, in the one-button dialog.
constexpr std::array kAcknowledgedWords = {41004, 41006, 41008};

/// Amounts shown as they come, unless "0". Gold counts only as text: a numeric gold is the server's other use of it.
struct Amount {
    std::string_view member;
    int caption;
    bool textOnly = false;
};
constexpr Amount kAmounts[] = {
    {"oriexp", 40001}, {"silver", 40002},   {"power", 40046},
    {"social", 40242}, {"physical", 40108}, {"gold", 40003, true},
};

/// Building materials, integers only, shown also when 0.
constexpr Amount kMaterials[] = {{"mu", 40243}, {"si", 40244}, {"tie", 40245}};

constexpr std::string_view kIdMembers[] = {"matter1", "skill", "hero", "master", "car"};

// Items that mean something of their own.
constexpr int kFirstHiddenItem = 900001;
constexpr int kLastHiddenItem = 900012;
constexpr std::string_view kNamedItems[] = {"600001", "700001"};
constexpr int kItemCaption = 40022;
constexpr std::string_view kFirstEquipment = "800001";
constexpr int kFirstEquipmentStep = 700024;

constexpr std::string_view kFirstSkill = "5001";
constexpr std::string_view kFirstHero = "41001";
constexpr int kFirstHeroStep = 700059;
/// Masters are shown from the level above this one.
constexpr int kMasterLevel = 18;
constexpr std::string_view kFirstMount = "3101";

// The battle opening.
constexpr std::string_view kOpeningFile = "ui/pk_load.xml";
constexpr std::string_view kOpeningFrame = "pk_load (1).png";
constexpr std::string_view kOpeningAnimation = "pk_eff";
constexpr float kOpeningScale = 2;

/// Where the panel stands in the town.
constexpr engine::Point kPanelPlace{10, 70};

/// The layer of the battle opening. However it ends, on time or with the scene beneath it closing first, the next
/// battle request is let through, so that the gate never stays shut.
class Opening final : public engine::Layer {
public:
    ~Opening() override { dataManager().canFight = true; }

    /// The opening has played: it goes, and the battle may start.
    void end() {
        dataManager().canFight = true;
        removeFromParent();
    }
};

/// Whether a reward object's members have the shapes the summary reads; it acts on none otherwise.
bool readable(const JsonReader& reward) {
    using Kind = JsonReader::Kind;
    for (const auto& amount : kAmounts) {
        const Kind kind = reward.member(amount.member).kind();
        if (kind != Kind::Missing && kind != Kind::Text && kind != Kind::Integer) return false;
    }
    for (const auto member : kIdMembers) {
        const Kind kind = reward.member(member).kind();
        if (kind != Kind::Missing && kind != Kind::Text) return false;
    }
    for (const auto& material : kMaterials) {
        const Kind kind = reward.member(material.member).kind();
        if (kind == Kind::Number) return false;  // a fraction; any other non-number is passed over
    }
    return true;
}

bool isHiddenItem(std::string_view id) {
    const int number = engine::toInt(id);
    return id.size() == 6 && number >= kFirstHiddenItem && number <= kLastHiddenItem;
}

/// Fades in, rises, waits, fades out and goes.
void floatAway(engine::Ref<engine::Layer> layer) {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (scene == nullptr) return;
    layer->runAction(engine::Sequence::create(
        engine::FadeIn::create(kFadeInSeconds), engine::MoveTo::create(kRiseSeconds, kRisenTo),
        engine::Delay::create(kHoldSeconds), engine::FadeOut::create(kFadeOutSeconds), engine::RemoveSelf::create()));
    scene->addChild(std::move(layer), DialogManager::kOverlayZ);
}

/// The summary's lines, packed from the top.
class Summary {
public:
    Summary() : layer_(engine::Layer::create()) {}

    void add(std::string_view caption, std::string_view value) {
        const float y = kFirstLineY - kLineStep * static_cast<float>(lines_++);
        if (auto label = makeLabel(value, kLineSize, {kValueX, y})) layer_->addChild(std::move(label));
        if (auto label = makeLabel(caption, kLineSize, {kCaptionX, y}, kCaptionColor))
            layer_->addChild(std::move(label));
    }

    engine::Ref<engine::Layer> release() { return std::move(layer_); }

private:
    engine::Ref<engine::Layer> layer_;
    int lines_ = 0;
};

}  // namespace

DialogManager::DialogManager() {
    Upcall<Messages>::install(this);
}

DialogManager::~DialogManager() {
    Upcall<Messages>::install(nullptr);
}

void DialogManager::showWord(std::string_view textId) {
    const std::string content = dataManager().tables.text(textId);
    if (content.empty()) return;

    if (std::ranges::find(kAcknowledgedWords, engine::toInt(textId)) != kAcknowledgedWords.end()) {
        if (auto box = DialogViewLayer::create()) {
            box->setType(DialogViewLayer::OneButton);
            box->setDialog(content);
            box->show();
        }
        return;
    }
    showNotice(content);
}

void DialogManager::showQuit() {
    DialogViewLayer::showQuit();
}

void DialogManager::showNotice(std::string_view text) {
    auto layer = engine::Layer::create();
    for (const auto& [place, color] : {std::pair{kWordEdge, engine::kWhite}, std::pair{kWordText, engine::kBlack}}) {
        auto label = makeLabel(text, kWordSize, place, color);
        if (!label) continue;
        label->setAnchorPoint({0.5f, 0});
        layer->addChild(std::move(label));
    }
    floatAway(std::move(layer));
}

void DialogManager::showDrop(const JsonReader& reward) {
    if (!reward.isObject() || !readable(reward)) return;
    DataManager& data = dataManager();
    DropViewLayer* panel = getLayer();
    Summary summary;

    for (const auto& amount : kAmounts) {
        const JsonReader value = reward.member(amount.member);
        if (!value.present() || (amount.textOnly && !value.isText())) continue;
        const std::string shown = value.isText() ? value.asText() : DataManager::toString(value.asInt());
        if (shown != "0") summary.add(data.text(amount.caption), shown);
    }

    if (const auto item = reward.optionalText("matter1"); item && !isHiddenItem(*item)) {
        if (std::ranges::find(kNamedItems, *item) != std::end(kNamedItems)) {
            if (const auto row = data.getConfig(Table::Matter, *item))
                summary.add(data.text(kItemCaption), row.text("name"));
        } else {
            if (*item == kFirstEquipment) tutorial().startGuide(kFirstEquipmentStep);
            if (panel != nullptr) panel->addMatter(*item);
        }
    }
    if (const auto skill = reward.optionalText("skill")) {
        if (*skill == kFirstSkill) {
            town().moveSkillClip();
        } else if (panel != nullptr) {
            panel->addSkill(*skill);
        }
    }
    if (const auto hero = reward.optionalText("hero")) {
        if (*hero == kFirstHero) tutorial().setCurrentStep(kFirstHeroStep);
        if (panel != nullptr) panel->addHero(*hero);
    }
    if (const auto master = reward.optionalText("master")) {
        if (data.user && data.user->getLevel() > kMasterLevel && panel != nullptr) panel->addMaster(*master);
    }
    for (const auto& material : kMaterials) {
        const JsonReader value = reward.member(material.member);
        if (value.isInteger()) summary.add(data.text(material.caption), DataManager::toString(value.asInt()));
    }
    if (const auto car = reward.optionalText("car"); car && *car == kFirstMount) {
        if (data.user) data.user->setCar(std::string(kFirstMount));
        town().updateHero();
    }

    floatAway(summary.release());
}

void DialogManager::showPk(engine::Ref<BattleScene> battle) {
    if (!battle) return;
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (scene == nullptr) {
        dataManager().canFight = true;
        engine::Director::instance().pushScene(std::move(battle));
        return;
    }

    animatePacker().loadAnimations(dataManager().findResPath(kOpeningFile));
    auto sprite = engine::Sprite::createWithFrameName(std::string(kOpeningFrame));
    if (!sprite) sprite = engine::Sprite::create();  // the battle still starts on time
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(kOpeningScale);
    if (auto effect = animatePacker().getAnimate(kOpeningAnimation)) sprite->runAction(std::move(effect));

    // The opening owns the battle until it hands it to the director.
    auto opening = std::make_shared<Opening>();
    sprite->runAction(engine::Sequence::create(engine::Delay::create(kOpeningSeconds),
                                               engine::CallFunc::create([opening = opening.get(), battle] {
                                                   engine::Ref<BattleScene> handed = battle;
                                                   opening->end();
                                                   handed->setTag(BattleScene::kTag);
                                                   if (!BattleScene::isRunning())
                                                       engine::Director::instance().pushScene(std::move(handed));
                                               })));
    opening->addChild(std::move(sprite));
    scene->addChild(std::move(opening), kOverlayZ);
}

engine::Ref<DropViewLayer> DialogManager::setLayer() {
    auto panel = DropViewLayer::create();
    if (!panel) return nullptr;
    panel->setPosition(kPanelPlace);
    panel->setVisible(false);
    panel_ = panel;
    return panel;
}

}  // namespace rpg
