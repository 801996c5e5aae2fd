/*
 * Quads collect in `_vertices` until the texture or the view changes, or the caller flushes; then
 * they go to OpenGL as one array. A frame therefore runs `beginFrame`, `setView`, any number of
 * `addQuad` calls and a last `flush`, without which the final batch is not drawn.
 */
#include "engine/graphics/Renderer.h"

#include <GL/gl.h>

#include <cmath>

namespace engine {

void Renderer::beginFrame()
{
    _drawCalls = _quads = 0;
    glClearColor(0, 0, 0, 1);
    glDisable(GL_SCISSOR_TEST); // The bars are cleared too.
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // The source factor is one because colours arrive already multiplied by their alpha;
    // `GL_SRC_ALPHA` would darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
}

void Renderer::setView(const Rect& viewport, const Rect& world)
{
    // Waiting quads were given in the old view's units and must be drawn before the matrix
    // changes.
    flush();
    const GLint x = std::lround(viewport.origin.x), y = std::lround(viewport.origin.y);
    const GLsizei width = std::lround(viewport.size.width), height = std::lround(viewport.size.height);
    glViewport(x, y, width, height);
    // Some drivers do not clip to the viewport, and a large sprite would paint over the bars.
    glScissor(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(world.origin.x, world.maxX(), world.origin.y, world.maxY(), -1, 1);
}

void Renderer::addQuad(Texture* texture, const Rect& source, const Rect& target, Color color)
{
    if (texture != _texture) {
        // This must come before the assignment, since `flush` binds the old `_texture`.
        flush();
        _texture = texture;
    }
    const Size size = texture->getSize();
    // A source 32 wide at x = 32 in a 64 wide texture runs from 0.5 to 1. Texture rows count
    // downwards and world y upwards, so `bottom` goes with the target's origin.
    const float left = source.origin.x / size.width;
    const float right = source.maxX() / size.width;
    const float top = source.origin.y / size.height;
    const float bottom = source.maxY() / size.height;
    color = color.premultiplied();
    _vertices.insert(_vertices.end(), {{target.origin, {left, bottom}, color},
                                       {{target.maxX(), target.origin.y}, {right, bottom}, color},
                                       {{target.maxX(), target.maxY()}, {right, top}, color},
                                       {{target.origin.x, target.maxY()}, {left, top}, color}});
    ++_quads;
}

void Renderer::flush()
{
    if (_vertices.empty())
        return;
    _texture->bind();
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &_vertices[0].position);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &_vertices[0].texel);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &_vertices[0].color);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(_vertices.size()));
    ++_drawCalls;
    _vertices.clear();
    // Gives up the reference that kept the texture alive while its quads waited.
    _texture = nullptr;
}

} // namespace engine
