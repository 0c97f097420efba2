// Whole journeys through the real game, by taps alone: the sample server runs as a child on a loopback address of
// the test's own, and the game runs in this process under the headless driver, on game time.
//
// A journey is a script of driver commands under tests/journeys/ ("expect scene NAME" and "expect text TEXT" check
// what is on screen). One more line belongs to the test: "elsewhere before METHOD" has the journey's account log in
// on another device just before the game's next request of METHOD goes out. A journey fails on a command that fails,
// on a picture, frame,
// animation or text that the pack lacks, and on an answer that was dropped or never came.
//
// It also fails on a frame that a screen shows only because a screen beneath it loaded the frame's sheet: opened on
// its own, that screen would miss the frame. So each sheet is owned by the screens at whose depth of the scene stack
// it was loaded or held, and a screen may show frames of the sheets loaded before the journey began (the start-up
// ones), of its own sheets and of the sheets beside animation files, which every user of an animation loads itself.
//
// At every screenshot it reads the screen as a player would: every label must stand out from what lies under it, no
// two may overlap and none may run off the screen (journeys/Legibility.h). What it finds is written beside the
// screenshots, in build/tour/legibility-JOURNEY.txt, and fails the journey once it has run to its end.

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <gmock/gmock.h>

#include "core/DataManager.h"
#include "core/Request.h"
#include "engine/base/Log.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Sprite.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/SceneReport.h"
#include "journeys/Legibility.h"
#include "support/BuildTree.h"
#include "support/Child.h"
#include "ui/SheetHolds.h"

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

/// Which screens own each loaded sheet, by their depth in the scene stack, and the frames that the screen on top
/// borrows from the sheets of the screens beneath it.
class SheetOwners {
public:
    /// The sheets loaded now belong to every screen.
    SheetOwners() : common_(loaded()), depth_(engine::Director::instance().sceneCount()) {}

    /// Before a command.
    void before() { holds_ = holdCounts(); }

    /// After a command: the sheets that it loaded, or that it held once more, belong to the screen now on top. Gives
    /// the frames that the screen on top shows from a sheet of a screen beneath, as "frame (sheet)".
    std::vector<std::string> after() {
        const int depth = engine::Director::instance().sceneCount();
        const auto holds = holdCounts();
        for (auto owner = owners_.begin(); owner != owners_.end();) {
            owner->second.erase(owner->second.upper_bound(depth), owner->second.end());  // closed screens own nothing
            owner = owner->second.empty() || !holds.contains(owner->first) ? owners_.erase(owner) : std::next(owner);
        }
        // A screen may be made, with its sheets, some frames before it is pushed (a duel after its opening): the
        // sheets held since the last switch belong to the next screen pushed too.
        if (depth > depth_)
            for (const auto& sheet : pending_) owners_[sheet].insert(depth);
        if (depth != depth_) pending_.clear();
        depth_ = depth;
        for (const auto& [sheet, count] : holds) {
            const auto was = holds_.find(sheet);
            if (common_.contains(sheet) || (was != holds_.end() && count <= was->second)) continue;
            owners_[sheet].insert(depth);
            if (rpg::sheetHolds(sheet) > 0) pending_.insert(sheet);
        }
        std::vector<std::string> borrowed;
        sheetOf_.clear();
        if (const engine::Scene* running = engine::Director::instance().getRunningScene())
            check(*running, depth, borrowed);
        return borrowed;
    }

private:
    static std::set<std::string> loaded() {
        const auto sheets = engine::SpriteFrameCache::instance().loadedSheets();
        return {sheets.begin(), sheets.end()};
    }

    /// Each loaded sheet with one more than its holds, so that a first hold of a sheet loaded already counts.
    static std::map<std::string, int> holdCounts() {
        std::map<std::string, int> counts;
        for (const auto& sheet : engine::SpriteFrameCache::instance().loadedSheets())
            counts[sheet] = 1 + rpg::sheetHolds(sheet);
        return counts;
    }

    static bool isAnimationSheet(const std::string& sheet) {
        std::error_code error;
        return std::filesystem::is_regular_file(std::filesystem::path(sheet).replace_extension(".xml"), error);
    }

    void check(const engine::Node& node, int depth, std::vector<std::string>& borrowed) {
        for (const auto& child : node.getChildren()) {
            if (!child->isVisible()) continue;
            if (const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get());
                sprite && sprite->getDisplayFrame()) {
                const engine::SpriteFrame* frame = sprite->getDisplayFrame().get();
                auto known = sheetOf_.find(frame);
                if (known == sheetOf_.end())
                    known = sheetOf_.emplace(frame, engine::SpriteFrameCache::instance().sheetOf(frame)).first;
                const std::string& sheet = known->second;
                if (!sheet.empty() && !common_.contains(sheet) && !isAnimationSheet(sheet) &&
                    !owners_[sheet].contains(depth))
                    borrowed.push_back(frame->name + " (" + sheet + ")");
            }
            check(*child, depth, borrowed);
        }
    }

    std::set<std::string> common_;
    std::map<std::string, int> holds_;
    std::map<std::string, std::set<int>> owners_;
    std::set<std::string> pending_;
    int depth_;
    /// The sheet of each frame met in one look at the screen, while the sprites keep the frames alive.
    std::unordered_map<const engine::SpriteFrame*, std::string> sheetOf_;
};

/// The game's HTTP client, through which another device logs in on the journey's account at a chosen moment: the
/// server then ends the game's session, as it does for a player who picks up a second phone.
constexpr const char* kElsewhereBefore = "elsewhere before ";

class Elsewhere final : public engine::HttpClient {
public:
    Elsewhere(std::string url, std::string platformId) : url_(std::move(url)), platformId_(std::move(platformId)) {}

    void before(std::string method) { method_ = std::move(method); }

    void send(engine::HttpRequest request) override {
        if (!method_.empty() && rpg::Request::methodOf(request.body) == method_) {
            method_.clear();
            logIn();
        }
        game().send(std::move(request));
    }
    void dispatch(const std::function<void(const engine::HttpResponse&)>& deliver) override {
        game().dispatch(deliver);
    }
    int outstanding() const override { return game().outstanding(); }
    void setLimits(engine::HttpLimits limits) override { game().setLimits(limits); }
    void stop() override {}

private:
    static engine::HttpClient& game() { return engine::HttpClient::instance(); }

    void logIn() const {
        auto device = engine::HttpClient::create();
        device->send({url_ + "/php/game/index.php", "type=LoginService.checkUser&value=" + platformId_ + ",947", ""});
        bool answered = false;
        for (int i = 0; i < 5000 && !answered; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            device->dispatch([&](const engine::HttpResponse& response) {
                answered = true;
                EXPECT_THAT(response.data, testing::HasSubstr("sessionid")) << "the other device's check";
            });
        }
        EXPECT_TRUE(answered) << "the other device's check";
    }

    std::string url_;
    std::string platformId_;
    std::string method_;
};

/// Reads a screenshot just taken against the nodes that drew it.
void readShot(const std::string& file, journeys::ShotFaults& into) {
    const auto image = engine::loadImage(file);
    ASSERT_TRUE(image) << file;
    const engine::Director& director = engine::Director::instance();
    const std::string shot = std::filesystem::path(file).stem().string();
    auto found = journeys::legibilityFaults(shot, *image, host::seenNodes(), director.getWinSize(), director.getScale(),
                                            director.getOffset());
    into.faint.insert(into.faint.end(), found.faint.begin(), found.faint.end());
    into.overlapping.insert(into.overlapping.end(), found.overlapping.begin(), found.overlapping.end());
    into.outside.insert(into.outside.end(), found.outside.begin(), found.outside.end());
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
    const std::string platformId = "journey-" + std::to_string(journey.level);
    options.values = {platformId, support::resourceFolder(), url, address};
    options.mute = true;
    options.seed = 7;
    ASSERT_EQ(driver.start(options), "");
    std::filesystem::create_directories("build/tour");  // where the tour keeps its screenshots
    Elsewhere elsewhere(url, platformId);
    rpg::dataManager().setHttpClient(&elsewhere);

    std::ifstream script(std::string(RPG_SOURCE_DIR) + "/tests/journeys/" + journey.script);
    ASSERT_TRUE(script) << journey.script;
    SheetOwners owners;
    journeys::ShotFaults unreadable;
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        if (line.empty() || line.starts_with('#')) continue;
        const std::string where = std::string(journey.script) + ":" + std::to_string(number) + ": " + line;
        if (line.starts_with(kElsewhereBefore)) {
            elsewhere.before(line.substr(std::string_view(kElsewhereBefore).size()));
            continue;
        }
        owners.before();
        const std::string answer = driver.execute(line);
        EXPECT_TRUE(answer.starts_with("{\"ok\":true")) << where << "\n" << answer;
        for (const std::string& frame : owners.after())
            faults.push_back("frame of a screen beneath " + host::runningSceneName() + ": " + frame + " by " + where);
        if (line.starts_with("shot ")) readShot(line.substr(5), unreadable);
        if (!faults.empty()) break;
    }
    engine::setLogSink({});
    rpg::dataManager().setHttpClient(&engine::HttpClient::instance());
    EXPECT_THAT(faults, testing::IsEmpty()) << "by line " << number;

    const std::string name = std::string(journey.script).substr(0, std::string(journey.script).find('.'));
    std::ofstream report("build/tour/legibility-" + name + ".txt");
    const auto write = [&report](const char* heading, const std::vector<std::string>& lines) {
        report << heading << ": " << lines.size() << "\n";
        for (const std::string& fault : lines) report << "  " << fault << "\n";
    };
    write("labels under 3:1", unreadable.faint);
    write("overlapping labels", unreadable.overlapping);
    write("labels off the screen or cut by their box", unreadable.outside);
    EXPECT_THAT(unreadable.faint, testing::IsEmpty());
    EXPECT_THAT(unreadable.overlapping, testing::IsEmpty());
    EXPECT_THAT(unreadable.outside, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(SampleServer, Journeys,
                         testing::Values(Journey{"newplayer.txt", 1}, Journey{"relogin.txt", 2},
                                         Journey{"tour.txt", 60}),
                         [](const testing::TestParamInfo<Journey>& info) {
                             std::string name = info.param.script;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
