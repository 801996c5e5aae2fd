#pragma once

#include "runtime/FileServer.h"

#include <memory>

/// The two services for a development client: "sendrequest" on the engine's console, and the file server.
/// A port that cannot be opened is reported, and the other service runs all the same.
class ConsoleCustomCommand {
public:
    static constexpr int consolePort = 6010;
    static constexpr int filePort = 6020;

    ConsoleCustomCommand();
    ~ConsoleCustomCommand();

private:
    /// On the console's thread: only hands the request to the main thread.
    void handleSendRequest(SOCKET socket, const std::string& argument);

    std::unique_ptr<FileServer> _fileServer;
};
