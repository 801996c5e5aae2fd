#include "engine/graphics/BMFontConfiguration.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

#include <sstream>

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<const BMFontConfiguration>> cache;

/// One line of the form `kind key=12 key="a text"`.
class Line {
public:
    explicit Line(std::string_view text) : _text(trim(text)) {}

    std::string_view kind() const { return _text.substr(0, _text.find(' ')); }

    std::string_view text(const std::string& key) const
    {
        const std::string marker = " " + key + "=";
        const size_t at = _text.find(marker);
        if (at == _text.npos)
            return {};
        const std::string_view rest = _text.substr(at + marker.size());
        return rest.starts_with('"') ? rest.substr(1, rest.find('"', 1) - 1) : rest.substr(0, rest.find(' '));
    }

    int number(const std::string& key) const { return parseInt(text(key)).value_or(0); }
    float length(const std::string& key) const { return static_cast<float>(number(key)); }

private:
    std::string_view _text;
};

BMFontConfiguration parse(const std::string& description, const std::string& folder)
{
    BMFontConfiguration font;
    std::istringstream lines(description);
    for (std::string text; std::getline(lines, text);) {
        const Line line(text);
        if (line.kind() == "common") {
            font.lineHeight = line.length("lineHeight");
        } else if (line.kind() == "page") {
            font.pageFiles[line.number("id")] = folder + std::string(line.text("file"));
        } else if (line.kind() == "char") {
            font.glyphs[line.number("id")] = {
                line.number("page"),
                {{line.length("x"), line.length("y")}, {line.length("width"), line.length("height")}},
                {line.length("xoffset"), line.length("yoffset")},
                line.length("xadvance")};
        } else if (line.kind() == "kerning") {
            font.kerning[{line.number("first"), line.number("second")}] = line.length("amount");
        }
    }
    return font;
}

} // namespace

std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::load(const std::string& fileName)
{
    if (const auto known = cache.find(fileName); known != cache.end())
        return known->second;

    const std::optional<std::string> description = FileUtils::getInstance()->readFile(fileName);
    if (!description) {
        log("Cannot load the bitmap font %s: there is no such file to read", fileName.c_str());
        return nullptr;
    }
    BMFontConfiguration font = parse(*description, fileName.substr(0, fileName.find_last_of("/\\") + 1));
    if (font.pageFiles.empty() || font.glyphs.empty()) {
        log("Cannot load the bitmap font %s: it is not in the text format", fileName.c_str());
        return nullptr;
    }
    return cache[fileName] = std::make_shared<BMFontConfiguration>(std::move(font));
}

void BMFontConfiguration::purgeCache()
{
    cache.clear();
}

} // namespace engine
