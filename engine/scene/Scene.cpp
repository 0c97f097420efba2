/*
 * Sets up full-screen scenes and layers, and keeps a layer's entries in the touch dispatcher in
 * step with its life. A layer's flags record what it wants to hear. They become registrations on
 * entering the running scene and are withdrawn on leaving, while the setters reach the dispatcher
 * directly only if the layer is running.
 */
#include "engine/scene/Scene.h"

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

Ref<Scene> Scene::create() {
    return std::make_shared<Scene>();
}

Scene::Scene() {
    // The size is read once, here; a later change of the window size does not reach the scene by
    // itself.
    setContentSize(Director::instance().getWinSize());
    setAnchorPoint({0.5f, 0.5f});
    ignoreAnchorPointForPosition(true);
}

void Scene::callback(const HttpResponse& /*response*/) {}

Ref<Layer> Layer::create() {
    return std::make_shared<Layer>();
}

Layer::Layer() {
    setContentSize(Director::instance().getWinSize());
    setAnchorPoint({0.5f, 0.5f});
    ignoreAnchorPointForPosition(true);
}

Layer::~Layer() {
    // A layer with no flag set has nothing registered, since clearing a flag while running also
    // withdraws its entry.
    if (touchEnabled_ || targeted_ || keypadEnabled_) {
        TouchDispatcher::instance().remove(*this);
        TouchDispatcher::instance().removeKeypad(*this);
    }
}

void Layer::onEnter() {
    // Registered before the children enter, so that a menu inside a layer is asked before the layer at equal
    // priority, as the last registered is asked first.
    registerHandlers();
    Node::onEnter();
}

void Layer::onExit() {
    // The flags stay set, so a layer whose scene was covered registers again with the same
    // settings on its next `onEnter`.
    unregisterHandlers();
    Node::onExit();
}

void Layer::registerHandlers() {
    TouchDispatcher& dispatcher = TouchDispatcher::instance();
    if (targeted_) dispatcher.addTargeted(*this, priority_, swallows_);
    if (touchEnabled_) dispatcher.addStandard(*this);
    if (keypadEnabled_) dispatcher.addKeypad(*this);
}

void Layer::unregisterHandlers() {
    TouchDispatcher::instance().remove(*this);
    TouchDispatcher::instance().removeKeypad(*this);
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    // Off stage the flag alone is enough: `registerHandlers` reads it when the layer enters.
    if (!isRunning()) return;
    if (enabled) {
        TouchDispatcher::instance().addStandard(*this);
    } else {
        TouchDispatcher::instance().removeStandard(*this);
    }
}

// Can be called again to change the priority or the swallowing; before the layer enters, only the
// last values count.
void Layer::setTargetedTouch(int priority, bool swallows) {
    targeted_ = true;
    priority_ = priority;
    swallows_ = swallows;
    // Registering again replaces the old entry; it counts as the latest registration.
    if (isRunning()) TouchDispatcher::instance().addTargeted(*this, priority_, swallows_);
}

void Layer::clearTargetedTouch() {
    if (!targeted_) return;
    targeted_ = false;
    if (isRunning()) TouchDispatcher::instance().removeTargeted(*this);
}

void Layer::touchesBegan(const std::vector<Touch>& /*touches*/) {}
void Layer::touchesMoved(const std::vector<Touch>& /*touches*/) {}
void Layer::touchesEnded(const std::vector<Touch>& /*touches*/) {}
void Layer::touchesCancelled(const std::vector<Touch>& /*touches*/) {}

bool Layer::touchBegan(const Touch& /*touch*/) {
    // Claims nothing by default, so a layer with targeted touch must override this to get a
    // touch's moves and end.
    return false;
}
void Layer::touchMoved(const Touch& /*touch*/) {}
void Layer::touchEnded(const Touch& /*touch*/) {}
void Layer::touchCancelled(const Touch& /*touch*/) {}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == keypadEnabled_) return;
    keypadEnabled_ = enabled;
    // As with touches, a layer that is not running only notes the wish.
    if (!isRunning()) return;
    if (enabled) {
        TouchDispatcher::instance().addKeypad(*this);
    } else {
        TouchDispatcher::instance().removeKeypad(*this);
    }
}

void Layer::keyBackClicked() {}

}  // namespace engine
