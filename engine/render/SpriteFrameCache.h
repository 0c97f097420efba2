#pragma once

// The named frames of the loaded sprite sheets.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Strings.h"
#include "engine/render/Renderer.h"

namespace engine {

/// A sheet is an XML property list beside its texture: `frames` maps each name to `frame` "{{x,y},{w,h}}", `offset`
/// "{x,y}", `rotated` and `sourceSize` "{w,h}", and `metadata` names the `textureFileName`. A frame may say what of
/// it is not clear, `content` "{{x,y},{w,h}}" in texture pixels, and whether that is `opaque`; where it does not,
/// that is found from the texture's pixels as the sheet loads. Sprites draw no more of a frame than that.
///
/// Several sheets may supply one name; the last one added is used, and unloading a sheet takes away only its own
/// entries, so the name stays while another loaded sheet supplies it.
class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    /// Loads a sheet and its texture; false, with one log line, when either is missing, cut short or malformed.
    /// Adding a sheet that is loaded already puts back the frames of it that were removed by name.
    bool addSpriteFramesWithFile(const std::string& sheetPath);
    /// Takes away the sheet's own entries.
    void removeSpriteFramesFromFile(const std::string& sheetPath);
    /// Takes the name away, whichever sheets supply it.
    void removeSpriteFrameByName(const std::string& name);
    /// A frame of no sheet, under `name`.
    void addSpriteFrame(std::shared_ptr<const SpriteFrame> frame, const std::string& name);
    /// Null when no loaded sheet has the name; logs nothing.
    std::shared_ptr<const SpriteFrame> spriteFrameByName(std::string_view name) const;
    bool isSheetLoaded(std::string_view sheetPath) const;
    /// The paths of the loaded sheets, sorted.
    std::vector<std::string> loadedSheets() const;
    /// The path of the loaded sheet that made `frame`, or empty for a frame of none (a whole picture, one added by
    /// hand, or one whose sheet has gone).
    std::string sheetOf(const SpriteFrame* frame) const;
    void clear();

private:
    struct Supplier {
        std::string sheet;  // empty for a frame added by hand
        std::shared_ptr<const SpriteFrame> frame;
    };
    struct Sheet {
        std::vector<std::pair<std::string, std::shared_ptr<const SpriteFrame>>> frames;
    };

    void supply(const std::string& name, const std::string& sheet, std::shared_ptr<const SpriteFrame> frame);

    std::unordered_map<std::string, Sheet, StringHash, std::equal_to<>> sheets_;
    std::unordered_map<std::string, std::vector<Supplier>, StringHash, std::equal_to<>> names_;
};

}  // namespace engine
