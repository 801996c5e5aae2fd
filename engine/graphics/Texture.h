#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/graphics/Color.h"

#include <string>

namespace engine {

/// An image on the graphics card. The view's OpenGL context must outlive it.
class Texture : public Ref {
public:
    /// The pixels are premultiplied, top row first. Neither side may exceed `getMaxSide`.
    static RefPtr<Texture> create(int width, int height, const Color* pixels);
    /// Reads a PNG, JPEG or BMP file. Logs the reason and returns null on failure.
    static RefPtr<Texture> load(const std::string& fileName);

    static int getMaxSide();

    Size getSize() const { return _size; }
    void bind() const;

private:
    Texture(int width, int height, const Color* pixels);
    ~Texture() override;

    unsigned _name = 0;
    Size _size;
};

} // namespace engine
