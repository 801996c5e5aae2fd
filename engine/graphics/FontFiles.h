#pragma once

#include <string>

namespace engine {

/// The name to ask GDI for. When the search paths hold a TrueType or OpenType file called `fontName`,
/// the file is made known to GDI and the name is the one inside it; otherwise it is `fontName` itself.
std::wstring resolveFontFace(const std::string& fontName);

} // namespace engine
