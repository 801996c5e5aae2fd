/*
 * Draws small scenes in a real window and checks the pixels, either single colours or the bounds
 * of everything drawn. Images and fonts are written to a temporary folder first, so a test knows
 * each expected edge and can replace a file while the engine has it cached. The tests go from
 * sprites, order and blending through resolution policies and labels to cache purges and
 * unreadable files. Design points have y going up and pixels have y going down, which the expected
 * numbers take into account.
 */
#include "engine/graphics/BMFontConfiguration.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "tests/support/WindowTest.h"

using namespace engine;

namespace {

/// The window is 400 x 300, so a design point (x, y) is the pixel (x, 300 - y).
class Drawing : public WindowTest {
protected:
    Drawing()
    {
        folder.writeImage("red.png", 40, 20, red);
        folder.writeImage("green.png", 40, 20, green);
        folder.writeImage("blue.png", 40, 20, blue);
        openSmallWindow();
    }

    // Adds the node to the scene unless a parent is given, and returns it with its own type so
    // that calls can be chained.
    template <class T>
    T* place(T* node, Vec2 position, int zOrder = 0, Node* parent = nullptr)
    {
        node->setPosition(position);
        (parent ? parent : scene)->addChild(node, zOrder);
        return node;
    }

    // The bounds of all that is drawn, as left, top, right and bottom in pixels. Right and bottom
    // lie one past the last pixel, and an empty window gives four zeros.
    std::array<LONG, 4> ink()
    {
        const RECT bounds = inkIn({0, 0, 400, 300});
        return {bounds.left, bounds.top, bounds.right, bounds.bottom};
    }
};

using testing::ElementsAre;
using testing::HasSubstr;

} // namespace

TEST_F(Drawing, PlacesSpritesByAnchorScaleAndParent)
{
    Sprite* sprite = place(Sprite::create("red.png"), {100, 50});
    EXPECT_TRUE(shows(100, 250, red));
    EXPECT_THAT(ink(), ElementsAre(80, 240, 120, 260));

    Layer* layer = place(Layer::create(), {10, 20});
    layer->setScale(2);
    // Leaving the parent may drop the last reference to the sprite, so this one keeps it alive
    // until the layer takes it.
    const RefPtr<Sprite> held = sprite;
    sprite->removeFromParent();
    sprite->setAnchorPoint({0, 1});
    layer->addChild(sprite);
    // The layer maps (100, 50) to x = 10 + 2 * 100 = 210 and y = 20 + 2 * 50 = 120, which is pixel
    // row 180. The anchor is the top left corner, so the doubled 80 x 40 image reaches right to
    // 290 and down to 220.
    EXPECT_THAT(ink(), ElementsAre(210, 180, 290, 220));

    layer->setVisible(false);
    EXPECT_THAT(ink(), ElementsAre(0, 0, 0, 0));
}

TEST_F(Drawing, FollowsZOrderThenTheOrderOfAddingAndBlends)
{
    Sprite* top = place(Sprite::create("red.png"), {100, 100}, 5);
    place(Sprite::create("green.png"), {110, 100}, 1);
    place(Sprite::create("blue.png"), {140, 100}, 1);
    // The position counts from the parent's lower left corner at (80, 90), so this image covers x
    // from 70 to 110. Its negative order puts it behind the parent: it shows at 75 but not at 100.
    place(Sprite::create("blue.png"), {10, 10}, -1, top);
    EXPECT_TRUE(shows(100, 200, red));
    // Green and blue share order 1 and overlap here, so the one added later wins.
    EXPECT_TRUE(shows(125, 200, blue));
    EXPECT_TRUE(shows(75, 200, blue));

    folder.writeImage("veil.png", 40, 20, white, 128);
    Sprite* veil = place(Sprite::create("veil.png"), {100, 100}, 9);
    EXPECT_TRUE(shows(100, 200, 0xff8080));
    veil->setColor(0, 255, 0);
    scene->setOpacity(128);
    veil->setPosition({300, 100});
    // White tinted green keeps its own opacity of 128 and is dimmed again by the scene's 128: 128
    // * 128 / 255 is about 64, or 0x40 of green over black.
    EXPECT_TRUE(shows(300, 200, 0x004000));
}

TEST_F(Drawing, NeighboursThatShareATextureTakeOneDrawCall)
{
    for (const char* image : {"red.png", "red.png", "red.png", "green.png", "red.png"})
        place(Sprite::create(image), {100, 100});
    frame();
    EXPECT_EQ(director->getRenderer().getQuadCount(), 5);
    // The three red sprites in a row share a call, green needs a second and the last red a third.
    // That one cannot join the first group, as it would then be drawn before green.
    EXPECT_EQ(director->getRenderer().getDrawCallCount(), 3);
}

TEST_F(Drawing, PoliciesStretchCropAndLetterbox)
{
    // A square design area, all blue but for a red square of 50 units in the middle.
    place(Sprite::create("blue.png"), {100, 100})->setContentSize({1000, 1000});
    place(Sprite::create("red.png"), {100, 100})->setContentSize({50, 50});
    // The red square covers 75 to 125 on both axes. Stretch scales by 2 and 1.5, so its corner is
    // at 150 and 112.5. Crop scales both by 2 and shows y from 25 to 175, which gives 150 and (175
    // - 125) * 2 = 100. Letterbox scales both by 1.5 and leaves bars of 50, which gives 50 + 112.5
    // = 162.5 and 112.5.
    const struct {
        ResolutionPolicy policy;
        Rect visible;
        POINT redCorner;
        LONG bar;
    } cases[] = {
        {ResolutionPolicy::Stretch, {{0, 0}, {200, 200}}, {150, 112}, 0},
        {ResolutionPolicy::Crop, {{0, 25}, {200, 150}}, {150, 100}, 0},
        {ResolutionPolicy::Letterbox, {{0, 0}, {200, 200}}, {162, 112}, 50},
    };
    for (const auto& [policy, visible, corner, bar] : cases) {
        SCOPED_TRACE(static_cast<int>(policy));
        director->getOpenGLView()->setDesignResolutionSize(200, 200, policy);
        EXPECT_EQ(director->getOpenGLView()->getVisibleRect(), visible);
        EXPECT_THAT(ink(), ElementsAre(bar, 0, 400 - bar, 300));
        // The probes lie one pixel to either side of the corner, which absorbs the half pixels
        // rounded off in the table.
        EXPECT_TRUE(shows(corner.x + 1, corner.y + 1, red));
        EXPECT_TRUE(shows(corner.x - 1, corner.y + 1, blue));
        EXPECT_TRUE(shows(corner.x + 1, corner.y - 1, blue));
    }
}

TEST_F(Drawing, StatisticsShowInTheBottomLeftCorner)
{
    director->setDisplayStats(true);
    const auto [left, top, right, bottom] = ink();
    EXPECT_TRUE(right > left && left < 20 && top > 270);
}

TEST_F(Drawing, LabelsFollowTheirTextBoxAndAlignment)
{
    Label* label = place(Label::create("L", "Arial", 40), {100, 100});
    label->setAnchorPoint({0, 0});
    const auto one = ink();
    EXPECT_NEAR(one[0], 103, 3);
    // Capitals in Arial are about 0.7 of the font size, so 28 pixels at size 40.
    EXPECT_NEAR(one[3] - one[1], 28, 3);
    EXPECT_TRUE(shows(one[2] - 3, one[3] - 2, white)) << "an L has its foot below";
    label->setString("LLL");
    EXPECT_NEAR(ink()[2], 100 + label->getContentSize().width, 3);
    label->removeFromParent();

    Label* boxed =
        place(Label::create("LL LL", "Arial", 40, {80, 200}, TextHAlignment::Right, TextVAlignment::Bottom),
              {200, 150});
    EXPECT_EQ(boxed->getContentSize(), (Size{80, 200}));
    const auto wrapped = ink();
    EXPECT_NEAR(wrapped[2], 240, 3);
    // The box is centred on (200, 150), so it spans x from 160 to 240 and ends at pixel row 250.
    // The letters stop about 8 pixels above that, where room is left for descenders.
    EXPECT_NEAR(wrapped[3], 242, 4);
    EXPECT_GT(wrapped[3] - wrapped[1], 60) << "two lines";
}

TEST_F(Drawing, LabelsSurviveAnyText)
{
    Label* label = place(Label::create("", "No Such Font", 40), {0, 100});
    label->setAnchorPoint({0, 0});
    EXPECT_THAT(ink(), ElementsAre(0, 0, 0, 0));
    // None of this is valid UTF-8 after the a: a byte that never occurs, a lead byte without its
    // second byte, and an encoded surrogate.
    label->setString("a\xff\xc3(\xed\xa0\x80");
    EXPECT_GT(ink()[2], 20);
    label->setString(std::string(3000, 'W'));
    // The text is wider than a single texture can be, yet it still has to be drawn across the
    // whole window.
    EXPECT_GT(label->getContentSize().width, Texture::getMaxSide());
    EXPECT_GT(ink()[2], 390);
}

TEST_F(Drawing, ALabelIsRenderedOnceAFrameHoweverOftenItChanges)
{
    // Stands in for a real font and notes each text it is asked to render. The list is mutable
    // because render is const.
    struct CountingFont : Font {
        Size measure(const std::string&) const override { return {}; }
        std::vector<TextQuad> render(const std::string& text) const override
        {
            rendered.push_back(text);
            return {};
        }
        mutable std::vector<std::string> rendered;
    };
    struct CountedLabel : Label {
        explicit CountedLabel(Font* font) : Label("", std::unique_ptr<Font>(font)) {}
    };
    // The label owns the font. This plain pointer stays valid because the scene keeps the label
    // until the end of the test.
    auto* font = new CountingFont;
    Label* label = place(autoreleased(new CountedLabel(font)), {});
    for (const char* text : {"a", "b", "c"}) {
        label->setString(text);
        label->getContentSize();
    }
    frame();
    frame();
    // Changing or measuring the text must not render it, and the second frame, with nothing
    // changed, must not render it again.
    EXPECT_THAT(font->rendered, ElementsAre("c"));
}

TEST_F(Drawing, AFontFileInTheSearchPathsIsUsedAndStaysReplaceable)
{
    // A fixed-pitch font under a name that no installed font has.
    folder.copyFrom("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf", "mono.ttf");
    std::string font = folder.read("mono.ttf");
    // The letters are stored in two bytes each, high byte first. The length is given because the
    // string would otherwise end at its first zero.
    const std::string name("\0L\0i\0b\0e\0r", 10);
    // Searching again from the same place cannot loop for ever, as the changed letter no longer
    // matches there. The family then has a name that is not installed, so equal widths for i and W
    // can come from this file alone.
    for (size_t at = font.find(name); at != font.npos; at = font.find(name, at))
        font[at + 1] = 'Q';
    folder.write("mono.ttf", font);

    const auto width = [](const char* text) {
        return Label::create(text, "mono.ttf", 40)->getContentSize().width;
    };
    EXPECT_EQ(width("iiii"), width("WWWW"));
    // The file is overwritten after a label has used it. The next label logs the failure and falls
    // back to a font in which i is narrower than W.
    folder.write("mono.ttf", "no longer a font");
    EXPECT_THAT(logOf([&] { EXPECT_LT(width("iiii"), width("WWWW")); }), HasSubstr("Cannot load the font"));
}

TEST_F(Drawing, APurgeShowsInNewNodesAndSparesThoseOnScreen)
{
    const auto writeFont = [&](const std::string& advance) {
        // The page name holds a space, the fields of the two characters come in different orders,
        // and the last line has no line end; the reader has to cope with all three.
        folder.write("font/f.fnt",
                     "common lineHeight=20\r\npage id=0 file=\"a page.png\"\r\n"
                     "kerning first=65 second=228 amount=-2\r\n"
                     "char id=228 x=0 y=0 width=10 height=10 xoffset=0 yoffset=10 xadvance=10 page=0\r\n"
                     "char id=65  x=0 y=0 width=10 height=20 xoffset=0 yoffset=0 page=0 xadvance=" +
                         advance);
    };
    const auto makeLabel = [&](Vec2 at) {
        return place(Label::createWithBitmapFont("Aä?", "font/f.fnt"), at);
    };
    writeFont("12");
    folder.writeImage("font/a page.png", 40, 20, red);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFrame("part", "red.png", {{10, 0}, {10, 10}}));
    EXPECT_EQ(place(Sprite::createWithFrame("part"), {50, 50})->getContentSize(), (Size{10, 10}));

    folder.writeImage("red.png", 40, 20, green);
    folder.writeImage("font/a page.png", 40, 20, green);
    // The width is 12 for A, less 2 for the kerning, plus 10 for ä. The font has no question mark,
    // so that adds nothing.
    EXPECT_EQ(makeLabel({100, 100})->getContentSize(), (Size{20, 20}));
    // The label spans x from 90 to 110 and pixel rows 190 to 210. The ä starts at 100 and, with
    // its offset of 10, fills the lower half. Its page was first loaded after the repaint, hence
    // green.
    EXPECT_TRUE(shows(105, 205, green));
    EXPECT_TRUE(shows(105, 195, black)) << "the second glyph is offset downwards";
    writeFont("32");
    EXPECT_EQ(makeLabel({200, 100})->getContentSize().width, 20);
    place(Sprite::create("red.png"), {50, 150});
    // The file is green by now, but its texture was loaded while it was red and is still cached.
    EXPECT_TRUE(shows(50, 150, red));

    // Descriptions, frames and textures are cached apart, so each cache has to be emptied for the
    // new files to be seen.
    BMFontConfiguration::purgeCache();
    frames->removeSpriteFrames();
    director->getTextureCache()->removeAllTextures();
    EXPECT_EQ(Sprite::createWithFrame("part"), nullptr);
    EXPECT_EQ(makeLabel({300, 100})->getContentSize().width, 40);
    place(Sprite::create("red.png"), {50, 250});
    EXPECT_TRUE(shows(50, 50, green));
    // This is the sprite made from the frame before the purge; it keeps the old texture alive and
    // still shows red.
    EXPECT_TRUE(shows(50, 250, red));
}

TEST_F(Drawing, UnreadableResourcesGiveNullAndALogLine)
{
    // The start still looks like a picture, but most of the data is gone, so the failure comes
    // while decoding and not while opening the file.
    folder.write("cut.png", folder.read("red.png").substr(0, 50));
    const std::string output = logOf([] {
        EXPECT_EQ(Sprite::create("cut.png"), nullptr);
        EXPECT_EQ(Sprite::create("none.png"), nullptr);
        EXPECT_EQ(Label::createWithBitmapFont("a", "red.png"), nullptr);
    });
    EXPECT_THAT(output, AllOf(HasSubstr("cut.png"), HasSubstr("none.png"), HasSubstr("red.png")));
}
