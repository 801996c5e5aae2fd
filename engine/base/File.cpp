/*
 * Passes UTF-8 paths to the wide Windows file calls, so that names outside the current code page
 * work.
 */
#include "engine/base/File.h"

#include "engine/base/Text.h"

#include <windows.h>

#include <algorithm>

namespace engine {

File openFile(const std::string& path, const char* mode)
{
    return File(_wfopen(toWide(path).c_str(), toWide(mode).c_str()));
}

bool isRegularFile(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(toWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string absolutePath(const std::string& path)
{
    const std::wstring wide = toWide(path.empty() ? "." : path);
    // Without a buffer the call returns the length including the closing zero; the second call
    // returns it without, so the resize drops one character.
    std::wstring full(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr), L'\0');
    full.resize(GetFullPathNameW(wide.c_str(), full.size(), full.data(), nullptr));
    std::ranges::replace(full, L'\\', L'/');
    return full.empty() ? path : toUtf8(full);
}

} // namespace engine
