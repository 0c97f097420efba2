/*
 * Builds a small but complete game around each battle test and offers the means to drive it. The
 * free functions produce sheets, tables and JSON answers as plain data; the BattleTest constructor
 * writes the art to a temporary root, fills the shared session, logs a player in and puts an empty
 * town scene on the director. A test then composes an answer from fighter, round and storyAnswer,
 * passes it to show, moves time on with playTo and inspects the node tree with allOf, textsOf and
 * framesOf. Session, director and caches are global, so the destructor has to undo what the
 * constructor set.
 */
#pragma once

// What the battle tests share: a resource root made on the spot (the battle sheet and the start-up sheet at the
// art's sizes, each frame in a colour of its own, fighter models, a skill effect, the tables and a font), a player of
// a chosen level, stand-ins for the tutorial and the story guide, and duels started from real answers and played on
// game time.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/DuelStarter.h"
#include "battle/FightScene.h"
#include "battle/FightViewLayer.h"
#include "battle/PKFinalLayer.h"
#include "battle/PKNpcSprite.h"
#include "battle/PKUILayer.h"
#include "battle/StoryGuide.h"
#include "core/JsonReader.h"
#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/ProgressBar.h"
#include "ui/DialogsFixture.h"

namespace rpg::battletest {

using uitest::Frame;

/// The battle sheet's frames, at the sizes of the game's art.
inline std::vector<Frame> battleFrames() {
    // Each entry is a frame name, its width and height in pixels, and its fill colour as red,
    // green, blue and alpha.
    std::vector<Frame> frames = {
        {"bg.png", 1024, 290, {120, 150, 190, 255}},
        {"md.png", 1024, 220, {90, 120, 90, 255}},
        {"ft.png", 1024, 110, {130, 100, 60, 255}},
        {"PK_gas_bg.png", 270, 44, {40, 40, 90, 255}},
        {"pk_gas_fix_on.png", 192, 14, {240, 200, 40, 255}},
        {"pk_gas_fix_in.png", 22, 16, {120, 100, 20, 255}},
        {"pk_tx_bg.png", 330, 96, {50, 50, 100, 255}},
        {"blood_on.png", 200, 16, {220, 30, 30, 255}},
        {"blood_in.png", 200, 16, {240, 200, 60, 255}},
        {"PK_vs.png", 140, 110, {250, 210, 60, 255}},
        {"PK_btn_exit_normal.png", 150, 50, {200, 70, 40, 255}},
        {"PK_btn_exit_over.png", 150, 50, {150, 50, 30, 255}},
        {"PK_btn_exit_disable.png", 150, 50, {110, 110, 110, 255}},
        {"laoshifu.png", 112, 92, {200, 170, 130, 255}},
        {"sc_number.png", 220, 70, {60, 60, 130, 255}},
        {"sc_pk_number_1.png", 50, 60, {250, 210, 60, 255}},
        {"sc_pk_number_2.png", 50, 60, {250, 210, 60, 255}},
        {"ko.png", 80, 40, {220, 60, 30, 255}},
        {"effct_skill.png", 60, 60, {255, 230, 120, 255}},
        {"PK_EFF_hurtnormal.png", 60, 60, {255, 140, 40, 255}},
        {"cut_pk.png", 110, 44, {220, 50, 30, 255}},
        {"miss_pk.png", 110, 44, {240, 240, 240, 255}},
        {"short_pk.png", 110, 44, {70, 70, 160, 255}},
        {"IC_NUM_jian.png", 30, 40, {200, 20, 20, 255}},
        {"IC_NUM_jia.png", 30, 40, {20, 180, 60, 255}},
        {"pk_npcsmall_bg.png", 250, 48, {60, 70, 80, 255}},
        {"pk_npcsmall_ng.png", 40, 40, {200, 30, 30, 255}},
        {"skill_ng_other.png", 44, 44, {200, 170, 60, 255}},
        {"text_xf.png", 20, 44, {40, 150, 110, 255}},
        {"text_aq.png", 20, 44, {140, 60, 140, 255}},
        {"addPK_1.png", 60, 60, {250, 210, 60, 255}},
        {"pk_final_bg.png", 800, 450, {110, 80, 50, 255}},
        {"PK_btn_finalexit_normal.png", 140, 56, {40, 150, 90, 255}},
        {"PK_btn_finalexit_over.png", 140, 56, {20, 100, 60, 255}},
        {"pk_result_1.png", 180, 80, {250, 210, 60, 255}},
        {"pk_result_4.png", 180, 80, {110, 110, 130, 255}},
    };
    // Two sets of digits, red and green, of the same size as the minus and plus frames above, so
    // that a number and its sign line up.
    for (int digit = 0; digit < 10; ++digit) {
        frames.push_back({"IC_NUM_" + std::to_string(digit) + ".png", 30, 40, {230, 40, 40, 255}});
        frames.push_back({"IC_NUMADD_" + std::to_string(digit) + ".png", 30, 40, {40, 200, 70, 255}});
    }
    return frames;
}

/// The start-up sheet's frames that a battle uses, besides those of the dialogs.
inline std::vector<Frame> startFrames() {
    // Starts from the dialogs' frames because both kinds share the one sheet, ui/ui.plist, that
    // the fixture writes.
    std::vector<Frame> frames = uitest::interfaceFrames();
    frames.push_back({"npc_shadow.png", 120, 28, {30, 30, 30, 255}});
    frames.push_back({"lightsharp.png", 80, 80, {250, 220, 120, 255}});
    frames.push_back({"SY_up_mask.png", 1024, 108, {20, 20, 40, 255}});
    frames.push_back({"CR_dn_mask.png", 1024, 150, {20, 20, 40, 255}});
    return frames;
}

/// An animation file: its sheet beside it and the named animations, each of the given frames.
inline std::string animationXml(const std::string& sheet,
                                const std::vector<std::pair<std::string, std::vector<std::string>>>& animations) {
    // The sheet is named without a folder, as it lies next to the XML file. Each frame stays for
    // 0.1 s, so a two-frame animation lasts 0.2 s. Names are inserted unescaped and must not hold
    // XML's special characters.
    std::string xml = "<?xml version=\"1.0\"?>\n<root><plist>" + sheet + "</plist>";
    for (const auto& [name, frames] : animations) {
        xml += "<animation><name>" + name + "</name><delay>0.1</delay>";
        for (const auto& frame : frames) xml += "<spriteFrame>" + frame + "</spriteFrame>";
        xml += "</animation>";
    }
    return xml + "</root>\n";
}

// The tables are caret-separated text: the line that begins with c names the columns, and each
// line that begins with x is a row. A test that needs another text has to add its row here.
constexpr const char* kTexts =
    "c^id^content\n"
    "x^40014^Leave the game now?\nx^40019^Exp\nx^40020^Silver\nx^40047^Power\nx^40111^Nothing this time\n"
    "x^40170^Score\nx^40268^Iron\nx^40308^Old master\nx^40301^Tip one\nx^40307^Keep your gas for skills\n"
    "x^40309^Tip first\n";
// 2101 casts buff 7 and plays effect 1; 2104 casts a buff the table lacks; 2105 has an effect without pictures.
constexpr const char* kSkills =
    "c^id^name^level^iconId^texiao^gas^buff^normal\n"
    "x^2101^Whirl^3^s2101^1^6^7^1\n"
    "x^2102^Palm^2^s2102^0^4^0^1\n"
    "x^2103^Guard^1^s2103^0^0^0^1\n"
    "x^2104^Roar^1^s2104^0^4^99^1\n"
    "x^2105^Mist^1^s2105^9^4^0^1\n";
// Only icon 1, that of buff 7, gets a picture from the fixture; buffs 8 and 9 have rows but no
// image file.
constexpr const char* kBuffs = "c^id^icon_id^name^type\nx^7^1^Rage^5\nx^8^2^Haste^2\nx^9^3^Ward^1\n";
constexpr const char* kItems = "c^id^name^icon_id\nx^100001^Jade Ring^i100001\nx^100002^Silk Robe^i100002\n";

/// The story guide as a duel's end sees it.
class StoryProbe final : public StoryGuide {
public:
    // Installs itself as the receiver of the guide's upcalls for as long as it lives. The
    // destructor clears the slot, so two probes must not overlap: the first to go would disconnect
    // the other.
    StoryProbe() { Upcall<StoryGuide>::install(this); }
    ~StoryProbe() override { Upcall<StoryGuide>::install(nullptr); }

    void hideArrow() override { ++arrowsHidden; }
    void playGuide() override { ++storiesPlayed; }

    int arrowsHidden = 0;
    int storiesPlayed = 0;
};

/// A fighter object of a report.
inline std::string fighter(const std::string& position, const std::string& name, const std::string& icon, int hp,
                           int full, const std::string& skills = "", int level = 10) {
    // The position serves as the id too. Level goes in as a string but hp and hp_all as numbers.
    // The skills text is placed between the brackets as it is, so it must already be valid JSON
    // list content, with its own quotes and commas; empty gives an empty list.
    return R"({"id":")" + position + R"(","name":")" + name + R"(","iconId":")" + icon + R"(","level":")" +
           std::to_string(level) + R"(","position":")" + position + R"(","hp":)" + std::to_string(hp) +
           R"(,"hp_all":)" + std::to_string(full) + R"(,"skill":[)" + skills + "]}";
}

/// A round object: its two fighters and its step strings.
inline std::string round(const std::string& left, const std::string& right, const std::vector<std::string>& steps) {
    // Left and right are inserted without quotes and must be whole JSON values, such as the result
    // of fighter. The steps are quoted here: a and b become "a","b", and no steps give an empty
    // list.
    std::string pk;
    for (const auto& step : steps) pk += (pk.empty() ? "\"" : ",\"") + step + "\"";
    return R"({"info":{"left":)" + left + R"(,"right":)" + right + R"(},"pk":[)" + pk + "]}";
}

/// A story battle's answer.
inline std::string storyAnswer(int win, const std::string& left, const std::string& right,
                               const std::vector<std::string>& rounds, const std::string& drop = "{}", int lost = 0) {
    // Left and right stand inside arrays, so several fighters are passed as one string with commas
    // between them, while rounds are joined here. The drop must be a JSON object. Note that lost
    // sits beside pk and not within it.
    std::string reports;
    for (const auto& r : rounds) reports += (reports.empty() ? "" : ",") + r;
    return R"({"type":"fightStory","lost":)" + std::to_string(lost) + R"(,"pk":{"win":)" + std::to_string(win) +
           R"(,"drop":)" + drop + R"(,"left":[)" + left + R"(],"right":[)" + right + R"(],"reports":[)" + reports +
           "]}}";
}

class BattleTest : public ::testing::Test {
public:
    // The order matters: the files exist before the resource root is used, the tables are loaded
    // before login reads them, and the session is ready before the first scene runs.
    BattleTest() {
        // Keeps the tests from opening a sound device, which a build machine may not have.
        engine::Audio::allowDevice(false);
        art.writeSheet("ui/ui.plist", startFrames());
        art.writeSheet("ui/pk.plist", battleFrames());
        writeModel("m1", {180, 60, 60, 255});
        writeModel("m2", {60, 90, 180, 255});
        // The pictures of effect 1, which skill 2101 plays. There is deliberately nothing for
        // effect 9, so skill 2105 meets the case of an effect without files.
        art.writeSheet("skill/effect/st1.plist", {{"st1 (1).png", 150, 150, {255, 120, 20, 255}},
                                                  {"st1 (2).png", 150, 150, {255, 200, 20, 255}}});
        art.write("skill/effect/st1.xml", animationXml("st1.plist", {{"1run", {"st1 (1).png", "st1 (2).png"}}}));
        for (const char* icon : {"npc/icon/m1.png", "npc/icon/m2.png", "skill/s2101.png", "skill/s2102.png",
                                 "skill/s2103.png", "skill/buff/1.png", "matter/i100001.png"})
            art.picture(icon, 64, 64, {200, 180, 90, 255});
        art.picture("ui/black_bg.jpg", 1024, 576, {0, 0, 0, 255});
        art.picture("ui/redmask.png", 1024, 576, {255, 0, 0, 255});

        auto& session = dataManager();
        session.setResRoot(art.root());
        engine::setResourceRoot(art.root());
        session.tables.loadText(Table::Text, kTexts);
        session.tables.loadText(Table::Skill, kSkills);
        session.tables.loadText(Table::Buff, kBuffs);
        session.tables.loadText(Table::Matter, kItems);
        session.setHttpClient(&http);
        // The session outlives a single test, so the flags a battle may change are put back to
        // known values here.
        session.canFight = true;
        session.dialogShowing = false;
        session.guiding = false;
        session.lostHint = 0;
        login(20);
        // Only the start-up sheet goes into the frame cache here; the battle sheet is merely
        // written to the root.
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(art.root() + "ui/ui.plist");
        dialogs();
        engine::Director::instance().reset();
        // A fixed frame time makes a run repeatable: game time follows the number of steps and not
        // the speed of the machine.
        engine::Director::instance().setFixedFrameTime(kFrame);
        town = engine::Scene::create();
        engine::Director::instance().runWithScene(town);
        // A step of zero seconds lets the director take up the town without any game time passing.
        engine::Director::instance().step(0);
    }
    ~BattleTest() override {
        // The director goes first, so that its scenes are released while the session, the caches
        // and the probes still exist. The probes and the HTTP recorder are members and are
        // destroyed only after this body, hence the session's pointer to the recorder is cleared
        // here.
        engine::Director::instance().reset();
        auto& session = dataManager();
        session.setHttpClient(nullptr);
        session.user.reset();
        engine::SpriteFrameCache::instance().clear();
        engine::AnimationCache::instance().clear();
        engine::TextureCache::instance().clear();
    }

    // The length of one step, shared by the director, show and playTo; the count of frames in
    // playTo is right only while all three agree.
    static constexpr float kFrame = 1.0F / 30;

    // May be called again in a test to replace the player with one of another level. ASSERT_TRUE
    // leaves only this function; when it fails during the constructor, GoogleTest skips the test
    // body.
    void login(int level) {
        const auto answer = JsonReader::parse(R"({"name":"Li","mid":"40001","level":")" + std::to_string(level) +
                                              R"(","silver":"250","gold":"30"})");
        dataManager().user = VUser::init(answer, dataManager().tables);
        ASSERT_TRUE(dataManager().user) << answer.error();
    }

    /// A fighter model: its body frames and the six animations.
    void writeModel(const std::string& model, engine::Color4 color) {
        // The second frame has half the brightness, 180, 60, 60 becoming 90, 30, 30, so that the
        // two can be told apart on screen. The casts are needed because the division yields int,
        // which braces would not narrow.
        const engine::Color4 darker{static_cast<std::uint8_t>(color.r / 2), static_cast<std::uint8_t>(color.g / 2),
                                    static_cast<std::uint8_t>(color.b / 2), 255};
        const std::string one = model + "p (1).png";
        const std::string two = model + "p (2).png";
        art.writeSheet("npc/animation/" + model + ".plist", {{one, 200, 220, color}, {two, 200, 220, darker}});
        std::vector<std::pair<std::string, std::vector<std::string>>> animations;
        // Names are the model followed by the suffix, such as m1run. All six animations use the
        // same two frames, so a test tells them apart by name and not by picture.
        for (const char* suffix : {"run", "pk", "attack", "skill", "hurt", "die"})
            animations.push_back({model + suffix, {one, two}});
        art.write("npc/animation/" + model + ".xml", animationXml(model + ".plist", animations));
    }

    /// Starts the duel of an answer as a screen does, and plays the opening until the duel shows: from then on the
    /// battle's clock runs. Null when no duel came.
    FightScene* show(const std::string& answer, const DuelOptions& options = duels::kStoryBattle) {
        const JsonReader reader = JsonReader::parse(answer);
        if (!startDuel(reader, options)) return nullptr;
        // Waits at most 60 frames, two seconds of game time, for the opening to give way to the
        // duel. If it has not by then, the cast at the end returns null, so a test should check
        // the result before using it.
        for (int i = 0; i < 60 && dynamic_cast<FightScene*>(running()) == nullptr; ++i)
            engine::Director::instance().step(kFrame);
        engine::Director::instance().step(0);
        // Starts the count for playTo anew, so a second duel in the same test is timed from its
        // own beginning.
        clock = 0;
        return dynamic_cast<FightScene*>(running());
    }

    /// Plays the battle on to `seconds` after it showed, in frames of 1/30 s.
    void playTo(float seconds) {
        // The time is absolute, counted from show, so playTo(1) followed by playTo(3) plays two
        // more seconds, and an earlier time plays nothing. The half frame absorbs rounding in the
        // summed clock: playTo(0.1F) takes exactly three steps, not a fourth.
        for (; clock + kFrame / 2 < seconds; clock += kFrame) engine::Director::instance().step(kFrame);
    }

    static engine::Scene* running() { return engine::Director::instance().getRunningScene(); }

    /// Every node of type T below `root`, depth first.
    template <class T>
    static std::vector<T*> allOf(const engine::Node& root) {
        // The root itself is not included, and a match comes before the matches beneath it. The
        // pointers are borrowed from the tree and may dangle once a later step removes nodes.
        std::vector<T*> found;
        for (const auto& child : root.getChildren()) {
            if (auto* typed = dynamic_cast<T*>(child.get())) found.push_back(typed);
            for (T* deeper : allOf<T>(*child)) found.push_back(deeper);
        }
        return found;
    }

    // The strings of all labels below the root, in tree order; visibility is not looked at, so a
    // hidden label's text is listed too.
    static std::vector<std::string> textsOf(const engine::Node& root) {
        std::vector<std::string> texts;
        for (const auto* label : allOf<engine::Label>(root)) texts.push_back(label->getString());
        return texts;
    }

    /// The names of the frames that sprites below `root` show.
    static std::vector<std::string> framesOf(const engine::Node& root) {
        std::vector<std::string> names;
        for (const auto* sprite : allOf<engine::Sprite>(root))
            if (sprite->getDisplayFrame()) names.push_back(sprite->getDisplayFrame()->name);
        return names;
    }

    // Press and release come at the same point with no step between them, so no game time passes
    // during a tap. What the tap sets going may need a playTo before it shows.
    static void tap(engine::Point at) {
        const engine::WindowTouch touch{0, at.x, at.y};
        engine::handleLogicalTouches(engine::TouchPhase::Began, std::span(&touch, 1));
        engine::handleLogicalTouches(engine::TouchPhase::Ended, std::span(&touch, 1));
    }

    // The middle of the node's own area carried into world coordinates, which makes it a fitting
    // argument for tap.
    static engine::Point centreOf(const engine::Node& node) {
        const engine::Size size = node.getContentSize();
        return node.convertToWorldSpace({size.width / 2, size.height / 2});
    }

    // Members are built before the constructor's body, so the probes are already installed when
    // the first scene runs.
    uitest::Art art;
    fake::RecordingHttp http;
    uitest::TutorialProbe tutorialProbe;
    uitest::TownProbe townProbe;
    StoryProbe storyProbe;
    engine::Ref<engine::Scene> town;
    // Seconds played since show; only playTo adds to it, so steps that a test gives the director
    // directly are not counted.
    float clock = 0;
};

}  // namespace rpg::battletest
