/*
 * Puts a searcher into `package.loaders` that resolves a required name to a file, compiles it and
 * returns a closure for `require` to call. That closure runs the chunk and keeps the name in
 * `_unfinished` until the chunk returns, so names whose module raised an error stay there for
 * `forgetFailedModules`. `_files` remembers which file each name led to, and `findSpellings` uses
 * it to gather the names of one module. The Lua functions reach the loader through a light user
 * data in upvalue 1.
 */
#include "engine/lua/ModuleLoader.h"

#include "engine/base/File.h"
#include "engine/base/FileUtils.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {
namespace {

constexpr std::string_view ending = ".lua";

std::string withoutEnding(const std::string& name)
{
    return name.ends_with(ending) ? name.substr(0, name.size() - ending.size()) : name;
}

/// "src/a.lua" for each of its spellings.
std::string usualFileName(const std::string& name)
{
    // The ending goes first, or its dot would become a slash as well. "src.a", "src\a" and
    // "src/a.lua" all give "src/a.lua".
    std::string stem = withoutEnding(name);
    std::ranges::replace(stem, '.', '/');
    std::ranges::replace(stem, '\\', '/');
    return stem.append(ending);
}

/// Empty when there is none. A path may have dots of its own: one with the ending is tried as it stands
/// first, one without it last.
std::string findFile(const std::string& name)
{
    FileUtils* files = FileUtils::getInstance();
    const bool hasEnding = name.ends_with(ending);
    std::string path = hasEnding ? files->fullPathForFilename(name) : "";
    if (path.empty() && !name.starts_with('.')) // With slashes for its dots, "./a" would be a network path.
        path = files->fullPathForFilename(usualFileName(name));
    if (path.empty() && !hasEnding)
        path = files->fullPathForFilename(std::string(name).append(ending));
    return path.empty() ? path : absolutePath(path);
}

ModuleLoader* loaderOf(lua_State* L)
{
    return static_cast<ModuleLoader*>(lua_touserdata(L, lua_upvalueindex(1)));
}

} // namespace

void ModuleLoader::install(lua_State* L)
{
    // Second, behind the built-in modules and before Lua's own file search.
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    // Moves from the end down so that no entry is overwritten before it is copied. With four
    // loaders, 4 goes to 5, 3 to 4 and 2 to 3, which frees slot 2.
    for (int i = static_cast<int>(lua_objlen(L, -1)); i >= 2; --i) {
        lua_rawgeti(L, -1, i);
        lua_rawseti(L, -2, i + 1);
    }
    lua_pushlightuserdata(L, this);
    lua_pushcclosure(L, searchForRequire, 1);
    lua_rawseti(L, -2, 2);
    lua_pop(L, 2);
}

std::vector<std::string> ModuleLoader::findSpellings(const std::string& name) const
{
    const std::string file = findFile(name);
    const std::string usual = usualFileName(name);
    const auto isTheFile = [&](const std::string& path) { return _stricmp(path.c_str(), file.c_str()) == 0; };
    std::vector<std::string> spellings = {name};
    // A name belongs to the module if it led to this file when it was required. It also does if it
    // has the same usual file name and leads there now, which covers search paths that have
    // changed since. With no file found, names of the same usual form that find nothing either
    // still match.
    for (const auto& [other, otherFile] : _files) {
        if (other != name &&
            (isTheFile(otherFile) || (usualFileName(other) == usual && isTheFile(findFile(other)))))
            spellings.push_back(other);
    }
    return spellings;
}

void ModuleLoader::forgetFailedModules(lua_State* L)
{
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    // After an error `require` leaves its marker in `_LOADED`, and would take it for a loop or an
    // earlier failure. Setting the entry to nil removes it.
    for (const std::string& name : std::exchange(_unfinished, {})) {
        lua_pushstring(L, name.c_str());
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

bool ModuleLoader::loadFile(lua_State* L, const std::string& fileName)
{
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    const std::optional<std::string> source = FileUtils::getInstance()->readFile(path);
    if (!source) {
        lua_pushfstring(L, "cannot find or read the script '%s'", fileName.c_str());
        return false;
    }
    // The "@" tells Lua that the chunk name is a file name, so messages and debug information show
    // the path.
    return luaL_loadbuffer(L, source->data(), source->size(), ("@" + absolutePath(path)).c_str()) == 0;
}

int ModuleLoader::searchForRequire(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    const Search result = loaderOf(L)->search(L, name);
    // Raised only after `search` has returned, since the jump would skip the destructors of its
    // strings.
    return result == Search::Broken ? lua_error(L) : 1;
}

/// Pushes one value: the function that runs the module, or a text for `require` to report.
ModuleLoader::Search ModuleLoader::search(lua_State* L, const std::string& name)
{
    const std::string file = findFile(_detour && _detour->name == name ? _detour->target : name);
    if (file.empty()) {
        lua_pushfstring(L, "\n\tno file '%s' in the search paths", usualFileName(name).c_str());
        return Search::Missing;
    }
    // Pushed before the chunk, so that the closure below gets the loader as upvalue 1 and the
    // chunk as upvalue 2.
    lua_pushlightuserdata(L, this);
    if (!loadFile(L, file))
        return Search::Broken;
    _files[name] = file;
    lua_pushcclosure(L, runForRequire, 2);
    return Search::Found;
}

int ModuleLoader::runForRequire(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    // Noted before the call, because an error in the module jumps past the `erase`.
    loaderOf(L)->_unfinished.insert(name);
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    loaderOf(L)->_unfinished.erase(name);
    return 1;
}

} // namespace engine
