#pragma once

#include "engine/core/Director.h"
#include "tests/support/Desktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Wait.h"

#include <gmock/gmock.h>

/// What the action writes to the log.
std::string logOf(const std::function<void()>& action);

/// For tests that make a real window's frames themselves. `folder` is the resource root.
class WindowTest : public testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    /// Reads "config.json" and opens the simulator window as the program does.
    void openWindow();
    /// The same, 400 x 300, with an empty scene running.
    void openSmallWindow();

    void frame(float seconds = 0);
    /// Makes frames until the condition holds.
    [[nodiscard]] bool framesUntil(const std::function<bool()>& condition);
    /// Whether the client pixel comes to have that colour, give or take rounding.
    testing::AssertionResult shows(int x, int y, std::uint32_t color);
    /// Makes frames until the area holds still, and returns the bounds of what is not black in it.
    RECT inkIn(RECT area);

    /// These return after the frame that delivered the input.
    void press(int x, int y);
    void release(int x, int y);
    void click(int x, int y);
    void tapKey(WORD virtualKey);

    /// Fails the test when the chunk fails.
    void lua(const std::string& source);
    /// The expression's value as text.
    std::string eval(const std::string& expression);

    engine::Director* const director = engine::Director::getInstance();
    TempFolder folder;
    HWND window = nullptr;
    engine::Scene* scene = nullptr;

private:
    void awaitMessage(UINT message);
};
