#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/graphics/Color.h"

#include <vector>

namespace engine {

class Action;
class EventDispatcher;
class Renderer;

/// An element of the scene graph. A node holds its children; children with a negative z order are
/// drawn behind it, the others in front, and equal z orders in the order of adding.
class Node : public Ref {
public:
    /// Drawing and destruction recurse, so a tree's depth is bounded.
    static constexpr int maxTreeDepth = 256;

    static Node* create();

    Vec2 getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPosition(Vec2 position) { _position = position; }

    /// The point that sits at the position and stays put under scaling, in fractions of the content size.
    Vec2 getAnchorPoint() const { return _anchorPoint; }
    void setAnchorPoint(Vec2 anchorPoint) { _anchorPoint = anchorPoint; }

    float getScale() const { return _scale; }
    void setScale(float scale) { _scale = scale; }

    virtual Size getContentSize() const { return _contentSize; }
    void setContentSize(Size size) { _contentSize = size; }

    bool isVisible() const { return _visible; }
    void setVisible(bool visible) { _visible = visible; }

    /// Tints the node itself; its opacity fades the children too.
    void setColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) { _color = {r, g, b, _color.a}; }
    std::uint8_t getOpacity() const { return _color.a; }
    void setOpacity(std::uint8_t opacity) { _color.a = opacity; }

    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    int getZOrder() const { return _zOrder; }

    Node* getParent() const { return _parent; }
    /// In drawing order.
    const std::vector<RefPtr<Node>>& getChildren() const { return _children; }
    Node* getChildByTag(int tag) const;

    /// Why `child` cannot be added, or null when it can. `addChild` logs this and changes nothing.
    const char* checkChild(const Node* child) const;
    void addChild(Node* child) { addChild(child, child ? child->_zOrder : 0); }
    void addChild(Node* child, int zOrder);
    /// Destroys the node if the parent held the last reference.
    void removeFromParent();

    /// Whether the node is part of the running scene. Only then do its actions and listeners work.
    bool isRunning() const;

    Vec2 convertToNodeSpace(Vec2 worldPoint) const { return getWorldTransform().undo(worldPoint); }
    Vec2 convertToWorldSpace(Vec2 nodePoint) const { return getWorldTransform().apply(nodePoint); }
    /// Whether the point lies on the node's content, edges included.
    bool containsWorldPoint(Vec2 worldPoint) const;

    void runAction(Action* action);
    void stopAllActions();
    EventDispatcher* getEventDispatcher() const;

    /// Draws the node and all below it.
    void visit(Renderer& renderer, const Transform& parentTransform, float parentOpacity);

protected:
    Node() = default;
    ~Node() override;

    virtual void draw(Renderer&, const Transform&, Color) {}

private:
    Transform getLocalTransform() const;
    Transform getWorldTransform() const;
    int getTreeHeight() const;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scale = 1;
    Color _color;
    bool _visible = true;
    int _tag = 0;
    int _zOrder = 0;
    Node* _parent = nullptr;
    std::vector<RefPtr<Node>> _children;
};

} // namespace engine
