/*
 * Builds the claim button by handing `makeButton` three fixed frame names, the last for its
 * disabled look.
 */
#include "rewards/ClaimButton.h"

#include <utility>

#include "core/Widgets.h"

namespace rpg {

engine::Ref<engine::MenuItemImage> makeClaimButton(engine::Point at, engine::MenuCallback onTap) {
    return makeButton("btn_roundgift_normal.png", "btn_roundgift_over.png", at, std::move(onTap),
                      "btn_roundgift_disable.png");
}

}  // namespace rpg
