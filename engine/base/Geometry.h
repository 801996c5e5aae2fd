#pragma once

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    bool operator==(const Vec2&) const = default;
};

struct Size {
    float width = 0;
    float height = 0;

    bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;

    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    /// The edges count as inside.
    bool containsPoint(Vec2 point) const
    {
        return point.x >= origin.x && point.x <= maxX() && point.y >= origin.y && point.y <= maxY();
    }
    bool operator==(const Rect&) const = default;
};

/// Scales, then shifts: all that a node does to its contents.
struct Transform {
    float scale = 1;
    Vec2 offset;

    Vec2 apply(Vec2 point) const { return point * scale + offset; }
    Rect apply(const Rect& rect) const
    {
        return {apply(rect.origin), {rect.size.width * scale, rect.size.height * scale}};
    }
    Vec2 undo(Vec2 point) const { return {(point.x - offset.x) / scale, (point.y - offset.y) / scale}; }
    /// The transform that applies `inner` first and this one to the result.
    Transform operator*(const Transform& inner) const { return {scale * inner.scale, apply(inner.offset)}; }
};

} // namespace engine
