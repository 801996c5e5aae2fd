#pragma once

#include <winsock2.h>

#include <atomic>
#include <span>
#include <string_view>
#include <utility>

namespace engine {

/// One counted start-up of Windows Sockets.
class WinsockSession {
public:
    explicit WinsockSession(WORD version = MAKEWORD(2, 2));
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;
    ~WinsockSession();

    bool isStarted() const { return _started; }

private:
    bool _started;
};

/// Owns a TCP socket. It never blocks in the system, because nothing could wake it there: a `shutdown`
/// from another thread does not end a blocked `recv`. Sends and receives poll a stop flag instead.
class Socket {
public:
    Socket() = default;
    explicit Socket(SOCKET handle) : _handle(handle) {}
    Socket(Socket&& other) noexcept : _handle(std::exchange(other._handle, INVALID_SOCKET)) {}
    Socket& operator=(Socket other) noexcept
    {
        std::swap(_handle, other._handle);
        return *this;
    }
    ~Socket();

    /// Listens on every IPv4 address and logs that. A failure goes to the error stream.
    static Socket listenOn(int port, int backlog);
    /// No socket when nobody is waiting.
    Socket accept() const;

    SOCKET get() const { return _handle; }
    explicit operator bool() const { return _handle != INVALID_SOCKET; }

    /// Waits for bytes and returns their count: 0 at the end of the stream, -1 on a failure or a stop.
    int receive(std::span<char> buffer, const std::atomic<bool>& stop) const;
    /// Gives up after about two seconds, or on a stop, and then shuts the connection: the peer could
    /// make no sense of what follows a part of a message.
    bool sendAll(std::string_view bytes, const std::atomic<bool>& stop) const;
    void shutDown() const;

private:
    SOCKET _handle = INVALID_SOCKET;
};

/// Waits one polling interval and reduces the set to its readable sockets. Returns as `select` does.
int pollReadable(fd_set& sockets);

} // namespace engine
