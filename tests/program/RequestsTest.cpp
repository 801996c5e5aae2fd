#include "engine/base/File.h"
#include "tests/support/Desktop.h"
#include "tests/support/HostProcess.h"
#include "tests/support/Wait.h"

#include <gmock/gmock.h>

#include <regex>

using testing::ElementsAre;
using testing::HasSubstr;

TEST(Requests, RepliesAreRightToTheByte)
{
    TempFolder folder;
    folder.write("config.json", R"({"init_cfg": {"entry": "go.lua"}})");
    folder.write("go.lua", "print('entry', debug.gethook())");
    folder.write("good.lua", "print('good')");
    folder.write("bad.lua", "error('bad')");
    folder.write("fileinfo_debug.json", R"({"日本":"1","number":2})");
    HostProcess host(folder.path());
    Client console = host.connect();

    const std::pair<std::string, std::string> cases[] = {
        {R"({"cmd":"getversion","seq":7})",
         R"({"cmd":"getversion","seq":7,"body":{"version":"1.1"},"code":0})"},
        {R"({"seq": {"a": [null, "x  y"]}, "cmd": "getEntryfile"})",
         R"({"cmd":"getEntryfile","seq":{"a":[null,"x  y"]},"body":{"entryfile":"go.lua"},"code":0})"},
        {R"({"cmd":"getfileinfo","seq":null})",
         R"({"cmd":"getfileinfo","seq":null,"body":{"日本":"1"},"code":0})"},
        {R"({"cmd":"updatefileinfo"})", R"({"cmd":"updatefileinfo","code":0})"},
        {R"({"cmd":"getip","seq":"s"})", R"({"cmd":"getip","seq":"s"})"},
        {R"({"cmd":"reload","modulefiles":"good"})", R"({"cmd":"reload","code":0})"},
        {R"({"cmd":"reload","modulefiles":[1]})", R"({"cmd":"reload","body":{},"code":0})"},
        {R"({"cmd":"reload","modulefiles":["bad.lua","good","none"]})",
         R"({"cmd":"reload","body":{"bad.lua":1,"none":1},"code":0})"},
        {R"({"cmd":"reload","modulefiles":[]})", R"({"cmd":"reload","body":{},"code":0})"},
        {R"({"cmd":"remove"})", R"({"cmd":"remove","code":0})"},
        {R"({"cmd":"remove","files":[]})", R"({"cmd":"remove","body":{},"code":0})"},
        {R"({"cmd":"start-logic","debugcfg":7})", R"({"cmd":"start-logic","code":0})"},
        {R"({"cmd":"start-logic","debugcfg":"no Lua"})", R"({"cmd":"start-logic","code":0})"},
    };
    for (const auto& [request, reply] : cases) {
        const std::string wire = "> \x01" + std::to_string(reply.size()) + ":" + reply;
        console.sendRequest(request);
        ASSERT_EQ(console.read(wire.size()), wire);
    }
    const std::string output = host.output();
    const std::regex run("good\r|entry\tnil");
    EXPECT_THAT(std::vector<std::string>(std::sregex_token_iterator(output.begin(), output.end(), run), {}),
                ElementsAre("good\r", "entry\tnil", "entry\tnil", "entry\tnil"));
    EXPECT_TRUE(std::regex_match(
        console.request(R"({"cmd":"getIP"})"),
        std::regex(R"(\{"cmd":"getIP","body":\{"IP":"(\d+\.\d+\.\d+\.\d+)?"\},"code":0\})")));

    std::filesystem::remove(folder.path("fileinfo_debug.json"));
    std::filesystem::create_directory(folder.path("fileinfo_debug.json"));
    EXPECT_EQ(console.request(R"({"cmd":"updatefileinfo"})"), R"({"cmd":"updatefileinfo","code":1})");
}

TEST(Requests, MalformedOnesGetNoReplyAndAHalfClosedClientGetsItsOwnInOrder)
{
    TempFolder folder;
    HostProcess host(folder.path());
    Client console = host.connect();
    for (const std::string request :
         {"", "nonsense", R"(["cmd"])", R"({"seq":1})", R"({"cmd":1})", R"({"cmd":"a"} x)"})
        console.sendRequest(request);
    console.sendRequest(R"({"cmd":")" + std::string(500, 'x') + R"("})");
    console.sendRequest(R"({"cmd":"reload","modulefiles":["none"]})");
    console.sendRequest(R"({"cmd":"second"})");
    console.endSending();
    EXPECT_EQ(console.readReply(), R"({"cmd":"reload","body":{"none":1},"code":0})");
    EXPECT_EQ(console.readReply(), R"({"cmd":"second"})");
    EXPECT_EQ(console.readToEnd(), "");
}

TEST(Requests, RemoveWorksUnderARelativeRootAndOnlyThere)
{
    TempFolder folder;
    for (const char* name : {"outside", "game/game/ghost", "game/folder/kept", "game/unlisted"})
        folder.write(name, "");
    HostProcess host("game", {.currentDirectory = folder.path()});
    Client console = host.connect();
    for (const char* name : {"a\\b", "busy", "c"})
        ASSERT_EQ(push(name, "x"), "finish\n");

    const engine::File inUse = engine::openFile(folder.path("game/busy"), "rb");
    EXPECT_EQ(
        console.request(
            R"({"cmd":"remove","files":["a\\b",5,"unlisted","busy","ghost","folder","../outside","c."]})"),
        R"({"cmd":"remove","body":{"busy":2,"ghost":1,"folder":1,"../outside":1,"c.":1},"code":0})");
    EXPECT_EQ(folder.read("game/fileinfo_debug.json"), R"({"c":"1","busy":"1"})");
    EXPECT_THAT(folder.files(), ElementsAre("game/busy", "game/c", "game/fileinfo_debug.json",
                                            "game/folder/kept", "game/game/ghost", "outside"));
}

TEST(Requests, AWorkingDayFromPushToRemove)
{
    TempFolder folder;
    const auto script = [](const std::string& color) {
        return "local sprite = cc.Sprite:create('white.png')\nsprite:setColor(" + color +
               ")\nlocal scene = "
               "cc.Scene:create()\nscene:addChild(sprite)\ncc.Director:getInstance():replaceScene(scene)";
    };
    folder.writeImage("o'brien/white.png", 3000, 3000, white);
    HostProcess host(folder.path("o'brien"));
    Client console = host.connect();
    const auto shows = [&](std::uint32_t color) {
        return eventually([&] { return pixelAt(host.window(), 50, 50) == color; });
    };

    ASSERT_EQ(push("src/main.lua", script("255, 0, 0")), "finish\n");
    console.sendRequest(R"({"cmd":"start-logic","debugcfg":"{breakpoints = {'src/main.lua:4'}}"})");
    EXPECT_THAT(console.readThrough(":4\n"), testing::EndsWith("\nsrc/main.lua:4\n"));
    console.send("delete src/main.lua:4\ncontinue\n");
    EXPECT_EQ(console.readReply(), R"({"cmd":"start-logic","code":0})");
    EXPECT_TRUE(shows(red));

    ASSERT_EQ(push("src/main.lua", script("0, 255, 0")), "finish\n");
    EXPECT_THAT(console.request(R"({"cmd":"reload","modulefiles":["src/main.lua"]})"),
                HasSubstr(R"("body":{})"));
    EXPECT_TRUE(shows(green));

    EXPECT_THAT(console.request(R"({"cmd":"remove","files":["src/main.lua"]})"), HasSubstr(R"("body":{})"));
    EXPECT_EQ(folder.read("o'brien/src/main.lua"), "(missing)");
    EXPECT_EQ(folder.read("o'brien/fileinfo_debug.json"), "{}");
}
