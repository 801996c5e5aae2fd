/*
 * Owns the Lua state and funnels calls into it through `runProtected`, which pushes an error
 * handler and a small C function, and hands that function a pointer to the C++ body to run.
 * Running text, running a file, reloading a module and reacting to a new scene are all such
 * bodies. The constructor fills the state and keeps the functions needed later as registry
 * references. Once `_halted` is set, `runProtected` returns false without touching Lua, which is
 * what makes closing the state orderly.
 */
#include "engine/lua/LuaEngine.h"

#include "engine/base/Log.h"
#include "engine/lua/EngineBindings.h"
#include "engine/lua/UserType.h"

namespace engine {
namespace {

/// The collector does not see the textures that a module's previous run leaves behind.
constexpr int reloadWeightKilobytes = 1024;

using Body = std::function<void(lua_State*)>;

int runBody(lua_State* L)
{
    const auto* body = static_cast<const Body*>(lua_touserdata(L, 1));
    // Leaves the body an empty stack, so its own values start at index 1. `reload` counts on that.
    lua_pop(L, 1);
    (*body)(L);
    return 0;
}

int addTraceback(lua_State* L)
{
    if (!lua_isstring(L, 1) && !(luaL_callmeta(L, 1, "__tostring") && lua_isstring(L, -1)))
        lua_pushfstring(L, "an error whose value is a %s", luaL_typename(L, 1));
    // Level 1 leaves out this handler itself.
    luaL_traceback(L, L, lua_tostring(L, -1), 1);

    // The outermost frame is `runBody`, which tells a script's author nothing.
    std::string_view text = lua_tostring(L, -1);
    // Cuts from the last C frame on. If that was the only frame, just the heading remains, and the
    // next step removes it, so a syntax error shows its message alone.
    text = text.substr(0, text.rfind("\n\t[C]"));
    if (constexpr std::string_view heading = "\nstack traceback:"; text.ends_with(heading))
        text.remove_suffix(heading.size());
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

/// Lua's `print`, into the log.
int printToLog(lua_State* L)
{
    const int count = lua_gettop(L);
    luaL_Buffer line;
    luaL_buffinit(L, &line);
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            luaL_addchar(&line, '\t');
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (!lua_isstring(L, -1))
            return luaL_error(L, "'tostring' must return a string to 'print'");
        luaL_addvalue(&line);
    }
    luaL_pushresult(&line);
    logText({lua_tostring(L, -1), lua_objlen(L, -1)});
    return 0;
}

/// Pushes `package.loaded[name]`.
void pushLoaded(lua_State* L, const std::string& name)
{
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_pushstring(L, name.c_str());
    lua_rawget(L, -2);
    lua_remove(L, -2);
}

/// Pops a value into `package.loaded[name]`.
void popToLoaded(lua_State* L, const std::string& name)
{
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_pushstring(L, name.c_str());
    // The stack is now value, table, name, so -3 is the value. After the raw set, the table and
    // the original value are left to pop.
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

int toResult(bool succeeded)
{
    return succeeded ? 0 : 1;
}

} // namespace

LuaEngine* LuaEngine::getInstance()
{
    // Not destroyed at exit, so the loader whose address the state holds stays valid. `shutDown`
    // closes the state.
    static auto* instance = new LuaEngine;
    return instance;
}

LuaEngine::LuaEngine() : _state(luaL_newstate())
{
    lua_State* L = _state;
    luaL_openlibs(L);
    lua_getglobal(L, "tostring");
    lua_pushcclosure(L, printToLog, 1);
    lua_setglobal(L, "print");
    _modules.install(L);

    openUserTypes(L);
    bindSceneClasses(L);
    bindServiceClasses(L);
    anchorScenes(L);

    lua_pushcfunction(L, addTraceback);
    _errorHandler = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushcfunction(L, runBody);
    _bodyRunner = luaL_ref(L, LUA_REGISTRYINDEX);
    // Kept by reference, so `reload` still works after a script has replaced the global `require`.
    lua_getglobal(L, "require");
    _require = luaL_ref(L, LUA_REGISTRYINDEX);
}

bool LuaEngine::runProtected(const Body& body)
{
    if (_halted)
        return false;
    lua_State* L = _state;
    const int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, _errorHandler);
    lua_rawgeti(L, LUA_REGISTRYINDEX, _bodyRunner);
    lua_pushlightuserdata(L, const_cast<Body*>(&body));
    // The handler sits at top + 1, below the function and its argument. `top` need not be 0,
    // because a callback may come in while Lua is already running.
    const bool succeeded = lua_pcall(L, 1, 0, top + 1) == 0;
    if (!succeeded && !_halted)
        log("Lua error: %s",
            lua_isstring(L, -1) ? lua_tostring(L, -1) : "an error in the error's own __tostring");
    lua_settop(L, top);
    return succeeded;
}

int LuaEngine::executeString(const std::string& source)
{
    return toResult(runProtected([&](lua_State* L) {
        if (luaL_loadbuffer(L, source.data(), source.size(), source.c_str()) != 0)
            lua_error(L);
        lua_call(L, 0, 0);
    }));
}

int LuaEngine::executeScriptFile(const std::string& fileName)
{
    return toResult(runProtected([&](lua_State* L) {
        _modules.forgetFailedModules(L);
        if (!ModuleLoader::loadFile(L, fileName))
            lua_error(L);
        lua_call(L, 0, 0);
    }));
}

int LuaEngine::reload(const char* moduleName)
{
    if (!moduleName || !*moduleName) {
        log("moudulFileName is null");
        return 1;
    }
    // Found outside the body, because a Lua error there would skip the vector's destructor.
    const std::vector<std::string> spellings = _modules.findSpellings(moduleName);

    bool succeeded = false;
    runProtected([&](lua_State* L) {
        _modules.forgetFailedModules(L);
        // The previous values wait on the stack, in the order of the spellings. The module runs under
        // the name that the game knows it by, which it sees as `...`.
        const std::string* name = &spellings.front();
        for (const std::string& spelling : spellings) {
            pushLoaded(L, spelling);
            if (!lua_isnil(L, -1))
                name = &spelling;
            lua_pushnil(L);
            popToLoaded(L, spelling);
        }

        _modules.setDetour({{*name, moduleName}}); // By now that name may lead to another file.
        // A nested protected call, so that a failing module returns here and the previous values
        // can be put back.
        succeeded = runProtected([&](lua_State* L) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, _require);
            lua_pushstring(L, name->c_str());
            lua_call(L, 1, 0);
        });
        _modules.setDetour(std::nullopt);

        // Now, or the next reload would forget the values that are put back below.
        _modules.forgetFailedModules(L);
        // Slot 1 belongs to the first spelling, slot 2 to the second. Suppose "a.b" was not loaded
        // and "a/b" was: after a success "a/b" gets the new value and "a.b" stays nil. If neither
        // was loaded, `name` is still the first spelling, and that one gets the value. After a
        // failure each gets its own slot back.
        for (int previous = 0; const std::string& spelling : spellings) {
            const bool wasRequired = !lua_isnil(L, ++previous);
            if (succeeded && (wasRequired || &spelling == name))
                pushLoaded(L, *name);
            else
                lua_pushvalue(L, previous);
            popToLoaded(L, spelling);
        }
        lua_settop(L, 0);
        lua_gc(L, LUA_GCSTEP, reloadWeightKilobytes);
    });
    return toResult(succeeded);
}

void LuaEngine::onSceneReplaced()
{
    runProtected([](lua_State* L) {
        // Comes before the collection, so that the current scenes' user data survives it.
        anchorScenes(L);
        // The collector paces itself by Lua's own memory and knows nothing of the old scene's textures.
        lua_gc(L, LUA_GCCOLLECT, 0);
    });
}

void LuaEngine::shutDown()
{
    // Closing the state runs finalizers, so calls back into Lua are refused first. The exchange
    // makes `getLuaState` return null during the close and turns a second `shutDown` into a no-op.
    halt();
    if (lua_State* L = std::exchange(_state, nullptr)) {
        lua_sethook(L, nullptr, 0, 0);
        lua_close(L);
    }
}

} // namespace engine
