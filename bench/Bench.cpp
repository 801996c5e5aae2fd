// Measures the host beside bare programs that do the same work, turn and turn about.

#include "app/AppDirectory.h"
#include "bench/Baselines.h"
#include "tests/support/HostProcess.h"
#include "tests/support/Wait.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <regex>

namespace {

constexpr int rounds = 7;
constexpr double frameMilliseconds = 1000.0 / 60;

bool allMet = true;

void require(bool condition, const std::string& what)
{
    if (!condition)
        throw std::runtime_error(what);
}

double millisecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

const char* verdict(bool met)
{
    allMet = allMet && met;
    return met ? "ok" : "MISSED";
}

void report(const char* work, const std::vector<double>& host, double beside, double limit)
{
    const double ratio = median(host) / beside;
    std::printf("%-34s %9.1f ms %9.1f ms %7.2f %8.2f  %s\n", work, median(host), beside, ratio, limit,
                verdict(ratio <= limit));
}

HostProcess::Options bareProgram(const std::string& name, const TempFolder& folder)
{
    return {appDirectory() + "\\" + name, folder.path()};
}

/// Returns the most memory, in bytes, that the host added in any round.
size_t comparePushes(const char* work, int count, size_t size, double limit)
{
    const std::string body(size, 'x');
    const auto pushAll = [&](int port) {
        return millisecondsOf([&] {
            for (int i = 0; i < count; ++i)
                require(pushMessage(pushHeader("file" + std::to_string(i)), body, port) == "finish\n",
                        "a push failed");
        });
    };

    std::vector<double> hostTimes, bareTimes;
    size_t addedMemory = 0;
    for (int round = 0; round < rounds; ++round) {
        {
            TempFolder folder;
            HostProcess bare("", bareProgram("bare_receiver.exe", folder));
            require(eventually(
                        [] { return pushMessage(pushHeader("first"), "", bareReceiverPort) == "finish\n"; }),
                    "the bare receiver does not answer");
            bareTimes.push_back(pushAll(bareReceiverPort));
            pushMessage("", "", bareReceiverPort);
        }
        TempFolder folder;
        folder.copyFrom(EXAMPLE_FOLDER);
        HostProcess host(folder.path());
        Client console = host.connect();
        for (int frame = 0; frame < 30; ++frame) // Until the renderer has compiled what it needs.
            console.request(R"({"cmd":"getversion"})");
        push("first", "");
        const size_t before = host.memoryInUse();
        hostTimes.push_back(pushAll(pushPort));
        addedMemory = std::max(addedMemory, host.peakMemory() - before);
    }
    report(work, hostTimes, median(bareTimes), limit);
    return addedMemory;
}

void measurePushes()
{
    constexpr double memoryLimit = 8;
    const double megabytes = comparePushes("push one 64 MiB file", 1, 64 << 20, 1.5) / 1e6;
    std::printf("%-34s %9.1f MB %20s %5.0f MB  %s\n", "  memory added", megabytes, "", memoryLimit,
                verdict(megabytes < memoryLimit));
    comparePushes("push 500 files of 2 KiB", 500, 2048, 2);
}

void measureStart()
{
    TempFolder folder;
    folder.copyFrom(EXAMPLE_FOLDER);
    const HANDLE shown = CreateEventW(nullptr, FALSE, FALSE, bareFrameEvent);
    std::vector<double> hostTimes, bareTimes;
    for (int round = 0; round < rounds; ++round) {
        std::optional<HostProcess> process;
        bareTimes.push_back(millisecondsOf([&] {
            process.emplace("", bareProgram("bare_frame.exe", folder));
            require(WaitForSingleObject(shown, std::chrono::milliseconds(patience).count()) == WAIT_OBJECT_0,
                    "the bare program showed no frame");
        }));
        process.reset();
        hostTimes.push_back(millisecondsOf([&] { process.emplace(folder.path()).connect(); }));
    }
    CloseHandle(shown);
    report("start, to the first answer", hostTimes, median(bareTimes), 2);
}

void measureFrames()
{
    TempFolder folder;
    folder.copyFrom(EXAMPLE_FOLDER);
    folder.write("src/main.lua", R"(
        local director, scene, sprites = cc.Director:getInstance(), cc.Scene:create(), {}
        director:getOpenGLView():setDesignResolutionSize(960, 640, cc.ResolutionPolicy.Stretch)
        for i = 1, 1000 do
            sprites[i] = cc.Sprite:create('res/firefly.png')
            sprites[i]:setContentSize(32, 32)
            scene:addChild(sprites[i])
        end
        director:replaceScene(scene)
        local frames, since = 0, os.clock()
        director:getScheduler():schedule(function()
            frames = frames + 1
            for i, sprite in ipairs(sprites) do
                sprite:setPosition((i * 37 + frames) % 960, (i * 91 + frames) % 640)
            end
            if frames % 60 == 0 then
                print(('frame %.3f ms'):format((os.clock() - since) * 1000 / 60))
                since = os.clock()
            end
        end, 0))");
    HostProcess host(folder.path());
    Client console = host.connect();

    std::vector<double> times;
    for (int i = 0; i < 200; ++i)
        times.push_back(millisecondsOf([&] { console.request(R"({"cmd":"getversion"})"); }));
    report("a request's round trip", times, frameMilliseconds, 1.2);

    console.request(R"({"cmd":"start-logic"})");
    Sleep((rounds + 1) * 1000);
    const std::string output = host.output();
    const std::regex line("frame ([0-9.]+) ms");
    times.clear();
    for (std::sregex_iterator match(output.begin(), output.end(), line), end; match != end; ++match)
        times.push_back(std::stod((*match)[1]));
    require(!times.empty(), "the sprites did not run: " + output);
    report("a frame with 1,000 moving sprites", times, frameMilliseconds, 1.01);
}

/// Work that could grow with the number of reloads, or with the depth of a stack.
void measureScripts()
{
    TempFolder folder;
    folder.write("src/main.lua", R"(local function dive(depth)
            if depth == 0 then
                return 0
            end
            return dive(depth - 1) + math.abs(1)
        end
        dive(4000))");
    folder.write("paths.lua", "for i = 1, 20 do cc.FileUtils:getInstance():addSearchPath('src') end");
    folder.write("find.lua", "for i = 1, 20 do cc.FileUtils:getInstance():isFileExist('none') end");
    HostProcess host(folder.path());
    Client console = host.connect();
    const auto reload = [&](const std::string& name, int times) {
        std::vector<double> each;
        for (int i = 0; i < times; ++i)
            each.push_back(millisecondsOf(
                [&] { console.request(R"({"cmd":"reload","modulefiles":[")" + name + "\"]}"); }));
        return each;
    };
    const double fresh = median(reload("find", rounds));
    reload("paths", 50);
    report("lookups after 1,000 repeated paths", reload("find", rounds), fresh, 1.5);

    constexpr double tolerableMilliseconds = 1000;
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        console.sendRequest(R"({"cmd":"start-logic","debugcfg":"{breakpoints = {'src/main.lua:3'}}"})");
        console.readThrough("src/main.lua:3\n");
        console.send("continue\n");
        times.push_back(millisecondsOf([&] { console.readReply(); }));
    }
    report("continue from a depth of 4,000", times, tolerableMilliseconds, 1);
}

} // namespace

int main()
try {
    const engine::WinsockSession winsock;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::printf("%-34s %12s %12s %7s %8s\n", "medians", "host", "beside", "ratio", "at most");
    measurePushes();
    measureStart();
    measureFrames();
    measureScripts();
    return allMet ? 0 : 1;
} catch (const std::exception& error) {
    std::printf("The benchmark failed: %s\n", error.what());
    return 2;
}
