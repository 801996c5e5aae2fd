#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <functional>
#include <string>

namespace engine {

class Node;

class Touch {
public:
    Touch(Vec2 locationInView, Vec2 location) : _locationInView(locationInView), _location(location) {}

    /// In window pixels, from the top left corner.
    Vec2 getLocationInView() const { return _locationInView; }
    /// In design units.
    Vec2 getLocation() const { return _location; }

private:
    Vec2 _locationInView;
    Vec2 _location;
};

class Event {
public:
    explicit Event(Node* currentTarget) : _currentTarget(currentTarget) {}

    /// The node for which the listener was registered.
    Node* getCurrentTarget() const { return _currentTarget; }

private:
    Node* _currentTarget;
};

class EventListener : public Ref {
public:
    /// Null while the listener is not registered.
    Node* getNode() const { return _node; }

private:
    friend class EventDispatcher;

    Node* _node = nullptr;
};

/// Hears of every touch that begins. By returning true it claims the touch, and hears the rest of it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create() { return autoreleased(new EventListenerTouchOneByOne); }

    /// Whether a claimed touch is kept from the listeners further back. Off at first.
    void setSwallowTouches(bool swallow) { _swallowsTouches = swallow; }
    bool swallowsTouches() const { return _swallowsTouches; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    /// A new touch began although the end of the claimed one never reached the window.
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    bool _swallowsTouches = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create() { return autoreleased(new EventListenerKeyboard); }

    std::function<void(const std::string& key, Event*)> onKeyPressed;
    std::function<void(const std::string& key, Event*)> onKeyReleased;
};

} // namespace engine
