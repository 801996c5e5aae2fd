#pragma once

#include "engine/core/ScriptEngine.h"
#include "engine/lua/ModuleLoader.h"

#include <functional>

namespace engine {

/// The Lua state in which the game runs. Main thread only.
/// The operations that return a number return 0 on success, and otherwise have logged the error.
class LuaEngine : public ScriptEngine {
public:
    static LuaEngine* getInstance();

    /// Null after `shutDown`.
    lua_State* getLuaState() const { return _state; }

    int executeString(const std::string& source);
    int executeScriptFile(const std::string& fileName);

    /// Reads and runs the module anew, and gives its value to every spelling of its name that has been
    /// required. After a failure all of them have their previous values.
    int reload(const char* moduleName);

    /// The one way into Lua. Runs `body` in a protected call on an empty stack frame, and logs an error
    /// with its traceback. An error leaves `body` without running destructors.
    bool runProtected(const std::function<void(lua_State*)>& body);

    /// For a program that is ending: no further call reaches Lua, and running ones fail quietly.
    void halt() { _halted = true; }

    void onSceneReplaced() override;
    void shutDown() override;

private:
    LuaEngine();

    lua_State* _state;
    ModuleLoader _modules;
    bool _halted = false;

    // References into the registry. Pushing these allocates nothing, so it cannot fail unprotected.
    int _errorHandler;
    int _bodyRunner;
    int _require;
};

} // namespace engine
