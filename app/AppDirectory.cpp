#include "app/AppDirectory.h"

#include "engine/base/Text.h"

#include <windows.h>

std::wstring executablePath()
{
    for (std::wstring path(MAX_PATH, L'\0');; path.resize(path.size() * 2)) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), path.size());
        if (length < path.size())
            return path.substr(0, length);
    }
}

// The executable's path is absolute already. Making "C:" absolute would give that drive's current directory.
std::string directoryOf(const std::wstring& path)
{
    return engine::toUtf8(path.substr(0, path.rfind(L'\\')));
}

std::string appDirectory()
{
    return directoryOf(executablePath());
}
