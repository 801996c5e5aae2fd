#include "engine/core/GLViewProtocol.h"

#include <algorithm>

namespace engine {
namespace {

Rect centred(Size part, Size whole)
{
    return {{(whole.width - part.width) / 2, (whole.height - part.height) / 2}, part};
}

} // namespace

void GLViewProtocol::setFrameSize(float width, float height)
{
    _frameSize = _designSize = {width, height};
}

void GLViewProtocol::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width > 0 && height > 0) {
        _designSize = {width, height};
        _policy = policy;
    }
}

Size GLViewProtocol::getDesignExtent() const
{
    if (_policy == ResolutionPolicy::Stretch)
        return {1, 1};
    const float across = _frameSize.width / _designSize.width;
    const float upwards = _frameSize.height / _designSize.height;
    const float scale =
        _policy == ResolutionPolicy::Crop ? std::max(across, upwards) : std::min(across, upwards);
    return {scale / across, scale / upwards};
}

Rect GLViewProtocol::getVisibleRect() const
{
    const Size extent = getDesignExtent();
    return centred({_designSize.width / std::max(extent.width, 1.0f),
                    _designSize.height / std::max(extent.height, 1.0f)},
                   _designSize);
}

Rect GLViewProtocol::getCoveredPart() const
{
    const Size extent = getDesignExtent();
    return centred({std::min(extent.width, 1.0f), std::min(extent.height, 1.0f)}, {1, 1});
}

} // namespace engine
