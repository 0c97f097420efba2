/*
 * Drives a tiny game in this process through the headless driver's text commands and checks the
 * JSON answers against what the game itself noticed. The game's scenes, layer and button callbacks
 * write into one Seen, which the fixture owns and the tests read after a command. A local HTTP
 * server on its own thread answers the request that the red button sends. The server must be
 * listening before the driver starts the game, and the driver must be gone before the server
 * stops.
 */
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/base/Files.h"
#include "engine/net/Http.h"
#include "engine/render/GlTexture.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "hosts/headless/Driver.h"
#include "support/Scratch.h"

namespace {

using engine::Director;
using engine::Ref;

constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// What the little game below saw of the driver.
struct Seen {
    int presses = 0;
    int pushes = 0;
    int backs = 0;
    int shakes = 0;
    int backgrounds = 0;
    int foregrounds = 0;
    int began = 0;
    int moved = 0;
    int ended = 0;
    engine::Point lastMove;
    std::vector<std::string> answers;
};

// A frame of one colour, added to the frame cache by hand under `name`.
void addFrame(const std::string& name, int width, int height, engine::Color4 color) {
    engine::Image image;
    image.width = width;
    image.height = height;
    // Four bytes per pixel, with alpha fixed at 255 whatever color.a says, in line with the opaque
    // flag set below. One colour throughout means that row order cannot matter here.
    for (int i = 0; i < width * height; ++i) image.pixels.insert(image.pixels.end(), {color.r, color.g, color.b, 255});
    image.opaque = true;
    auto frame = std::make_shared<engine::SpriteFrame>();
    frame->texture = engine::GlTexture::fromImage(std::move(image), name);
    frame->rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    frame->originalSize = {static_cast<float>(width), static_cast<float>(height)};
    engine::SpriteFrameCache::instance().addSpriteFrame(frame, name);
}

// Gathers the bodies of the HTTP answers that reach it while it is the running scene. It holds
// only a reference, so the Seen must outlive it.
class SecondScene final : public engine::Scene {
public:
    explicit SecondScene(Seen& seen) : seen_(seen) {}
    void callback(const engine::HttpResponse& response) override { seen_.answers.push_back(response.data); }

private:
    Seen& seen_;
};

class FingerLayer final : public engine::Layer {
public:
    explicit FingerLayer(Seen& seen) : seen_(seen) {}
    void touchesBegan(const std::vector<engine::Touch>&) override { ++seen_.began; }
    void touchesMoved(const std::vector<engine::Touch>& touches) override {
        ++seen_.moved;
        // front() needs at least one touch in the list; with several, only the first one's place
        // is kept.
        seen_.lastMove = touches.front().location;
    }
    void touchesEnded(const std::vector<engine::Touch>&) override { ++seen_.ended; }
    void keyBackClicked() override { ++seen_.backs; }

private:
    Seen& seen_;
};

// The first scene: a red "ok.png" button that sends a request and opens the second scene, a disabled one, a push
// button "push.png" and a label whose text is not all UTF-8.
class FirstScene final : public engine::Scene {};

class TinyGame final : public engine::Application {
public:
    TinyGame(Seen& seen, std::string url) : seen_(seen), url_(std::move(url)) {}

    void setUserId(std::string) override {}
    void setPaths(std::string, std::string, std::string) override {}
    bool didFinishLaunching() override {
        // The frames are cached before any button is made, because the buttons below name their
        // pictures by these keys and no such image files exist in the scratch folder.
        addFrame("ok.png", 100, 40, {200, 0, 0, 255});
        addFrame("off.png", 100, 40, {0, 0, 200, 255});
        addFrame("push.png", 60, 30, {0, 200, 0, 255});
        auto scene = std::make_shared<FirstScene>();
        auto fingers = std::make_shared<FingerLayer>(seen_);
        fingers->setTouchEnabled(true);
        fingers->setKeypadEnabled(true);
        scene->addChild(fingers);
        // The request goes out before the second scene is pushed, and the server holds its answer
        // back for 100 ms, so the answer is meant to find SecondScene on top.
        auto ok = engine::MenuItemImage::create("ok.png", "", [this](engine::Node*) {
            ++seen_.presses;
            if (!url_.empty()) engine::HttpClient::instance().send({url_, "type=Probe.ping&value=1", ""});
            Director::instance().pushScene(std::make_shared<SecondScene>(seen_));
        });
        // In the menu this point ends up as the lower left corner: the driver reports the box
        // [100,100,100,40], whose middle is (150, 120).
        ok->setPosition(100, 100);
        auto off = engine::MenuItemImage::create("off.png", "", {});
        off->setPosition(300, 100);
        off->setEnabled(false);
        scene->addChild(engine::Menu::create(ok, off));
        // The size given here, 120 x 60, replaces the picture's own 60 x 30. Unlike the menu
        // items, this button is centred on its position, so its box starts at 800 - 60 = 740 and
        // 450 - 30 = 420.
        auto push = engine::ControlButton::createWithFrames("push.png", "", {120, 60});
        push->setPosition(800, 450);
        push->setOnTouchDown([this](engine::Node*) { ++seen_.pushes; });
        scene->addChild(push);
        // The literal is split after \xff because a hex escape takes every hex digit that follows,
        // and b is one.
        scene->addChild(
            engine::Label::create("a\xff"
                                  "b",
                                  kFont, 20));
        Director::instance().runWithScene(scene);
        return true;
    }
    void didEnterBackground() override { ++seen_.backgrounds; }
    void willEnterForeground() override { ++seen_.foregrounds; }
    void onShake() override { ++seen_.shakes; }

private:
    Seen& seen_;
    std::string url_;
};

class DriverThreads : public testing::Test {
protected:
    void SetUp() override {
        // The delay keeps the request outstanding after the press returns, which gives "settle"
        // something to wait for. Echoing the body lets a test tell which request was answered.
        server_.Post("/ping", [](const httplib::Request& request, httplib::Response& response) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            response.set_content("pong:" + request.body, "text/plain");
        });
        // Binding comes first and on this thread, since the game's URL needs the port that the
        // system picked. Listening blocks until stop(), hence the thread.
        const int port = server_.bind_to_any_port("127.0.0.1");
        serverThread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

        driver_ = std::make_unique<host::Driver>(
            std::make_unique<TinyGame>(seen_, "http://127.0.0.1:" + std::to_string(port) + "/ping"));
        host::DriveOptions options;
        options.values.resources = folder_;
        const std::string why = driver_->start(options);
        // An empty string means that the driver started; otherwise it holds the reason, which the
        // failure then prints. TearDown still runs after a failure here.
        ASSERT_EQ(why, "");
    }
    void TearDown() override {
        // The driver and its game go first, while the server can still answer them. stop() then
        // makes the listening call return, without which join() would wait forever.
        driver_.reset();
        server_.stop();
        serverThread_.join();
    }

    std::string run(const std::string& command) { return driver_->execute(command); }

    // Members are built in this order: folder_ reads scratch_, and seen_ must exist before the
    // game that driver_ owns and stay until after it.
    const support::ScratchFolder scratch_{"driver"};
    const std::string folder_ = scratch_.path() + "/";
    Seen seen_;
    httplib::Server server_;
    std::thread serverThread_;
    std::unique_ptr<host::Driver> driver_;
};

TEST_F(DriverThreads, ListsButtonsAndPressesThemByImage) {
    const std::string nodes = run("nodes");
    EXPECT_NE(nodes.find(R"("scene":"FirstScene")"), std::string::npos) << nodes;
    EXPECT_NE(nodes.find(R"({"kind":"button","box":[100,100,100,40],"image":"ok.png","enabled":true})"),
              std::string::npos)
        << nodes;
    EXPECT_NE(nodes.find(R"("image":"off.png","enabled":false)"), std::string::npos) << nodes;
    EXPECT_NE(nodes.find(R"({"kind":"button","box":[740,420,120,60],"image":"push.png","enabled":true})"),
              std::string::npos)
        << nodes;
    // The label keeps its bytes, and the answer says U+FFFD for the one that is no character.
    EXPECT_NE(nodes.find(R"("text":"a)"
                         "\xEF\xBF\xBD"
                         R"(b")"),
              std::string::npos)
        << nodes;
    EXPECT_EQ(nodes.find('\xff'), std::string::npos);

    EXPECT_EQ(run("press off.png"), R"({"ok":false,"error":"the button off.png is disabled"})");
    EXPECT_EQ(run("press gone.png"), R"({"ok":false,"error":"no visible button shows gone.png"})");
    // Neither refused press reached a callback, but both count as failures for anyFailed().
    EXPECT_EQ(seen_.presses, 0);
    EXPECT_TRUE(driver_->anyFailed());

    EXPECT_EQ(run("press push.png"), R"({"ok":true})");
    EXPECT_EQ(seen_.pushes, 1);
    EXPECT_EQ(run("press ok.png"), R"({"ok":true})");
    EXPECT_EQ(seen_.presses, 1);
    // Waits out the delayed answer; the checks below rely on it having been delivered and on
    // nothing being outstanding.
    EXPECT_EQ(run("settle"), R"({"ok":true})");
    EXPECT_NE(run("nodes").find(R"("scene":"SecondScene")"), std::string::npos);
    // The answer came to the scene that was running when it arrived, with the body of its request.
    ASSERT_EQ(seen_.answers.size(), 1U);
    EXPECT_EQ(seen_.answers[0], "pong:type=Probe.ping&value=1");
    EXPECT_EQ(engine::HttpClient::instance().outstanding(), 0);
}

TEST_F(DriverThreads, FingersKeysAndGameTime) {
    // The path runs over empty screen: it ends at x = 700, short of the push button's left edge at
    // 740. A drag is one touch down, ten moves and one lift, and the last move lands exactly on
    // the end point.
    EXPECT_EQ(run("drag 600 300 700 350"), R"({"ok":true})");
    EXPECT_EQ(seen_.began, 1);
    EXPECT_EQ(seen_.moved, 10);
    EXPECT_EQ(seen_.ended, 1);
    EXPECT_FLOAT_EQ(seen_.lastMove.x, 700);
    EXPECT_FLOAT_EQ(seen_.lastMove.y, 350);

    EXPECT_EQ(run("tap 600 300"), R"({"ok":true})");
    // The counters add up over the whole test, so this is the drag's lift plus the tap's.
    EXPECT_EQ(seen_.ended, 2);
    run("back");
    run("shake");
    run("pause");
    run("resume");
    EXPECT_EQ(seen_.backs, 1);
    EXPECT_EQ(seen_.shakes, 1);
    EXPECT_EQ(seen_.backgrounds, 1);
    EXPECT_EQ(seen_.foregrounds, 1);

    // Measures the director's clock, not the wall clock, so the tolerance concerns the sum of
    // frame steps and not the speed of the machine.
    const double before = Director::instance().getTotalTime();
    EXPECT_EQ(run("wait 120"), R"({"ok":true})");  // two minutes of play, in far less
    EXPECT_NEAR(Director::instance().getTotalTime() - before, 120.0, 0.01);
    EXPECT_FALSE(driver_->anyFailed());
}

TEST_F(DriverThreads, RefusesBadCommands) {
    // Covers too few and too many arguments, words for numbers, a negative wait, an unknown
    // command, a file name that is not a PNG and an empty line. "nan" has its own case because
    // common number parsers accept it.
    const char* const bad[] = {"tap 1", "tap a b", "tap 1 2 3",    "drag 1 2 3", "wait -1", "wait soon",
                               "press", "jump",    "shot out.txt", "back now",   "",        "tap nan 2"};
    for (const char* command : bad) {
        const std::string answer = run(command);
        EXPECT_TRUE(answer.starts_with(R"({"ok":false,"error":")")) << command << " -> " << answer;
    }
    EXPECT_TRUE(driver_->anyFailed());
    EXPECT_EQ(seen_.began, 0);
}

TEST_F(DriverThreads, ShotWritesWhatIsOnScreen) {
    const std::string path = folder_ + "driver-shot.png";
    EXPECT_EQ(run("shot " + path), R"({"ok":true})");
    const auto image = engine::loadImage(path);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 1024);
    ASSERT_EQ(image->height, 576);
    // The red button's middle, at (150, 120) on the logical screen; rows of the file run from the top.
    const std::size_t at = (static_cast<std::size_t>(576 - 1 - 120) * 1024 + 150) * 4;
    EXPECT_GT(image->pixels[at], 150);
    EXPECT_LT(image->pixels[at + 2], 50);
    EXPECT_EQ(run("shot /no/such/folder/x.png").substr(0, 12), R"({"ok":false,)");
}

}  // namespace
