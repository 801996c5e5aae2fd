#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

/// Held while a game's file is looked up, read, replaced or deleted, so that none of these meets another
/// half done. Frames need it, so nobody waits for a client or for another program while holding it.
inline std::mutex gameFilesMutex;

// These take UTF-8 paths as they are, without the search paths. Any thread.

/// Null on failure, with the reason in `errno`.
File openFile(const std::string& path, const char* mode);

/// False for a directory.
bool isRegularFile(const std::string& path);

/// Resolved against the current directory, with forward slashes and without "." and "..".
std::string absolutePath(const std::string& path);

} // namespace engine
