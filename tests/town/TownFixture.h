/*
 * Builds a throwaway town for tests: generated tables, coloured sprite sheets and figure
 * animations go into a temporary folder, and both the session and the engine are pointed at it.
 * SetUp prepares files, session and caches but shows no scene; a test calls enterTown, which makes
 * the player, shows the GameScene and fills map and hero, and only then do the helpers that look
 * at characters have something to read. Requests end in a recording HTTP fake and display calls in
 * a recording display, which tests inspect afterwards. The session, the caches and the display
 * maker outlive a single test, so TearDown has to put them back.
 */
#pragma once

// What the town's tests share: a resource folder with small tables, an area sheet, a figure with its animations and
// the interface frames, drawn in plain colours so that screenshots show each piece; the session with a logged-in
// player; the real town scene on stepped game time; and a heads-up display that writes down what it is asked.

#include <filesystem>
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
#include "engine/actions/Animate.h"
#include "engine/base/Files.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/Label.h"
#include "support/BuildTree.h"
#include "town/GameScene.h"
#include "town/NpcSprite.h"
#include "town/NpcsPath.h"
#include "town/TownDisplay.h"
#include "ui/GuideManager.h"
#include "ui/MiniChatLayer.h"

namespace rpg::towntest {

// One picture of a sheet. The size is cut to whole pixels when drawn, and the name becomes the
// frame's key in the plist, written without XML escaping, so it must not hold characters such as <
// or &.
struct Frame {
    std::string name;
    engine::Size size;
    engine::Color4 color;
};

/// Writes a sheet whose frames stand in rows of one picture, each in its own colour with a darker rim.
inline void writeSheet(const rendertest::TempFolder& folder, const std::string& path,
                       const std::vector<Frame>& frames) {
    // Frames fill a row until the next would pass this width. In the scene sheet bg and md, 1024
    // each, come to exactly 2048 and share a row; ft then starts a new one at y 300, the height of
    // bg, and the picture ends up 2048 by 400.
    constexpr int kMaxWidth = 2048;
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int width = 0, height = 0, x = 0, y = 0, rowHeight = 0;
    for (const auto& frame : frames) {
        const int w = static_cast<int>(frame.size.width);
        const int h = static_cast<int>(frame.size.height);
        // The x > 0 test lets a frame wider than the limit stand alone in its row; without it such
        // a frame, coming first in a row, would start another for nothing. The width then grows
        // beyond the limit.
        if (x > 0 && x + w > kMaxWidth) {
            y += rowHeight;
            x = rowHeight = 0;
        }
        places.push_back({x, y});
        x += w;
        rowHeight = std::max(rowHeight, h);
        width = std::max(width, x);
        height = std::max(height, y + rowHeight);
    }
    // The picture starts fully transparent because the space beside short rows and under low
    // frames is never painted. It is marked as not opaque for that, and for frames such as the
    // shadow, whose alpha is 140.
    engine::Image image = rendertest::solid(width, height, {0, 0, 0, 0});
    image.opaque = false;
    std::string xml = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>\n";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const auto& frame = frames[i];
        const int w = static_cast<int>(frame.size.width);
        const int h = static_cast<int>(frame.size.height);
        for (int row = 0; row < h; ++row) {
            for (int column = 0; column < w; ++column) {
                // The rim is two pixels wide on each side, so a frame up to four pixels wide or
                // high is all rim.
                const bool rim = row < 2 || column < 2 || row >= h - 2 || column >= w - 2;
                // Pixels lie row by row, four bytes each. The top left pixel of ft in the scene
                // sheet, at x 0 and y 300 of a picture 2048 wide, starts at byte (300 * 2048 + 0)
                // * 4 = 2457600.
                const auto at = static_cast<std::size_t>(((places[i].y + row) * width + places[i].x + column) * 4);
                auto* pixel = &image.pixels[at];
                pixel[0] = static_cast<std::uint8_t>(rim ? frame.color.r / 2 : frame.color.r);
                pixel[1] = static_cast<std::uint8_t>(rim ? frame.color.g / 2 : frame.color.g);
                pixel[2] = static_cast<std::uint8_t>(rim ? frame.color.b / 2 : frame.color.b);
                // The rim keeps the frame's own alpha; only its colour is halved.
                pixel[3] = frame.color.a;
            }
        }
        const std::string size = "{" + std::to_string(w) + "," + std::to_string(h) + "}";
        // A zero offset and a source size equal to the frame's say that nothing was trimmed, so a
        // sprite gets exactly the size given in Frame.
        xml += "<key>" + frame.name + "</key><dict><key>frame</key><string>{{" + std::to_string(places[i].x) + "," +
               std::to_string(places[i].y) + "}," + size +
               "}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key>"
               "<string>" +
               size + "</string></dict>\n";
    }
    // The picture takes the sheet's name and folder: ui/town.plist gets ui/town.png, and the plist
    // refers to it by the bare name town.png.
    const std::string texture = std::filesystem::path(path).stem().string() + ".png";
    xml += "</dict><key>metadata</key><dict><key>textureFileName</key><string>" + texture +
           "</string></dict></dict></plist>\n";
    // The folder has to exist before either file is written, and the picture goes to the same one
    // as the plist.
    std::filesystem::create_directories(std::filesystem::path(folder.file(path)).parent_path());
    folder.writePng((std::filesystem::path(path).parent_path() / texture).string(), image);
    engine::writeFile(folder.file(path), xml);
}

// The list is built on the first call and shared by later ones, so callers get a reference that
// stays valid for the whole run.
inline const std::vector<Frame>& interfaceFrames() {
    static const std::vector<Frame> frames = {
        {"npc_shadow.png", {120, 28}, {20, 20, 20, 140}},
        {"npc_pk_normal.png", {60, 60}, {210, 50, 40, 255}},
        {"npc_pk_over.png", {60, 60}, {150, 30, 20, 255}},
        {"npc_info_normal.png", {60, 60}, {60, 120, 220, 255}},
        {"npc_info_over.png", {60, 60}, {30, 80, 160, 255}},
        {"pathing.png", {160, 40}, {240, 200, 60, 255}},
        {"round_eff (1).png", {80, 80}, {250, 240, 120, 200}},
        {"MN_point_bg.png", {100, 100}, {255, 255, 255, 200}},
        {"boss.png", {40, 30}, {200, 0, 0, 255}},
        {"patal.png", {192, 160}, {120, 60, 200, 200}},
        {"arrow_simple.png", {100, 50}, {240, 140, 40, 255}},
        {"npc_out (1).png", {120, 160}, {255, 255, 255, 150}},
        {"shengji (1).png", {120, 120}, {255, 220, 0, 200}},
        {"mp_title_normal.png", {120, 40}, {90, 60, 40, 255}},
        {"mp_title_over.png", {120, 40}, {60, 40, 30, 255}},
        {"mp_title_disable.png", {120, 40}, {90, 90, 90, 255}},
        {"UI_exit_btn.png", {100, 50}, {160, 40, 40, 255}},
        {"UI_exit_btn_over.png", {100, 50}, {110, 30, 30, 255}},
        {"chat_all_bg.png", {620, 112}, {40, 40, 110, 200}},
        {"btn_chat_normal.png", {80, 80}, {40, 150, 90, 255}},
        {"btn_chat_over.png", {80, 80}, {20, 100, 60, 255}},
    };
    return frames;
}

/// The player's model and the figure of others.
inline constexpr const char* kModel = "42001";

/// A town of five areas in a row, with a room beside the first: 10300 | 10000 - 11000 - 12000 - 20000.
inline constexpr const char* kScenes =
    "note^id^name^icon^npcs^enter^exit^mid^extra\n"
    "area^10000^Ford^1^20001|20002|0|20009^0^11000^10300^0\n"
    "room^10300^Tea House^1^0^0^10000^0^0\n"
    "area^11000^Market^1^20003^10000^12000^0^0\n"
    "area^12000^Temple^1^0^11000^20000^0^0\n"
    "area^20000^Maple Gate^1^0^12000^0^0^0\n";
// The x column is the place in the area, and ui is the id of an area in kScenes, whose npcs column
// names the same targets in turn; a change to one table needs the other changed too. The range
// 30050 to 30060 of 20009 covers none of the rows in kStories, while 30002 lies in the ranges of
// both 20001 and 20002.
inline constexpr const char* kTargets =
    "note^id^name^iconId^ui^x^in^out^boss^team^level\n"
    "talk^20001^长老莫^42001^10000^300^30001^30099^0^0^1\n"
    "fight^20002^Bandit^42001^10000^900^30002^30002^1^0^1\n"
    "fight^20003^Chief^42001^11000^1800^30003^30003^1^0^2\n"
    "gone^20009^Ghost^42001^10000^600^30050^30060^0^0^2\n";
// Each target is a row of kTargets, and next chains the steps: 30001 leads to 30002 and that to
// 30003. The guide ids of the two fights are the rows of kGuides.
inline constexpr const char* kStories =
    "note^id^target^guide^content^iconId^next^kind^drop\n"
    "step^30001^20001^500001^Visit Mo^42001^30002^talk^0\n"
    "step^30002^20002^500011^Beat the bandit^42001^30003^fight^0\n"
    "step^30003^20003^500021^Beat the chief^42001^30004^fight^0\n";
inline constexpr const char* kGuides =
    "note^id^type^icon^in^next^direction^content^play^fight\n"
    "story^500011^2^0^0^0^Bandit^Go!^0^1\n"
    "story^500021^2^0^0^0^Chief^Go!^0^1\n";
// Some literals hold several rows, so the line breaks inside them matter. $0 and $1 mark the
// places for names.
inline constexpr const char* kTexts =
    "note^id^content\n"
    "t^40017^Loading...\n"
    "t^40095^Willow\nt^40096^Maple\nt^40097^Snow\nt^40098^Sand\nt^40099^Bamboo\nt^40100^Harbour\n"
    "t^40101^Jade\nt^40102^Night\n"
    "t^40109^$0 beat $1!\nt^40110^$0 fell to $1.\n"
    "t^40199^Talk to me!\nt^40478^Not now.\n";

/// Writes down what the town asks of its display.
class RecordingDisplay final : public TownDisplay {
public:
    // The panel is made here and also added as a child, so it is part of the scene tree while the
    // field keeps it alive for tests to look at.
    static engine::Ref<RecordingDisplay> create() {
        auto display = std::make_shared<RecordingDisplay>();
        display->panel = engine::Node::create();
        display->addChild(display->panel);
        return display;
    }
    void updateValue() override { ++values; }
    void updateLevel() override { ++levels; }
    void runTime() override { ++ticks; }
    // Only the id is kept, so the list shows the order of the tasks without holding on to table
    // rows.
    void setTask(const Row& story) override { tasks.push_back(story.text("id")); }
    void setZhixian(int seconds) override { zhixian.push_back(seconds); }
    void takeHighGift() override { ++highGifts; }
    int onlineRewardCount() const override { return count; }
    // The count is stored because onlineRewardCount gives it back to the town: what was set last
    // is what the town reads next.
    void setOnlineReward(int newCount, bool canCollect) override {
        count = newCount;
        available = canCollect;
    }
    void setRcvTime(int seconds) override { rcvTime = seconds; }
    engine::Node* onlineRewardPanel() override { return panel.get(); }

    // The call counters only grow, whereas count, rcvTime and available hold the latest value. A
    // test that cares about one step should compare with the number before it.
    int values = 0, levels = 0, ticks = 0, highGifts = 0, count = 0, rcvTime = 0;
    bool available = false;
    std::vector<std::string> tasks;
    std::vector<int> zhixian;
    engine::Ref<engine::Node> panel;
};

/// The session, the resources and the town scene, built and entered in the player's story area.
class TownTest : public scenetest::SceneTest {
protected:
    // The order matters: the files must be there before the tables and the sprite sheet are read,
    // and the session needs its folder before Tables is built from it. A failed assertion ends
    // SetUp before the display maker is installed.
    void SetUp() override {
        SceneTest::SetUp();
        writeResources();
        auto& session = dataManager();
        session.setResRoot(folder.file(""));
        session.tables = Tables(session.resRoot);
        // The session keeps a pointer to this fixture's member, which TearDown must take away
        // before the fixture is destroyed.
        session.setHttpClient(&http);
        session.setUid("7001");
        session.setSessionId("");
        (void)session.parserCallback(fake::answer(R"({"type":"none"})"));
        session.canFight = true;
        session.guiding = false;
        session.musicOn = false;
        session.fubenId = "0";
        guide().startGuide(GuideManager::kFinished);
        guide().setCurrentStep(GuideManager::kNoStep);
        // Set a second time so that it is false whatever the two guide calls above do to it.
        session.guiding = false;
        // Loaded at once so that missing or unreadable files fail here rather than somewhere
        // inside a scene.
        ASSERT_TRUE(session.loadConfig(Table::Text));
        ASSERT_TRUE(session.loadConfig(Table::Npc));
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(folder.file("ui/town.plist"));
        // The maker holds this fixture's address and stores each display it makes in the field, so
        // display is null until a town asks for one and afterwards refers to the newest.
        TownDisplay::setMaker([this] {
            display = RecordingDisplay::create();
            return display;
        });
    }
    // The maker goes first, since it refers to this fixture. The HTTP fake is detached only after
    // the base class has finished, so a request sent while the scene closes still has a receiver.
    void TearDown() override {
        TownDisplay::setMaker({});
        MiniChatLayer::setInstance(nullptr);
        guide().startGuide(GuideManager::kFinished);
        guide().setCurrentStep(GuideManager::kNoStep);
        SceneTest::TearDown();
        dataManager().setHttpClient(nullptr);
        dataManager().user.reset();
        dataManager().guiding = false;
        // The next test writes the same names into another folder. Frames, animations and textures
        // kept from this one would be found under those names in place of the new files.
        engine::SpriteFrameCache::instance().clear();
        engine::AnimationCache::instance().clear();
        engine::TextureCache::instance().clear();
    }

    void writeResources() {
        const std::pair<const char*, const char*> tables[] = {
            {"config/text.txt", kTexts},
            {"config/npc.txt", "note^id^name^iconId^grade\nnpc^1001^Hero^42001^1\n"},
            {"config/story.txt", kStories},
            {"config/guide.txt", kGuides},
            {"config/scene.txt", kScenes},
            {"config/target.txt", kTargets},
            {"config/car.txt", "note^id^name^icon_id^height^high^speed\nmount^3101^Horse^3101^60^6^300\n"},
            {"config/param.txt", "note^id^param_1^param_2^param_3\nonline^90001^x^0^250001\n"},
            {"config/drop.txt", "note^id^gold^silver^power^physical^itemId^itemNum\ndrop^250001^0^500^0^0^0^0\n"},
        };
        // The first line of each table names its columns and the values are split by ^, so a new
        // column has to be added to the header and to the rows alike.
        for (const auto& [name, text] : tables) write(name, text);
        // These tables hold a header and no rows: the files can be opened, but no id is found in
        // them.
        for (const char* name :
             {"level", "stone", "skill", "refine", "master", "matter", "book", "branch", "task", "buff"})
            write(std::string("config/") + name + ".txt", "note^id^name\n");

        writeSheet(folder, "ui/town.plist", interfaceFrames());
        writeSheet(folder, "scene/SC_1.plist",
                   {{"bg.png", {1024, 300}, {120, 160, 210, 255}},
                    {"md.png", {1024, 140}, {70, 120, 80, 255}},
                    {"ft.png", {1024, 100}, {150, 120, 80, 255}}});
        // The figure: two frames a pose, and its four animations.
        writeSheet(folder, std::string("npc/animation/") + kModel + ".plist",
                   {{std::string(kModel) + "z (1).png", {90, 150}, {200, 60, 60, 255}},
                    {std::string(kModel) + "z (2).png", {90, 150}, {220, 90, 60, 255}}});
        // Standing shows the first frame, walking both in turn, a tenth of a second each.
        const std::string first = std::string("<spriteFrame>") + kModel + "z (1).png</spriteFrame>";
        // The names must match the frame keys of the sheet above to the letter, including the
        // space and the brackets.
        const std::string second = std::string("<spriteFrame>") + kModel + "z (2).png</spriteFrame>";
        std::string xml = std::string("<animations><plist>") + kModel + ".plist</plist>";
        const std::pair<const char*, std::string> poses[] = {
            {"stand", first}, {"stop", first}, {"run", first + second}, {"drive", second + first}};
        // An animation is named by model and pose, such as 42001run. Driving uses the two walking
        // frames in reverse order, so its first frame differs from that of walking.
        for (const auto& [pose, frames] : poses)
            xml += std::string("<animation><name>") + kModel + pose + "</name><delay>0.1</delay>" + frames +
                   "</animation>";
        xml += "</animations>";
        write(std::string("npc/animation/") + kModel + ".xml", xml);

        std::filesystem::create_directories(folder.file("npc/stand"));
        folder.writePng("npc/stand/npc_42001.png", rendertest::solid(160, 200, {230, 200, 150, 255}));
        folder.writePng("ui/black_bg.jpg", rendertest::solid(1024, 576, {0, 0, 0, 255}));
        folder.writePng("ui/map.jpg", rendertest::solid(1024, 576, {190, 170, 120, 255}));
        folder.writePng("ui/EF_path_out.png", rendertest::solid(16, 16, {255, 255, 255, 255}));
        // One name picture for each id in kScenes; an area added there needs its picture here.
        for (const char* area : {"10000", "10300", "11000", "12000", "20000"})
            folder.writePng(std::string("scene/") + area + ".png", rendertest::solid(120, 30, {250, 250, 250, 255}));
        // A link can be made even if its target does not exist, so this line passes on a machine
        // without the font; text drawing depends on the font being installed at that path.
        std::filesystem::create_symlink(kFontFile, folder.file("fzlb.ttf"));
        // The engine has a resource root of its own beside the session's, and both must name this
        // folder.
        engine::setResourceRoot(folder.file(""));
    }

    // Takes a path relative to the temporary folder and creates the folders on the way, so callers
    // need not care about order.
    void write(const std::string& name, std::string_view text) const {
        std::filesystem::create_directories(std::filesystem::path(folder.file(name)).parent_path());
        engine::writeFile(folder.file(name), text);
    }

    /// Logs in a player and shows the town, built and in his story's area.
    void enterTown(const std::string& story = "30002", int level = 3, const std::string& gold = "100") {
        // The values are pasted between quotes as they are, so story and gold must not contain
        // quotes or backslashes. Numbers travel as strings: level 3 becomes "level":"3". The mid
        // 1001 is the hero's row in config/npc.txt, which leads to model 42001.
        const auto reader =
            JsonReader::parse(R"({"name":"Hero","id":"7001","mid":"1001","level":")" + std::to_string(level) +
                              R"(","story":")" + story + R"(","gold":")" + gold + R"(","power":"10","physical":"20"})");
        dataManager().user = VUser::init(reader, dataManager().tables);
        // A failed assertion leaves only enterTown, not the test that called it; map and hero then
        // stay null, so a test should not go on to use them.
        ASSERT_TRUE(dataManager().user);
        scene = GameScene::create();
        ASSERT_TRUE(scene);
        show(scene);
        // The scene needs some game time after being shown before it can be expected to be
        // rendered; the check below relies on this.
        play(0.1f);
        ASSERT_TRUE(scene->isRendered());
        map = NpcsPath::getInstance();
        ASSERT_NE(map, nullptr);
        hero = map->getHero();
    }

    /// Lets `seconds` of game time pass.
    void wait(float seconds) { frames(static_cast<int>(seconds / scenetest::kFrame + 0.5f)); }

    /// Hands the town an answer, as the HTTP client would.
    void answer(const std::string& body, const std::string& request = "type=Test.ask&value=7001") {
        // The answer goes straight to the director, without any request having been sent; the
        // request text only tells which call it is meant to answer.
        director().deliverResponse(fake::answer(body, request));
    }

    // Gives the recorded request bodies of one method, in recorded order and as copies. They
    // include what entering the town has sent, so a test for a single action should compare counts
    // before and after.
    std::vector<std::string> bodiesOf(std::string_view method) const {
        std::vector<std::string> out;
        for (const auto& body : http.bodies())
            if (Request::methodOf(body) == method) out.push_back(body);
        return out;
    }

    /// The characters of the area other than the hero.
    std::vector<NpcSprite*> others() const {
        std::vector<NpcSprite*> out;
        for (const auto& child : map->getCharacterLayer()->getChildren()) {
            // The layer may hold nodes that are no characters; the cast yields null for them and
            // they are skipped.
            auto* character = dynamic_cast<NpcSprite*>(child.get());
            if (character != nullptr && !character->isOwn()) out.push_back(character);
        }
        return out;
    }

    // With several characters of one name the first in the layer's child order is returned, and
    // null if there is none. The pointer is not owned and is good only while the character stays
    // in the layer.
    NpcSprite* named(std::string_view name) const {
        for (auto* character : others())
            if (character->getRecord().getName() == name) return character;
        return nullptr;
    }

    /// The screen point of a node's anchor.
    static engine::Point onScreen(const engine::Node& node, engine::Point offset = {0, 0}) {
        return node.convertToWorldSpace({offset.x, offset.y});
    }

    /// Whether a label with this text stands anywhere under `node`.
    static bool showsText(const engine::Node& node, std::string_view text) {
        // The whole text has to be equal, not just contained. Visibility is not looked at, so a
        // hidden label counts as well.
        if (const auto* label = dynamic_cast<const engine::Label*>(&node); label && label->getString() == text)
            return true;
        for (const auto& child : node.getChildren())
            if (showsText(*child, text)) return true;
        return false;
    }

    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // Members are destroyed from last to first, so the references to display and scene are dropped
    // while the HTTP fake and the folder still exist. Keep these two in front.
    rendertest::TempFolder folder;
    fake::RecordingHttp http;
    engine::Ref<GameScene> scene;
    engine::Ref<RecordingDisplay> display;
    // Set by enterTown and not owned: the scene's nodes belong to the scene, so both pointers must
    // be fetched again if a test shows another town.
    NpcsPath* map = nullptr;
    NpcSprite* hero = nullptr;
};

}  // namespace rpg::towntest
