#pragma once

// The fixed overlay of a duel: for each side the fighter's portrait, level and name, the rest of the team in a
// column (waiting above, beaten below), a hit-point bar with a slower trail, a gas gauge, the fighter's three skills
// and the row of active buffs; the round and KO banners; the skip button; and the result panel that ends the duel.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {
class Label;
class MenuItem;
class ProgressBar;
}  // namespace engine

namespace rpg {

class PKFinalLayer;
class VPKData;
class VPKRound;
class VUser;

/// It computes nothing of the battle: it is told of the teams, each round, each landing hit, each gas change, each
/// buff cast and each round's end, and keeps its own hit points.
class PKUILayer final : public engine::Layer {
public:
    /// The skip button works from this many seconds after the battle shows, for players above `kSkipLevel`.
    static constexpr float kSkipDelay = 10;
    static constexpr int kSkipLevel = 19;
    /// Players up to this level get the old master's tip.
    static constexpr int kTipLevel = 14;
    /// So much gas fills a gauge.
    static constexpr float kGasFull = 8;

    static engine::Ref<PKUILayer> create();

    bool init();
    /// The teams of the report, and the report for the result panel. The report outlives the display.
    void initData(const VPKData& report);
    void initRound(const VPKRound& round);
    /// One hit of `value` (negative heals) on the left side or the right.
    void initHurt(bool left, int value);
    void initGas(float left, float right);
    /// Adds the buff to the side unless it has it already (ids compared as numbers), then redraws the rows.
    void addBuff(std::string_view buffId, bool left);
    void updateBuff();
    /// The KO banner, a second from now.
    void end();
    void endCallback();
    /// Enables the skip button.
    void finishCallback();
    /// Skip, or the end of the battle: the result panel slides in and the playback stops.
    void menuEnterCallback();

    /// What the battle does when it is skipped or over, besides showing the result: the duel stops its clock.
    void setOnFinish(std::function<void()> onFinish) { onFinish_ = std::move(onFinish); }

    PKFinalLayer* getFinalLayer() const { return final_; }
    engine::MenuItem* getSkipButton() const { return skip_; }
    const std::vector<std::string>& getBuffs(bool left) const { return left ? leftBuffs_ : rightBuffs_; }
    int getHp(bool left) const { return left ? leftHp_ : rightHp_; }
    engine::Label* getNameLabel(bool left) const { return left ? leftName_ : rightName_; }
    engine::Label* getHpLabel(bool left) const { return left ? leftHpText_ : rightHpText_; }
    engine::Label* getSkillLabel(bool left) const { return left ? leftSkill_ : rightSkill_; }
    engine::ProgressBar* getHpBar(bool left) const { return left ? leftBar_ : rightBar_; }
    engine::ProgressBar* getGasBar(bool left) const { return left ? leftGas_ : rightGas_; }
    engine::Node* getPortraitLayer(bool left) const { return left ? leftPortrait_ : rightPortrait_; }
    engine::Node* getBuffLayer() const { return buffLayer_; }

    /// One side of the display, as the round set-up fills it.
    struct Side;

private:
    void addOldMasterTip(int level);
    void fillSide(const Side& look, const VUser* fighter, const std::vector<const VUser*>& team);
    void addSkills(const Side& look, const VUser& fighter);
    void expireBuffs();
    void showHp(bool left, float seconds, float trailSeconds, float scale);

    std::vector<std::string> leftBuffs_;
    std::vector<std::string> rightBuffs_;
    std::vector<const VUser*> leftTeam_;
    std::vector<const VUser*> rightTeam_;
    int leftHp_ = 0;
    int rightHp_ = 0;
    int leftMaxHp_ = 0;
    int rightMaxHp_ = 0;
    int leftGasMax_ = 0;
    int rightGasMax_ = 0;
    engine::MenuItem* skip_ = nullptr;
    engine::Label* leftName_ = nullptr;
    engine::Label* rightName_ = nullptr;
    engine::Label* leftHpText_ = nullptr;
    engine::Label* rightHpText_ = nullptr;
    engine::Label* leftSkill_ = nullptr;
    engine::Label* rightSkill_ = nullptr;
    engine::Node* leftPortrait_ = nullptr;
    engine::Node* rightPortrait_ = nullptr;
    engine::Node* buffLayer_ = nullptr;
    engine::ProgressBar* leftBar_ = nullptr;
    engine::ProgressBar* rightBar_ = nullptr;
    engine::ProgressBar* leftTrail_ = nullptr;
    engine::ProgressBar* rightTrail_ = nullptr;
    engine::ProgressBar* leftGas_ = nullptr;
    engine::ProgressBar* rightGas_ = nullptr;
    PKFinalLayer* final_ = nullptr;
    std::function<void()> onFinish_;
};

}  // namespace rpg
