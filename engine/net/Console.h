#pragma once

#include "engine/net/Socket.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

/// A line-oriented TCP service on a thread of its own. The first word of a line names a command; the
/// rest, trimmed, is its argument. Every operation but `listenOnTCP` and `stop` is for any thread.
class Console {
public:
    /// With its line feed. The rest of a longer line is read as the next line.
    static constexpr size_t maxLineLength = 511;

    struct Command {
        std::string name;
        std::string help;
        /// Runs on the console's thread.
        std::function<void(SOCKET socket, const std::string& argument)> callback;
        /// The command ends its own output with `answer`, so the console writes no prompt for it.
        bool answersItself = false;
    };

    /// Keeps a connection's socket open, so that its number goes to nobody else.
    using Hold = std::shared_ptr<const void>;

    ~Console() { stop(); }

    /// Replaces a command of the same name.
    void addCommand(const Command& command);

    /// False, with a log line, when the port cannot be opened.
    bool listenOnTCP(int port);
    /// Ends the thread and the connections. Does nothing when the console is not running.
    void stop();

    /// For a callback whose work goes on after it has returned: the client may be gone by then.
    Hold holdConnection(SOCKET socket) { return findConnection(socket); }

    /// Writes the bytes in one piece, and never before the prompt that follows a running callback.
    /// A connection that takes no bytes for two seconds is shut and ignored from then on.
    void send(SOCKET socket, std::string_view bytes);
    /// Text for people, then the prompt. The byte 0x01, which marks the start of a reply for programs,
    /// is written as an escape.
    void answer(SOCKET socket, std::string_view text);
    /// As `answer`, to every connection, on a new line.
    void announce(std::string_view text);

private:
    struct Connection;

    void serve(Socket listener);
    std::shared_ptr<Connection> admit(Socket socket);
    bool readLines(Connection& connection);
    void runLine(Connection& connection, std::string_view line);
    std::string describeCommands();
    std::shared_ptr<Connection> findConnection(SOCKET socket);
    void write(Connection& connection, std::string_view bytes);

    std::shared_ptr<WinsockSession> _winsock;
    std::thread _thread;
    std::atomic<bool> _stopRequested = false;

    std::mutex _mutex; // Guards the two maps; never held during a callback or a send.
    std::map<std::string, Command, std::less<>> _commands;
    std::map<SOCKET, std::weak_ptr<Connection>> _connections;
};

} // namespace engine
