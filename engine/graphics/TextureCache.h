#pragma once

#include "engine/graphics/Texture.h"

#include <unordered_map>

namespace engine {

/// Reads each image file once. Nodes hold their own references, so they outlast a purge.
class TextureCache : public Ref {
public:
    /// Null, with a log line, when the image cannot be loaded.
    Texture* addImage(const std::string& fileName);
    void removeAllTextures() { _textures.clear(); }

private:
    std::unordered_map<std::string, RefPtr<Texture>> _textures;
};

} // namespace engine
