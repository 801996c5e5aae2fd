#include "engine/base/Log.h"

#include "engine/base/Text.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::string formatLine(const char* format, va_list arguments)
{
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);

    std::string line(std::max(length, 0) + 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, arguments);
    line.pop_back();
    return line;
}

bool isConnected(DWORD standardHandle)
{
    return GetFileType(GetStdHandle(standardHandle)) != FILE_TYPE_UNKNOWN;
}

} // namespace

void log(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    logText(formatLine(format, arguments));
    va_end(arguments);
}

void logText(std::string line)
{
    line += '\n';
    std::wstring wide = toWide(line);
    std::ranges::replace(wide, L'\0', L' '); // The debug output would end there.

    // Never destroyed, because static destructors log too.
    static auto& mutex = *new std::mutex;
    const std::lock_guard lock(mutex);

    // A console has a code page of its own and shows UTF-8 bytes wrongly; files and pipes refuse this call.
    const auto output = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
    DWORD written = 0;
    if (!_isatty(_fileno(stdout)) || !WriteConsoleW(output, wide.data(), wide.size(), &written, nullptr)) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    }
    OutputDebugStringW(wide.c_str());
}

void attachParentConsole()
{
    const bool hasOutput = isConnected(STD_OUTPUT_HANDLE);
    const bool hasErrors = isConnected(STD_ERROR_HANDLE);
    if ((!hasOutput || !hasErrors) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!hasOutput)
            std::freopen("CONOUT$", "w", stdout);
        if (!hasErrors)
            std::freopen("CONOUT$", "w", stderr);
    }
    // So that what scripts write shows at once, and in order with the log.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
}

} // namespace engine
