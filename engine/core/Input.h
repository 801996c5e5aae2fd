#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace engine {

/// One thing that the user did in the window.
struct Input {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, KeyPressed, KeyReleased };

    Kind kind;
    Vec2 location;   ///< Of a touch: window pixels from the top left corner.
    std::string key; ///< Of a key: "a", "7", "left", "space", "f1" and the like.
};

} // namespace engine
