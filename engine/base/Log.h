#pragma once

#include <string>

namespace engine {

/// Writes one line of any length to standard output and to the Windows debug output. Any thread.
[[gnu::format(gnu_printf, 1, 2)]] void log(const char* format, ...);
/// The same for a finished text, which may hold zero bytes.
void logText(std::string line);

/// A GUI program starts without standard streams. This points those that nobody has redirected at
/// the console of the parent process, where there is one.
void attachParentConsole();

} // namespace engine
