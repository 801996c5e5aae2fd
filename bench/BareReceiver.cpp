// The least that a program must do to take pushes safely into its current directory: 64 KiB reads, a
// temporary file and a rename, and a growing record rewritten the same way. It trusts the benchmark, the
// only client, to send plain names; an empty connection ends it.

#include "bench/Baselines.h"

#include <winsock2.h>

#include <cstdio>
#include <string>

namespace {

char buffer[64 * 1024];

HANDLE openTemporary()
{
    return CreateFileA("temporary", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
}

void write(HANDLE file, const char* bytes, DWORD size)
{
    WriteFile(file, bytes, size, &size, nullptr);
}

bool putInPlace(HANDLE file, const std::string& name)
{
    return CloseHandle(file) && MoveFileExA("temporary", name.c_str(), MOVEFILE_REPLACE_EXISTING);
}

std::string receiveText(SOCKET client, int size)
{
    return recv(client, buffer, size, MSG_WAITALL) == size ? std::string(buffer, size) : "";
}

} // namespace

int main()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(bareReceiverPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 1) != 0)
        return 1;

    for (std::string record;;) {
        const SOCKET client = accept(listener, nullptr, nullptr);
        const std::string length = receiveText(client, 4);
        if (length.empty())
            return 0;
        char name[64] = {};
        std::sscanf(receiveText(client, std::stoi(length)).c_str(), R"({"filename":"%63[^"])", name);

        HANDLE file = openTemporary();
        for (int count; (count = recv(client, buffer, sizeof buffer, 0)) > 0;)
            write(file, buffer, count);
        const bool written = putInPlace(file, name);

        record.append("\"").append(name).append("\":\"1\",");
        file = openTemporary();
        write(file, record.data(), record.size());
        if (putInPlace(file, "record") && written)
            send(client, "finish\n", 7, 0);
        closesocket(client);
    }
}
