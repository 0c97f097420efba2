#include "bench/Summary.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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
#include <time.h>
#include <unistd.h>

#include "bench/Allocations.h"
#include "bench/FrameReplay.h"
#include "core/ConfigTable.h"
#include "core/DataManager.h"
#include "core/Screens.h"
#include "core/VUser.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Application.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlTexture.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/text/Font.h"
#include "hosts/headless/Driver.h"
#include "town/NpcSprite.h"
#include "town/NpcsPath.h"
#include "town/TownRules.h"

extern char** environ;

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;
using rpg::NpcsPath;
using rpg::VUser;

constexpr int kWidth = 1024, kHeight = 576;
constexpr float kFrame = host::Driver::kFrameSeconds;
constexpr int kRuns = 5;
constexpr int kFramesPerRun = 15;
// Pixels may differ this much in a channel, for the renderers round their filtering apart.
constexpr int kTolerance = 8;
constexpr int kScreenRounds = 20;
constexpr double kTourLimit = 100;  // MB above a process with an empty GL context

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
    bool informative = false;  // a count printed for the reader, with no limit

    bool within() const { return informative || (measured && figure <= limit); }
};

void print(const Measure& m) {
    if (m.informative) {
        std::printf("%-34s %10.3f %10s  %-4s  %s\n", m.name.c_str(), m.figure, "-", "", m.about.c_str());
    } else {
        std::printf("%-34s %10.3f %10.3f  %-4s  %s\n", m.name.c_str(), m.figure, m.limit, m.within() ? "ok" : "over",
                    m.about.c_str());
    }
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
    ~Game() {
        renderer_.reset();
        driver_.runner().shutdown();
    }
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
        renderer_ = std::make_unique<engine::GlRenderer>();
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
    /// The running scene drawn as the game draws it, by a renderer of this bench's own whose counts and pixels it
    /// can read; waits for GL.
    void drawOwn() {
        const engine::Director& director = engine::Director::instance();
        engine::ScreenMapping mapping;
        mapping.scaleX = mapping.scaleY = director.getScale();
        mapping.offset = director.getOffset();
        renderer_->beginFrame(kWidth, kHeight, mapping);
        engine::Director::instance().drawScene(*renderer_);
        renderer_->endFrame();
        glFinish();
    }
    engine::GlRenderer& renderer() { return *renderer_; }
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
            ++walkers_;
            if (walkers_ <= static_cast<int>(NpcsPath::kMaxWalkers)) {
                map->addHero(walker);
                continue;
            }
            // Past the town's own bound, a crowd goes onto the map directly: the engine under more figures than a
            // town keeps.
            auto figure = rpg::NpcSprite::create();
            figure->setNpc(walker, false);
            figure->setPosition(
                rpg::townrules::anywhere(engine::Random::shared().next(), engine::Random::shared().next()));
            figure->autoRun();
            map->getCharacterLayer()->addChild(figure);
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
    std::unique_ptr<engine::GlRenderer> renderer_;
    engine::Scene* town_ = nullptr;
    int walkers_ = 0;
};

// One scene's frames measured: each side's time is a median over the frames of a run, each figure a median of the
// runs' ratios, so that a run disturbed by the rest of the machine moves no figure. Wall and CPU time are kept apart:
// the software GL rasterises on threads of its own, whose work only the process's CPU time sees whole.
struct FrameRuns {
    struct Ratios {
        std::vector<double> wall, cpu;  // one a run
    };
    Ratios vsSdl, vsRawGl, vsFill;
    std::vector<double> cpuShare, cpu;  // one a run
    int frames = 0;
    // Frames in which a side's picture differed from the engine's, and so whose time was not counted.
    int sdlDiffered = 0, rawGlDiffered = 0;
    int differing = 0;  // the most pixels that differed between the engine's frame and another side's
    int drawCalls = 0;
    int rawGlDrawCalls = 0;
    int fillDrawCalls = 0;
    float fillScreens = 0;  // of the last frame: the area of the engine's quads, in screens
    std::size_t quads = 0;
};

/// The largest picture that a frame draws from, for the fill floor: the cost of sampling it is part of any drawing.
unsigned largestTexture(const RecordedFrame& frame) {
    const engine::Texture* largest = nullptr;
    for (const RecordedFrame::Op& op : frame.ops) {
        if (op.texture != nullptr &&
            (largest == nullptr || op.texture->width() * op.texture->height() > largest->width() * largest->height()))
            largest = op.texture;
    }
    auto* own = dynamic_cast<engine::GlTexture*>(const_cast<engine::Texture*>(largest));  // NOLINT
    return own != nullptr ? own->glName() : 0;
}

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// The times of one side's draws over a run's frames.
struct SideTimes {
    std::vector<double> wall, cpu;

    /// Draws once untimed, so that the side's context and the rasteriser's threads are as awake as any other side's
    /// when it counts, and then once timed.
    void measure(const std::function<void()>& draw) {
        draw();
        const double cpuStart = cpuSeconds();
        const auto start = Clock::now();
        draw();
        wall.push_back(secondsSince(start));
        cpu.push_back(cpuSeconds() - cpuStart);
    }
};

void addRatios(FrameRuns::Ratios& ratios, const SideTimes& ours, const SideTimes& theirs) {
    if (ours.wall.empty() || theirs.wall.empty()) return;
    ratios.wall.push_back(median(ours.wall) / median(theirs.wall));
    ratios.cpu.push_back(median(ours.cpu) / median(theirs.cpu));
}

// Every frame is one state of the game drawn four ways: recorded (the engine's work before GL), drawn by the engine,
// replayed through plain GL calls and through SDL2, and the engine's own fragments filled as its floor. The pictures
// of the engine, plain GL and SDL2 are compared first; a side whose picture differs from the engine's is not timed in
// that frame. Then each side draws untimed and timed, the sides taking turns at going first, so that none gains from
// what another left in the caches.
FrameRuns measureFrames(Game& game, RawGlReplay& raw, SdlReplay* sdl) {
    FrameRuns runs;
    RecordedFrame frame;
    FrameRecorder recorder(kWidth, kHeight);
    std::vector<engine::DrawnQuad> drawn;
    const engine::Director& director = engine::Director::instance();
    const float scale = director.getScale(), offsetX = director.getOffset().x, offsetY = director.getOffset().y;
    for (int run = 0; run < kRuns; ++run) {
        SideTimes ours, plainGl, fill, sdl2;
        std::vector<double> wholes, cpus;
        for (int i = 0; i < kFramesPerRun; ++i) {
            auto start = Clock::now();
            game.step();
            const double update = secondsSince(start);
            start = Clock::now();
            recorder.begin(frame);
            engine::Director::instance().drawScene(recorder);
            cpus.push_back(update + secondsSince(start));

            const auto drawOurs = [&] { game.drawOwn(); };
            const auto drawPlain = [&] { raw.draw(frame, kWidth, kHeight, scale, offsetX, offsetY); };
            const unsigned picture = largestTexture(frame);
            const auto drawFill = [&] { raw.fill(drawn, picture, kWidth, kHeight, scale, offsetX, offsetY); };
            const auto drawSdl = [&] { sdl->draw(frame); };

            // The pictures, and the engine's fragments for the fill.
            game.renderer().keepDrawnQuads(&drawn);
            drawOurs();
            game.renderer().keepDrawnQuads(nullptr);
            const FramePixels mine = readGlFrame(kWidth, kHeight);
            drawPlain();
            runs.rawGlDrawCalls = raw.drawCalls();
            const int plainDiffers = differingPixels(mine, readGlFrame(kWidth, kHeight), kTolerance);
            int sdlDiffers = 0;
            if (sdl != nullptr) {
                sdl->makeCurrent();
                sdl->upload(frame);
                drawSdl();
                sdlDiffers = differingPixels(mine, sdl->readPixels(), kTolerance);
                game.makeCurrent();
            }
            runs.differing = std::max({runs.differing, plainDiffers, sdlDiffers});
            runs.rawGlDiffered += plainDiffers > 0 ? 1 : 0;
            runs.sdlDiffered += sdlDiffers > 0 ? 1 : 0;
            ++runs.frames;

            double drawnSeconds = 0;
            const std::function<void()> sides[] = {
                [&] {
                    ours.measure(drawOurs);
                    drawnSeconds = ours.wall.back();
                },
                [&] {
                    if (plainDiffers == 0) plainGl.measure(drawPlain);
                },
                [&] {
                    fill.measure(drawFill);
                    runs.fillDrawCalls = raw.drawCalls();
                },
                [&] {
                    if (sdl == nullptr || sdlDiffers > 0) return;
                    sdl->makeCurrent();
                    sdl2.measure(drawSdl);
                    game.makeCurrent();
                },
            };
            constexpr int kSides = static_cast<int>(std::size(sides));
            for (int side = 0; side < kSides; ++side) sides[(i + side) % kSides]();
            wholes.push_back(update + drawnSeconds);

            runs.drawCalls = game.renderer().lastFrame().drawCalls;
            runs.fillScreens = game.renderer().lastFrame().area / static_cast<float>(kWidth * kHeight);
            runs.quads = frame.ops.size();
        }
        addRatios(runs.vsSdl, ours, sdl2);
        addRatios(runs.vsRawGl, ours, plainGl);
        addRatios(runs.vsFill, ours, fill);
        runs.cpuShare.push_back(median(cpus) / median(wholes));
        runs.cpu.push_back(median(cpus));
    }
    return runs;
}

/// A figure of the runs: their median, and their range for the reader.
Measure ofRuns(std::string name, const std::vector<double>& perRun, double limit, std::string about) {
    if (perRun.empty()) return {std::move(name), 0, limit, std::move(about), false};
    const auto [low, high] = std::minmax_element(perRun.begin(), perRun.end());
    char range[80];
    std::snprintf(range, sizeof range, " (median of %zu runs, %.2f to %.2f)", perRun.size(), *low, *high);
    return {std::move(name), median(perRun), limit, std::move(about) + range};
}

/// A timed side's figure: the runs' median of wall time ratios, with CPU time's beside it, and in how many frames
/// the side was timed.
Measure ofRatios(std::string name, const FrameRuns::Ratios& ratios, double limit, std::string about, int differed,
                 int frames) {
    if (ratios.wall.empty()) {
        return {std::move(name), 0, limit,
                std::move(about) + ": not timed, its picture differed from the engine's in every frame", false};
    }
    const auto [wallLow, wallHigh] = std::minmax_element(ratios.wall.begin(), ratios.wall.end());
    const auto [cpuLow, cpuHigh] = std::minmax_element(ratios.cpu.begin(), ratios.cpu.end());
    char times[200];
    std::snprintf(times, sizeof times, " (median of %zu runs, %.2f to %.2f; CPU time %.2f, %.2f to %.2f)",
                  ratios.wall.size(), *wallLow, *wallHigh, median(ratios.cpu), *cpuLow, *cpuHigh);
    about += times;
    if (differed > 0) {
        about += "; timed in " + std::to_string(frames - differed) + " of " + std::to_string(frames) +
                 " frames, the others' pictures differing";
    }
    return {std::move(name), median(ratios.wall), limit, std::move(about)};
}

/// Allocations through operator new in a frame of the game as it runs, update and drawing, once it is steady.
/// Allocations of a steady frame, update and drawing: one in which no action starts and no node or glyph is made. A
/// frame in which a walker sets out on a new walk makes its actions, and one that draws a character for the first
/// time renders its glyph; they are counted apart.
Measure steadyAllocations(Game& game, const std::string& scene) {
    for (int i = 0; i < 20; ++i) {
        game.step();
        game.draw();
    }
    constexpr int kFrames = 60;
    const auto& actions = engine::Director::instance().actionManager();
    long updates = 0, draws = 0, others = 0;
    int steady = 0;
    for (int i = 0; i < kFrames; ++i) {
        const auto started = actions.startedCount();
        const auto nodes = engine::Node::liveCount();
        const auto glyphs = engine::Font::glyphsMade();
        countAllocations(true);
        game.step();
        const long update = allocationsCounted();
        countAllocations(true);
        game.draw();
        const long draw = allocationsCounted();
        countAllocations(false);
        if (actions.startedCount() == started && engine::Node::liveCount() == nodes &&
            engine::Font::glyphsMade() == glyphs) {
            ++steady;
            updates += update;
            draws += draw;
        } else {
            others += update + draw;
        }
    }
    const auto perFrame = [](long count, int frames) { return frames > 0 ? static_cast<double>(count) / frames : 0.0; };
    char about[240];
    std::snprintf(about, sizeof about,
                  "%s: %.1f in update and %.1f in drawing a steady frame, %d of %d frames; %.1f a frame that starts "
                  "actions or makes nodes or glyphs",
                  scene.c_str(), perFrame(updates, steady), perFrame(draws, steady), steady, kFrames,
                  perFrame(others, kFrames - steady));
    Measure m{"steady-frame-allocations", perFrame(updates + draws, steady), 0, about};
    m.measured = steady > 0;
    return m;
}

std::string fillAbout(const FrameRuns& runs) {
    char about[200];
    std::snprintf(about, sizeof about,
                  "the same against its own fragments, %.2f screens, filled blended from one picture in %d draw %s",
                  runs.fillScreens, runs.fillDrawCalls, runs.fillDrawCalls == 1 ? "call" : "calls");
    return about;
}

Measure drawCalls(std::string name, const FrameRuns& runs, std::string scene) {
    Measure m{std::move(name), static_cast<double>(runs.drawCalls), 0,
              std::move(scene) + ": draw calls of the engine's frame, for " + std::to_string(runs.quads) + " quads"};
    m.informative = true;
    return m;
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
    Measure failed{"tour-peak-memory-mb", 0, kTourLimit, "the tour or the empty context did not run", false};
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
    return {"tour-peak-memory-mb", static_cast<double>(*peak - *baseline) / 1024, kTourLimit, about};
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
        auto raw = RawGlReplay::create();
        if (!raw) {
            std::fprintf(stderr, "rpg-bench: the plain GL shaders did not build\n");
            return 1;
        }

        game.addWalkers(50);
        for (int i = 0; i < 60; ++i) game.step();  // let them spread out
        const FrameRuns fifty = measureFrames(game, *raw, sdl.get());
        const std::string quads = " drawing the same " + std::to_string(fifty.quads) + " quads";
        report(ofRatios("town-frame-vs-sdl2", fifty.vsSdl, 0.7,
                        "50 other players: the engine's frame against SDL2's GL ES 2 renderer" + quads,
                        fifty.sdlDiffered, fifty.frames));
        report(ofRatios("town-frame-vs-raw-gl", fifty.vsRawGl, 1.0,
                        "the same against plain GL calls, one a run of a texture (" +
                            std::to_string(fifty.rawGlDrawCalls) + " draw calls), every quad blended and whole",
                        fifty.rawGlDiffered, fifty.frames));
        report(ofRatios("town-frame-vs-fill", fifty.vsFill, 1.3, fillAbout(fifty), 0, fifty.frames));
        report(drawCalls("town-draw-calls", fifty, "50 other players"));
        report(ofRuns("town-update-and-batching", fifty.cpuShare, 0.10,
                      "update, scene walk and batching of that frame against the whole frame"));
        report(steadyAllocations(game, "the town with 50 other players"));

        game.addWalkers(450);
        for (int i = 0; i < 30; ++i) game.step();
        const FrameRuns fiveHundred = measureFrames(game, *raw, sdl.get());
        std::vector<double> grown;
        for (std::size_t run = 0; run < fiveHundred.cpu.size() && run < fifty.cpu.size(); ++run)
            grown.push_back(fiveHundred.cpu[run] / fifty.cpu[run]);
        report(ofRuns("town-500-against-50-players", grown, 12,
                      "update, scene walk and batching with 500 other players against 50"));
        report(drawCalls("town-500-draw-calls", fiveHundred, "500 other players"));

        // The screens, before the town has loaded more than its own.
        const std::vector<Opening> openings = openEveryScreen(game);
        const LiveCounts once = liveCounts(game);
        report(slowestScreen(openings));
        report(leftBehind(game, once, kScreenRounds));

        // A duel: the arena's first challenge.
        // The frames whose pictures differed, of each side, in every scene measured.
        int differing = 0, sdlDiffered = 0, rawGlDiffered = 0, frames = 0;
        const auto compared = [&](const FrameRuns& runs) {
            differing = std::max(differing, runs.differing);
            sdlDiffered += runs.sdlDiffered;
            rawGlDiffered += runs.rawGlDiffered;
            frames += runs.frames;
        };
        compared(fifty);
        compared(fiveHundred);
        if (game.run({"wait 3", "settle", "press UI_btn_jjc_normal.png", "settle", "press btn_rankpk_normal.png",
                      "settle", "wait 2", "expect scene FightScene"})) {
            const FrameRuns duel = measureFrames(game, *raw, sdl.get());
            report(ofRatios(
                "duel-frame-vs-sdl2", duel.vsSdl, 0.7,
                "the engine's duel frame against SDL2 drawing the same " + std::to_string(duel.quads) + " quads",
                duel.sdlDiffered, duel.frames));
            report(ofRatios("duel-frame-vs-fill", duel.vsFill, 1.3, fillAbout(duel), 0, duel.frames));
            report(drawCalls("duel-draw-calls", duel, "the duel"));
            compared(duel);
        } else {
            report({"duel-frame-vs-sdl2", 0, 0.7, "the arena's duel did not start", false});
        }
        report({"frame-pixels-differ", static_cast<double>(differing), 0,
                "the most pixels of a frame, town and duel, that differ by more than " + std::to_string(kTolerance) +
                    " in a channel between the engine and SDL2 or plain GL; of " + std::to_string(frames) +
                    " frames, SDL2's differed in " + std::to_string(sdlDiffered) + " and plain GL's in " +
                    std::to_string(rawGlDiffered) + ", a side not being timed in a frame that differs"});
    }

    const bool allWithin = std::all_of(measures.begin(), measures.end(), [](const Measure& m) { return m.within(); });
    return allWithin ? 0 : 1;
}

}  // namespace bench
