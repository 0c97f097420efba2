#pragma once

// What the dialog tests share: a resource root made on the spot (the interface frames at their sizes, each in a
// colour of its own, the tables and a font), a logged-in player, a recorded HTTP client, stand-ins for the tutorial
// and the town, and the real scene stack driven by taps, the back key and game time.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "core/Fakes.h"
#include "core/GameServerFixture.h"
#include "core/JsonReader.h"
#include "core/VUser.h"
#include "engine/actions/Animate.h"
#include "engine/base/Files.h"
#include "engine/input/Input.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Label.h"
#include "support/BuildTree.h"
#include "ui/DialogManager.h"
#include "ui/Town.h"
#include "ui/Tutorial.h"

namespace rpg::uitest {

/// One frame of the interface sheet.
struct Frame {
    std::string name;
    int width;
    int height;
    engine::Color4 color;
};

/// The frames that the dialogs draw, at the sizes of the game's art.
inline std::vector<Frame> interfaceFrames() {
    return {
        {"npc_bg.png", 176, 170, {200, 160, 110, 255}},
        {"dialog_bg.png", 260, 140, {90, 60, 40, 255}},
        {"drop_bg.png", 110, 66, {60, 50, 90, 255}},
        {"mini_info_bg.png", 560, 40, {40, 40, 110, 255}},
        {"shi_grid.png", 64, 64, {30, 40, 80, 255}},
        {"grid_china.png", 64, 64, {110, 80, 40, 255}},
        {"btn_uisure_normal.png", 140, 50, {40, 150, 90, 255}},
        {"btn_uisure_over.png", 140, 50, {20, 100, 60, 255}},
        {"btn_uicancel_normal.png", 140, 50, {190, 60, 50, 255}},
        {"btn_uicancel_over.png", 140, 50, {130, 40, 30, 255}},
        {"btn_close_normal.png", 120, 48, {190, 60, 50, 255}},
        {"btn_close_over.png", 120, 48, {130, 40, 30, 255}},
        {"btn_look_normal.png", 96, 44, {50, 70, 160, 255}},
        {"btn_look_over.png", 96, 44, {30, 40, 110, 255}},
        {"UI_exit_btn.png", 160, 56, {190, 60, 50, 255}},
        {"UI_exit_btn_over.png", 160, 56, {130, 40, 30, 255}},
    };
}

/// A picture of one colour with a darker edge, so that a screenshot shows where each frame ends.
inline engine::Image framed(int width, int height, engine::Color4 color) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.opaque = true;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool edge = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            const auto dim = [&](std::uint8_t c) { return edge ? static_cast<std::uint8_t>(c / 2) : c; };
            image.pixels.insert(image.pixels.end(), {dim(color.r), dim(color.g), dim(color.b), 255});
        }
    }
    return image;
}

/// A resource root with the interface sheet, a few icons, the backdrop of pop-ups and the game's font.
class Art {
public:
    Art() {
        writeSheet("ui/ui.plist", interfaceFrames());
        for (const char* icon : {"matter/a0.png", "matter/a1.png", "matter/a2.png", "matter/a3.png",
                                 "matter/i800001.png", "matter/i100001.png", "skill/s5002.png", "npc/icon/h41001.png",
                                 "npc/icon/m1201.png", "npc/icon/40001.png"})
            picture(icon, 60, 60, {220, 200, 60, 255});
        picture("ui/pop_up_bg.jpg", 1024, 576, {225, 205, 160, 255});
        std::error_code ignored;
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", files.root() + "/fzlb.ttf",
                                   ignored);
    }

    std::string root() const { return files.root() + "/"; }

    void picture(const std::string& name, int width, int height, engine::Color4 color) const {
        files.write(name, engine::encodePng(framed(width, height, color)).value());
    }

    /// A sheet of the frames side by side in one picture.
    void writeSheet(const std::string& name, const std::vector<Frame>& frames) const {
        int width = 0;
        int height = 0;
        for (const auto& frame : frames) {
            width += frame.width;
            height = std::max(height, frame.height);
        }
        engine::Image sheet;
        sheet.width = width;
        sheet.height = height;
        sheet.opaque = true;
        sheet.pixels.assign(static_cast<std::size_t>(width * height * 4), 255);
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
        int left = 0;
        for (const auto& frame : frames) {
            const engine::Image part = framed(frame.width, frame.height, frame.color);
            for (int y = 0; y < frame.height; ++y)
                std::copy_n(part.pixels.begin() + y * frame.width * 4, frame.width * 4,
                            sheet.pixels.begin() + (y * width + left) * 4);
            const std::string size = "{" + std::to_string(frame.width) + "," + std::to_string(frame.height) + "}";
            xml += "<key>" + frame.name + "</key><dict><key>frame</key><string>{{" + std::to_string(left) + ",0}," +
                   size + "}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>" +
                   "<key>sourceSize</key><string>" + size + "</string></dict>";
            left += frame.width;
        }
        const std::string texture = std::filesystem::path(name).stem().string() + ".png";
        xml += "</dict><key>metadata</key><dict><key>textureFileName</key><string>" + texture +
               "</string></dict></dict></plist>\n";
        files.write((std::filesystem::path(name).parent_path() / texture).string(), engine::encodePng(sheet).value());
        files.write(name, xml);
    }

    void write(const std::string& name, std::string_view bytes) const { files.write(name, bytes); }

private:
    fake::Resources files;
};

/// The tutorial as the dialogs see it: a step that tests set, and the calls made. The guide installs itself once a
/// process, so it is put back afterwards.
class TutorialProbe final : public Tutorial {
public:
    TutorialProbe() : displaced_(&tutorial()) { Upcall<Tutorial>::install(this); }
    ~TutorialProbe() override {
        if (&tutorial() == this) Upcall<Tutorial>::install(displaced_);
    }

    int currentStep() const override { return step; }
    void setCurrentStep(int value) override { step = value; }
    void startGuide(int id) override {
        started.push_back(id);
        if (id > 0) step = id;
    }
    void playGuide() override { ++played; }

    int step = kNoStep;
    std::vector<int> started;
    int played = 0;

private:
    Tutorial* displaced_;
};

/// The town as the dialogs see it: how often each call came.
class TownProbe final : public Town {
public:
    TownProbe() { Upcall<Town>::install(this); }
    ~TownProbe() override { Upcall<Town>::install(nullptr); }

    void moveSkillClip() override { ++skillFlights; }
    void updateHero() override { ++heroRebuilds; }
    void setMapTouchEnabled(bool enabled) override { mapTouches.push_back(enabled); }

    int skillFlights = 0;
    int heroRebuilds = 0;
    std::vector<bool> mapTouches;
};

constexpr const char* kTexts =
    "c^id^content\n"
    "x^40001^Experience\nx^40002^Silver\nx^40003^Gold\nx^40014^Leave the game now?\nx^40019^Exp\nx^40020^Silver\n"
    "x^40021^wan\nx^40022^New item\nx^40023^New skill\nx^40024^New hero\nx^40046^Power\nx^40047^Power\n"
    "x^40108^Stamina\nx^40165^You received a gift\nx^40166^Gold\nx^40241^New master\nx^40242^Social\n"
    "x^40243^Wood\nx^40244^Silk\nx^40245^Iron\nx^40282^Notices\nx^40300^Well done\n"
    "x^41004^The team is full.\nx^41006^You were logged out.\nx^41008^The server is closing.\n"
    "x^42007^Skills grow with use.\nx^42008^Stones fit in equipment.\nx^42009^Masters teach once a day.\n"
    "x^42010^Refine for more power.\n";
constexpr const char* kItems =
    "c^id^name^icon_id\nx^600001^Hero Scroll^i600001\nx^700001^Master Scroll^i700001\n"
    "x^800001^Iron Sword^i800001\nx^100001^Jade Ring^i100001\nx^100002^Silk Robe^i100002\nx^100003^Old Boots^i100003\n";
constexpr const char* kSkills = "c^id^name^iconId\nx^5002^Wind Palm^s5002\n";
constexpr const char* kHeroes = "c^id^name^iconId\nx^41001^Li Bai^h41001\nx^40001^Wanderer^h40001\n";
constexpr const char* kMasters = "c^id^name^iconId\nx^1201^Old Monk^m1201\n";

/// The session with tables and a player of `level`, the interface sheet loaded, and a plain scene running.
class DialogsTest : public ::testing::Test {
protected:
    DialogsTest() {
        auto& session = dataManager();
        session.setResRoot(art.root());
        engine::setResourceRoot(art.root());
        session.tables.loadText(Table::Text, kTexts);
        session.tables.loadText(Table::Matter, kItems);
        session.tables.loadText(Table::Skill, kSkills);
        session.tables.loadText(Table::Npc, kHeroes);
        session.tables.loadText(Table::Master, kMasters);
        session.setHttpClient(&http);
        session.setSessionId("S1");
        session.setUid("1001");
        session.dialogShowing = false;
        session.guiding = false;
        session.canFight = true;
        login(20);
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(art.root() + "ui/ui.plist");
        dialogs();  // takes over the session's messages
        start(engine::Scene::create());
    }
    ~DialogsTest() override {
        engine::Director::instance().reset();
        auto& session = dataManager();
        session.setHttpClient(nullptr);
        session.user.reset();
        session.msgs.clear();
        engine::SpriteFrameCache::instance().clear();
        engine::AnimationCache::instance().clear();
        engine::TextureCache::instance().clear();
    }

    void login(int level, const std::string& extra = R"("silver":"250","gold":"30","physical":"12","power":"8")") {
        const auto answer =
            JsonReader::parse(R"({"name":"Li","mid":"40001","level":")" + std::to_string(level) + "\"," + extra + "}");
        dataManager().user = VUser::init(answer, dataManager().tables);
        ASSERT_TRUE(dataManager().user) << answer.error();
    }

    /// Runs `scene` as the only one.
    void start(engine::Ref<engine::Scene> scene) {
        engine::Director::instance().runWithScene(std::move(scene));
        engine::Director::instance().step(0);
    }

    static engine::Scene* running() { return engine::Director::instance().getRunningScene(); }

    /// Game time in frames of 1/30 s; the last frame takes what is left.
    static void advance(float seconds) {
        constexpr float kFrame = 1.0f / 30;
        for (; seconds > kFrame / 2; seconds -= kFrame) engine::Director::instance().step(std::min(seconds, kFrame));
    }

    /// A finger down and up at a point of the logical screen.
    static void tap(engine::Point at) { fake::tap(at); }

    /// The centre of a node on the logical screen.
    static engine::Point centreOf(const engine::Node& node) {
        const engine::Size size = node.getContentSize();
        return node.convertToWorldSpace({size.width / 2, size.height / 2});
    }

    /// The children of `parent` of type T, in drawing order.
    template <class T>
    static std::vector<T*> childrenOf(const engine::Node& parent) {
        std::vector<T*> found;
        for (const auto& child : parent.getChildren())
            if (auto* typed = dynamic_cast<T*>(child.get())) found.push_back(typed);
        return found;
    }

    /// Every node of type T below `root`, depth first.
    template <class T>
    static std::vector<T*> allOf(const engine::Node& root) {
        std::vector<T*> found;
        for (const auto& child : root.getChildren()) {
            if (auto* typed = dynamic_cast<T*>(child.get())) found.push_back(typed);
            for (T* deeper : allOf<T>(*child)) found.push_back(deeper);
        }
        return found;
    }

    /// The texts of the labels below `root`, in drawing order.
    static std::vector<std::string> textsOf(const engine::Node& root) {
        std::vector<std::string> texts;
        for (const auto* label : allOf<engine::Label>(root)) texts.push_back(label->getString());
        return texts;
    }

    /// Draws the running scene on a GL surface of the logical screen's size and keeps the picture as
    /// shots/<name>.png in the build folder, for a person to look at. Nothing without a GL context.
    static std::optional<engine::Image> shoot(const std::string& name) {
        auto context = engine::OffscreenContext::create(1024, 576);
        if (!context) return std::nullopt;
        engine::GlRenderer renderer;
        renderer.beginFrame(1024, 576, engine::ScreenMapping{1, 1, {0, 0}}, {0, 0, 0, 255});
        engine::Director::instance().drawScene(renderer);
        renderer.endFrame();
        engine::Image image = renderer.readPixels();
        const auto folder = std::filesystem::path(support::buildFolder()) / "shots";
        std::filesystem::create_directories(folder);
        engine::writeFile((folder / (name + ".png")).string(), engine::encodePng(image).value());
        return image;
    }

    /// The pixel at a point of the logical screen in a shot.
    static engine::Color4 pixelAt(const engine::Image& image, engine::Point at) {
        const auto x = static_cast<std::size_t>(at.x);
        const auto y = static_cast<std::size_t>(image.height - 1 - static_cast<int>(at.y));
        const std::size_t i = (y * static_cast<std::size_t>(image.width) + x) * 4;
        return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
    }

    /// What the HTTP client was given, as bodies.
    std::vector<std::string> sent() const { return http.bodies(); }

    Art art;
    fake::RecordingHttp http;
    TutorialProbe tutorialProbe;
    TownProbe townProbe;
};

}  // namespace rpg::uitest
