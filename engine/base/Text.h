#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Bytes that are not UTF-8 become U+FFFD.
std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);

std::string_view trim(std::string_view text);

/// Empty unless the whole text is one decimal number that fits the type.
template <class Integer = int>
std::optional<Integer> parseInt(std::string_view text)
{
    Integer value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

/// Windows' own words for a code from `GetLastError` or `WSAGetLastError`.
std::string systemErrorText(unsigned long code);

} // namespace engine
