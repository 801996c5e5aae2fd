/*
 * Converts between UTF-8 and the UTF-16 of Windows, trims text and describes system errors. Both
 * conversions reserve room for the worst case, convert once and shrink to the length that Windows
 * reports.
 */
#include "engine/base/Text.h"

#include <windows.h>

#include <iterator>

namespace engine {

std::wstring toWide(std::string_view utf8)
{
    const int size = static_cast<int>(utf8.size());
    // One unit per byte is enough: even a 4-byte character becomes just 2 units.
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), size));
    return wide;
}

std::string toUtf8(std::wstring_view wide)
{
    // A surrogate pair needs 4 bytes for its two units, less than the 6 reserved.
    constexpr int maxBytesPerUnit = 3;
    const int size = static_cast<int>(wide.size());
    std::string utf8(wide.size() * maxBytesPerUnit, '\0');
    utf8.resize(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), size * maxBytesPerUnit,
                                    nullptr, nullptr));
    return utf8;
}

std::string_view trim(std::string_view text)
{
    constexpr std::string_view whiteSpace = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(whiteSpace);
    if (first == text.npos)
        return {};
    return text.substr(first, text.find_last_not_of(whiteSpace) - first + 1);
}

std::string systemErrorText(unsigned long code)
{
    wchar_t buffer[512];
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        code, 0, buffer, std::size(buffer), nullptr);
    const std::string number = "error " + std::to_string(code);
    // System messages usually end in a line break, which is trimmed. A code without a message
    // gives the number alone.
    return length == 0 ? number : std::string(trim(toUtf8({buffer, length}))) + " (" + number + ")";
}

} // namespace engine
