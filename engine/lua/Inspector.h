#pragma once

#include <lua.hpp>

#include <string>

namespace engine {

/// Looks into the function that a hook has stopped. Only `evaluate` can run any of the game's code.
class Inspector {
public:
    explicit Inspector(lua_State* state) : L(state) {}

    /// One "name = value" a line.
    std::string listLocals() const;
    /// The values of an expression that sees the function's locals, upvalues and globals, or its error.
    std::string evaluate(const std::string& expression) const;

private:
    std::string describe(int index, bool withContents = true) const;
    std::string describeTable(int index) const;
    void pushScope() const;

    lua_State* L;
};

} // namespace engine
