#pragma once

// What both kinds of fighter do with their body: play one of the model's animations, once or for ever.

#include <string>

namespace engine {
class Sprite;
}

namespace rpg {

/// Runs the animation "<model><suffix>" on `body`; nothing when there is no body or no such animation.
void playFighterAnimation(engine::Sprite* body, const std::string& model, const std::string& suffix, bool forever);

}  // namespace rpg
