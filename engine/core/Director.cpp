/*
 * Runs the game frame by frame: a pending scene starts, input is dispatched to the running scene,
 * the scheduler advances, the scene is drawn and the autorelease pool is drained. While the game
 * itself stands still, idling keeps the window responsive and redrawn. Shutting down comes last,
 * since it lets go of the view that frames need.
 */
#include "engine/core/Director.h"

#include "engine/core/Application.h"
#include "engine/core/ScriptEngine.h"
#include "engine/graphics/SpriteFrameCache.h"

namespace engine {

Director* Director::getInstance()
{
    static auto* instance = new Director;
    return instance;
}

Director::Director()
{
    // Lower priorities run first, so actions advance ahead of the updates scheduled later.
    _scheduler.scheduleUpdate(&_actionManager, Scheduler::lowestPriority, false);
}

void Director::setAnimationInterval(double seconds)
{
    if (Application* application = Application::getInstance())
        application->setAnimationInterval(seconds);
}

void Director::runFrame(float seconds)
{
    // Input taken while the animation is stopped is dropped, not dispatched.
    const std::vector<Input> inputs = _view->takeInput();
    if (!_animating)
        return;

    if (_nextScene)
        startNextScene();
    for (const Input& input : inputs)
        _eventDispatcher.dispatch(input, _runningScene);
    _scheduler.update(seconds);
    draw();
    drainAutoreleasePool();
}

bool Director::idle()
{
    _view->pollEvents();
    _view->discardPresses();
    draw();
    return !_view->shouldClose();
}

void Director::startNextScene()
{
    // Cleared before the script engine is told, so a scene set during that call survives and
    // starts in the next frame.
    _runningScene = std::exchange(_nextScene, nullptr);
    if (ScriptEngine* scriptEngine = ScriptEngineManager::getInstance()->getCurrentEngine())
        scriptEngine->onSceneReplaced();
}

void Director::draw()
{
    if (_view->isMinimized())
        return;

    _renderer.beginFrame();
    _renderer.setView(_view->getViewport(), _view->getVisibleRect());
    if (_runningScene)
        _runningScene->visit(_renderer, {}, 1);
    _renderer.flush();

    if (_displayStats) {
        if (!_stats)
            _stats.emplace();
        _stats->draw(_renderer, _view->getWindowSize());
    }
    _view->swapBuffers();
}

void Director::shutDown()
{
    _console.stop();
    // From here on, whatever the teardown below still schedules or posts is ignored.
    _scheduler.close();

    // Scenes and timers hold script callbacks, so they go before the script engine.
    _runningScene = nullptr;
    _nextScene = nullptr;
    if (ScriptEngine* scriptEngine = ScriptEngineManager::getInstance()->getCurrentEngine())
        scriptEngine->shutDown();
    _nextScene = nullptr; // A script's finalizer may have set one.

    // Textures go while their OpenGL context still exists.
    _stats.reset();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    _textureCache.removeAllTextures();
    drainAutoreleasePool();
    _view = nullptr;
}

} // namespace engine
