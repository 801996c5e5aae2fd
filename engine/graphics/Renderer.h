#pragma once

#include "engine/graphics/Texture.h"

#include <vector>

namespace engine {

/// Draws textured rectangles in the order given; neighbours that share a texture take one draw call.
class Renderer {
public:
    /// Clears the window and the counters.
    void beginFrame();
    /// From now on the rectangle `world` fills `viewport`, which is in window pixels.
    void setView(const Rect& viewport, const Rect& world);

    /// `source` is in the texture's pixels from its top left corner, `target` in world units.
    void addQuad(Texture* texture, const Rect& source, const Rect& target, Color color);
    void flush();

    int getDrawCallCount() const { return _drawCalls; }
    int getQuadCount() const { return _quads; }

private:
    struct Vertex {
        Vec2 position;
        Vec2 texel;
        Color color;
    };

    RefPtr<Texture> _texture;
    std::vector<Vertex> _vertices;
    int _drawCalls = 0;
    int _quads = 0;
};

} // namespace engine
