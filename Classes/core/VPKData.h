#pragma once

// A duel's battle report: result, place code, reward, the two teams and the chain of rounds.

#include <memory>
#include <string>
#include <vector>

#include "core/VPKRound.h"
#include "core/VUser.h"

namespace rpg {

class JsonReader;

/// What a duel won.
struct Drop {
    std::string oriexp;
    std::string silver;
    std::string power;
    std::string score;
    int iron = 0;
    /// Ids of up to three items; empty for none.
    std::string matter1;
    std::string matter2;
    std::string matter3;
};

/// Which kind of screen started a duel. Only a story battle's result is acted on when the result closes.
namespace place {
inline constexpr int kStory = 1;
inline constexpr int kRanking = 4;
inline constexpr int kTraining = 5;
inline constexpr int kTown = 6;
inline constexpr int kTower = 7;
}  // namespace place

class VPKData {
public:
    VPKData() = default;
    VPKData(const VPKData&) = delete;
    VPKData& operator=(const VPKData&) = delete;

    /// "pk_result_<result>.png"; above 3 the battle was lost.
    int getResult() const { return result; }
    /// Also forgets the reason of a loss.
    void setResult(int value) {
        result = value;
        lost = 0;
    }
    int getPlace() const { return place; }
    void setPlace(int value) { place = value; }

    VPKRound* getStart() const { return start.get(); }
    void setStart(std::unique_ptr<VPKRound> first);
    /// Links a round after the last one.
    void addRound(std::unique_ptr<VPKRound> round);

    Drop getDrop() const { return drop; }
    /// Takes the reward from a "drop" object: amounts as text or integers, "iron" an integer, items as text. Fails
    /// the reader when a member is of another kind; the reward is then partly read and the report is not to be used.
    bool setDrop(const JsonReader& value);

    /// Why a battle was lost, 0 when none was given.
    int lost = 0;
    std::vector<std::unique_ptr<VUser>> left;
    std::vector<std::unique_ptr<VUser>> right;
    /// The two sides' mounts; empty for none.
    std::string lma;
    std::string rma;

private:
    int result = 0;
    int place = 0;
    std::unique_ptr<VPKRound> start;
    VPKRound* last = nullptr;
    Drop drop;
};

}  // namespace rpg
