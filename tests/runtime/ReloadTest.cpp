/*
 * Checks how reloading a Lua file changes a running engine, and how the overridden addSearchPath
 * binding treats its arguments. The tests write scripts and images into the fixture's folder, run
 * or reload them, and then ask the same Lua state for its globals and for what require returns.
 * Globals outlive a reload, so counters such as runs, count and ticks show what ran and how often.
 */
#include "engine/base/FileUtils.h"
#include "engine/lua/LuaEngine.h"
#include "runtime/EntryScript.h"
#include "runtime/LuaOverrides.h"
#include "runtime/ModuleReload.h"
#include "tests/support/WindowTest.h"

using namespace engine;
using testing::HasSubstr;

using Reload = WindowTest;

TEST_F(Reload, EverySpellingIsOneModule)
{
    FileUtils::getInstance()->addSearchPath(folder.path("src"));
    folder.write("src/a.lua", "runs = (runs or 0) + 1 return runs");
    // The file is required under three names first, so there are three entries to bring up to
    // date. Setting runs to 0 makes the first reload return 1.
    lua("require('src.a') require('src/a') require('a') runs = 0");
    for (int expected = 1; const char* name : {"src/a.lua", "src/a", "src.a", "src\\a.lua"}) {
        EXPECT_TRUE(reloadModule(name));
        // Each module name must give the value of the newest run: "111" after the first spelling,
        // "222" after the second. A name left behind would show an older digit.
        EXPECT_EQ(eval("require('src.a') .. require('src/a') .. require('a')"),
                  std::string(3, '0' + expected++));
    }
    EXPECT_EQ(eval("package.loaded['src/a.lua']"), "nil")
        << "no stale value under a name that only a reload used";
}

TEST_F(Reload, RunsTheFileThatItNames)
{
    FileUtils::getInstance()->addSearchPath(folder.path("src"));
    folder.write("src/b.lua", "return 'old'");
    folder.write("c/d.lua", "return 'old'");
    lua("require('b') require('c.d')");
    for (const std::string name : {"b.lua", "src/b.lua", "c.d.lua", "c/d.lua"})
        folder.write(name, "ran = '" + name + "' return ran");

    // The file, and then the values of the two modules.
    const std::pair<std::string, std::string> cases[] = {{"src/b.lua", "src/b.lua old"},
                                                         {"b.lua", "b.lua old"},
                                                         {"src/b.lua", "b.lua old"},
                                                         {"c.d.lua", "b.lua old"},
                                                         {"c/d.lua", "b.lua c/d.lua"}};
    for (const auto& [name, values] : cases) {
        EXPECT_TRUE(reloadModule(name));
        EXPECT_EQ(eval("ran"), name);
        EXPECT_EQ(eval("require('b') .. ' ' .. require('c.d')"), values) << name;
    }
    // A name with a NUL inside must be refused as a whole. Cut off at the NUL it would be b.lua,
    // and ran would change.
    EXPECT_FALSE(reloadModule(std::string("b.lua") + '\0' + "x"));
    EXPECT_EQ(eval("ran"), "c/d.lua");
}

TEST_F(Reload, AStartAndAReloadBothLookTheirFileUpAfresh)
{
    FileUtils::getInstance()->addSearchPath(folder.path("later"));
    // With an empty name reloadModule runs the entry script, src/main.lua.
    const std::function<void()> ways[] = {[] { runEntryScript(""); }, [] { reloadModule(""); }};
    for (const auto& run : ways) {
        // Without this the second way would find the root's file from the first round at once. In
        // the first round there is nothing to remove, which is no error.
        std::filesystem::remove(folder.path("src/main.lua"));
        // The file below later is found while it is the only one, then the root's file takes
        // precedence. A remembered path would go on running the first.
        for (const std::string name : {"later/src/main.lua", "src/main.lua"}) {
            folder.write(name, "ran = '" + name + "'");
            run();
            EXPECT_EQ(eval("ran"), name);
        }
    }
}

TEST_F(Reload, AFailureKeepsThePreviousValueAndTheMendedFileLoads)
{
    folder.write("a.lua", "return 'old'");
    lua("require('a')");
    // The three scripts fail while compiling, while running, and after overwriting their own
    // entry. In the last case 'half' has to be replaced by the old value again.
    for (const char* broken : {"return (", "error('boom')", "package.loaded.a = 'half' require('missing')"}) {
        folder.write("a.lua", broken);
        EXPECT_THAT(logOf([] { EXPECT_FALSE(reloadModule("a.lua")); }), HasSubstr("Lua error"));
        EXPECT_EQ(eval("package.loaded.a"), "old");
    }
    EXPECT_FALSE(reloadModule("missing"));
    // The engine's own reload does not take an empty name for the entry script: it logs a line and
    // returns 1.
    EXPECT_EQ(logOf([] { EXPECT_EQ(LuaEngine::getInstance()->reload(""), 1); }), "moudulFileName is null\n");

    // What failed may also be a module that the reloaded one requires.
    folder.write("a.lua", "return require('b')");
    folder.write("b.lua", "error('boom')");
    EXPECT_FALSE(reloadModule("a"));
    folder.write("b.lua", "return 'new'");
    // In Lua 5.1 and LuaJIT a module that fails while loading leaves a marker in package.loaded,
    // and requiring it again ends in an error about a loop or previous error. The marker of b has
    // to go before the new b.lua can run.
    EXPECT_TRUE(reloadModule("a"));
    EXPECT_EQ(eval("require('a')"), "new");
}

TEST_F(Reload, ShowsAChangedImageEndsTimersAndLetsActionsGoOn)
{
    openSmallWindow();
    folder.writeImage("a.png", 40, 40, red);
    folder.write("src/main.lua", R"(
        count = (count or 0) + 1
        local sprite = cc.Sprite:create('a.png')
        sprite:setPosition(100 * count, 100)
        cc.Director:getInstance():getRunningScene():addChild(sprite)
        if count == 1 then
            sprite:runAction(cc.MoveBy:create(2, 0, 100))
            cc.Director:getInstance():getScheduler():schedule(function() ticks = (ticks or 0) + 1 end, 0)
        end)");
    ASSERT_TRUE(reloadModule(""));
    frame(1);

    // The same file name now holds another picture. The new sprite must show it, while the sprite
    // from the first run keeps its red one.
    folder.writeImage("a.png", 40, 40, green);
    ASSERT_TRUE(reloadModule(""));
    frame(1);
    EXPECT_TRUE(shows(200, 200, green));
    // The new sprite at y 100 shows in pixel row 200, so row 100 is y 200. The red sprite gets
    // there only if its two-second move goes on after the reload.
    EXPECT_TRUE(shows(100, 100, red));
    // An interval of 0 fires in each frame, so a timer that survived the reload would have made
    // this 2.
    EXPECT_EQ(eval("ticks"), "1");
}

using SearchPathOverride = WindowTest;

TEST_F(SearchPathOverride, ResolvesAgainstTheRootAndTreatsMistakesByKind)
{
    installLuaOverrides(LuaEngine::getInstance()->getLuaState());
    lua("files = cc.FileUtils:getInstance()");
    const std::vector<std::string>& paths = FileUtils::getInstance()->getSearchPaths();

    // Only a path with a drive stays as it is; '/x' still goes below the root. A number is taken
    // as text, nil adds the root itself, and a repeated path must come last again.
    const std::pair<std::string, std::string> added[] = {
        {"'src'", folder.path("src/")}, {"'C:/assets'", "C:/assets/"}, {"'/x'", folder.path("/x/")},
        {"12", folder.path("12/")},     {"nil", folder.path()},        {"'src'", folder.path("src/")}};
    for (const auto& [argument, path] : added) {
        lua("files:addSearchPath(" + argument + ")");
        EXPECT_EQ(paths.back(), path);
    }

    const size_t count = paths.size();
    // A wrong count or type of arguments is only logged, and the call returns no values. The
    // object in front of the colon counts as argument #1, hence #2 for the table.
    const std::pair<std::string, std::string> logged[] = {
        {"", "addSearchPath has wrong number of arguments: 0, was expecting 1 \n\n"},
        {"'a', 'b'", "addSearchPath has wrong number of arguments: 2, was expecting 1 \n\n"},
        {"{}", "argument #2 is 'table'; 'string' expected.\n"}};
    for (const auto& [arguments, line] : logged)
        EXPECT_EQ(logOf([&] { EXPECT_EQ(eval("select('#', files:addSearchPath(" + arguments + "))"), "0"); }),
                  line);

    // A wrong object raises a Lua error instead, which pcall catches. Called with a dot, the
    // function takes 'src' for the object.
    EXPECT_EQ(eval("select(2, pcall(files.addSearchPath, 'src'))"),
              "error in function 'lua_engine_FileUtils_addSearchPath'.\n     argument #1 is 'string'; "
              "'cc.FileUtils' expected.\n");
    EXPECT_THAT(eval("select(2, pcall(files.addSearchPath, cc.Node:create(), 'src'))"),
                HasSubstr("is 'cc.Node'"));
    EXPECT_EQ(eval("select(2, pcall(files.addSearchPath, nil, 'src'))"),
              "invalid 'cobj' in function 'lua_engine_FileUtils_addSearchPath'");
    EXPECT_EQ(paths.size(), count);
}
