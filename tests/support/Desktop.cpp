/*
 * Reads what the screen shows of a window and sends mouse and keyboard input through the system's
 * own queue. Points are given in client pixels and converted to screen positions first. Because
 * the pixels come from the screen, another window in front would be captured too.
 */
#include "tests/support/Desktop.h"

#include "engine/base/Text.h"

std::vector<std::uint32_t> capture(HWND window, RECT area)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    POINT corner = {area.left, area.top};
    ClientToScreen(window, &corner);

    BITMAPINFO info = {};
    // The negative height puts the top row first. At 32 bits a pixel the rows have no padding, so
    // the pixel (x, y) is at y * width + x.
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, corner.x, corner.y, SRCCOPY);

    // The bits belong to the bitmap and vanish with it, so they are copied before the clean-up.
    std::vector<std::uint32_t> pixels(static_cast<std::uint32_t*>(bits),
                                      static_cast<std::uint32_t*>(bits) + width * height);
    // The fourth byte of a pixel carries no colour and would spoil comparisons.
    for (std::uint32_t& pixel : pixels)
        pixel &= white;
    // A bitmap cannot be deleted while it is selected into a device context, so the context goes
    // first.
    DeleteDC(memory);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
    return pixels;
}

std::uint32_t pixelAt(HWND window, int x, int y)
{
    return capture(window, {x, y, x + 1, y + 1})[0];
}

SIZE clientSize(HWND window)
{
    RECT client = {};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

std::string titleOf(HWND window)
{
    wchar_t title[256] = {};
    GetWindowTextW(window, title, std::size(title));
    return engine::toUtf8(title);
}

HWND findWindowOf(DWORD processId, const wchar_t* className, bool evenHidden)
{
    // Each search goes on behind the window found last, and a null class name matches any class.
    for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, className, nullptr));) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == processId && (evenHidden || IsWindowVisible(window)))
            return window;
    }
    return nullptr;
}

void moveMouse(HWND window, int x, int y)
{
    POINT point = {x, y};
    ClientToScreen(window, &point);
    SetCursorPos(point.x, point.y);
    mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
}

void setMouseButton(bool down)
{
    mouse_event(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

void setKey(HWND window, WORD virtualKey, bool down)
{
    // Key events go to whichever window is in the foreground.
    SetForegroundWindow(window);
    // The four arrow keys have consecutive codes. The extended flag tells them from the arrows on
    // the number pad.
    const bool isArrow = virtualKey >= VK_LEFT && virtualKey <= VK_DOWN;
    keybd_event(virtualKey, MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC),
                (down ? 0 : KEYEVENTF_KEYUP) | (isArrow ? KEYEVENTF_EXTENDEDKEY : 0), 0);
}
