#pragma once

// The director: the scene stack, the frame step, the logical screen and the window it is shown in.

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {

class ActionManager;
class HttpResponse;
class Renderer;
class Scene;
class Scheduler;

/// One per process, on the main thread. A host calls `step` once a frame with the seconds since the last one, feeds
/// input through the entry points of engine/input/Input.h and draws with `drawScene`.
///
/// Scene switches (`pushScene`, `popScene`, `replaceScene`) only record what is wanted; the switch happens once the
/// handler that asked has returned: after each touch, key or answer, and at the start of each frame. The wishes of one
/// handler add up to a single switch, so a pop followed by a push never enters the scene beneath, and a scene pops
/// once however often it asks. The old scene's `onExit` runs before the new one's `onEnter`.
class Director {
public:
    static Director& instance();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // The scene stack.
    /// Shows the first scene; later calls act as `replaceScene`.
    void runWithScene(Ref<Scene> scene);
    /// Covers the running scene with `scene`; the covered one is paused and keeps its state.
    void pushScene(Ref<Scene> scene);
    /// Closes the running scene and shows the one beneath; with nothing beneath, ends the loop.
    void popScene();
    /// Closes the running scene and shows `scene` in its place.
    void replaceScene(Ref<Scene> scene);
    /// The scene on top, as it stands after the last applied switch; null before the first.
    Scene* getRunningScene() const;
    /// How many scenes are on the stack, the running one included.
    int sceneCount() const { return static_cast<int>(stack_.size()); }
    /// A switch has been asked for and not applied yet.
    bool hasPendingSwitch() const;
    /// Applies the switch asked for, if any. The input entry points and `deliverResponse` call it after each handler.
    void applyPendingSwitch();

    // The frame.
    /// One frame: applies a pending switch, runs the frame hooks, then steps actions, then `update`s, then timers, of
    /// the nodes in the running scene. Does nothing while paused or after `end`.
    void step(float seconds);
    /// Draws the running scene, then the overlay when frame statistics are on.
    void drawScene(Renderer& renderer);
    /// Hands an answer to the running scene's `callback` and applies any switch its handler asked for.
    void deliverResponse(const HttpResponse& response);
    /// Runs once a frame, after a pending switch is applied and before actions, whatever scene is on top, and applies
    /// any switch it asked for. Returns an id for `removeFrameHook`. The HTTP client hands over its answers from one:
    ///     addFrameHook([] { HttpClient::instance().dispatch([](auto& r) { Director::instance().deliverResponse(r); });
    ///     });
    int addFrameHook(std::function<void()> hook);
    void removeFrameHook(int id);

    /// Seconds per frame, smoothed over recent frames; a stall (loading, the background) does not count. Under a
    /// driver that steps fixed frames, the fixed value.
    float getSecondsPerFrame() const { return fixedFrame_ > 0 ? fixedFrame_ : secondsPerFrame_; }
    float getFrameRate() const { return 1 / getSecondsPerFrame(); }
    /// A driver that steps game time in fixed frames says so; 0 goes back to measuring.
    void setFixedFrameTime(float seconds) { fixedFrame_ = seconds; }
    /// Seconds of game time stepped so far.
    double getTotalTime() const { return totalTime_; }
    std::uint64_t getFrameCount() const { return frames_; }

    /// The frame interval that a host should aim at.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }
    /// What is drawn over the scene while frame statistics are on, such as the frame-rate display.
    void setStatsOverlay(Ref<Node> overlay) { statsOverlay_ = std::move(overlay); }

    /// Stops the frame loop, as when the app goes to the background; `step` does nothing until `resume`.
    void pause();
    /// Restarts it; the time spent paused is not stepped.
    void resume();
    bool isPaused() const { return paused_; }
    /// Ends the main loop: the running scenes are closed at the next step and the host should quit.
    void end();
    bool hasEnded() const { return ended_; }

    // The logical screen and the window.
    /// The logical screen's size, 1024 x 576 unless set otherwise at start-up.
    void setDesignSize(Size size);
    Size getWinSize() const { return designSize_; }
    /// The window's (or surface's) size in pixels; the logical screen is scaled to fit it, centred, its aspect kept.
    void setWindowSize(Size pixels);
    Size getWindowSize() const { return windowSize_; }
    /// Window pixels per logical unit.
    float getScale() const { return scale_; }
    /// Where the logical screen's lower-left corner lies in the window, in pixels from the window's lower-left corner.
    Point getOffset() const { return offset_; }
    /// A window pixel position (origin at the top left, y down, as hosts report touches) on the logical screen.
    Point windowToLogical(Point pixel) const;
    Point logicalToWindow(Point logical) const;
    /// Maps the logical screen onto window pixels with the origin at the lower left, as the renderer needs.
    Transform logicalToWindowTransform() const;

    ActionManager& actionManager() { return *actions_; }
    Scheduler& scheduler() { return *scheduler_; }

    /// Closes every scene and forgets all state, as at start-up. For tests and a host's restart.
    void reset();

private:
    Director();
    ~Director();

    void startWish();
    void closeAll();

    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<Scheduler> scheduler_;
    std::vector<Ref<Scene>> stack_;
    // The stack as the wishes since the last switch would leave it, and the scenes they pushed.
    std::vector<Ref<Scene>> wished_;
    std::vector<Scene*> pushedByWish_;
    bool wishing_ = false;
    struct Hook {
        int id;
        std::function<void()> run;
        bool removed;
    };
    std::vector<std::shared_ptr<Hook>> hooks_;
    bool hooksRemoved_ = false;
    int nextHookId_ = 1;
    Ref<Node> statsOverlay_;
    Size designSize_{1024, 576};
    Size windowSize_{1024, 576};
    float scale_ = 1;
    Point offset_;
    float secondsPerFrame_ = 1.f / 60;
    float fixedFrame_ = 0;
    double animationInterval_ = 1.0 / 60;
    double totalTime_ = 0;
    std::uint64_t frames_ = 0;
    bool displayStats_ = false;
    bool paused_ = false;
    bool skipNextDelta_ = false;
    bool ended_ = false;
};

}  // namespace engine
