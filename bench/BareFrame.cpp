// The least that a program must do to show one OpenGL frame in a window of the host's default size.

#include "bench/Baselines.h"

#include <windows.h>

#include <GL/gl.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const HWND window = CreateWindowW(L"STATIC", L"Bare", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 960, 640,
                                      nullptr, nullptr, nullptr, nullptr);
    const HDC context = GetDC(window);
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.cColorBits = 24;
    if (!SetPixelFormat(context, ChoosePixelFormat(context, &format), &format) ||
        !wglMakeCurrent(context, wglCreateContext(context)))
        return 1;

    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers(context);
    SetEvent(OpenEventW(EVENT_MODIFY_STATE, FALSE, bareFrameEvent));
    return 0;
}
