#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// What a person sees of a window and does to it. Points are client pixels from the top left corner,
// colours 0xRRGGBB.

constexpr std::uint32_t black = 0x000000, white = 0xffffff, red = 0xff0000, green = 0x00ff00, blue = 0x0000ff;

/// Read from the screen, row by row.
std::vector<std::uint32_t> capture(HWND window, RECT area);
std::uint32_t pixelAt(HWND window, int x, int y);
SIZE clientSize(HWND window);
std::string titleOf(HWND window);

/// A top-level window of the process, or null.
HWND findWindowOf(DWORD processId, const wchar_t* className = nullptr, bool evenHidden = false);
inline constexpr wchar_t dialogClass[] = L"#32770";

void moveMouse(HWND window, int x, int y);
void setMouseButton(bool down);
void setKey(HWND window, WORD virtualKey, bool down);
