// A seeded monkey: the real game under the headless driver, against the sample server as a child, played at random
// by a new player (from the opening) and by a veteran (level 60). It taps, mostly on visible buttons, drags, presses
// the back key, pauses and resumes, shakes, types and lets game time pass, and fails on a crash or a sanitizer report,
// a command that fails or hangs, an answer dropped, a picture, frame or text that the pack lacks, and on the game
// ending by any way but its own quit buttons.
//
// The seed is printed at the start and with every failure, with the last commands as a script for the driver.
// RPG_MONKEY_SEED=N replays run N (as nearly as the server's and the chat's timing allow), RPG_MONKEY_STEPS=N sets
// how many acts each player makes (by default a run takes about a minute under the sanitizers for both players).
// Without RPG_MONKEY_SEED the seeds that once found a fault run first, each about as far as it once failed, and then
// a fresh seed.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <sanitizer/common_interface_defs.h>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/SceneReport.h"
#include "support/BuildTree.h"
#include "support/Child.h"

namespace {

constexpr int kDefaultSteps = 1200;
// One command may take this long in real time before the run counts as hung (a settle gives up after 20 s).
constexpr auto kHangLimit = std::chrono::seconds(60);
// The last commands, printed with a failure as a script that the driver can replay.
constexpr std::size_t kKeptCommands = 60;
constexpr const char* kQuitQuestion = "Leave the game now?";

struct Player {
    const char* name;
    int level;
};

void PrintTo(const Player& player, std::ostream* out) {
    *out << player.name;
}

// Seeds that once found a fault, with the player and the number of acts it took.
struct FixedCase {
    int level;
    std::uint64_t seed;
    int steps;
};
constexpr FixedCase kFixedCases[] = {
    {60, 204, 1000},  // two duels of the alliance-leader seats at once; an empty place of the tournament's bracket
    {60, 302, 1000},  // the tournament's bracket with empty places
    {60, 1207, 600},  // a guardian of the alliance-leader seats attacked: the server read a team it had let go
    {60, 1208, 300},  // a duel of the tower with an upgraded mount, whose model is that of its kind
};

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::strtoull(text, nullptr, 10);
}

/// What every failure must say, whatever ends the process: the seed and the commands that led there.
struct Trail {
    std::mutex mutex;
    std::string player;
    std::uint64_t seed = 0;
    std::deque<std::string> commands;

    void add(const std::string& command) {
        std::lock_guard lock(mutex);
        commands.push_back(command);
        if (commands.size() > kKeptCommands) commands.pop_front();
    }
    std::string describe() {
        std::lock_guard lock(mutex);
        std::string out = "monkey " + player + " seed " + std::to_string(seed) +
                          " (RPG_MONKEY_SEED=" + std::to_string(seed) +
                          " replays it); its last commands, and what the game logged (#):\n";
        for (const auto& command : commands) out += "  " + command + "\n";
        return out;
    }
};

Trail& trail() {
    static Trail kept;
    return kept;
}

void printTrail() {
    const std::string text = trail().describe();
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

/// Ends the whole process when one command runs longer than `kHangLimit`.
class Watchdog {
public:
    Watchdog()
        : thread_([this] {
              std::unique_lock lock(mutex_);
              while (!stop_) {
                  wake_.wait_for(lock, std::chrono::seconds(1));
                  const auto since = started_.load();
                  if (since != Clock::time_point() && Clock::now() - since > kHangLimit) {
                      std::fputs("a command hangs\n", stderr);
                      std::abort();  // which prints the trail
                  }
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void begin() { started_ = Clock::now(); }
    void end() { started_ = Clock::time_point(); }

private:
    using Clock = std::chrono::steady_clock;
    std::atomic<Clock::time_point> started_{};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

bool isFault(const std::string& line) {
    return line.starts_with(engine::kMissingPrefix) || line.starts_with("answer dropped") ||
           line.starts_with("response failed");
}

/// A few texts a player might type: plain, blank, long, other scripts, and bytes that are not UTF-8.
const std::vector<std::string>& typedTexts() {
    static const std::vector<std::string> texts = {
        "Wanderer",
        "a",
        "",
        "   ",
        "12345",
        "-1",
        "99999999999999999999",
        std::string(200, 'x'),
        "\xe4\xbd\xa0\xe5\xa5\xbd",
        "\xf0\x9f\x98\x80\xf0\x9f\x98\x80",
        "\xff\xfe\xc3",
        "<b>%s%n</b>",
        "O'Brien;--",
    };
    return texts;
}

class Monkey {
public:
    Monkey(host::Driver& driver, std::uint64_t seed) : driver_(driver), random_(seed) {}

    /// One act and the settling after it; the answer of the first command that failed, else empty.
    std::string act() {
        const auto seen = host::seenNodes();
        std::vector<const host::SeenNode*> buttons;
        quitBoxes_.clear();
        const bool quitShown = std::ranges::any_of(
            seen, [](const host::SeenNode& node) { return node.text && *node.text == kQuitQuestion; });
        const bool opening = host::runningSceneName() == "OpenScene";
        for (const auto& node : seen) {
            if (node.kind != host::SeenNode::Kind::Button || node.enabled == false) continue;
            // The game's own ways out: the quit box's yes, and the opening's close button.
            if ((quitShown && node.image == "btn_uisure_normal.png") ||
                (opening && node.image == "btn_close_normal.png")) {
                quitBoxes_.push_back(node.box);
                continue;
            }
            if (onScreen(node.box)) buttons.push_back(&node);
        }

        const int roll = pick(0, 99);
        if (roll < 55 && !buttons.empty()) {
            // A button beneath the quit box may lie under its yes.
            engine::Point at;
            for (int tries = 0; tries < 10; ++tries) {
                const auto& box = buttons[pick(0, static_cast<int>(buttons.size()) - 1)]->box;
                at = {box.minX() + box.size.width * unit(), box.minY() + box.size.height * unit()};
                if (!onQuitBox(at.x, at.y)) break;
            }
            return run(tap(at.x, at.y));
        }
        if (roll < 65) {
            const engine::Point at = anywhere();
            return run(tap(at.x, at.y));
        }
        if (roll < 75) {
            const engine::Point from = anywhere();
            engine::Point to = anywhere();
            // Mostly along one axis, as lists and maps scroll.
            if (roll < 70) to.y = from.y;
            if (roll < 73 && roll >= 70) to.x = from.x;
            return run(drag(from.x, from.y, to.x, to.y));
        }
        if (roll < 80) return run("back");
        if (roll < 84) {
            if (auto failed = run("pause"); !failed.empty()) return failed;
            if (pick(0, 1) == 0) {
                if (auto failed = run("wait " + std::to_string(pick(0, 20) / 10.0)); !failed.empty()) return failed;
            }
            return run("resume");
        }
        if (roll < 86) return run("shake");
        if (roll < 91) return run("type " + typedTexts()[pick(0, static_cast<int>(typedTexts().size()) - 1)]);
        return run("wait " + std::to_string(pick(1, 50) / 10.0));
    }

    /// The game ended through one of its own ways out.
    bool quitByItsOwnButton() const { return quitTap_; }

    Watchdog watchdog;

private:
    static float width() { return 1024; }
    static float height() { return 576; }
    static bool onScreen(const engine::Rect& box) { return box.intersects(engine::Rect(0, 0, width(), height())); }

    int pick(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }
    float unit() { return std::uniform_real_distribution<float>(0, 1)(random_); }

    /// A point on the screen, mostly off the game's ways out, so that a run seldom ends early.
    engine::Point anywhere() {
        engine::Point at;
        for (int tries = 0; tries < 10; ++tries) {
            at = {unit() * width(), unit() * height()};
            if (!onQuitBox(at.x, at.y)) break;
        }
        return at;
    }
    bool onQuitBox(float x, float y) const {
        return std::ranges::any_of(quitBoxes_, [&](const engine::Rect& box) { return box.contains({x, y}); });
    }
    std::string tap(float x, float y) {
        quitTap_ = onQuitBox(x, y);
        return "tap " + std::to_string(x) + " " + std::to_string(y);
    }
    std::string drag(float x1, float y1, float x2, float y2) {
        quitTap_ = onQuitBox(x1, y1) || onQuitBox(x2, y2);
        return "drag " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
               std::to_string(y2);
    }

    std::string run(const std::string& command) {
        for (const std::string& line : {command, std::string("settle")}) {
            trail().add(line);
            watchdog.begin();
            std::string answer = driver_.execute(line);
            watchdog.end();
            if (!answer.starts_with("{\"ok\":true")) return line + ": " + answer;
            if (driver_.gameOver()) break;
        }
        return {};
    }

    host::Driver& driver_;
    std::mt19937_64 random_;
    std::vector<engine::Rect> quitBoxes_;
    bool quitTap_ = false;
};

class MonkeyRun : public testing::TestWithParam<Player> {
protected:
    /// Plays `steps` acts from seed `seed`, as the player of this test.
    void play(std::uint64_t seed, int steps) {
        const Player& player = GetParam();
        trail().player = player.name;
        trail().seed = seed;
        trail().commands.clear();
        std::printf("monkey %s seed %llu, %d acts\n", player.name, static_cast<unsigned long long>(seed), steps);
        std::fflush(stdout);

        const std::string address = support::ownLoopback(72 + player.level % 2);
        // What the server says on its standard error (a sanitizer's report, say) goes with a failure.
        const std::string serverLog = "monkey-server-" + address + ".log";
        support::Child server("rpg-server",
                              {"--resources", support::resourceFolder(), "--host", address, "--port", "0", "--seed",
                               std::to_string(seed % 1000), "--level", std::to_string(player.level)},
                              serverLog);
        const std::string url = server.line();
        ASSERT_TRUE(url.starts_with("http://")) << url;

        std::vector<std::string> faults;
        engine::setLogSink([&faults](std::string_view line) {
            trail().add("# " + std::string(line));
            if (isFault(std::string(line))) faults.emplace_back(line);
        });

        {
            host::Driver driver(engine::createApplication());
            host::DriveOptions options;
            options.values = {std::string("monkey-") + player.name, support::resourceFolder(), url, address};
            options.mute = true;
            options.seed = seed;
            ASSERT_EQ(driver.start(options), "");

            Monkey monkey(driver, seed);
            std::string failed;
            int step = 0;
            std::set<std::string> scenes;
            std::string last;
            for (; step < steps && failed.empty() && faults.empty() && !driver.gameOver(); ++step) {
                failed = monkey.act();
                const std::string scene = host::runningSceneName();
                if (scenes.insert(scene).second || scene != last) trail().add("# now in " + scene);
                last = scene;
            }
            std::string visited;
            for (const auto& scene : scenes) visited += " " + scene;
            std::printf("%d acts%s; scenes:%s\n", step, driver.gameOver() ? ", then the game ended" : "",
                        visited.c_str());
            const bool ownQuit = driver.gameOver() && monkey.quitByItsOwnButton();
            std::string why;
            if (!failed.empty()) why = "a command failed: " + failed;
            if (!faults.empty()) why = "the log reports: " + faults.front();
            if (driver.gameOver() && !ownQuit) why = "the game ended by itself";
            if (!why.empty()) {
                std::ifstream said(serverLog);
                std::string text((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
                if (text.size() > 12000) text.erase(0, text.size() - 12000);
                ADD_FAILURE() << why << " at act " << step << " in " << host::runningSceneName() << "\n"
                              << trail().describe() << (text.empty() ? "" : "the server's standard error ends:\n")
                              << text;
            } else {
                std::filesystem::remove(serverLog);
            }
        }
        engine::setLogSink({});
    }
};

TEST_P(MonkeyRun, PlaysAtRandomWithoutAFault) {
    // Whatever ends the process says which run it was: a sanitizer's report, or an assertion that aborts.
    __sanitizer_set_death_callback(printTrail);
    std::signal(SIGABRT, [](int signal) {
        printTrail();
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    });
    const char* fixed = std::getenv("RPG_MONKEY_SEED");
    const int steps = static_cast<int>(envNumber("RPG_MONKEY_STEPS", kDefaultSteps));
    if (!fixed || !*fixed) {
        for (const FixedCase& kept : kFixedCases) {
            if (kept.level != GetParam().level) continue;
            play(kept.seed, kept.steps);
            if (HasFailure()) return;
        }
    }
    const std::uint64_t seed =
        envNumber("RPG_MONKEY_SEED", std::chrono::steady_clock::now().time_since_epoch().count() % 1000000);
    play(seed, steps);
}

INSTANTIATE_TEST_SUITE_P(SampleServer, MonkeyRun, testing::Values(Player{"new", 1}, Player{"veteran", 60}),
                         [](const testing::TestParamInfo<Player>& info) { return std::string(info.param.name); });

}  // namespace
