/*
 * Runs Lua code against the engine and checks what the scripts see, what is logged and what stays
 * in memory. Scripts run as whole chunks, as files or as expressions whose value comes back as
 * text. The tests go from errors, which must be logged or raised in Lua without harming the
 * program, to a small game with touches, keys, a menu and a timer. The last one counts references
 * to a texture to show that callbacks do not keep a dead scene alive.
 */
#include "engine/lua/LuaEngine.h"
#include "tests/support/WindowTest.h"

using namespace engine;
using testing::HasSubstr;

namespace {

class Lua : public WindowTest {
protected:
    Lua()
    {
        folder.writeImage("red.png", 40, 20, red);
        openSmallWindow();
        // Left global on purpose, since a local would end with its chunk and the later ones need
        // it.
        lua("director = cc.Director:getInstance()");
    }

    LuaEngine* const scripts = LuaEngine::getInstance();
};

} // namespace

TEST_F(Lua, ErrorsAreLoggedWithPlaceAndTracebackAndLeaveTheStackBalanced)
{
    folder.write("src/bad.lua", "local function inner()\n  error('boom')\nend\ninner()\n");
    folder.write("src/typo.lua", "\nlocal = 1");
    // The three overflows recurse in different ways: through plain Lua calls, through print
    // calling __tostring, and through gsub calling back from C. The 1 + in the first keeps it from
    // being a tail call, which would loop without using any stack.
    const std::pair<std::string, std::string> cases[] = {
        {"require('src.bad')", "src/bad.lua:2: boom\nstack traceback:"},
        {"require('src.typo')", "src/typo.lua:2:"},
        {"require('src.none')", "no file 'src/none.lua' in the search paths"},
        {"error({})", "an error whose value is a table"},
        {"local function f() return 1 + f() end f()", "stack overflow"},
        {"print(setmetatable({}, {__tostring = function(self) print(self) end}))", "stack overflow"},
        {"local function f() ('x'):gsub('.', f) end f()", "stack overflow"},
        {"return (", "unexpected symbol"},
    };
    for (const auto& [source, message] : cases)
        EXPECT_THAT(logOf([&] { EXPECT_NE(scripts->executeString(source), 0); }), HasSubstr(message));
    EXPECT_THAT(logOf([&] { EXPECT_NE(scripts->executeScriptFile("src/bad.lua"), 0); }),
                HasSubstr("bad.lua:4: in main chunk"));
    EXPECT_THAT(logOf([&] { EXPECT_NE(scripts->executeScriptFile("none.lua"), 0); }), HasSubstr("none.lua"));
    EXPECT_EQ(logOf([&] { lua("print(1, nil, 'ä') return 1, 2"); }), "1\tnil\tä\n");
    // The zero byte must not cut the output short. The expected text is joined from pieces because
    // a C string literal would end at it.
    EXPECT_EQ(logOf([&] { lua("print('a\\0b', 'tail')"); }), std::string("a") + '\0' + "b\ttail\n");
    // Failed chunks, good ones and the one that returned two values must all have left nothing
    // behind.
    EXPECT_EQ(lua_gettop(scripts->getLuaState()), 0);
}

TEST_F(Lua, AScriptsMistakeIsALuaError)
{
    // Both nodes are globals that the cases share, with b a child of a. The loop that nests nodes
    // replaces a, so it comes after the cases that need the plain one.
    lua("a, b = cc.Node:create(), cc.Node:create() a:addChild(b)");
    // A method's first argument is the object itself. That is why a dot in place of a colon is
    // reported for argument 1, and the missing y of setPosition as argument 3.
    const std::pair<std::string, std::string> cases[] = {
        {"cc.FileUtils.isFileExist('x')", "error in function 'cc.FileUtils:isFileExist'.\n     argument #1 "
                                          "is 'string'; 'cc.FileUtils' expected.\n"},
        {"cc.Label.setString(a, 'x')", "argument #1 is 'cc.Node'; 'cc.Label' expected."},
        {"cc.Sprite.create('red.png')", "argument #1 is 'string'; 'table' expected."},
        {"a:addChild(nil)", "argument #2 is 'nil'; 'cc.Node' expected."},
        {"a:addChild(io.stdout)", "argument #2 is 'userdata'"},
        {"a:addChild(a)", "itself"},
        {"b:addChild(a)", "descendant"},
        {"cc.Node:create():addChild(b)", "has a parent"},
        {"a:addChild(director:getRunningScene())", "a scene cannot be a child"},
        {"a:setPosition(1)", "argument #3 is 'no value'; 'number' expected."},
        {"a:setScale(0/0)", "finite number"},
        {"director:replaceScene(a)", "'cc.Scene' expected."},
        {"director:getScheduler():schedule(1, 1)", "'function' expected."},
        {"director:getOpenGLView():setDesignResolutionSize(0, 1, 0)", "positive"},
        {"director:getOpenGLView():setDesignResolutionSize(1, 1, 7)", "0, 1 or 2"},
        {"getmetatable(a).__gc(a)", "attempt to call"},
        {"for i = 1, 1e5 do local n = cc.Node:create() n:addChild(a) a = n end", "nested too deeply"},
        {"local s = cc.ScaleTo:create(1, 1) for i = 1, 1e5 do s = cc.Sequence:create(s) end",
         "nested too deeply"},
    };
    // After a failed pcall the second value is the message. If the code succeeded there would be
    // no second value, and the match would fail.
    for (const auto& [source, message] : cases)
        EXPECT_THAT(eval("select(2, pcall(function() " + source + " end))"), HasSubstr(message)) << source;
}

TEST_F(Lua, AGameDrawsMovesAndHearsTouchesKeysMenusAndTimers)
{
    // The design area is half the window's size, so pixels are twice the design units. The menu
    // callback removes its own menu and then forces a collection, which must not free the function
    // while it runs.
    lua(R"(
        trace = {}
        local function note(...) trace[#trace + 1] = table.concat({...}, ' ') end
        director:getOpenGLView():setDesignResolutionSize(200, 150, cc.ResolutionPolicy.Letterbox)
        local scene, layer, sprite = cc.Scene:create(), cc.Layer:create(), cc.Sprite:create('red.png')
        scene:addChild(layer)
        layer:addChild(sprite)
        sprite:runAction(cc.Sequence:create(cc.MoveTo:create(1, 50, 50), cc.ScaleTo:create(0, 2)))

        local touches, keys = cc.EventListenerTouchOneByOne:create(), cc.EventListenerKeyboard:create()
        touches:onTouchBegan(function(x, y) return sprite:containsWorldPoint(x, y) end)
        touches:onTouchEnded(function(x, y) note('touch', x, y, sprite:getScale()) end)
        keys:onKeyPressed(function(key) note('down', key) end)
        keys:onKeyReleased(function(key) note('up', key) end)
        director:getEventDispatcher():addEventListenerWithSceneGraphPriority(touches, sprite)
        director:getEventDispatcher():addEventListenerWithSceneGraphPriority(keys, layer)

        local item = cc.MenuItemLabel:create(cc.Label:create('go', 'Arial', 20), function(sender)
            note('menu', sender:getTag())
            sender:getParent():removeFromParent()
            collectgarbage()
        end)
        item:setTag(7)
        item:setPosition(150, 100)
        layer:addChild(cc.Menu:create(item))

        local timer
        timer = director:getScheduler():schedule(function(seconds)
            note('timer', seconds)
            director:getScheduler():unschedule(timer)
        end, 0.5)
        director:replaceScene(scene))");
    // The chunk's locals are out of reach from here, so the scene that waits to run, its listeners
    // and the timer live on through the engine's references.
    lua("collectgarbage()");
    frame(1);
    frame(1);
    lua("collectgarbage()"); // Only the running scene holds the callbacks now.
    EXPECT_TRUE(shows(170, 200, red));
    // This is (85, 50) in the design. The sprite at x = 50 reaches 70 at its plain size and 90
    // when doubled, so the touch hits only if both actions have finished.
    click(170, 200);
    click(300, 100);
    // The first click made the menu remove itself, so this one must find nothing; the trace holds
    // a single menu entry.
    click(300, 100);
    tapKey('A');
    tapKey(VK_LEFT);
    EXPECT_EQ(eval("table.concat(trace, ', ')"),
              "timer 1, touch 85 50 2, menu 7, down a, up a, down left, up left");
}

TEST_F(Lua, WhatLuaHoldsStaysAndWhatOnlyItsOwnCallbacksHoldIsFreed)
{
    // The callbacks refer back to the scene that holds them, and the listener's also to the
    // listener. If Lua kept such functions alive by itself, the scene could never be freed.
    lua(R"(
        kept = cc.Sprite:create('red.png')
        local scene = cc.Scene:create()
        local listener = cc.EventListenerKeyboard:create()
        listener:onKeyPressed(function() return scene, listener end)
        director:getEventDispatcher():addEventListenerWithSceneGraphPriority(listener, scene)
        scene:addChild(cc.Menu:create(cc.MenuItemLabel:create(cc.Label:create('x', 'Arial', 9), function() return scene end)))
        local sprite = cc.Sprite:create('red.png')
        sprite:runAction(cc.RepeatForever:create(cc.ScaleBy:create(1, 2)))
        scene:addChild(sprite)
        director:replaceScene(scene))");
    frame();
    Texture* texture = director->getTextureCache()->addImage("red.png");
    EXPECT_EQ(texture->getReferenceCount(), 3u) << "the cache and two sprites";
    // Reaching the scene by two ways must give the same Lua value, or comparing engine objects in
    // a script would fail.
    EXPECT_EQ(eval("director:getRunningScene() == director:getRunningScene():getChildren()[1]:getParent()"),
              "true");

    lua("director:replaceScene(cc.Scene:create())");
    frame();
    // The old scene and its sprite are gone although the test asked for no collection. The cache
    // and the sprite in kept remain.
    EXPECT_EQ(texture->getReferenceCount(), 2u);
    EXPECT_EQ(eval("kept:getContentSize()"), "40");
    lua("kept = nil collectgarbage()");
    // A collected Lua value gives up its reference, which leaves the cache's own.
    EXPECT_EQ(texture->getReferenceCount(), 1u);
}
