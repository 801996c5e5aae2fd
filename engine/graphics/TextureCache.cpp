/*
 * Looks a file name up before loading it; a failed load is not stored, so the next request tries
 * again.
 */
#include "engine/graphics/TextureCache.h"

namespace engine {

Texture* TextureCache::addImage(const std::string& fileName)
{
    if (const auto known = _textures.find(fileName); known != _textures.end())
        return known->second;
    const RefPtr<Texture> texture = Texture::load(fileName);
    if (texture)
        _textures.emplace(fileName, texture);
    return texture;
}

} // namespace engine
