#include "runtime/VisibleArea.h"

#include "engine/core/Director.h"

engine::Rect VisibleArea::visibleAreaRect;

void VisibleArea::refresh()
{
    visibleAreaRect = engine::Director::getInstance()->getOpenGLView()->getVisibleRect();
}

engine::Rect VisibleArea::bounds()
{
    refresh();
    return visibleAreaRect;
}

engine::Vec2 VisibleArea::pointAt(float across, float upwards)
{
    const engine::Rect area = bounds();
    return area.origin + engine::Vec2{area.size.width * across, area.size.height * upwards};
}
