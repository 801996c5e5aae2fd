#include "runtime/FileStore.h"

#include "runtime/ResourceRoot.h"
#include "runtime/StagedFile.h"

rapidjson::Document fileInfo;
std::mutex fileInfoMutex;

namespace {

/// What the document's memory pool held when it last held nothing dead.
size_t compactSize = 0;
/// One save at a time. A save may wait for a held file, and the store stays usable meanwhile.
std::mutex saveMutex;

std::string storePath()
{
    return resourceRoot + "fileinfo_debug.json";
}

void replaceStore(rapidjson::Document document)
{
    fileInfo.Swap(document);
    if (!fileInfo.IsObject())
        fileInfo.SetObject();
    compactSize = fileInfo.GetAllocator().Size();
}

/// The pool never frees the texts of removed members, so now and then the store moves to a new one.
void compactIfWasteful()
{
    constexpr size_t toleratedWaste = 32 * 1024;
    if (fileInfo.GetAllocator().Size() > 2 * compactSize + toleratedWaste)
        replaceStore(parseJson(toCompactJson(fileInfo)));
}

void removeMember(const std::string& name)
{
    const rapidjson::Value key(rapidjson::StringRef(name.data(), name.size()));
    while (fileInfo.RemoveMember(key)) {
        // A store file that was edited by hand may hold a name twice.
    }
}

} // namespace

void loadFileInfo()
{
    const std::lock_guard lock(fileInfoMutex);
    const engine::File file = engine::openFile(storePath(), "r");
    replaceStore(file ? parseJson(file.get()) : rapidjson::Document());
}

bool saveFileInfo()
{
    const std::lock_guard saving(saveMutex);
    std::unique_lock lock(fileInfoMutex);
    const std::string text = toCompactJson(fileInfo);
    lock.unlock();

    StagedFile file(storePath(), StagedFile::Writer::Store);
    return file.write(text) && file.commit();
}

void recordFileInfo(const std::string& name, const std::string& lastModifyTime)
{
    const std::lock_guard lock(fileInfoMutex);
    removeMember(name);
    fileInfo.AddMember(jsonString(name, fileInfo), jsonString(lastModifyTime, fileInfo),
                       fileInfo.GetAllocator());
    compactIfWasteful();
}

void removeFileInfo(const std::string& name)
{
    const std::lock_guard lock(fileInfoMutex);
    removeMember(name);
}
