#include "tests/support/WindowTest.h"

#include "app/LaunchConfig.h"
#include "app/win32/SimulatorWindow.h"
#include "engine/lua/LuaEngine.h"
#include "runtime/ResourceRoot.h"

#include <GL/gl.h>

using namespace engine;

std::string logOf(const std::function<void()>& action)
{
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

WindowTest::WindowTest()
{
    resourceRoot = folder.path();
    setUpResourceRoot();
    ScriptEngineManager::getInstance()->setCurrentEngine(LuaEngine::getInstance());
}

WindowTest::~WindowTest()
{
    director->shutDown();
}

void WindowTest::openWindow()
{
    LaunchConfig* config = LaunchConfig::getInstance();
    config->loadConfigFile();
    const Size size = config->getInitialFrameSize();
    setUpSimulatorWindow(config->getViewTitle(), size.width, size.height, config->startsInLandscape(), 1);
    window = findWindowOf(GetCurrentProcessId());
    if (!window)
        throw std::runtime_error("there is no window");
}

void WindowTest::openSmallWindow()
{
    folder.write("config.json", R"({"init_cfg": {"width": 400, "height": 300}})");
    openWindow();
    scene = Scene::create();
    director->runWithScene(scene);
    frame();
}

void WindowTest::frame(float seconds)
{
    director->getOpenGLView()->pollEvents();
    director->runFrame(seconds);
    glFinish();
}

bool WindowTest::framesUntil(const std::function<bool()>& condition)
{
    return eventually([&] {
        frame();
        return condition();
    });
}

testing::AssertionResult WindowTest::shows(int x, int y, std::uint32_t color)
{
    std::uint32_t seen = 0;
    const auto isNear = [&](int shift) {
        return std::abs(int(seen >> shift & 0xff) - int(color >> shift & 0xff)) <= 2;
    };
    const bool matched = framesUntil([&] {
        seen = pixelAt(window, x, y);
        return isNear(0) && isNear(8) && isNear(16);
    });
    return testing::AssertionResult(matched) << (testing::Message() << "the pixel is " << std::hex << seen);
}

RECT WindowTest::inkIn(RECT area)
{
    frame();
    std::vector<std::uint32_t> pixels = capture(window, area);
    EXPECT_TRUE(framesUntil([&] { return std::exchange(pixels, capture(window, area)) == pixels; }));

    RECT ink = {};
    auto pixel = pixels.begin();
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const RECT dot = {x, y, x + 1, y + 1};
            if (*pixel++ != black)
                UnionRect(&ink, &ink, &dot);
        }
    }
    return ink;
}

void WindowTest::awaitMessage(UINT message)
{
    MSG queued;
    ASSERT_TRUE(eventually([&] { return PeekMessageW(&queued, window, message, message, PM_NOREMOVE); }));
    frame();
}

void WindowTest::press(int x, int y)
{
    moveMouse(window, x, y);
    setMouseButton(true);
    awaitMessage(WM_LBUTTONDOWN);
}

void WindowTest::release(int x, int y)
{
    moveMouse(window, x, y);
    setMouseButton(false);
    awaitMessage(WM_LBUTTONUP);
}

void WindowTest::click(int x, int y)
{
    press(x, y);
    release(x, y);
}

void WindowTest::tapKey(WORD virtualKey)
{
    setKey(window, virtualKey, true);
    setKey(window, virtualKey, false);
    awaitMessage(WM_KEYUP);
}

void WindowTest::lua(const std::string& source)
{
    EXPECT_EQ(LuaEngine::getInstance()->executeString(source), 0) << source;
}

std::string WindowTest::eval(const std::string& expression)
{
    lua("_value = tostring((" + expression + "))");
    lua_State* L = LuaEngine::getInstance()->getLuaState();
    lua_getglobal(L, "_value");
    const std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(failed)";
    lua_pop(L, 1);
    return value;
}
