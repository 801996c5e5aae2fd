/*
 * Carries calls from Lua into C++ and errors back. Each bound function is a Lua closure over the
 * address of a `BoundFunction`; `runBoundFunction` finds it there and runs its body, which reads
 * parameters through `Arguments` and pushes results. A wrong argument throws, and the exception
 * becomes a Lua error only after the C++ frames are gone.
 */
#include "engine/lua/Binding.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace engine {
namespace {

struct BoundFunction {
    std::string name;
    std::function<void(lua_State*)> body;
};

// A deque because `push_back` leaves existing elements where they are; the closures hold their
// addresses.
std::deque<BoundFunction> boundFunctions;

/// False, with the message pushed, after a failure.
bool tryToRun(lua_State* L, const BoundFunction& function)
{
    try {
        function.body(L);
        return true;
    } catch (const std::exception& error) {
        lua_pushfstring(L, "error in function '%s'.\n     %s\n", function.name.c_str(), error.what());
        return false;
    }
}

int runBoundFunction(lua_State* L)
{
    const int argumentCount = lua_gettop(L);
    // `lua_error` does not return here, so it is called after `tryToRun` has left its `try` block
    // and the body's objects are destroyed.
    if (!tryToRun(L, *static_cast<const BoundFunction*>(lua_touserdata(L, lua_upvalueindex(1)))))
        return lua_error(L);
    // The body leaves its arguments in place: three arguments and two pushed results make a top of
    // 5, so 2 is returned.
    return lua_gettop(L) - argumentCount;
}

} // namespace

int Arguments::take(int type, const char* expected)
{
    if (lua_type(L, ++_index) != type)
        refuse(expected);
    return _index;
}

void Arguments::refuse(const char* expected) const
{
    throw ScriptError(describeMismatch(L, {_index, expected}));
}

bool Arguments::read(As<bool>)
{
    return lua_toboolean(L, take(LUA_TBOOLEAN, "boolean"));
}

float Arguments::read(As<float>)
{
    const double number = lua_tonumber(L, take(LUA_TNUMBER, "number"));
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(std::abs(number) <= std::numeric_limits<float>::max()))
        refuse("finite number");
    return static_cast<float>(number);
}

int Arguments::read(As<int>)
{
    const double number = lua_tonumber(L, take(LUA_TNUMBER, "number"));
    if (!(std::abs(number) <= std::numeric_limits<int>::max()))
        refuse("32-bit integer");
    // The fraction is dropped: 2.9 becomes 2 and -2.9 becomes -2.
    return static_cast<int>(number);
}

std::uint8_t Arguments::read(As<std::uint8_t>)
{
    // Out-of-range values are clamped, not refused: 300 becomes 255.
    return static_cast<std::uint8_t>(std::clamp(next<int>(), 0, 255));
}

std::string Arguments::read(As<std::string>)
{
    // Numbers pass as well, and `lua_tolstring` turns them into strings in their stack slot.
    if (!lua_isstring(L, ++_index))
        refuse("string");
    size_t size = 0;
    const char* text = lua_tolstring(L, _index, &size);
    return {text, size};
}

void pushBoundFunction(lua_State* L, const std::string& name, std::function<void(lua_State*)> body)
{
    boundFunctions.push_back({name, std::move(body)});
    lua_pushlightuserdata(L, &boundFunctions.back());
    lua_pushcclosure(L, runBoundFunction, 1);
}

void defineEnumeration(lua_State* L, const char* name, const char* const (&valueNames)[3])
{
    // The table `cc` must exist already.
    lua_getglobal(L, "cc");
    lua_newtable(L);
    for (int value = 0; const char* valueName : valueNames) {
        lua_pushinteger(L, value++);
        lua_setfield(L, -2, valueName);
    }
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

} // namespace engine
