#include "app/LaunchConfig.h"

#include "engine/base/FileUtils.h"

#include <algorithm>

namespace {

constexpr int longestSide = 16384;

LaunchConfig* launchConfigInstance = nullptr;

std::optional<int> sideOf(const rapidjson::Value& object, const char* name)
{
    const rapidjson::Value& side = memberOf(object, name);
    if (!side.IsInt() || side.GetInt() < 1 || side.GetInt() > longestSide)
        return std::nullopt;
    return side.GetInt();
}

} // namespace

engine::Size landscapeForm(float width, float height)
{
    return {std::max(width, height), std::min(width, height)};
}

LaunchConfig* LaunchConfig::getInstance()
{
    if (!launchConfigInstance)
        launchConfigInstance = new LaunchConfig;
    return launchConfigInstance;
}

void LaunchConfig::loadConfigFile()
{
    _configLoaded = true;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string text = files->getStringFromFile(files->fullPathForFilename("config.json"));
    if (text.empty())
        return;

    _configDocument = parseJson(text);
    readInitialSettings(memberOf(_configDocument, "init_cfg"));
    readPresets(memberOf(_configDocument, "simulator_screen_size"));
}

void LaunchConfig::readInitialSettings(const rapidjson::Value& settings)
{
    const auto width = sideOf(settings, "width");
    const auto height = sideOf(settings, "height");
    if (width && height)
        _initialFrameSize = landscapeForm(*width, *height);
    if (const auto& name = memberOf(settings, "name"); name.IsString())
        _viewTitle = name.GetString();
    if (const auto& landscape = memberOf(settings, "isLandscape"); landscape.IsBool())
        _landscape = landscape.GetBool();
    if (const auto& entry = memberOf(settings, "entry"); entry.IsString())
        _entryScript = entry.GetString();
}

void LaunchConfig::readPresets(const rapidjson::Value& presets)
{
    if (!presets.IsArray())
        return;
    for (const rapidjson::Value& preset : presets.GetArray()) {
        const rapidjson::Value& title = memberOf(preset, "title");
        const auto width = sideOf(preset, "width");
        const auto height = sideOf(preset, "height");
        if (title.IsString() && width && height)
            _screenSizePresets.push_back({title.GetString(), *width, *height});
    }
}
