#include "runtime/ModuleReload.h"

#include "app/LaunchConfig.h"
#include "engine/base/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/graphics/BMFontConfiguration.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/lua/LuaEngine.h"

using namespace engine;

bool reloadModule(const std::string& moduleName)
{
    const std::string name = moduleName.empty() ? LaunchConfig::getInstance()->getEntryScript() : moduleName;
    Director* director = Director::getInstance();

    BMFontConfiguration::purgeCache();
    if (director->getOpenGLView()) {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        director->getTextureCache()->removeAllTextures();
    }
    FileUtils::getInstance()->purgeCachedEntries();

    // That also ends the update which drives the actions, so it is put back.
    Scheduler* scheduler = director->getScheduler();
    scheduler->unscheduleAll(Scheduler::lowestPriority);
    scheduler->scheduleUpdate(director->getActionManager(), Scheduler::lowestPriority, false);

    // The engine would read a name only up to a zero byte, and reload another module.
    return name.find('\0') == name.npos && LuaEngine::getInstance()->reload(name.c_str()) == 0;
}
