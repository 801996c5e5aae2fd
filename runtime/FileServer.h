#pragma once

#include "engine/net/Socket.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

/// Receives the files that a development client pushes, on one thread and one connection at a time.
///
/// A message is a length of four bytes, a JSON header of that length and, when the header names a file,
/// the file's bytes up to the end of the stream. The answer is "finish\n"; a failure closes the connection.
class FileServer {
public:
    ~FileServer() { stopServing(); }

    /// False when the port cannot be opened or the thread cannot be made; nothing runs then.
    bool startListening(int port);
    /// Cuts a running transfer short and joins the thread. Does nothing when none runs.
    void stopServing();

private:
    void serveLoop();
    void acceptClient();
    void watchClients();

    /// Reads one message. False when the connection is to be dropped.
    bool receiveFile(const engine::Socket& client);
    std::optional<std::string> receiveExactly(const engine::Socket& client, size_t size) const;
    bool receiveBody(const engine::Socket& client, const std::string& path,
                     const std::function<void()>& onReplaced);

    std::optional<engine::WinsockSession> _winsock;
    engine::Socket _listenSocket;
    /// In order of acceptance. Only the server thread changes it, and only under the mutex.
    std::vector<engine::Socket> _clientSockets;
    std::thread _serverThread;
    /// The listening socket and as many of the oldest clients as fit.
    fd_set _readSet = {};
    std::atomic<bool> _running = false;
    std::atomic<bool> _stopRequested = false;
    std::mutex _clientSocketsMutex;
    std::vector<char> _readAhead;
};
