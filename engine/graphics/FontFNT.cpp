#include "engine/graphics/FontFNT.h"

#include "engine/base/Text.h"
#include "engine/core/Director.h"

#include <algorithm>

namespace engine {
namespace {

std::u32string toCodePoints(const std::string& text)
{
    std::u32string codePoints;
    for (const wchar_t unit : toWide(text)) {
        if (IS_LOW_SURROGATE(unit) && !codePoints.empty())
            codePoints.back() =
                0x10000 + ((codePoints.back() - HIGH_SURROGATE_START) << 10) + (unit - LOW_SURROGATE_START);
        else
            codePoints += unit;
    }
    return codePoints;
}

} // namespace

std::unique_ptr<FontFNT> FontFNT::create(const std::string& fileName)
{
    auto font = std::make_unique<FontFNT>();
    font->_configuration = BMFontConfiguration::load(fileName);
    if (!font->_configuration)
        return nullptr;
    for (const auto& [id, file] : font->_configuration->pageFiles) {
        font->_pages[id] = Director::getInstance()->getTextureCache()->addImage(file);
        if (!font->_pages[id])
            return nullptr;
    }
    return font;
}

Size FontFNT::measure(const std::string& text) const
{
    std::vector<TextQuad> unused;
    return layOut(text, unused);
}

std::vector<TextQuad> FontFNT::render(const std::string& text) const
{
    std::vector<TextQuad> quads;
    layOut(text, quads);
    return quads;
}

Size FontFNT::layOut(const std::string& text, std::vector<TextQuad>& quads) const
{
    const BMFontConfiguration& font = *_configuration;
    Size size = {0, font.lineHeight * (std::ranges::count(text, '\n') + 1)};
    Vec2 pen = {0, size.height};
    char32_t previous = 0;

    for (const char32_t character : toCodePoints(text)) {
        const auto pair = font.kerning.find({std::exchange(previous, character), character});
        const auto found = font.glyphs.find(character);
        if (character == '\n') {
            pen = {0, pen.y - font.lineHeight};
        } else if (found != font.glyphs.end() && _pages.contains(found->second.page)) {
            const BMFontConfiguration::Glyph& glyph = found->second;
            if (pair != font.kerning.end())
                pen.x += pair->second;
            const Vec2 corner = {pen.x + glyph.offset.x, pen.y - glyph.offset.y - glyph.source.size.height};
            quads.push_back({_pages.at(glyph.page), glyph.source, {corner, glyph.source.size}});
            pen.x += glyph.advance;
            size.width = std::max(size.width, pen.x);
        }
    }
    return size;
}

} // namespace engine
