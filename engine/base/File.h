#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace engine {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// These take UTF-8 paths as they are, without the search paths. Any thread.

/// Null on failure, with the reason in `errno`.
File openFile(const std::string& path, const char* mode);

/// False for a directory.
bool isRegularFile(const std::string& path);

/// Resolved against the current directory, with forward slashes and without "." and "..".
std::string absolutePath(const std::string& path);

} // namespace engine
