// A stand-in game for the hosts' tests: it keeps what the host hands over, takes the keyboard, and counts what
// happens to it; on the back key it writes that down beside its resources, starts a payment and asks to be closed.

#include <memory>
#include <string>

#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Notifications.h"
#include "engine/scene/Scene.h"

namespace {

// The one record behind the report: the application owns it and counts the host's calls in it,
// while the layer and the text target reach it by reference.
struct Seen {
    std::string user;
    std::string root;
    std::string server;
    std::string chat;
    int launches = 0;
    int backgrounds = 0;
    int foregrounds = 0;
    int shakes = 0;
    int surfaces = 0;
    int touches = 0;
    std::string typed;
};

// Takes typed text as a text field would.
class Typing final : public engine::TextInputTarget {
public:
    explicit Typing(std::string& text) : text_(text) {}
    void insertText(std::string_view utf8) override { text_ += utf8; }
    // Removes one whole UTF-8 character, not one byte: "aé" holds three bytes, its last character
    // two, so one is left. Empty text stays as it is.
    void deleteBackward() override {
        const auto characters = engine::utf8Characters(text_);
        if (!characters.empty()) text_.resize(text_.size() - characters.back().size());
    }

private:
    std::string& text_;
};

class ProbeLayer final : public engine::Layer {
public:
    explicit ProbeLayer(Seen& seen) : seen_(seen) {}

    void keyBackClicked() override {
        // Frames are written as 1 or 0 rather than counted, so the report does not depend on how
        // long the game ran.
        const std::string report = engine::concat(
            "user=", seen_.user, "\nroot=", seen_.root, "\nserver=", seen_.server, "\nchat=", seen_.chat,
            "\nlaunches=", seen_.launches, "\nbackgrounds=", seen_.backgrounds, "\nforegrounds=", seen_.foregrounds,
            "\nshakes=", seen_.shakes, "\nsurfaces=", seen_.surfaces, "\ntouches=", seen_.touches,
            "\ntyped=", seen_.typed, "\nframes=", engine::Director::instance().getFrameCount() > 0 ? 1 : 0, "\n");
        // Needs the root from setPaths. The file is written before the host is asked for anything,
        // so it does not depend on how the payment or the closing goes.
        engine::writeFile(seen_.root + "/probe.txt", report);
        engine::host().buyGold(3);
        engine::host().closeGame();
        engine::Director::instance().end();
    }

    void touchesEnded(const std::vector<engine::Touch>& touches) override {
        // Counts touch points, not calls: two fingers lifted in one call add 2.
        seen_.touches += static_cast<int>(touches.size());
    }

private:
    Seen& seen_;
};

class ProbeApplication final : public engine::Application {
public:
    // The keyboard was given typing_ and the observer captures this, so both are withdrawn before
    // the members are destroyed.
    ~ProbeApplication() override {
        engine::Keyboard::instance().detach(typing_);
        engine::NotificationCenter::instance().removeAll(this);
    }

    void setUserId(std::string userId) override { seen_.user = std::move(userId); }
    void setPaths(std::string root, std::string server, std::string chat) override {
        seen_.root = std::move(root);
        seen_.server = std::move(server);
        seen_.chat = std::move(chat);
    }

    bool didFinishLaunching() override {
        ++seen_.launches;
        // Counts the notification apart from the host's direct call to willEnterForeground, so the
        // report tells the two signals from each other.
        engine::NotificationCenter::instance().observe(std::string(engine::kComeToForeground), this,
                                                       [this] { ++seen_.surfaces; });
        auto scene = engine::Scene::create();
        auto layer = std::make_shared<ProbeLayer>(seen_);
        layer->setKeypadEnabled(true);
        layer->setTouchEnabled(true);
        scene->addChild(layer);
        engine::Director::instance().runWithScene(scene);
        engine::Keyboard::instance().attach(typing_);
        return true;
    }
    void didEnterBackground() override { ++seen_.backgrounds; }
    void willEnterForeground() override { ++seen_.foregrounds; }
    void onShake() override { ++seen_.shakes; }

private:
    // Must stay above typing_, which refers to its text: members are destroyed in reverse order,
    // so the text outlives its target.
    Seen seen_;
    Typing typing_{seen_.typed};
};

}  // namespace

std::unique_ptr<engine::Application> engine::createApplication() {
    return std::make_unique<ProbeApplication>();
}
