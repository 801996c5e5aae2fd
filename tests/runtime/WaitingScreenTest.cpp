/*
 * Tests the screen that the development runtime shows until the game starts, with its layout, its
 * play button and its status text. The fixture writes a game that covers everything in green, and
 * launch opens the window, starts the runtime and draws a frame. The tests then click, push files
 * or reload, and look at pixels, nodes and the log. A green pixel means that the game has taken
 * over, and the Lua global starts counts the runs of its script.
 */
#include "runtime/ConnectWaitLayer.h"
#include "runtime/DevRuntime.h"
#include "runtime/EntryScript.h"
#include "runtime/ModuleReload.h"
#include "runtime/VisibleArea.h"
#include "tests/support/Client.h"
#include "tests/support/WindowTest.h"

using namespace engine;
using testing::HasSubstr;

namespace {

/// The window is half the design size, so a design point (x, y) is the pixel (x, height - y) / 2.
class WaitingScreen : public WindowTest {
protected:
    WaitingScreen()
    {
        // A sprite centred on the origin shows only its upper right quarter, so 3000 pixels reach
        // 1500 each way and cover both 1280x800 and 800x1280.
        folder.writeImage("game.png", 3000, 3000, green);
        folder.write("src/main.lua", R"(
            starts = (starts or 0) + 1
            local scene = cc.Scene:create()
            scene:addChild(cc.Sprite:create('game.png'))
            cc.Director:getInstance():replaceScene(scene))");
    }

    void launch(bool landscape)
    {
        // The size is the landscape one in both cases. With isLandscape false the sides are
        // swapped, which gives a window of 400x640 pixels.
        folder.write("config.json",
                     std::string(R"({"init_cfg": {"width": 640, "height": 400, "isLandscape": )") +
                         (landscape ? "true}}" : "false}}"));
        openWindow();
        launchDevRuntime();
        frame();
    }

    void writeImages()
    {
        folder.writeImage("rtres/landscape.png", 1280, 400, blue);
        folder.writeImage("rtres/portrait.png", 400, 700, 0x00ffff);
        folder.writeImage("rtres/Play1.png", 200, 200, red);
        folder.writeImage("rtres/shine.png", 40, 40, white);
    }

    void expectLabelsAt(int addressBottom, int statusBottom)
    {
        // The strip ends just below the address, and the next one starts there, so that each holds
        // the ink of one label. With 100 and 136 they are the rows 0 to 102 and 102 to 146.
        const RECT address = inkIn({0, 0, 320, addressBottom + 2});
        EXPECT_NEAR(address.left, 39, 3);
        EXPECT_NEAR(address.bottom, addressBottom - 7, 3);
        const RECT status = inkIn({0, addressBottom + 2, 320, statusBottom + 10});
        EXPECT_NEAR(status.left, 36, 2);
        EXPECT_NEAR(status.bottom, statusBottom, 2);
    }

    Label* statusLabel() const
    {
        // Relies on the waiting layer being the scene's first child and the status text the
        // layer's last. It holds only while the waiting screen is the running scene.
        return dynamic_cast<Label*>(
            director->getRunningScene()->getChildren()[0]->getChildren().back().get());
    }
};

} // namespace

TEST_F(WaitingScreen, LandscapeLayoutAndThePlayImage)
{
    writeImages();
    launch(true);
    EXPECT_TRUE(shows(5, 395, blue));
    EXPECT_TRUE(shows(451, 200, white));
    // The play image is 200 design units wide, so 100 pixels around x 451: 403 lies just inside
    // its left edge at 401, and 399 just outside.
    EXPECT_TRUE(shows(403, 248, red));
    EXPECT_TRUE(shows(399, 248, blue));
    expectLabelsAt(100, 136);

    Node* play = waitingLayer->getChildren()[1];
    Node* shine = waitingLayer->getChildren()[2];
    press(410, 200);
    frame(0.05f);
    EXPECT_FLOAT_EQ(play->getScale(), 0.9f);
    // A release outside the button must not start the game, nor must a press outside with a
    // release on it.
    release(100, 300);
    frame(0.95f);
    EXPECT_FLOAT_EQ(play->getScale(), 1);
    // The shine pulses by itself, and the two frames add up to one second.
    EXPECT_FLOAT_EQ(shine->getScale(), 1.08f);
    press(100, 300);
    release(410, 200);
    EXPECT_EQ(eval("starts"), "nil");

    EXPECT_EQ(logOf([&] { click(401, 200); }), "debug args = \n") << "the edge counts";
    EXPECT_TRUE(shows(451, 200, green));
    EXPECT_EQ(eval("starts"), "1");
    EXPECT_EQ(eval("debug.gethook() == nil and jit.status()"), "true")
        << "Play does not pay for the debugger";
}

TEST_F(WaitingScreen, PortraitLayout)
{
    writeImages();
    launch(false);
    EXPECT_EQ(director->getOpenGLView()->getDesignResolutionSize(), (Size{800, 1280}));
    EXPECT_TRUE(shows(5, 635, 0x00ffff));
    EXPECT_TRUE(shows(200, 390, white));
    // The button's centre is (200, 390), so its pixels end at 250 and 440, just beyond this point.
    EXPECT_TRUE(shows(248, 438, red));
    expectLabelsAt(100, 136);
    click(200, 390);
    EXPECT_TRUE(shows(200, 390, green));
}

TEST_F(WaitingScreen, WithoutImagesATextItemStartsTheGame)
{
    launch(true);
    // The area leaves out the two labels at the top left, so the only ink in it is the text item.
    const RECT text = inkIn({330, 140, 640, 400});
    EXPECT_NEAR((text.left + text.right) / 2, 451, 4);
    EXPECT_EQ(waitingLayer->getChildren()[0]->getZOrder(), 1);
    click(451, 200);
    EXPECT_TRUE(shows(451, 200, green));
}

TEST_F(WaitingScreen, ShowsPushedNamesUntilTheGameIsStartedEvenIfThatFails)
{
    launch(true);
    EXPECT_EQ(statusLabel()->getString(), "waiting for debugger to connect ...");
    push("a", "");
    push("src\\main.lua", "starts = (starts or 0) + 1 error('no scene')");
    push("../refused", "");
    frame();
    // The refused name came last but is not shown. An accepted one appears as it was sent, with
    // its backslash.
    EXPECT_EQ(statusLabel()->getString(), "src\\main.lua");

    const std::string output = logOf([] { runEntryScript("not Lua"); });
    // Arguments that are not Lua are logged as an error, yet the script still runs, as its own "no
    // scene" shows.
    EXPECT_THAT(output,
                AllOf(HasSubstr("Lua error"), HasSubstr("debug args = not Lua\n"), HasSubstr("no scene")));
    push("later", "");
    click(451, 200);
    // The first start ended the display of pushed names, although it failed and left this screen
    // standing. The button still works and makes the second run.
    EXPECT_EQ(statusLabel()->getString(), "src\\main.lua");
    EXPECT_EQ(eval("starts"), "2");
}

TEST_F(WaitingScreen, IsForgottenWhenAReloadReplacesIt)
{
    launch(true);
    EXPECT_TRUE(reloadModule(""));
    frame();
    EXPECT_EQ(waitingLayer, nullptr);
    // With the layer gone, a push must still be answered without a label to write to.
    EXPECT_EQ(push("later", ""), "finish\n");
    EXPECT_TRUE(shows(5, 5, green));
}

TEST_F(WaitingScreen, VisibleAreaFollowsTheView)
{
    launch(true);
    EXPECT_EQ(VisibleArea::topLeft(), (Vec2{0, 800}));
    // Crop fills the 640x400 window by the larger scale, 640 / 1280 = 0.5. Of the 1280 units of
    // height 400 / 0.5 = 800 are visible, from 240 to 1040.
    director->getOpenGLView()->setDesignResolutionSize(1280, 1280, ResolutionPolicy::Crop);
    EXPECT_EQ(VisibleArea::bottomLeft(), (Vec2{0, 240}));
    EXPECT_EQ(VisibleArea::middleRight(), (Vec2{1280, 640}));
    EXPECT_EQ(VisibleArea::topMiddle(), (Vec2{640, 1040}));
}
