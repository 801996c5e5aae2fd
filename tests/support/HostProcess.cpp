/*
 * Starts the host program as a separate process, with its output going to a log file, and lets
 * tests watch, talk to and end it. The process is put in a job object that also catches the
 * processes it starts, so that a successor can be found and nothing outlives the test. Methods
 * that depend on the host's progress, such as window and connect, poll until their condition holds
 * and throw when it does not come true in time.
 */
#include "tests/support/HostProcess.h"

#include "app/AppDirectory.h"
#include "engine/base/Text.h"
#include "tests/support/Desktop.h"
#include "tests/support/Wait.h"

#include <psapi.h>
#include <winternl.h>

#include <algorithm>
#include <span>

using engine::toWide;

namespace {

std::vector<DWORD> processesIn(HANDLE job)
{
    // Laid out like the system's process list, but with room for 16 ids. It starts as zeros, so a
    // query that fills in nothing gives an empty list.
    struct {
        DWORD assigned, listed;
        ULONG_PTR ids[16];
    } list = {};
    QueryInformationJobObject(job, JobObjectBasicProcessIdList, &list, sizeof list, nullptr);
    return {list.ids, list.ids + list.listed};
}

PROCESS_MEMORY_COUNTERS memoryOf(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS counters = {};
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters) || counters.WorkingSetSize == 0)
        throw std::runtime_error("cannot read the host's memory use");
    return counters;
}

} // namespace

HostProcess::HostProcess(const std::string& arguments, const Options& options)
    : _job(CreateJobObjectW(nullptr, nullptr))
{
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE; // Also when a test crashes.
    SetInformationJobObject(_job, JobObjectExtendedLimitInformation, &limits, sizeof limits);

    // The log handle must be inheritable for the host to write through it.
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    // Both streams share one handle, so their lines stay in order. The sharing flags let the log
    // be read while the host runs.
    startup.hStdOutput = startup.hStdError =
        CreateFileW(toWide(_logFolder.path("log")).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherited, CREATE_NEW, 0, nullptr);

    const std::string executable =
        options.executable.empty() ? appDirectory() + "\\brindlemoor.exe" : options.executable;
    // CreateProcessW may write into the command line, so it needs a buffer of its own. The quotes
    // keep a path with spaces in one piece.
    std::wstring commandLine = toWide('"' + executable + "\" " + arguments);
    const std::wstring directory = toWide(options.currentDirectory);
    // Suspended, the host cannot start another process before it is in the job; such a process
    // would escape it.
    const bool started =
        CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                       directory.empty() ? nullptr : directory.c_str(), &startup, &_process);
    // The host has its own copy of the handle by now.
    CloseHandle(startup.hStdOutput);
    if (!started)
        throw std::runtime_error("cannot start " + executable);
    AssignProcessToJobObject(_job, _process.hProcess);
    ResumeThread(_process.hThread);
    CloseHandle(_process.hThread);
}

HostProcess::~HostProcess()
{
    // Politely first, because Wine may keep the ports of a killed process.
    std::ignore = eventually([&] {
        // The list is read again in each round, because a closing host may have started a
        // successor, which has to be closed too.
        const std::vector<DWORD> running = processesIn(_job);
        for (const DWORD process : running) {
            if (const HWND window = findWindowOf(process))
                PostMessageW(window, WM_CLOSE, 0, 0);
        }
        return running.empty();
    });
    // Ends whatever did not close in time.
    kill();
    CloseHandle(_process.hProcess);
    CloseHandle(_job);
}

HWND HostProcess::window() const
{
    HWND found = nullptr;
    if (!eventually([&] { return found = findWindowOf(id()); }))
        throw std::runtime_error("the host shows no window: " + output());
    return found;
}

Client HostProcess::connect()
{
    std::optional<Client> client;
    // Each attempt takes a new connection. While nothing listens the reply is empty, and the loop
    // tries again.
    if (!eventually([&] { return !client.emplace(consolePort).request(R"({"cmd":"getversion"})").empty(); }))
        throw std::runtime_error("the host does not answer");
    return std::move(*client);
}

std::optional<int> HostProcess::exitCode() const
{
    DWORD code = 0;
    // Waits for the host to end; no value means that it is still running.
    if (WaitForSingleObject(_process.hProcess, std::chrono::milliseconds(patience).count()) != WAIT_OBJECT_0)
        return std::nullopt;
    GetExitCodeProcess(_process.hProcess, &code);
    return static_cast<int>(code);
}

void HostProcess::kill()
{
    // This returns before the processes are gone, hence the wait below. A host ended this way has
    // exit code 99.
    TerminateJobObject(_job, 99);
    std::ignore = eventually([&] { return processesIn(_job).empty(); });
}

DWORD HostProcess::successorId() const
{
    // Looks once, without waiting. A successor counts only when it shows a window, and 0 means
    // that there is none yet.
    for (const DWORD other : processesIn(_job)) {
        if (other != id() && findWindowOf(other))
            return other;
    }
    return 0;
}

bool HostProcess::hasAnyWindow() const
{
    return std::ranges::any_of(processesIn(_job),
                               [](DWORD process) { return findWindowOf(process, nullptr, true); });
}

size_t HostProcess::memoryInUse() const
{
    return memoryOf(_process.hProcess).WorkingSetSize;
}

size_t HostProcess::peakMemory() const
{
    return memoryOf(_process.hProcess).PeakWorkingSetSize;
}

// Wine's GetProcessHandleCount always says 0.
size_t HostProcess::handleCount() const
{
    // The system's table covers the handles of all processes, so it needs much room: a million
    // entries of 8 bytes are 8 MB in a 64-bit build.
    std::vector<ULONG_PTR> buffer(1 << 20);
    NtQuerySystemInformation(SystemHandleInformation, buffer.data(), buffer.size() * sizeof buffer[0],
                             nullptr);
    const auto* all = reinterpret_cast<const SYSTEM_HANDLE_INFORMATION*>(buffer.data());
    const size_t count =
        std::ranges::count(std::span(&all->Handle[0], all->Count), id(), &SYSTEM_HANDLE_ENTRY::OwnerPid);
    // A running process has some handles, so 0 means that the query failed and left the buffer as
    // zeros.
    if (count == 0)
        throw std::runtime_error("cannot count the host's handles");
    return count;
}
