#pragma once

#include "engine/graphics/BMFontConfiguration.h"
#include "engine/graphics/Font.h"

namespace engine {

/// A bitmap font: a description and the images of its pages. Characters that it lacks are left out.
class FontFNT : public Font {
public:
    /// Null, with a log line, when the description or one of its images cannot be loaded.
    static std::unique_ptr<FontFNT> create(const std::string& fileName);

    Size measure(const std::string& text) const override;
    std::vector<TextQuad> render(const std::string& text) const override;

private:
    Size layOut(const std::string& text, std::vector<TextQuad>& quads) const;

    std::shared_ptr<const BMFontConfiguration> _configuration;
    std::map<int, RefPtr<Texture>> _pages;
};

} // namespace engine
