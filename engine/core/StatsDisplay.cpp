#include "engine/core/StatsDisplay.h"

#include <cstdio>

namespace engine {
namespace {

constexpr float fontSize = 13;
constexpr Vec2 padding = {6, 3};
constexpr float periodSeconds = 0.5f;
constexpr Color backingColor = {0, 0, 0, 160};

} // namespace

StatsDisplay::StatsDisplay() : _label(Label::create("-- fps", "Arial", fontSize))
{
    const Color white;
    _backing = Texture::create(1, 1, &white);
    _label->setAnchorPoint({0, 0});
    _label->setPosition(padding);
}

void StatsDisplay::draw(Renderer& renderer, Size windowSize)
{
    ++_frames;
    const auto now = std::chrono::steady_clock::now();
    const float elapsed = std::chrono::duration<float>(now - _periodStart).count();
    if (elapsed >= periodSeconds) {
        char text[96];
        std::snprintf(text, sizeof text, "%.1f fps   %d draws   %d quads", _frames / elapsed,
                      renderer.getDrawCallCount(), renderer.getQuadCount());
        _label->setString(text);
        _periodStart = now;
        _frames = 0;
    }

    const Rect window = {{}, windowSize};
    const Size text = _label->getContentSize();
    renderer.setView(window, window);
    renderer.addQuad(_backing, {{}, {1, 1}}, {{}, {text.width + 2 * padding.x, text.height + 2 * padding.y}},
                     backingColor);
    _label->visit(renderer, {}, 1);
    renderer.flush();
}

} // namespace engine
