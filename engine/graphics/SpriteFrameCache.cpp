/*
 * Maps names to rectangles of images that the director's texture cache loads, each frame holding
 * its own reference to the texture.
 */
#include "engine/graphics/SpriteFrameCache.h"

#include "engine/core/Director.h"

namespace engine {

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    static auto* instance = new SpriteFrameCache;
    return instance;
}

bool SpriteFrameCache::addSpriteFrame(const std::string& name, const std::string& imageFile, Rect rect)
{
    Texture* texture = Director::getInstance()->getTextureCache()->addImage(imageFile);
    if (!texture)
        return false;
    // A name used again replaces the old frame in place, so pointers from `findSpriteFrame` then
    // show the new one.
    _frames[name] = {texture, rect};
    return true;
}

const SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const
{
    const auto found = _frames.find(name);
    return found == _frames.end() ? nullptr : &found->second;
}

} // namespace engine
