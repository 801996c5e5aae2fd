#pragma once

#include "engine/base/Ref.h"

#include <lua.hpp>

#include <string>
#include <typeinfo>

// Engine objects as Lua sees them. Each object has at most one user data, which holds one reference.
//
// Lua's collector cannot see references between engine objects, and the engine cannot see what a Lua
// closure holds. A callback that the engine kept alive would therefore keep its own scene alive for
// ever. So callbacks live in their object's user data (`setCallback`), and the engine's ownership is
// repeated between the user data (`setOwner`): a tree that nobody holds is then plain Lua garbage.

namespace engine {

void openUserTypes(lua_State* L);

/// Makes the class table, which is both `cc.<Class>` and the registry's entry "cc.<Class>", and leaves
/// it on the stack. A base comes before the classes derived from it.
void defineUserType(lua_State* L, const std::type_info& type, const char* name, const char* baseName,
                    bool (*isInstance)(Ref*));
const char* userTypeName(const std::type_info& type);

/// Pushes nil for null.
void pushObject(lua_State* L, Ref* object);
/// Null for anything but an engine object.
Ref* toObject(lua_State* L, int index);
/// The class name of an engine object, otherwise Lua's own name for the type.
std::string typeNameAt(lua_State* L, int index);

/// From now on the two user data keep each other alive. Null ends the object's present tie.
void setOwner(lua_State* L, Ref* object, Ref* owner);
/// Stores the function at `index` in the object's user data.
void setCallback(lua_State* L, Ref* object, const char* slot, int index);
/// False, with nothing pushed, when there is none.
bool pushCallback(lua_State* L, Ref* object, const char* slot);

struct TypeMismatch {
    int index = 0;
    const char* expected = nullptr;
};

/// "argument #1 is 'string'; 'cc.Node' expected."
std::string describeMismatch(lua_State* L, const TypeMismatch& mismatch);

// Four calls for functions that are written directly against the Lua stack.

/// True for an object of the class or of one derived from it, for nil, and with `hasDefault` for a
/// missing value. Otherwise fills `mismatch`.
bool tolua_isusertype(lua_State* L, int index, const char* className, bool hasDefault,
                      TypeMismatch* mismatch);
/// `fallback` for a missing value, null for nil.
Ref* tolua_tousertype(lua_State* L, int index, Ref* fallback);
/// Raises a Lua error, so the caller must hold nothing that has a destructor. After a leading "#f",
/// which is dropped, the message goes on with the description of `mismatch`.
void tolua_error(lua_State* L, const char* message, const TypeMismatch* mismatch);
/// Sets a field of the table on top of the stack, without metamethods.
void tolua_function(lua_State* L, const char* name, lua_CFunction function);

/// Reads a string, a number as its text, or nil as the empty text. Logs any other type and returns false.
bool readLuaText(lua_State* L, int index, std::string& text);

} // namespace engine
