#pragma once

#include "engine/base/Geometry.h"

/// The part of the design area that the window shows, and nine points of it. Every call reads the
/// director's view afresh, so there must be one. Main thread only.
class VisibleArea {
public:
    VisibleArea() = delete;

    static void refresh();
    static engine::Rect bounds();

    static engine::Vec2 bottomLeft() { return pointAt(0, 0); }
    static engine::Vec2 bottomMiddle() { return pointAt(0.5f, 0); }
    static engine::Vec2 bottomRight() { return pointAt(1, 0); }
    static engine::Vec2 middleLeft() { return pointAt(0, 0.5f); }
    static engine::Vec2 middle() { return pointAt(0.5f, 0.5f); }
    static engine::Vec2 middleRight() { return pointAt(1, 0.5f); }
    static engine::Vec2 topLeft() { return pointAt(0, 1); }
    static engine::Vec2 topMiddle() { return pointAt(0.5f, 1); }
    static engine::Vec2 topRight() { return pointAt(1, 1); }

private:
    static engine::Vec2 pointAt(float across, float upwards);

    static engine::Rect visibleAreaRect;
};
