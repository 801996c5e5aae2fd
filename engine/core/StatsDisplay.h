#pragma once

#include "engine/graphics/Renderer.h"
#include "engine/scene/Label.h"

#include <chrono>

namespace engine {

/// The line of frame statistics in the window's bottom left corner.
class StatsDisplay {
public:
    StatsDisplay();

    /// Call once a frame, after the scene. Draws in window pixels, whatever the design resolution.
    void draw(Renderer& renderer, Size windowSize);

private:
    RefPtr<Label> _label;
    RefPtr<Texture> _backing;
    std::chrono::steady_clock::time_point _periodStart = std::chrono::steady_clock::now();
    int _frames = 0;
};

} // namespace engine
