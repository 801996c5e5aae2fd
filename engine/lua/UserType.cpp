#include "engine/lua/UserType.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cstring>
#include <ranges>
#include <vector>

namespace engine {
namespace {

struct UserType {
    const std::type_info* type;
    const char* name;
    bool (*isInstance)(Ref*);
};

std::vector<UserType> userTypes;

// Keys in the registry.
constexpr char objectsKey[] = "engine.objects";       // Address of an object -> its user data, weakly.
constexpr char metatablesKey[] = "engine.metatables"; // Class name -> metatable, and back.

constexpr char ownerSlot[] = "owner";

/// Replaces the key on top of the stack by its value in one of our tables in the registry.
void lookUp(lua_State* L, const char* table)
{
    lua_getfield(L, LUA_REGISTRYINDEX, table);
    lua_insert(L, -2);
    lua_rawget(L, -2);
    lua_remove(L, -2);
}

/// The class name, or null for a value that is not ours.
const char* classNameAt(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index))
        return nullptr;
    lookUp(L, metatablesKey);
    const char* name = lua_tostring(L, -1); // Stays alive in the table.
    lua_pop(L, 1);
    return name;
}

Ref*& slotAt(lua_State* L, int index)
{
    return *static_cast<Ref**>(lua_touserdata(L, index));
}

int releaseObject(lua_State* L)
{
    if (toObject(L, 1))
        std::exchange(slotAt(L, 1), nullptr)->release();
    return 0;
}

int describeObject(lua_State* L)
{
    lua_pushfstring(L, "%s: %p", classNameAt(L, 1), toObject(L, 1));
    return 1;
}

/// Pushes the table of what the object's user data keeps alive.
void pushKeptValues(lua_State* L, Ref* object)
{
    pushObject(L, object);
    lua_getfenv(L, -1);
    lua_remove(L, -2);
}

} // namespace

void openUserTypes(lua_State* L)
{
    userTypes.clear();

    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_setfield(L, LUA_REGISTRYINDEX, objectsKey);

    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, metatablesKey);
    lua_newtable(L);
    lua_setglobal(L, "cc");
}

void defineUserType(lua_State* L, const std::type_info& type, const char* name, const char* baseName,
                    bool (*isInstance)(Ref*))
{
    userTypes.push_back({&type, name, isInstance});

    lua_newtable(L);
    const int classTable = lua_gettop(L);
    if (baseName) {
        lua_newtable(L);
        lua_getfield(L, LUA_REGISTRYINDEX, baseName);
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, classTable);
    }
    lua_pushvalue(L, classTable);
    lua_setfield(L, LUA_REGISTRYINDEX, name);
    lua_getglobal(L, "cc");
    lua_pushvalue(L, classTable);
    lua_setfield(L, -2, std::strchr(name, '.') + 1);

    // The metatable is apart from the class table and hidden, so that no script can call `__gc`.
    lua_getfield(L, LUA_REGISTRYINDEX, metatablesKey);
    lua_newtable(L);
    lua_pushvalue(L, classTable);
    lua_setfield(L, -2, "__index");
    lua_pushstring(L, name);
    lua_setfield(L, -2, "__metatable");
    tolua_function(L, "__gc", releaseObject);
    tolua_function(L, "__tostring", describeObject);
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, name);
    lua_pushstring(L, name);
    lua_rawset(L, -3);

    lua_settop(L, classTable);
}

const char* userTypeName(const std::type_info& type)
{
    return std::ranges::find_if(userTypes, [&](const UserType& known) { return *known.type == type; })->name;
}

void pushObject(lua_State* L, Ref* object)
{
    if (!object) {
        lua_pushnil(L);
        return;
    }
    lua_pushlightuserdata(L, object);
    lookUp(L, objectsKey);
    if (!lua_isnil(L, -1))
        return;
    lua_pop(L, 1);

    // Before anything is allocated: the collector may be about to finalize its earlier user data.
    object->retain();
    *static_cast<Ref**>(lua_newuserdata(L, sizeof object)) = object;
    const auto mostDerived = std::ranges::find_if(
        userTypes | std::views::reverse, [&](const UserType& known) { return known.isInstance(object); });
    lua_pushstring(L, mostDerived->name);
    lookUp(L, metatablesKey);
    lua_setmetatable(L, -2);
    lua_newtable(L);
    lua_setfenv(L, -2);

    lua_getfield(L, LUA_REGISTRYINDEX, objectsKey);
    lua_pushlightuserdata(L, object);
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

Ref* toObject(lua_State* L, int index)
{
    return classNameAt(L, index) ? slotAt(L, index) : nullptr;
}

std::string typeNameAt(lua_State* L, int index)
{
    const char* className = classNameAt(L, index);
    return className ? className : luaL_typename(L, index);
}

void setOwner(lua_State* L, Ref* object, Ref* owner)
{
    pushObject(L, object);
    const int userData = lua_gettop(L);
    lua_getfenv(L, userData);
    const int kept = lua_gettop(L);

    const auto listInOwner = [&](bool listed) {
        lua_getfield(L, kept, ownerSlot);
        if (lua_isnil(L, -1))
            return;
        lua_getfenv(L, -1);
        lua_pushvalue(L, userData);
        listed ? lua_pushboolean(L, true) : lua_pushnil(L);
        lua_rawset(L, -3);
    };
    listInOwner(false);
    pushObject(L, owner);
    lua_setfield(L, kept, ownerSlot);
    listInOwner(true);
    lua_settop(L, userData - 1);
}

void setCallback(lua_State* L, Ref* object, const char* slot, int index)
{
    pushKeptValues(L, object);
    lua_pushvalue(L, index);
    lua_setfield(L, -2, slot);
    lua_pop(L, 1);
}

bool pushCallback(lua_State* L, Ref* object, const char* slot)
{
    pushKeptValues(L, object);
    lua_getfield(L, -1, slot);
    lua_remove(L, -2);
    if (lua_isfunction(L, -1))
        return true;
    lua_pop(L, 1);
    return false;
}

std::string describeMismatch(lua_State* L, const TypeMismatch& mismatch)
{
    return "argument #" + std::to_string(mismatch.index) + " is '" + typeNameAt(L, mismatch.index) + "'; '" +
           mismatch.expected + "' expected.";
}

bool tolua_isusertype(lua_State* L, int index, const char* className, bool hasDefault, TypeMismatch* mismatch)
{
    if (lua_isnil(L, index) || (hasDefault && lua_isnone(L, index)))
        return true;
    Ref* object = toObject(L, index);
    const auto matches = [&](const UserType& known) {
        return std::strcmp(known.name, className) == 0 && known.isInstance(object);
    };
    if (object && std::ranges::any_of(userTypes, matches))
        return true;
    *mismatch = {index, className};
    return false;
}

Ref* tolua_tousertype(lua_State* L, int index, Ref* fallback)
{
    return lua_isnone(L, index) ? fallback : toObject(L, index);
}

void tolua_error(lua_State* L, const char* message, const TypeMismatch* mismatch)
{
    if (mismatch && std::strncmp(message, "#f", 2) == 0)
        lua_pushfstring(L, "%s\n     %s\n", message + 2, describeMismatch(L, *mismatch).c_str());
    else
        lua_pushstring(L, message);
    lua_error(L);
}

void tolua_function(lua_State* L, const char* name, lua_CFunction function)
{
    lua_pushstring(L, name);
    lua_pushcfunction(L, function);
    lua_rawset(L, -3);
}

bool readLuaText(lua_State* L, int index, std::string& text)
{
    if (lua_isnil(L, index)) {
        text.clear();
    } else if (lua_isstring(L, index)) {
        text = lua_tostring(L, index);
    } else {
        log("%s", describeMismatch(L, {index, "string"}).c_str());
        return false;
    }
    return true;
}

} // namespace engine
