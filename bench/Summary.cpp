#include "bench/Summary.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <GLES2/gl2.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/FrameReplay.h"
#include "core/ConfigTable.h"
#include "core/DataManager.h"
#include "core/Screens.h"
#include "core/VUser.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlTexture.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "hosts/headless/Driver.h"
#include "town/NpcsPath.h"

extern char** environ;

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;
using rpg::NpcsPath;
using rpg::VUser;

constexpr int kWidth = 1024, kHeight = 576;
constexpr float kFrame = host::Driver::kFrameSeconds;
constexpr int kFramesMeasured = 40;
constexpr int kScreenRounds = 20;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// One line of the summary.
struct Measure {
    std::string name;
    double figure = 0;
    double limit = 0;
    std::string about;  // what was measured, for the reader
    bool measured = true;

    bool within() const { return measured && figure <= limit; }
};

void print(const Measure& m) {
    std::printf("%-34s %10.3f %10.3f  %-4s  %s\n", m.name.c_str(), m.figure, m.limit, m.within() ? "ok" : "over",
                m.about.c_str());
    std::fflush(stdout);
}

// A child program, its standard output on a pipe or thrown away. Ended and waited for when it goes.
class Child {
public:
    /// Runs in `folder` when one is given.
    Child(const std::string& program, const std::vector<std::string>& arguments, bool readOutput,
          const std::string& folder = {}) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
        argv.push_back(nullptr);
        int pipeEnds[2] = {-1, -1};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (readOutput && pipe(pipeEnds) == 0) {
            posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
            posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        } else {
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        }
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (pipeEnds[1] >= 0) close(pipeEnds[1]);
        output_ = pipeEnds[0];
    }
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) close(output_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    /// The first line that the child writes, or empty when it writes none.
    std::string firstLine() {
        std::string line;
        char c = 0;
        while (output_ >= 0 && read(output_, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }
    /// Waits for the child to end on its own: its peak resident memory in kB, or nothing when it failed.
    std::optional<long> peakMemoryOnExit() {
        int status = 0;
        rusage usage{};
        if (pid_ <= 0 || wait4(pid_, &status, 0, &usage) != pid_) return std::nullopt;
        pid_ = -1;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
        return usage.ru_maxrss;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

/// A sample server for a veteran on the first loopback address whose chat port is free; its base URL and address.
struct Server {
    std::unique_ptr<Child> child;
    std::string url;
    std::string address;
};

Server startServer(const SummaryOptions& options, int firstHost) {
    for (int host = firstHost; host < firstHost + 16; ++host) {
        Server server;
        server.address = "127.0.0." + std::to_string(host);
        server.child =
            std::make_unique<Child>(options.programs + "/rpg-server",
                                    std::vector<std::string>{"--resources", options.resources, "--host", server.address,
                                                             "--port", "0", "--seed", "7", "--level", "60"},
                                    true);
        server.url = server.child->firstLine();
        if (server.url.starts_with("http://")) return server;
    }
    return {};
}

// The game in this process under the headless driver, logged in as a veteran and standing in the town.
class Game {
public:
    Game() : driver_(engine::createApplication()) {}
    ~Game() { driver_.runner().shutdown(); }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool start(const SummaryOptions& options, const Server& server) {
        host::DriveOptions drive;
        drive.values = {"bench-veteran", options.resources, server.url, server.address};
        drive.mute = true;
        drive.seed = 7;
        if (!driver_.start(drive).empty()) return false;
        if (!run({"settle", "tap 833 77", "settle", "wait 3", "settle", "press btn_close_normal.png", "settle"}))
            return false;
        town_ = engine::Director::instance().getRunningScene();
        return NpcsPath::getInstance() != nullptr;
    }

    /// Carries out driver commands; false at the first that fails.
    bool run(std::initializer_list<std::string_view> lines) {
        for (std::string_view line : lines) {
            if (!execute(line)) return false;
        }
        return true;
    }
    bool execute(std::string_view line) { return driver_.execute(line).starts_with("{\"ok\":true"); }

    void step() { driver_.runner().step(kFrame); }
    void draw() {
        driver_.runner().draw();
        glFinish();
    }
    void makeCurrent() { driver_.context().makeCurrent(); }
    engine::Scene* town() const { return town_; }
    bool inTown() const { return engine::Director::instance().getRunningScene() == town_; }

    /// Other players who wander the town's area.
    void addWalkers(int count) {
        NpcsPath* map = NpcsPath::getInstance();
        for (int i = 0; i < count; ++i) {
            VUser walker;
            walker.setID(std::to_string(900000 + walkers_));
            walker.setModelID(std::to_string(40001 + walkers_ % 6), rpg::dataManager().tables);
            walker.setLevel(20 + walkers_ % 40);
            walker.setCar("0");
            walker.setName("Walker " + std::to_string(walkers_));
            map->addHero(walker);
            ++walkers_;
        }
    }

    /// Back to the town from a screen: its exit button, or else the scenes above the town popped.
    bool leaveToTown() {
        if (!inTown()) run({"press UI_exit_btn.png", "settle"});
        for (int tries = 0; tries < 6 && !inTown(); ++tries) {
            engine::Director::instance().popScene();
            execute("settle");
        }
        return inTown();
    }

private:
    host::Driver driver_;
    engine::Scene* town_ = nullptr;
    int walkers_ = 0;
};

struct FrameTimes {
    double draw = 0;   // the engine's renderer: scene walk, batching and GL, to the end of GL's work
    double whole = 0;  // a frame of the game: its update, then the drawing
    double cpu = 0;    // update, scene walk and batching, without GL
    double sdl = 0;    // SDL2 drawing the same pictures
    RecordedFrame frame;
};

// Medians over a run of frames of game time; SDL2 draws each frame that the engine drew, from its recording.
FrameTimes measureFrames(Game& game, SdlReplay* sdl) {
    FrameTimes times;
    FrameRecorder recorder(kWidth, kHeight);
    std::vector<double> draws, wholes, cpus, sdls;
    for (int i = 0; i < kFramesMeasured; ++i) {
        auto start = Clock::now();
        game.step();
        const auto drawn = Clock::now();
        game.draw();
        draws.push_back(secondsSince(drawn));
        wholes.push_back(secondsSince(start));

        start = Clock::now();
        game.step();
        recorder.begin(times.frame);
        engine::Director::instance().drawScene(recorder);
        cpus.push_back(secondsSince(start));

        if (sdl != nullptr) {
            sdl->makeCurrent();
            sdl->upload(times.frame);
            start = Clock::now();
            sdl->draw(times.frame);
            sdls.push_back(secondsSince(start));
            game.makeCurrent();
        }
    }
    times.draw = median(draws);
    times.whole = median(wholes);
    times.cpu = median(cpus);
    times.sdl = median(sdls);
    return times;
}

/// Draw calls a frame of the running scene: the median over a few frames through a renderer of its own, which counts.
Measure drawCalls(Game& game, std::string name, double limit, const std::string& about) {
    const auto& director = engine::Director::instance();
    engine::GlRenderer renderer;
    engine::ScreenMapping mapping;
    mapping.scaleX = mapping.scaleY = director.getScale();
    mapping.offset = director.getOffset();
    std::vector<double> calls;
    for (int i = 0; i < 9; ++i) {
        game.step();
        renderer.beginFrame(kWidth, kHeight, mapping);
        engine::Director::instance().drawScene(renderer);
        renderer.endFrame();
        calls.push_back(renderer.lastFrame().drawCalls);
    }
    return {std::move(name), median(calls), limit, about};
}

Measure ratio(std::string name, double part, double whole, double limit, std::string about) {
    Measure m{std::move(name), whole > 0 ? part / whole : 0, limit, std::move(about)};
    m.measured = whole > 0 && part > 0;
    return m;
}

std::vector<rpg::ScreenId> everyScreen() {
    using rpg::ScreenId;
    // The town and login are where this starts; battles and a profile need what a screen hands them.
    const std::set<ScreenId> skipped = {ScreenId::Open, ScreenId::Town, ScreenId::Fight, ScreenId::FubenFight,
                                        ScreenId::OtherInfo};
    std::vector<ScreenId> screens;
    for (int id = static_cast<int>(ScreenId::Open); id <= static_cast<int>(ScreenId::Bug); ++id) {
        const auto screen = static_cast<ScreenId>(id);
        if (!skipped.contains(screen)) screens.push_back(screen);
    }
    return screens;
}

struct Opening {
    rpg::ScreenId screen = rpg::ScreenId::Open;
    double seconds = 0;               // from the push to the end of its first full frame
    double frame = 0;                 // one more frame of it, drawn
    std::vector<std::string> images;  // what it loaded that was not loaded before
};

/// Opens every screen that is part of the game and closes it again; the openings of those that opened.
std::vector<Opening> openEveryScreen(Game& game) {
    std::vector<Opening> openings;
    for (rpg::ScreenId screen : everyScreen()) {
        const auto before = engine::TextureCache::instance().paths();
        Opening opening;
        opening.screen = screen;
        const auto start = Clock::now();
        if (!rpg::pushScreen(screen)) continue;
        game.execute("settle");
        game.draw();
        opening.seconds = secondsSince(start);
        const auto drawn = Clock::now();
        game.draw();
        opening.frame = secondsSince(drawn);
        for (const std::string& path : engine::TextureCache::instance().paths()) {
            if (!std::binary_search(before.begin(), before.end(), path)) opening.images.push_back(path);
        }
        if (!game.inTown()) openings.push_back(std::move(opening));
        game.leaveToTown();
    }
    return openings;
}

/// Decoding and uploading `images` from their files, as bare as it gets, and waiting for GL.
double bareLoad(const std::vector<std::string>& images) {
    const auto start = Clock::now();
    std::vector<std::shared_ptr<engine::GlTexture>> kept;
    for (const std::string& path : images) {
        auto image = engine::loadImage(path);
        if (!image) continue;
        auto texture = engine::GlTexture::fromImage(std::move(*image), path);
        texture->glName();
        kept.push_back(std::move(texture));
    }
    glFinish();
    return secondsSince(start);
}

Measure slowestScreen(const std::vector<Opening>& openings) {
    const auto slowest = std::max_element(openings.begin(), openings.end(),
                                          [](const Opening& a, const Opening& b) { return a.seconds < b.seconds; });
    if (slowest == openings.end()) return {"slowest-screen-open", 0, 2.0, "no screen opened", false};
    const double bare = bareLoad(slowest->images) + slowest->frame;
    char about[160];
    std::snprintf(about, sizeof about, "%s: %.1f ms against %.1f ms for its %zu new images and a frame",
                  std::string(rpg::screenName(slowest->screen)).c_str(), slowest->seconds * 1000, bare * 1000,
                  slowest->images.size());
    return ratio("slowest-screen-open", slowest->seconds, bare, 2.0, about);
}

struct LiveCounts {
    std::size_t nodes = 0;
    std::size_t textures = 0;
};

LiveCounts liveCounts(Game& game) {
    game.execute("settle");
    return {engine::Node::liveCount(), engine::GlTexture::liveCount()};
}

Measure leftBehind(Game& game, const LiveCounts& once, int rounds) {
    for (int round = 1; round < rounds; ++round) openEveryScreen(game);
    const LiveCounts after = liveCounts(game);
    const double gained = static_cast<double>(after.nodes) - static_cast<double>(once.nodes) +
                          static_cast<double>(after.textures) - static_cast<double>(once.textures);
    char about[160];
    std::snprintf(about, sizeof about, "nodes %zu then %zu, textures %zu then %zu, after 1 and %d rounds", once.nodes,
                  after.nodes, once.textures, after.textures, rounds);
    return {"screens-left-behind", gained, 0, about};
}

Measure tableLoad() {
    // 10,000 rows of 20 columns in the tables' own format: "^" between fields, the first line naming the columns.
    std::string content = "comment^id";
    for (int c = 2; c < 20; ++c) content += "^column_" + std::to_string(c);
    content += '\n';
    for (int row = 0; row < 10000; ++row) {
        content += "row " + std::to_string(row) + '^' + std::to_string(100000 + row);
        for (int c = 2; c < 20; ++c) content += '^' + std::to_string((row * 31 + c * 7) % 100000);
        content += '\n';
    }
    const std::string path = std::filesystem::temp_directory_path() / ("rpg-bench-table-" + std::to_string(getpid()));
    std::ofstream(path, std::ios::binary) << content;

    std::vector<double> loads, splits;
    for (int run = 0; run < 7; ++run) {
        auto start = Clock::now();
        rpg::ConfigTable table;
        table.addRows(engine::readFile(path).value_or(""));
        if (table.find("100500").text("column_7").empty()) return {"table-load", 0, 5.0, "the table lost rows", false};
        loads.push_back(secondsSince(start));

        start = Clock::now();
        const std::string bytes = engine::readFile(path).value_or("");
        std::vector<std::string_view> fields;
        std::size_t from = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '^' || bytes[i] == '\n') {
                fields.emplace_back(bytes.data() + from, i - from);
                from = i + 1;
            }
        }
        splits.push_back(secondsSince(start));
    }
    std::filesystem::remove(path);
    char about[120];
    std::snprintf(about, sizeof about, "%.1f ms against %.1f ms to read the file and split it", median(loads) * 1000,
                  median(splits) * 1000);
    return ratio("table-load", median(loads), median(splits), 5.0, about);
}

Measure tourMemory(const SummaryOptions& options) {
    Measure failed{"tour-peak-memory-mb", 0, 150, "the tour or the empty context did not run", false};
    Child empty(options.programs + "/rpg-bench", {"--empty-context"}, false);
    const auto baseline = empty.peakMemoryOnExit();
    Server server = startServer(options, 120);
    if (!baseline || server.url.empty()) return failed;
    // The tour keeps its screenshots under build/tour/ of the folder where it runs.
    const auto folder = std::filesystem::temp_directory_path() / ("rpg-bench-tour-" + std::to_string(getpid()));
    std::error_code error;
    std::filesystem::create_directories(folder / "build" / "tour", error);
    Child tour(options.programs + "/rpg-drive",
               {"--resources", std::filesystem::absolute(options.resources).string(), "--server", server.url, "--chat",
                server.address, "--user", "bench-tour", "--mute", "--seed", "7", "--script",
                std::filesystem::absolute(options.tour).string()},
               false, folder.string());
    const auto peak = tour.peakMemoryOnExit();
    std::filesystem::remove_all(folder, error);
    if (!peak) return failed;
    char about[120];
    std::snprintf(about, sizeof about, "the tour peaks at %ld MB, a process with an empty GL context at %ld MB",
                  *peak / 1024, *baseline / 1024);
    return {"tour-peak-memory-mb", static_cast<double>(*peak - *baseline) / 1024, 150, about};
}

}  // namespace

int runEmptyContext() {
    auto context = engine::OffscreenContext::create(kWidth, kHeight);
    if (!context) return 1;
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    return 0;
}

int runSummary(const SummaryOptions& options) {
    engine::setLogSink([](std::string_view) {});  // the game's log would bury the lines
    std::vector<Measure> measures;
    const auto report = [&measures](Measure m) {
        print(m);
        measures.push_back(std::move(m));
    };
    std::printf("%-34s %10s %10s  %-4s  %s\n", "measure", "figure", "limit", "", "what");

    // First, while this process is small: a child's peak memory counts what its parent held when it was made.
    report(tourMemory(options));
    report(tableLoad());
    {
        Server server = startServer(options, 100);
        Game game;
        if (server.url.empty() || !game.start(options, server)) {
            std::fprintf(stderr, "rpg-bench: the game did not reach the town against the sample server\n");
            return 1;
        }
        auto sdl = SdlReplay::create(kWidth, kHeight);
        game.makeCurrent();

        game.addWalkers(50);
        for (int i = 0; i < 60; ++i) game.step();  // let them spread out
        const FrameTimes fifty = measureFrames(game, sdl.get());
        report(ratio("town-frame-vs-sdl2", fifty.draw, fifty.sdl, 1.0,
                     "50 other players: the engine's frame against SDL2 drawing the same " +
                         std::to_string(fifty.frame.ops.size()) + " quads"));
        report(ratio("town-update-and-batching", fifty.cpu, fifty.whole, 0.10,
                     "update, scene walk and batching of that frame against the whole frame"));
        report(drawCalls(game, "town-draw-calls", 75, "draw calls a town frame with 50 other players"));
        game.addWalkers(450);
        for (int i = 0; i < 30; ++i) game.step();
        const FrameTimes fiveHundred = measureFrames(game, nullptr);
        report(drawCalls(game, "town-500-draw-calls", 308, "draw calls a town frame with 500 other players"));
        report(ratio("town-500-against-50-players", fiveHundred.cpu, fifty.cpu, 12,
                     "update, scene walk and batching with 500 other players against 50"));

        // The screens, before the town has loaded more than its own.
        const std::vector<Opening> openings = openEveryScreen(game);
        const LiveCounts once = liveCounts(game);
        report(slowestScreen(openings));
        report(leftBehind(game, once, kScreenRounds));

        // A duel: the arena's first challenge.
        if (game.run({"wait 3", "settle", "press UI_btn_jjc_normal.png", "settle", "press btn_rankpk_normal.png",
                      "settle", "wait 2", "expect scene FightScene"})) {
            const FrameTimes duel = measureFrames(game, sdl.get());
            report(drawCalls(game, "duel-draw-calls", 46, "draw calls a duel frame"));
            report(ratio("duel-frame-vs-sdl2", duel.draw, duel.sdl, 1.0,
                         "the engine's duel frame against SDL2 drawing the same " +
                             std::to_string(duel.frame.ops.size()) + " quads"));
        } else {
            report({"duel-frame-vs-sdl2", 0, 1.0, "the arena's duel did not start", false});
        }
    }

    const bool allWithin = std::all_of(measures.begin(), measures.end(), [](const Measure& m) { return m.within(); });
    return allWithin ? 0 : 1;
}

}  // namespace bench
