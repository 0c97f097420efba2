/*
 * Turns the battle answer into a report, its chain of steps and the two team readers. Failures
 * found on the way collect in the error that the readers share, so one check near the end decides
 * the result. The player is touched only past that check.
 */
#include "core/FubenReport.h"

#include "core/VUser.h"

namespace rpg {

std::optional<FubenBattle> buildFubenReport(const JsonReader& answer, VUser* player) {
    auto report = std::make_unique<VFbPkData>();
    JsonReader left = answer.requiredArray("left");
    JsonReader right = answer.requiredArray("right");

    const JsonReader steps = answer.requiredArray("pk");
    std::unique_ptr<VFBStep> first;
    VFBStep* last = nullptr;
    for (std::size_t i = 0; i < steps.size() && steps.ok(); ++i) {
        auto step = VFBStep::create(steps[i]);
        if (!step) break;
        // Taken before the move below empties `step`. With three steps, the first two get `flag`
        // set here and the last does not.
        VFBStep* added = step.get();
        if (last == nullptr) {
            first = std::move(step);
        } else {
            last->flag = true;
            last->setTo(std::move(step));
        }
        last = added;
    }
    report->setStart(std::move(first));

    // The reward is read and checked here, and merged only once the whole report has read.
    const JsonReader drop = answer.member("drop");
    if (drop.isObject()) {
        report->setDrop(drop);
        VUser::checkDrop(drop);
    }
    if (const auto win = answer.optionalInt("win")) report->win = *win > 0;

    if (!answer.ok()) return std::nullopt;
    if (drop.isObject() && player != nullptr) player->addDrop(drop);
    return FubenBattle{std::move(report), std::move(left), std::move(right)};
}

}  // namespace rpg
