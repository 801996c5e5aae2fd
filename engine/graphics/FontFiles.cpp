#include "engine/graphics/FontFiles.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

#include <windows.h>

#include <filesystem>
#include <map>

namespace engine {
namespace {

struct InstalledFont {
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    HANDLE handle = nullptr;
    std::wstring face;
};

/// A big-endian number; bytes beyond the end read as zero.
size_t numberAt(std::string_view bytes, size_t offset, size_t width)
{
    size_t number = 0;
    for (size_t i = offset; i < offset + width; ++i)
        number = number << 8 | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0);
    return number;
}

std::string_view findNameTable(std::string_view font)
{
    constexpr size_t headerSize = 12, entrySize = 16, nameTag = 0x6e616d65;
    for (size_t i = 0; i < numberAt(font, 4, 2); ++i) {
        const size_t entry = headerSize + i * entrySize;
        if (numberAt(font, entry, 4) == nameTag)
            return font.substr(std::min(numberAt(font, entry + 8, 4), font.size()));
    }
    return {};
}

std::wstring findName(std::string_view table, size_t nameId)
{
    constexpr size_t headerSize = 6, recordSize = 12, windowsPlatform = 3;
    for (size_t i = 0; i < numberAt(table, 2, 2); ++i) {
        const size_t record = headerSize + i * recordSize;
        if (numberAt(table, record, 2) != windowsPlatform || numberAt(table, record + 6, 2) != nameId)
            continue;
        const size_t start = numberAt(table, 4, 2) + numberAt(table, record + 10, 2);
        std::wstring name;
        for (size_t at = 0; at < numberAt(table, record + 8, 2); at += 2)
            name += static_cast<wchar_t>(numberAt(table, start + at, 2));
        return name;
    }
    return {};
}

/// The full name picks bold and italic files out of a family, but GDI takes only short names.
std::wstring faceNameOf(std::string_view font)
{
    constexpr size_t familyNameId = 1, fullNameId = 4;
    const std::string_view table = findNameTable(font);
    const std::wstring fullName = findName(table, fullNameId);
    return !fullName.empty() && fullName.size() < LF_FACESIZE ? fullName : findName(table, familyNameId);
}

} // namespace

std::wstring resolveFontFace(const std::string& fontName)
{
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fontName);
    if (path.empty())
        return toWide(fontName);

    static std::map<std::string, InstalledFont> installed;
    InstalledFont& font = installed[path];
    std::error_code ignored;
    const auto written = std::filesystem::last_write_time(toWide(path), ignored);
    const auto size = std::filesystem::file_size(toWide(path), ignored);
    if (font.handle && font.written == written && font.size == size)
        return font.face;

    if (font.handle)
        RemoveFontMemResourceEx(font.handle);
    // From memory, because a font that GDI reads from a file stays locked and could not be replaced.
    std::string bytes = FileUtils::getInstance()->getStringFromFile(path);
    DWORD count = 0;
    font = {written, size, AddFontMemResourceEx(bytes.data(), bytes.size(), nullptr, &count),
            faceNameOf(bytes)};
    if (!font.handle)
        log("Cannot load the font %s: it is not a font file", path.c_str());
    return font.face;
}

} // namespace engine
