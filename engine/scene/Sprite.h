#pragma once

#include "engine/graphics/SpriteFrameCache.h"
#include "engine/scene/Node.h"

namespace engine {

/// An image, anchored at its centre and stretched to its content size.
class Sprite : public Node {
public:
    /// Both log the reason and return null when there is no such image or frame.
    static Sprite* create(const std::string& imageFile);
    static Sprite* createWithFrame(const std::string& frameName);

private:
    explicit Sprite(SpriteFrame frame);

    void draw(Renderer& renderer, const Transform& transform, Color color) override;

    SpriteFrame _frame;
};

} // namespace engine
