#pragma once

#include "engine/base/Ref.h"

#include <windows.h>

#include <string>

namespace engine {

/// One track of background music, played through MCI. Failures are logged. Main thread only.
class SimpleAudioEngine : public Ref {
public:
    static SimpleAudioEngine* getInstance();
    /// Stops the music and gives the sound device back.
    static void end();

    /// Replaces the current track. False when the file or a sound device is missing.
    bool playBackgroundMusic(const std::string& fileName, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return getMode() == L"playing"; }

private:
    SimpleAudioEngine() = default;

    static LRESULT CALLBACK onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool copyTrack(const std::string& path);
    bool send(const std::wstring& command);
    std::wstring getMode() const;

    std::string _track;
    std::wstring _copy; ///< The temporary file that MCI plays.
    bool _open = false;
    bool _loop = false;
    HWND _notifiedWindow = nullptr;
};

} // namespace engine
