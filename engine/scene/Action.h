#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <functional>
#include <optional>
#include <vector>

namespace engine {

class Node;

/// Describes a change of a node over time. It keeps no state, so any number of nodes can share one.
class Action : public Ref {
public:
    /// Advances one run by some seconds. Once the run is over it returns the seconds it did not need.
    using Run = std::function<std::optional<float>(float seconds)>;

    /// Starts from the node's present state. The action and the node must outlive the run.
    virtual Run start(Node* node) const = 0;

    /// How many levels of actions this one is made of, itself included.
    int getDepth() const { return _depth; }

protected:
    explicit Action(int depth = 1) : _depth(depth) {}

private:
    int _depth;
};

/// An action that goes evenly towards a goal within a duration.
template <class Derived, class Goal>
class Tween : public Action {
public:
    static Derived* create(float duration, Goal goal) { return autoreleased(new Derived(duration, goal)); }

    Tween(float duration, Goal goal) : _duration(duration), _goal(goal) {}

protected:
    float _duration;
    Goal _goal;
};

class ScaleTo : public Tween<ScaleTo, float> {
public:
    using Tween::Tween;
    Run start(Node* node) const override;
};

/// Ends at the scale at its start times the factor.
class ScaleBy : public Tween<ScaleBy, float> {
public:
    using Tween::Tween;
    Run start(Node* node) const override;
};

class MoveTo : public Tween<MoveTo, Vec2> {
public:
    using Tween::Tween;
    Run start(Node* node) const override;
};

class MoveBy : public Tween<MoveBy, Vec2> {
public:
    using Tween::Tween;
    Run start(Node* node) const override;
};

class Sequence : public Action {
public:
    static Sequence* create(const std::vector<Action*>& steps);
    static Sequence* createWithTwoActions(Action* first, Action* second) { return create({first, second}); }
    Run start(Node* node) const override;

private:
    Sequence(const std::vector<Action*>& steps, int depth) : Action(depth), _steps(steps.begin(), steps.end())
    {
    }

    std::vector<RefPtr<Action>> _steps;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* action) { return autoreleased(new RepeatForever(action)); }
    Run start(Node* node) const override;

private:
    explicit RepeatForever(Action* action) : Action(action->getDepth() + 1), _action(action) {}

    RefPtr<Action> _action;
};

} // namespace engine
