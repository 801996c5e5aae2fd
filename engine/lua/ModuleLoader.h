#pragma once

#include <lua.hpp>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

/// Lets `require` find modules through the search paths, with or without ".lua" and with dots or slashes
/// between the parts of a name, and knows which names lead to one module.
class ModuleLoader {
public:
    /// The loader must outlive the state.
    void install(lua_State* L);

    /// Every name, `name` among them, under which `package.loaded` may hold that module.
    std::vector<std::string> findSpellings(const std::string& name) const;

    /// Makes `require` of `name` load the file that `target` leads to.
    struct Detour {
        std::string name;
        std::string target;
    };
    void setDetour(std::optional<Detour> detour) { _detour = std::move(detour); }

    /// Lua refuses to require a module again once it has raised an error. This lifts that.
    void forgetFailedModules(lua_State* L);

    /// Pushes the compiled file, or an error message and returns false.
    static bool loadFile(lua_State* L, const std::string& fileName);

private:
    enum class Search { Found, Missing, Broken };

    static int searchForRequire(lua_State* L);
    static int runForRequire(lua_State* L);
    Search search(lua_State* L, const std::string& name);

    std::map<std::string, std::string> _files; ///< By the names that were required.
    std::set<std::string> _unfinished;
    std::optional<Detour> _detour;
};

} // namespace engine
