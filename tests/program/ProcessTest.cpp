#include "app/AppDirectory.h"
#include "tests/support/Desktop.h"
#include "tests/support/HostProcess.h"
#include "tests/support/Wait.h"

#include <gmock/gmock.h>

#include <thread>

using testing::HasSubstr;
using testing::Not;

TEST(Process, F5LeavesASuccessorWithTheSameCommandLineBothPortsAndTheStore)
{
    TempFolder folder;
    folder.write("my gäme 日本/config.json", R"({"init_cfg": {"name": "Tïtle"}})");
    folder.write("my gäme 日本/src/main.lua", R"(
        local ffi = require('ffi')
        ffi.cdef('const char* GetCommandLineA();')
        local file = io.open(cc.FileUtils:getInstance():getSearchPaths()[1] .. 'line.txt', 'w')
        file:write(ffi.string(ffi.C.GetCommandLineA()))
        file:close())");
    const std::string arguments = '"' + folder.path("my gäme 日本") + "\" ignored";
    HostProcess host(arguments, {});
    const Client connected = host.connect();
    EXPECT_EQ(titleOf(host.window()), "Tïtle");
    EXPECT_EQ(push("a.txt", "a", "7"), "finish\n");

    setKey(host.window(), VK_F5, true);
    setKey(host.window(), VK_F5, false);
    EXPECT_EQ(host.exitCode(), -1);
    EXPECT_TRUE(host.hasAnyWindow()) << "the first process stays until its successor has started up";

    Client console = host.connect();
    EXPECT_NE(host.successorId(), 0u);
    EXPECT_EQ(push("b.txt", "b", "8"), "finish\n");
    EXPECT_THAT(console.request(R"({"cmd":"getfileinfo"})"), HasSubstr(R"({"a.txt":"7","b.txt":"8"})"));
    console.request(R"({"cmd":"start-logic"})");
    EXPECT_THAT(folder.read("my gäme 日本/line.txt"), testing::EndsWith("brindlemoor.exe\" " + arguments));
}

TEST(Process, FindsItsGameTwoLevelsUpAndACloseEndsItWith1DespiteAStalledPush)
{
    TempFolder folder;
    folder.write("config.json", R"({"init_cfg": {"name": "Two levels up"}})");
    for (const std::string file : {"brindlemoor.exe", "lua51.dll"})
        folder.copyFrom(appDirectory() + "/" + file, "bin/日本/" + file);
    const auto files = folder.files();
    HostProcess host("", {.executable = folder.path("bin/日本/brindlemoor.exe")});
    host.connect();
    EXPECT_EQ(titleOf(host.window()), "Two levels up");

    Client stalled(pushPort);
    stalled.send(pushHeader("config.json") + "{");
    ASSERT_TRUE(eventually([&] { return folder.files() != files; }));
    PostMessageW(host.window(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(host.exitCode(), 1);
    EXPECT_EQ(folder.files(), files);
    EXPECT_THAT(folder.read("config.json"), HasSubstr("Two levels up"));
}

TEST(Process, ShutdownInTheMiddleOfPushesEndsWith1AndKeepsEveryAnsweredFile)
{
    TempFolder folder;
    HostProcess host(folder.path());
    Client console = host.connect();
    const std::string body(200'000, 'x');
    std::atomic<int> answered = 0;
    std::jthread pusher([&] {
        while (answered < 2000 && push(std::to_string(answered), body) == "finish\n")
            ++answered;
    });
    ASSERT_TRUE(eventually([&] { return answered >= 10; }));

    EXPECT_EQ(console.request(R"({"cmd":"shutdownapp","seq":1})"), R"({"cmd":"shutdownapp","seq":1})");
    EXPECT_EQ(host.exitCode(), 1);
    pusher.join();
    for (int i = 0; i < answered; ++i)
        EXPECT_THAT(folder.read("fileinfo_debug.json"), HasSubstr('"' + std::to_string(i) + "\":"));
    for (const std::string& name : folder.files())
        EXPECT_TRUE(name == "fileinfo_debug.json" || folder.read(name) == body) << name;
}

TEST(Process, RunsOnWhenBothPortsAreTaken)
{
    TempFolder folder;
    const engine::Socket first = engine::Socket::listenOn(consolePort, 1),
                         second = engine::Socket::listenOn(pushPort, 1);
    HostProcess host(folder.path());
    ASSERT_TRUE(eventually([&] { return host.output().find("Play1.png") != std::string::npos; }));
    EXPECT_THAT(host.output(),
                AllOf(HasSubstr("cannot listen on port 6010"), Not(HasSubstr("listening on"))));
    PostMessageW(host.window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(host.exitCode(), 1);
}

TEST(WithoutOpenGL, TheProgramSaysWhyStartsNoServerAndEndsWith2)
{
    TempFolder folder;
    HostProcess host(folder.path());
    HWND box = nullptr;
    ASSERT_TRUE(eventually([&] { return box = findWindowOf(host.id(), dialogClass); })) << host.output();
    EXPECT_FALSE(Client(consolePort).isConnected());
    EXPECT_FALSE(Client(pushPort).isConnected());
    PostMessageW(box, WM_CLOSE, 0, 0);
    EXPECT_EQ(host.exitCode(), 2);
    EXPECT_THAT(host.output(), AllOf(HasSubstr("GLFW: "), HasSubstr("Cannot open a window")));
}
