#include "engine/scene/EventDispatcher.h"

#include "engine/core/Director.h"

namespace engine {
namespace {

/// Calls one of a listener's callbacks, unless an earlier callback took the listener off the stage.
/// The callback is a copy and the node is held, so both survive whatever the callback removes.
template <class Result, class Parameter, class Argument>
Result notify(const EventListener* listener, std::function<Result(Parameter, Event*)> callback,
              const Argument& argument)
{
    const RefPtr<Node> node = listener->getNode();
    if (!callback || !node || !node->isRunning())
        return Result();
    Event event(node);
    return callback(argument, &event);
}

} // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    RefPtr<EventListener> held = listener;
    removeEventListener(listener);
    listener->_node = node;
    _listeners[node].push_back(std::move(held));
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener->_node)
        return;
    const RefPtr<EventListener> held = listener;
    std::erase(_claimants, listener);
    std::erase(_listeners[std::exchange(listener->_node, nullptr)], listener);
}

void EventDispatcher::removeEventListenersOf(Node* node)
{
    const auto entry = _listeners.extract(node);
    if (entry.empty())
        return;
    for (EventListener* listener : entry.mapped()) {
        listener->_node = nullptr;
        std::erase(_claimants, listener);
    }
}

void EventDispatcher::dispatch(const Input& input, Node* scene)
{
    if (!scene)
        return;

    if (input.kind == Input::Kind::KeyPressed || input.kind == Input::Kind::KeyReleased) {
        std::vector<RefPtr<EventListenerKeyboard>> listeners;
        collectFrontToBack(scene, listeners);
        const bool pressed = input.kind == Input::Kind::KeyPressed;
        for (EventListenerKeyboard* listener : listeners)
            notify(listener, pressed ? listener->onKeyPressed : listener->onKeyReleased, input.key);
        return;
    }

    Touch touch(input.location, Director::getInstance()->convertToGL(input.location));
    if (input.kind == Input::Kind::TouchBegan) {
        beginTouch(touch, scene);
    } else if (input.kind == Input::Kind::TouchMoved) {
        for (TouchListener* listener : std::vector(_claimants))
            notify(listener, listener->onTouchMoved, &touch);
    } else {
        for (TouchListener* listener : std::exchange(_claimants, {}))
            notify(listener, listener->onTouchEnded, &touch);
    }
}

void EventDispatcher::beginTouch(Touch touch, Node* scene)
{
    for (TouchListener* listener : std::exchange(_claimants, {}))
        notify(listener, listener->onTouchCancelled, &touch);

    std::vector<RefPtr<TouchListener>> listeners;
    collectFrontToBack(scene, listeners);
    for (TouchListener* listener : listeners) {
        if (!notify(listener, listener->onTouchBegan, &touch))
            continue;
        if (listener->getNode())
            _claimants.push_back(listener);
        if (listener->swallowsTouches())
            return;
    }
}

template <class Listener>
void EventDispatcher::collectFrontToBack(Node* node, std::vector<RefPtr<Listener>>& found) const
{
    const auto& children = node->getChildren();
    auto child = children.rbegin();
    for (; child != children.rend() && (*child)->getZOrder() >= 0; ++child)
        collectFrontToBack(*child, found);

    if (const auto own = _listeners.find(node); own != _listeners.end()) {
        for (EventListener* listener : own->second) {
            if (auto* wanted = dynamic_cast<Listener*>(listener))
                found.push_back(wanted);
        }
    }

    for (; child != children.rend(); ++child)
        collectFrontToBack(*child, found);
}

} // namespace engine
