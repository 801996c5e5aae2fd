#include "engine/scene/Label.h"

#include "engine/graphics/FontFNT.h"
#include "engine/graphics/GdiFont.h"
#include "engine/graphics/Renderer.h"

namespace engine {

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    return autoreleased(
        new Label(text, std::make_unique<GdiFont>(fontName, fontSize, dimensions, hAlignment, vAlignment)));
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           Size dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    return autoreleased(new LabelTTF(
        text, std::make_unique<GdiFont>(fontName, fontSize, dimensions, hAlignment, vAlignment)));
}

Label* Label::createWithBitmapFont(const std::string& text, const std::string& fontFile)
{
    std::unique_ptr<Font> font = FontFNT::create(fontFile);
    return font ? autoreleased(new Label(text, std::move(font))) : nullptr;
}

Label::Label(std::string text, std::unique_ptr<Font> font) : _text(std::move(text)), _font(std::move(font))
{
    setAnchorPoint({0.5f, 0.5f});
}

void Label::setString(std::string text)
{
    if (text == _text)
        return;
    _text = std::move(text);
    _size.reset();
    _quads.reset();
}

Size Label::getContentSize() const
{
    if (!_size)
        _size = _font->measure(_text);
    return *_size;
}

void Label::draw(Renderer& renderer, const Transform& transform, Color color)
{
    if (!_quads)
        _quads = _font->render(_text);
    for (const TextQuad& quad : *_quads)
        renderer.addQuad(quad.texture, quad.source, transform.apply(quad.target), color);
}

} // namespace engine
