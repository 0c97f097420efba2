/*
 * Passes lines to a replaceable sink or to standard error, with one mutex guarding both the sink
 * and the output.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>

#include "engine/base/Immortal.h"

namespace engine {

namespace {

struct Output {
    std::mutex lock;
    LogSink sink;
};

Output& output() {
    static Immortal<Output> instance;
    return *instance;
}

}  // namespace

void setLogSink(LogSink sink) {
    const std::scoped_lock guard(output().lock);
    output().sink = std::move(sink);
}

void logLine(std::string_view line) {
    // Held while the sink runs, so a sink must not log or replace the sink itself.
    const std::scoped_lock guard(output().lock);
    if (output().sink) {
        output().sink(line);
        return;
    }
    const std::string text = concat(line, '\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace engine
