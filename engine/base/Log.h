#pragma once

// The log: plain lines, no levels, from any thread. What is logged is data and never a format string.

#include <functional>
#include <string_view>

#include "engine/base/Strings.h"

namespace engine {

using LogSink = std::function<void(std::string_view line)>;

/// Sends lines to `sink`, one at a time; an empty sink restores standard error.
void setLogSink(LogSink sink);

void logLine(std::string_view line);

void logMessage(const auto&... pieces) {
    logLine(concat(pieces...));
}

/// Lines that report an absent resource start with this, which lets a test or a tool watch for them.
inline constexpr std::string_view kMissingPrefix = "missing ";

/// Reports an absent resource, as in "missing frame: hand.png".
inline void logMissing(std::string_view kind, std::string_view name) {
    logMessage(kMissingPrefix, kind, ": ", name);
}

}  // namespace engine
