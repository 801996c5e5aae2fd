#include "runtime/LuaOverrides.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/lua/UserType.h"
#include "runtime/ResourceRoot.h"

using namespace engine;

namespace {

constexpr char className[] = "cc.FileUtils";

int luaAddSearchPathOverride(lua_State* L)
{
    TypeMismatch mismatch;
    if (!tolua_isusertype(L, 1, className, false, &mismatch))
        tolua_error(L, "#ferror in function 'lua_engine_FileUtils_addSearchPath'.", &mismatch);
    auto* files = static_cast<FileUtils*>(tolua_tousertype(L, 1, nullptr));
    if (!files)
        tolua_error(L, "invalid 'cobj' in function 'lua_engine_FileUtils_addSearchPath'", nullptr);

    if (const int count = lua_gettop(L) - 1; count != 1) {
        engine::log("%s has wrong number of arguments: %d, was expecting %d \n", "addSearchPath", count, 1);
        return 0;
    }
    if (std::string path; readLuaText(L, 2, path))
        files->addSearchPath(FileUtils::getInstance()->isAbsolutePath(path) ? path : resourceRoot + path);
    return 0;
}

} // namespace

void installLuaOverrides(lua_State* L)
{
    lua_pushstring(L, className);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_type(L, -1) == LUA_TTABLE)
        tolua_function(L, "addSearchPath", luaAddSearchPathOverride);
    lua_pop(L, 1);
}
