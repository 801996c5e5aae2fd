#include "runtime/HostAddress.h"

#include "engine/net/Socket.h"

std::string hostIpAddress()
{
    const engine::WinsockSession winsock(MAKEWORD(2, 0));
    char hostName[155] = {};
    if (!winsock.isStarted() || gethostname(hostName, sizeof hostName) != 0)
        return {};
    const hostent* host = gethostbyname(hostName);
    if (!host || !host->h_addr_list[0])
        return {};
    return inet_ntoa(*reinterpret_cast<const in_addr*>(host->h_addr_list[0]));
}
