/*
 * Builds a duel report in one pass over the answer: result and extras, the reward, both teams,
 * then the rounds with their steps. A failed read does not return at once; it marks the reader,
 * the loops stop on that mark, and `buildDuelReport` looks at it once at the end. The player is
 * therefore changed only after everything else has been read.
 */
#include "core/DuelReport.h"

#include "core/JsonReader.h"
#include "core/Tables.h"
#include "core/VUser.h"

namespace rpg {

namespace {

void readTeam(const JsonReader& team, std::vector<std::unique_ptr<VUser>>& into, const Tables& tables,
              const VUser* player) {
    // Testing `ok` on each turn ends the loop after the first bad element. A fighter that comes
    // back null is left out, so the team never holds null pointers.
    for (std::size_t i = 0; i < team.size() && team.ok(); ++i) {
        if (auto fighter = VUser::creat(team[i], tables, player)) into.push_back(std::move(fighter));
    }
}

// Returns a round even when reading failed, possibly half filled; the final check in
// `buildDuelReport` discards it with the report.
std::unique_ptr<VPKRound> readRound(const JsonReader& element, int number, const Tables& tables, const VUser* player) {
    auto round = std::make_unique<VPKRound>();
    round->number = number;
    if (!element.isObject()) element.fail("not an object");
    const JsonReader info = element.requiredObject("info");
    round->left = VUser::creat(info.requiredObject("left"), tables, player);
    round->right = VUser::creat(info.requiredObject("right"), tables, player);
    const JsonReader steps = element.requiredArray("pk");
    for (std::size_t i = 0; i < steps.size() && steps.ok(); ++i) {
        const std::string step = steps[i].asText();
        round->addStep(VPKStep::create(step));
    }
    return round;
}

}  // namespace

std::unique_ptr<VPKData> buildDuelReport(const JsonReader& answer, const DuelOptions& options, const Tables& tables,
                                         VUser* player) {
    const JsonReader pk = options.atTop ? answer : answer.requiredObject("pk");
    const int win = pk.requiredInt("win");

    auto report = std::make_unique<VPKData>();
    if (options.readsMounts) {
        if (auto mount = pk.optionalText("lma")) report->lma = std::move(*mount);
        if (auto mount = pk.optionalText("rma")) report->rma = std::move(*mount);
    }
    report->setResult(win);
    if (options.readsLost) {
        if (const auto lost = answer.optionalInt("lost")) report->lost = *lost;
    }
    report->setPlace(options.place);

    // The reward is read and checked here, and merged only once the whole report has read.
    std::optional<JsonReader> reward;
    if (options.reward != DuelOptions::Reward::NotRead) {
        // Fetched as a plain member so that the options can decide about a wrong type: a "drop" of
        // 0 is passed over under `Merged` but fails the answer under `MergedOrFailed`. An absent
        // one fails neither.
        const JsonReader drop = pk.member("drop");
        if (drop.isObject()) {
            report->setDrop(drop);
            VUser::checkDrop(drop);
            reward = drop;
        } else if (drop.present() && options.reward == DuelOptions::Reward::MergedOrFailed) {
            drop.fail("not an object");
        }
    }

    readTeam(pk.requiredArray("left"), report->left, tables, player);
    readTeam(pk.requiredArray("right"), report->right, tables, player);
    const JsonReader rounds = pk.requiredArray("reports");
    for (std::size_t i = 0; i < rounds.size() && rounds.ok(); ++i) {
        // Rounds are numbered from 1, so element 0 becomes round 1.
        report->addRound(readRound(rounds[i], static_cast<int>(i) + 1, tables, player));
    }

    // This has to stay ahead of the merge, since a reward already added would remain with the
    // player although the report is thrown away.
    if (!answer.ok()) return nullptr;
    if (reward && player != nullptr) player->addDrop(*reward);
    return report;
}

}  // namespace rpg
