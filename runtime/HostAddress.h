#pragma once

#include <string>

/// The host's first IPv4 address as dotted text; empty when it cannot be had.
std::string hostIpAddress();
