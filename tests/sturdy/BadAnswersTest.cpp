// Bad answers: the veteran's tour is played once against the sample server through a hop that keeps every request
// and its answer. Then each answer is spoilt (one member removed, of another type, emptied, negative or huge; the
// body cut short or doubled; the answer held back until its screen was left) and played again to its screen, in a
// fresh game, by a scripted server that answers everything else as recorded. The game must not crash nor trip a
// sanitizer, and the screen must still let the player leave it for the town.
//
// A run takes a seeded sample of the cases and prints its seed. RPG_BAD_ANSWERS_SEED=N repeats a run,
// RPG_BAD_ANSWERS_ALL=1 plays every case (that takes hours), and RPG_BAD_ANSWERS_CASES=N plays N of them.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/Request.h"
#include "engine/base/Log.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/SceneReport.h"
#include "sample/server/ChatRelay.h"
#include "sample/server/GameServer.h"
#include "support/BuildTree.h"
#include "support/Child.h"

namespace {

constexpr const char* kPath = "/php/game/index.php";
constexpr const char* kTown = "GameScene";
/// The cases a run plays unless asked for more.
constexpr std::size_t kDefaultCases = 12;
/// The game looks for the chat on this port of its server's host.
constexpr std::uint16_t kChatPort = 8890;

struct Exchange {
    std::string body;
    std::string answer;
    std::size_t block = 0;
    std::string scene;  // the scene running once the command that sent it was done
};

/// A stretch of the tour from the town back to the town: one screen's visit. The first one is the login.
struct Block {
    std::string title;
    std::vector<std::string> lines;
};

std::vector<Block> tourBlocks() {
    std::ifstream script(std::string(RPG_SOURCE_DIR) + "/tests/journeys/tour.txt");
    std::vector<Block> blocks(1);
    std::string line;
    while (std::getline(script, line)) {
        if (line.empty()) continue;
        if (line.starts_with('#')) {
            if (blocks.back().title.empty()) blocks.back().title = line.substr(std::min<std::size_t>(2, line.size()));
            continue;
        }
        // A visit opens in the town too, so the check that opens it ends no visit.
        const bool home = line == std::string("expect scene ") + kTown;
        const bool begun = std::ranges::any_of(blocks.back().lines, [&](const auto& seen) { return seen != line; });
        blocks.back().lines.push_back(line);
        if (home && begun) blocks.emplace_back();
    }
    if (blocks.back().lines.empty()) blocks.pop_back();
    return blocks;
}

/// The game's server as the game sees it: an HTTP server on the test's loopback address that hands each request to
/// whatever the test puts behind it.
class Hop {
public:
    using Handler = std::function<std::string(const std::string& body)>;

    explicit Hop(const std::string& host) {
        server_.Post(kPath, [this](const httplib::Request& request, httplib::Response& response) {
            Handler handler;
            {
                const std::lock_guard hold(lock_);
                handler = handler_;
            }
            response.set_content(handler ? handler(request.body) : std::string("{}"), "application/json");
        });
        port_ = server_.bind_to_any_port(host);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        url_ = "http://" + host + ":" + std::to_string(port_);
    }
    ~Hop() {
        server_.stop();
        thread_.join();
    }

    const std::string& url() const { return url_; }
    void handle(Handler handler) {
        const std::lock_guard hold(lock_);
        handler_ = std::move(handler);
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::string url_;
    std::mutex lock_;
    Handler handler_;
};

// The spoilt answers.

enum class Spoil { Removed, Retyped, Emptied, Negative, Huge32, Huge64, CutShort, Doubled, Late };

const char* nameOf(Spoil spoil) {
    constexpr const char* kNames[] = {"removed",        "retyped",   "emptied", "negative", "beyond 32 bits",
                                      "beyond 64 bits", "cut short", "doubled", "late"};
    return kNames[static_cast<int>(spoil)];
}

/// A path to a member: object keys and array places.
using Path = std::vector<std::string>;

std::string text(const Path& path) {
    std::string out;
    for (const auto& step : path) out += (out.empty() ? "" : ".") + step;
    return out.empty() ? "(whole)" : out;
}

/// Every member of objects at any depth; of an array, only its first element is looked into.
void members(const rapidjson::Value& value, Path& at, std::vector<Path>& out) {
    if (value.IsObject()) {
        for (const auto& member : value.GetObject()) {
            at.emplace_back(member.name.GetString(), member.name.GetStringLength());
            out.push_back(at);
            members(member.value, at, out);
            at.pop_back();
        }
    } else if (value.IsArray() && !value.Empty()) {
        at.emplace_back("0");
        members(value[0], at, out);
        at.pop_back();
    }
}

/// The answer with one member spoilt, or empty when the spoil does not apply to that member.
std::string spoilMember(const std::string& answer, const Path& path, Spoil spoil) {
    rapidjson::Document document;
    document.Parse(answer.c_str(), answer.size());
    if (document.HasParseError() || path.empty()) return {};
    rapidjson::Value* parent = &document;
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        parent = parent->IsObject() ? &(*parent)[path[i].c_str()] : &(*parent)[0];
    if (!parent->IsObject() || !parent->HasMember(path.back().c_str())) return {};
    auto& value = (*parent)[path.back().c_str()];
    auto& memory = document.GetAllocator();
    switch (spoil) {
        case Spoil::Removed: parent->RemoveMember(path.back().c_str()); break;
        case Spoil::Retyped:
            if (value.IsString() || value.IsNull())
                value.SetObject();
            else
                value.SetString("abc", memory);
            break;
        case Spoil::Emptied:
            if (value.IsString())
                value.SetString("", memory);
            else if (value.IsArray())
                value.SetArray();
            else if (value.IsObject())
                value.SetObject();
            else if (value.IsNumber())
                value.SetInt(0);
            else
                return {};
            break;
        case Spoil::Negative:
        case Spoil::Huge32:
        case Spoil::Huge64: {
            const char* number = spoil == Spoil::Negative ? "-1"
                                 : spoil == Spoil::Huge32 ? "4294967296"
                                                          : "123456789012345678901234567890";
            if (value.IsString()) {
                value.SetString(number, memory);
            } else if (value.IsNumber()) {
                if (spoil == Spoil::Negative)
                    value.SetInt(-1);
                else if (spoil == Spoil::Huge32)
                    value.SetInt64(4294967296LL);
                else
                    value.SetDouble(1.2345678901234568e29);
            } else {
                return {};
            }
            break;
        }
        default: return {};
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
}

struct Case {
    std::size_t exchange = 0;
    Spoil spoil = Spoil::Removed;
    Path member;
};

std::vector<Case> casesOf(const std::vector<Exchange>& exchanges) {
    std::vector<Case> cases;
    for (std::size_t i = 0; i < exchanges.size(); ++i) {
        for (const Spoil spoil : {Spoil::CutShort, Spoil::Doubled, Spoil::Late}) cases.push_back({i, spoil, {}});
        rapidjson::Document document;
        document.Parse(exchanges[i].answer.c_str(), exchanges[i].answer.size());
        if (document.HasParseError()) continue;
        std::vector<Path> paths;
        Path at;
        members(document, at, paths);
        for (const auto& path : paths) {
            for (const Spoil spoil :
                 {Spoil::Removed, Spoil::Retyped, Spoil::Emptied, Spoil::Negative, Spoil::Huge32, Spoil::Huge64}) {
                if (!spoilMember(exchanges[i].answer, path, spoil).empty()) cases.push_back({i, spoil, path});
            }
        }
    }
    return cases;
}

std::string spoilt(const std::string& answer, const Case& spoilCase) {
    switch (spoilCase.spoil) {
        case Spoil::CutShort: return answer.substr(0, answer.size() / 2);
        case Spoil::Doubled: return answer + answer;
        case Spoil::Late: return answer;
        default: return spoilMember(answer, spoilCase.member, spoilCase.spoil);
    }
}

/// Answers a replay: the login's exchanges and the visited screen's in the order they were recorded, each method's
/// next one first; a method asked again after its recorded ones were used gets its last recorded answer again. The
/// case's own exchange goes out spoilt, or, when late, only once the test lets it go.
class Script {
public:
    Script(const std::vector<Exchange>& exchanges, std::size_t block, const Case& spoilCase)
        : exchanges_(exchanges), case_(spoilCase) {
        for (std::size_t i = 0; i < exchanges.size(); ++i)
            if (exchanges[i].block == 0 || exchanges[i].block == block) order_.push_back(i);
    }

    std::string operator()(const std::string& body) {
        std::unique_lock hold(lock_);
        const auto method = rpg::Request::methodOf(body);
        std::size_t chosen = exchanges_.size();
        for (auto at = order_.begin(); at != order_.end(); ++at) {
            if (rpg::Request::methodOf(exchanges_[*at].body) == method) {
                chosen = *at;
                order_.erase(at);
                break;
            }
        }
        if (chosen == exchanges_.size()) {
            for (std::size_t i = exchanges_.size(); i-- > 0;) {
                if (rpg::Request::methodOf(exchanges_[i].body) == method) {
                    chosen = i;
                    break;
                }
            }
        }
        if (chosen == exchanges_.size()) return R"({"result":"error","msg":"unknown request"})";
        if (chosen != case_.exchange) return exchanges_[chosen].answer;
        served_ = true;
        if (case_.spoil == Spoil::Late) {
            holding_ = true;
            released_.wait_for(hold, std::chrono::seconds(30), [this] { return letGo_; });
            holding_ = false;
        }
        return spoilt(exchanges_[chosen].answer, case_);
    }

    bool served() const {
        const std::lock_guard hold(lock_);
        return served_;
    }
    bool holding() const {
        const std::lock_guard hold(lock_);
        return holding_;
    }
    void letGo() {
        {
            const std::lock_guard hold(lock_);
            letGo_ = true;
        }
        released_.notify_all();
    }

private:
    const std::vector<Exchange>& exchanges_;
    Case case_;
    std::vector<std::size_t> order_;
    mutable std::mutex lock_;
    std::condition_variable released_;
    bool served_ = false;
    bool holding_ = false;
    bool letGo_ = false;
};

bool ok(const std::string& answer) {
    return answer.starts_with(R"({"ok":true)");
}

class BadAnswers : public testing::Test {
protected:
    void SetUp() override {
        address = support::ownLoopback(213);
        std::string error;
        auto tables = server::Tables::load(support::resourceFolder(), error);
        ASSERT_TRUE(tables) << error;
        server::Settings settings;
        settings.seed = 7;
        settings.startLevel = 60;
        game = std::make_unique<server::GameServer>(server::World(std::move(*tables), std::move(settings)));
        chat.setPlayerCheck([this](std::string_view uid) { return game->isPlayer(uid); });
        game->world().setMoveListener([this](std::string_view uid, std::string_view descriptor, std::string_view area) {
            chat.movePlayer(uid, descriptor, area);
        });
        ASSERT_TRUE(chat.start(address, kChatPort, error)) << error;
        hop = std::make_unique<Hop>(address);
    }

    void TearDown() override {
        hop.reset();
        chat.stop();
    }

    std::unique_ptr<host::Driver> startGame() {
        auto driver = std::make_unique<host::Driver>(engine::createApplication());
        host::DriveOptions options;
        options.values = {"journey-60", support::resourceFolder(), hop->url(), address};
        options.mute = true;
        options.seed = 7;
        const std::string failed = driver->start(options);
        EXPECT_EQ(failed, "");
        return failed.empty() ? std::move(driver) : nullptr;
    }

    /// The whole tour through the sample server, keeping each request and its answer.
    void record() {
        std::mutex lock;
        std::size_t block = 0;
        hop->handle([&](const std::string& body) {
            const std::string answer = game->answer(body);
            const std::lock_guard hold(lock);
            exchanges.push_back({body, answer, block, {}});
            return answer;
        });
        auto driver = startGame();
        ASSERT_TRUE(driver);
        std::size_t tagged = 0;
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            {
                const std::lock_guard hold(lock);
                block = b;
            }
            for (const auto& line : blocks[b].lines) {
                const std::string answer = driver->execute(command(line));
                {
                    const std::lock_guard hold(lock);
                    for (; tagged < exchanges.size(); ++tagged) exchanges[tagged].scene = host::runningSceneName();
                }
                if (ok(answer)) continue;
                // The tour leans on timing in places, which a loaded machine can upset: that visit's answers are
                // left out, and the tour goes on from the town.
                std::printf("bad answers: the tour went astray, its visit left out: %s: %s\n%s\n",
                            blocks[b].title.c_str(), line.c_str(), answer.c_str());
                astray.push_back(b);
                ASSERT_NE(b, 0u) << "the login failed";
                ASSERT_TRUE(leave(*driver, nullptr, false)) << "lost in " << host::runningSceneName();
                break;
            }
        }
        hop->handle({});
    }

    /// A tour's command as this test plays it: its screenshots all go to one scratch file.
    static std::string command(const std::string& line) {
        if (!line.starts_with("shot ")) return line;
        return "shot " + (std::filesystem::temp_directory_path() / "bad-answers.png").string();
    }

    /// Real time for the requests to come in; false when the late one is the one left waiting.
    static bool waitForAnswers(host::Driver& driver, const Script& script) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (engine::HttpClient::instance().outstanding() > 0 && std::chrono::steady_clock::now() < deadline) {
            if (script.holding()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            driver.runner().deliverResponses();
        }
        return true;
    }

    /// Plays the case; an empty text when the game came through it and the player got back to the town.
    std::string play(const Case& spoilCase) {
        const Exchange& spoiltOne = exchanges[spoilCase.exchange];
        Script script(exchanges, spoiltOne.block, spoilCase);
        hop->handle([&script](const std::string& body) { return script(body); });
        struct Unhook {
            Hop& hop;
            Script& script;
            ~Unhook() {
                script.letGo();
                hop.handle({});
            }
        } unhook{*hop, script};
        struct Count {
            const Script& script;
            std::size_t& served;
            ~Count() { served += script.served() ? 1 : 0; }
        } count{script, served};

        auto driver = startGame();
        if (!driver) return "the game did not start";
        std::vector<std::string> lines = blocks[0].lines;
        if (spoiltOne.block != 0)
            lines.insert(lines.end(), blocks[spoiltOne.block].lines.begin(), blocks[spoiltOne.block].lines.end());
        // The tour's own commands; once the answer went wrong, some of them may rightly fail.
        bool held = false;
        for (const auto& line : lines) {
            if (line == "settle" && !waitForAnswers(*driver, script)) {
                held = true;
                break;
            }
            (void)driver->execute(command(line));
            if (driver->gameOver()) break;
        }
        if (spoiltOne.block == 0) {
            // The login has no town to go back to when its answers are wrong; coming through is enough.
            script.letGo();
            driver->frames(30);
            return {};
        }
        const bool left = leave(*driver, &script, held);
        if (held) {
            script.letGo();
            waitForAnswers(*driver, script);
            driver->frames(60);
            (void)driver->execute("settle");
            if (left && !leave(*driver, &script, false)) return "the late answer kept the player from the town";
        }
        if (!left) return "the player could not get back to the town from " + host::runningSceneName();
        return {};
    }

    /// Presses the way out of whatever is open until the town runs.
    static bool leave(host::Driver& driver, const Script* script, bool held) {
        const auto settle = [&] {
            if (held)
                driver.frames(15);
            else
                (void)driver.execute("settle");
        };
        settle();
        for (int tries = 0; tries < 12; ++tries) {
            if (host::runningSceneName() == kTown && tries > 0) return true;
            if (host::runningSceneName() == kTown) {
                settle();
                if (host::runningSceneName() == kTown) return true;
            }
            bool pressed = false;
            for (const char* way : {"UI_exit_btn.png", "btn_close_normal.png", "btn_close.png"}) {
                if (ok(driver.execute(std::string("press ") + way))) {
                    pressed = true;
                    break;
                }
            }
            if (!pressed) (void)driver.execute("back");
            settle();
            if (held && !script->holding()) held = false;
        }
        return host::runningSceneName() == kTown;
    }

    std::string describe(const Case& spoilCase) const {
        const Exchange& exchange = exchanges[spoilCase.exchange];
        return std::string(rpg::Request::methodOf(exchange.body)) + " on " + exchange.scene + " (" +
               blocks[exchange.block].title + "): " + text(spoilCase.member) + " " + nameOf(spoilCase.spoil);
    }

    std::string address;
    std::unique_ptr<server::GameServer> game;
    sample::ChatRelay chat;
    std::unique_ptr<Hop> hop;
    std::vector<Block> blocks = tourBlocks();
    std::vector<Exchange> exchanges;
    /// The visits that went astray while the tour was recorded.
    std::vector<std::size_t> astray;
    /// The cases whose spoilt answer the game asked for.
    std::size_t served = 0;
};

/// Spoilt answers that once brought their screen down, played in every run before the sample.
struct Kept {
    const char* method;
    const char* member;
    Spoil spoil;
};
constexpr Kept kKept[] = {
    {"TowerService.getTowerInfo", "info.stage", Spoil::Huge32},
    {"HotelService.getHotelInfo", "si", Spoil::Huge64},
    {"ActivityService.rcvActGift", "num", Spoil::Huge32},
    {"LakeService.getPieceData", "pk.reports.0.info.right.hp", Spoil::Huge32},
    {"HeroService.getHeroInfo", "heros.0.star", Spoil::Huge32},
};

std::uint64_t seedOfRun() {
    if (const char* chosen = std::getenv("RPG_BAD_ANSWERS_SEED")) return std::strtoull(chosen, nullptr, 10);
    return std::random_device{}();
}

TEST_F(BadAnswers, EveryScreenOutlivesItsAnswersSpoilt) {
    ASSERT_NO_FATAL_FAILURE(record());
    ASSERT_FALSE(exchanges.empty());
    const std::vector<Case> every = casesOf(exchanges);
    std::vector<Case> all = every;
    std::erase_if(all, [&](const Case& spoilCase) {
        return std::ranges::find(astray, exchanges[spoilCase.exchange].block) != astray.end();
    });

    const std::uint64_t seed = seedOfRun();
    std::size_t count = kDefaultCases;
    if (std::getenv("RPG_BAD_ANSWERS_ALL") != nullptr) count = all.size();
    if (const char* cases = std::getenv("RPG_BAD_ANSWERS_CASES")) count = std::strtoull(cases, nullptr, 10);
    std::vector<Case> chosen = all;
    std::mt19937_64 random(seed);
    std::shuffle(chosen.begin(), chosen.end(), random);
    chosen.resize(std::min(count, chosen.size()));
    for (const Kept& kept : kKept) {
        const auto found = std::ranges::find_if(every, [&](const Case& spoilCase) {
            return rpg::Request::methodOf(exchanges[spoilCase.exchange].body) == kept.method &&
                   text(spoilCase.member) == kept.member && spoilCase.spoil == kept.spoil;
        });
        EXPECT_NE(found, every.end()) << "the tour no longer gets " << kept.method;
        if (found != every.end()) chosen.insert(chosen.begin(), *found);
    }
    std::printf("bad answers: seed %llu, %zu of %zu cases over %zu answers (RPG_BAD_ANSWERS_SEED repeats it)\n",
                static_cast<unsigned long long>(seed), chosen.size(), all.size(), exchanges.size());

    for (const Case& spoilCase : chosen) {
        const std::string what = describe(spoilCase);
        std::printf("  %s\n", what.c_str());
        std::fflush(stdout);
        EXPECT_EQ(play(spoilCase), "") << what << " (seed " << seed << ")";
    }
    std::printf("bad answers: the game asked for %zu of the %zu spoilt answers\n", served, chosen.size());
}

}  // namespace
