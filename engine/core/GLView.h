#pragma once

#include "engine/core/GLViewProtocol.h"
#include "engine/core/Input.h"

#include <string>
#include <vector>

struct GLFWwindow;

namespace engine {

/// The game window with its OpenGL context. One at a time; main thread only.
class GLView : public GLViewProtocol {
public:
    /// The client area is the rectangle's size times the zoom factor, or as much less as keeps the window
    /// within its monitor's work area. Logs the reason and returns null when there can be no window.
    static GLView* createWithRect(const std::string& viewName, Rect rect, float frameZoomFactor);

    GLFWwindow* getWindow() const { return _window; }

    void setFrameSize(float width, float height) override;
    float getFrameZoomFactor() const { return _zoomFactor; }
    void setFrameZoomFactor(float zoomFactor);

    /// The client area as it really is: Windows may keep it smaller or larger than was asked.
    Size getWindowSize() const;
    /// Where the visible rectangle is drawn, in window pixels.
    Rect getViewport() const;
    /// From window pixels (top left, downwards) to design units.
    Vec2 convertToDesign(Vec2 windowPoint) const;

    /// Handles the window's messages. Input is only collected here: GLFW may not be re-entered from
    /// its callbacks, and a game's callback may stop in the debugger, which polls.
    void pollEvents();
    std::vector<Input> takeInput() { return std::exchange(_input, {}); }
    /// Forgets the collected input, but for releases, which end presses that the game has seen.
    void discardPresses();

    bool shouldClose() const;
    bool isMinimized() const;
    void swapBuffers();

private:
    GLView(GLFWwindow* window, Size frameSize, float zoomFactor);
    ~GLView() override;

    static GLView* of(GLFWwindow* window);
    void resizeWindow();
    void onMouseButton(int button, int action);
    void onCursorMoved(Vec2 location);
    void onKey(int key, int action);

    GLFWwindow* _window;
    float _zoomFactor;
    Vec2 _cursor;
    bool _touching = false;
    std::vector<Input> _input;
};

} // namespace engine
