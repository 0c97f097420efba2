#include "battle/FighterBody.h"

#include "core/DataManager.h"
#include "engine/actions/Actions.h"
#include "engine/widgets/Sprite.h"
#include "ui/AnimatePacker.h"

namespace rpg {

void playFighterAnimation(engine::Sprite* body, const std::string& model, const std::string& suffix, bool forever) {
    if (body == nullptr) return;
    auto animation = animatePacker().getAnimate(model + suffix);
    if (!animation) {
        // A battle fought from this map lets go of the models it loaded, this one among them; they load again.
        animatePacker().loadAnimations(dataManager().findResPath("npc/animation/" + model + ".xml"));
        animation = animatePacker().getAnimate(model + suffix);
    }
    if (!animation) return;
    if (forever) {
        body->runAction(engine::RepeatForever::create(std::move(animation)));
    } else {
        body->runAction(std::move(animation));
    }
}

}  // namespace rpg
