#pragma once

#include "engine/graphics/Texture.h"

#include <unordered_map>

namespace engine {

/// A part of an image, in pixels from its top left corner.
struct SpriteFrame {
    RefPtr<Texture> texture;
    Rect rect;
};

/// Named parts of images, from which sprites are made.
class SpriteFrameCache : public Ref {
public:
    static SpriteFrameCache* getInstance();

    /// False, with a log line, when the image cannot be loaded.
    bool addSpriteFrame(const std::string& name, const std::string& imageFile, Rect rect);
    /// Null for an unknown name.
    const SpriteFrame* findSpriteFrame(const std::string& name) const;
    void removeSpriteFrames() { _frames.clear(); }

private:
    std::unordered_map<std::string, SpriteFrame> _frames;
};

} // namespace engine
