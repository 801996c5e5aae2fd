#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {

Sprite* Sprite::create(const std::string& imageFile)
{
    Texture* texture = Director::getInstance()->getTextureCache()->addImage(imageFile);
    return texture ? autoreleased(new Sprite({texture, {{}, texture->getSize()}})) : nullptr;
}

Sprite* Sprite::createWithFrame(const std::string& frameName)
{
    if (const SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(frameName))
        return autoreleased(new Sprite(*frame));
    log("There is no sprite frame named %s", frameName.c_str());
    return nullptr;
}

Sprite::Sprite(SpriteFrame frame) : _frame(std::move(frame))
{
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(_frame.rect.size);
}

void Sprite::draw(Renderer& renderer, const Transform& transform, Color color)
{
    renderer.addQuad(_frame.texture, _frame.rect, transform.apply(Rect{{}, getContentSize()}), color);
}

} // namespace engine
