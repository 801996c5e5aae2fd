#pragma once

#include "tests/support/Client.h"
#include "tests/support/TempFolder.h"

#include <optional>

/// A running program, by default the host beside this executable. It ends with this object, and so do
/// the programs that it started.
class HostProcess {
public:
    struct Options {
        std::string executable = {};
        std::string currentDirectory = {};
    };

    explicit HostProcess(const std::string& arguments, const Options& options);
    /// The host on a game folder.
    explicit HostProcess(const std::string& folder) : HostProcess('"' + folder + '"', {}) {}
    HostProcess(const HostProcess&) = delete;
    ~HostProcess();

    DWORD id() const { return _process.dwProcessId; }
    /// Waits until it is there.
    HWND window() const;
    /// Waits until the host answers requests, by which time both ports are served.
    static Client connect();

    /// Waits for the end; nothing when it does not come.
    std::optional<int> exitCode() const;
    /// Wine may keep the ports afterwards, for as long as its server runs.
    void kill();
    /// A process that this one started and that is still running, or 0.
    DWORD successorId() const;
    /// Whether this process or one that it started has a window right now, even a hidden one.
    bool hasAnyWindow() const;

    /// Standard output and error so far.
    std::string output() const { return _logFolder.read("log"); }
    size_t memoryInUse() const;
    size_t peakMemory() const;
    size_t handleCount() const;

private:
    TempFolder _logFolder;
    HANDLE _job;
    PROCESS_INFORMATION _process = {};
};
