#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

/// A new folder that is deleted with this object. Names are UTF-8 and relative to it.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    ~TempFolder();

    /// With slashes; without a name it ends in one.
    std::string path(const std::string& name = "") const { return _path + name; }

    /// These three create missing folders.
    void write(const std::string& name, std::string_view bytes) const;
    /// A PNG of one colour, 0xRRGGBB.
    void writeImage(const std::string& name, int width, int height, std::uint32_t color,
                    std::uint8_t alpha = 255) const;
    void copyFrom(const std::string& source, const std::string& name = "") const;

    /// "(missing)" when there is no such file.
    std::string read(const std::string& name) const;
    /// Every file at every depth.
    std::set<std::string> files() const;

private:
    std::filesystem::path prepare(const std::string& name) const;

    std::string _path;
};
