#pragma once

#include "engine/graphics/Texture.h"

#include <vector>

namespace engine {

enum class TextHAlignment { Left = 0, Center = 1, Right = 2 };
enum class TextVAlignment { Top = 0, Center = 1, Bottom = 2 };

/// A piece of a texture and its place in the text, from the text's bottom left corner.
struct TextQuad {
    RefPtr<Texture> texture;
    Rect source;
    Rect target;
};

/// Turns text into something to draw. Bytes that are not UTF-8 count as U+FFFD.
class Font {
public:
    virtual ~Font() = default;

    virtual Size measure(const std::string& text) const = 0;
    virtual std::vector<TextQuad> render(const std::string& text) const = 0;
};

} // namespace engine
