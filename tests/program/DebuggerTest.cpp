/*
 * Starts the host program as a process of its own and debugs Lua scripts in it over two
 * connections. One sends requests in JSON and reads the replies; the other types console commands
 * as a person would. A test writes its script to the host's folder, starts it with a breakpoint,
 * and follows the line numbers reported at each stop. Since a script that is stopped has not
 * finished, the reply to its start comes after the last stop in the script itself.
 */
#include "tests/support/Desktop.h"
#include "tests/support/HostProcess.h"
#include "tests/support/Wait.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace {

class Debugger : public testing::Test {
protected:
    /// The script's first line is the one after its opening parenthesis.
    void start(const std::string& script, const std::string& config)
    {
        // Drops the line feed after the opening parenthesis, so that line numbers in the tests
        // match those in the file.
        folder.write("src/main.lua", script.substr(1));
        // The configuration is pasted into a JSON string as it is, so it must hold no double
        // quotes or backslashes; the Lua strings in it use single quotes.
        client.sendRequest(R"({"cmd":"start-logic","debugcfg":")" + config + R"("})");
    }

    /// Starts the script with a breakpoint, and waits for the stop there.
    void startAndStopAt(int line, const std::string& script)
    {
        start(script, "{breakpoints = {'src/main.lua:" + std::to_string(line) + "'}}");
        // A failed assertion leaves this helper but not the test that called it.
        ASSERT_EQ(nextStop(), line);
    }

    /// The command's output without the final line feed and prompt.
    std::string ask(const std::string& command)
    {
        // Works for commands that answer with at least one full line, as it waits for a line feed
        // before the prompt and then cuts those 3 characters off.
        person.send(command + "\n");
        const std::string output = person.readThrough("\n> ");
        return output.substr(0, output.size() - 3);
    }

    int nextStop()
    {
        person.readThrough("\nsrc/main.lua:");
        // The number comes first in what is read, and stoi ignores the rest, so the text shown
        // after it does not matter.
        return std::stoi(person.readThrough("\n> "));
    }

    int stopAfter(const std::string& command)
    {
        person.send(command + "\n");
        return nextStop();
    }

    // The order matters: the host works in the folder and the clients connect to the host.
    // Destruction runs backwards, so the folder goes last.
    TempFolder folder;
    HostProcess host{folder.path()};
    Client client = host.connect();
    Client person = host.connect();
};

} // namespace

TEST_F(Debugger, ShowsVariablesAndTheStack)
{
    EXPECT_THAT(ask("locals"), HasSubstr("not started under the debugger"));
    startAndStopAt(5, R"(
        hidden, global = 'global', 5
        local up = 10
        local function inner(text, hidden)
            local list = {1, {}, cc.Node:create()}
            return up
        end
        inner('a\1"'))");

    // The parameter called hidden was passed nothing, so it shows as nil and also hides the global
    // of that name when print evaluates it.
    EXPECT_EQ(ask("locals"), "text = \"a\\001\\\"\"\nhidden = nil\nlist = {1, {...}, <cc.Node>}");
    EXPECT_EQ(ask("backtrace"), "#0 src/main.lua:5 in inner\n#1 src/main.lua:7 in the main chunk");
    EXPECT_EQ(ask("print up + global, #list, hidden, {x = true}"), "15, 3, nil, {x = true}");
    EXPECT_EQ(ask("print error(text, 0)"), "error: a\\1\"");
    EXPECT_THAT(ask("print 1 +"), StartsWith("error: "));
    EXPECT_EQ(ask("break main"), "'main' is not FILE:LINE");
    EXPECT_EQ(ask("delete src/main.lua:9"), "no breakpoint at src/main.lua:9");
    EXPECT_THAT(ask("break none.lua:1"), HasSubstr("no such file"));

    person.send("continue\n");
    EXPECT_EQ(client.readReply(), R"({"cmd":"start-logic","code":0})");
    EXPECT_THAT(ask("step"), HasSubstr("the game is not stopped"));
}

TEST_F(Debugger, StepsIntoAndOverCallsAndCoroutines)
{
    startAndStopAt(9, R"(
        local function twice(n)
            local result = n * 2
            return result
        end
        local resume = coroutine.wrap(function()
            coroutine.yield()
            coroutine.yield()
        end)
        local a = twice(1) + twice(2)
        local b = twice(a) + 1
        resume()
        resume()
        done = true)");

    const std::pair<const char*, int> steps[] = {{"next", 10}, {"step", 2}, {"next", 3}, {"next", 11},
                                                 {"next", 12}, {"step", 7}, {"next", 13}};
    for (const auto& [command, line] : steps)
        ASSERT_EQ(stopAfter(command), line) << command;
}

TEST_F(Debugger, StopsOnceForEachRoundOfALoopAndEachLevelOfARecursion)
{
    startAndStopAt(3, R"(
        local function sum(n)
            if n == 0 then return 0 end
            return n + sum(n - 1)
        end
        for round = 1, 2 do
            total = sum(2) + round
        end
        done = true)");
    ask("break src/main.lua:6");
    ask("break SRC\\main.lua:8");
    for (const int line : {3, 6, 3, 3, 8})
        ASSERT_EQ(stopAfter("continue"), line);
}

TEST_F(Debugger, CallsOfBuiltInAndEngineFunctionsAddNoStops)
{
    const std::string script = R"(
        local x = math.floor(1.5) + math.floor(2.5)
        cc.Node:create():setPosition(x, tonumber('1'))
        for i = 1, 3 do x = x + math.abs(i) end
        for _, text in ipairs({'a', 'b'}) do
            x = text:gsub('.', string.upper) .. tostring(pcall(error))
        end
        local resume = coroutine.wrap(function()
            x = coroutine.yield() + 1
        end)
        resume() resume(1)
        done = true)";
    startAndStopAt(1, script);
    for (const int line : {2, 3, 3, 3, 4, 5, 4, 5, 4, 7, 9, 7, 10, 11})
        ASSERT_EQ(stopAfter("next"), line);

    for (const char* line : {"2", "3", "5", "8", "11"})
        ask(std::string("break src/main.lua:") + line);
    start(script, "nil");
    for (const int line : {1, 2, 3, 3, 3, 5, 5, 8, 11})
        ASSERT_EQ(stopAfter("continue"), line);
}

TEST_F(Debugger, ContinueEndsAStepThatRanOffTheEndOfTheScript)
{
    startAndStopAt(1, "\ndone = true");
    ask("delete src/main.lua:1");
    // No line is left to stop at, so the script ends with the step still pending. The reply to the
    // start shows that it has ended.
    person.send("step\n");
    client.readReply();
    person.send("continue\n");
    // The reply to this marks the end of whatever the console had to say about continue, so the
    // absence of a complaint can be checked without waiting for a time limit.
    person.sendRequest(R"({"cmd":"reload","modulefiles":[]})");
    EXPECT_THAT(person.readThrough("\x01"), Not(HasSubstr("not stopped")));
}

TEST_F(Debugger, StopsAgainAtALineThatAnErrorEnded)
{
    startAndStopAt(3, R"(
        local function update() error('every frame') end
        cc.Director:getInstance():getScheduler():schedule(function()
            update()
        end, 0))");
    EXPECT_EQ(stopAfter("continue"), 3);
}

TEST_F(Debugger, BreaksIntoAnEndlessHotLoopInACoroutine)
{
    // Compiled before the debugger comes, and the game asks for the compiler again.
    const std::string script = R"(
        spin = spin or function(limit)
            local count = 0
            while count < limit do
                count = count + 1
            end
        end
        jit.on()
        spin(1e6)
        if warm then print('spinning') coroutine.wrap(spin)(math.huge) end
        warm = true)";
    folder.write("src/main.lua", script.substr(1));
    client.request(R"({"cmd":"start-logic"})");
    start(script, "nil");
    ASSERT_TRUE(eventually([&] { return host.output().find("spinning") != std::string::npos; }));
    // The script never gives control back by itself, so the breakpoint has to reach it while the
    // loop is running.
    EXPECT_EQ(stopAfter("break src/main.lua:4"), 4);
    // An endless limit shows that this is the loop in the coroutine and not the bounded call
    // before it.
    EXPECT_EQ(ask("print limit"), "inf");
}

TEST_F(Debugger, WhileStoppedTheWindowAnswersAndClosesButNothingElseRuns)
{
    startAndStopAt(6, R"(
        local director, keys = cc.Director:getInstance(), cc.EventListenerKeyboard:create()
        keys:onKeyPressed(function() print('RAN a key') end)
        director:getEventDispatcher():addEventListenerWithSceneGraphPriority(keys, director:getRunningScene())
        director:getScheduler():schedule(function()
            while true do
                pcall(print, 'RAN the line')
            end
        end, 0)
        director:getScheduler():schedule(function() print('RAN a timer') end, 0))");
    EXPECT_EQ(client.readReply(), R"({"cmd":"start-logic","code":0})");
    client.readThrough("src/main.lua:6\n> ");
    // This must not be carried out during the stop, nor on the way out: the file is still there at
    // the end.
    client.sendRequest(R"({"cmd":"remove","files":["src/main.lua"]})");
    client.readThrough("> ");
    setKey(host.window(), 'A', true);
    setKey(host.window(), 'A', false);
    PostMessageW(host.window(), WM_SYSCOMMAND, 32787, 0);
    // The window still handles its own messages, as its new width shows, while the key sent before
    // stays unheard by the script.
    EXPECT_TRUE(eventually([&] { return clientSize(host.window()).cx == 480; }));
    EXPECT_EQ(push("a", ""), "finish\n");

    PostMessageW(host.window(), WM_CLOSE, 0, 0);
    // Closing has to end the process from within the stop, and without running or reporting
    // anything more from the script.
    EXPECT_EQ(host.exitCode(), 1);
    EXPECT_EQ(client.readToEnd(), "");
    EXPECT_NE(folder.read("src/main.lua"), "(missing)");
    EXPECT_THAT(host.output(), AllOf(Not(HasSubstr("RAN")), Not(HasSubstr("Lua error"))));
}
