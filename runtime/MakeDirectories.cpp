#include "runtime/MakeDirectories.h"

#include "engine/base/Text.h"

#include <direct.h>
#include <io.h>

#include <cstdio>
#include <ranges>
#include <vector>

bool makeDirectories(std::string path)
{
    // From the deepest level upwards: the upper levels of a network path, such as the server's name,
    // neither exist as directories nor can be created.
    std::vector<std::wstring> missing;
    for (;;) {
        path.erase(path.find_last_not_of('/') + 1);
        std::wstring level = engine::toWide(path);
        if (path.empty() || _waccess(level.c_str(), 0) == 0)
            break;
        missing.push_back(std::move(level));
        path.erase(path.rfind('/') + 1);
    }

    for (const std::wstring& level : missing | std::views::reverse) {
        // A level such as "new/." has come to exist with the one before it.
        if (_wmkdir(level.c_str()) != 0 && errno != EEXIST) {
            std::perror("mkdir   error");
            return false;
        }
    }
    return true;
}
