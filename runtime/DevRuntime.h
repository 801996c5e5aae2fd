#pragma once

/// Loads the file store, starts both servers, prepares Lua and shows the waiting screen. Needs the
/// resource root, the configuration and the window. Call it once, on the main thread. Always true.
bool launchDevRuntime();
