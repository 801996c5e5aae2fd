#pragma once

#include "engine/base/Geometry.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

/// The contents of a bitmap font's description in the text format (".fnt").
struct BMFontConfiguration {
    struct Glyph {
        int page = 0;
        Rect source;
        Vec2 offset; ///< From the pen at the top of the line, downwards.
        float advance = 0;
    };

    float lineHeight = 0;
    std::map<int, std::string> pageFiles;
    std::map<char32_t, Glyph> glyphs;
    std::map<std::pair<char32_t, char32_t>, float> kerning;

    /// Reads each file once. Logs the reason and returns null on failure.
    static std::shared_ptr<const BMFontConfiguration> load(const std::string& fileName);
    /// The next `load` of any file reads it again; fonts in use keep what they have.
    static void purgeCache();
};

} // namespace engine
