#pragma once

// The dungeon fight: the scene that plays a team-dungeon report back. Both teams stand in two columns; every step
// sends the two fighters of each exchange to one of six meeting spots, where they trade blows while their bars run
// from the exchange's start to its end. The numbers are the report's; only where they meet and how many blows they
// trade is drawn at random.

#include <memory>
#include <optional>

#include "battle/BattleSheet.h"
#include "core/VFbPkData.h"
#include "ui/BattleScene.h"

namespace rpg {

class FbNpcSprite;
class FubenFinalLayer;
class JsonReader;

/// The lobby makes it from its report answer, in this order, and then shows it in its own place:
///
///     auto fight = FubenFightScene::create();
///     if (!fight || !fight->setNpcs(answer.requiredArray("left"), answer.requiredArray("right"))) return;
///     auto battle = buildFubenReport(answer, player);
///     if (!battle) return;
///     fight->setData(std::move(battle->report));
///
/// The first step plays from the moment the scene shows. After the last one the result panel slides down, and its
/// exit pops the scene. As a battle scene it gives any answer that arrives during the fight its first look
/// (messages, rewards, the waiting flag) and handles none, and no duel is pushed over it. A report without steps goes
/// straight to the result panel; an exchange that names a fighter the teams lack is played by the one it has.
class FubenFightScene final : public BattleScene {
public:
    /// Where the first fighter of each team stands; the others stand below, a row apart.
    static constexpr engine::Point kLeftColumn{124, 220};
    static constexpr engine::Point kRightColumn{900, 220};
    static constexpr float kRowGap = 60;
    /// Where each fighter of an exchange stops, from the spot.
    static constexpr float kLeftOffset = -30;
    static constexpr float kRightOffset = 60;
    /// The result panel waits above the screen until the last step has played and one second more.
    static constexpr engine::Point kResultParked{0, 576};
    static constexpr float kResultWait = 1;
    static constexpr float kResultSlide = 0.3F;

    /// Null when the result panel cannot be made (the battle sheet is missing, say): the fight could not end.
    static engine::Ref<FubenFightScene> create();

    bool init();
    /// Places both teams from the answer's two arrays of fighter objects, left first. False, with the reader failed
    /// and nobody placed, when either is not an array or one fighter lacks a member.
    bool setNpcs(const JsonReader& left, const JsonReader& right);
    /// Takes the report and starts the playback with its first step. Once.
    void setData(std::unique_ptr<VFbPkData> report);

    /// Plays the current step and schedules the next one, or the result panel after the last.
    void runStep();
    /// Plays one exchange of the current step.
    void runFight(const Fues& exchange);

    /// The six meeting spots; any other number gives spot 0.
    static float getX(int spot);
    static float getY(int spot);

    void onExit() override;

    engine::Node* getFighters() const { return fighters_; }
    FubenFinalLayer* getResult() const { return result_; }
    /// The longest exchange of the step played last, in seconds.
    float getLongest() const { return longest_; }
    /// The fighter of that id, the one placed last when two share it; null when none has it.
    FbNpcSprite* findFighter(const std::string& id) const;

private:
    std::optional<BattleSheet> sheet_;
    engine::Node* fighters_ = nullptr;
    FubenFinalLayer* result_ = nullptr;
    std::unique_ptr<VFbPkData> report_;
    const VFBStep* step_ = nullptr;
    float longest_ = 0;
};

}  // namespace rpg
