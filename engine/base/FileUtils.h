#pragma once

#include "engine/base/Ref.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// Finds resources through a list of search paths. The default resource folder, which is the only
/// entry at first and the base of relative entries, is the current directory. Main thread only.
class FileUtils : public Ref {
public:
    static FileUtils* getInstance();

    /// Every entry is absolute and ends in a slash.
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);

    /// Empty when no search path holds such a file.
    std::string fullPathForFilename(const std::string& name);
    /// Forgets where names were found.
    void purgeCachedEntries() { _fullPaths.clear(); }

    /// True for a path that begins with a drive or with the two slashes of a network share.
    bool isAbsolutePath(const std::string& path) const;
    bool isFileExist(const std::string& name);

    /// Nothing when the file cannot be found or read to its end.
    std::optional<std::string> readFile(const std::string& name);
    /// As `readFile`, with the empty text for a failure.
    std::string getStringFromFile(const std::string& name) { return readFile(name).value_or(""); }

private:
    FileUtils();

    std::vector<std::string> _searchPaths;
    /// What a lookup tries: an entry script adds its folders again at every reload.
    std::vector<std::string> _distinctPaths;
    std::unordered_map<std::string, std::string> _fullPaths;
};

} // namespace engine
