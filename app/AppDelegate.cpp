#include "app/AppDelegate.h"

#include "app/LaunchConfig.h"
#include "app/win32/SimulatorWindow.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/lua/LuaEngine.h"
#include "runtime/DevRuntime.h"
#include "runtime/ResourceRoot.h"

AppDelegate::~AppDelegate()
{
    engine::SimpleAudioEngine::end();
}

bool AppDelegate::onLaunchFinished()
{
    setUpResourceRoot(); // First, so that the game's own "config.json" is the one found.
    LaunchConfig* config = LaunchConfig::getInstance();
    if (!config->isConfigLoaded())
        config->loadConfigFile();

    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) {
        const engine::Size size = config->getInitialFrameSize();
        setUpSimulatorWindow(config->getViewTitle(), size.width, size.height, config->startsInLandscape(),
                             1.0f);
        if (!director->getOpenGLView())
            return false;
    }
    director->setDisplayStats(true);
    director->setAnimationInterval(1.0 / 60.0);

    engine::ScriptEngineManager::getInstance()->setCurrentEngine(engine::LuaEngine::getInstance());
    launchDevRuntime();
    return true;
}

void AppDelegate::onEnterBackground()
{
    engine::Director::getInstance()->stopAnimation();
    engine::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::onEnterForeground()
{
    engine::Director::getInstance()->startAnimation();
    engine::SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
}
