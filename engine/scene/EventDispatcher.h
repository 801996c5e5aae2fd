#pragma once

#include "engine/core/Input.h"
#include "engine/scene/EventListener.h"

#include <unordered_map>
#include <vector>

namespace engine {

/// Hands input to the listeners of the running scene's nodes, frontmost node first.
/// A callback may add and remove any node or listener, its own included.
class EventDispatcher : public Ref {
public:
    /// Holds the listener until it is removed or the node is destroyed. One that is registered moves.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersOf(Node* node);

    void dispatch(const Input& input, Node* scene);

private:
    using TouchListener = EventListenerTouchOneByOne;

    template <class Listener>
    void collectFrontToBack(Node* node, std::vector<RefPtr<Listener>>& found) const;
    void beginTouch(Touch touch, Node* scene);

    std::unordered_map<Node*, std::vector<RefPtr<EventListener>>> _listeners;
    std::vector<RefPtr<TouchListener>> _claimants;
};

} // namespace engine
