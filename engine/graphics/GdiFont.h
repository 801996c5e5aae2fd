#pragma once

#include "engine/graphics/Font.h"

namespace engine {

/// A system font or a font file, drawn by GDI into one texture for the whole text.
class GdiFont : public Font {
public:
    /// A zero in `dimensions` lets the text decide that side; with a width, lines wrap.
    GdiFont(const std::string& fontName, float size, Size dimensions, TextHAlignment hAlignment,
            TextVAlignment vAlignment);

    Size measure(const std::string& text) const override;
    /// What lies beyond the largest texture, to the right or below, is left out.
    std::vector<TextQuad> render(const std::string& text) const override;

private:
    class Canvas;

    Size boxAround(Size text) const;

    std::wstring _face;
    int _pixelSize;
    Size _dimensions;
    unsigned _format;
    TextVAlignment _vAlignment;
};

} // namespace engine
