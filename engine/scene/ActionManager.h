#pragma once

#include "engine/base/Scheduler.h"
#include "engine/scene/Action.h"

#include <list>
#include <unordered_map>

namespace engine {

/// Advances the actions of the nodes in the running scene; those of other nodes wait.
/// It does not hold the nodes: a node takes its actions with it when it is destroyed.
class ActionManager : public Updatable {
public:
    void addAction(Action* action, Node* node) { _running[node].push_back({action, nullptr}); }
    void removeActionsOf(Node* node) { _running.erase(node); }

    void update(float seconds) override;

private:
    struct RunningAction {
        RefPtr<Action> action;
        Action::Run run; ///< Empty until its first frame.
    };

    std::unordered_map<Node*, std::list<RunningAction>> _running;
};

} // namespace engine
