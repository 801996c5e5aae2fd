#pragma once

#include <string>

class ConnectWaitLayer;

/// The waiting screen for as long as it shows the names of received files, then null.
/// It holds no reference. Main thread only.
extern ConnectWaitLayer* waitingLayer;

void clearWaitingLayer();

/// Starts the game: runs `debugText` as Lua unless it is empty, then the entry script, also when the
/// first failed. Errors are in the log. Every call runs the script again.
void runEntryScript(std::string debugText);
