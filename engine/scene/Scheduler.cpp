/*
 * Runs per-frame updates and keyed timers for nodes. The timers live in the nodes, while the
 * scheduler keeps plain pointers to the nodes that have some, with a `listedFor` flag on each node
 * to prevent double entries. Call-backs may schedule, unschedule or destroy nodes in the middle of
 * a step, so during one, entries are only nulled or marked dead, and the sweep at its end removes
 * them.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {

// Timers are sums of float frame times: 30 frames of 1/30 s make a second even when they add up a hair short.
constexpr float kTimerSlack = 1e-4f;

void unlist(std::vector<Node*>& nodes, Node& node, bool stepping, bool& dirty) {
    // Erasing during a step would shift later nodes down one place and make the loop skip one; an
    // empty slot keeps the indexes.
    if (stepping) {
        std::replace(nodes.begin(), nodes.end(), &node, static_cast<Node*>(nullptr));
        dirty = true;
    } else {
        std::erase(nodes, &node);
    }
}

}  // namespace

void Scheduler::schedule(Node& node, Node::TimerCallback callback, float interval, std::string key, bool once) {
    if (!callback) return;
    // A negative interval becomes 0, which fires every frame.
    interval = std::max(interval, 0.f);
    for (NodeTimer& timer : node.timers_) {
        if (timer.key != key) continue;
        // A dead timer not yet swept is revived as a new one. A live one keeps its elapsed time:
        // at 0.6 s of a 1 s interval, rescheduling it to 0.5 s makes it due at the next counted
        // step.
        if (timer.dead) {
            timer.elapsed = 0;
            timer.fresh = true;
            timer.dead = false;
        }
        timer.callback = std::move(callback);
        timer.interval = interval;
        timer.once = once;
        return;
    }
    node.timers_.push_back({std::move(key), std::move(callback), interval, 0, once, true, false});
    if (!node.listedForTimers_) {
        node.listedForTimers_ = true;
        timerNodes_.push_back(&node);
    }
}

void Scheduler::unschedule(Node& node, std::string_view key) {
    for (NodeTimer& timer : node.timers_) {
        if (timer.key == key && !timer.dead) {
            timer.dead = true;
            timer.callback = nullptr;
            node.timersDirty_ = true;
        }
    }
    // The node may stay listed with no timers left; the next `stepTimers` sees `timersDirty_` and
    // drops it.
    if (!steppingTimers_) std::erase_if(node.timers_, [](const NodeTimer& timer) { return timer.dead; });
}

void Scheduler::unscheduleAll(Node& node) {
    for (NodeTimer& timer : node.timers_) {
        timer.dead = true;
        timer.callback = nullptr;
    }
    node.timersDirty_ = !node.timers_.empty();
    if (!steppingTimers_) node.timers_.clear();
}

bool Scheduler::isScheduled(const Node& node, std::string_view key) const {
    return std::any_of(node.timers_.begin(), node.timers_.end(),
                       [key](const NodeTimer& timer) { return timer.key == key && !timer.dead; });
}

void Scheduler::scheduleUpdate(Node& node) {
    if (node.listedForUpdate_) return;
    node.listedForUpdate_ = true;
    updateNodes_.push_back(&node);
}

void Scheduler::unscheduleUpdate(Node& node) {
    if (!node.listedForUpdate_) return;
    node.listedForUpdate_ = false;
    unlist(updateNodes_, node, steppingUpdates_, updateNodesDirty_);
}

void Scheduler::forget(Node& node) {
    // Called from the node's destructor too, so no handle to the node may be taken here.
    if (node.listedForUpdate_) unlist(updateNodes_, node, steppingUpdates_, updateNodesDirty_);
    if (node.listedForTimers_) unlist(timerNodes_, node, steppingTimers_, timerNodesDirty_);
    node.listedForUpdate_ = node.listedForTimers_ = false;
}

void Scheduler::stepUpdates(float seconds) {
    steppingUpdates_ = true;
    // Nodes that ask during the step are updated from the next frame.
    const std::size_t count = updateNodes_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Node* node = updateNodes_[i];
        // Nodes outside the running scene keep their place in the list and simply wait.
        if (!node || !node->isRunning()) continue;
        // Holds the node through its own update, which may drop the last other handle. It is
        // released while the step flag is still set, so a node that dies here leaves an empty
        // slot.
        const Ref<Node> keep = node->self();
        node->update(seconds);
    }
    steppingUpdates_ = false;
    if (updateNodesDirty_) {
        std::erase(updateNodes_, nullptr);
        updateNodesDirty_ = false;
    }
}

void Scheduler::stepTimers(float seconds) {
    steppingTimers_ = true;
    const std::size_t count = timerNodes_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Node* node = timerNodes_[i];
        if (!node || !node->isRunning()) continue;
        const Ref<Node> keep = node->self();
        // Fixed before the calls, so timers added by a call-back wait for the next step. Entries
        // are not erased during a step, so index `j` keeps meaning the same timer.
        const std::size_t timers = node->timers_.size();
        for (std::size_t j = 0; j < timers && node->isRunning(); ++j) {
            NodeTimer& timer = node->timers_[j];
            if (timer.dead) continue;
            if (timer.fresh) {
                timer.fresh = false;  // the frame it starts in, often a loading frame, does not count
                continue;
            }
            timer.elapsed += seconds;
            if (timer.elapsed + kTimerSlack < timer.interval) continue;
            // The call-back is told the time that really passed, which can be more than the
            // interval after a slow frame.
            const float passed = timer.elapsed;
            // One firing a frame at most; what is left over counts toward the next, never more than an interval.
            timer.elapsed = timer.interval > 0 ? std::min(timer.elapsed - timer.interval, timer.interval) : 0;
            // Firing within the slack can leave a tiny negative rest, such as 0.99995 - 1, which
            // is raised to 0. At the other end, 2.5 s on a 1 s interval leaves 1.5, cut to 1, so
            // the timer fires again next frame.
            timer.elapsed = std::max(timer.elapsed, 0.f);
            if (timer.once) {
                // Marked before the call, so that a one-shot may schedule its own key again from
                // inside and be revived.
                timer.dead = true;
                node->timersDirty_ = true;
            }
            // Moved out for the call, as it may unschedule or replace itself.
            Node::TimerCallback call = std::move(timer.callback);
            timer.callback = nullptr;
            call(passed);
            // Looked up again, as the call may have added timers and moved the vector. The
            // call-back goes back only if the timer is still live and was not given a new one.
            NodeTimer& after = node->timers_[j];
            if (!after.dead && !after.callback) after.callback = std::move(call);
        }
    }
    steppingTimers_ = false;
    // Covers the whole list, including nodes that are not running or were added during the step.
    for (std::size_t i = 0; i < timerNodes_.size(); ++i) {
        Node* node = timerNodes_[i];
        if (!node || !node->timersDirty_) continue;
        std::erase_if(node->timers_, [](const NodeTimer& timer) { return timer.dead; });
        node->timersDirty_ = false;
        if (node->timers_.empty()) {
            // Cleared along with the slot, so that the next `schedule` lists the node again.
            node->listedForTimers_ = false;
            timerNodes_[i] = nullptr;
            timerNodesDirty_ = true;
        }
    }
    if (timerNodesDirty_) {
        std::erase(timerNodes_, nullptr);
        timerNodesDirty_ = false;
    }
}

}  // namespace engine
