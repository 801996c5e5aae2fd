#pragma once

#include "engine/base/Geometry.h"
#include "engine/lua/UserType.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <vector>

// Makes C++ functions callable from Lua by their signatures. Points, sizes and rectangles cross as two
// or four plain numbers.

namespace engine {

/// Thrown by a bound function for a script's mistake; Lua sees an error. A Lua error raised on the spot
/// would skip the destructors on the way out.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A function among the arguments of the running call.
struct FunctionArgument {
    int index;
};

/// Reads a call's arguments from left to right, and throws `ScriptError` at the first wrong one.
class Arguments {
public:
    explicit Arguments(lua_State* state) : L(state) {}

    template <class T>
    T next()
    {
        return read(std::type_identity<T>());
    }
    /// The `cc.Class` in `cc.Class:create()`.
    void skipClassTable() { take(LUA_TTABLE, "table"); }

private:
    template <class T>
    using As = std::type_identity<T>;

    int take(int type, const char* expected);
    [[noreturn]] void refuse(const char* expected) const;

    lua_State* read(As<lua_State*>) { return L; }
    bool read(As<bool>);
    float read(As<float>);
    int read(As<int>);
    std::uint8_t read(As<std::uint8_t>);
    std::string read(As<std::string>);
    FunctionArgument read(As<FunctionArgument>) { return {take(LUA_TFUNCTION, "function")}; }
    Vec2 read(As<Vec2>) { return {next<float>(), next<float>()}; }
    Size read(As<Size>) { return {next<float>(), next<float>()}; }
    Rect read(As<Rect>) { return {next<Vec2>(), next<Size>()}; }

    /// Every enumeration that Lua can name has the values 0, 1 and 2.
    template <class T>
    requires std::is_enum_v<T> T read(As<T>)
    {
        const int value = next<int>();
        if (value < 0 || value > 2)
            refuse("0, 1 or 2");
        return static_cast<T>(value);
    }

    template <class T>
    T* read(As<T*>)
    {
        T* object = dynamic_cast<T*>(toObject(L, ++_index));
        if (!object)
            refuse(userTypeName(typeid(T)));
        return object;
    }

    /// Only at the end of the arguments.
    template <class T>
    std::optional<T> read(As<std::optional<T>>)
    {
        return lua_isnoneornil(L, _index + 1) && _index + 1 >= lua_gettop(L) ? std::nullopt
                                                                             : std::optional(next<T>());
    }

    /// All the remaining arguments.
    template <class T>
    std::vector<T> read(As<std::vector<T>>)
    {
        std::vector<T> values;
        while (_index < lua_gettop(L))
            values.push_back(next<T>());
        return values;
    }

    lua_State* L;
    int _index = 0; ///< Of the argument read last.
};

template <class T>
void push(lua_State* L, const T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        lua_pushboolean(L, value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        lua_pushnumber(L, value);
    } else if constexpr (std::is_enum_v<T>) {
        lua_pushinteger(L, static_cast<int>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        lua_pushlstring(L, value.data(), value.size());
    } else if constexpr (std::is_convertible_v<T, Ref*>) {
        pushObject(L, value);
    } else if constexpr (requires { value.begin(); }) {
        lua_newtable(L);
        for (size_t i = 0; i < value.size(); ++i) {
            push(L, value[i]);
            lua_rawseti(L, -2, static_cast<int>(i + 1));
        }
    } else { // Vec2, Size, Rect
        const auto& [first, second] = value;
        push(L, first);
        push(L, second);
    }
}

/// Pushes a function that runs `body`, and turns what it throws into a Lua error that names `name`.
/// The body pushes its results.
void pushBoundFunction(lua_State* L, const std::string& name, std::function<void(lua_State*)> body);

/// Defines the Lua class for `T` and fills it.
template <class T>
class ClassBinding {
public:
    ClassBinding(lua_State* state, const char* name, const char* baseName = nullptr) : L(state), _name(name)
    {
        defineUserType(L, typeid(T), name, baseName,
                       [](Ref* object) { return dynamic_cast<T*>(object) != nullptr; });
    }
    ClassBinding(const ClassBinding&) = delete;
    ~ClassBinding() { lua_pop(L, 1); }

    /// For `cc.Class:name(...)`.
    template <class Function>
    ClassBinding& function(const char* name, Function function)
    {
        return add(name, true, std::function(function));
    }

    /// For `object:name(...)`: a lambda whose first parameter is the object, or a member function.
    template <class Function>
    ClassBinding& method(const char* name, Function function)
    {
        return add(name, false, std::function(function));
    }
    template <class Result, class Owner, class... Parameters>
    ClassBinding& method(const char* name, Result (Owner::*member)(Parameters...))
    {
        return add(name, false, std::function<Result(T*, Parameters...)>(member));
    }
    template <class Result, class Owner, class... Parameters>
    ClassBinding& method(const char* name, Result (Owner::*member)(Parameters...) const)
    {
        return add(name, false, std::function<Result(T*, Parameters...)>(member));
    }

private:
    template <class Result, class... Parameters>
    ClassBinding& add(const char* name, bool onClassTable, std::function<Result(Parameters...)> function)
    {
        pushBoundFunction(L, _name + ":" + name, [=](lua_State* state) {
            Arguments arguments(state);
            if (onClassTable)
                arguments.skipClassTable();
            // Braces evaluate from left to right.
            std::tuple<std::decay_t<Parameters>...> values{arguments.next<std::decay_t<Parameters>>()...};
            if constexpr (std::is_void_v<Result>)
                std::apply(function, std::move(values));
            else
                push(state, std::apply(function, std::move(values)));
        });
        lua_setfield(L, -2, name);
        return *this;
    }

    lua_State* L;
    std::string _name;
};

/// Makes the table `cc.<name>`, in which the three names stand for 0, 1 and 2.
void defineEnumeration(lua_State* L, const char* name, const char* const (&valueNames)[3]);

} // namespace engine
