#pragma once

// What the dungeon-fight tests share: the battle tests' resource root with the dungeon's own pictures added, answers
// of the lobby's report written by hand, and a fight shown in the lobby's place on game time.

#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/FbNpcSprite.h"
#include "battle/FubenFightScene.h"
#include "battle/FubenFinalLayer.h"
#include "core/FubenReport.h"
#include "engine/base/Random.h"

namespace rpg::battletest {

/// A fighter object of the lobby's answer.
inline std::string npc(const std::string& id, const std::string& mid, const std::string& name, int level = 12) {
    return R"({"id":")" + id + R"(","mid":")" + mid + R"(","level":")" + std::to_string(level) + R"(","name":")" +
           name + R"("})";
}

/// One exchange: the two fighters by id, then left and right hit points at the start, in full and at the end.
struct Exchange {
    std::string left;
    std::string right;
    int leftHp;
    int rightHp;
    int leftAll;
    int rightAll;
    int leftRest;
    int rightRest;

    std::string json() const {
        return R"({"left":")" + left + R"(","right":")" + right + R"(","leftHp":)" + std::to_string(leftHp) +
               R"(,"rightHp":)" + std::to_string(rightHp) + R"(,"leftAll":)" + std::to_string(leftAll) +
               R"(,"rightAll":)" + std::to_string(rightAll) + R"(,"leftRest":)" + std::to_string(leftRest) +
               R"(,"rightRest":)" + std::to_string(rightRest) + "}";
    }
};

inline std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "" : ",") + part;
    return out;
}

/// The lobby's "getFubenReport" answer.
inline std::string fubenAnswer(const std::vector<std::string>& left, const std::vector<std::string>& right,
                               const std::vector<std::vector<Exchange>>& steps, int win = 1,
                               const std::string& drop = "{}") {
    std::vector<std::string> pk;
    for (const auto& step : steps) {
        std::vector<std::string> exchanges;
        for (const auto& exchange : step) exchanges.push_back(exchange.json());
        pk.push_back("[" + joined(exchanges) + "]");
    }
    return R"({"type":"getFubenReport","left":[)" + joined(left) + R"(],"right":[)" + joined(right) + R"(],"pk":[)" +
           joined(pk) + R"(],"win":)" + std::to_string(win) + R"(,"drop":)" + drop + "}";
}

/// The draws a step's exchanges make, in order, as the fight makes them: a spot, then a number of blows.
struct Draw {
    int spot;
    int blows;
};

class FubenTest : public BattleTest {
public:
    FubenTest() {
        art.writeSheet("ui/pk.plist", dungeonFrames());
        // The backdrop, small: the tests only look for it.
        art.picture("ui/fb_bg.jpg", 128, 72, {70, 60, 80, 255});
        engine::Random::shared().reseed(kSeed);
    }

    /// What a dungeon fight draws from the battle sheet, at the sizes of the game's art.
    static std::vector<Frame> dungeonFrames() {
        std::vector<Frame> frames = {
            {"fb_blood_bg.jpg", 70, 12, {30, 30, 30, 255}},
            {"fb_blood_bar.jpg", 64, 8, {220, 30, 30, 255}},
            {"IC_NUM_jian.png", 30, 40, {200, 20, 20, 255}},
            {"pk_final_bg.png", 800, 450, {110, 80, 50, 255}},
            {"PK_btn_finalexit_normal.png", 140, 56, {40, 150, 90, 255}},
            {"PK_btn_finalexit_over.png", 140, 56, {20, 100, 60, 255}},
            {"pk_result_2.png", 180, 80, {250, 210, 60, 255}},
            {"pk_result_5.png", 180, 80, {110, 110, 130, 255}},
        };
        for (int digit = 0; digit < 10; ++digit)
            frames.push_back({"IC_NUM_" + std::to_string(digit) + ".png", 30, 40, {230, 40, 40, 255}});
        return frames;
    }

    static constexpr std::uint64_t kSeed = 20;

    /// What the next step's exchanges will draw: (index + r mod 6) mod 6 for the spot, r' mod 5 + 3 for the blows.
    static std::vector<Draw> nextDraws(const std::vector<int>& indices) {
        engine::Random copy = engine::Random::shared();
        std::vector<Draw> draws;
        for (int index : indices) {
            const int spot = (index + copy.next() % 6) % 6;
            draws.push_back({spot, copy.next() % 5 + 3});
        }
        return draws;
    }

    /// Builds the fight from the answer as the lobby does and shows it in the lobby's place, over the town. Null
    /// when the answer starts no fight.
    FubenFightScene* enter(const std::string& text) {
        auto lobby = engine::Scene::create();
        engine::Director::instance().pushScene(lobby);
        engine::Director::instance().step(0);

        const JsonReader answer = JsonReader::parse(text);
        auto fight = FubenFightScene::create();
        if (!fight || !fight->setNpcs(answer.requiredArray("left"), answer.requiredArray("right"))) return nullptr;
        auto battle = buildFubenReport(answer, dataManager().user.get());
        if (!battle) return nullptr;
        fight->setData(std::move(battle->report));
        engine::Director::instance().replaceScene(fight);
        engine::Director::instance().step(0);
        clock = 0;
        return dynamic_cast<FubenFightScene*>(running());
    }

    /// Where a fighter of a team meets its opponent at a spot.
    static engine::Point meeting(const Draw& draw, bool left) {
        constexpr engine::Point kSpots[] = {{330, 207}, {427, 114}, {572, 150}, {669, 213}, {711, 57}, {311, 33}};
        const engine::Point spot = kSpots[draw.spot];
        return {spot.x + (left ? -30.F : 60.F), spot.y};
    }

    /// How far along the straight walk from `from` to `to` a fighter is after `seconds` at 300 units a second.
    static engine::Point walked(engine::Point from, engine::Point to, float seconds) {
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        const float part = distance <= 0 ? 1.F : std::min(1.F, seconds * 300 / distance);
        return {from.x + dx * part, from.y + dy * part};
    }

    static float barOf(const FbNpcSprite& fighter) { return fighter.getBar()->getPercentage(); }
};

}  // namespace rpg::battletest
