#include "app/AppDelegate.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "tests/support/WindowTest.h"

using engine::SimpleAudioEngine;
using testing::HasSubstr;

namespace {

class Music : public WindowTest {
protected:
    Music() { openSmallWindow(); }
    ~Music() override { SimpleAudioEngine::end(); }

    void writeSilence(const std::string& name, int milliseconds)
    {
        const auto number = [](std::uint32_t value) {
            return std::string(reinterpret_cast<const char*>(&value), 4);
        };
        const std::uint32_t size = 8 * milliseconds; // 8 kHz, 8 bits, one channel.
        folder.write(name, "RIFF" + number(36 + size) + "WAVEfmt " + number(16) + number(0x10001) +
                               number(8000) + number(8000) + number(0x80001) + "data" + number(size) +
                               std::string(size, '\x80'));
    }

    SimpleAudioEngine* const audio = SimpleAudioEngine::getInstance();
};

} // namespace

TEST_F(Music, PlaysPausesResumesAndEnds)
{
    writeSilence("my müsic/long.wav", 600'000);
    ASSERT_TRUE(audio->playBackgroundMusic("my müsic/long.wav", false));
    EXPECT_TRUE(framesUntil([&] { return audio->isBackgroundMusicPlaying(); }));
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    AppDelegate application;
    application.onEnterBackground();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    application.onEnterForeground();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    writeSilence("my müsic/long.wav", 10); // The game's own file is free for a push.

    SimpleAudioEngine::end();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(Music, ALoopStartsAgain)
{
    writeSilence("short.wav", 500);
    ASSERT_TRUE(audio->playBackgroundMusic("short.wav", true));
    EXPECT_TRUE(framesUntil([&] { return audio->isBackgroundMusicPlaying(); }));
    EXPECT_TRUE(eventually([&] { return !audio->isBackgroundMusicPlaying(); })); // No frames, so no restart.
    EXPECT_TRUE(framesUntil([&] { return audio->isBackgroundMusicPlaying(); }));
}

TEST_F(Music, AMissingOrBrokenFileIsLogged)
{
    folder.write("broken.wav", "not a sound");
    for (const std::string name : {"none.wav", "broken.wav"})
        EXPECT_THAT(logOf([&] { EXPECT_FALSE(audio->playBackgroundMusic(name, true)); }), HasSubstr(name));
}

using WithoutSound = Music;

TEST_F(WithoutSound, MusicIsLoggedAsNotPlaying)
{
    writeSilence("a.wav", 500);
    EXPECT_THAT(logOf([&] { EXPECT_FALSE(audio->playBackgroundMusic("a.wav", true)); }),
                HasSubstr("no sound device"));
}
