#include "engine/net/Console.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"

#include <optional>

namespace engine {
namespace {

constexpr std::string_view prompt = "> ";

std::string withPrompt(std::string_view text)
{
    std::string output;
    for (const char byte : text) {
        if (byte == '\x01')
            output += "\\1";
        else
            output += byte;
    }
    if (!output.empty() && !output.ends_with('\n'))
        output += '\n';
    return output.append(prompt);
}

/// For a connection's first line. Of a line that was cut at the limit, the end with the version is missing:
/// then a method that fills it, or the start of an address, has to tell.
bool opensHttpRequest(std::string_view line)
{
    if (line.ends_with('\n'))
        return trim(line).ends_with(" HTTP/1.1") || trim(line).ends_with(" HTTP/1.0");
    const size_t blank = line.find(' ');
    const std::string_view address = blank == line.npos ? "" : line.substr(blank + 1);
    return address.empty() || address.starts_with('/') || address.starts_with("http://");
}

} // namespace

struct Console::Connection {
    std::shared_ptr<WinsockSession> winsock; ///< A hold may outlast the console's own start-up.
    Socket socket;
    std::string unfinishedLine;
    bool atFirstLine = true;
    std::recursive_mutex outputMutex;
    std::atomic<bool> failed = false;
};

void Console::addCommand(const Command& command)
{
    const std::lock_guard lock(_mutex);
    _commands[command.name] = command;
}

bool Console::listenOnTCP(int port)
{
    stop();
    _winsock = std::make_shared<WinsockSession>();
    Socket listener = Socket::listenOn(port, SOMAXCONN);
    if (!listener) {
        log("Console: cannot listen on port %d", port);
        return false;
    }
    _stopRequested = false;
    try {
        _thread = std::thread(&Console::serve, this, std::move(listener));
    } catch (const std::system_error& error) {
        log("Console: cannot start its thread: %s", error.what());
        return false;
    }
    return true;
}

void Console::stop()
{
    _stopRequested = true;
    if (_thread.joinable())
        _thread.join();
    _winsock = nullptr;
}

void Console::send(SOCKET socket, std::string_view bytes)
{
    if (const auto connection = findConnection(socket))
        write(*connection, bytes);
}

void Console::answer(SOCKET socket, std::string_view text)
{
    send(socket, withPrompt(text));
}

void Console::announce(std::string_view text)
{
    std::unique_lock lock(_mutex);
    const auto connections = _connections;
    lock.unlock();

    const std::string output = "\n" + withPrompt(text);
    for (const auto& entry : connections) {
        if (const auto connection = entry.second.lock())
            write(*connection, output);
    }
}

void Console::serve(Socket listener)
{
    std::vector<std::shared_ptr<Connection>> watched;
    while (!_stopRequested) {
        fd_set ready = {};
        for (const auto& connection : watched)
            FD_SET(connection->socket.get(), &ready);
        // A full set takes no more, and new clients then wait in the backlog until there is room.
        FD_SET(listener.get(), &ready);
        if (pollReadable(ready) <= 0)
            continue;

        std::erase_if(watched, [&](const std::shared_ptr<Connection>& connection) {
            return connection->failed ||
                   (FD_ISSET(connection->socket.get(), &ready) && !readLines(*connection));
        });
        if (FD_ISSET(listener.get(), &ready)) {
            if (Socket socket = listener.accept())
                watched.push_back(admit(std::move(socket)));
        }
    }
}

std::shared_ptr<Console::Connection> Console::admit(Socket socket)
{
    const auto connection = std::make_shared<Connection>();
    connection->winsock = _winsock;
    connection->socket = std::move(socket);
    {
        const std::lock_guard lock(_mutex);
        std::erase_if(_connections, [](const auto& entry) { return entry.second.expired(); });
        _connections[connection->socket.get()] = connection;
    }
    write(*connection, prompt);
    return connection;
}

/// False when nothing more will come from this client.
bool Console::readLines(Connection& connection)
{
    char buffer[4096];
    const int count = connection.socket.receive(buffer, _stopRequested);
    std::string& line = connection.unfinishedLine;
    for (int i = 0; i < count; ++i) {
        line += buffer[i];
        if (buffer[i] != '\n' && line.size() < maxLineLength)
            continue;
        // Any web page can make a browser post lines of its choice to the loopback address.
        if (std::exchange(connection.atFirstLine, false) && opensHttpRequest(line))
            return false;
        runLine(connection, std::exchange(line, {}));
    }
    if (count == 0 && !line.empty())
        runLine(connection, line);
    return count > 0;
}

void Console::runLine(Connection& connection, std::string_view line)
{
    line = trim(line);
    const std::string_view firstPiece = line.substr(0, line.find(' '));
    const std::string_view name = trim(firstPiece);

    std::optional<Command> command;
    {
        const std::lock_guard lock(_mutex);
        if (const auto found = _commands.find(name); found != _commands.end())
            command = found->second;
    }

    const std::lock_guard lock(connection.outputMutex);
    if (command) {
        command->callback(connection.socket.get(), std::string(trim(line.substr(firstPiece.size()))));
        if (!command->answersItself)
            write(connection, prompt);
    } else if (name.empty()) {
        write(connection, prompt);
    } else if (name == "help") {
        write(connection, withPrompt(describeCommands()));
    } else {
        write(connection, withPrompt("Unknown command '" + std::string(name) + "'. Type 'help' for a list."));
    }
}

std::string Console::describeCommands()
{
    static constexpr size_t nameColumn = 14;
    const auto row = [](std::string name, const std::string& help) {
        name.resize(std::max(name.size() + 1, nameColumn), ' ');
        return name + help + "\n";
    };

    std::string text = row("help", "list the commands");
    const std::lock_guard lock(_mutex);
    for (const auto& [name, command] : _commands)
        text += row(name, command.help);
    return text;
}

std::shared_ptr<Console::Connection> Console::findConnection(SOCKET socket)
{
    const std::lock_guard lock(_mutex);
    const auto found = _connections.find(socket);
    return found == _connections.end() ? nullptr : found->second.lock();
}

void Console::write(Connection& connection, std::string_view bytes)
{
    const std::lock_guard lock(connection.outputMutex);
    if (!connection.failed && !connection.socket.sendAll(bytes, _stopRequested))
        connection.failed = true;
}

} // namespace engine
