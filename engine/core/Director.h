#pragma once

#include "engine/base/Scheduler.h"
#include "engine/core/GLView.h"
#include "engine/core/StatsDisplay.h"
#include "engine/graphics/TextureCache.h"
#include "engine/net/Console.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"

#include <optional>

namespace engine {

/// Owns the view, the running scene and the engine's services, and makes the frames.
///
/// There is one for the whole life of the process. `shutDown` empties it but nothing destroys it, so
/// `getInstance`, `getScheduler` and `getConsole` are safe on any thread and in static destructors.
/// All else is for the main thread.
class Director : public Ref {
public:
    static Director* getInstance();

    Scheduler* getScheduler() { return &_scheduler; }
    Console* getConsole() { return &_console; }
    ActionManager* getActionManager() { return &_actionManager; }
    EventDispatcher* getEventDispatcher() { return &_eventDispatcher; }
    TextureCache* getTextureCache() { return &_textureCache; }
    const Renderer& getRenderer() const { return _renderer; }

    GLView* getOpenGLView() const { return _view; }
    void setOpenGLView(GLView* view) { _view = view; }
    /// From window pixels to design units.
    Vec2 convertToGL(Vec2 windowPoint) const { return _view->convertToDesign(windowPoint); }

    Scene* getRunningScene() const { return _runningScene; }
    /// The scene that takes over at the start of the next frame, if any.
    Scene* getNextScene() const { return _nextScene; }
    void runWithScene(Scene* scene) { replaceScene(scene); }
    void replaceScene(Scene* scene) { _nextScene = scene; }

    void setDisplayStats(bool display) { _displayStats = display; }
    void setAnimationInterval(double seconds);
    /// Between these two, frames do nothing.
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }

    /// Changes scenes, delivers input, updates the scheduler, draws, and drains the autorelease pool.
    void runFrame(float seconds);

    /// Keeps the window alive from within a frame that is held up: handles its messages and redraws,
    /// but advances nothing and calls no callback. False once the window is to close.
    bool idle();

    /// Stops the console and releases everything, the view last.
    void shutDown();

private:
    Director();

    void startNextScene();
    void draw();

    Scheduler _scheduler;
    Console _console;
    ActionManager _actionManager;
    EventDispatcher _eventDispatcher;
    TextureCache _textureCache;
    Renderer _renderer;

    RefPtr<GLView> _view;
    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    std::optional<StatsDisplay> _stats;
    bool _displayStats = false;
    bool _animating = true;
};

} // namespace engine
