/*
 * Plays the game by text commands: `execute` splits a line into words, turns them into input or
 * runner calls, and answers in JSON. `start` has to succeed first, as it makes the context and
 * launches the game that the commands step. Game time advances only through `frames`, which stops
 * once the game has ended or asked to be closed. `press`, `nodes` and `expect text` read a fresh
 * list of the visible nodes at each call. An answer that reports a failure sets `anyFailed_`, and
 * nothing clears it again.
 */
#include "hosts/headless/Driver.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Strings.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"
#include "engine/render/OffscreenContext.h"
#include "engine/scene/Director.h"
#include "hosts/headless/Json.h"
#include "hosts/headless/SceneReport.h"

namespace host {

namespace {

using engine::concat;
using engine::Director;
using engine::TouchPhase;
using engine::WindowTouch;

// A drag moves in this many steps, one frame each, as a finger reports its moves.
constexpr int kDragSteps = 10;
// How long `settle` waits in real time for the server before it gives up.
constexpr auto kSettleLimit = std::chrono::seconds(20);

std::string ok() {
    return R"({"ok":true})";
}

std::string failure(std::string_view why) {
    // `jsonString` brings its own quotes. `execute` recognises a failure by this exact opening, so
    // the two texts have to change together.
    return concat(R"({"ok":false,"error":)", jsonString(why), "}");
}

// Splits a command into words; the rest of the line after the command stays whole for `type` and `shot`.
struct Words {
    std::string_view command;
    std::string_view rest;
    std::vector<std::string_view> arguments;
};

// The words are views into `line`, which must outlive them. "expect text New game" gives the
// command "expect" and the rest "text New game"; without a space the rest is empty.
Words wordsOf(std::string_view line) {
    // Blanks at the end stay, as `type` may mean them; only a line end's carriage return goes.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    Words words;
    const auto space = line.find(' ');
    words.command = line.substr(0, space);
    words.rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    for (const auto piece : engine::split(words.rest, ' ')) words.arguments.push_back(piece);
    return words;
}

// A finite number, whole text.
bool readNumber(std::string_view text, float& value) {
    const char* const end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so the end check turns down "12px".
    // It also accepts "inf" and "nan", which isfinite turns down.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

// The count has to match exactly. After a failure the first values may already be overwritten, so
// callers use them only on true.
bool readNumbers(const std::vector<std::string_view>& words, std::span<float> values) {
    if (words.size() != values.size()) return false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!readNumber(words[i], values[i])) return false;
    }
    return true;
}

void touch(TouchPhase phase, float x, float y) {
    const WindowTouch finger{0, x, y};
    engine::handleLogicalTouches(phase, std::span(&finger, 1));
}

}  // namespace

Driver::Driver(std::unique_ptr<engine::Application> application)
    : runner_(std::make_unique<GameRunner>(std::move(application))) {}

Driver::~Driver() {
    // The runner ends while this object is still the registered host and `context_` still exists;
    // only then is the host pointer cleared.
    runner_.reset();
    engine::setHost(nullptr);
}

std::string Driver::start(const DriveOptions& options) {
    // Everything up to `setHost` comes before the launch, so that the game's first sounds, random
    // numbers and frames already follow the options and its first requests find a host.
    engine::Audio::allowDevice(false);
    engine::Audio::instance().setMuted(options.mute);
    engine::Random::shared().reseed(options.seed);
    Director::instance().setFixedFrameTime(kFrameSeconds);
    engine::setHost(this);

    context_ = engine::OffscreenContext::create(options.width, options.height);
    if (!context_) return "no GL context could be made without a display";
    runner_->handOver(options.values);
    if (!runner_->launch(options.width, options.height)) return "the game could not start";
    return {};
}

void Driver::frames(int count) {
    // Asks before each frame, so the rest of the count is dropped when the game ends midway. The
    // command that wanted the frames still answers ok.
    for (int i = 0; i < count && !gameOver(); ++i) runner_->step(kFrameSeconds);
}

bool Driver::gameOver() const {
    return closeRequested_ || runner_->hasEnded();
}

void Driver::closeGame() {
    engine::logMessage("the game asked to be closed");
    closeRequested_ = true;
}

void Driver::buyGold(int package) {
    engine::logMessage("payment asked for package ", package, "; there is no payment service here");
    lastPackage_ = package;
}

std::string Driver::execute(std::string_view line) {
    const Words words = wordsOf(line);
    const auto& args = words.arguments;
    std::string answer;
    std::array<float, 4> numbers{};

    if (words.command == "tap") {
        answer =
            readNumbers(args, std::span(numbers).first(2)) ? tap(numbers[0], numbers[1]) : failure("tap needs X Y");
    } else if (words.command == "drag") {
        answer = readNumbers(args, numbers) ? drag(numbers[0], numbers[1], numbers[2], numbers[3])
                                            : failure("drag needs X1 Y1 X2 Y2");
    } else if (words.command == "press") {
        answer = args.size() == 1 ? press(args[0]) : failure("press needs the image of a button");
    } else if (words.command == "type") {
        engine::handleTextInput(words.rest);
        frames(1);
        answer = ok();
    } else if (words.command == "back" && args.empty()) {
        engine::handleBackKey();
        frames(1);
        answer = ok();
    } else if (words.command == "shake" && args.empty()) {
        runner_->application().onShake();
        frames(1);
        answer = ok();
    } else if (words.command == "pause" && args.empty()) {
        runner_->enterBackground();
        answer = ok();
    } else if (words.command == "resume" && args.empty()) {
        runner_->enterForeground();
        frames(1);
        answer = ok();
    } else if (words.command == "wait") {
        if (readNumbers(args, std::span(numbers).first(1)) && numbers[0] >= 0 && numbers[0] <= 86400) {
            // 1 s asks for 30 frames. The float division can land just below 30, which a plain
            // cast would cut to 29, hence the rounding. The limit of 86400 s makes 2,592,000
            // frames, well within an int.
            frames(static_cast<int>(std::lround(numbers[0] / kFrameSeconds)));
            answer = ok();
        } else {
            answer = failure("wait needs SECONDS, from 0 to 86400");
        }
    } else if (words.command == "settle" && args.empty()) {
        answer = settle();
    } else if (words.command == "shot") {
        // More than four characters are needed, so ".png" without a name fails. Using the whole
        // rest allows blanks in the file name.
        if (words.rest.size() <= 4 || !words.rest.ends_with(".png")) {
            answer = failure("shot needs FILE.png");
        } else {
            answer =
                runner_->saveScreenshot(std::string(words.rest)) ? ok() : failure(concat("cannot write ", words.rest));
        }
    } else if (words.command == "nodes" && args.empty()) {
        answer = nodes();
    } else if (words.command == "expect" && args.size() >= 2) {
        // The value is cut from the raw rest, so blanks inside it survive: in "text New game" it
        // starts at 0 + 4 + 1 = 5 and reads "New game". Two arguments guarantee the blank that the
        // 1 skips.
        answer = expect(args[0], words.rest.substr(words.rest.find(args[0]) + args[0].size() + 1));
    } else if (words.command.empty()) {
        answer = failure("empty command");
    } else {
        answer = failure(concat("unknown command or wrong arguments: ", line));
    }
    if (answer.starts_with(R"({"ok":false)")) anyFailed_ = true;
    return answer;
}

std::string Driver::tap(float x, float y) {
    touch(TouchPhase::Began, x, y);
    // Gives the game one frame with the finger down before it is lifted.
    frames(1);
    touch(TouchPhase::Ended, x, y);
    frames(1);
    return ok();
}

std::string Driver::drag(float x1, float y1, float x2, float y2) {
    touch(TouchPhase::Began, x1, y1);
    frames(1);
    for (int i = 1; i <= kDragSteps; ++i) {
        // From 100 to 200 the moves go to 110, 120 and so on. At the last step the part is exactly
        // 1, so the finger reaches the end point before it lifts. A drag takes 12 frames.
        const float part = static_cast<float>(i) / kDragSteps;
        touch(TouchPhase::Moved, x1 + (x2 - x1) * part, y1 + (y2 - y1) * part);
        frames(1);
    }
    touch(TouchPhase::Ended, x2, y2);
    frames(1);
    return ok();
}

std::string Driver::press(std::string_view image) {
    const engine::Rect screen({0, 0}, Director::instance().getWinSize());
    bool disabled = false;
    for (const SeenNode& seen : seenNodes()) {
        if (seen.kind != SeenNode::Kind::Button || seen.image != image || !seen.box.intersects(screen)) continue;
        // A disabled match only decides the error text; the search goes on, as a later button with
        // the same image may be enabled.
        if (seen.enabled == false) {
            disabled = true;
            continue;
        }
        // Leaves the loop with the tap: the frames it runs can change the scene, and the list
        // describes the scene before them.
        return tap(seen.box.midX(), seen.box.midY());
    }
    return failure(disabled ? concat("the button ", image, " is disabled") : concat("no visible button shows ", image));
}

std::string Driver::settle() {
    // One deadline for the whole call, not for each request, and it is checked only while requests
    // are outstanding.
    const auto deadline = std::chrono::steady_clock::now() + kSettleLimit;
    const auto& http = engine::HttpClient::instance();
    frames(1);
    while (!gameOver()) {
        if (http.outstanding() > 0) {
            // Game time stands still while the server thinks, so that a run does not depend on its speed.
            if (std::chrono::steady_clock::now() > deadline) return failure("requests still outstanding after 20 s");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            runner_->deliverResponses();
            continue;
        }
        // An answer can start a scene switch, and the frame that carries it out can send new
        // requests, so the loop ends only when neither is left.
        if (!Director::instance().hasPendingSwitch()) break;
        frames(1);
    }
    frames(1);
    return ok();
}

std::string Driver::expect(std::string_view what, std::string_view value) const {
    if (what == "scene") {
        const std::string scene = runningSceneName();
        return scene == value ? ok() : failure(concat("the running scene is ", scene, ", not ", value));
    }
    if (what == "text") {
        for (const SeenNode& seen : seenNodes()) {
            if (seen.text && *seen.text == value) return ok();
        }
        return failure(concat("no visible label reads ", value));
    }
    return failure("expect needs scene NAME or text TEXT");
}

std::string Driver::nodes() const {
    std::string out = concat(R"({"ok":true,"scene":)", jsonString(runningSceneName()), R"(,"nodes":[)");
    bool first = true;
    for (const SeenNode& seen : seenNodes()) {
        if (!first) out += ',';
        first = false;
        // Indexed by the value of `Kind`, so the order here has to follow that enum.
        constexpr const char* kKinds[] = {"sprite", "label", "button"};
        out += concat(R"({"kind":")", kKinds[static_cast<int>(seen.kind)], R"(","box":[)", jsonNumber(seen.box.minX()),
                      ",", jsonNumber(seen.box.minY()), ",", jsonNumber(seen.box.size.width), ",",
                      jsonNumber(seen.box.size.height), "]");
        if (!seen.image.empty()) out += concat(R"(,"image":)", jsonString(seen.image));
        // An empty text is still written; the key is missing only where the node has no text at
        // all.
        if (seen.text) out += concat(R"(,"text":)", jsonString(*seen.text));
        if (seen.enabled) out += concat(R"(,"enabled":)", *seen.enabled ? "true" : "false");
        out += '}';
    }
    out += "]}";
    return out;
}

}  // namespace host
