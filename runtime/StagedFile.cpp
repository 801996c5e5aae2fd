#include "runtime/StagedFile.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "runtime/ResourceRoot.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

using engine::toWide;

namespace {

constexpr const char* stagingNames[] = {".brindlemoor-push.tmp", ".brindlemoor-store.tmp"};
constexpr size_t bufferSize = 256 * 1024;

void deleteFile(const std::string& path)
{
    DeleteFileW(toWide(path).c_str());
}

bool isReadOnly(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(toWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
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
    _file = engine::openFile(stagingPath, "wbN"); // N: not inherited by a program that the game starts.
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

bool StagedFile::commit()
{
    if (!_file)
        return false;
    if (std::fflush(_file.get()) != 0)
        return fail("write", writeErrorText());
    if (std::fclose(_file.release()) != 0)
        return fail("close", std::strerror(errno));

    // Windows refuses this by itself, but Wine lets root replace such a file.
    if (isReadOnly(_targetPath))
        return fail("replace", "it is read-only");
    DWORD error = moveIntoPlace();
    if (error == ERROR_NOT_SAME_DEVICE) {
        if (!restageBesideTarget())
            return false;
        error = moveIntoPlace();
    }
    if (error == ERROR_SUCCESS)
        return true;

    // Windows does not replace a file that anybody has open, but a reader may allow writing to it.
    const bool mayBeOpen = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
    if (mayBeOpen && engine::isRegularFile(_targetPath))
        return overwriteTarget();
    return fail("replace", engine::systemErrorText(error));
}

unsigned long StagedFile::moveIntoPlace()
{
    if (!MoveFileExW(toWide(_stagingPath).c_str(), toWide(_targetPath).c_str(), MOVEFILE_REPLACE_EXISTING))
        return GetLastError();
    _stagingPath.clear();
    return ERROR_SUCCESS;
}

/// For a folder that leads to another volume. Windows' own move would copy straight over the old file.
bool StagedFile::restageBesideTarget()
{
    const std::string beside =
        _targetPath.substr(0, _targetPath.rfind('/')) + _stagingPath.substr(_stagingPath.rfind('/'));
    const std::string first = std::exchange(_stagingPath, beside);
    const bool copied = CopyFileW(toWide(first).c_str(), toWide(beside).c_str(), FALSE) ||
                        fail("write", engine::systemErrorText(GetLastError()));
    deleteFile(first);
    return copied;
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
