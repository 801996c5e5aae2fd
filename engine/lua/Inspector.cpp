/*
 * Turns the state of a stopped Lua function into text: its locals, or the results of an
 * expression. Both start from stack level 0, which inside a hook is the interrupted function. An
 * expression becomes a chunk of its own, whose environment copies the function's variables and
 * falls back to its globals, and runs in a protected call. Values go through `describe`, which
 * opens a table one level deep, so a cyclic table ends too.
 */
#include "engine/lua/Inspector.h"

#include "engine/lua/UserType.h"

#include <cstdio>

namespace engine {
namespace {

constexpr int mostTableEntries = 30;
constexpr size_t longestString = 2000;

/// Lua's own temporaries have names in parentheses.
bool isVariable(const char* name)
{
    return name[0] != '(' && name[0] != '\0';
}

// Bytes are read as unsigned, so those from 128 up pass unchanged. Three digits keep an escape
// apart from a digit that follows: byte 7 before "1" becomes \0071.
std::string quote(std::string_view text)
{
    std::string quoted = "\"";
    for (const unsigned char byte : text.substr(0, longestString)) {
        char escape[8];
        if (byte == '\n')
            quoted += "\\n";
        else if (byte == '"' || byte == '\\')
            quoted += {'\\', static_cast<char>(byte)};
        else if (byte < ' ')
            quoted.append(escape, std::snprintf(escape, sizeof escape, "\\%03d", byte));
        else
            quoted += static_cast<char>(byte);
    }
    return quoted + (text.size() > longestString ? "\"..." : "\"");
}

/// `__index` of a scope. A variable that is nil has no entry there, but must hide a global all the same.
int lookUpGlobal(lua_State* L)
{
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    // The name is declared and yet the scope had no entry for it, so its value is nil. Returning
    // nothing makes the lookup yield nil.
    if (lua_toboolean(L, -1))
        return 0;
    lua_pushvalue(L, 2);
    lua_gettable(L, lua_upvalueindex(2));
    return 1;
}

} // namespace

std::string Inspector::listLocals() const
{
    lua_Debug frame;
    lua_getstack(L, 0, &frame);
    std::string text;
    for (int i = 1; const char* name = lua_getlocal(L, &frame, i); ++i) {
        if (isVariable(name))
            text += name + (" = " + describe(lua_gettop(L))) + "\n";
        lua_pop(L, 1);
    }
    return text.empty() ? "no locals" : text;
}

std::string Inspector::evaluate(const std::string& expression) const
{
    const int top = lua_gettop(L);
    const std::string source = "return " + expression;
    bool succeeded = luaL_loadbuffer(L, source.data(), source.size(), "=expression") == 0;
    if (succeeded) {
        pushScope();
        lua_setfenv(L, -2);
        succeeded = lua_pcall(L, 0, LUA_MULTRET, 0) == 0;
    }

    std::string text;
    if (!succeeded) {
        text = "error: " + (lua_isstring(L, -1) ? lua_tostring(L, -1) : describe(lua_gettop(L)));
    } else {
        // The results have taken the chunk's place, so they begin at top + 1. With top at 3, `1,
        // 2` leaves its values at 4 and 5 and gives "1, 2".
        for (int i = top + 1; i <= lua_gettop(L); ++i)
            text += (i > top + 1 ? ", " : "") + describe(i);
    }
    lua_settop(L, top);
    return text;
}

/// Pushes a table in which names mean what they mean in the stopped function.
void Inspector::pushScope() const
{
    lua_newtable(L);
    const int scope = lua_gettop(L);
    lua_newtable(L);
    const int metatable = lua_gettop(L);
    lua_newtable(L);
    const int declared = lua_gettop(L);
    lua_Debug frame;
    lua_getstack(L, 0, &frame);
    lua_getinfo(L, "f", &frame);
    const int function = lua_gettop(L);

    const auto declare = [&](const char* name) {
        lua_setfield(L, scope, name);
        lua_pushboolean(L, true);
        lua_setfield(L, declared, name);
    };
    // Later names overwrite earlier ones, so locals come after upvalues, and an inner local
    // replaces an outer one of the same name, even when it is nil.
    for (int i = 1; const char* name = lua_getupvalue(L, function, i); ++i)
        declare(name);
    for (int i = 1; const char* name = lua_getlocal(L, &frame, i); ++i)
        declare(name);

    // The environment takes the function's slot, so that the closure gets `declared` as upvalue 1
    // and the environment as upvalue 2, which `lookUpGlobal` relies on.
    lua_getfenv(L, function);
    lua_replace(L, function);
    lua_pushcclosure(L, lookUpGlobal, 2);
    lua_setfield(L, metatable, "__index");
    lua_setmetatable(L, scope);
}

std::string Inspector::describe(int index, bool withContents) const
{
    switch (lua_type(L, index)) {
    case LUA_TNIL:
        return "nil";
    case LUA_TBOOLEAN:
        return lua_toboolean(L, index) ? "true" : "false";
    case LUA_TNUMBER: {
        char number[32];
        // `lua_tostring` would turn the number in its stack slot into a string, and a key changed
        // like that would confuse `lua_next` in `describeTable`.
        std::snprintf(number, sizeof number, LUA_NUMBER_FMT, lua_tonumber(L, index));
        return number;
    }
    case LUA_TSTRING:
        return quote({lua_tostring(L, index), lua_objlen(L, index)});
    case LUA_TTABLE:
        return withContents ? describeTable(index) : "{...}";
    default:
        return "<" + typeNameAt(L, index) + ">";
    }
}

std::string Inspector::describeTable(int index) const
{
    std::string text;
    lua_pushnil(L);
    for (int position = 1; lua_next(L, index); ++position) {
        const int value = lua_gettop(L);
        const int key = value - 1;
        if (position > 1)
            text += ", ";
        if (position > mostTableEntries) {
            text += "...";
            lua_pop(L, 2);
            break;
        }
        // A number equal to the position is not printed as a key: {10, nil, 30} gives {10, [3] =
        // 30}.
        if (lua_type(L, key) == LUA_TSTRING)
            text += std::string(lua_tostring(L, key)) + " = ";
        else if (lua_type(L, key) != LUA_TNUMBER || lua_tonumber(L, key) != position)
            text += "[" + describe(key, false) + "] = ";
        text += describe(value, false);
        lua_pop(L, 1);
    }
    return "{" + text + "}";
}

} // namespace engine
