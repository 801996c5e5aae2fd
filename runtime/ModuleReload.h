#pragma once

#include <string>

/// Lets the running game take up a new version of a module; the empty name means the entry script.
/// Whatever the result, the resource caches are emptied and every timer ends; actions go on.
/// False when the module is missing, does not compile or raises an error. Main thread only.
bool reloadModule(const std::string& moduleName);
