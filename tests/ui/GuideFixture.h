#pragma once

// What the tutorial's and the story guide's tests share: a fresh scene on stepped game time, the session with small
// tables and a recording HTTP client, the interface frames, and a town that writes down what it is asked.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../core/Fakes.h"
#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/VUser.h"
#include "engine/RenderFixture.h"
#include "engine/SceneFixture.h"
#include "engine/base/Files.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/Sprite.h"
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
        const auto white = rendertest::solid(8, 8, {255, 255, 255, 255});
        folder.writePng("ui/black_bg.jpg", rendertest::solid(1024, 576, {0, 0, 0, 255}));
        folder.writePng("npc/big/42001.png", white);
        folder.writePng("npc/big/42011.png", white);
        std::filesystem::create_symlink(kFontFile, folder.file("fzlb.ttf"));
        engine::setResourceRoot(folder.file(""));

        auto& session = dataManager();
        session.setResRoot(folder.file(""));
        session.tables = Tables(session.resRoot);
        session.setHttpClient(&http);
        session.setUid("7001");
        // Settles anything a previous test left outstanding.
        (void)session.parserCallback(fake::answer(R"({"type":"none"})"));
        session.canFight = true;
        session.guiding = false;
        session.user.reset();
        session.sceneId = "10001";
        guide().startGuide(GuideManager::kFinished);
        guide().setStep(GuideManager::kNoStep);
        session.guiding = false;

        scene = engine::Scene::create();
        show(scene);
    }
    void TearDown() override {
        guide().startGuide(GuideManager::kFinished);
        guide().setStep(GuideManager::kNoStep);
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

    /// A font with the CJK characters that the game's own has.
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    rendertest::TempFolder folder;
    fake::RecordingHttp http;
    RecordingTown town;
    engine::Ref<engine::Scene> scene;
};

}  // namespace rpg::guidetest
