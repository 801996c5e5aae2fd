#include "engine/scene/Layer.h"

#include "engine/core/Director.h"

namespace engine {

Layer::Layer()
{
    if (const GLView* view = Director::getInstance()->getOpenGLView())
        setContentSize(view->getDesignResolutionSize());
}

} // namespace engine
