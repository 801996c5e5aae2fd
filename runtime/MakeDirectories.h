#pragma once

#include <string>

/// Creates the missing levels of a path that has slashes between them. False, with a message on the
/// error stream, at the first level that cannot be created.
bool makeDirectories(std::string path);
