#pragma once

#include <cstdint>

namespace engine {

/// Laid out as OpenGL's RGBA bytes.
struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    /// The renderer blends colours that carry their alpha already: filtering them leaves no dark rims.
    Color premultiplied() const
    {
        const auto times = [this](std::uint8_t channel) {
            return static_cast<std::uint8_t>((channel * a + 127) / 255);
        };
        return {times(r), times(g), times(b), a};
    }
};

} // namespace engine
