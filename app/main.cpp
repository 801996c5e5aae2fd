#include "app/AppDelegate.h"
#include "engine/base/Text.h"
#include "runtime/ResourceRoot.h"

#include <windows.h>

#include <shellapi.h>

namespace {

constexpr int exitCodeNoWindow = 2;

std::string firstArgument()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::string first = count >= 2 ? engine::toUtf8(arguments[1]) : "";
    LocalFree(arguments);
    return first;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    resourceRoot = firstArgument();
    AppDelegate application;
    const int result = engine::Application::getInstance()->run();
    return result == engine::Application::launchFailed ? exitCodeNoWindow : result;
}
