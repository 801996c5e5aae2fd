#pragma once

#include "engine/lua/Breakpoints.h"
#include "engine/net/Console.h"

#include <lua.hpp>

#include <condition_variable>
#include <deque>
#include <optional>

namespace engine {

/// Lets `require` find the engine's own modules, of which there is one: "debugger".
void registerBuiltInModules(lua_State* L);

/// The Lua module "debugger" and its console commands. Until a script turns it on there is no hook.
///
/// A stop holds the main thread inside Lua's line hook. There it serves the commands that the console's
/// thread queues, and keeps the window alive.
class Debugger {
public:
    static Debugger* getInstance();

    void install(lua_State* L);

private:
    enum class State { Off, Running, Stopped, Stepping };
    enum class Order { Continue, Step, Next, Backtrace, Locals, Print };

    struct Request {
        Order order;
        std::string argument;
        SOCKET socket;
        Console::Hold hold;
    };

    /// A line that was on the stack at a stop and may not be finished yet.
    struct LineUnderWay {
        lua_State* thread; ///< Only compared: the coroutine may be gone.
        int depth;
        int line;
        bool inCall = false;
    };

    Debugger() = default;

    void addConsoleCommands();
    void enqueue(Request request);
    std::optional<Request> waitForRequest();
    void refuseRequests();

    void turnOn(lua_State* L);
    static void hook(lua_State* L, lua_Debug* event);
    bool shouldStop(lua_State* L, lua_Debug* event);
    void noteLinesUnderWay(lua_State* L);
    void noteCall(lua_State* L);
    bool isReturnToLine(lua_State* L, int line);
    bool hasFinishedStep(lua_State* L) const;
    void stop(lua_State* L, lua_Debug* event);
    void resume(lua_State* L, Order order);
    std::string describeStack(lua_State* L) const;
    std::string describePlace(const lua_Debug& frame) const;

    Breakpoints _breakpoints;

    std::mutex _mutex; // Guards the queue, and makes leaving a stop one step with it.
    std::condition_variable _requestArrived;
    std::deque<Request> _requests;
    std::atomic<State> _state = State::Off;

    // Main thread only.
    std::vector<LineUnderWay> _linesUnderWay;
    lua_State* _nextThread = nullptr; ///< Where "next" was given; null for "step".
    int _nextDepth = 0;
    bool _closing = false;
};

} // namespace engine
