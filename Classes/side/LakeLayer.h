#pragma once

// The lake's map: an endless plane of the location file's grid, 14 cells a side in view around a centre cell, at
// first the player's own plot. A drag moves the plane and, when it ends, rebuilds the view around the cell it came
// to; the owners of plots in view that were never asked for are asked for, and each owner the server names is kept
// for as long as the map lives.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "side/LakeRules.h"

namespace rpg {

class JsonReader;
class LakePiece;

class LakeLayer final : public engine::Layer {
public:
    static engine::Ref<LakeLayer> create();
    bool init();

    /// Rebuilds the view around the centre and asks for the owners not known yet.
    void setLocation();
    /// Back to the player's own plot.
    void flyHome();
    /// The owners that an answer names: each is kept, and shown when its plot is in view.
    void setMapData(const JsonReader& users);

    /// The owner kept for a plot: "0" while asked and not told; empty when never asked.
    std::string getUser(std::int64_t plot) const;
    void setUser(std::string info, std::int64_t plot);

    void touchesBegan(const std::vector<engine::Touch>& touches) override;
    void touchesMoved(const std::vector<engine::Touch>& touches) override;
    void touchesEnded(const std::vector<engine::Touch>& touches) override;
    void touchesCancelled(const std::vector<engine::Touch>& touches) override;

    lake::Place centre() const { return centre_; }
    lake::Place home() const { return home_; }
    /// The tile of a plot in view, or null.
    LakePiece* tileOf(std::int64_t plot) const;
    engine::Node* tiles() const { return tiles_; }

private:
    void finishDrag(engine::Point end);

    engine::Node* tiles_ = nullptr;
    std::map<std::int64_t, std::string> ownerCache_;
    std::vector<std::string> cells_;
    bool dragging_ = false;
    engine::Point dragStart_;
    /// Where the layer rests between drags.
    engine::Point rest_ = lake::kRest;
    lake::Place centre_;
    lake::Place home_;
};

}  // namespace rpg
