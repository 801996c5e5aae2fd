/*
 * Turns resource names into full paths by trying folders in order, and reads the files it finds.
 * Each added path feeds two lists: the full one that callers see and one without duplicates that
 * lookups walk. Successful lookups are cached by name, and a cached path is checked again before
 * it is returned.
 */
#include "engine/base/FileUtils.h"

#include "engine/base/File.h"

#include <algorithm>
#include <cctype>

namespace engine {

FileUtils* FileUtils::getInstance()
{
    static auto* instance = new FileUtils;
    return instance;
}

FileUtils::FileUtils()
{
    addSearchPath(".");
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    const std::vector<std::string> copy = paths; // The argument may be our own list.
    _searchPaths.clear();
    _distinctPaths.clear();
    // A name found under the old paths may now belong to another folder.
    purgeCachedEntries();
    for (const std::string& path : copy)
        addSearchPath(path);
}

void FileUtils::addSearchPath(const std::string& path)
{
    std::string folder = isAbsolutePath(path) ? path : absolutePath(path);
    if (!folder.ends_with('/'))
        folder += '/';
    // The first position counts, because the earliest folder that holds a file wins: adding A, B,
    // A makes lookups try A, then B.
    if (std::ranges::find(_distinctPaths, folder) == _distinctPaths.end())
        _distinctPaths.push_back(folder);
    _searchPaths.push_back(std::move(folder));
}

std::string FileUtils::fullPathForFilename(const std::string& name)
{
    const std::lock_guard lock(gameFilesMutex); // A file can seem missing while it is being replaced.
    if (isAbsolutePath(name))
        return isRegularFile(name) ? name : "";

    if (const auto known = _fullPaths.find(name); known != _fullPaths.end()) {
        if (isRegularFile(known->second))
            return known->second;
        _fullPaths.erase(known);
    }
    for (const std::string& folder : _distinctPaths) {
        if (isRegularFile(folder + name))
            return _fullPaths[name] = folder + name;
    }
    return {};
}

bool FileUtils::isAbsolutePath(const std::string& path) const
{
    if (path.size() <= 2)
        return false;
    // The cast matters because UTF-8 bytes can be negative as char, which isalpha does not accept.
    const bool hasDrive = std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
    return hasDrive || path.starts_with("//") || path.starts_with("\\\\");
}

bool FileUtils::isFileExist(const std::string& name)
{
    return !fullPathForFilename(name).empty();
}

std::optional<std::string> FileUtils::readFile(const std::string& name)
{
    const std::string path = fullPathForFilename(name);
    // The lookup locks the same non-recursive mutex, so it has to finish before this lock is
    // taken.
    const std::lock_guard lock(gameFilesMutex);
    const File file = path.empty() ? nullptr : openFile(path, "rb");
    if (!file)
        return std::nullopt;

    std::string bytes;
    char block[64 * 1024];
    while (const size_t count = std::fread(block, 1, sizeof block, file.get()))
        bytes.append(block, count);
    // A read count of zero means either the end or an error, and half a file must not pass for a
    // whole one.
    if (std::ferror(file.get()))
        return std::nullopt;
    return bytes;
}

} // namespace engine
