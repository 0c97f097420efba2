/*
 * Ties the host's launch, background, foreground and shake events to the director, the sound, the
 * session data and the keep-alive. The launch sets the display, the HTTP client and the services
 * before it makes the opening screen. Going to the background pauses the director and the music,
 * and the return resumes both.
 */
#include "core/AppDelegate.h"

#include "core/DataManager.h"
#include "core/Screens.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/net/Http.h"
#include "engine/scene/Director.h"

namespace rpg {

namespace {

constexpr engine::Size kLogicalScreen{1024, 576};
constexpr double kFrameInterval = 1.0 / 30;

void refresh() {
    dataManager().call(Request::forPlayer("LoginService.refresh"));
}

}  // namespace

AppDelegate::AppDelegate(KeepAliveClock& clock, engine::HttpClient* http) : keepAlive_(refresh, clock), http_(http) {}

AppDelegate::~AppDelegate() {
    keepAlive_.stop();
    engine::Audio::instance().shutdown();
}

void AppDelegate::setUserId(std::string userId) {
    dataManager().uin = std::move(userId);
}

void AppDelegate::setPaths(std::string resourceRoot, std::string serverBase, std::string chatHost) {
    auto& session = dataManager();
    session.setResRoot(std::move(resourceRoot));
    session.setServerBase(std::move(serverBase));
    session.chatHost = std::move(chatHost);
}

bool AppDelegate::didFinishLaunching() {
    auto& director = engine::Director::instance();
    director.setDisplayStats(true);
    director.setDesignSize(kLogicalScreen);
    director.setAnimationInterval(kFrameInterval);
    // A client given to the constructor wins; the engine's shared one is used only without it.
    dataManager().setHttpClient(http_ != nullptr ? http_ : &engine::HttpClient::instance());
    installServices();

    auto opening = createScreen(ScreenId::Open);
    if (!opening) {
        engine::logMessage("the opening scene could not be made");
        // No scene has been handed to the director at this point, so a failed launch runs none.
        return false;
    }
    director.runWithScene(std::move(opening));
    return true;
}

void AppDelegate::didEnterBackground() {
    engine::Director::instance().pause();
    keepAlive_.setForeground(false);
    engine::Audio::instance().pauseMusic();
}

void AppDelegate::willEnterForeground() {
    engine::Director::instance().resume();
    // The flag is set before `start`, so the thread started next already finds the game in the
    // foreground.
    keepAlive_.setForeground(true);
    keepAlive_.start();
    engine::Audio::instance().resumeMusic();
}

void AppDelegate::onShake() {
    // This only raises the flag, which stays up until its reader lowers it.
    dataManager().shaken = true;
}

}  // namespace rpg

std::unique_ptr<engine::Application> engine::createApplication() {
    return std::make_unique<rpg::AppDelegate>();
}
