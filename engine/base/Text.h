#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Bytes that are not UTF-8 become U+FFFD.
std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);

std::string_view trim(std::string_view text);

/// Empty unless the whole text is one decimal number.
std::optional<int> parseInt(std::string_view text);

/// Windows' own words for a code from `GetLastError` or `WSAGetLastError`.
std::string systemErrorText(unsigned long code);

} // namespace engine
