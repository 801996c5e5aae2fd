#include "tests/support/TempFolder.h"

#include "engine/base/File.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Text.h"
#include "engine/graphics/Color.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <windows.h>

#include <fstream>
#include <vector>

namespace fs = std::filesystem;
using engine::toWide;

TempFolder::TempFolder()
{
    static int count = 0;
    const std::string name = "brindlemoor-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(GetTickCount()) + "-" + std::to_string(++count);
    _path = engine::absolutePath(engine::toUtf8((fs::temp_directory_path() / name).wstring())) + "/";
    fs::create_directories(toWide(_path));
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    fs::remove_all(toWide(_path), ignored);
}

fs::path TempFolder::prepare(const std::string& name) const
{
    const fs::path file = toWide(path(name));
    fs::create_directories(file.parent_path());
    return file;
}

void TempFolder::write(const std::string& name, std::string_view bytes) const
{
    std::ofstream file(prepare(name), std::ios::binary);
    if (!file.write(bytes.data(), bytes.size()).flush())
        throw std::runtime_error("cannot write " + name);
}

void TempFolder::writeImage(const std::string& name, int width, int height, std::uint32_t color,
                            std::uint8_t alpha) const
{
    const auto channel = [&](int shift) { return static_cast<std::uint8_t>(color >> shift); };
    const std::vector pixels(width * height, engine::Color{channel(16), channel(8), channel(0), alpha});
    std::string png;
    const auto append = [](void* text, void* bytes, int size) {
        static_cast<std::string*>(text)->append(static_cast<char*>(bytes), size);
    };
    stbi_write_png_to_func(append, &png, width, height, sizeof pixels[0], pixels.data(), 0);
    write(name, png);
}

void TempFolder::copyFrom(const std::string& source, const std::string& name) const
{
    if (!fs::is_directory(toWide(source))) {
        fs::copy_file(toWide(source), prepare(name));
        return;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(toWide(source)))
        copyFrom(engine::toUtf8(entry.path().wstring()),
                 name + "/" + engine::toUtf8(entry.path().filename().wstring()));
}

std::string TempFolder::read(const std::string& name) const
{
    return engine::FileUtils::getInstance()->readFile(path(name)).value_or("(missing)");
}

std::set<std::string> TempFolder::files() const
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(toWide(_path))) {
        if (entry.is_regular_file())
            names.insert(engine::toUtf8(entry.path().generic_wstring()).substr(_path.size()));
    }
    return names;
}
