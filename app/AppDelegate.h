#pragma once

#include "engine/core/Application.h"

class AppDelegate : public engine::Application {
public:
    ~AppDelegate() override;

    /// False only when there can be no window; no server has been started then.
    bool onLaunchFinished() override;
    void onEnterBackground() override;
    void onEnterForeground() override;
};
