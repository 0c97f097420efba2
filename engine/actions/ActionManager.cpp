/*
 * Keeps a list of the nodes that have actions and moves those actions on once a frame. Adding puts
 * an action in its node and lists the node; stepping starts each new action, advances it and stops
 * it when done. While a step runs, removals only empty slots, so the indexes in use stay valid,
 * and the slots are cleared away after the loop. An action's running flag keeps it on one node at
 * a time, and its begun flag decides whether removal must call stop.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

void ActionManager::add(Node& target, Ref<Action> action) {
    if (!action) return;
    if (action->running_) {
        logMessage("an action runs on one node at a time; not run again");
        return;
    }
    // An action that ended may run again, from its start.
    action->running_ = true;
    action->begun_ = false;
    ++started_;
    target.actions_.push_back(std::move(action));
    // The flag keeps a node in the list once; a second entry would step its actions twice a frame.
    if (!target.listedForActions_) {
        target.listedForActions_ = true;
        targets_.push_back(&target);
    }
}

void ActionManager::remove(Node& target, Action* action) {
    if (!action) return;
    const auto found = std::find_if(target.actions_.begin(), target.actions_.end(),
                                    [action](const Ref<Action>& each) { return each.get() == action; });
    if (found == target.actions_.end()) return;
    Ref<Action> removed = std::move(*found);
    removed->running_ = false;
    if (stepping_) {
        target.actionsDirty_ = true;  // the slot stays, empty, until the step is over
    } else {
        target.actions_.erase(found);
    }
    // Runs last, when the list no longer holds the action, so a stop that adds or removes actions
    // meets a consistent list. The local reference keeps the action alive until then.
    if (removed->begun_) removed->stop();
}

// Takes only the first live match in the order added: of two actions with tag 7, the later one
// keeps running.
void ActionManager::removeByTag(Node& target, int tag) {
    if (Action* action = getByTag(target, tag)) remove(target, action);
}

void ActionManager::removeAll(Node& target) {
    if (target.actions_.empty()) return;
    std::vector<Ref<Action>> removed;
    if (stepping_) {
        removed.reserve(target.actions_.size());
        for (Ref<Action>& action : target.actions_) {
            if (action) removed.push_back(std::move(action));
        }
        target.actionsDirty_ = true;
    } else {
        removed.swap(target.actions_);
    }
    for (const Ref<Action>& action : removed) {
        action->running_ = false;
        if (action->begun_) action->stop();
    }
}

Action* ActionManager::getByTag(const Node& target, int tag) const {
    for (const Ref<Action>& action : target.actions_) {
        if (action && action->getTag() == tag && !action->isDone()) return action.get();
    }
    return nullptr;
}

int ActionManager::count(const Node& target) const {
    return static_cast<int>(std::count_if(target.actions_.begin(), target.actions_.end(),
                                          [](const Ref<Action>& action) { return action && !action->isDone(); }));
}

// Unlike removeAll, drops the node without calling stop on its actions.
void ActionManager::forget(Node& target) {
    for (const Ref<Action>& action : target.actions_) {
        if (action) action->running_ = false;
    }
    if (!target.listedForActions_) return;
    target.listedForActions_ = false;
    if (stepping_) {
        std::replace(targets_.begin(), targets_.end(), &target, static_cast<Node*>(nullptr));
        targetsDirty_ = true;
    } else {
        std::erase(targets_, &target);
    }
}

void ActionManager::step(float seconds) {
    stepping_ = true;
    // Nodes and actions added during the step start in the next frame.
    const std::size_t count = targets_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Node* node = targets_[i];
        if (!node || !node->isRunning()) continue;
        const Ref<Node> keep = node->self();
        const std::size_t actions = node->actions_.size();
        for (std::size_t j = 0; j < actions && node->isRunning(); ++j) {
            const Ref<Action> action = node->actions_[j];  // alive through its own step
            if (!action) continue;
            float step = seconds;
            if (!action->begun_) {
                action->begun_ = true;
                action->start(node);
                step = 0;  // it starts now: whatever came before is not its time
            }
            // Starting may have removed this very action, which leaves another value in the slot.
            if (node->actions_[j] != action) continue;
            // A step of 0 still counts: an interval of duration 0 passes 0 + 1e-6 >= 0 and ends in
            // the frame it starts.
            action->advance(step);
            // If advancing removed the action, remove has already stopped it; going on would stop
            // it twice.
            if (node->actions_[j] != action || !action->isDone()) continue;
            node->actions_[j] = nullptr;
            node->actionsDirty_ = true;
            action->running_ = false;
            action->stop();
        }
    }
    stepping_ = false;
    // Covers waiting nodes too, and drops those whose last action was removed between steps, since
    // removal leaves them listed.
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        Node* node = targets_[i];
        if (node && node->actionsDirty_) compact(*node);
        if (node && node->actions_.empty()) {
            node->listedForActions_ = false;
            targets_[i] = nullptr;
            targetsDirty_ = true;
        }
    }
    if (targetsDirty_) {
        std::erase(targets_, nullptr);
        targetsDirty_ = false;
    }
}

void ActionManager::compact(Node& target) {
    std::erase(target.actions_, nullptr);
    target.actionsDirty_ = false;
}

}  // namespace engine
