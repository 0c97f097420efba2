// Every screen over a bad link: a veteran in the town on the sample world, which is served through a link that the
// test spoils. For each screen, the link refuses every request, fails every request, stalls past the client's
// time-out, or goes down and comes back on the same address with the same world, while the screen opens and its
// buttons are pressed. Then the link is good again, and a button whose request came to nothing must send it again,
// the screen must be left by its own buttons, the town's world map must open and close, and the arena must start a
// duel: no request guard, tutorial gate or wait may stay stuck.
//
// By default each screen meets one of the four links, in turn, so that every link is met by a quarter of the
// screens, and three of its buttons are pressed. RPG_BAD_LINK_ALL=1 runs every screen with every link and presses
// eight.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "core/DataManager.h"
#include "core/Screens.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/SceneReport.h"
#include "sample/server/ChatRelay.h"
#include "sample/server/GameServer.h"
#include "sample/server/Ladder.h"
#include "sample/server/Player.h"
#include "support/BuildTree.h"
#include "support/Child.h"  // for the loopback address
#include "town/NpcsPath.h"

namespace rpg {
namespace {

enum class Link { Good, Refusing, Failing, Stalling, Restarting };

const char* nameOf(Link link) {
    switch (link) {
        case Link::Good: return "good";
        case Link::Refusing: return "refusing";
        case Link::Failing: return "failing";
        case Link::Stalling: return "stalling";
        case Link::Restarting: return "restarting";
    }
    return "?";
}

// The client gives up on a request after this while the link stalls; a stalled answer comes later than that, if
// the client still waits for it.
constexpr auto kClientTimeout = std::chrono::milliseconds(800);
constexpr auto kStall = std::chrono::milliseconds(2000);
constexpr std::uint16_t kChatPort = 8890;

/// The sample world behind an HTTP front of the test's own, which answers as the link is set. The world outlives
/// the front, so a restart keeps every player and session.
class SpoiltLink {
public:
    SpoiltLink(server::World world, std::string host) : game_(std::move(world)), host_(std::move(host)) {
        chat_.setPlayerCheck([this](std::string_view uid) { return game_.isPlayer(uid); });
        game_.world().setMoveListener([this](std::string_view uid, std::string_view descriptor, std::string_view area) {
            chat_.movePlayer(uid, descriptor, area);
        });
        up();
    }
    ~SpoiltLink() {
        set(Link::Good);
        down();
    }

    std::string url() const { return "http://" + host_ + ":" + std::to_string(port_); }

    void set(Link link) {
        {
            std::lock_guard guard(lock_);
            link_ = link;
        }
        changed_.notify_all();
    }

    /// Stops serving on the address, both the game and its chat, and closes what is open.
    void down() {
        if (!http_) return;
        http_->stop();
        thread_.join();
        http_.reset();
        chat_.stop();
    }

    /// Serves again on the same address; the first time, on a free port.
    void up() {
        http_ = std::make_unique<httplib::Server>();
        // One request a connection, so that going down leaves no idle connection to wait for.
        http_->set_keep_alive_max_count(1);
        http_->Post("/php/game/index.php",
                    [this](const httplib::Request& request, httplib::Response& response) { serve(request, response); });
        if (port_ == 0) {
            port_ = http_->bind_to_any_port(host_);
        } else {
            // The old listener may linger for a moment after it closed.
            for (int tries = 0; tries < 100 && !http_->bind_to_port(host_, port_); ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        thread_ = std::thread([this] { http_->listen_after_bind(); });
        while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::string error;
        for (int tries = 0; tries < 100 && !chat_.start(host_, kChatPort, error); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    server::GameServer& game() { return game_; }

    /// Requests that reached the link, however it answered them.
    int requests() {
        std::lock_guard guard(lock_);
        return requests_;
    }

private:
    void serve(const httplib::Request& request, httplib::Response& response) {
        std::unique_lock guard(lock_);
        ++requests_;
        switch (link_) {
            case Link::Good:
            case Link::Restarting: {
                guard.unlock();
                response.set_content(game_.answer(request.body), "application/json");
                return;
            }
            case Link::Refusing:
                // A text the pack has, as any refusal of the server names one.
                response.set_content(R"({"msg":"49001"})", "application/json");
                return;
            case Link::Failing: response.status = 503; return;
            case Link::Stalling:
                changed_.wait_for(guard, kStall, [this] { return link_ != Link::Stalling; });
                response.status = 504;
                return;
        }
    }

    server::GameServer game_;
    sample::ChatRelay chat_;
    std::string host_;
    int port_ = 0;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable changed_;
    Link link_ = Link::Good;
    int requests_ = 0;
};

struct ScreenCase {
    ScreenId id;
    const char* name;
    /// For a layer over the town rather than a screen of its own: the town's button that opens it.
    const char* townButton = nullptr;

    std::string scene() const { return townButton != nullptr ? "GameScene" : name; }
};

// Every screen of the game that opens over the town, and the offers that lie on it; the login and the town itself
// are where this starts.
constexpr ScreenCase kScreens[] = {
    {ScreenId::World, "WorldScene"},
    {ScreenId::Home, "HomeScene"},
    {ScreenId::Hall, "HallScene"},
    {ScreenId::Chat, "ChatScene"},
    {ScreenId::FriendsList, "FriendsListScene"},
    {ScreenId::Fuben, "FubenScene"},
    {ScreenId::Branch, "BranchPopup"},
    {ScreenId::Gate, "GatePopupScene"},
    {ScreenId::Tower, "TowerScene"},
    {ScreenId::Hero, "HeroPopupScene"},
    {ScreenId::Zhanli, "ZhanliPopupScene"},
    {ScreenId::Package, "PackagePopupScene"},
    {ScreenId::OtherInfo, "OtherInfoScene"},
    {ScreenId::Skill, "SkillPopupScene"},
    {ScreenId::Stone, "StonePopupScene"},
    {ScreenId::Repair, "RepairPopupScene"},
    {ScreenId::Master, "MasterPopupScene"},
    {ScreenId::Study, "StudyPopupScene"},
    {ScreenId::Tech, "TechPopupScene"},
    {ScreenId::Rank, "RankPopupScene"},
    {ScreenId::Order, "OrderScene"},
    {ScreenId::ScoreOrder, "ScoreOrderScene"},
    {ScreenId::PresentMonarch, "PresentMonarchScene"},
    {ScreenId::Dizhurandom, "DizhurandomScene"},
    {ScreenId::Huashan, "HuashanScene"},
    {ScreenId::Activities, "ActivitiesScene"},
    {ScreenId::Gift, "GiftPopupScene"},
    {ScreenId::Shop, "ShopPopupScene"},
    {ScreenId::Vip, "VipScene"},
    {ScreenId::Lottery, "LotteryScene"},
    {ScreenId::Tour, "TourPopupScene"},
    {ScreenId::Pavillion, "PavillionPopupScene"},
    {ScreenId::Drive, "DrivePopupScene"},
    {ScreenId::Escort, "EscortTreasureScene"},
    {ScreenId::Hotel, "HotelPopupScene"},
    {ScreenId::Lake, "LakeScene"},
    {ScreenId::ShakePhone, "ShakePhoneScene"},
    {ScreenId::Help, "HelpScene"},
    {ScreenId::Bug, "BugScene"},
    {ScreenId::Town, "ChargeLayer", "btn_money_normal.png"},
    {ScreenId::Town, "FirstChargeLayer", "btn_hdsc_normal.png"},
    {ScreenId::Town, "SELevelLayer", "btn_hd32_normal.png"},
};

constexpr Link kBadLinks[] = {Link::Refusing, Link::Failing, Link::Stalling, Link::Restarting};

bool leaves(const std::string& image) {
    return image.find("exit") != std::string::npos || image.find("close") != std::string::npos ||
           image.find("back") != std::string::npos || image.find("cancel") != std::string::npos;
}

class BadLink : public testing::Test {
protected:
    void SetUp() override {
        const std::string address = support::ownLoopback(160);
        std::string error;
        auto tables = server::Tables::load(support::resourceFolder(), error);
        ASSERT_TRUE(tables) << error;
        server::Settings settings;
        settings.seed = 7;
        settings.startLevel = 60;
        link_ = std::make_unique<SpoiltLink>(server::World(std::move(*tables), settings), address);

        driver_ = std::make_unique<host::Driver>(engine::createApplication());
        host::DriveOptions options;
        options.values = {"bad-link", support::resourceFolder(), link_->url(), address};
        options.mute = true;
        options.seed = 7;
        ASSERT_EQ(driver_->start(options), "");
        for (const char* line : {"settle", "tap 833 77", "settle", "wait 3", "settle"}) run(line);
        ASSERT_EQ(host::runningSceneName(), "GameScene");
        run("press btn_close_normal.png");  // the notice board of a veteran's login
    }

    void TearDown() override {
        engine::HttpClient::instance().setLimits({});
        driver_.reset();
        link_.reset();
    }

    std::string run(std::string_view line) { return driver_->execute(line); }
    bool runs(std::string_view line) { return run(line).starts_with(R"({"ok":true)"); }

    /// The enabled buttons in view, in drawing order.
    static std::vector<host::SeenNode> buttons() {
        std::vector<host::SeenNode> found;
        const engine::Rect screen({0, 0}, engine::Director::instance().getWinSize());
        for (const host::SeenNode& seen : host::seenNodes())
            if (seen.kind == host::SeenNode::Kind::Button && seen.enabled.value_or(true) && seen.box.intersects(screen))
                found.push_back(seen);
        return found;
    }

    void tapMiddle(const host::SeenNode& seen) {
        run("tap " + std::to_string(static_cast<int>(seen.box.midX())) + " " +
            std::to_string(static_cast<int>(seen.box.midY())));
    }

    /// The link goes bad: a restart begins by going down.
    void spoil(Link link) {
        if (link == Link::Stalling) engine::HttpClient::instance().setLimits({kClientTimeout, kClientTimeout});
        if (link == Link::Restarting) link_->down();
        link_->set(link);
    }

    void mend(Link link) {
        if (link == Link::Restarting) link_->up();
        link_->set(Link::Good);
        engine::HttpClient::instance().setLimits({});
    }

    void open(const ScreenCase& screen) {
        if (screen.townButton != nullptr)
            run(std::string("press ") + screen.townButton);
        else
            pushScreen(screen.id, screen.id == ScreenId::OtherInfo ? rivalUid() : "");
        run("settle");
        run("wait 0.5");
        run("settle");
    }

    /// Presses the screen's first few buttons that do not close it, each over the bad link. A press whose request
    /// came to nothing must be able to send it again once the link is good: whatever it held back is given back.
    void act(const ScreenCase& screen, Link link) {
        int pressed = 0;
        auto shown = buttons();
        // A layer's buttons lie over the town's.
        if (screen.townButton != nullptr) std::ranges::reverse(shown);
        for (const host::SeenNode& seen : shown) {
            if (pressed == presses_) break;
            if (leaves(seen.image)) continue;
            const int before = link_->requests();
            spoil(link);
            tapMiddle(seen);
            run("settle");
            run("wait 0.5");
            run("settle");
            mend(link);
            ++pressed;
            if (host::runningSceneName() != screen.scene()) break;
            if (link == Link::Restarting || link_->requests() == before) continue;
            std::optional<bool> enabled = enabledNow(seen);
            if (enabled == false) {
                // Some buttons rest for a while after a press, whatever came of it.
                run("wait 11");
                enabled = enabledNow(seen);
            }
            if (!enabled) continue;  // the screen drew itself anew
            EXPECT_TRUE(*enabled) << seen.image << " stays disabled once its request failed";
            if (!*enabled) continue;
            const int again = link_->requests();
            tapMiddle(seen);
            run("settle");
            run("wait 1");  // a press may send its request after a short show
            run("settle");
            EXPECT_GT(link_->requests(), again) << seen.image << " sends nothing once its request failed";
            if (host::runningSceneName() != screen.scene()) break;
        }
    }

    /// Whether the same button, where it was, is enabled; nothing when it is gone.
    static std::optional<bool> enabledNow(const host::SeenNode& seen) {
        for (const host::SeenNode& now : host::seenNodes())
            if (now.kind == host::SeenNode::Kind::Button && now.node == seen.node && now.image == seen.image &&
                now.box == seen.box)
                return now.enabled.value_or(true);
        return std::nullopt;
    }

    /// Presses the topmost closing button, or the back key, until the town shows; whether it did.
    bool backToTown() {
        for (int step = 0; step < 8; ++step) {
            run("settle");
            const auto shown = buttons();
            const std::string scene = host::runningSceneName();
            if (inTown()) return true;
            if (scene.ends_with("FightScene")) {
                // A battle that a press began is not what is tested here; the player would watch it to its end.
                engine::Director::instance().popScene();
                continue;
            }
            bool pressed = false;
            for (auto seen = shown.rbegin(); seen != shown.rend(); ++seen) {
                if (!leaves(seen->image)) continue;
                tapMiddle(*seen);
                pressed = true;
                break;
            }
            if (!pressed) run("back");
            run("wait 0.5");
        }
        run("settle");
        return inTown();
    }

    /// The town with nothing over it: its map takes taps.
    static bool inTown() {
        const NpcsPath* map = NpcsPath::getInstance();
        return host::runningSceneName() == "GameScene" && !dataManager().dialogShowing && map != nullptr &&
               map->isTouchEnabled();
    }

    /// Back to the town by the screen's own buttons; by force when they fail, so that the next screen starts there.
    void leave(const char* when) {
        const bool left = backToTown();
        EXPECT_TRUE(left) << "still on " << host::runningSceneName() << " " << when;
        if (left) return;
        while (host::runningSceneName() != "GameScene" && host::runningSceneName() != "") {
            engine::Director::instance().popScene();
            run("settle");
        }
        dataManager().dialogShowing = false;
    }

    /// The world map from the town's button, and back.
    bool worldMapAndBack() {
        if (!runs("press btn_uisj_normal.png") || !runs("wait 1") || !runs("settle")) return false;
        if (host::runningSceneName() != "WorldScene") return false;
        return runs("press UI_exit_btn.png") && runs("settle") && inTown();
    }

    /// The arena from the town's button, and a challenge of its first rival; whether the duel began.
    bool arenaDuel() {
        {
            auto& game = link_->game();
            std::lock_guard hold(game.lock());
            if (server::Player* me = game.world().find(dataManager().uid())) me->arenaFights = 0;
        }
        if (!runs("press UI_btn_jjc_normal.png") || !runs("settle")) return false;
        if (host::runningSceneName() != "RankPopupScene") return false;
        if (!runs("press btn_rankpk_normal.png") || !runs("settle") || !runs("wait 1")) return false;
        const bool fighting = host::runningSceneName() == "FightScene";
        if (fighting) {
            engine::Director::instance().popScene();
            run("settle");
        }
        run("press UI_exit_btn.png");
        run("settle");
        return fighting;
    }

    static bool shows(std::string_view image) {
        return std::ranges::any_of(buttons(), [image](const host::SeenNode& seen) { return seen.image == image; });
    }

    template <class Read>
    auto onServer(Read read) {
        auto& game = link_->game();
        std::lock_guard hold(game.lock());
        const server::Player* me = game.world().find(dataManager().uid());
        return me != nullptr && read(*me);
    }

    std::string rivalUid() {
        auto& game = link_->game();
        std::lock_guard hold(game.lock());
        for (const server::Player* other : server::ladder(game.world()))
            if (other->uid != dataManager().uid()) return other->uid;
        return "";
    }

    std::unique_ptr<SpoiltLink> link_;
    std::unique_ptr<host::Driver> driver_;
    /// How many of a screen's buttons are pressed over the bad link.
    int presses_ = 3;
};

TEST_F(BadLink, EveryScreenRecoversAndABattleStartsAfterwards) {
    const bool all = std::getenv("RPG_BAD_LINK_ALL") != nullptr;
    if (all) presses_ = 8;
    int turn = 0;
    for (const ScreenCase& screen : kScreens) {
        for (const Link link : kBadLinks) {
            if (!all && link != kBadLinks[turn % std::size(kBadLinks)]) continue;
            SCOPED_TRACE(std::string(screen.name) + " over a " + nameOf(link) + " link");
            if (screen.townButton != nullptr && !shows(screen.townButton)) {
                // Only the level gift's button goes, once the gift is taken.
                EXPECT_TRUE(onServer([](const server::Player& me) { return me.highGiftTaken; }))
                    << screen.townButton << " went with nothing taken";
                continue;
            }
            // Opened over the bad link, then left over the good one.
            spoil(link);
            open(screen);
            mend(link);
            leave("after opening");
            // Opened over the good link, then pressed over the bad one.
            open(screen);
            if (screen.townButton != nullptr) {
                EXPECT_FALSE(inTown()) << "the layer did not open";
            }
            act(screen, link);
            leave("after its buttons");
            EXPECT_FALSE(dataManager().isWaiting());
            EXPECT_TRUE(dataManager().canFight);
            EXPECT_FALSE(dataManager().guiding);
            EXPECT_TRUE(worldMapAndBack()) << "the town's world map does not open and close";
            EXPECT_TRUE(arenaDuel()) << "no duel from the arena";
            backToTown();
        }
        ++turn;
    }
}

}  // namespace
}  // namespace rpg
