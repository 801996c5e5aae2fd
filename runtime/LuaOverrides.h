#pragma once

struct lua_State;

/// Makes `cc.FileUtils`' `addSearchPath` take a relative path from the resource root, where the client
/// pushes the project. Does nothing in a state without that class.
void installLuaOverrides(lua_State* L);
