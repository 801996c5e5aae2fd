#pragma once

#include "engine/net/Socket.h"

#include <string>

constexpr int consolePort = 6010;
constexpr int pushPort = 6020;

/// A blocking connection to the loopback address. A read throws when nothing comes for a long time.
class Client {
public:
    /// When nothing listens the client is not connected, sends fail and reads are empty.
    explicit Client(int port);

    bool isConnected() const { return static_cast<bool>(_socket); }
    bool send(std::string_view bytes);
    void endSending();
    /// Closes with a reset instead of an orderly end.
    void reset();

    /// These return less when the connection ends first.
    std::string read(size_t size);
    /// With the marker.
    std::string readThrough(std::string_view marker);
    std::string readToEnd();

    /// Skips the console's own text and returns the JSON of the next reply.
    std::string readReply();
    void sendRequest(const std::string& json) { send("sendrequest " + json + "\n"); }
    std::string request(const std::string& json);

private:
    bool fill();
    std::string take(size_t size);

    engine::Socket _socket;
    std::string _received;
};

std::string withLength(const std::string& header);
/// The length field and header for a file.
std::string pushHeader(const std::string& name, const std::string& time = "1");
/// Sends a whole message and returns the answer.
std::string pushMessage(std::string_view header, std::string_view body, int port = pushPort);
inline std::string push(const std::string& name, std::string_view body, const std::string& time = "1")
{
    return pushMessage(pushHeader(name, time), body);
}
