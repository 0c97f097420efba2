#pragma once

// Timers and per-frame updates of the nodes in the running scene.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

/// One timer of a node, by key.
struct NodeTimer {
    std::string key;
    Node::TimerCallback callback;
    float interval = 0;
    float elapsed = 0;
    bool once = false;
    bool fresh = true;  // not yet stepped: its first frame counts no time
    bool dead = false;  // unscheduled while timers were stepping
};

/// The timers live in their node; the scheduler keeps the lists of nodes that have any and of those that want
/// `update`. A node outside the running scene keeps its timers and they stand still; a timer fires at most once a
/// frame and so never catches up.
class Scheduler {
public:
    void schedule(Node& node, Node::TimerCallback callback, float interval, std::string key, bool once);
    void unschedule(Node& node, std::string_view key);
    void unscheduleAll(Node& node);
    bool isScheduled(const Node& node, std::string_view key) const;
    void scheduleUpdate(Node& node);
    void unscheduleUpdate(Node& node);

    /// Calls `update` on the running nodes that asked for it, in the order they asked.
    void stepUpdates(float seconds);
    /// Steps the timers of the running nodes.
    void stepTimers(float seconds);
    /// Forgets a node that is going away.
    void forget(Node& node);

private:
    std::vector<Node*> timerNodes_;
    std::vector<Node*> updateNodes_;
    bool steppingTimers_ = false;
    bool steppingUpdates_ = false;
    bool timerNodesDirty_ = false;
    bool updateNodesDirty_ = false;
};

}  // namespace engine
