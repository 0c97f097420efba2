/*
 * Keeps the rounds as an owned chain with a plain pointer to its last one, so that appending needs
 * no walk from the start, and reads the reward from an answer.
 */
#include "core/VPKData.h"

#include "core/Format.h"
#include "core/JsonReader.h"

namespace rpg {

void VPKData::setStart(std::unique_ptr<VPKRound> first) {
    start = std::move(first);
    // `last` owns nothing and must follow every change of the chain; a null `first` leaves it
    // null, which `addRound` takes as an empty chain.
    last = start.get();
    while (last != nullptr && last->getTo() != nullptr) last = last->getTo();
}

void VPKData::addRound(std::unique_ptr<VPKRound> round) {
    if (last == nullptr) return setStart(std::move(round));
    // The added round may bring followers of its own, so `last` then moves on to the true end.
    last->setTo(std::move(round));
    while (last->getTo() != nullptr) last = last->getTo();
}

bool VPKData::setDrop(const JsonReader& value) {
    drop = Drop();
    const auto amount = [&](std::string_view name, std::string& field) {
        // These four amounts may come as a number or as text, and both end up as text; the
        // "matter" members below are read as text only.
        const JsonReader member = value.member(name);
        if (!member.present()) return;
        field = member.isInteger() ? toString(member.asInt()) : member.asTextOrInt();
    };
    amount("oriexp", drop.oriexp);
    amount("power", drop.power);
    amount("silver", drop.silver);
    amount("score", drop.score);
    if (const auto iron = value.optionalInt("iron")) drop.iron = *iron;
    if (auto matter = value.optionalText("matter1")) drop.matter1 = std::move(*matter);
    if (auto matter = value.optionalText("matter2")) drop.matter2 = std::move(*matter);
    if (auto matter = value.optionalText("matter3")) drop.matter3 = std::move(*matter);
    return value.ok();
}

}  // namespace rpg
