#include "engine/scene/Menu.h"

#include "engine/scene/EventDispatcher.h"

#include <ranges>

namespace engine {

MenuItemLabel* MenuItemLabel::create(Label* label, Callback callback)
{
    return autoreleased(new MenuItemLabel(label, std::move(callback)));
}

MenuItemLabel::MenuItemLabel(Label* label, Callback callback) : _label(label), _callback(std::move(callback))
{
    setAnchorPoint({0.5f, 0.5f});
    label->setAnchorPoint({0, 0});
    addChild(label);
}

void MenuItemLabel::activate()
{
    if (_callback)
        _callback(this);
}

Menu* Menu::create(MenuItemLabel* item)
{
    Menu* menu = autoreleased(new Menu);
    if (item)
        menu->addChild(item);
    return menu;
}

Menu::Menu()
{
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        _pressedItem = findItemAt(*touch);
        return _pressedItem != nullptr;
    };
    listener->onTouchEnded = [this](Touch* touch, Event*) {
        const RefPtr<MenuItemLabel> item = std::exchange(_pressedItem, nullptr);
        if (item && item == findItemAt(*touch))
            item->activate();
    };
    listener->onTouchCancelled = [this](Touch*, Event*) { _pressedItem = nullptr; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

MenuItemLabel* Menu::findItemAt(const Touch& touch) const
{
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return nullptr;
    }
    for (Node* child : getChildren() | std::views::reverse) {
        auto* item = dynamic_cast<MenuItemLabel*>(child);
        if (item && item->isVisible() && item->containsWorldPoint(touch.getLocation()))
            return item;
    }
    return nullptr;
}

} // namespace engine
