#pragma once

// One step of a dungeon battle: the exchanges that happen at once, each between a fighter of either team.

#include <memory>
#include <string>
#include <vector>

namespace rpg {

class JsonReader;

/// One exchange: the two fighters by id, with their hit points before and after and in full.
struct Fues {
    /// Place of the exchange within its step, from 0.
    int index = 0;
    std::string left;
    std::string right;
    int leftHp = 0;
    int rightHp = 0;
    int leftAll = 0;
    int rightAll = 0;
    int leftRest = 0;
    int rightRest = 0;
};

/// Steps form a chain owned from the report's first step; a chain of any length is freed without recursion.
class VFBStep {
public:
    /// From an array of exchange objects, each with all eight members. Null, with the reader failed, otherwise.
    static std::unique_ptr<VFBStep> create(const JsonReader& exchanges);

    VFBStep() = default;
    VFBStep(const VFBStep&) = delete;
    VFBStep& operator=(const VFBStep&) = delete;
    ~VFBStep();

    VFBStep* getTo() const { return to.get(); }
    void setTo(std::unique_ptr<VFBStep> next) { to = std::move(next); }

    /// Another step follows; playback goes on to `getTo()` only while this is set.
    bool flag = false;
    std::vector<Fues> fues;

private:
    std::unique_ptr<VFBStep> to;
};

}  // namespace rpg
