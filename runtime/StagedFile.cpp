#include "runtime/StagedFile.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "runtime/ResourceRoot.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

using engine::toWide;

namespace {

constexpr const char* stagingNames[] = {".brindlemoor-push.tmp", ".brindlemoor-store.tmp"};
constexpr size_t bufferSize = 256 * 1024;
constexpr std::chrono::milliseconds longestHold(750);
constexpr DWORD retryMilliseconds = 10;

DWORD errorOf(BOOL succeeded)
{
    return succeeded ? ERROR_SUCCESS : GetLastError();
}

bool mayBeHeld(DWORD error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
}

/// Virus scanners and indexers keep a fresh file open for a moment. Returns the last attempt's error.
DWORD retryWhileHeld(const std::function<DWORD()>& attempt)
{
    const auto deadline = std::chrono::steady_clock::now() + longestHold;
    for (;; Sleep(retryMilliseconds)) {
        const DWORD error = attempt();
        if (!mayBeHeld(error) || std::chrono::steady_clock::now() > deadline)
            return error;
    }
}

void deleteFile(const std::string& path)
{
    retryWhileHeld([&] { return errorOf(DeleteFileW(toWide(path).c_str())); });
}

/// None for a file that does not exist.
DWORD attributesOf(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(toWide(path).c_str());
    return attributes == INVALID_FILE_ATTRIBUTES ? 0 : attributes;
}

/// Wine reports a write that comes up short, because it has filled the disk, as an invalid argument.
const char* writeErrorText()
{
    return std::strerror(errno == EINVAL ? ENOSPC : errno);
}

bool resize(std::FILE* file, long long size)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    FILE_END_OF_FILE_INFO end = {};
    end.EndOfFile.QuadPart = size;
    return SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof end);
}

} // namespace

StagedFile::StagedFile(std::string targetPath, Writer writer) : _targetPath(std::move(targetPath))
{
    const std::string stagingPath = resourceRoot + stagingNames[static_cast<int>(writer)];
    retryWhileHeld([&] {
        _file = engine::openFile(stagingPath, "wbN"); // N: not inherited by a program that the game starts.
        return !_file && errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
    });
    if (!_file) {
        fail("open a temporary file for", std::strerror(errno));
        return;
    }
    _stagingPath = stagingPath;
    std::setvbuf(_file.get(), nullptr, _IOFBF, bufferSize);
}

StagedFile::~StagedFile()
{
    _file.reset();
    if (!_stagingPath.empty())
        deleteFile(_stagingPath);
}

bool StagedFile::write(std::string_view bytes)
{
    if (!_file)
        return false;
    return std::fwrite(bytes.data(), 1, bytes.size(), _file.get()) == bytes.size() ||
           fail("write", writeErrorText());
}

bool StagedFile::commit(const std::function<void()>& onReplaced)
{
    if (!_file)
        return false;
    if (std::fflush(_file.get()) != 0)
        return fail("write", writeErrorText());
    if (std::fclose(_file.release()) != 0)
        return fail("close", std::strerror(errno));

    // Windows refuses both as it refuses a held file, and Wine lets root replace a read-only one.
    const DWORD attributes = attributesOf(_targetPath);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return fail("replace", "it is a folder");
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return fail("replace", "it is read-only");
    DWORD error = moveIntoPlace(onReplaced);
    if (error == ERROR_NOT_SAME_DEVICE) {
        if (!restageBesideTarget())
            return false;
        error = moveIntoPlace(onReplaced);
    }
    if (error == ERROR_SUCCESS)
        return true;

    // Windows does not replace a file that anybody has open, but a reader may allow writing to it.
    const std::lock_guard lock(engine::gameFilesMutex);
    if (!mayBeHeld(error) || !engine::isRegularFile(_targetPath))
        return fail("replace", engine::systemErrorText(error));
    if (!overwriteTarget())
        return false;
    onReplaced();
    return true;
}

unsigned long StagedFile::moveIntoPlace(const std::function<void()>& onReplaced)
{
    const std::wstring from = toWide(_stagingPath), to = toWide(_targetPath);
    return retryWhileHeld([&]() -> DWORD {
        const std::lock_guard lock(engine::gameFilesMutex);
        if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
            return GetLastError();
        _stagingPath.clear();
        onReplaced();
        return ERROR_SUCCESS;
    });
}

/// For a folder that leads to another volume. Windows' own move would copy straight over the old file.
bool StagedFile::restageBesideTarget()
{
    const std::string beside =
        _targetPath.substr(0, _targetPath.rfind('/')) + _stagingPath.substr(_stagingPath.rfind('/'));
    const std::string first = std::exchange(_stagingPath, beside);
    const DWORD error = retryWhileHeld(
        [&] { return errorOf(CopyFileW(toWide(first).c_str(), toWide(beside).c_str(), FALSE)); });
    deleteFile(first);
    return error == ERROR_SUCCESS || fail("write", engine::systemErrorText(error));
}

bool StagedFile::overwriteTarget()
{
    const engine::File source = engine::openFile(_stagingPath, "rbN");
    engine::File target = source ? engine::openFile(_targetPath, "r+bN") : nullptr;
    if (!target)
        return fail("open", std::strerror(errno));

    // The room comes first, so that a full disk shows before any old byte is lost.
    const long long size = _filelengthi64(_fileno(source.get()));
    if (!resize(target.get(), size))
        return fail("resize", engine::systemErrorText(GetLastError()));

    std::vector<char> block(bufferSize);
    while (const size_t count = std::fread(block.data(), 1, block.size(), source.get())) {
        if (std::fwrite(block.data(), 1, count, target.get()) != count)
            return fail("write over", writeErrorText());
    }
    if (std::ferror(source.get()) || std::fflush(target.get()) != 0 || std::fclose(target.release()) != 0)
        return fail("write over", writeErrorText());
    return true;
}

bool StagedFile::fail(const char* operation, const std::string& reason)
{
    engine::log("Cannot %s %s: %s", operation, _targetPath.c_str(), reason.c_str());
    _file.reset();
    return false;
}

void StagedFile::removeLeftovers()
{
    for (const char* name : stagingNames)
        deleteFile(resourceRoot + name);
}

bool StagedFile::isStagingName(std::string_view fileName)
{
    const std::string name(fileName);
    return std::ranges::any_of(stagingNames,
                               [&](const char* staging) { return _stricmp(staging, name.c_str()) == 0; });
}
