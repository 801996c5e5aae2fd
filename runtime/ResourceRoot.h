#pragma once

#include <string>
#include <string_view>

/// The game's folder. After `setUpResourceRoot` it has slashes only, ends in one, may be relative, and
/// never changes again, so any thread may read it.
extern std::string resourceRoot;

/// Gives `resourceRoot` its final form, by default two levels above the executable, and puts it first in
/// the search paths. Always true.
bool setUpResourceRoot();

/// Whether `resourceRoot + name` can only be an ordinary file under the root, and one that a client may
/// write or delete.
bool staysInsideResourceRoot(std::string name);

/// `from` must not be empty and must not occur in `to`.
std::string& replaceEveryOccurrence(std::string& text, std::string_view from, std::string_view to);
