#pragma once

#include <lua.hpp>

namespace engine {

/// Nodes, labels, menus, actions and listeners.
void bindSceneClasses(lua_State* L);
/// The director and the other objects of which there is one.
void bindServiceClasses(lua_State* L);

/// Keeps the user data of the director's scenes alive, and with them their nodes' callbacks.
void anchorScenes(lua_State* L);

} // namespace engine
