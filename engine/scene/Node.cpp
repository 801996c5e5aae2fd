#include "engine/scene/Node.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

#include <algorithm>

namespace engine {

Node* Node::create()
{
    return autoreleased(new Node);
}

Node::~Node()
{
    stopAllActions();
    getEventDispatcher()->removeEventListenersOf(this);
    for (Node* child : _children)
        child->_parent = nullptr;
}

Node* Node::getChildByTag(int tag) const
{
    const auto found = std::ranges::find(_children, tag, &Node::_tag);
    return found == _children.end() ? nullptr : found->get();
}

const char* Node::checkChild(const Node* child) const
{
    if (!child)
        return "there is no child";
    int depth = 0;
    for (const Node* ancestor = this; ancestor; ancestor = ancestor->_parent, ++depth) {
        if (ancestor == child)
            return "a node cannot be added to itself or to its own descendant";
    }
    if (child->_parent)
        return "the child has a parent already";
    if (dynamic_cast<const Scene*>(child))
        return "a scene cannot be a child";
    if (depth + child->getTreeHeight() > maxTreeDepth)
        return "the nodes are nested too deeply";
    return nullptr;
}

void Node::addChild(Node* child, int zOrder)
{
    if (const char* problem = checkChild(child)) {
        log("Cannot add a child: %s", problem);
        return;
    }
    child->_parent = this;
    child->_zOrder = zOrder;
    _children.insert(std::ranges::upper_bound(_children, zOrder, {}, &Node::_zOrder), child);
}

void Node::removeFromParent()
{
    if (!_parent)
        return;
    const RefPtr<Node> self = this; // Not destroyed in the middle of the parent's erase.
    std::erase(std::exchange(_parent, nullptr)->_children, this);
}

bool Node::isRunning() const
{
    return _parent ? _parent->isRunning() : this == Director::getInstance()->getRunningScene();
}

bool Node::containsWorldPoint(Vec2 worldPoint) const
{
    return Rect{{}, getContentSize()}.containsPoint(convertToNodeSpace(worldPoint));
}

void Node::runAction(Action* action)
{
    Director::getInstance()->getActionManager()->addAction(action, this);
}

void Node::stopAllActions()
{
    Director::getInstance()->getActionManager()->removeActionsOf(this);
}

EventDispatcher* Node::getEventDispatcher() const
{
    return Director::getInstance()->getEventDispatcher();
}

void Node::visit(Renderer& renderer, const Transform& parentTransform, float parentOpacity)
{
    if (!_visible)
        return;
    const Transform transform = parentTransform * getLocalTransform();
    const float opacity = parentOpacity * _color.a / 255;

    auto child = _children.begin();
    for (; child != _children.end() && (*child)->_zOrder < 0; ++child)
        (*child)->visit(renderer, transform, opacity);
    draw(renderer, transform,
         {_color.r, _color.g, _color.b, static_cast<std::uint8_t>(opacity * 255 + 0.5f)});
    for (; child != _children.end(); ++child)
        (*child)->visit(renderer, transform, opacity);
}

Transform Node::getLocalTransform() const
{
    const Size size = getContentSize();
    return {_scale, _position - Vec2{_anchorPoint.x * size.width, _anchorPoint.y * size.height} * _scale};
}

Transform Node::getWorldTransform() const
{
    return _parent ? _parent->getWorldTransform() * getLocalTransform() : getLocalTransform();
}

int Node::getTreeHeight() const
{
    int below = 0;
    for (const Node* child : _children)
        below = std::max(below, child->getTreeHeight());
    return below + 1;
}

} // namespace engine
