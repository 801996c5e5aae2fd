#pragma once

#include <windows.h>

#include <chrono>

/// Far longer than anything takes; it only keeps a failing test from hanging.
constexpr std::chrono::seconds patience(30);

template <class Condition>
[[nodiscard]] bool eventually(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Sleep(1);
    }
    return true;
}
