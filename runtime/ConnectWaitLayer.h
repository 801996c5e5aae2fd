#pragma once

#include "engine/scene/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"

/// The waiting screen: the host's address, a status line and a Play button. Making it sets the design
/// resolution, which stays in force for a game that sets none. A missing image leaves its element out.
class ConnectWaitLayer : public engine::Layer {
public:
    ConnectWaitLayer();
    ~ConnectWaitLayer() override;

    void setStatusText(std::string text);

private:
    void addBackground(const char* imageFile);
    void addPlayButton(engine::Vec2 position);
    void addPlayMenu(engine::Vec2 position);
    void addShine(engine::Vec2 position);
    void addLabels();

    void onPlayTapped(engine::Ref* sender);
    static bool playTouchBegan(engine::Touch* touch, engine::Event* event);
    static void playTouchEnded(engine::Touch* touch, engine::Event* event);

    // A reference of its own, because a script can take the label out of the layer.
    engine::RefPtr<engine::Label> _statusLabel;
};

/// Any thread. The status line changes in the next frame, if the waiting screen still shows names then.
void showReceivedFileName(std::string fileName);
