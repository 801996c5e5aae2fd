#pragma once

#include "app/Json.h"

#include <mutex>

/// Maps the name of each pushed file, exactly as the client sent it, to its "lastmodifytime" text.
/// Kept as "fileinfo_debug.json" in the resource root.
extern rapidjson::Document fileInfo;
/// Guards `fileInfo`. The functions below take it themselves.
extern std::mutex fileInfoMutex;

/// A missing or malformed file gives an empty store.
void loadFileInfo();
/// Writes through a `StagedFile`. False on any failure.
bool saveFileInfo();

/// Makes the name the last member. Does not save.
void recordFileInfo(const std::string& name, const std::string& lastModifyTime);
/// The last member takes the removed one's place. Does not save.
void removeFileInfo(const std::string& name);
