#pragma once

#include "app/Json.h"
#include "engine/base/Geometry.h"

#include <vector>

/// One screen size in the simulator's "view" menu, as written in the file.
struct ScreenSizePreset {
    std::string title;
    int width = 0;
    int height = 0;
};

/// What the host starts the game with: defaults, overlaid by "config.json". Main thread only.
class LaunchConfig {
public:
    static LaunchConfig* getInstance();

    bool isConfigLoaded() const { return _configLoaded; }
    /// Whatever is missing or malformed keeps its default, in silence.
    void loadConfigFile();

    std::string getViewTitle() const { return _viewTitle; }
    /// Never taller than wide.
    engine::Size getInitialFrameSize() const { return _initialFrameSize; }
    bool startsInLandscape() const { return _landscape; }
    std::string getEntryScript() const { return _entryScript; }
    int getScreenSizePresetCount() const { return static_cast<int>(_screenSizePresets.size()); }
    ScreenSizePreset getScreenSizePreset(int index) const { return _screenSizePresets.at(index); }
    const rapidjson::Document& getConfigDocument() const { return _configDocument; }

private:
    void readInitialSettings(const rapidjson::Value& settings);
    void readPresets(const rapidjson::Value& presets);

    std::vector<ScreenSizePreset> _screenSizePresets;
    engine::Size _initialFrameSize = {960, 640};
    std::string _viewTitle = "Brindlemoor";
    std::string _entryScript = "src/main.lua";
    bool _landscape = true;
    bool _configLoaded = false;
    rapidjson::Document _configDocument;
};

/// The same two sides, the longer one first.
engine::Size landscapeForm(float width, float height);
