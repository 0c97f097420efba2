#pragma once

// How numbers, times and grades look on screen, and where resource files are found.

#include <string>
#include <string_view>

#include "engine/base/Geometry.h"
#include "engine/base/Strings.h"

namespace rpg {

class Tables;

/// The text ids of the units that these formats append.
namespace units {
inline constexpr int kDay = 40081;
inline constexpr int kHour = 40082;
inline constexpr int kMinute = 40083;
inline constexpr int kSecond = 40084;
inline constexpr int kTenThousand = 40021;
/// The number word of n is the text 40060 + n.
inline constexpr int kNumberWords = 40060;
}  // namespace units

/// The default icon, under the resource root, shown for any picture that is missing.
inline constexpr std::string_view kDefaultIcon = "npc/icon/40001.png";

/// The value in decimal, or "0" above 999999999 and below -99999999, which the interface never shows.
std::string toString(int value);

/// Days, hours, minutes and seconds, each with its unit and only when above zero; a whole unit shows in the next
/// smaller one (3600 reads as 60 minutes). Nothing for zero or less.
std::string toTime(int seconds, const Tables& tables);

/// Above 10000, the ten-thousands and their unit; otherwise the text as it stands.
std::string toWan(std::string_view number, const Tables& tables);

/// Above 9999999, the ten-thousands and their unit; otherwise `toString`.
std::string toShiWan(int value, const Tables& tables);

/// The number word of n from the text table, or empty.
std::string getChineseNumber(int n, const Tables& tables);

/// The colour of a quality grade, 1 to 5; black for any other.
engine::Color3 getTypeColor(int grade);

/// A caption and its value with one blank between them, as a screen writes an amount after its name. A caption
/// that already ends in blanks, or a value that begins with them, keeps a single one: the same caption is joined
/// straight to figures elsewhere, so it may carry its own.
inline std::string joinWithBlank(std::string_view caption, std::string_view value) {
    while (caption.ends_with(' ')) caption.remove_suffix(1);
    while (value.starts_with(' ')) value.remove_prefix(1);
    return engine::concat(caption, " ", value);
}

/// Replaces every occurrence of `from` that was in `text`; inserted text is not searched again.
std::string replaceString(std::string text, std::string_view from, std::string_view to);

/// `root` + `path` when that is a readable file, else `root` + the default icon, whether or not that exists. A path
/// that climbs with a ".." segment or holds a zero byte counts as missing: ids from peers end up in paths.
std::string findResPath(std::string_view root, std::string_view path);

}  // namespace rpg
