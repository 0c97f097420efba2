// Whole journeys through the real game, by taps alone: the sample server runs as a child on a loopback address of
// the test's own, and the game runs in this process under the headless driver, on game time.
//
// A journey is a script of driver commands under tests/journeys/ ("expect scene NAME" and "expect text TEXT" check
// what is on screen). A journey fails on a command that fails, on a picture, frame,
// animation or text that the pack lacks, and on an answer that was dropped or never came.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "hosts/headless/Driver.h"
#include "support/BuildTree.h"
#include "support/Child.h"

namespace {

struct Journey {
    const char* script;
    int level;
};

/// Log lines that mean the journey went wrong, however the screen looked.
bool isFault(const std::string& line) {
    return line.starts_with(engine::kMissingPrefix) || line.starts_with("answer dropped") ||
           line.starts_with("response failed");
}

class Journeys : public testing::TestWithParam<Journey> {};

TEST_P(Journeys, RunByTapsAloneWithoutAFault) {
    const Journey& journey = GetParam();
    const std::string address = support::ownLoopback(90 + journey.level % 100);

    support::Child server("rpg-server", {"--resources", support::resourceFolder(), "--host", address, "--port", "0",
                                         "--seed", "7", "--level", std::to_string(journey.level)});
    const std::string url = server.line();
    ASSERT_TRUE(url.starts_with("http://")) << url;

    std::vector<std::string> faults;
    engine::setLogSink([&faults](std::string_view line) {
        if (isFault(std::string(line))) faults.emplace_back(line);
    });

    host::Driver driver(engine::createApplication());
    host::DriveOptions options;
    options.values = {"journey-" + std::to_string(journey.level), support::resourceFolder(), url, address};
    options.mute = true;
    options.seed = 7;
    ASSERT_EQ(driver.start(options), "");
    std::filesystem::create_directories("build/tour");  // where the tour keeps its screenshots

    std::ifstream script(std::string(RPG_SOURCE_DIR) + "/tests/journeys/" + journey.script);
    ASSERT_TRUE(script) << journey.script;
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        if (line.empty() || line.starts_with('#')) continue;
        const std::string where = std::string(journey.script) + ":" + std::to_string(number) + ": " + line;
        const std::string answer = driver.execute(line);
        EXPECT_TRUE(answer.starts_with("{\"ok\":true")) << where << "\n" << answer;
        if (!faults.empty()) break;
    }
    engine::setLogSink({});
    EXPECT_THAT(faults, testing::IsEmpty()) << "by line " << number;
}

INSTANTIATE_TEST_SUITE_P(SampleServer, Journeys, testing::Values(Journey{"newplayer.txt", 1}, Journey{"tour.txt", 60}),
                         [](const testing::TestParamInfo<Journey>& info) {
                             std::string name = info.param.script;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
