#include "engine/lua/EngineBindings.h"

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/lua/Binding.h"
#include "engine/lua/LuaEngine.h"

namespace engine {
namespace {

/// Keeps a script's function alive for as long as its timer exists.
class TimerFunction {
public:
    TimerFunction(lua_State* L, FunctionArgument function)
    {
        lua_pushvalue(L, function.index);
        _reference = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    TimerFunction(const TimerFunction&) = delete;
    ~TimerFunction()
    {
        if (lua_State* L = LuaEngine::getInstance()->getLuaState())
            luaL_unref(L, LUA_REGISTRYINDEX, _reference);
    }

    void call(float seconds) const
    {
        LuaEngine::getInstance()->runProtected([&](lua_State* L) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, _reference);
            lua_pushnumber(L, seconds);
            lua_call(L, 1, 0);
        });
    }

private:
    int _reference;
};

void bindDirector(lua_State* L)
{
    const auto replaceScene = [](Director* director, lua_State* L, Scene* scene) {
        director->replaceScene(scene);
        anchorScenes(L);
    };
    ClassBinding<Director>(L, "cc.Director")
        .function("getInstance", &Director::getInstance)
        .method("getRunningScene", &Director::getRunningScene)
        .method("replaceScene", replaceScene)
        .method("runWithScene", replaceScene)
        .method("getScheduler", &Director::getScheduler)
        .method("getEventDispatcher", &Director::getEventDispatcher)
        .method("getTextureCache", &Director::getTextureCache)
        .method("getOpenGLView", &Director::getOpenGLView)
        .method("setDisplayStats", &Director::setDisplayStats);

    ClassBinding<Scheduler>(L, "cc.Scheduler")
        .method("schedule",
                [](Scheduler* scheduler, lua_State* L, FunctionArgument function, float interval) {
                    return scheduler->schedule(
                        std::bind_front(&TimerFunction::call, std::make_shared<TimerFunction>(L, function)),
                        interval);
                })
        .method("unschedule", &Scheduler::unschedule);

    defineEnumeration(L, "ResolutionPolicy", {"Stretch", "Crop", "Letterbox"});
    ClassBinding<GLView>(L, "cc.GLView")
        .method("getFrameSize", &GLView::getFrameSize)
        .method("getVisibleRect", &GLView::getVisibleRect)
        .method("getDesignResolutionSize", &GLView::getDesignResolutionSize)
        .method("getResolutionPolicy", &GLView::getResolutionPolicy)
        .method("setDesignResolutionSize", [](GLView* view, Size size, ResolutionPolicy policy) {
            if (size.width <= 0 || size.height <= 0)
                throw ScriptError("the width and the height must be positive.");
            view->setDesignResolutionSize(size.width, size.height, policy);
        });
}

void bindResources(lua_State* L)
{
    ClassBinding<FileUtils>(L, "cc.FileUtils")
        .function("getInstance", &FileUtils::getInstance)
        .method("addSearchPath", &FileUtils::addSearchPath)
        .method("getSearchPaths", &FileUtils::getSearchPaths)
        .method("fullPathForFilename", &FileUtils::fullPathForFilename)
        .method("purgeCachedEntries", &FileUtils::purgeCachedEntries)
        .method("isAbsolutePath", &FileUtils::isAbsolutePath)
        .method("isFileExist", &FileUtils::isFileExist)
        .method("getStringFromFile", &FileUtils::getStringFromFile);

    ClassBinding<TextureCache>(L, "cc.TextureCache")
        .method("removeAllTextures", &TextureCache::removeAllTextures);

    ClassBinding<SpriteFrameCache>(L, "cc.SpriteFrameCache")
        .function("getInstance", &SpriteFrameCache::getInstance)
        .method("addSpriteFrame", &SpriteFrameCache::addSpriteFrame)
        .method("removeSpriteFrames", &SpriteFrameCache::removeSpriteFrames);

    ClassBinding<SimpleAudioEngine>(L, "cc.SimpleAudioEngine")
        .function("getInstance", &SimpleAudioEngine::getInstance)
        .method("playBackgroundMusic",
                [](SimpleAudioEngine* audio, const std::string& file, std::optional<bool> loop) {
                    return audio->playBackgroundMusic(file, loop.value_or(false));
                })
        .method("pauseBackgroundMusic", &SimpleAudioEngine::pauseBackgroundMusic)
        .method("resumeBackgroundMusic", &SimpleAudioEngine::resumeBackgroundMusic)
        .method("stopBackgroundMusic", &SimpleAudioEngine::stopBackgroundMusic)
        .method("isBackgroundMusicPlaying", &SimpleAudioEngine::isBackgroundMusicPlaying);
}

} // namespace

void bindServiceClasses(lua_State* L)
{
    bindDirector(L);
    bindResources(L);
}

void anchorScenes(lua_State* L)
{
    const Director* director = Director::getInstance();
    pushObject(L, director->getRunningScene());
    lua_setfield(L, LUA_REGISTRYINDEX, "engine.runningScene");
    pushObject(L, director->getNextScene());
    lua_setfield(L, LUA_REGISTRYINDEX, "engine.nextScene");
}

} // namespace engine
