#include "app/LaunchConfig.h"
#include "app/AppDirectory.h"
#include "engine/base/FileUtils.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

namespace {

/// Everything that the configuration says after reading the text.
std::string load(const std::optional<std::string>& text)
{
    TempFolder folder;
    engine::FileUtils::getInstance()->setSearchPaths({folder.path()});
    if (text)
        folder.write("config.json", *text);
    LaunchConfig config;
    config.loadConfigFile();
    EXPECT_TRUE(config.isConfigLoaded());

    std::ostringstream all;
    all << config.getInitialFrameSize().width << 'x' << config.getInitialFrameSize().height << ' '
        << config.getViewTitle() << (config.startsInLandscape() ? " landscape " : " portrait ")
        << config.getEntryScript();
    for (int i = 0; i < config.getScreenSizePresetCount(); ++i) {
        const ScreenSizePreset preset = config.getScreenSizePreset(i);
        all << ", " << preset.title << ' ' << preset.width << 'x' << preset.height;
    }
    return all.str();
}

const std::string defaults = "960x640 Brindlemoor landscape src/main.lua";

} // namespace

TEST(LaunchConfig, TakesEachValidMemberOnItsOwn)
{
    const std::pair<std::string, std::string> cases[] = {
        {R"({"init_cfg": {"width": 480, "height": 16384, "name": "日本", "isLandscape": false, "entry": "a.lua"}})",
         "16384x480 日本 portrait a.lua"},
        {R"({"init_cfg": {"width": 100, "name": "", "isLandscape": "false", "entry": "a\u0000b"}})",
         "960x640  landscape a"},
        {R"({"init_cfg": {"name": "first", "name": "second", "islandscape": false}})",
         "960x640 first landscape src/main.lua"},
        {R"({"init_cfg": "no", "simulator_screen_size": [{"title": "tall", "width": 1, "height": 2}, 7,
            {"title": "a", "width": 5}, {"title": 1, "width": 5, "height": 5}, {"title": "b", "width": 0, "height": 5},
            {"title": "last", "width": 8, "height": 4}]})",
         defaults + ", tall 1x2, last 8x4"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(load(text), expected);
    for (const std::string height : {"0", "-1", "16385", "4294967295", "100.0", "1e2", "\"100\""})
        EXPECT_EQ(load(R"({"init_cfg": {"width": 100, "height": )" + height + "}}"), defaults) << height;
}

TEST(LaunchConfig, AMissingOrMalformedFileLeavesTheDefaults)
{
    EXPECT_EQ(load(std::nullopt), defaults);
    for (const std::string text :
         {"", "[]", R"({"init_cfg": {"name": "x",}})", R"({"init_cfg": {"name": "x"}} more)"})
        EXPECT_EQ(load(text), defaults) << text;
    EXPECT_EQ(load(std::string(1'000'000, '[')), defaults);
}

TEST(Json, KeepsValuesOfAnyDepthAndPrecision)
{
    const std::string deep = std::string(500'000, '[') + "{}" + std::string(500'000, ']');
    EXPECT_TRUE(toCompactJson(parseJson(deep)) == deep);

    const std::string values = R"([null,true,-9223372036854775808,18446744073709551615,2.5,"a\u0000\"ä"])";
    EXPECT_EQ(toCompactJson(parseJson(values)), values);
    EXPECT_EQ(parseJson("0.12345678901234567").GetDouble(), 0.12345678901234567);
    EXPECT_EQ(parseJson("1735219200.1234567").GetDouble(), 1735219200.1234567);
    EXPECT_EQ(toCompactJson(parseJson("[0e100]")), "[0.0]");
    EXPECT_TRUE(parseJson("[9e308]").IsNull());
    EXPECT_TRUE(parseJson(std::string_view("{}\0x", 4)).IsNull());
}

TEST(AppDirectory, HasNoFinalSeparatorEvenInADrivesRoot)
{
    EXPECT_EQ(directoryOf(L"C:\\tools\\gäme\\a.exe"), "C:\\tools\\gäme");
    EXPECT_EQ(directoryOf(L"C:\\a.exe"), "C:");
    EXPECT_EQ(directoryOf(L""), "");
}
