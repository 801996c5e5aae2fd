#pragma once

#include <string>

// The game window, with the device simulator's controls in its system menu. Main thread only.

/// Makes the window and gives its view to the director. A later call changes nothing.
/// When there can be no window, the user is told and the director stays without a view.
void setUpSimulatorWindow(const std::string& title, float width, float height, bool landscape, float zoom);

/// As closing it by hand: the frame loop ends after the current frame.
void closeSimulatorWindow();
