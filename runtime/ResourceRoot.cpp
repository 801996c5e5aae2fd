#include "runtime/ResourceRoot.h"

#include "app/AppDirectory.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Text.h"
#include "runtime/StagedFile.h"

#include <algorithm>
#include <ranges>

std::string resourceRoot;

namespace {

/// Windows opens a device for these in any folder, whatever ending follows.
bool isDeviceName(std::string_view upperCaseSegment)
{
    std::string_view stem = upperCaseSegment.substr(0, upperCaseSegment.find('.'));
    stem = stem.substr(0, stem.find_last_not_of(' ') + 1);

    if (stem.starts_with("COM") || stem.starts_with("LPT")) {
        const std::string_view number = stem.substr(3);
        return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "¹" ||
               number == "²" || number == "³";
    }
    return stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" ||
           stem == "CONOUT$";
}

bool isOrdinarySegment(std::string_view upperCaseSegment)
{
    // Windows drops final dots and blanks, so such a segment names something else. This covers "..".
    const bool isTrimmed =
        upperCaseSegment != "." && (upperCaseSegment.ends_with('.') || upperCaseSegment.ends_with(' '));
    return !isTrimmed && !isDeviceName(upperCaseSegment) && !StagedFile::isStagingName(upperCaseSegment);
}

} // namespace

bool setUpResourceRoot()
{
    if (resourceRoot.empty())
        resourceRoot = appDirectory() + "/../../";
    replaceEveryOccurrence(resourceRoot, "\\", "/");
    if (!resourceRoot.ends_with('/'))
        resourceRoot += '/';

    std::vector<std::string> searchPaths = engine::FileUtils::getInstance()->getSearchPaths();
    searchPaths.insert(searchPaths.begin(), resourceRoot);
    engine::FileUtils::getInstance()->setSearchPaths(searchPaths);
    return true;
}

bool staysInsideResourceRoot(std::string name)
{
    const auto isForbidden = [](unsigned char byte) { return byte < ' ' || byte == 0x7f || byte == ':'; };
    if (name.empty() || std::ranges::any_of(name, isForbidden))
        return false;
    // Bytes that are not UTF-8 all become one character, so different names would lead to one file.
    if (engine::toUtf8(engine::toWide(name)) != name)
        return false;

    replaceEveryOccurrence(name, "\\", "/");
    std::ranges::transform(name, name.begin(),
                           [](char c) -> char { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
    return std::ranges::all_of(name | std::views::split('/'), [](auto segment) {
        return isOrdinarySegment(std::string_view(segment.begin(), segment.end()));
    });
}

std::string& replaceEveryOccurrence(std::string& text, std::string_view from, std::string_view to)
{
    for (size_t at = text.find(from); at != text.npos; at = text.find(from))
        text.replace(at, from.size(), to);
    return text;
}
