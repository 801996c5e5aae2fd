#include "runtime/DevRuntime.h"

#include "engine/core/Director.h"
#include "engine/lua/Debugger.h"
#include "engine/lua/LuaEngine.h"
#include "runtime/ConnectWaitLayer.h"
#include "runtime/ConsoleCustomCommand.h"
#include "runtime/EntryScript.h"
#include "runtime/FileStore.h"
#include "runtime/LuaOverrides.h"
#include "runtime/StagedFile.h"

using namespace engine;

bool launchDevRuntime()
{
    StagedFile::removeLeftovers();
    loadFileInfo(); // Before the first push can be recorded.
    // Made after the store and the resource root, so at exit its threads end before those two go.
    static ConsoleCustomCommand customCommand;

    LuaEngine* lua = LuaEngine::getInstance();
    ScriptEngineManager::getInstance()->setCurrentEngine(lua);
    installLuaOverrides(lua->getLuaState());
    registerBuiltInModules(lua->getLuaState());

    Scene* scene = Scene::create();
    waitingLayer = autoreleased(new ConnectWaitLayer);
    scene->addChild(waitingLayer);
    Director::getInstance()->runWithScene(scene);
    return true;
}
