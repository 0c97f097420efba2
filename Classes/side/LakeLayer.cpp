/*
 * Shows a square window of the lake's map around centre_ and lets the player drag it. init() loads
 * the cells and finds the player's home but builds no tiles; that takes a call of setLocation() or
 * flyHome(). setLocation() rebuilds the window and asks the server for the owners that ownerCache_
 * lacks, and setMapData() puts the answer into the cache and onto the tiles. A drag only shifts
 * the layer until finishDrag() turns the shift into a new centre and rebuilds.
 */
#include "side/LakeLayer.h"

#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "side/LakePiece.h"

namespace rpg {

namespace {

constexpr const char* kLocationFile = "config/location.txt";
/// A plot asked for and not told yet, or one the answer did not name.
constexpr const char* kUnknownOwner = "0";

}  // namespace

engine::Ref<LakeLayer> LakeLayer::create() {
    return engine::makeNode<LakeLayer>();
}

bool LakeLayer::init() {
    auto tiles = engine::Node::create();
    // The tiles hang under a node of their own, so a rebuild can clear them all in one call.
    tiles_ = tiles.get();
    addChild(std::move(tiles));

    // Without the file every cell is plain terrain, and the map still drags.
    const std::string path = dataManager().resRoot + kLocationFile;
    const auto text = engine::isReadableFile(path) ? engine::readFile(path) : std::nullopt;
    if (!text) engine::logMessage("no lake location file: ", path);
    cells_ = lake::parseLocation(text ? *text : std::string());
    home_ = lake::homeOf(cells_, engine::toInt64(dataManager().uid()));
    centre_ = home_;
    // rest_ is where the layer lies between drags, and each drag is measured from it.
    rest_ = lake::kRest;
    setPosition(rest_);
    dragging_ = false;
    setTouchEnabled(true);
    return true;
}

void LakeLayer::setLocation() {
    tiles_->removeAllChildren();
    std::string asked;
    for (int i = 0; i < lake::kView; ++i) {
        for (int j = 0; j < lake::kView; ++j) {
            auto tile = LakePiece::create();
            if (!tile) continue;
            // Half the view is taken off, so i = kView / 2 falls on the centre's own row; the
            // columns work the same way.
            tile->row = centre_.row - lake::kView / 2 + i;
            tile->col = centre_.col - lake::kView / 2 + j;
            tile->setData(lake::cellAt(cells_, tile->row, tile->col));
            if (tile->type() == lake::kPlotType) {
                tile->plot = lake::plotId(tile->row, tile->col, static_cast<int>(tile->number()));
                if (tile->plot) {
                    const auto known = ownerCache_.find(*tile->plot);
                    // A plot already asked for is found here as well, with its placeholder, and so
                    // is not asked for again on each rebuild.
                    if (known != ownerCache_.end()) {
                        tile->setUser(known->second);
                    } else {
                        ownerCache_.emplace(*tile->plot, kUnknownOwner);
                        // Plots 12 and 15 become "12|15", with no bar at either end.
                        if (!asked.empty()) asked += '|';
                        asked += std::to_string(*tile->plot);
                    }
                }
            }
            tile->setPosition(lake::tilePosition(i, j));
            tiles_->addChild(std::move(tile));
        }
    }
    // When the cache knows each plot in view, no request goes out.
    if (asked.empty()) return;
    // The ids are digits joined by a plain "|", which needs no encoding.
    dataManager().call(Request::fromBody(Request("LakeService.getLakeMap").body() + asked));
}

void LakeLayer::flyHome() {
    // The centre must be set before setLocation(), which builds the window from it.
    centre_ = home_;
    rest_ = lake::kRest;
    setPosition(rest_);
    setLocation();
}

void LakeLayer::setMapData(const JsonReader& users) {
    for (std::size_t k = 0; k < users.size(); ++k) {
        const JsonReader user = users[k];
        const std::string id = user.requiredText("id");
        // The check follows each field, so an entry without its id or info is never stored.
        // Entries before it stay applied.
        if (!users.ok()) return;
        const std::string info = user.requiredText("info");
        if (!users.ok()) return;
        // A plot dragged out of view meanwhile keeps its owner too, for when it comes back.
        const std::int64_t plot = engine::toInt64(id);
        setUser(info, plot);
        // The tile may be gone by now, since the window can have been rebuilt after the request.
        if (LakePiece* tile = tileOf(plot)) tile->setUser(info);
    }
}

// An empty text means that the plot was never asked for, while "0" means that its owner is not
// known.
std::string LakeLayer::getUser(std::int64_t plot) const {
    const auto found = ownerCache_.find(plot);
    return found != ownerCache_.end() ? found->second : std::string();
}

// Changes the cache only; a tile in view has to be told separately, as setMapData() does.
void LakeLayer::setUser(std::string info, std::int64_t plot) {
    ownerCache_[plot] = std::move(info);
}

LakePiece* LakeLayer::tileOf(std::int64_t plot) const {
    for (const auto& child : tiles_->getChildren()) {
        // The cast holds because setLocation() adds nothing but LakePiece nodes to tiles_. A tile
        // without a plot id never equals the one sought.
        auto* tile = static_cast<LakePiece*>(child.get());
        if (tile->plot == plot) return tile;
    }
    return nullptr;
}

void LakeLayer::touchesBegan(const std::vector<engine::Touch>& touches) {
    if (touches.empty()) return;
    dragging_ = true;
    dragStart_ = touches.front().location;
}

void LakeLayer::touchesMoved(const std::vector<engine::Touch>& touches) {
    if (touches.empty() || !dragging_) return;
    const engine::Point at = touches.front().location;
    // The shift counts from the start of the drag, not from the last move: a finger gone from x =
    // 100 to 140 puts the layer at rest_.x + 40, however many moves came between.
    setPosition({rest_.x + at.x - dragStart_.x, rest_.y + at.y - dragStart_.y});
}

void LakeLayer::touchesEnded(const std::vector<engine::Touch>& touches) {
    if (touches.empty() || !dragging_) return;
    finishDrag(touches.front().location);
}

void LakeLayer::touchesCancelled(const std::vector<engine::Touch>& touches) {
    // A cancelled touch settles the drag like a lifted finger, so the layer does not stay at a
    // half-dragged position.
    touchesEnded(touches);
}

void LakeLayer::finishDrag(engine::Point end) {
    dragging_ = false;
    // endDrag() needs the old centre and rest position, so both are replaced only after it
    // returns, and the tiles are rebuilt last, around the new centre.
    const lake::DragEnd moved = lake::endDrag(centre_, rest_, dragStart_, end);
    centre_ = moved.centre;
    rest_ = moved.layer;
    setPosition(rest_);
    setLocation();
}

}  // namespace rpg
