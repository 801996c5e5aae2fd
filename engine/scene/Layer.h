#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A group of nodes as large as the design area was when the layer was made.
class Layer : public Node {
public:
    static Layer* create() { return autoreleased(new Layer); }

protected:
    Layer();
};

} // namespace engine
