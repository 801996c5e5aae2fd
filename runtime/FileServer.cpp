#include "runtime/FileServer.h"

#include "app/Json.h"
#include "engine/base/Log.h"
#include "runtime/ConnectWaitLayer.h"
#include "runtime/FileStore.h"
#include "runtime/MakeDirectories.h"
#include "runtime/ResourceRoot.h"
#include "runtime/StagedFile.h"

#include <cstdlib>

using engine::Socket;

namespace {

constexpr int backlog = 1;
constexpr size_t lengthFieldSize = 4;
constexpr size_t chunkSize = 1024;
constexpr size_t readAheadSize = 256 * 1024;

} // namespace

bool FileServer::startListening(int port)
{
    _winsock.emplace();
    _listenSocket = Socket::listenOn(port, backlog);
    if (_listenSocket) {
        _readAhead.resize(readAheadSize);
        try {
            _serverThread = std::thread(&FileServer::serveLoop, this);
            _running = true;
            return true;
        } catch (const std::system_error& error) {
            engine::log("Cannot start the file server's thread: %s", error.what());
        }
    }
    _listenSocket = {};
    _winsock.reset();
    return false;
}

void FileServer::stopServing()
{
    if (!_running)
        return;
    {
        // The flag comes first, so that a receiver never takes this shutdown for the end of a file.
        const std::lock_guard lock(_clientSocketsMutex);
        _stopRequested = true;
        for (const Socket& client : _clientSockets)
            client.shutDown();
    }
    _serverThread.join();
}

void FileServer::serveLoop()
{
    watchClients();
    while (!_stopRequested) {
        fd_set ready = _readSet;
        const int readyCount = engine::pollReadable(ready);
        if (readyCount < 0 && WSAGetLastError() != WSAEINTR)
            engine::log("Abnormal error in select()\n");
        if (readyCount <= 0)
            continue;

        if (FD_ISSET(_listenSocket.get(), &ready))
            acceptClient();
        for (size_t i = 0; i < _clientSockets.size();) {
            if (FD_ISSET(_clientSockets[i].get(), &ready) && !receiveFile(_clientSockets[i])) {
                const std::lock_guard lock(_clientSocketsMutex);
                _clientSockets.erase(_clientSockets.begin() + i);
            } else {
                ++i;
            }
        }
        watchClients();
    }

    const std::lock_guard lock(_clientSocketsMutex);
    _clientSockets.clear();
    _listenSocket = {};
    _winsock.reset();
    _running = false;
}

void FileServer::acceptClient()
{
    if (Socket client = _listenSocket.accept()) {
        const std::lock_guard lock(_clientSocketsMutex);
        _clientSockets.push_back(std::move(client));
    }
}

void FileServer::watchClients()
{
    FD_ZERO(&_readSet);
    FD_SET(_listenSocket.get(), &_readSet);
    for (const Socket& client : _clientSockets)
        FD_SET(client.get(), &_readSet); // Changes nothing once the set is full.
}

bool FileServer::receiveFile(const Socket& client)
{
    const std::optional<std::string> lengthField = receiveExactly(client, lengthFieldSize);
    const int length = lengthField ? std::atoi(lengthField->c_str()) : 0;
    if (length < 1)
        return false;
    const std::optional<std::string> headerText = receiveExactly(client, length);
    if (!headerText)
        return false;
    const rapidjson::Document header = parseJson(headerText->c_str()); // Clients may pad it with NULs.

    if (const std::optional<std::string> name = stringOf(memberOf(header, "filename"))) {
        if (!staysInsideResourceRoot(*name))
            return false;
        std::string path = resourceRoot + *name;
        replaceEveryOccurrence(path, "\\", "/");
        showReceivedFileName(*name);
        engine::log("recv fullfilename = %s", path.c_str());

        makeDirectories(path.substr(0, path.rfind('/'))); // A failure shows when the file is written.
        const std::optional<std::string> time = stringOf(memberOf(header, "lastmodifytime"));
        const auto record = [&] {
            if (time)
                recordFileInfo(*name, *time);
        };
        if (!receiveBody(client, path, record))
            return false;
        if (time)
            saveFileInfo();
    }
    client.sendAll("finish\n", _stopRequested);
    return true;
}

std::optional<std::string> FileServer::receiveExactly(const Socket& client, size_t size) const
{
    std::string bytes(size, '\0');
    for (std::span<char> rest = bytes; !rest.empty();) {
        const int count = client.receive(rest, _stopRequested);
        if (count <= 0)
            return std::nullopt;
        rest = rest.subspan(count);
    }
    return bytes;
}

bool FileServer::receiveBody(const Socket& client, const std::string& path,
                             const std::function<void()>& onReplaced)
{
    StagedFile file(path, StagedFile::Writer::Push);
    if (!file.isOpen())
        return false;

    // The body runs to the end of the stream, so reading ahead cannot take another message's bytes.
    while (const int count = client.receive(_readAhead, _stopRequested)) {
        if (count < 0) {
            engine::log("The push of %s was cut short; the file stays as it was", path.c_str());
            return false;
        }
        const std::string_view received(_readAhead.data(), count);
        for (size_t at = 0; at < received.size(); at += chunkSize) {
            if (!file.write(received.substr(at, chunkSize)))
                return false;
        }
    }
    return file.commit(onReplaced);
}
