/*
 * Formats numbers and times for display, picks grade colours and resolves resource paths. The unit
 * words come from the text table, which is why the formatting functions that append them take the
 * tables as a parameter. `findResPath` tests a path before it touches the file system and falls
 * back to the default icon.
 */
#include "core/Format.h"

#include "core/Tables.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"

namespace rpg {

namespace {

/// A path that a peer could have steered out of the resource root, or cut short with a zero byte.
bool unsafePath(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) return true;
    for (const auto segment : engine::split(path, '/')) {
        // Only a whole segment counts: "a/../b" is rejected, while "a..b/c" passes.
        if (segment == "..") return true;
    }
    return false;
}

}  // namespace

std::string toString(int value) {
    // The uneven limits keep the result to nine characters, the minus sign included.
    if (value > 999999999 || value < -99999999) return "0";
    return std::to_string(value);
}

std::string toTime(int seconds, const Tables& tables) {
    struct Unit {
        int seconds;
        int text;
    };
    constexpr Unit kUnits[] = {{86400, units::kDay}, {3600, units::kHour}, {60, units::kMinute}, {0, units::kSecond}};

    std::string out;
    // 3661 gives 1 hour and leaves 61, then 1 minute and leaves 1, then 1 second. 86400 is not
    // above the day's limit, so it reads as 24 hours.
    int left = seconds;
    for (const auto& unit : kUnits) {
        // Strictly above: a whole hour reads as 60 minutes.
        if (left <= unit.seconds) continue;
        // The zero marks the seconds row, which is written as it stands; leaving the loop here
        // also avoids dividing by zero.
        if (unit.seconds == 0) {
            out += toString(left) + tables.text(unit.text);
            break;
        }
        out += toString(left / unit.seconds) + tables.text(unit.text);
        left %= unit.seconds;
    }
    return out;
}

std::string toWan(std::string_view number, const Tables& tables) {
    const int value = engine::toInt(number);
    // 10000 itself stays as text. Above that the remainder is cut, not rounded: 25999 shows as 2
    // and the unit.
    if (value <= 10000) return std::string(number);
    return std::to_string(value / 10000) + tables.text(units::kTenThousand);
}

std::string toShiWan(int value, const Tables& tables) {
    if (value <= 9999999) return toString(value);
    // Uses `std::to_string` on the quotient, so 1000000000 shows as 100000 and the unit, although
    // `toString` would turn the undivided value into "0".
    return std::to_string(value / 10000) + tables.text(units::kTenThousand);
}

std::string getChineseNumber(int n, const Tables& tables) {
    // Summed in 64 bits: no n can overflow it, and no id that large has a row.
    const std::int64_t id = std::int64_t{units::kNumberWords} + n;
    return id > 999999999 ? std::string() : tables.text(std::to_string(id));
}

engine::Color3 getTypeColor(int grade) {
    switch (grade) {
        case 2: return {96, 255, 0};
        case 3: return {0, 24, 255};
        case 4: return {190, 0, 255};
        case 5: return {255, 102, 0};
        default: return engine::kBlack;
    }
}

std::string replaceString(std::string text, std::string_view from, std::string_view to) {
    // An empty `from` matches at every position, so the loop below would never end.
    if (from.empty()) return text;
    // The search resumes behind the inserted text: replacing "a" by "ab" in "aa" gives "abab" and
    // stops.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string findResPath(std::string_view root, std::string_view path) {
    std::string full = engine::concat(root, path);
    if (!unsafePath(path) && engine::isReadableFile(full)) return full;
    engine::logMissing("file", path);
    return engine::concat(root, kDefaultIcon);
}

}  // namespace rpg
