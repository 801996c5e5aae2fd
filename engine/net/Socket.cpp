#include "engine/net/Socket.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"

#include <ws2tcpip.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace engine {
namespace {

/// How long a network thread waits before it looks at its stop flag again.
constexpr long socketPollMicroseconds = 16000;
constexpr std::chrono::seconds sendTimeLimit(2);

void turnOn(SOCKET socket, int level, int option)
{
    const BOOL on = TRUE;
    setsockopt(socket, level, option, reinterpret_cast<const char*>(&on), sizeof on);
}

void makeNonBlocking(SOCKET socket)
{
    u_long on = 1;
    ioctlsocket(socket, FIONBIO, &on);
}

int pollSets(fd_set* readable, fd_set* writable)
{
    timeval timeout = {0, socketPollMicroseconds};
    return select(0, readable, writable, nullptr, &timeout); // Windows ignores the first argument.
}

/// Wine reports a reset as an orderly end of the stream. An empty send puts nothing on the wire and
/// tells the two apart.
bool wasReset(SOCKET socket)
{
    return send(socket, "", 0, 0) != 0 && WSAGetLastError() != WSAEWOULDBLOCK;
}

/// In the form of `perror`, which knows nothing of socket errors.
void reportSocketError(const char* what, int code)
{
    std::fprintf(stderr, "%s: %s\n", what, systemErrorText(code).c_str());
}

void logListening(const sockaddr_in& address)
{
    char dotted[INET_ADDRSTRLEN];
    if (inet_ntop(AF_INET, &address.sin_addr, dotted, sizeof dotted))
        log("Console: listening on  %s : %d", dotted, ntohs(address.sin_port));
    else
        reportSocketError("inet_ntop", WSAGetLastError());
}

} // namespace

WinsockSession::WinsockSession(WORD version)
{
    WSADATA data;
    _started = WSAStartup(version, &data) == 0;
}

WinsockSession::~WinsockSession()
{
    if (_started)
        WSACleanup();
}

Socket::~Socket()
{
    if (*this)
        closesocket(_handle);
}

Socket Socket::listenOn(int port, int backlog)
{
    const std::string portText = std::to_string(port);
    addrinfo hints = {};
    hints.ai_flags = AI_PASSIVE;
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* candidates = nullptr;
    if (const int error = getaddrinfo(nullptr, portText.c_str(), &hints, &candidates)) {
        std::fprintf(stderr, "net_listen error for %s: %s", portText.c_str(), gai_strerrorA(error));
        return {};
    }
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(candidates, freeaddrinfo);

    int lastError = 0;
    for (const addrinfo* candidate = candidates; candidate; candidate = candidate->ai_next) {
        // Not inherited: a program that the game starts must not keep the port after we have ended.
        Socket listener(WSASocketW(candidate->ai_family, candidate->ai_socktype, candidate->ai_protocol,
                                   nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT));
        if (listener) {
            turnOn(listener.get(), SOL_SOCKET, SO_REUSEADDR);
            if (bind(listener.get(), candidate->ai_addr, static_cast<int>(candidate->ai_addrlen)) == 0 &&
                listen(listener.get(), backlog) == 0) {
                makeNonBlocking(listener.get());
                // Or a reply that follows a prompt waits for the peer's delayed acknowledgement.
                turnOn(listener.get(), IPPROTO_TCP, TCP_NODELAY);
                logListening(*reinterpret_cast<const sockaddr_in*>(candidate->ai_addr));
                return listener;
            }
        }
        lastError = WSAGetLastError();
    }
    reportSocketError("net_listen:", lastError);
    return {};
}

// A connection takes its mode and options from the listening socket.
Socket Socket::accept() const
{
    return Socket(::accept(_handle, nullptr, nullptr));
}

int Socket::receive(std::span<char> buffer, const std::atomic<bool>& stop) const
{
    while (!stop) {
        const int count = recv(_handle, buffer.data(), static_cast<int>(buffer.size()), 0);
        if (count > 0)
            return count;
        if (count == 0) // The stop's own shutdown also looks like the end of the stream.
            return stop || wasReset(_handle) ? -1 : 0;
        if (WSAGetLastError() != WSAEWOULDBLOCK)
            break;
        fd_set only = {1, {_handle}};
        pollReadable(only);
    }
    return -1;
}

bool Socket::sendAll(std::string_view bytes, const std::atomic<bool>& stop) const
{
    const auto deadline = std::chrono::steady_clock::now() + sendTimeLimit;
    while (!bytes.empty()) {
        const int count = send(_handle, bytes.data(), static_cast<int>(bytes.size()), 0);
        if (count >= 0) {
            bytes.remove_prefix(count);
        } else if (WSAGetLastError() == WSAEWOULDBLOCK && !stop &&
                   std::chrono::steady_clock::now() < deadline) {
            fd_set only = {1, {_handle}};
            pollSets(nullptr, &only);
        } else {
            shutDown();
            return false;
        }
    }
    return true;
}

void Socket::shutDown() const
{
    shutdown(_handle, SD_BOTH);
}

int pollReadable(fd_set& sockets)
{
    return pollSets(&sockets, nullptr);
}

} // namespace engine
