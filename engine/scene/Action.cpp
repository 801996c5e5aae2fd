#include "engine/scene/Action.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {
namespace {

template <class Value>
Action::Run interpolate(Node* node, void (Node::*set)(Value), Value from, Value to, float duration)
{
    duration = std::max(duration, 0.0f);
    return [=, elapsed = 0.0f](float seconds) mutable -> std::optional<float> {
        elapsed += seconds;
        if (elapsed >= duration) {
            (node->*set)(to);
            return elapsed - duration;
        }
        (node->*set)(from + (to - from) * (elapsed / duration));
        return std::nullopt;
    };
}

} // namespace

Action::Run ScaleTo::start(Node* node) const
{
    return interpolate(node, &Node::setScale, node->getScale(), _goal, _duration);
}

Action::Run ScaleBy::start(Node* node) const
{
    return interpolate(node, &Node::setScale, node->getScale(), node->getScale() * _goal, _duration);
}

Action::Run MoveTo::start(Node* node) const
{
    return interpolate(node, &Node::setPosition, node->getPosition(), _goal, _duration);
}

Action::Run MoveBy::start(Node* node) const
{
    return interpolate(node, &Node::setPosition, node->getPosition(), node->getPosition() + _goal, _duration);
}

Sequence* Sequence::create(const std::vector<Action*>& steps)
{
    int deepest = 0;
    for (const Action* step : steps)
        deepest = std::max(deepest, step->getDepth());
    return autoreleased(new Sequence(steps, deepest + 1));
}

Action::Run Sequence::start(Node* node) const
{
    return [this, node, index = size_t{0}, step = Run()](float seconds) mutable -> std::optional<float> {
        for (; index < _steps.size(); ++index, step = nullptr) {
            if (!step)
                step = _steps[index]->start(node);
            const std::optional<float> spare = step(seconds);
            if (!spare)
                return std::nullopt;
            seconds = *spare;
        }
        return seconds;
    };
}

Action::Run RepeatForever::start(Node* node) const
{
    return [this, node, round = Run()](float seconds) mutable -> std::optional<float> {
        // Rounds that take next to no time would otherwise never use the frame's time up.
        constexpr float shortestRound = 1e-4f;
        for (;;) {
            const bool isNew = !round;
            if (isNew)
                round = _action->start(node);
            const std::optional<float> spare = round(seconds);
            if (spare)
                round = nullptr;
            if (!spare || (isNew && seconds - *spare < shortestRound))
                return std::nullopt;
            seconds = *spare;
        }
    };
}

} // namespace engine
