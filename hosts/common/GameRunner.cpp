#include "hosts/common/GameRunner.h"

#include <charconv>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/audio/Audio.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/net/Http.h"
#include "engine/render/GlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Notifications.h"

namespace host {

using engine::Director;

GameRunner::GameRunner(std::unique_ptr<engine::Application> application) : application_(std::move(application)) {
#if defined(__GLIBC__)
    // A picture's decoded pixels, and a software GL's copy of them, come and go in blocks of megabytes. Left to
    // itself the allocator moves its threshold for mapping blocks of their own up to the largest freed, after which
    // such blocks come from the heap and what they leave behind is kept there; mapped on their own, they go back to
    // the system when freed. A frame's own buffers stay well below the threshold.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

GameRunner::~GameRunner() {
    shutdown();
}

void GameRunner::handOverUser(const std::string& userId) {
    application_->setUserId(userId);
}

void GameRunner::handOverPaths(const std::string& resources, const std::string& server, const std::string& chat) {
    // Fonts and sounds are found by bare name under the same root as everything else.
    engine::setResourceRoot(resources + "/");
    application_->setPaths(resources, server, chat);
}

void GameRunner::handOver(const GameValues& values) {
    handOverUser(values.userId);
    handOverPaths(values.resources, values.server, values.chat);
}

bool GameRunner::launch(int width, int height) {
    if (launched_) return true;
    renderer_ = std::make_unique<engine::GlRenderer>();
    resize(width, height);
    launched_ = true;
    if (!application_->didFinishLaunching()) {
        engine::logMessage("the game could not start");
        return false;
    }
    // The first scene shows at once, so that what a host looks at before the first frame is already there.
    Director::instance().applyPendingSwitch();
    return true;
}

void GameRunner::resize(int width, int height) {
    width_ = width;
    height_ = height;
    Director::instance().setWindowSize({static_cast<float>(width), static_cast<float>(height)});
}

void GameRunner::surfaceRecreated(int width, int height) {
    if (!renderer_) return;
    renderer_->surfaceRecreated();
    resize(width, height);
    engine::NotificationCenter::instance().post(engine::kComeToForeground);
}

void GameRunner::deliverResponses() {
    engine::HttpClient::instance().dispatch(
        [](const engine::HttpResponse& response) { Director::instance().deliverResponse(response); });
}

void GameRunner::step(float seconds) {
    deliverResponses();
    Director::instance().step(seconds);
}

void GameRunner::draw() {
    if (!renderer_) return;
    const Director& director = Director::instance();
    engine::ScreenMapping mapping;
    mapping.scaleX = mapping.scaleY = director.getScale();
    mapping.offset = director.getOffset();
    renderer_->beginFrame(width_, height_, mapping);
    Director::instance().drawScene(*renderer_);
    renderer_->endFrame();
}

bool GameRunner::saveScreenshot(const std::string& path) {
    if (!renderer_) return false;
    draw();
    return renderer_->saveScreenshot(path);
}

void GameRunner::enterBackground() {
    if (!launched_ || background_) return;
    background_ = true;
    application_->didEnterBackground();
}

void GameRunner::enterForeground() {
    if (!launched_ || !background_) return;
    background_ = false;
    application_->willEnterForeground();
}

bool GameRunner::hasEnded() const {
    return Director::instance().hasEnded();
}

void GameRunner::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    application_.reset();
    Director::instance().reset();
    renderer_.reset();
}

void stopServices() {
    engine::HttpClient::instance().stop();
    engine::Audio::instance().shutdown();
}

bool parseSize(std::string_view text, int& width, int& height) {
    const auto cross = text.find('x');
    if (cross == std::string_view::npos) return false;
    const auto read = [](std::string_view part, int& value) {
        const auto result = std::from_chars(part.data(), part.data() + part.size(), value);
        return result.ec == std::errc() && result.ptr == part.data() + part.size() && value >= 64 && value <= 8192;
    };
    return read(text.substr(0, cross), width) && read(text.substr(cross + 1), height);
}

}  // namespace host
