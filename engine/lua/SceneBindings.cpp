/*
 * Publishes the scene classes to Lua and ties the lifetime of their user data to the scene tree. A
 * callback has two halves: the script's function, stored under a slot name on the object, and a
 * native function that looks that slot up through `callBack` when the engine fires it. Wherever an
 * object is attached to another, `setOwner` records the same link for Lua, and detaching clears it
 * with null. Base classes are bound before the classes that name them.
 */
#include "engine/lua/EngineBindings.h"

#include "engine/core/Director.h"
#include "engine/lua/Binding.h"
#include "engine/lua/LuaEngine.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

/// Running and destroying an action recurse through its parts.
constexpr int maxActionDepth = 100;

/// The collector sees only a label's user data, not its texture, and would let thousands of dead ones pile
/// up.
constexpr int labelWeightKilobytes = 16;

/// Calls the function that a script stored with `setCallback`, and tells whether its result was true.
template <class... Values>
bool callBack(Ref* object, const char* slot, const Values&... values)
{
    // Stays false if the engine is halted, the slot holds no function or the function raises an
    // error. A touch handler that fails therefore does not report true.
    bool result = false;
    LuaEngine::getInstance()->runProtected([&](lua_State* L) {
        if (!pushCallback(L, object, slot))
            return;
        const int function = lua_gettop(L);
        (push(L, values), ...);
        // The values lie above the function, so the difference is their number: with the function
        // at 1 and one value at 2, it is 1.
        lua_call(L, lua_gettop(L) - function, 1);
        // Follows Lua's notion of truth: anything but nil and false counts, even 0.
        result = lua_toboolean(L, -1);
    });
    return result;
}

void adopt(lua_State* L, Node* parent, Node* child, std::optional<int> zOrder = {})
{
    // Checked before anything changes, so a refused child leaves both the tree and the ownership
    // as they were.
    if (const char* problem = parent->checkChild(child))
        throw ScriptError(std::string(problem) + ".");
    // Without an order from the script, the child keeps the one it already has.
    parent->addChild(child, zOrder.value_or(child->getZOrder()));
    setOwner(L, child, parent);
}

/// For a child that Lua may not have seen yet because the engine added it.
Node* tiedToParent(lua_State* L, Node* child)
{
    // A null child, as when no child has the tag, passes through to the caller.
    if (child)
        setOwner(L, child, child->getParent());
    return child;
}

void bindNodes(lua_State* L)
{
    ClassBinding<Node>(L, "cc.Node")
        .function("create", &Node::create)
        .method("getPosition", &Node::getPosition)
        .method("getPositionX", &Node::getPositionX)
        .method("getPositionY", &Node::getPositionY)
        .method("setPosition", &Node::setPosition)
        .method("getAnchorPoint", &Node::getAnchorPoint)
        .method("setAnchorPoint", &Node::setAnchorPoint)
        .method("getScale", &Node::getScale)
        .method("setScale", &Node::setScale)
        .method("getContentSize", &Node::getContentSize)
        .method("setContentSize", &Node::setContentSize)
        .method("isVisible", &Node::isVisible)
        .method("setVisible", &Node::setVisible)
        .method("setColor", &Node::setColor)
        .method("getOpacity", &Node::getOpacity)
        .method("setOpacity", &Node::setOpacity)
        .method("getTag", &Node::getTag)
        .method("setTag", &Node::setTag)
        .method("getZOrder", &Node::getZOrder)
        .method("getParent", &Node::getParent)
        .method("isRunning", &Node::isRunning)
        .method("convertToNodeSpace", &Node::convertToNodeSpace)
        .method("convertToWorldSpace", &Node::convertToWorldSpace)
        .method("containsWorldPoint", &Node::containsWorldPoint)
        .method("runAction", &Node::runAction)
        .method("stopAllActions", &Node::stopAllActions)
        .method("getEventDispatcher", &Node::getEventDispatcher)
        .method("addChild", &adopt)
        .method("removeFromParent",
                [](Node* node, lua_State* L) {
                    // The engine's link goes first, then Lua's. From then on the former parent no
                    // longer holds the node's user data.
                    node->removeFromParent();
                    setOwner(L, node, nullptr);
                })
        .method("getChildByTag",
                [](Node* node, lua_State* L, int tag) { return tiedToParent(L, node->getChildByTag(tag)); })
        .method("getChildren", [](Node* node, lua_State* L) {
            // A copy, whose counted pointers keep the children alive while Lua allocates user data
            // for them.
            std::vector<RefPtr<Node>> children = node->getChildren();
            for (Node* child : children)
                tiedToParent(L, child);
            return children;
        });

    ClassBinding<Scene>(L, "cc.Scene", "cc.Node").function("create", &Scene::create);
    ClassBinding<Layer>(L, "cc.Layer", "cc.Node").function("create", &Layer::create);
    ClassBinding<Sprite>(L, "cc.Sprite", "cc.Node")
        .function("create", &Sprite::create)
        .function("createWithFrame", &Sprite::createWithFrame);
}

template <class T>
T* createLabel(lua_State* L, const std::string& text, const std::string& fontName, float fontSize,
               std::optional<Size> dimensions, std::optional<TextHAlignment> hAlignment,
               std::optional<TextVAlignment> vAlignment)
{
    // Done before the new label exists, so that dead ones can be collected before another texture
    // is made.
    lua_gc(L, LUA_GCSTEP, labelWeightKilobytes);
    return T::create(text, fontName, fontSize, dimensions.value_or(Size()),
                     hAlignment.value_or(TextHAlignment::Left), vAlignment.value_or(TextVAlignment::Top));
}

void bindLabels(lua_State* L)
{
    defineEnumeration(L, "TextHAlignment", {"Left", "Center", "Right"});
    defineEnumeration(L, "TextVAlignment", {"Top", "Center", "Bottom"});
    ClassBinding<Label>(L, "cc.Label", "cc.Node")
        .function("create", &createLabel<Label>)
        .function("createWithBitmapFont", &Label::createWithBitmapFont)
        .method("getString", &Label::getString)
        .method("setString", &Label::setString);
    ClassBinding<LabelTTF>(L, "cc.LabelTTF", "cc.Label").function("create", &createLabel<LabelTTF>);
}

MenuItemLabel* createMenuItem(lua_State* L, Label* label, FunctionArgument callback)
{
    // Asks a fresh, empty node, so that a label which cannot become a child is refused before an
    // item is built around it.
    if (const char* problem = Node::create()->checkChild(label))
        throw ScriptError(std::string(problem) + ".");
    // Captures nothing and works on the sender, so the item holds no reference to itself. The slot
    // name has to be the one that `setCallback` uses below.
    auto* item = MenuItemLabel::create(label, [](Ref* sender) { callBack(sender, "activate", sender); });
    pushObject(L, item); // Until it is returned, only the stack holds its user data.
    // The push above has moved the top of the stack, so this index must count from the bottom.
    setCallback(L, item, "activate", callback.index);
    // The item holds the label in C++ already. This gives the label's user data the same owner, as
    // `adopt` does for other children.
    setOwner(L, label, item);
    lua_pop(L, 1);
    return item;
}

void bindMenus(lua_State* L)
{
    ClassBinding<MenuItemLabel>(L, "cc.MenuItemLabel", "cc.Node").function("create", &createMenuItem);
    ClassBinding<Menu>(L, "cc.Menu", "cc.Layer")
        .function("create", [](lua_State* L, const std::vector<MenuItemLabel*>& items) {
            Menu* menu = Menu::create();
            // Goes through `adopt` and not `addChild` directly, so each item is checked and tied
            // to the menu, and keeps its own order.
            for (MenuItemLabel* item : items)
                adopt(L, menu, item);
            return menu;
        });
}

template <class T>
T* withinDepthLimit(T* action)
{
    // A depth of 100 passes and 101 is refused. The check runs on the finished action, before a
    // script can get hold of it and nest it further.
    if (action->getDepth() > maxActionDepth)
        throw ScriptError("the actions are nested too deeply.");
    return action;
}

void bindActions(lua_State* L)
{
    ClassBinding<Action>(L, "cc.Action");
    ClassBinding<ScaleTo>(L, "cc.ScaleTo", "cc.Action").function("create", &ScaleTo::create);
    ClassBinding<ScaleBy>(L, "cc.ScaleBy", "cc.Action").function("create", &ScaleBy::create);
    ClassBinding<MoveTo>(L, "cc.MoveTo", "cc.Action").function("create", &MoveTo::create);
    ClassBinding<MoveBy>(L, "cc.MoveBy", "cc.Action").function("create", &MoveBy::create);
    // The actions that contain others go through the depth check. The scale and move actions above
    // have no parts and are bound directly.
    ClassBinding<Sequence>(L, "cc.Sequence", "cc.Action")
        .function("create",
                  [](const std::vector<Action*>& steps) { return withinDepthLimit(Sequence::create(steps)); })
        .function("createWithTwoActions", [](Action* first, Action* second) {
            return withinDepthLimit(Sequence::createWithTwoActions(first, second));
        });
    ClassBinding<RepeatForever>(L, "cc.RepeatForever", "cc.Action").function("create", [](Action* action) {
        return withinDepthLimit(RepeatForever::create(action));
    });
}

// Scripts get the position of a touch and not the touch itself.
Vec2 forLua(Touch* touch)
{
    return touch->getLocation();
}

// Passes a key through unchanged, so that `bindCallback` can treat both kinds of listener alike.
// It must be declared before that template, because argument-dependent lookup for a `std::string`
// searches only `std`.
const std::string& forLua(const std::string& key)
{
    return key;
}

/// `listener:onSomething(fn)` sets the field of that name.
template <class Listener, class Result, class Subject>
void bindCallback(ClassBinding<Listener>& binding, const char* name,
                  std::function<Result(Subject, Event*)> Listener::*field)
{
    // `name` is captured as a bare pointer and read at each later event, so it must be a string
    // literal or live as long.
    binding.method(name, [=](Listener* listener, lua_State* L, FunctionArgument callback) {
        setCallback(L, listener, name, callback.index);
        // The listener is captured as a plain pointer because the function is stored in the
        // listener itself, and a counted one would keep it alive forever. Where the field's result
        // type is void, `std::function` drops the bool.
        listener->*field = [=](Subject subject, Event*) { return callBack(listener, name, forLua(subject)); };
    });
}

void bindListeners(lua_State* L)
{
    ClassBinding<EventListener>(L, "cc.EventListener");
    {
        using Listener = EventListenerTouchOneByOne;
        // Named and not a temporary, because `bindCallback` takes the binding by reference to add
        // further methods.
        ClassBinding<Listener> touch(L, "cc.EventListenerTouchOneByOne", "cc.EventListener");
        touch.function("create", &Listener::create).method("setSwallowTouches", &Listener::setSwallowTouches);
        bindCallback(touch, "onTouchBegan", &Listener::onTouchBegan);
        bindCallback(touch, "onTouchMoved", &Listener::onTouchMoved);
        bindCallback(touch, "onTouchEnded", &Listener::onTouchEnded);
        bindCallback(touch, "onTouchCancelled", &Listener::onTouchCancelled);
    }
    {
        ClassBinding<EventListenerKeyboard> keyboard(L, "cc.EventListenerKeyboard", "cc.EventListener");
        keyboard.function("create", &EventListenerKeyboard::create);
        bindCallback(keyboard, "onKeyPressed", &EventListenerKeyboard::onKeyPressed);
        bindCallback(keyboard, "onKeyReleased", &EventListenerKeyboard::onKeyReleased);
    }
    ClassBinding<EventDispatcher>(L, "cc.EventDispatcher")
        .method("addEventListenerWithSceneGraphPriority",
                [](EventDispatcher* dispatcher, lua_State* L, EventListener* listener, Node* node) {
                    dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
                    // The script's functions hang on the listener's user data, so with the node as
                    // its owner a script need not keep the listener in a variable.
                    setOwner(L, listener, node);
                })
        .method("removeEventListener",
                [](EventDispatcher* dispatcher, lua_State* L, EventListener* listener) {
                    dispatcher->removeEventListener(listener);
                    // Ends that tie, after which the listener's user data lives only as long as
                    // something else refers to it.
                    setOwner(L, listener, nullptr);
                });
}

} // namespace

// Nodes come first, since the labels and menu items name "cc.Node" as their base and the menu
// names "cc.Layer".
void bindSceneClasses(lua_State* L)
{
    bindNodes(L);
    bindLabels(L);
    bindMenus(L);
    bindActions(L);
    bindListeners(L);
}

} // namespace engine
