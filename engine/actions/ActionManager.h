#pragma once

// Steps the actions of every node in the running scene, once a frame.

#include <cstdint>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

/// The actions themselves live in their node; the manager keeps the list of nodes that have any. A node outside the
/// running scene keeps its actions and they wait: nothing is caught up when it is shown again.
///
/// Actions may be added, stopped or replaced from inside a running action (a call-back), and the node may be removed
/// or destroyed there: each step holds the node and the action until it returns. A frame in which no action starts
/// allocates nothing.
class ActionManager {
public:
    void add(Node& target, Ref<Action> action);
    void remove(Node& target, Action* action);
    void removeByTag(Node& target, int tag);
    void removeAll(Node& target);
    Action* getByTag(const Node& target, int tag) const;
    /// The actions that the node has and that have not ended, waiting ones included.
    int count(const Node& target) const;
    /// How many actions have been run since the manager was made: a frame that leaves it as it was started none.
    std::uint64_t startedCount() const { return started_; }

    /// Steps the actions of the running nodes by `seconds`. An action's first step, when it starts, counts no time.
    void step(float seconds);
    /// Forgets a node that is going away.
    void forget(Node& target);

private:
    void compact(Node& target);

    std::vector<Node*> targets_;
    std::uint64_t started_ = 0;
    bool stepping_ = false;
    bool targetsDirty_ = false;
};

}  // namespace engine
