#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// The root of a tree of nodes; the director runs one at a time.
class Scene : public Node {
public:
    static Scene* create() { return autoreleased(new Scene); }

protected:
    Scene() = default;
};

} // namespace engine
