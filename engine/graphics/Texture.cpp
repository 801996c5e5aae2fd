/*
 * Decodes image files in memory, premultiplies their pixels and uploads them as OpenGL textures.
 * `load` ends in `create`, which callers with pixels of their own use directly. Construction,
 * destruction and `getMaxSide` all call OpenGL, so they need a current context, and construction
 * leaves the new texture bound.
 */
#include "engine/graphics/Texture.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <GL/gl.h>
#include <GL/glext.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

RefPtr<Texture> refuse(const std::string& fileName, const char* reason)
{
    log("Cannot load the image %s: %s", fileName.c_str(), reason ? reason : "it is damaged");
    return nullptr;
}

} // namespace

RefPtr<Texture> Texture::create(int width, int height, const Color* pixels)
{
    // Not through the autorelease pool: labels make textures while the debugger holds the frame up.
    RefPtr<Texture> texture = new Texture(width, height, pixels);
    // Gives up the reference that came with `new`, leaving `texture` as the owner.
    texture->release();
    return texture;
}

RefPtr<Texture> Texture::load(const std::string& fileName)
{
    const std::optional<std::string> bytes = FileUtils::getInstance()->readFile(fileName);
    if (!bytes)
        return refuse(fileName, "there is no such file to read");

    int width = 0;
    int height = 0;
    // Asking for four channels gives every image the layout of `Color`, whatever the file holds;
    // the deleter frees the pixels on each return.
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> decoded(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                              static_cast<int>(bytes->size()), &width, &height, nullptr, sizeof(Color)),
        stbi_image_free);
    if (!decoded)
        return refuse(fileName, stbi_failure_reason());
    // Tested here because `create` uploads without checking the sides.
    if (std::max(width, height) > getMaxSide())
        return refuse(fileName, "it is larger than the largest texture");

    auto* pixels = reinterpret_cast<Color*>(decoded.get());
    std::for_each_n(pixels, width * height, [](Color& pixel) {
        // Full alpha leaves a colour unchanged, so opaque pixels need no work.
        if (pixel.a != 255)
            pixel = pixel.premultiplied();
    });
    return create(width, height, pixels);
}

int Texture::getMaxSide()
{
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    return side;
}

Texture::Texture(int width, int height, const Color* pixels)
    : _size{static_cast<float>(width), static_cast<float>(height)}
{
    glGenTextures(1, &_name);
    bind();
    // The default filter wants mipmaps, and with only level 0 supplied the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering from mixing in the opposite edge at the border.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

Texture::~Texture()
{
    glDeleteTextures(1, &_name);
}

void Texture::bind() const
{
    glBindTexture(GL_TEXTURE_2D, _name);
}

} // namespace engine
