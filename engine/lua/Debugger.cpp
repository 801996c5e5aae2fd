/*
 * Stops Lua scripts from inside a hook and answers console commands while they stand still. The
 * script's call to `turnOn` installs the hook; each line then passes through `shouldStop`, and
 * `stop` blocks there, serving queued requests until one resumes the script or the window closes.
 * `_mutex` guards the queue that console commands fill. `_linesUnderWay` remembers the lines that
 * were unfinished at a stop, so that returning to them from a call does not stop again.
 */
#include "engine/lua/Debugger.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/lua/Inspector.h"
#include "engine/lua/LuaEngine.h"
#include "engine/lua/UserType.h"

namespace engine {
namespace {

constexpr std::chrono::milliseconds redrawInterval(30);
constexpr int mostStackLines = 100;
constexpr char notStopped[] = "the game is not stopped";

Console& console()
{
    return *Director::getInstance()->getConsole();
}

// True when the thread has more than `depth` frames: with three frames, for 0, 1 and 2.
bool isDeeperThan(lua_State* L, int depth)
{
    lua_Debug frame;
    return lua_getstack(L, depth, &frame);
}

int depthOf(lua_State* L)
{
    int depth = 0;
    while (isDeeperThan(L, depth))
        ++depth;
    return depth;
}

/// Null for a function that was not loaded from a file.
const char* fileOf(const lua_Debug& frame)
{
    // Lua puts an `@` before the name of a chunk loaded from a file. The frame needs its "S"
    // fields filled in first.
    return frame.source[0] == '@' ? frame.source + 1 : nullptr;
}

/// Compiled code calls no hooks, so none may exist or come to be.
void turnCompilerOff(lua_State* L)
{
    luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    // Switching off stops new traces, flushing drops those already made, and the empty `jit.on`
    // below keeps scripts from switching the compiler back on.
    luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_FLUSH);
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_getfield(L, -1, "jit");
    if (lua_istable(L, -1))
        tolua_function(L, "on", [](lua_State*) { return 0; });
    lua_pop(L, 2);
}

} // namespace

void registerBuiltInModules(lua_State* L)
{
    Debugger::getInstance()->install(L);
}

Debugger* Debugger::getInstance()
{
    static auto* instance = new Debugger;
    return instance;
}

void Debugger::install(lua_State* L)
{
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    // `require("debugger")` returns the inner function, and calling that with `cfg` and `root`
    // turns the debugger on. Until then the state stays `Off`.
    tolua_function(L, "debugger", [](lua_State* L) {
        lua_pushcfunction(L, [](lua_State* L) {
            getInstance()->turnOn(L);
            return 0;
        });
        return 1;
    });
    lua_pop(L, 2);
    addConsoleCommands();
}

void Debugger::addConsoleCommands()
{
    const auto add = [this](const char* name, const char* help, auto handle) {
        const auto callback = [this, handle](SOCKET socket, const std::string& argument) {
            if (_state == State::Off)
                console().answer(socket, "the game was not started under the debugger");
            else
                handle(socket, argument);
        };
        console().addCommand({name, help, callback, true});
    };
    const auto queued = [this](Order order) {
        return [this, order](SOCKET socket, const std::string& argument) {
            enqueue({order, argument, socket, console().holdConnection(socket)});
        };
    };

    add("break", "FILE:LINE: stop there", [this](SOCKET socket, const std::string& place) {
        console().answer(socket, _breakpoints.add(place));
    });
    add("delete", "FILE:LINE: remove that breakpoint", [this](SOCKET socket, const std::string& place) {
        console().answer(socket, _breakpoints.remove(place));
    });
    add("continue", "run on to the next breakpoint", queued(Order::Continue));
    add("step", "run one line, into calls", queued(Order::Step));
    add("next", "run one line, over calls", queued(Order::Next));
    add("backtrace", "list the calls that led to the stop", queued(Order::Backtrace));
    add("locals", "list the stopped function's local variables", queued(Order::Locals));
    add("print", "EXPRESSION: show its value in the stopped function", queued(Order::Print));
}

void Debugger::enqueue(Request request)
{
    std::unique_lock lock(_mutex);
    // The state is tested under the mutex that `resume` holds when it changes it. A request thus
    // either sees `Running` and is answered here, or is already queued when `resume` calls
    // `refuseRequests`.
    if (_state == State::Running) {
        lock.unlock();
        console().answer(request.socket, notStopped);
        return;
    }
    // What is typed right behind a step is meant for the stop that ends the step. If the frame ends
    // first, the main-thread queue refuses it.
    _requests.push_back(std::move(request));
    _requestArrived.notify_one();
    // If a stop has taken the request by then, the posted call finds nothing to refuse.
    Director::getInstance()->getScheduler()->postToMainThread([this] { refuseRequests(); });
}

std::optional<Debugger::Request> Debugger::waitForRequest()
{
    std::unique_lock lock(_mutex);
    // The predicate sees requests that were queued before the wait and ignores false wake-ups. The
    // timeout lets the loop in `stop` call `idle` again.
    if (!_requestArrived.wait_for(lock, redrawInterval, [this] { return !_requests.empty(); }))
        return std::nullopt;
    Request request = std::move(_requests.front());
    _requests.pop_front();
    return request;
}

void Debugger::refuseRequests()
{
    std::unique_lock lock(_mutex);
    // The queue is emptied in one go, so the answers are sent without holding the lock.
    const std::deque<Request> requests = std::exchange(_requests, {});
    lock.unlock();
    for (const Request& request : requests) {
        // A step off the end of a script waits for the next line that runs, until "continue" calls it off.
        State stepping = State::Stepping;
        // The exchange succeeds only from `Stepping`. Of two queued "continue" requests, the first
        // ends the step and the second hears that the game is not stopped.
        const bool endsStep =
            request.order == Order::Continue && _state.compare_exchange_strong(stepping, State::Running);
        console().answer(request.socket, endsStep ? "" : notStopped);
    }
}

/// The arguments are `cfg` and `root`.
void Debugger::turnOn(lua_State* L)
{
    const char* root = luaL_optstring(L, 2, ".");
    // The root comes before the breakpoints, whose relative names are made absolute when they are
    // added.
    _breakpoints.setRoot(root);

    if (lua_istable(L, 1)) {
        lua_getfield(L, 1, "breakpoints");
        const int list = lua_gettop(L);
        // A missing or wrong `breakpoints` field counts as an empty list.
        const int count = lua_istable(L, list) ? static_cast<int>(lua_objlen(L, list)) : 0;
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(L, list, i);
            log("Debugger: %s", _breakpoints.add(lua_isstring(L, -1) ? lua_tostring(L, -1) : "").c_str());
            lua_pop(L, 1);
        }
    }

    turnCompilerOff(L);
    lua_sethook(L, hook, LUA_MASKLINE | LUA_MASKCALL, 0); // LuaJIT has one hook for all coroutines.
    State off = State::Off;
    // A second call leaves a running or stepping debugger in its state.
    _state.compare_exchange_strong(off, State::Running);
}

void Debugger::hook(lua_State* L, lua_Debug* event)
{
    Debugger* debugger = getInstance();
    if (event->event == LUA_HOOKCALL)
        debugger->noteCall(L);
    else if (!debugger->_closing && debugger->shouldStop(L, event))
        debugger->stop(L, event);
    // On every line until the script has unwound, however many errors it catches.
    if (debugger->_closing)
        luaL_error(L, "the window was closed");
}

bool Debugger::shouldStop(lua_State* L, lua_Debug* event)
{
    const int line = event->currentline;
    // Must run for every line, even with no step under way, because it also retires finished
    // entries of `_linesUnderWay`. The cheap tests follow, and file names are compared last.
    if (isReturnToLine(L, line))
        return false;
    const bool stepped = _state == State::Stepping && hasFinishedStep(L);
    if (!stepped && !_breakpoints.mayContain(line))
        return false;
    // Fills in the source fields of `event`, which `stop` needs afterwards to describe the place.
    lua_getinfo(L, "S", event);
    const char* file = fileOf(*event);
    // A step does not end in code without a file; it goes on to the next line that has one.
    return file && (stepped || _breakpoints.contains(file, line));
}

void Debugger::noteLinesUnderWay(lua_State* L)
{
    std::erase_if(_linesUnderWay, [&](const LineUnderWay& underWay) { return underWay.thread == L; });
    const int innermost = depthOf(L);
    // Depth is counted from the outermost frame as 1, so it stays the same while calls come and go
    // above it. Of three frames, depth 1 is Lua's level 2 and depth 3 is level 0. The innermost
    // entry is pushed last, which `resume` relies on.
    for (int depth = 1; depth <= innermost; ++depth) {
        lua_Debug frame;
        lua_getstack(L, innermost - depth, &frame);
        lua_getinfo(L, "l", &frame);
        _linesUnderWay.push_back({L, depth, frame.currentline, depth < innermost});
    }
}

/// A function begins, so whatever ran at its depth or below is over, even if an error ended it unseen.
/// The innermost line that remains is in a call, and those further out were before.
void Debugger::noteCall(lua_State* L)
{
    for (size_t i = _linesUnderWay.size(); i-- > 0;) {
        LineUnderWay& underWay = _linesUnderWay[i];
        if (underWay.thread != L)
            continue;
        // With entries at depths 1, 2 and 3, a function starting at depth 3 removes the third
        // entry and marks the second as being in a call.
        if (isDeeperThan(L, underWay.depth)) {
            underWay.inCall = true;
            return;
        }
        _linesUnderWay.erase(_linesUnderWay.begin() + i);
    }
}

/// LuaJIT reports a line again when a call on it returns, which must not count as reaching it anew.
bool Debugger::isReturnToLine(lua_State* L, int line)
{
    for (size_t i = _linesUnderWay.size(); i-- > 0;) {
        LineUnderWay& underWay = _linesUnderWay[i];
        if (underWay.thread != L)
            continue;
        // Still inside a call from this line, so the current line is a different one, and the
        // entries further out are untouched.
        if (isDeeperThan(L, underWay.depth))
            return false;
        // Clearing `inCall` lets one return pass. If a loop then comes to the same line without a
        // new call, it counts as reached and can stop again. An entry whose frame has ended or
        // moved to another line is erased below.
        if (std::exchange(underWay.inCall, false) && underWay.line == line &&
            isDeeperThan(L, underWay.depth - 1))
            return true;
        _linesUnderWay.erase(_linesUnderWay.begin() + i);
    }
    return false;
}

bool Debugger::hasFinishedStep(lua_State* L) const
{
    // No thread is set for "step", so the next line anywhere ends it.
    if (!_nextThread)
        return true;
    // After "next" at depth 3, lines at depth 4 run on, while one at depth 3 or 2 ends the step.
    if (L == _nextThread)
        return !isDeeperThan(L, _nextDepth);
    // Another coroutine runs: either as a call from ours, or because ours has yielded or ended.
    return lua_status(_nextThread) != 0 || !isDeeperThan(_nextThread, 0);
}

void Debugger::stop(lua_State* L, lua_Debug* event)
{
    // Comes before the loop because `resume` takes the stepping depth from the last entry.
    noteLinesUnderWay(L);
    _state = State::Stopped;
    const std::string place = describePlace(*event);
    log("Debugger: stopped at %s", place.c_str());
    console().announce(place);

    Director* director = Director::getInstance();
    while (director->idle()) {
        const std::optional<Request> request = waitForRequest();
        if (!request)
            continue;
        switch (request->order) {
        case Order::Backtrace:
            console().answer(request->socket, describeStack(L));
            break;
        case Order::Locals:
            console().answer(request->socket, Inspector(L).listLocals());
            break;
        case Order::Print:
            console().answer(request->socket, Inspector(L).evaluate(request->argument));
            break;
        // Continue, step and next end the stop. Returning from here lets the hook return and the
        // script run on.
        default:
            console().answer(request->socket, "");
            resume(L, request->order);
            return;
        }
    }

    // Reached only when `idle` reports the end. The flag makes `hook` raise its error and keeps it
    // from stopping again.
    _closing = true;
    LuaEngine::getInstance()->halt();
    director->getScheduler()->close();
}

void Debugger::resume(lua_State* L, Order order)
{
    _nextThread = order == Order::Next ? L : nullptr;
    _nextDepth = _linesUnderWay.back().depth;
    // Each resume overwrites the registry field, so a thread held for an earlier "next" is
    // released.
    _nextThread ? static_cast<void>(lua_pushthread(L)) : lua_pushnil(L);
    lua_setfield(L, LUA_REGISTRYINDEX, "engine.steppedThread"); // Keeps `_nextThread` from the collector.
    {
        const std::lock_guard lock(_mutex);
        _state = order == Order::Continue ? State::Running : State::Stepping;
    }
    // What was typed behind "continue" has no stop to wait for and is refused; after a step it
    // stays queued for the next stop.
    if (order == Order::Continue)
        refuseRequests();
}

std::string Debugger::describeStack(lua_State* L) const
{
    std::string text;
    lua_Debug frame;
    for (int level = 0, shown = 0; lua_getstack(L, level, &frame); ++level) {
        lua_getinfo(L, "Sln", &frame);
        // C functions have no current line. They are skipped without using up a number, so `shown`
        // can lag behind `level`.
        if (frame.currentline <= 0)
            continue;
        if (shown == mostStackLines)
            return text + "...";
        const char* unnamed = frame.what == std::string_view("main") ? "the main chunk" : "a function";
        text += "#" + std::to_string(shown++) + " " + describePlace(frame) + " in " +
                (frame.name ? frame.name : unnamed) + "\n";
    }
    return text;
}

// Needs the "S" and "l" fields of the frame. A chunk without a file is shown by Lua's own short
// description of its source.
std::string Debugger::describePlace(const lua_Debug& frame) const
{
    const char* file = fileOf(frame);
    return (file ? _breakpoints.shortName(file) : frame.short_src) + ":" + std::to_string(frame.currentline);
}

} // namespace engine
