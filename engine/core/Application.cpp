#include "engine/core/Application.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/core/Director.h"

#include <windows.h>

#include <mmsystem.h>

namespace engine {
namespace {

Application* sharedApplication = nullptr;

std::string userLocaleText(LCTYPE type)
{
    wchar_t text[128] = {};
    GetLocaleInfoW(GetUserDefaultUILanguage(), type, text, std::size(text));
    return toUtf8(text);
}

} // namespace

Application::Application()
{
    sharedApplication = this;
    attachParentConsole();
}

Application::~Application()
{
    sharedApplication = nullptr;
}

Application* Application::getInstance()
{
    return sharedApplication;
}

int Application::run()
{
    Director* director = Director::getInstance();
    const bool launched = onLaunchFinished() && director->getOpenGLView();
    if (launched)
        runFrames();
    director->shutDown();
    return launched ? windowClosed : launchFailed;
}

void Application::runFrames()
{
    using namespace std::chrono;
    // After a hold-up (an open menu, the debugger) the game goes on where it was instead of leaping.
    constexpr float longestStep = 0.25f;

    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    timeBeginPeriod(1); // Otherwise Windows rounds every sleep up to 15.6 ms.

    auto lastFrame = steady_clock::now();
    auto due = lastFrame;
    for (view->pollEvents(); !view->shouldClose(); view->pollEvents()) {
        const auto now = steady_clock::now();
        director->runFrame(std::min(duration<float>(now - lastFrame).count(), longestStep));
        lastFrame = now;

        // Counting from the last deadline, not from now, keeps the rate exact despite uneven sleeps.
        const auto finished = steady_clock::now();
        due = std::max(due + duration_cast<steady_clock::duration>(_frameInterval), finished);
        Sleep(ceil<milliseconds>(due - finished).count());
    }
    timeEndPeriod(1);
}

void Application::setAnimationInterval(double seconds)
{
    _frameInterval = std::chrono::duration<double>(seconds);
}

std::string Application::getCurrentLanguage() const
{
    return userLocaleText(LOCALE_SENGLISHLANGUAGENAME);
}

std::string Application::getCurrentLanguageCode() const
{
    return userLocaleText(LOCALE_SISO639LANGNAME);
}

} // namespace engine
