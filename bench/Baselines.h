#pragma once

/// Where bare_receiver listens, on the loopback address.
constexpr int bareReceiverPort = 6021;

/// The event that bare_frame sets when its frame is on the screen.
constexpr wchar_t bareFrameEvent[] = L"brindlemoor-bare-frame";
