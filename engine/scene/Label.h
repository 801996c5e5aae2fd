#pragma once

#include "engine/graphics/Font.h"
#include "engine/scene/Node.h"

#include <memory>
#include <optional>

namespace engine {

class LabelProtocol {
public:
    virtual const std::string& getString() const = 0;
    virtual void setString(std::string text) = 0;

protected:
    ~LabelProtocol() = default;
};

/// White text, anchored at its centre. The text is rendered when it is first drawn, not when it is set.
class Label : public Node, public LabelProtocol {
public:
    /// From the font file of that name when the search paths hold one, otherwise from the system font.
    /// A zero in `dimensions` lets the text decide that side; with a width, lines wrap.
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         Size dimensions = {}, TextHAlignment hAlignment = TextHAlignment::Left,
                         TextVAlignment vAlignment = TextVAlignment::Top);
    /// Null, with a log line, when the font cannot be loaded.
    static Label* createWithBitmapFont(const std::string& text, const std::string& fontFile);

    const std::string& getString() const override { return _text; }
    void setString(std::string text) override;
    Size getContentSize() const override;

protected:
    Label(std::string text, std::unique_ptr<Font> font);

private:
    void draw(Renderer& renderer, const Transform& transform, Color color) override;

    std::string _text;
    std::unique_ptr<Font> _font;
    mutable std::optional<Size> _size;
    std::optional<std::vector<TextQuad>> _quads;
};

/// A label that is never made from a bitmap font.
class LabelTTF : public Label {
public:
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            Size dimensions = {}, TextHAlignment hAlignment = TextHAlignment::Left,
                            TextVAlignment vAlignment = TextVAlignment::Top);

private:
    using Label::Label;
};

} // namespace engine
