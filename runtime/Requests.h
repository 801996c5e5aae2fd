#pragma once

#include <winsock2.h>

#include <string>

/// Carries out one JSON request and sends the framed reply on the console connection. A text that is no
/// object with a string "cmd" is ignored. Main thread only.
void executeRequest(const std::string& argument, SOCKET socket);

const char* runtimeVersionText();
