#pragma once

// The duel playback: the scene that plays a duel report back as an animation. It is the clock: it walks the
// report's rounds and each round's steps, and hands them at fixed delays to its arena and its display.

#include <memory>
#include <optional>

#include "battle/BattleSheet.h"
#include "core/VPKData.h"
#include "ui/BattleScene.h"

namespace rpg {

class FightViewLayer;
class PKUILayer;

/// Made by the duel starter (or pushed as it stands by the training screen). It owns its report, its two layers and
/// the hold of the battle sheet; every call-back it schedules dies with it. As a battle scene it gives any answer
/// that arrives during the battle its first look and handles none.
///
/// Timing, from the moment the scene shows: the first step at 1.4 s; each step its play time after the one before;
/// a round's last step starts the round's end: the KO banner 1 s later, the next round's walk-in 2.6 s later and its
/// first step 3.5 s later, or, after the battle's last step, the result panel 2.6 s later. Rounds without steps are
/// passed over; a report with none at all goes to the result panel after the opening delay.
class FightScene final : public BattleScene {
public:
    static constexpr float kOpeningDelay = 1.4F;
    static constexpr float kRoundEndDelay = 2.6F;
    static constexpr float kNextRoundDelay = 3.5F;

    /// Null when a layer cannot be made (the battle sheet is missing, say).
    static engine::Ref<FightScene> create();

    bool init();
    /// Takes the report and sets its first round up. Once, before the scene is pushed; null plays as an empty report.
    void setData(std::unique_ptr<VPKData> report);

    void initRound(const VPKRound& round);
    void initStep(const VPKStep& step);
    /// One tick of the playback: plays the current step and schedules what follows it.
    void runPK();
    void overRound();
    /// The result panel, as the skip button shows it.
    void overFight();

    void onEnter() override;
    void onExit() override;

    const VPKData* getReport() const { return report_.get(); }
    FightViewLayer* getFightView() const { return fightView_; }
    PKUILayer* getUI() const { return ui_; }

private:
    std::optional<BattleSheet> sheet_;
    std::unique_ptr<VPKData> report_;
    const VPKRound* round_ = nullptr;
    const VPKStep* step_ = nullptr;
    FightViewLayer* fightView_ = nullptr;
    PKUILayer* ui_ = nullptr;
};

}  // namespace rpg
