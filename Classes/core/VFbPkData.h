#pragma once

// A dungeon battle's report: the chain of steps, the reward and whether the dungeon was won.

#include <memory>
#include <string>

#include "core/VFBStep.h"

namespace rpg {

class JsonReader;

/// What a dungeon won; all text.
struct FBDrop {
    std::string oriexp;
    std::string silver;
    std::string power;
    std::string matter1;
    std::string matter2;
    std::string matter3;
};

class VFbPkData {
public:
    VFBStep* getStart() const { return start.get(); }
    void setStart(std::unique_ptr<VFBStep> first) { start = std::move(first); }

    FBDrop getDrop() const { return drop; }
    /// Takes the reward from a "drop" object whose members are all text; fails the reader otherwise.
    bool setDrop(const JsonReader& value);

    bool win = false;

private:
    std::unique_ptr<VFBStep> start;
    FBDrop drop;
};

}  // namespace rpg
