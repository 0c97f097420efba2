#pragma once

// What the tutorial's and the story guide's tests share: a fresh scene on stepped game time, the session with small
// tables and a recording HTTP client, the interface frames, and a town that writes down what it is asked.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/DataManager.h"
#include "core/Fakes.h"
#include "core/JsonReader.h"
#include "core/VUser.h"
#include "engine/RenderFixture.h"
#include "engine/SceneFixture.h"
#include "engine/base/Files.h"
#include "engine/render/GlTexture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/Sprite.h"
#include "support/BuildTree.h"
#include "ui/GuideManager.h"
#include "ui/GuideTown.h"

namespace rpg::guidetest {

/// Every frame the tutorial and the story guide draw, at the size the art gives it.
inline const std::vector<std::pair<std::string, engine::Size>>& guideFrames() {
    static const std::vector<std::pair<std::string, engine::Size>> frames = {
        {"arrow_text.png", {100, 64}},   {"arrow_simple.png", {144, 80}}, {"hand.png", {64, 64}},
        {"hand_shadow.png", {48, 20}},   {"dialog_bg.png", {260, 140}},   {"npc_bg.png", {176, 170}},
        {"CR_dn_mask.png", {1024, 150}}, {"SY_up_mask.png", {1024, 108}}, {"zb_tips.png", {248, 56}},
        {"icon_ask.png", {72, 72}},      {"icon_notice.png", {72, 72}},   {"icon_fight.png", {72, 72}},
    };
    return frames;
}

/// A picture of one colour with a darker rim, so that its bounds show on a screenshot.
inline engine::Image framed(engine::Size size, engine::Color4 color) {
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    engine::Image image = rendertest::solid(width, height, color);
    constexpr int kRim = 3;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (x >= kRim && y >= kRim && x < width - kRim && y < height - kRim) continue;
            auto* pixel = &image.pixels[static_cast<std::size_t>((y * width + x) * 4)];
            for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>(pixel[c] / 2);
        }
    }
    return image;
}

/// The colour each frame is painted in for a screenshot.
inline engine::Color4 paintOf(const std::string& frame) {
    if (frame.starts_with("arrow")) return {240, 140, 40, 255};
    if (frame == "hand.png") return {250, 215, 170, 255};
    if (frame == "hand_shadow.png") return {30, 30, 30, 120};
    if (frame == "dialog_bg.png") return {235, 215, 170, 255};
    if (frame == "npc_bg.png") return {150, 100, 60, 255};
    if (frame.ends_with("mask.png")) return {20, 20, 30, 220};
    if (frame == "zb_tips.png") return {200, 50, 40, 255};
    if (frame == "icon_ask.png") return {60, 120, 220, 255};
    if (frame == "icon_notice.png") return {230, 190, 40, 255};
    return {210, 40, 40, 255};
}

/// Draws the running scene on an offscreen GL surface of the logical screen's size, with every frame painted.
class Camera {
public:
    Camera() : context_(engine::OffscreenContext::create(1024, 576)) {
        if (!context_) return;
        renderer_ = std::make_unique<engine::GlRenderer>();
        for (const auto& [name, size] : guideFrames()) {
            auto frame = std::make_shared<engine::SpriteFrame>();
            frame->texture = engine::GlTexture::fromImage(framed(size, paintOf(name)), name);
            frame->rect = {0, 0, size.width, size.height};
            frame->originalSize = size;
            engine::SpriteFrameCache::instance().addSpriteFrame(frame, name);
        }
    }
    ~Camera() {
        renderer_.reset();
        context_.reset();
    }
    bool ready() const { return renderer_ != nullptr; }

    /// The picture, also written to the build folder's "shots" as `name`.png.
    engine::Image shoot(const std::string& name) {
        renderer_->beginFrame(1024, 576, {1, 1, {0, 0}}, {70, 110, 80, 255});
        engine::Director::instance().drawScene(*renderer_);
        renderer_->endFrame();
        const std::string folder = support::buildFolder() + "/shots";
        std::filesystem::create_directories(folder);
        renderer_->saveScreenshot(folder + "/" + name + ".png");
        return renderer_->readPixels();
    }

private:
    std::unique_ptr<engine::OffscreenContext> context_;
    std::unique_ptr<engine::GlRenderer> renderer_;
};

/// Writes down what the story guide and the tutorial ask of the town.
class RecordingTown final : public GuideTown {
public:
    RecordingTown() : map(engine::Node::create()) { Upcall<GuideTown>::install(this); }
    ~RecordingTown() override { Upcall<GuideTown>::install(nullptr); }

    void showButton() override { ++menuOpenings; }
    void addFirstTalk() override { ++firstTalks; }
    void comeIn(std::string_view targetId) override { arrivals.emplace_back(targetId); }
    void lockMouse(bool lock, bool hideDisplay) override { locks.emplace_back(lock, hideDisplay); }
    void runTo(const Row& story) override { walks.push_back(story.text("target")); }
    engine::Node* mapLayer() override { return map.get(); }

    int menuOpenings = 0;
    int firstTalks = 0;
    std::vector<std::string> arrivals;
    std::vector<std::pair<bool, bool>> locks;
    std::vector<std::string> walks;
    engine::Ref<engine::Node> map;
};

/// The scene, the session and the tutorial as a new game has them, with the tables a test gives.
class GuideTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        for (const auto& [name, size] : guideFrames()) {
            auto frame = std::make_shared<engine::SpriteFrame>();
            frame->rect = {0, 0, size.width, size.height};
            frame->originalSize = size;
            engine::SpriteFrameCache::instance().addSpriteFrame(frame, name);
        }
        // The pictures that are files of their own, and the game's font.
        std::filesystem::create_directories(folder.file("ui"));
        std::filesystem::create_directories(folder.file("npc/big"));
        folder.writePng("ui/black_bg.jpg", rendertest::solid(1024, 576, {0, 0, 0, 255}));
        folder.writePng("npc/big/42001.png", framed({180, 240}, {120, 170, 200, 255}));
        folder.writePng("npc/big/42011.png", framed({180, 240}, {200, 150, 120, 255}));
        std::filesystem::create_symlink(kFontFile, folder.file("fzlb.ttf"));
        engine::setResourceRoot(folder.file(""));

        auto& session = dataManager();
        session.setResRoot(folder.file(""));
        session.tables = Tables(session.resRoot);
        session.setHttpClient(&http);
        session.setUid("7001");
        session.setSessionId(kSession);
        // Settles anything a previous test left outstanding.
        (void)session.parserCallback(fake::answer(R"({"type":"none"})"));
        session.canFight = true;
        session.guiding = false;
        session.user.reset();
        session.sceneId = "10001";
        guide().startGuide(GuideManager::kFinished);
        guide().setCurrentStep(GuideManager::kNoStep);
        session.guiding = false;

        scene = engine::Scene::create();
        show(scene);
    }
    void TearDown() override {
        guide().startGuide(GuideManager::kFinished);
        guide().setCurrentStep(GuideManager::kNoStep);
        dataManager().setHttpClient(nullptr);
        dataManager().user.reset();
        engine::SpriteFrameCache::instance().clear();
        SceneTest::TearDown();
    }

    static void load(Table table, const std::string& text) { dataManager().tables.loadText(table, text); }

    /// Logs in a player with this name, model and story id.
    static void logIn(const std::string& name, const std::string& model, const std::string& story) {
        const JsonReader reader = JsonReader::parse(R"({"name":")" + name + R"(","mid":")" + model +
                                                    R"(","level":"3","story":")" + story + R"("})");
        dataManager().user = VUser::init(reader, dataManager().tables);
        ASSERT_TRUE(dataManager().user);
    }

    /// The names of the sprite frames among a node's children, in drawing order.
    static std::vector<std::string> framesOf(const engine::Node& node) {
        std::vector<std::string> names;
        for (const auto& child : node.getChildren()) {
            const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get());
            if (!sprite || !sprite->getDisplayFrame()) continue;
            for (const auto& [name, size] : guideFrames()) {
                if (engine::SpriteFrameCache::instance().spriteFrameByName(name) == sprite->getDisplayFrame())
                    names.push_back(name);
            }
        }
        return names;
    }

    static constexpr const char* kSession = "S7";
    /// A font with the CJK characters that the game's own has.
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    rendertest::TempFolder folder;
    fake::RecordingHttp http;
    RecordingTown town;
    engine::Ref<engine::Scene> scene;
};

}  // namespace rpg::guidetest
