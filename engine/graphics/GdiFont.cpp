/*
 * Text goes through a private `Canvas`, which owns the GDI context, font and bitmap for the length
 * of one call. Both `measure` and `render` first let GDI lay the text out, then widen the result
 * to the fixed box sides. `render` goes on to draw white text on black, turns brightness into
 * premultiplied coverage and uploads it as one texture. Nothing from GDI is kept between calls, so
 * the members are plain values.
 */
#include "engine/graphics/GdiFont.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/graphics/FontFiles.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <span>

namespace engine {
namespace {

// These limits keep the later arithmetic in range. `mostPixels` bounds width times height at
// 16,777,216, which fits an `int` and takes 64 MiB at four bytes a pixel.
constexpr float largestFontSize = 2048;
constexpr float largestBoxSide = 1 << 20;
constexpr int mostPixels = 4096 * 4096;

int wholePixels(float length, float most)
{
    return std::lround(std::clamp(length, 0.0f, most));
}

} // namespace

/// A memory device context with the font selected, and on demand a bitmap to draw into.
class GdiFont::Canvas {
public:
    // The negative height asks GDI for a character height; a positive one would mean the cell
    // height, with the internal leading included.
    explicit Canvas(const GdiFont& font)
        : _font(font), _context(CreateCompatibleDC(nullptr)),
          _gdiFont(CreateFontW(-font._pixelSize, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                               font._face.c_str()))
    {
        SelectObject(_context, _gdiFont);
    }
    Canvas(const Canvas&) = delete;
    ~Canvas()
    {
        // The context goes first, because GDI does not delete a font or bitmap while it is
        // selected into one.
        DeleteDC(_context);
        DeleteObject(_gdiFont);
        if (_bitmap)
            DeleteObject(_bitmap);
    }

    Size measure(const std::wstring& text) const
    {
        if (text.empty())
            return {};
        RECT bounds = {0, 0, static_cast<LONG>(_font._dimensions.width), 0};
        // With `DT_CALCRECT` nothing is drawn: GDI wraps at the width given in `bounds` and writes
        // back the extent of the text.
        DrawTextW(_context, text.data(), text.size(), &bounds, _font._format | DT_CALCRECT);
        return {static_cast<float>(bounds.right), static_cast<float>(bounds.bottom)};
    }

    /// White on black, top row first; empty when there is no memory for it.
    std::span<Color> draw(const std::wstring& text, RECT place, int width, int height)
    {
        BITMAPINFO info = {};
        // The negative height makes the bitmap top-down, the row order that `Texture::create`
        // expects.
        info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        _bitmap = CreateDIBSection(_context, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!_bitmap)
            return {};
        SelectObject(_context, _bitmap);
        SetTextColor(_context, RGB(255, 255, 255));
        SetBkMode(_context, TRANSPARENT);
        DrawTextW(_context, text.data(), text.size(), &place, _font._format);
        // GDI may batch its calls, so they must be finished before the bits are read directly. The
        // returned span points into the bitmap and ends with this canvas.
        GdiFlush();
        return {static_cast<Color*>(bits), static_cast<size_t>(width * height)};
    }

private:
    const GdiFont& _font;
    HDC _context;
    HFONT _gdiFont;
    HBITMAP _bitmap = nullptr;
};

GdiFont::GdiFont(const std::string& fontName, float size, Size dimensions, TextHAlignment hAlignment,
                 TextVAlignment vAlignment)
    : _face(resolveFontFace(fontName)), _pixelSize(std::max(1, wholePixels(size, largestFontSize))),
      _dimensions{static_cast<float>(wholePixels(dimensions.width, largestBoxSide)),
                  static_cast<float>(wholePixels(dimensions.height, largestBoxSide))},
      _format(DT_NOPREFIX | DT_EXPANDTABS), _vAlignment(vAlignment)
{
    if (_dimensions.width > 0)
        _format |= DT_WORDBREAK;
    if (hAlignment != TextHAlignment::Left)
        _format |= hAlignment == TextHAlignment::Center ? DT_CENTER : DT_RIGHT;
}

// With dimensions of 200 x 0, a text of 150 x 40 gets a box of 200 x 40.
Size GdiFont::boxAround(Size text) const
{
    return {_dimensions.width > 0 ? _dimensions.width : text.width,
            _dimensions.height > 0 ? _dimensions.height : text.height};
}

Size GdiFont::measure(const std::string& text) const
{
    return boxAround(Canvas(*this).measure(toWide(text)));
}

std::vector<TextQuad> GdiFont::render(const std::string& text) const
{
    const std::wstring wide = toWide(text);
    Canvas canvas(*this);
    const Size textSize = canvas.measure(wide);
    const Size box = boxAround(textSize);
    const int width = wholePixels(box.width, Texture::getMaxSide());
    // A width of 16384 leaves at most 1024 rows. The inner `max` avoids a division by zero for an
    // empty width.
    const int height =
        wholePixels(box.height, std::min(Texture::getMaxSide(), mostPixels / std::max(width, 1)));
    if (wide.empty() || width == 0 || height == 0)
        return {};

    const float spareHeight = std::max(box.height - textSize.height, 0.0f);
    // The enumeration's value counts halves: with 60 spare pixels, 0, 1 and 2 give a top of 0, 30
    // and 60. Text taller than its box has no spare height and starts at the top.
    const auto top = static_cast<LONG>(spareHeight * static_cast<int>(_vAlignment) / 2);
    // The right edge is that of the box, not of the bitmap, so wrapping and alignment stay the
    // same when the texture is cut narrower.
    const std::span<Color> pixels =
        canvas.draw(wide, {0, top, static_cast<LONG>(box.width), height}, width, height);
    if (pixels.empty()) {
        log("Cannot draw a text of %d x %d pixels: out of memory", width, height);
        return {};
    }
    for (Color& pixel : pixels) // Brightness becomes coverage.
        pixel = {pixel.g, pixel.g, pixel.g, pixel.g};

    const RefPtr<Texture> texture = Texture::create(width, height, pixels.data());
    const Size size = texture->getSize();
    // World y points up. A texture cut to 4096 rows of a 5000 high box is placed at y = 904, so it
    // keeps the top of the text.
    return {{texture, {{}, size}, {{0, box.height - size.height}, size}}};
}

} // namespace engine
