/*
 * Sends mouse presses to a real window and checks what reaches touch listeners and menu items.
 * Listeners write letters to a shared trace, so one string shows who was called and in which
 * order. The tests cover turning pixels into design points, the order from front to back,
 * swallowing, callbacks that remove listeners and nodes during dispatch, and taps on a menu.
 */
#include "engine/scene/Menu.h"
#include "tests/support/WindowTest.h"

using namespace engine;

namespace {

class Touches : public WindowTest {
protected:
    Touches() { openSmallWindow(); }

    /// A node whose listener claims every touch and adds its name to `trace`: lower case for the
    /// beginning, upper case for the end.
    EventListenerTouchOneByOne* listen(char name, int zOrder)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [=, this](Touch* touch, Event*) {
            trace += name;
            location = touch->getLocation();
            return true;
        };
        listener->onTouchMoved = [this](Touch* touch, Event*) { location = touch->getLocation(); };
        listener->onTouchEnded = [=, this](Touch*, Event*) { trace += std::toupper(name); };
        Node* node = Node::create();
        scene->addChild(node, zOrder);
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    std::string trace;
    Vec2 location;
};

} // namespace

TEST_F(Touches, LandOnTheRightDesignPointAtEveryZoomAndPolicy)
{
    listen('a', 0);
    // The window measures 400 x 300 times the zoom. In the Letterbox case at 0.75 it is 300 x 225
    // with a scale of 225 / 200 = 1.125 and bars of 37.5, so pixel (150, 45) gives x = (150 -
    // 37.5) / 1.125 = 100 and y = 200 - 45 / 1.125 = 160.
    const struct {
        float zoom;
        ResolutionPolicy policy;
        POINT pixel;
        Vec2 expected;
    } cases[] = {
        {1, ResolutionPolicy::Stretch, {100, 75}, {50, 150}},
        {0.5f, ResolutionPolicy::Stretch, {100, 75}, {100, 100}},
        {0.5f, ResolutionPolicy::Crop, {50, 25}, {50, 150}},
        {0.75f, ResolutionPolicy::Letterbox, {150, 45}, {100, 160}},
        {2, ResolutionPolicy::Letterbox, {130, 570}, {10, 10}},
    };
    for (const auto& [zoom, policy, pixel, expected] : cases) {
        SCOPED_TRACE(zoom);
        director->getOpenGLView()->setFrameZoomFactor(zoom);
        director->getOpenGLView()->setDesignResolutionSize(200, 200, policy);
        frame();
        click(pixel.x, pixel.y);
        EXPECT_NEAR(location.x, expected.x, 0.01);
        EXPECT_NEAR(location.y, expected.y, 0.01);
    }

    // Windows keeps a window that would not fit on the screen smaller than was asked.
    SetWindowPos(window, nullptr, 0, 0, 306, 425, SWP_NOMOVE | SWP_NOZORDER);
    director->getOpenGLView()->setDesignResolutionSize(200, 200, ResolutionPolicy::Stretch);
    frame();
    const SIZE size = clientSize(window);
    ASSERT_LE(size.cx, 306);
    // The size is whatever Windows granted, so the click goes to a quarter of it, which is (50,
    // 150) in the design at any size. Whole pixels cost some precision, hence the tolerance of 1.
    click(size.cx / 4, size.cy / 4);
    EXPECT_NEAR(location.x, 50, 1);
    EXPECT_NEAR(location.y, 150, 1);
}

TEST_F(Touches, GoFromFrontToBackUntilSwallowed)
{
    listen('c', -1);
    listen('a', 2);
    EventListenerTouchOneByOne* middle = listen('b', 1);
    press(10, 10);
    release(30, 100);
    EXPECT_EQ(trace, "abcABC");
    EXPECT_EQ(location, (Vec2{30, 200}));

    trace.clear();
    middle->setSwallowTouches(true);
    click(10, 10);
    // The middle listener swallows the touch, so c never hears its beginning and gets no end
    // either.
    EXPECT_EQ(trace, "abAB");
}

TEST_F(Touches, ACallbackMayRemoveItselfAndOthersAndReplaceTheScene)
{
    listen('d', 0);
    Node* removed = listen('c', 1)->getNode();
    EventListenerTouchOneByOne* leaving = listen('b', 2);
    // This goes on using its captures after removing itself, so the listener has to stay alive
    // until the call returns.
    leaving->onTouchBegan = [&](Touch*, Event*) {
        director->getEventDispatcher()->removeEventListener(leaving);
        trace += 'b';
        return true;
    };
    listen('a', 3)->onTouchBegan = [&](Touch*, Event* event) {
        // The callback takes away its own node, a node whose listener is still to be called, and
        // the running scene, and only then writes to the trace.
        event->getCurrentTarget()->removeFromParent();
        removed->removeFromParent();
        director->replaceScene(Scene::create());
        trace += 'a';
        return true;
    };
    frame();
    click(10, 10);
    // The removed c is passed over, while d, further back in the old scene, still hears the press.
    // No upper case follows, as none of them gets the release.
    EXPECT_EQ(trace, "abd");
}

TEST_F(Touches, AMenuItemNeedsPressAndReleaseOnIt)
{
    int taps = 0;
    auto* item = MenuItemLabel::create(LabelTTF::create("play", "Arial", 40), [&](Ref*) { ++taps; });
    item->setPosition({100, 100});
    Menu* menu = Menu::create(item);
    scene->addChild(menu);

    // Neither half is enough: first the release misses the item, then the press does.
    press(100, 200);
    release(300, 200);
    press(300, 200);
    release(100, 200);
    EXPECT_EQ(taps, 0);
    click(100, 200);
    EXPECT_EQ(taps, 1);
    menu->setVisible(false);
    click(100, 200);
    EXPECT_EQ(taps, 1);
}
