#pragma once

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"

#include <functional>

namespace engine {

class Touch;

/// A button that shows a label. It is anchored at its centre and works as a child of a `Menu`.
class MenuItemLabel : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    /// The label becomes the item's child, anchored at its bottom left corner.
    static MenuItemLabel* create(Label* label, Callback callback);

    Size getContentSize() const override { return _label->getContentSize(); }
    void activate();

private:
    MenuItemLabel(Label* label, Callback callback);

    RefPtr<Label> _label;
    Callback _callback;
};

/// Activates the item on which a touch both begins and ends, and keeps that touch from what lies behind.
class Menu : public Layer {
public:
    static Menu* create(MenuItemLabel* item = nullptr);

private:
    Menu();

    MenuItemLabel* findItemAt(const Touch& touch) const;

    RefPtr<MenuItemLabel> _pressedItem;
};

} // namespace engine
