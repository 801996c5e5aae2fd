#include "engine/core/GLView.h"

#include "engine/base/Log.h"

#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>

namespace engine {
namespace {

int toPixels(float length, float zoomFactor)
{
    return std::max(1L, std::lround(length * zoomFactor));
}

/// Empty for a key that games are not told about.
std::string keyName(int key)
{
    static const std::map<int, const char*> names = {
        {GLFW_KEY_SPACE, "space"},
        {GLFW_KEY_ESCAPE, "escape"},
        {GLFW_KEY_ENTER, "enter"},
        {GLFW_KEY_KP_ENTER, "enter"},
        {GLFW_KEY_BACKSPACE, "backspace"},
        {GLFW_KEY_TAB, "tab"},
        {GLFW_KEY_DELETE, "delete"},
        {GLFW_KEY_LEFT, "left"},
        {GLFW_KEY_RIGHT, "right"},
        {GLFW_KEY_UP, "up"},
        {GLFW_KEY_DOWN, "down"},
        {GLFW_KEY_LEFT_SHIFT, "shift"},
        {GLFW_KEY_RIGHT_SHIFT, "shift"},
        {GLFW_KEY_LEFT_CONTROL, "control"},
        {GLFW_KEY_RIGHT_CONTROL, "control"},
    };
    if (const auto named = names.find(key); named != names.end())
        return named->second;
    if (key > GLFW_KEY_SPACE && key <= GLFW_KEY_GRAVE_ACCENT) // GLFW numbers these by their ASCII codes.
        return {static_cast<char>(std::tolower(key))};
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12)
        return "f" + std::to_string(key - GLFW_KEY_F1 + 1);
    return {};
}

} // namespace

GLView* GLView::createWithRect(const std::string& viewName, Rect rect, float frameZoomFactor)
{
    glfwSetErrorCallback([](int, const char* description) { log("GLFW: %s", description); });
    if (!glfwInit())
        return nullptr;

    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE); // Until it has been fitted to the screen.
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2); // For textures of any size.
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    GLFWwindow* window =
        glfwCreateWindow(toPixels(rect.size.width, frameZoomFactor),
                         toPixels(rect.size.height, frameZoomFactor), viewName.c_str(), nullptr, nullptr);
    if (!window) {
        glfwTerminate();
        return nullptr;
    }
    return autoreleased(new GLView(window, rect.size, frameZoomFactor));
}

GLView::GLView(GLFWwindow* window, Size frameSize, float zoomFactor)
    : GLViewProtocol(frameSize), _window(window), _zoomFactor(zoomFactor)
{
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0); // The frame loop keeps the pace.

    glfwSetWindowUserPointer(window, this);
    glfwSetMouseButtonCallback(window, [](GLFWwindow* source, int button, int action, int) {
        of(source)->onMouseButton(button, action);
    });
    glfwSetCursorPosCallback(window, [](GLFWwindow* source, double x, double y) {
        of(source)->onCursorMoved({static_cast<float>(x), static_cast<float>(y)});
    });
    glfwSetKeyCallback(
        window, [](GLFWwindow* source, int key, int, int action, int) { of(source)->onKey(key, action); });

    resizeWindow();
    glfwShowWindow(window);
}

GLView::~GLView()
{
    glfwTerminate();
}

GLView* GLView::of(GLFWwindow* window)
{
    return static_cast<GLView*>(glfwGetWindowUserPointer(window));
}

void GLView::setFrameSize(float width, float height)
{
    GLViewProtocol::setFrameSize(width, height);
    resizeWindow();
}

void GLView::setFrameZoomFactor(float zoomFactor)
{
    assert(zoomFactor > 0 && "zoomFactor must be larger than 0");
    if (std::abs(zoomFactor - _zoomFactor) < std::numeric_limits<float>::epsilon())
        return;
    _zoomFactor = zoomFactor;
    resizeWindow();
}

void GLView::resizeWindow()
{
    // Windows keeps the old size for a minimised window and goes back to it on restoring.
    if (isMinimized())
        glfwRestoreWindow(_window);

    const HWND handle = glfwGetWin32Window(_window);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;
    RECT outer = {};
    RECT client = {};
    GetWindowRect(handle, &outer);
    GetClientRect(handle, &client);
    const SIZE borders = {outer.right - outer.left - client.right, outer.bottom - outer.top - client.bottom};

    // Windows would cut each side down by itself, which distorts the picture.
    const Size frame = getFrameSize();
    const float factor = std::min({_zoomFactor, (work.right - work.left - borders.cx) / frame.width,
                                   (work.bottom - work.top - borders.cy) / frame.height});
    const LONG width = toPixels(frame.width, factor) + borders.cx;
    const LONG height = toPixels(frame.height, factor) + borders.cy;
    SetWindowPos(handle, nullptr, std::max(work.left, std::min(outer.left, work.right - width)),
                 std::max(work.top, std::min(outer.top, work.bottom - height)), width, height,
                 SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOZORDER);
}

Size GLView::getWindowSize() const
{
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(_window, &width, &height);
    return {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

Rect GLView::getViewport() const
{
    const Size window = getWindowSize();
    const Rect part = getCoveredPart();
    return {{part.origin.x * window.width, part.origin.y * window.height},
            {part.size.width * window.width, part.size.height * window.height}};
}

Vec2 GLView::convertToDesign(Vec2 windowPoint) const
{
    const Rect viewport = getViewport();
    const Rect visible = getVisibleRect();
    const Vec2 inViewport = Vec2{windowPoint.x, getWindowSize().height - windowPoint.y} - viewport.origin;
    return visible.origin + Vec2{inViewport.x * visible.size.width / viewport.size.width,
                                 inViewport.y * visible.size.height / viewport.size.height};
}

void GLView::pollEvents()
{
    glfwPollEvents();
}

void GLView::discardPresses()
{
    std::erase_if(_input, [](const Input& input) {
        return input.kind != Input::Kind::TouchEnded && input.kind != Input::Kind::KeyReleased;
    });
}

bool GLView::shouldClose() const
{
    return glfwWindowShouldClose(_window);
}

bool GLView::isMinimized() const
{
    return glfwGetWindowAttrib(_window, GLFW_ICONIFIED);
}

void GLView::swapBuffers()
{
    glfwSwapBuffers(_window);
}

void GLView::onMouseButton(int button, int action)
{
    if (button != GLFW_MOUSE_BUTTON_LEFT)
        return;
    _touching = action == GLFW_PRESS;
    _input.push_back({_touching ? Input::Kind::TouchBegan : Input::Kind::TouchEnded, _cursor, {}});
}

void GLView::onCursorMoved(Vec2 location)
{
    if (std::exchange(_cursor, location) != location && _touching)
        _input.push_back({Input::Kind::TouchMoved, location, {}});
}

void GLView::onKey(int key, int action)
{
    std::string name = keyName(key);
    if (action != GLFW_REPEAT && !name.empty())
        _input.push_back(
            {action == GLFW_PRESS ? Input::Kind::KeyPressed : Input::Kind::KeyReleased, {}, std::move(name)});
}

} // namespace engine
