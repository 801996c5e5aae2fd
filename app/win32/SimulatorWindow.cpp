#include "app/win32/SimulatorWindow.h"

#include "app/AppDirectory.h"
#include "app/LaunchConfig.h"
#include "app/win32/resource.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/core/Director.h"

#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int viewPopupIndex = 1;
constexpr int controlPopupIndex = 2;
constexpr int exitCodeRestart = -1;
constexpr DWORD longestStartUpMilliseconds = 5000;

struct ZoomStep {
    int command;
    int percent;
};
constexpr ZoomStep zoomSteps[] = {
    {ID_VIEW_ZOOM_100, 100}, {ID_VIEW_ZOOM_75, 75}, {ID_VIEW_ZOOM_50, 50}, {ID_VIEW_ZOOM_25, 25}};

engine::GLView* simulatorView = nullptr; // The director holds it.
bool landscapeMode = false;
engine::Size windowFrameSize; // The longer side first, whatever the orientation.
WNDPROC previousWindowProc = nullptr;

/// The process that a restart has made. It is let go at exit, after the servers have stopped, so it finds
/// the ports free and the file store final.
struct Successor {
    ~Successor()
    {
        if (!process.hThread)
            return;
        ResumeThread(process.hThread);
        // It attaches to our console for its log, which it can do only while this process exists.
        WaitForInputIdle(process.hProcess, longestStartUpMilliseconds);
    }

    PROCESS_INFORMATION process = {};
} successor;

HWND windowHandle()
{
    return glfwGetWin32Window(simulatorView->getWindow());
}

engine::Size orientedFrameSize()
{
    return landscapeMode ? windowFrameSize : engine::Size{windowFrameSize.height, windowFrameSize.width};
}

engine::Size frameSizeOfPreset(int index)
{
    const ScreenSizePreset preset = LaunchConfig::getInstance()->getScreenSizePreset(index);
    return landscapeForm(preset.width, preset.height);
}

// Wine adds items of its own to the system menu, so the pop-up has no fixed position.
HMENU findViewMenu()
{
    const HMENU systemMenu = GetSystemMenu(windowHandle(), FALSE);
    for (int position = 0; position < GetMenuItemCount(systemMenu); ++position) {
        const HMENU popup = GetSubMenu(systemMenu, position);
        if (popup && GetMenuState(popup, ID_VIEW_PORTRAIT, MF_BYCOMMAND) != static_cast<UINT>(-1))
            return popup;
    }
    return nullptr;
}

void attachPopups()
{
    const HMENU resource = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_SIMULATOR_MENU));
    const HMENU systemMenu = GetSystemMenu(windowHandle(), FALSE);
    AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
    if (!systemMenu || !resource)
        return;
    AppendMenuW(systemMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(GetSubMenu(resource, viewPopupIndex)),
                L"view");
    AppendMenuW(systemMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(GetSubMenu(resource, controlPopupIndex)),
                L"control");
}

/// A menu takes a single ampersand for the mark of a shortcut and does not show it.
std::wstring toMenuText(const std::string& title)
{
    std::wstring text;
    for (const wchar_t character : engine::toWide(title))
        text.append(character == L'&' ? 2 : 1, character);
    return text;
}

void addScreenSizeMenuItems()
{
    const HMENU viewMenu = findViewMenu();
    const LaunchConfig* config = LaunchConfig::getInstance();
    for (int i = config->getScreenSizePresetCount() - 1; i >= 0; --i) {
        std::wstring text = toMenuText(config->getScreenSizePreset(i).title);
        MENUITEMINFOW item = {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_STRING | MIIM_ID | MIIM_FTYPE;
        item.fType = MFT_STRING;
        item.wID = ID_VIEW_FIRST_PRESET + i;
        item.dwTypeData = text.data();
        item.cch = text.size();
        InsertMenuItemW(viewMenu, 0, TRUE, &item);
    }
}

void updateViewMenuChecks()
{
    const HMENU viewMenu = findViewMenu();
    const auto mark = [&](int item, UINT addressing, bool marked) {
        CheckMenuItem(viewMenu, item, addressing | (marked ? MF_CHECKED : MF_UNCHECKED));
    };

    mark(ID_VIEW_PORTRAIT, MF_BYCOMMAND, !landscapeMode);
    mark(ID_VIEW_LANDSCAPE, MF_BYCOMMAND, landscapeMode);
    for (int i = 0; i < LaunchConfig::getInstance()->getScreenSizePresetCount(); ++i)
        mark(i, MF_BYPOSITION, frameSizeOfPreset(i) == windowFrameSize);
    const int percent = static_cast<int>(simulatorView->getFrameZoomFactor() * 100.0f);
    for (const ZoomStep& step : zoomSteps)
        mark(step.command, MF_BYCOMMAND, step.percent == percent);
}

void applyFrameSize()
{
    // Setting the frame size resets the design resolution, which is the game's to choose.
    const engine::ResolutionPolicy policy = simulatorView->getResolutionPolicy();
    const engine::Size design = simulatorView->getDesignResolutionSize();
    const engine::Size frame = orientedFrameSize();
    simulatorView->setFrameSize(frame.width, frame.height);
    simulatorView->setDesignResolutionSize(design.width, design.height, policy);
    updateViewMenuChecks();
}

void applyScreenSizePreset(int command)
{
    const int index = command - ID_VIEW_FIRST_PRESET;
    if (index < 0 || index >= LaunchConfig::getInstance()->getScreenSizePresetCount())
        return;
    windowFrameSize = frameSizeOfPreset(index);
    applyFrameSize();
}

void switchOrientation(int command)
{
    const bool landscape = command == ID_VIEW_LANDSCAPE;
    if (landscape == landscapeMode)
        return;
    landscapeMode = landscape;
    applyFrameSize();
}

void setFrameZoom(int command)
{
    for (const ZoomStep& step : zoomSteps) {
        if (step.command == command)
            simulatorView->setFrameZoomFactor(step.percent / 100.0f);
    }
    applyFrameSize();
}

void restartSimulator()
{
    std::wstring commandLine = GetCommandLineW(); // A copy, because CreateProcessW may write to it.
    STARTUPINFOW startup = {};
    GetStartupInfoW(&startup);
    if (!CreateProcessW(executablePath().c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        NORMAL_PRIORITY_CLASS | CREATE_SUSPENDED, nullptr, nullptr, &startup,
                        &successor.process))
        return;
    DestroyWindow(windowHandle()); // Or it would stay, frozen, while the successor starts up.
    // Unlike a bare ExitProcess, this stops the servers first. A thread that is killed could be writing a
    // file, and Wine may keep the port of one that is killed inside `select`.
    std::exit(exitCodeRestart);
}

INT_PTR CALLBACK aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

void showAboutDialog()
{
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ABOUT), windowHandle(), aboutDialogProc,
                    0);
}

void runSystemCommand(int command)
{
    switch (command) {
    case ID_VIEW_PORTRAIT:
    case ID_VIEW_LANDSCAPE:
        return switchOrientation(command);
    case ID_HELP_ABOUT:
        return showAboutDialog();
    case ID_FILE_EXIT:
        return closeSimulatorWindow();
    case ID_CONTROL_RESTART:
        return restartSimulator();
    case ID_VIEW_ZOOM_100:
    case ID_VIEW_ZOOM_75:
    case ID_VIEW_ZOOM_50:
    case ID_VIEW_ZOOM_25:
        return setFrameZoom(command);
    default:
        return applyScreenSizePreset(command);
    }
}

LRESULT CALLBACK simulatorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN && wParam == VK_F5)
        restartSimulator();
    else if (message == WM_SYSCOMMAND)
        runSystemCommand(LOWORD(wParam));
    return CallWindowProcW(previousWindowProc, window, message, wParam, lParam);
}

void reportMissingView(engine::Size frame)
{
    char text[160];
    std::snprintf(text, sizeof text, "Cannot open a window of %.0f x %.0f pixels with OpenGL 2.0 or later.",
                  frame.width, frame.height);
    engine::log("%s", text);
    MessageBoxW(nullptr, engine::toWide(text).c_str(), L"Brindlemoor", MB_OK | MB_ICONERROR);
}

} // namespace

void setUpSimulatorWindow(const std::string& title, float width, float height, bool landscape, float zoom)
{
    if (simulatorView)
        return;
    landscapeMode = landscape;
    windowFrameSize = landscapeForm(width, height);

    simulatorView = engine::GLView::createWithRect(title, {{0, 0}, orientedFrameSize()}, zoom);
    if (!simulatorView) {
        reportMissingView(orientedFrameSize());
        return;
    }
    engine::Director::getInstance()->setOpenGLView(simulatorView);

    attachPopups();
    addScreenSizeMenuItems();
    updateViewMenuChecks();

    previousWindowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(windowHandle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(simulatorWindowProc)));
    if (!previousWindowProc)
        std::printf("SetWindowLong NewWndProc Error:%d\n", static_cast<int>(GetLastError()));
}

void closeSimulatorWindow()
{
    SendMessageW(windowHandle(), WM_CLOSE, 0, 0);
}
