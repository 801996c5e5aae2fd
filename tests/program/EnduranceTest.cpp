#include "app/Json.h"
#include "tests/support/Desktop.h"
#include "tests/support/HostProcess.h"
#include "tests/support/Wait.h"

#include <gmock/gmock.h>

#include <future>
#include <random>

using testing::HasSubstr;

TEST(Kill, DuringPushesLosesNoAnsweredFile)
{
    constexpr int names = 4;
    const auto nameOf = [](int version) { return "d" + std::to_string(version % names) + "/file"; };
    const auto bodyOf = [](int version) {
        return std::to_string(version) + std::string(version % 7 * 150'000, '.') + "end";
    };
    TempFolder folder;
    folder.write(".brindlemoor-store.tmp", "left by an earlier kill");
    std::mt19937 random(1);
    std::atomic<int> next = 0; // Every version below it has been answered.

    for (int round = 0; round < 12; ++round) {
        HostProcess host(folder.path());
        host.connect();
        EXPECT_THAT(folder.files(), testing::Each(Not(testing::EndsWith(".tmp"))));
        const int first = next;
        auto pusher = std::async(std::launch::async, [&] {
            while (next < first + 2000 &&
                   push(nameOf(next), bodyOf(next), std::to_string(next)) == "finish\n")
                ++next;
        });
        const int killAt = first + names + random() % 20;
        ASSERT_TRUE(eventually([&] { return next >= killAt; }));
        host.kill();
        pusher.wait(); // Also ends by a time-out, when Wine keeps the connection.

        const rapidjson::Document store = parseJson(folder.read("fileinfo_debug.json"));
        for (int answered = next - names; answered < next; ++answered) {
            // The push that was under way may have got as far as the file, or as the store.
            const std::string body = folder.read(nameOf(answered));
            const int onDisk = std::atoi(body.c_str());
            const int recorded =
                std::stoi(stringOf(memberOf(store, nameOf(answered).c_str())).value_or("-1"));
            EXPECT_TRUE(body == bodyOf(onDisk)) << nameOf(answered) << " is damaged";
            EXPECT_TRUE(answered <= recorded && recorded <= onDisk)
                << answered << ' ' << recorded << ' ' << onDisk;
        }
        if (!engine::Socket::listenOn(consolePort, 1) || !engine::Socket::listenOn(pushPort, 1))
            break; // Wine has kept a port, so no further host could start.
    }
}

TEST(Endurance, MutatedHeadersAndRequestsDoNoHarm)
{
    TempFolder folder;
    folder.write("a/b/root/src/main.lua", "");
    folder.write("a/b/victim", "untouched");
    HostProcess host(folder.path("a/b/root"));
    Client console = host.connect();

    std::mt19937 random(2);
    const auto mutate = [&](std::string text) {
        static const char* const pieces[] = {
            "../",     "..\\\\",          "/",       ".",   " ",    ":",
            "\\u0000", "\\u002e\\u002e/", "\\ud800", "\"",  "[[[[", "}",
            "1e999",   "-0.0e-999",       "%s%n",    "nul", "\xff", "\xc0\xae"};
        for (int changes = 1 + random() % 3; changes > 0; --changes) {
            const size_t at = random() % text.size();
            if (const int kind = random() % 4; kind == 0)
                text[at] = static_cast<char>(random());
            else if (kind == 1)
                text.erase(at, 1 + random() % 3);
            else
                text.insert(at, pieces[random() % std::size(pieces)]);
        }
        return text;
    };

    for (int i = 0; i < 2000; ++i) {
        const std::string header =
            i % 2 ? R"({"filename":"x/../../victim"})" : R"({"filename":"y/victim","lastmodifytime":"1"})";
        pushMessage(i % 5 ? withLength(mutate(header)) : mutate(withLength(header)), "overwritten");
    }
    const std::string requests[] = {R"({"cmd":"remove","files":["../victim","y/victim"],"seq":1.5})",
                                    R"({"cmd":"reload","modulefiles":["src/main.lua"]})",
                                    R"({"cmd":"start-logic","debugcfg":"{breakpoints={'a:1'}}"})",
                                    R"({"seq":[{"a":-1}],"cmd":"getEntryfile"})"};
    for (int batch = 0; batch < 60; ++batch) {
        for (int i = 0; i < 50; ++i)
            console.sendRequest(mutate(requests[i % std::size(requests)]));
        console.sendRequest(R"({"cmd":"last"})");
        for (std::string reply; reply != R"({"cmd":"last"})";) {
            reply = console.readReply();
            ASSERT_TRUE(parseJson(reply).IsObject()) << reply;
        }
    }

    EXPECT_EQ(folder.read("a/b/victim"), "untouched");
    EXPECT_THAT(folder.files(),
                testing::Each(testing::AnyOf("a/b/victim", testing::StartsWith("a/b/root/"))));
    EXPECT_TRUE(parseJson(folder.read("a/b/root/fileinfo_debug.json")).IsObject());
    console.request(R"({"cmd":"shutdownapp"})");
    EXPECT_EQ(host.exitCode(), 1);
}

TEST(Endurance, TheExampleStartsWithAClickAndStaysFlatThrough500Reloads)
{
    TempFolder folder;
    folder.copyFrom(EXAMPLE_FOLDER);
    HostProcess host(folder.path());
    Client console = host.connect();
    moveMouse(host.window(), 676, 320);
    setMouseButton(true);
    setMouseButton(false);
    ASSERT_TRUE(eventually([&] { return host.output().find("debug args") != std::string::npos; }));

    const auto reload = [&](int times) {
        for (int i = 0; i < times; ++i) {
            ASSERT_EQ(
                console.request(
                    R"({"cmd":"reload","modulefiles":["src/settings.lua","src/game.lua","src/main.lua"]})"),
                R"({"cmd":"reload","body":{},"code":0})");
        }
        console.request(R"({"cmd":"getversion"})"); // By now the last scene runs.
    };
    reload(50);
    const size_t memory = host.memoryInUse(), handles = host.handleCount();
    reload(500);
    std::cout << "memory " << memory << " -> " << host.memoryInUse() << ", handles " << handles << " -> "
              << host.handleCount() << '\n';
    EXPECT_LT(host.memoryInUse(), memory + 12'000'000) << "one scene's textures are 2.5 MB";
    EXPECT_LE(host.handleCount(), handles + 2);
    EXPECT_THAT(host.output(), Not(HasSubstr("Lua error")));
}
