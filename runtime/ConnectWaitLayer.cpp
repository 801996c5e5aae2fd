#include "runtime/ConnectWaitLayer.h"

#include "app/LaunchConfig.h"
#include "engine/core/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "runtime/EntryScript.h"
#include "runtime/HostAddress.h"
#include "runtime/VisibleArea.h"

using namespace engine;

namespace {

struct Layout {
    Size designSize;
    const char* background;
    Vec2 playPosition;
};
constexpr Layout landscapeLayout = {{1280, 800}, "rtres/landscape.png", {902, 400}};
constexpr Layout portraitLayout = {{800, 1280}, "rtres/portrait.png", {400, 500}};

constexpr int playMenuZOrder = 1;
constexpr int contentZOrder = 9999;
constexpr int statusZOrder = 10000;

constexpr char fontName[] = "Arial";
constexpr float playFontSize = 108;
constexpr float addressFontSize = 72;
constexpr float statusFontSize = 36;
constexpr Vec2 addressFromTopLeft = {72, -200};
constexpr Vec2 statusFromAddress = {0, -72};

bool hitsTarget(const Touch* touch, const Event* event)
{
    return event->getCurrentTarget()->containsWorldPoint(
        Director::getInstance()->convertToGL(touch->getLocationInView()));
}

} // namespace

ConnectWaitLayer::ConnectWaitLayer()
{
    const Layout& layout =
        LaunchConfig::getInstance()->startsInLandscape() ? landscapeLayout : portraitLayout;
    Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
        layout.designSize.width, layout.designSize.height, ResolutionPolicy::Stretch);
    addBackground(layout.background);
    addPlayButton(layout.playPosition);
    addShine(layout.playPosition);
    addLabels();
}

ConnectWaitLayer::~ConnectWaitLayer()
{
    if (waitingLayer == this)
        waitingLayer = nullptr;
}

void ConnectWaitLayer::setStatusText(std::string text)
{
    _statusLabel->setString(std::move(text));
}

void ConnectWaitLayer::addBackground(const char* imageFile)
{
    if (Sprite* background = Sprite::create(imageFile)) {
        background->setAnchorPoint({0, 0});
        addChild(background, contentZOrder);
    }
}

void ConnectWaitLayer::addPlayButton(Vec2 position)
{
    Sprite* play = Sprite::create("rtres/Play1.png");
    if (!play) {
        addPlayMenu(position);
        return;
    }
    play->setPosition(position);
    addChild(play, contentZOrder);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = playTouchBegan;
    listener->onTouchEnded = playTouchEnded;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, play);
}

void ConnectWaitLayer::addPlayMenu(Vec2 position)
{
    Label* text =
        LabelTTF::create("play", fontName, playFontSize, {}, TextHAlignment::Center, TextVAlignment::Top);
    MenuItemLabel* item = MenuItemLabel::create(text, std::bind_front(&ConnectWaitLayer::onPlayTapped, this));
    item->setPosition(position);
    addChild(Menu::create(item), playMenuZOrder);
}

void ConnectWaitLayer::addShine(Vec2 position)
{
    if (Sprite* shine = Sprite::create("rtres/shine.png")) {
        shine->setPosition(position);
        shine->runAction(RepeatForever::create(
            Sequence::createWithTwoActions(ScaleBy::create(1.0f, 1.08f), ScaleTo::create(1.0f, 1.0f))));
        addChild(shine, contentZOrder);
    }
}

void ConnectWaitLayer::addLabels()
{
    Label* address = Label::create("IP: " + hostIpAddress(), fontName, addressFontSize);
    address->setAnchorPoint({0, 0});
    address->setPosition(VisibleArea::topLeft() + addressFromTopLeft);
    addChild(address, contentZOrder);

    _statusLabel = Label::create("waiting for debugger to connect ...", fontName, statusFontSize);
    _statusLabel->setAnchorPoint({0, 0});
    _statusLabel->setPosition(address->getPosition() + statusFromAddress);
    addChild(_statusLabel, statusZOrder);
}

void ConnectWaitLayer::onPlayTapped(Ref*)
{
    runEntryScript("");
}

bool ConnectWaitLayer::playTouchBegan(Touch* touch, Event* event)
{
    if (!hitsTarget(touch, event))
        return false;
    Node* play = event->getCurrentTarget();
    play->stopAllActions();
    play->runAction(
        Sequence::createWithTwoActions(ScaleBy::create(0.05f, 0.9f), ScaleTo::create(0.125f, 1.0f)));
    return true;
}

void ConnectWaitLayer::playTouchEnded(Touch* touch, Event* event)
{
    if (hitsTarget(touch, event))
        runEntryScript("");
}

void showReceivedFileName(std::string fileName)
{
    Director::getInstance()->getScheduler()->postToMainThread([fileName = std::move(fileName)] {
        if (waitingLayer)
            waitingLayer->setStatusText(fileName);
    });
}
