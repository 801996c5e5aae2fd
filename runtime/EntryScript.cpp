#include "runtime/EntryScript.h"

#include "app/LaunchConfig.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/lua/LuaEngine.h"

ConnectWaitLayer* waitingLayer = nullptr;

void clearWaitingLayer()
{
    waitingLayer = nullptr;
}

void runEntryScript(std::string debugText)
{
    clearWaitingLayer();
    engine::LuaEngine* lua = engine::LuaEngine::getInstance();
    if (!debugText.empty())
        lua->executeString(debugText);
    engine::log("debug args = %s", debugText.c_str());
    // A push may have brought a file that comes first.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    lua->executeScriptFile(LaunchConfig::getInstance()->getEntryScript());
}
