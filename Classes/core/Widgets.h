#pragma once

// The widgets that every screen builds its layout from, each in one line: a label, a picture, a button, a panel,
// a scrolling list.

#include <string>
#include <string_view>

#include "engine/base/Geometry.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/TableView.h"

namespace rpg {

/// The game's one font, under the resource root.
inline constexpr const char* kFont = "fzlb.ttf";

/// A line of text in the game's font, by its lower-left corner.
engine::Ref<engine::Label> makeLabel(std::string_view text, float size, engine::Point position,
                                     engine::Color3 color = engine::kWhite);

/// A line of text like `makeLabel`, black unless told (most lines stand on light panels), added to `parent` with
/// `z` and, when not negative, `tag`. Null, and nothing added, when it cannot be made.
engine::Label* addLabel(engine::Node& parent, std::string_view text, float size, engine::Point position,
                        engine::Color3 color = engine::kBlack, int z = 0, int tag = -1);

/// A frame of a loaded sheet, by its lower-left corner. Null, logged, when no loaded sheet has it.
engine::Ref<engine::Sprite> makePicture(const std::string& frame, engine::Point position);

/// A picture of a file under the resource root, by its lower-left corner. Null when the file is missing.
engine::Ref<engine::Sprite> makeFilePicture(const std::string& path, engine::Point position);

/// A menu button of frames, by its lower-left corner: its normal and pressed look, and optionally a disabled one.
/// Null, logged, when the normal frame is missing.
engine::Ref<engine::MenuItemImage> makeButton(const std::string& normal, const std::string& pressed,
                                              engine::Point position, engine::MenuCallback onTap,
                                              const std::string& disabled = {});

/// A stretched frame of the given size, by its centre. Null, logged, when the frame is missing.
engine::Ref<engine::NineSlice> makePanel(const std::string& frame, engine::Size size, engine::Point centre);

/// A push button of two stretched frames, by its centre, that fires as the finger comes down. Null, logged, when a
/// frame is missing.
engine::Ref<engine::ControlButton> makePushButton(const std::string& normal, const std::string& highlighted,
                                                  engine::Size size, engine::Point centre,
                                                  engine::MenuCallback onTouchDown);

/// A vertical list of `viewSize` by its lower-left corner that does not bounce, filled by `rows` and telling
/// `delegate`. Null when it cannot be made.
engine::Ref<engine::TableView> makeList(engine::TableViewDataSource* rows, engine::TableViewDelegate* delegate,
                                        engine::Size viewSize, engine::Point corner);

}  // namespace rpg
