#pragma once

#include "engine/base/File.h"

#include <functional>
#include <string>
#include <string_view>

/// Writes a file so that its old contents stay until the new ones are complete. The bytes go to a
/// staging file in the resource root, which `commit` puts in the target's place and the destructor
/// otherwise deletes. After the first failure, which is logged, every operation returns false.
/// A step that finds its file held by another program tries again for less than a second.
class StagedFile {
public:
    /// Each has one staging file and writes one file at a time, so what kills leave cannot pile up.
    enum class Writer { Push, Store };

    StagedFile(std::string targetPath, Writer writer);
    StagedFile(const StagedFile&) = delete;
    ~StagedFile();

    bool isOpen() const { return _file != nullptr; }
    bool write(std::string_view bytes);
    /// True only when the target now holds every byte that was written. Only then does `onReplaced` run,
    /// under `gameFilesMutex` and in one step with the replacement.
    bool commit(const std::function<void()>& onReplaced = [] {});

    /// Deletes what a killed process left behind.
    static void removeLeftovers();
    /// A client's file of such a name would be lost.
    static bool isStagingName(std::string_view fileName);

private:
    unsigned long moveIntoPlace(const std::function<void()>& onReplaced);
    bool restageBesideTarget();
    bool overwriteTarget();
    bool fail(const char* operation, const std::string& reason);

    std::string _targetPath;
    std::string _stagingPath; ///< Empty when there is nothing of ours to delete.
    engine::File _file;
};
