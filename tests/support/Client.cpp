/*
 * A blocking TCP client for the loopback address, with helpers that build and send push messages.
 * Received bytes collect in _received, which fill extends from the socket and take empties from
 * the front. What one read leaves over thus serves the next, however the stream was split on its
 * way.
 */
#include "tests/support/Client.h"

#include "app/Json.h"
#include "tests/support/Wait.h"

#include <stdexcept>

Client::Client(int port) : _socket(socket(AF_INET, SOCK_STREAM, 0))
{
    // Winsock takes these timeouts as a DWORD of milliseconds.
    const auto set = [&](int level, int option, DWORD value) {
        setsockopt(_socket.get(), level, option, reinterpret_cast<const char*>(&value), sizeof value);
    };
    set(SOL_SOCKET, SO_RCVTIMEO, std::chrono::milliseconds(patience).count());
    set(SOL_SOCKET, SO_SNDTIMEO, std::chrono::milliseconds(patience).count());
    set(IPPROTO_TCP, TCP_NODELAY, TRUE);

    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(_socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        _socket = {};
}

bool Client::send(std::string_view bytes)
{
    // Sending nothing succeeds without touching the socket.
    return bytes.empty() ||
           ::send(_socket.get(), bytes.data(), bytes.size(), 0) == static_cast<int>(bytes.size());
}

void Client::endSending()
{
    shutdown(_socket.get(), SD_SEND);
}

void Client::reset()
{
    // Lingering for zero seconds makes closing drop unsent data and reset the connection.
    const linger none = {1, 0};
    setsockopt(_socket.get(), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&none), sizeof none);
    _socket = {};
}

bool Client::fill()
{
    char buffer[16 * 1024];
    const int count = recv(_socket.get(), buffer, sizeof buffer, 0);
    // Only a timeout throws. Other errors, such as a reset, count as the end of the connection,
    // like an orderly close.
    if (count < 0 && WSAGetLastError() == WSAETIMEDOUT)
        throw std::runtime_error("the server sent nothing more after: " + _received);
    // The minimum of 0 keeps an error's -1 from becoming a huge length.
    _received.append(buffer, std::max(count, 0));
    return count > 0;
}

std::string Client::take(size_t size)
{
    std::string taken = _received.substr(0, size);
    _received.erase(0, size);
    return taken;
}

std::string Client::read(size_t size)
{
    while (_received.size() < size && fill()) {
    }
    return take(size);
}

std::string Client::readThrough(std::string_view marker)
{
    while (_received.find(marker) == _received.npos) {
        if (!fill())
            return take(_received.size());
    }
    return take(_received.find(marker) + marker.size());
}

std::string Client::readToEnd()
{
    // This size is never reached, so the loop runs until the connection ends.
    return read(std::string::npos);
}

std::string Client::readReply()
{
    readThrough("\x01");
    // The length stands in decimal before a colon, where atoi stops: "2:{}" gives "{}". If the
    // connection has ended, it is 0 and the reply empty.
    return read(std::atoi(readThrough(":").c_str()));
}

std::string Client::request(const std::string& json)
{
    sendRequest(json);
    return readReply();
}

std::string withLength(const std::string& header)
{
    char field[32];
    // Pads to at least four digits: a header of 27 bytes starts with "0027".
    std::snprintf(field, sizeof field, "%04zu", header.size());
    return field + header;
}

std::string pushHeader(const std::string& name, const std::string& time)
{
    rapidjson::Document header(rapidjson::kObjectType);
    header.AddMember("filename", jsonString(name, header), header.GetAllocator());
    header.AddMember("lastmodifytime", jsonString(time, header), header.GetAllocator());
    return withLength(toCompactJson(header));
}

std::string pushMessage(std::string_view header, std::string_view body, int port)
{
    Client client(port);
    client.send(header);
    client.send(body);
    // Lets the server see the end of the body while the answer can still come back.
    client.endSending();
    return client.readThrough("\n");
}
