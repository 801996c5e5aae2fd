#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

/// How the design area is fitted to a frame of another shape.
enum class ResolutionPolicy {
    Stretch = 0, ///< Each axis is scaled on its own.
    Crop,        ///< Proportions are kept and the frame is filled; two edges are cut off.
    Letterbox,   ///< Proportions are kept and all is shown; two bars stay black.
};

/// The geometry of a view: the simulated screen (the frame) and the game's coordinates on it
/// (design units, from the bottom left corner upwards).
class GLViewProtocol : public Ref {
public:
    Size getFrameSize() const { return _frameSize; }
    /// Also resets the design resolution to the new size.
    virtual void setFrameSize(float width, float height);

    Size getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    /// A size that is not positive is ignored.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);

    /// The part of the design area that the frame shows.
    Rect getVisibleRect() const;

protected:
    explicit GLViewProtocol(Size frameSize) : _frameSize(frameSize), _designSize(frameSize) {}

    /// Where the visible rectangle lies, in fractions of the frame. It is always centred.
    Rect getCoveredPart() const;

private:
    /// The design area's extent along each axis, in frames.
    Size getDesignExtent() const;

    Size _frameSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::Stretch;
};

} // namespace engine
