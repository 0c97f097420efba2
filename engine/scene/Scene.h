#pragma once

// Scenes, which the director shows one at a time, and layers, which take touches and the back key.

#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

class HttpResponse;

/// The root of what is on screen. A scene covers the logical screen.
class Scene : public Node {
public:
    static Ref<Scene> create();
    Scene();

    /// The response entry: the HTTP client hands every finished request, on the main thread, to the running scene.
    virtual void callback(const HttpResponse& response);
};

/// A full-screen node that places its lower-left corner at its position and scales about its centre.
///
/// Touches reach a layer in two ways. Targeted handlers (`setTargetedTouch`) are asked first, by priority (lower
/// first) and among equals the last registered first; one that claims a touch in `touchBegan` gets its moves and end,
/// and when it swallows, nobody after it sees that touch. Standard listeners (`setTouchEnabled`) follow, and see no
/// phase of a swallowed touch. Both register when the layer enters the running scene and leave when it exits.
class Layer : public Node {
public:
    static Ref<Layer> create();
    Layer();
    ~Layer() override;

    void onEnter() override;
    void onExit() override;

    // Standard, multi-touch listening.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void touchesBegan(const std::vector<Touch>& touches);
    virtual void touchesMoved(const std::vector<Touch>& touches);
    virtual void touchesEnded(const std::vector<Touch>& touches);
    virtual void touchesCancelled(const std::vector<Touch>& touches);

    // Targeted, one touch at a time.
    void setTargetedTouch(int priority, bool swallows);
    void clearTargetedTouch();
    bool hasTargetedTouch() const { return targeted_; }
    int getTouchPriority() const { return priority_; }
    /// True claims the touch.
    virtual bool touchBegan(const Touch& touch);
    virtual void touchMoved(const Touch& touch);
    virtual void touchEnded(const Touch& touch);
    virtual void touchCancelled(const Touch& touch);

    // The back key reaches every keypad-enabled layer of the running scene, hidden ones too.
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    virtual void keyBackClicked();

private:
    void registerHandlers();
    void unregisterHandlers();

    int priority_ = 0;
    bool touchEnabled_ = false;
    bool targeted_ = false;
    bool swallows_ = false;
    bool keypadEnabled_ = false;
};

}  // namespace engine
