/*
 * Turns the hall's JSON list into prisoners and tells from `time` and `work` whether one is busy
 * or has work to collect.
 */
#include "town/Furu.h"

#include "core/JsonReader.h"
#include "engine/base/Strings.h"

namespace rpg {

bool Furu::working() const {
    return time > 0;
}

bool Furu::done() const {
    // With no time left, work "2" is done, while "0" is idle.
    return time <= 0 && engine::toInt(work) > 0;
}

std::optional<std::vector<Furu>> readPrisoners(const JsonReader& list) {
    std::vector<Furu> prisoners;
    prisoners.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonReader one = list[i];
        prisoners.push_back({
            .id = one.requiredText("id"),
            .uid = one.requiredText("uid"),
            .name = one.requiredText("name"),
            .level = one.requiredText("level"),
            .mid = one.requiredText("mid"),
            .work = one.requiredText("work"),
            .time = one.requiredInt("time"),
        });
    }
    // One check after the loop covers every element, so nobody gets a partial list.
    if (!list.ok()) return std::nullopt;
    return prisoners;
}

}  // namespace rpg
