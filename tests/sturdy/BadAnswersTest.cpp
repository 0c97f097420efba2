// Bad answers: the veteran's tour is played once against the sample server through a hop that keeps every request
// and its answer. Then each answer is spoilt (one member or element removed, of another type, emptied, negative or
// huge; the body cut short or doubled; the answer held back until its screen was left) and played again to its
// screen, in a fresh game, by a scripted server that answers everything else as recorded. After a spoilt login the
// whole tour is played, so that every screen uses what the login set. The game must not crash nor trip a sanitizer,
// and the screen must still let the player leave it for the town.
//
// The extreme values: each member of each answer and each element of each array is given in turn -2^31, 2^31 - 1,
// 2^31, -2^63, 2^63 - 1 and a text of 23 digits, as a number where it was one and as text where it was text. A game
// replays one screen's visit; when an answer of that visit is asked for, its extreme forms are handed to the running
// screen one after another, as answers to the same request, with a second and a half of game time after each (a duel
// that one starts plays until it may be skipped, then shows its result, which is left), and only then does the real
// answer go. Each form is played in three orders: alone (the screen's state sound, then the extreme answer, then the
// real one); then normal (the extreme answer stands, and every later answer that the screen took in the tour follows
// as recorded); and then extreme (every count of the answer extreme, and every count of each later answer too). A
// tour of its own follows a login whose answers have every count at one of the extremes. The games are spread over
// a few programs that run side by side; RPG_EXTREME_VISIT=N,M plays only the cases of the Nth and Mth visits that
// fall to the program. Each program names the cases it played by order, and fails on one that its visit never asked
// for.
//
// Every run plays every extreme case but two kinds, of which it plays a seeded sample: the later elements of answers
// that start a battle, and the cases played then normal that lead to a battle or that give 2^31 or the text of 23
// digits (the ends of the integers stand for them there). Of the spoilt answers too, a run plays a seeded sample
// (and one spoilt login), besides those that once brought a screen down. A run prints its seed;
// RPG_BAD_ANSWERS_SEED=N repeats it, RPG_BAD_ANSWERS_ALL=1 plays every case (that takes hours), and
// RPG_BAD_ANSWERS_CASES=N plays N spoilt answers.

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/DataManager.h"
#include "core/Request.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/SceneReport.h"
#include "sample/server/ChatRelay.h"
#include "sample/server/GameServer.h"
#include "support/BuildTree.h"
#include "support/Child.h"
#include "support/Scratch.h"
#include "ui/GuideManager.h"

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

/// Which elements of an array a walk goes into: the first alone, or every one.
enum class Elements { First, Every };

/// Every member of objects at any depth, and the elements of arrays as paths of their own (their places as steps).
void members(const rapidjson::Value& value, Path& at, std::vector<Path>& out, Elements elements) {
    if (value.IsObject()) {
        for (const auto& member : value.GetObject()) {
            at.emplace_back(member.name.GetString(), member.name.GetStringLength());
            out.push_back(at);
            members(member.value, at, out, elements);
            at.pop_back();
        }
    } else if (value.IsArray()) {
        const rapidjson::SizeType count = elements == Elements::Every ? value.Size() : std::min(value.Size(), 1U);
        for (rapidjson::SizeType i = 0; i < count; ++i) {
            at.push_back(std::to_string(i));
            out.push_back(at);
            members(value[i], at, out, elements);
            at.pop_back();
        }
    }
}

/// The value at `path`, or null when the document has none there.
rapidjson::Value* find(rapidjson::Value& root, const Path& path) {
    rapidjson::Value* value = &root;
    for (const auto& step : path) {
        if (value->IsObject() && value->HasMember(step.c_str())) {
            value = &(*value)[step.c_str()];
        } else if (value->IsArray()) {
            const auto index = static_cast<rapidjson::SizeType>(std::strtoul(step.c_str(), nullptr, 10));
            if (index >= value->Size()) return nullptr;
            value = &(*value)[index];
        } else {
            return nullptr;
        }
    }
    return value;
}

/// The document as JSON text.
std::string written(const rapidjson::Document& document) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
}

/// The answer with one member spoilt, or empty when the spoil does not apply to that member.
std::string spoilMember(const std::string& answer, const Path& path, Spoil spoil) {
    rapidjson::Document document;
    document.Parse(answer.c_str(), answer.size());
    if (document.HasParseError() || path.empty()) return {};
    rapidjson::Value* parent = find(document, Path(path.begin(), path.end() - 1));
    rapidjson::Value* found = find(document, path);
    if (parent == nullptr || found == nullptr) return {};
    auto& value = *found;
    auto& memory = document.GetAllocator();
    switch (spoil) {
        case Spoil::Removed:
            if (parent->IsObject())
                parent->RemoveMember(path.back().c_str());
            else
                parent->Erase(found);
            break;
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
    return written(document);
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
        members(document, at, paths, Elements::Every);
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

/// The recorded exchange that answers `body`: the next one of its method in `order`, which it leaves, or once those
/// are used the last one recorded; `exchanges.size()` for a method never recorded.
std::size_t chooseExchange(const std::vector<Exchange>& exchanges, std::vector<std::size_t>& order,
                           const std::string& body) {
    const auto method = rpg::Request::methodOf(body);
    for (auto at = order.begin(); at != order.end(); ++at) {
        if (rpg::Request::methodOf(exchanges[*at].body) == method) {
            const std::size_t chosen = *at;
            order.erase(at);
            return chosen;
        }
    }
    for (std::size_t i = exchanges.size(); i-- > 0;)
        if (rpg::Request::methodOf(exchanges[i].body) == method) return i;
    return exchanges.size();
}

/// Answers a replay: the login's exchanges and the visited screen's in the order they were recorded, each method's
/// next one first; a method asked again after its recorded ones were used gets its last recorded answer again. The
/// case's own exchange goes out spoilt, or, when late, only once the test lets it go.
class Script {
public:
    /// With `previous`, the visit before `block` is played first.
    Script(const std::vector<Exchange>& exchanges, std::size_t block, const Case& spoilCase, bool previous)
        : exchanges_(exchanges), case_(spoilCase) {
        // After a spoilt login the whole tour is played.
        for (std::size_t i = 0; i < exchanges.size(); ++i) {
            const std::size_t at = exchanges[i].block;
            if (block == 0 || at == 0 || at == block || (previous && at + 1 == block)) order_.push_back(i);
        }
    }

    std::string operator()(const std::string& body) {
        std::unique_lock hold(lock_);
        const std::size_t chosen = chooseExchange(exchanges_, order_, body);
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

// The extreme values.

constexpr const char* kExtremeTexts[] = {"-2147483648",          "2147483647",          "2147483648",
                                         "-9223372036854775808", "9223372036854775807", "12345678901234567890123"};
constexpr std::int64_t kExtremeNumbers[] = {INT32_MIN, INT32_MAX, std::int64_t{1} << 31, INT64_MIN, INT64_MAX};
constexpr std::size_t kExtremes = std::size(kExtremeTexts);
/// How many programs share the extreme cases.
constexpr int kExtremeShards = 8;
/// How long an answer is held back while its extreme forms are handed over, well within the game's time limit for a
/// request; the cases left over go to another game.
constexpr auto kLongestHold = std::chrono::seconds(20);
/// Game time after each extreme answer: long enough for a countdown's first ticks and a reward box's opening.
constexpr int kFramesAfterExtreme = 45;
/// Game time after a recorded answer that follows an extreme one: its handler has run by then.
constexpr int kFramesAfterNormal = 15;

/// Makes `value` the extreme of that index: a number where it was one (the longest only as text), text otherwise.
void setExtreme(rapidjson::Value& value, std::size_t extreme) {
    if (extreme < std::size(kExtremeNumbers) && !value.IsString())
        value.SetInt64(kExtremeNumbers[extreme]);
    else
        value.SetString(rapidjson::StringRef(kExtremeTexts[extreme]));
}

/// The answer with the value at `path` made the extreme of that index.
std::string withExtreme(const std::string& answer, const Path& path, std::size_t extreme) {
    rapidjson::Document document;
    document.Parse(answer.c_str(), answer.size());
    if (document.HasParseError() || path.empty()) return {};
    rapidjson::Value* value = find(document, path);
    if (value == nullptr) return {};
    setExtreme(*value, extreme);
    return written(document);
}

/// Whether a value holds a count: a number, or a text of digits.
bool countLike(const rapidjson::Value& value) {
    if (value.IsNumber()) return true;
    if (!value.IsString() || value.GetStringLength() == 0) return false;
    const std::string_view digits(value.GetString(), value.GetStringLength());
    return digits.find_first_not_of("-0123456789") == std::string_view::npos && digits != "-";
}

void makeCountsExtreme(rapidjson::Value& value, std::size_t extreme) {
    if (value.IsObject()) {
        for (auto& member : value.GetObject()) makeCountsExtreme(member.value, extreme);
    } else if (value.IsArray()) {
        for (auto& element : value.GetArray()) makeCountsExtreme(element, extreme);
    } else if (value.IsNumber()) {
        // A number stays one: the longest text stands for the greatest number.
        setExtreme(value, std::min(extreme, std::size(kExtremeNumbers) - 1));
    } else if (countLike(value)) {
        setExtreme(value, extreme);
    }
}

/// The answer with every number in it, and every text of digits, made the extreme of that index.
std::string allExtreme(const std::string& answer, std::size_t extreme) {
    rapidjson::Document document;
    document.Parse(answer.c_str(), answer.size());
    if (document.HasParseError() || !document.IsObject()) return {};
    makeCountsExtreme(document, extreme);
    return written(document);
}

/// What a screen is handed around an extreme answer.
enum class Order {
    /// The answer with one member extreme, then the recorded one: a sound state, then an extreme answer.
    Alone,
    /// The answer with one member extreme, which stands, then every later answer of that screen as recorded.
    ThenNormal,
    /// The answer with every count in it extreme, and every later answer of that screen the same.
    ThenExtreme,
    /// Every answer of the login with every count in it extreme, then the whole tour as recorded.
    AfterLogin,
};
constexpr std::size_t kOrders = 4;

const char* nameOf(Order order) {
    constexpr const char* kNames[] = {"alone", "then normal", "then extreme", "after the login"};
    return kNames[static_cast<int>(order)];
}

struct ExtremeCase {
    std::size_t exchange = 0;
    Path member;  // empty for every count of the answer
    std::size_t extreme = 0;
    Order order = Order::Alone;
};

/// The extremes that a sum or a difference can go past in one step: the ends of 32 and of 64 bits.
constexpr std::size_t kEnds[] = {0, 1, 3, 4};

bool holdsBattle(const Exchange& exchange) {
    return exchange.answer.find(R"("pk":)") != std::string::npos;
}

/// Whether a path goes past the first element of an array.
bool pastFirst(const Path& path) {
    return std::ranges::any_of(path, [](const std::string& step) {
        return !step.empty() && step.find_first_not_of("0123456789") == std::string::npos && step != "0";
    });
}

/// The later exchanges of `exchange`'s visit that the same screen took, in the order they came.
std::vector<std::size_t> laterOnScreen(const std::vector<Exchange>& exchanges, std::size_t exchange) {
    std::vector<std::size_t> later;
    for (std::size_t i = exchange + 1; i < exchanges.size(); ++i)
        if (exchanges[i].block == exchanges[exchange].block && exchanges[i].scene == exchanges[exchange].scene)
            later.push_back(i);
    return later;
}

/// Every extreme case of the record, and whether each is played in every run. The cases left to a sample are those
/// that replay a battle past its first elements, or whose later answers follow a battle, or that repeat a sum's
/// ends with the other extremes.
struct ExtremeCases {
    std::vector<ExtremeCase> always;
    std::vector<ExtremeCase> sampled;
};

ExtremeCases extremeCasesOf(const std::vector<Exchange>& exchanges) {
    ExtremeCases cases;
    for (std::size_t i = 0; i < exchanges.size(); ++i) {
        rapidjson::Document document;
        document.Parse(exchanges[i].answer.c_str(), exchanges[i].answer.size());
        if (document.HasParseError()) continue;
        const auto later = laterOnScreen(exchanges, i);
        const bool battle = holdsBattle(exchanges[i]);
        const bool followed = !later.empty();
        const bool battleFollows =
            battle || std::ranges::any_of(later, [&](std::size_t j) { return holdsBattle(exchanges[j]); });
        std::vector<Path> paths;
        Path at;
        members(document, at, paths, Elements::Every);
        for (const auto& path : paths) {
            for (std::size_t extreme = 0; extreme < kExtremes; ++extreme) {
                auto& alone = battle && pastFirst(path) ? cases.sampled : cases.always;
                alone.push_back({i, path, extreme, Order::Alone});
                if (!followed) continue;
                const bool end = std::ranges::find(kEnds, extreme) != std::end(kEnds);
                auto& then = battleFollows || !end ? cases.sampled : cases.always;
                then.push_back({i, path, extreme, Order::ThenNormal});
            }
        }
        for (std::size_t extreme = 0; extreme < kExtremes; ++extreme)
            cases.always.push_back({i, {}, extreme, Order::ThenExtreme});
    }
    for (std::size_t extreme = 0; extreme < kExtremes && !exchanges.empty(); ++extreme)
        cases.always.push_back({0, {}, extreme, Order::AfterLogin});
    return cases;
}

/// Answers a replay as `Script` does, all from the record, but holds back the first answer to each exchange that has
/// extreme cases left until the test has handed them to the screen.
class Feed {
public:
    /// With `previous`, the visit before `block` is played first, and a held exchange's cases go with the first
    /// request of its method, should the replay ask for that answer in another place of the record.
    Feed(const std::vector<Exchange>& exchanges, std::size_t block, std::vector<std::size_t> held, bool previous)
        : exchanges_(exchanges), held_(std::move(held)), byMethod_(previous) {
        for (std::size_t i = 0; i < exchanges.size(); ++i) {
            const std::size_t at = exchanges[i].block;
            if (at == 0 || at == block || (previous && at + 1 == block)) order_.push_back(i);
        }
    }

    std::string operator()(const std::string& body) {
        std::unique_lock hold(lock_);
        const std::size_t chosen = chooseExchange(exchanges_, order_, body);
        if (chosen == exchanges_.size()) return R"({"result":"error","msg":"unknown request"})";
        auto held = std::ranges::find(held_, chosen);
        if (held == held_.end() && byMethod_) {
            const auto method = rpg::Request::methodOf(body);
            held = std::ranges::find_if(
                held_, [&](std::size_t i) { return rpg::Request::methodOf(exchanges_[i].body) == method; });
        }
        if (held != held_.end() && !stopped_) {
            holding_ = *held;
            held_.erase(held);
            heldBody_ = body;
            released_.wait_for(hold, kLongestHold + std::chrono::seconds(5), [this] { return !holding_ || stopped_; });
            holding_.reset();
        }
        return exchanges_[chosen].answer;
    }

    /// The exchange held back and the body of the request it answers.
    std::optional<std::pair<std::size_t, std::string>> holding() const {
        const std::lock_guard hold(lock_);
        if (!holding_) return std::nullopt;
        return std::pair{*holding_, heldBody_};
    }
    void letGo() {
        {
            const std::lock_guard hold(lock_);
            holding_.reset();
        }
        released_.notify_all();
    }
    /// Holds back nothing more.
    void stop() {
        {
            const std::lock_guard hold(lock_);
            stopped_ = true;
        }
        released_.notify_all();
    }

private:
    const std::vector<Exchange>& exchanges_;
    std::vector<std::size_t> held_;
    bool byMethod_ = false;
    std::vector<std::size_t> order_;
    mutable std::mutex lock_;
    std::condition_variable released_;
    std::optional<std::size_t> holding_;
    std::string heldBody_;
    bool stopped_ = false;
};

/// The cases of one game: a visit and a run of its extreme cases, in the order of its exchanges.
struct ExtremeGame {
    std::size_t block = 0;
    std::vector<ExtremeCase> cases;
    bool tour = false;  // the whole tour after the login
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
        static const std::string shot = support::scratchFolderUntilExit("bad-answers") + "/shot.png";
        return "shot " + shot;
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
    std::string play(const Case& spoilCase, bool withPrevious) {
        const Exchange& spoiltOne = exchanges[spoilCase.exchange];
        withPrevious = withPrevious && spoiltOne.block > 1;
        Script script(exchanges, spoiltOne.block, spoilCase, withPrevious);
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
        if (withPrevious) {
            const auto& previous = blocks[spoiltOne.block - 1].lines;
            lines.insert(lines.end(), previous.begin(), previous.end());
        }
        if (spoiltOne.block != 0)
            lines.insert(lines.end(), blocks[spoiltOne.block].lines.begin(), blocks[spoiltOne.block].lines.end());
        // The tour's own commands; once the answer went wrong, some of them may rightly fail.
        bool held = false;
        for (const auto& line : lines) {
            if (line == "settle" && !waitForAnswers(*driver, script)) {
                held = true;
                break;
            }
            const std::string answer = driver->execute(command(line));
            if (!ok(answer) && !script.served() && line.starts_with("press ") && host::runningSceneName() == kTown) {
                // A visit may begin from the menu that the visit before it left open.
                (void)driver->execute("press UI_main_btn.png");
                driver->frames(30);
                (void)driver->execute(command(line));
            }
            if (driver->gameOver()) break;
        }
        if (spoiltOne.block == 0) {
            // What the login set is used by every screen: the whole tour follows, each visit from the town. A login
            // that did not come through has no town to go back to; coming through is enough then.
            script.letGo();
            driver->frames(30);
            if (driver->gameOver()) return "the game ended";
            if (host::runningSceneName() != kTown) return {};
            std::size_t reached = 0;
            return playTour(*driver, reached);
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

    /// Real time for the requests to come in; false when one is held back.
    static bool drain(host::Driver& driver, const Feed& feed) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (engine::HttpClient::instance().outstanding() > 0 && std::chrono::steady_clock::now() < deadline) {
            if (feed.holding()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            driver.runner().deliverResponses();
        }
        return !feed.holding();
    }

    /// Brings `screen` back to the top after an answer put something else there: a duel plays until it may be
    /// skipped and its result is left, anything else is closed. False when the screen is gone.
    static bool backTo(host::Driver& driver, const engine::Scene* screen) {
        auto& director = engine::Director::instance();
        for (int tries = 0; tries < 400 && !driver.gameOver(); ++tries) {
            if (director.getRunningScene() == screen && !director.hasPendingSwitch()) return true;
            if (ok(driver.execute("press PK_btn_finalexit_normal.png"))) continue;
            const std::string name = host::runningSceneName();
            if (name == kTown) return false;
            if (name.find("Fight") != std::string::npos) {
                // The battle's first exchanges have played by the time it may be skipped; its result panel follows.
                if (!ok(driver.execute("press PK_btn_exit_normal.png"))) driver.frames(15);
                continue;
            }
            bool pressed = false;
            for (const char* way : {"UI_exit_btn.png", "btn_close_normal.png", "btn_close.png"})
                if (!pressed && ok(driver.execute(std::string("press ") + way))) pressed = true;
            if (!pressed) (void)driver.execute("back");
            driver.frames(5);
        }
        return director.getRunningScene() == screen;
    }

    /// Hands the held exchange's cases that are not done yet to the running screen, and marks them done. Stops after
    /// a case that took the screen away for good, and once the answer has been held long enough.
    bool feedHeld(host::Driver& driver, const ExtremeGame& game, std::vector<bool>& done, std::size_t exchange,
                  const std::string& body) {
        auto& director = engine::Director::instance();
        engine::Scene* screen = director.getRunningScene();
        if (screen == nullptr) return false;
        const engine::Ref<engine::Node> keep = screen->self();
        const auto deadline = std::chrono::steady_clock::now() + kLongestHold;
        for (std::size_t i = 0; i < game.cases.size() && std::chrono::steady_clock::now() < deadline; ++i) {
            const ExtremeCase& extreme = game.cases[i];
            if (done[i] || extreme.exchange != exchange) continue;
            done[i] = true;
            std::printf("  %s\n", describe(extreme).c_str());
            std::fflush(stdout);
            for (const auto& [sent, answer, frames] : answersOf(extreme, body)) {
                engine::HttpResponse response;
                response.request.url = hop->url() + kPath;
                response.request.body = sent;
                response.succeeded = true;
                response.status = 200;
                response.data = answer;
                director.deliverResponse(response);
                ++fed;
                driver.frames(frames);
                if (driver.gameOver() || !backTo(driver, screen)) return false;
            }
        }
        return true;
    }

    /// One answer handed to a screen: the body of the request it answers, the answer, and the frames after it.
    struct Handed {
        std::string body;
        std::string answer;
        int frames = 0;
    };

    /// What the screen is handed for a case whose answer is held back for the request `body`.
    std::vector<Handed> answersOf(const ExtremeCase& extreme, const std::string& body) const {
        const std::string& answer = exchanges[extreme.exchange].answer;
        std::vector<Handed> handed;
        if (extreme.order == Order::ThenExtreme)
            handed.push_back({body, allExtreme(answer, extreme.extreme), kFramesAfterExtreme});
        else
            handed.push_back({body, withExtreme(answer, extreme.member, extreme.extreme), kFramesAfterExtreme});
        if (extreme.order == Order::Alone) return handed;
        for (const std::size_t later : laterOnScreen(exchanges, extreme.exchange)) {
            const Exchange& next = exchanges[later];
            if (extreme.order == Order::ThenExtreme)
                handed.push_back({next.body, allExtreme(next.answer, extreme.extreme), kFramesAfterExtreme});
            else
                handed.push_back({next.body, next.answer, kFramesAfterNormal});
        }
        std::erase_if(handed, [](const Handed& one) { return one.answer.empty(); });
        return handed;
    }

    /// Plays one visit and hands its screens the game's cases that are not done yet. An empty text when the game
    /// came through and the player got back to the town.
    std::string playExtremes(const ExtremeGame& game, std::vector<bool>& done, bool withPrevious) {
        const std::vector<bool> before = done;
        std::vector<std::size_t> held;
        for (std::size_t i = 0; i < game.cases.size(); ++i)
            if (!done[i] && std::ranges::find(held, game.cases[i].exchange) == held.end())
                held.push_back(game.cases[i].exchange);
        Feed feed(exchanges, game.block, held, withPrevious && game.block > 2);
        hop->handle([&feed](const std::string& body) { return feed(body); });
        struct Unhook {
            Hop& hop;
            Feed& feed;
            ~Unhook() {
                feed.stop();
                hop.handle({});
            }
        } unhook{*hop, feed};

        // A duel lost in an earlier game of this program leaves its lesson as the tutorial's step, which holds the
        // taps of the town; a game of its own starts without one, as the game does in a process of its own.
        rpg::guide().setCurrentStep(rpg::GuideManager::kNoStep);
        rpg::dataManager().guiding = false;
        auto driver = startGame();
        if (!driver) return "the game did not start";
        // The login, then the start of the first look at the town, up to its notices closed, then the visit.
        std::vector<std::string> lines = blocks[0].lines;
        if (game.block > 0) {
            bool closed = false;
            for (const auto& line : blocks[1].lines) {
                lines.push_back(line);
                closed = closed || line.starts_with("press ");
                if (closed && line == "settle") break;
            }
        }
        if (withPrevious && game.block > 2)
            lines.insert(lines.end(), blocks[game.block - 1].lines.begin(), blocks[game.block - 1].lines.end());
        if (game.block > 1) lines.insert(lines.end(), blocks[game.block].lines.begin(), blocks[game.block].lines.end());
        bool lost = false;
        bool anyFed = false;
        bool astray = false;
        for (std::size_t line = 0; line < lines.size() && !lost; ++line) {
            while (!drain(*driver, feed)) {
                const auto holding = feed.holding();
                if (!holding) break;
                anyFed = true;
                lost = !feedHeld(*driver, game, done, holding->first, holding->second);
                feed.letGo();
                if (lost) break;
            }
            if (lost || driver->gameOver()) break;
            std::string answer = driver->execute(command(lines[line]));
            if (!ok(answer) && !anyFed && lines[line].starts_with("press ") && host::runningSceneName() == kTown) {
                // A visit may begin from the menu that the visit before it left open.
                (void)driver->execute("press UI_main_btn.png");
                driver->frames(30);
                answer = driver->execute(command(lines[line]));
            }
            if (ok(answer)) continue;
            std::printf("    (%s: %s)\n", lines[line].c_str(), answer.substr(0, 160).c_str());
            // A way that the visit could not take before any case was handed over.
            astray = astray || (!anyFed && !lines[line].starts_with("expect "));
        }
        feed.stop();
        if (driver->gameOver()) return "the game ended";
        (void)drain(*driver, feed);
        if (astray && game.block != 0) {
            // The replay went astray before any case was handed over, as timing on a loaded machine can make it: what
            // this game found at the end says nothing of the cases, which another game plays again.
            done = before;
            std::printf("    (the visit went astray before its answers; played again)\n");
            return {};
        }
        if (game.block == 0) {
            // The login has no town to go back to when its answers are wrong; coming through is enough.
            driver->frames(30);
            return driver->gameOver() ? "the game ended" : "";
        }
        if (!leave(*driver, nullptr, false)) {
            std::printf("    %s\n", driver->execute("nodes").substr(0, 3000).c_str());
            return "the player could not get back to the town from " + host::runningSceneName();
        }
        return {};
    }

    /// Plays the whole tour after a login whose answers have every count at the extreme of that index, each visit
    /// begun from the town. An empty text when the game came through every visit and the player got back to the town
    /// after each; `served` says whether the game asked for the login at all.
    std::string playAfterLogin(std::size_t extreme, bool& served) {
        std::mutex lock;
        std::vector<std::size_t> order(exchanges.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        bool logged = false;
        hop->handle([&](const std::string& body) {
            const std::lock_guard hold(lock);
            const std::size_t chosen = chooseExchange(exchanges, order, body);
            if (chosen == exchanges.size()) return std::string(R"({"result":"error","msg":"unknown request"})");
            const Exchange& exchange = exchanges[chosen];
            if (exchange.block != 0) return exchange.answer;
            logged = logged || rpg::Request::methodOf(exchange.body) == "LoginService.login";
            const std::string spoilt = allExtreme(exchange.answer, extreme);
            return spoilt.empty() ? exchange.answer : spoilt;
        });
        struct Unhook {
            Hop& hop;
            ~Unhook() { hop.handle({}); }
        } unhook{*hop};
        rpg::guide().setCurrentStep(rpg::GuideManager::kNoStep);
        rpg::dataManager().guiding = false;
        auto driver = startGame();
        if (!driver) return "the game did not start";
        std::size_t reached = 0;
        for (const auto& line : blocks[0].lines) (void)driver->execute(command(line));
        const std::string outcome = driver->gameOver() ? "the game ended at the login" : playTour(*driver, reached);
        {
            const std::lock_guard hold(lock);
            served = logged;
        }
        return outcome;
    }

    /// Plays every visit of the tour after the login, each from the town, a visit that cannot go on the way the tour
    /// has it given up at that step. An empty text when the game came through and the player got back to the town
    /// after each; `reached` counts the visits played whole.
    std::string playTour(host::Driver& driver, std::size_t& reached) {
        for (std::size_t b = 1; b < blocks.size(); ++b) {
            bool astray = false;
            for (const auto& line : blocks[b].lines) {
                if (driver.gameOver()) return "the game ended in the visit " + blocks[b].title;
                astray = !ok(driver.execute(command(line))) && !line.starts_with("expect ");
                if (astray) break;
            }
            reached += astray ? 0 : 1;
            if (driver.gameOver()) return "the game ended in the visit " + blocks[b].title;
            if (!leave(driver, nullptr, false))
                return "the player could not get back to the town from " + host::runningSceneName() + " in the visit " +
                       blocks[b].title;
        }
        std::printf("    (%zu of %zu visits played as the tour has them)\n", reached, blocks.size() - 1);
        return {};
    }

    std::string describe(const ExtremeCase& extreme) const {
        const Exchange& exchange = exchanges[extreme.exchange];
        if (extreme.order == Order::AfterLogin)
            return std::string("the login's answers, every count = ") + kExtremeTexts[extreme.extreme] +
                   ", then the whole tour";
        const std::string member = extreme.member.empty() ? "every count" : text(extreme.member);
        return std::string(rpg::Request::methodOf(exchange.body)) + " on " + exchange.scene + ": " + member + " = " +
               kExtremeTexts[extreme.extreme] + " (" + nameOf(extreme.order) + ")";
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
    /// The extreme answers handed to their screens, those of games played again counted again.
    std::size_t fed = 0;
    /// The extreme cases whose answer their visit did not ask for.
    std::vector<std::string> notAsked;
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
    {"LoginService.login", "vip", Spoil::Huge32},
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
    // A spoilt login is followed by the whole tour, so one of them is played in every run.
    const auto login = std::ranges::find_if(all, [&](const Case& spoilCase) {
        return exchanges[spoilCase.exchange].block == 0 && std::ranges::find_if(chosen, [&](const Case& other) {
                                                               return exchanges[other.exchange].block == 0;
                                                           }) == chosen.end();
    });
    if (login != all.end()) {
        std::vector<Case> logins;
        std::ranges::copy_if(all, std::back_inserter(logins),
                             [&](const Case& spoilCase) { return exchanges[spoilCase.exchange].block == 0; });
        chosen.push_back(logins[std::uniform_int_distribution<std::size_t>(0, logins.size() - 1)(random)]);
    }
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
        const std::size_t before = served;
        std::string outcome = play(spoilCase, false);
        if (served == before && outcome.empty()) {
            // A visit may begin where the visit before it ended (a menu left open, a word of the story).
            std::printf("    (not asked for; played again after the visit before it)\n");
            outcome = play(spoilCase, true);
        }
        EXPECT_EQ(outcome, "") << what << " (seed " << seed << ")";
    }
    std::printf("bad answers: the game asked for %zu of the %zu spoilt answers:", served, chosen.size());
    for (int spoil = 0; spoil <= static_cast<int>(Spoil::Late); ++spoil) {
        const auto count = std::ranges::count(chosen, static_cast<Spoil>(spoil), &Case::spoil);
        if (count > 0) std::printf(" %td %s", count, nameOf(static_cast<Spoil>(spoil)));
    }
    std::printf(", %td of them logins followed by the tour\n",
                std::ranges::count_if(chosen, [&](const Case& one) { return exchanges[one.exchange].block == 0; }));
    EXPECT_EQ(served, chosen.size()) << "spoilt answers that the game never asked for were not played";
}

// Rough costs, in tenths of a second on the sanitizer build: starting a game and the way to its screen, a case, a
// case in the town, whose frames cost the most, a case that starts a battle, which plays until it may be skipped,
// and the whole tour.
constexpr std::size_t kGameCost = 40;
constexpr std::size_t kCaseCost = 1;
constexpr std::size_t kTownCaseCost = 12;
constexpr std::size_t kBattleCost = 4;
constexpr std::size_t kTourCost = 300;
/// What a program plays of its share of the sampled cases in a run, in the same tenths.
constexpr std::size_t kSampleCost = 150;

std::size_t costOf(const ExtremeCase& extreme, const std::vector<Exchange>& exchanges) {
    if (extreme.order == Order::AfterLogin) return kTourCost;
    const auto one = [&](std::size_t i) {
        if (holdsBattle(exchanges[i])) return kBattleCost;
        return exchanges[i].scene == kTown ? kTownCaseCost : kCaseCost;
    };
    std::size_t cost = one(extreme.exchange);
    if (extreme.order != Order::Alone)
        for (const std::size_t later : laterOnScreen(exchanges, extreme.exchange)) cost += one(later);
    return cost;
}

/// What tells a case apart in every record of the tour, whatever the lengths of its lists: the place of its answer
/// in its visit, its member, its extreme and its order.
std::size_t keyOf(const ExtremeCase& extreme, const std::vector<Exchange>& exchanges) {
    const std::size_t block = exchanges[extreme.exchange].block;
    std::size_t place = 0;
    for (std::size_t i = extreme.exchange; i-- > 0 && exchanges[i].block == block;) ++place;
    return std::hash<std::string>{}(engine::concat(block, "/", place, "/", text(extreme.member), "/", extreme.extreme,
                                                   "/", static_cast<int>(extreme.order)));
}

/// The program's share of the sampled cases, a seeded choice of them within `kSampleCost` unless `whole`.
std::vector<ExtremeCase> sampleOf(const std::vector<ExtremeCase>& sampled, const std::vector<Exchange>& exchanges,
                                  int shard, std::uint64_t seed, bool whole) {
    std::vector<ExtremeCase> share;
    for (const ExtremeCase& extreme : sampled)
        if (keyOf(extreme, exchanges) % kExtremeShards == static_cast<std::size_t>(shard)) share.push_back(extreme);
    if (whole) return share;
    std::mt19937_64 random(seed);
    std::shuffle(share.begin(), share.end(), random);
    // A visit's first case costs a game too, so the sample keeps to a few visits.
    std::vector<ExtremeCase> chosen;
    std::vector<std::size_t> visits;
    std::size_t cost = 0;
    for (const ExtremeCase& extreme : share) {
        const std::size_t block = exchanges[extreme.exchange].block;
        const bool known = std::ranges::find(visits, block) != visits.end();
        const std::size_t more = costOf(extreme, exchanges) + (known ? 0 : kGameCost);
        if (cost + more > kSampleCost) continue;
        cost += more;
        if (!known) visits.push_back(block);
        chosen.push_back(extreme);
    }
    return chosen;
}

/// The cases split into games of one visit each, at most `kMostPerGame` cases a game (a tour after a login is a
/// game of its own).
std::vector<ExtremeGame> gamesOf(const std::vector<ExtremeCase>& cases, const std::vector<Exchange>& exchanges) {
    constexpr std::size_t kMostPerGame = 150;
    std::vector<ExtremeGame> games;
    for (const ExtremeCase& extreme : cases) {
        const Exchange& exchange = exchanges[extreme.exchange];
        const bool tour = extreme.order == Order::AfterLogin;
        if (tour || games.empty() || games.back().tour || games.back().block != exchange.block ||
            games.back().cases.size() >= kMostPerGame) {
            games.push_back({exchange.block, {}, tour});
        }
        games.back().cases.push_back(extreme);
    }
    return games;
}

/// The shard's share of the cases. Records of the tour can differ in the lengths of their lists (a battle of a few
/// more exchanges), and each program makes its own, so the share is drawn from what they all have alike: each visit
/// is cut into parts by what its first elements' cases cost, in coarse steps, a case goes to a part of its visit by
/// its key, and the parts are spread over the shards by their costs. Each tour after a login goes to a shard of its
/// own.
std::vector<ExtremeGame> shareOf(const std::vector<ExtremeCase>& cases, const std::vector<Exchange>& exchanges,
                                 std::size_t visits, int shard) {
    constexpr std::size_t kPartCost = 400;
    std::vector<std::size_t> visitCost(visits, 0);
    for (const ExtremeCase& extreme : cases)
        if (extreme.order != Order::AfterLogin && !pastFirst(extreme.member))
            visitCost[exchanges[extreme.exchange].block] += costOf(extreme, exchanges);
    // Costs in steps of a quarter part, so that a few more or fewer cases leave the parts and their spread alone.
    for (auto& cost : visitCost) cost = (cost + kPartCost / 4 - 1) / (kPartCost / 4) * (kPartCost / 4);
    std::vector<std::size_t> parts(visits, 0);
    struct Part {
        std::size_t visit;
        std::size_t part;
        std::size_t cost;
    };
    std::vector<Part> all;
    for (std::size_t visit = 0; visit < visits; ++visit) {
        if (visitCost[visit] == 0) continue;
        parts[visit] = (visitCost[visit] + kPartCost - 1) / kPartCost;
        for (std::size_t part = 0; part < parts[visit]; ++part)
            all.push_back({visit, part, kGameCost + visitCost[visit] / parts[visit]});
    }
    std::vector<std::size_t> load(kExtremeShards, 0);
    for (const ExtremeCase& extreme : cases)
        if (extreme.order == Order::AfterLogin) load[extreme.extreme % kExtremeShards] += kTourCost;
    std::ranges::stable_sort(all, [](const Part& a, const Part& b) { return a.cost > b.cost; });
    std::vector<std::vector<bool>> mine(visits);
    for (std::size_t visit = 0; visit < visits; ++visit) mine[visit].assign(parts[visit], false);
    for (const Part& part : all) {
        const auto lightest = static_cast<std::size_t>(std::ranges::min_element(load) - load.begin());
        load[lightest] += part.cost;
        mine[part.visit][part.part] = lightest == static_cast<std::size_t>(shard);
    }
    std::vector<ExtremeCase> chosen;
    for (const ExtremeCase& extreme : cases) {
        const std::size_t visit = exchanges[extreme.exchange].block;
        const bool ours = extreme.order == Order::AfterLogin
                              ? extreme.extreme % kExtremeShards == static_cast<std::size_t>(shard)
                              : parts[visit] > 0 && mine[visit][keyOf(extreme, exchanges) % parts[visit]];
        if (ours) chosen.push_back(extreme);
    }
    return gamesOf(chosen, exchanges);
}

class ExtremeAnswers : public BadAnswers, public testing::WithParamInterface<int> {};

TEST_P(ExtremeAnswers, EveryScreenOutlivesItsExtremeValues) {
    ASSERT_NO_FATAL_FAILURE(record());
    ASSERT_FALSE(exchanges.empty());
    const int shard = GetParam();
    ExtremeCases cases = extremeCasesOf(exchanges);
    const std::size_t total = cases.always.size() + cases.sampled.size();
    const auto lost = [&](const ExtremeCase& extreme) {
        return std::ranges::find(astray, exchanges[extreme.exchange].block) != astray.end();
    };
    std::erase_if(cases.always, lost);
    std::erase_if(cases.sampled, lost);
    EXPECT_TRUE(astray.empty()) << "the tour went astray, so " << total - cases.always.size() - cases.sampled.size()
                                << " cases were not played";
    const std::uint64_t seed = seedOfRun();
    const bool whole = std::getenv("RPG_BAD_ANSWERS_ALL") != nullptr;
    std::vector<ExtremeGame> games = shareOf(cases.always, exchanges, blocks.size(), shard);
    // The sample is this program's share already.
    const std::vector<ExtremeCase> sample = sampleOf(cases.sampled, exchanges, shard, seed, whole);
    std::vector<ExtremeCase> ordered = sample;
    std::ranges::stable_sort(ordered, {}, &ExtremeCase::exchange);
    for (ExtremeGame& game : gamesOf(ordered, exchanges)) games.push_back(std::move(game));
    if (const char* visits = std::getenv("RPG_EXTREME_VISIT")) {
        std::vector<std::size_t> only;
        for (const auto piece : engine::split(visits, ',')) only.push_back(engine::toInt64(piece));
        std::erase_if(games,
                      [&](const ExtremeGame& game) { return std::ranges::find(only, game.block) == only.end(); });
    }
    std::array<std::size_t, kOrders> byOrder{};
    std::size_t mine = 0;
    for (const auto& game : games) {
        mine += game.cases.size();
        for (const ExtremeCase& extreme : game.cases) ++byOrder[static_cast<std::size_t>(extreme.order)];
    }
    std::printf(
        "extreme answers: shard %d of %d, %zu of %zu cases over %zu answers, %zu of them of the %zu sampled "
        "(seed %llu; RPG_BAD_ANSWERS_SEED repeats it, RPG_BAD_ANSWERS_ALL=1 plays every case)\n",
        shard, kExtremeShards, mine, total, exchanges.size(), sample.size(), cases.sampled.size(),
        static_cast<unsigned long long>(seed));

    std::size_t played = 0;
    std::array<std::size_t, kOrders> notPlayed{};
    for (const ExtremeGame& game : games) {
        const auto begun = std::chrono::steady_clock::now();
        std::vector<bool> done(game.cases.size(), false);
        if (game.tour) {
            const ExtremeCase& extreme = game.cases.front();
            std::printf("  %s\n", describe(extreme).c_str());
            std::fflush(stdout);
            bool served = false;
            EXPECT_EQ(playAfterLogin(extreme.extreme, served), "") << describe(extreme);
            if (served)
                ++played;
            else
                notAsked.push_back(describe(extreme)), ++notPlayed[static_cast<std::size_t>(extreme.order)];
            done.assign(done.size(), true);
        }
        for (int idle = 0;;) {
            const auto left = static_cast<std::size_t>(std::ranges::count(done, false));
            if (left == 0) break;
            // A visit that did not ask for the answer is played again after the visit before it, whose end may be
            // what leads to it (a menu left open, a word of the story).
            const std::string outcome = playExtremes(game, done, idle > 0);
            EXPECT_EQ(outcome, "") << "in the visit " << blocks[game.block].title << " (seed " << seed << ")";
            const auto now = static_cast<std::size_t>(std::ranges::count(done, false));
            played += left - now;
            if (now < left) {
                idle = 0;
                continue;
            }
            if (++idle < 3) continue;
            idle = 0;
            // The visit never asked for that answer: its cases are given up, and the next game goes on.
            const auto first = static_cast<std::size_t>(std::ranges::find(done, false) - done.begin());
            for (std::size_t i = first; i < done.size(); ++i) {
                if (game.cases[i].exchange != game.cases[first].exchange) continue;
                notAsked.push_back(describe(game.cases[i]));
                ++notPlayed[static_cast<std::size_t>(game.cases[i].order)];
                done[i] = true;
            }
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begun;
        std::printf("extreme answers: %zu cases of the visit %zu (%s) in %.1f s\n", game.cases.size(), game.block,
                    blocks[game.block].title.substr(0, 40).c_str(), took.count());
    }
    std::printf("extreme answers: %zu of %zu cases played to their screens (%zu answers handed over):", played, mine,
                fed);
    for (std::size_t order = 0; order < kOrders; ++order)
        std::printf("%s %zu %s", order == 0 ? "" : ",", byOrder[order] - notPlayed[order],
                    nameOf(static_cast<Order>(order)));
    std::printf("\n");
    EXPECT_EQ(played + notAsked.size(), mine);
    EXPECT_TRUE(notAsked.empty()) << notAsked.size() << " cases were not asked for, the first "
                                  << (notAsked.empty() ? "" : notAsked.front());
}

INSTANTIATE_TEST_SUITE_P(Shards, ExtremeAnswers, testing::Range(0, kExtremeShards));

}  // namespace
