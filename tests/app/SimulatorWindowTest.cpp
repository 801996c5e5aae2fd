#include "app/win32/SimulatorWindow.h"
#include "engine/base/Text.h"
#include "tests/support/WindowTest.h"

#include <thread>

using namespace engine;

namespace {

class Simulator : public WindowTest {
protected:
    /// The items, with "*" before a marked one and "-" for a separator.
    static std::string describe(HMENU menu)
    {
        std::string items;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t text[100] = {};
            GetMenuStringW(menu, i, text, std::size(text), MF_BYPOSITION);
            items += GetMenuState(menu, i, MF_BYPOSITION) & MF_CHECKED ? "|*" : "|";
            items += text[0] ? toUtf8(text) : "-";
        }
        return items;
    }

    HMENU popupFromEnd(int place) const
    {
        const HMENU menu = GetSystemMenu(window, FALSE);
        return GetSubMenu(menu, GetMenuItemCount(menu) - place);
    }

    /// The client size and the marked items of "view".
    std::string state() const
    {
        const SIZE size = clientSize(window);
        std::string text = std::to_string(size.cx) + "x" + std::to_string(size.cy);
        std::istringstream items(describe(popupFromEnd(2)));
        for (std::string item; std::getline(items, item, '|');) {
            if (item.starts_with('*'))
                text += ' ' + item.substr(1);
        }
        return text;
    }

    void choose(int command) { SendMessageW(window, WM_SYSCOMMAND, command, 0); }
};

} // namespace

TEST_F(Simulator, MenuCommandsChangeSizeAndMarksAndKeepTheDesignResolution)
{
    folder.write("config.json",
                 R"({"init_cfg": {"name": "gäme 日本", "width": 400, "height": 600, "isLandscape": false},
        "simulator_screen_size": [{"title": "日本", "width": 600, "height": 400}, {"title": "R&D", "width": 800, "height": 480},
                                  {"title": "tall", "width": 480, "height": 800}]})");
    openWindow();
    setUpSimulatorWindow("a second call", 100, 100, true, 1);
    GLView* view = director->getOpenGLView();
    view->setDesignResolutionSize(320, 200, ResolutionPolicy::Letterbox);

    EXPECT_EQ(titleOf(window), "gäme 日本");
    EXPECT_THAT(describe(GetSystemMenu(window, FALSE)), testing::EndsWith("|-|view|control"));
    EXPECT_EQ(describe(popupFromEnd(1)), "|Restart(F5)");
    EXPECT_EQ(describe(popupFromEnd(2)),
              "|*日本|R&&D|tall|-|*&Portrait|&Landscape|-|*&Actual(100%)|Zoom Out(75%)|"
              "Zoom Out(50%)|Zoom Out(25%)");

    const std::pair<int, std::string> steps[] = {
        {32775, "400x600 日本 &Portrait &Actual(100%)"},
        {32776, "600x400 日本 &Landscape &Actual(100%)"},
        {32787, "300x200 日本 &Landscape Zoom Out(50%)"},
        {30002, "400x240 R&&D tall &Landscape Zoom Out(50%)"},
        {32786, "600x360 R&&D tall &Landscape Zoom Out(75%)"},
        {30003, "600x360 R&&D tall &Landscape Zoom Out(75%)"},
        {32788, "200x120 R&&D tall &Landscape Zoom Out(25%)"},
        {30004, "200x120 R&&D tall &Landscape Zoom Out(25%)"},
        {32785, "800x480 R&&D tall &Landscape &Actual(100%)"},
        {32775, "480x800 R&&D tall &Portrait &Actual(100%)"},
    };
    for (const auto& [command, expected] : steps) {
        choose(command);
        frame();
        EXPECT_EQ(state(), expected) << command;
        EXPECT_EQ(view->getDesignResolutionSize(), (Size{320, 200}));
        EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::Letterbox);
    }
}

TEST_F(Simulator, AFrameLargerThanTheScreenKeepsItsShapeAndEveryWindowLiesInTheWorkArea)
{
    folder.write("config.json", R"({"init_cfg": {"width": 12000, "height": 6000}, "simulator_screen_size": [
        {"title": "huge", "width": 12000, "height": 6000}, {"title": "small", "width": 600, "height": 300}]})");
    openWindow();
    GLView* view = director->getOpenGLView();
    view->setDesignResolutionSize(100, 100, ResolutionPolicy::Stretch);
    lua(R"(
        local scene, touches = cc.Scene:create(), cc.EventListenerTouchOneByOne:create()
        touches:onTouchBegan(function(x, y) touched = ('%.0f %.0f'):format(x, y) end)
        scene:getEventDispatcher():addEventListenerWithSceneGraphPriority(touches, scene)
        cc.Director:getInstance():runWithScene(scene))");
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;

    const std::tuple<int, Size, std::string> steps[] = {
        {0, {12000, 6000}, " huge &Landscape &Actual(100%)"},
        {32775, {6000, 12000}, " huge &Portrait &Actual(100%)"},
        {32786, {6000, 12000}, " huge &Portrait Zoom Out(75%)"},
        {30002, {300, 600}, "225x450 small &Portrait Zoom Out(75%)"},
    };
    for (const auto& [command, size, marks] : steps) {
        SCOPED_TRACE(marks);
        choose(command);
        frame();
        EXPECT_THAT(state(), testing::EndsWith(marks));
        EXPECT_EQ(view->getFrameSize(), size);
        const auto [width, height] = clientSize(window);
        EXPECT_NEAR(width, height * size.width / size.height, 1);
        RECT outer, both;
        GetWindowRect(window, &outer);
        UnionRect(&both, &outer, &work);
        EXPECT_TRUE(EqualRect(&both, &work));
        const bool fills = outer.right - outer.left == work.right - work.left ||
                           outer.bottom - outer.top == work.bottom - work.top;
        EXPECT_EQ(fills, size.height > 600) << "no smaller than it must be";

        click(width / 4, height / 4);
        EXPECT_EQ(eval("touched"), "25 75");
        lua("touched = nil");
        SetWindowPos(window, nullptr, work.right - 50, work.bottom - 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
}

TEST_F(Simulator, AboutOpensAndClosesAndExitAsksToClose)
{
    openWindow();
    EXPECT_EQ(state(), "960x640 &Landscape &Actual(100%)");
    EXPECT_NE(GetClassLongPtrW(window, GCLP_HICON),
              reinterpret_cast<ULONG_PTR>(LoadIconW(nullptr, IDI_APPLICATION)));

    for (const int button : {IDOK, IDCANCEL}) {
        std::jthread user([&] {
            HWND box = nullptr;
            ASSERT_TRUE(eventually([&] { return box = findWindowOf(GetCurrentProcessId(), dialogClass); }));
            EXPECT_EQ(titleOf(box), "About Simulator");
            EXPECT_NE(FindWindowExW(box, nullptr, L"Static", L"Quillmere"), nullptr);
            PostMessageW(box, WM_COMMAND, button, 0);
        });
        choose(32778);
    }
    EXPECT_EQ(findWindowOf(GetCurrentProcessId(), dialogClass), nullptr);

    EXPECT_FALSE(director->getOpenGLView()->shouldClose());
    choose(32779);
    EXPECT_TRUE(director->getOpenGLView()->shouldClose());
}
