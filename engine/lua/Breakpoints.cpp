/*
 * Keeps breakpoints as a sorted set of line and absolute path, beside a table of flags indexed by
 * line modulo 4096. The set and root are guarded by the mutex; the flags are atomics, so a line
 * hook can dismiss most lines without locking. A raised flag is only a hint that `contains` must
 * confirm.
 */
#include "engine/lua/Breakpoints.h"

#include "engine/base/File.h"
#include "engine/base/Text.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

std::string notAPlace(const std::string& text)
{
    return "'" + text + "' is not FILE:LINE";
}

} // namespace

bool Breakpoints::Place::operator<(const Place& other) const
{
    return line != other.line ? line < other.line : _stricmp(path.c_str(), other.path.c_str()) < 0;
}

void Breakpoints::setRoot(const std::string& root)
{
    const std::lock_guard lock(_mutex);
    _root = absolutePath(root);
    // The slash lets names be appended directly, and keeps `shortName` from taking
    // `C:/gamedata/a.lua` as lying under `C:/game`.
    if (!_root.ends_with('/'))
        _root += '/';
}

Breakpoints::Place Breakpoints::parse(const std::string& text) const
{
    // The last colon is the separator, so in `C:/game/main.lua:12` the drive's colon stays with
    // the file.
    const size_t colon = text.rfind(':');
    if (colon == text.npos || colon == 0)
        return {};
    const std::string file = text.substr(0, colon);
    const bool hasDrive = file.find(':') != file.npos;
    return {std::max(parseInt(text.substr(colon + 1)).value_or(0), 0),
            absolutePath(hasDrive ? file : _root + file)};
}

std::string Breakpoints::add(const std::string& text)
{
    const std::lock_guard lock(_mutex);
    const Place place = parse(text);
    if (place.line == 0)
        return notAPlace(text);
    _places.insert(place);
    _lines[place.line % _lines.size()] = true;
    return "breakpoint set at " + text + (isRegularFile(place.path) ? "" : ", but there is no such file yet");
}

std::string Breakpoints::remove(const std::string& text)
{
    const std::lock_guard lock(_mutex);
    const Place place = parse(text);
    if (place.line == 0)
        return notAPlace(text);
    if (_places.erase(place) == 0)
        return "no breakpoint at " + text;

    // Another breakpoint may need the same flag, so it is worked out again from those that remain.
    const size_t slot = place.line % _lines.size();
    _lines[slot] =
        std::ranges::any_of(_places, [&](const Place& other) { return other.line % _lines.size() == slot; });
    return "breakpoint deleted at " + text;
}

bool Breakpoints::contains(const std::string& path, int line) const
{
    const std::lock_guard lock(_mutex);
    return _places.contains({line, absolutePath(path)});
}

std::string Breakpoints::shortName(const std::string& path) const
{
    const std::string full = absolutePath(path);
    const std::lock_guard lock(_mutex);
    return _strnicmp(full.c_str(), _root.c_str(), _root.size()) == 0 ? full.substr(_root.size()) : full;
}

} // namespace engine
