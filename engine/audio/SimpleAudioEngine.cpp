#include "engine/audio/SimpleAudioEngine.h"

#include "engine/base/File.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

#include <mmsystem.h>

#include <filesystem>

namespace engine {
namespace {

constexpr wchar_t playFromStart[] = L"play music from 0 notify";

void logFailure(const std::string& track, const std::string& reason)
{
    log("Cannot play the music %s: %s", track.c_str(), reason.c_str());
}

} // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance()
{
    static auto* instance = new SimpleAudioEngine;
    return instance;
}

void SimpleAudioEngine::end()
{
    SimpleAudioEngine* audio = getInstance();
    audio->stopBackgroundMusic();
    if (audio->_notifiedWindow)
        DestroyWindow(std::exchange(audio->_notifiedWindow, nullptr));
}

bool SimpleAudioEngine::playBackgroundMusic(const std::string& fileName, bool loop)
{
    stopBackgroundMusic();
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty() || waveOutGetNumDevs() == 0) { // Without a device MCI would accept every command.
        logFailure(fileName, path.empty() ? "there is no such file" : "there is no sound device");
        return false;
    }

    // MCI cannot repeat a WAV file by itself. It tells a window when the track is over.
    if (!_notifiedWindow) {
        _notifiedWindow =
            CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        SetWindowLongPtrW(_notifiedWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(onMessage));
    }

    _track = fileName;
    _loop = loop;
    _open = copyTrack(path) && send(L"open \"" + _copy + L"\" alias music");
    if (!_open || !send(playFromStart))
        stopBackgroundMusic();
    return _open;
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    if (isBackgroundMusicPlaying())
        send(L"pause music");
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    if (getMode() == L"paused")
        send(L"resume music");
}

void SimpleAudioEngine::stopBackgroundMusic()
{
    if (std::exchange(_open, false))
        send(L"close music");
    if (!_copy.empty())
        DeleteFileW(std::exchange(_copy, {}).c_str());
}

// MCI locks the file that it plays, and the developer must be able to replace the game's own.
// The copy's name is fixed but for its ending, so what killed processes leave cannot pile up.
bool SimpleAudioEngine::copyTrack(const std::string& path)
{
    wchar_t folder[MAX_PATH + 1] = {};
    GetTempPathW(std::size(folder), folder);
    const std::filesystem::path original = toWide(path);
    const std::wstring copy = folder + (L"brindlemoor-music" + original.extension().wstring());
    const std::lock_guard lock(gameFilesMutex);
    if (!CopyFileW(original.c_str(), copy.c_str(), FALSE)) {
        logFailure(_track, systemErrorText(GetLastError()));
        return false;
    }
    SetFileAttributesW(copy.c_str(), FILE_ATTRIBUTE_NORMAL); // The original may be read-only.
    _copy = copy;
    return true;
}

LRESULT SimpleAudioEngine::onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    SimpleAudioEngine* audio = getInstance();
    if (message == MM_MCINOTIFY && wParam == MCI_NOTIFY_FAILURE)
        logFailure(audio->_track, "the sound device failed");
    // The notice may be about an earlier track, so the device's own state decides.
    if (message == MM_MCINOTIFY && wParam == MCI_NOTIFY_SUCCESSFUL && audio->getMode() == L"stopped") {
        if (!audio->_loop || !audio->send(playFromStart))
            audio->stopBackgroundMusic();
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool SimpleAudioEngine::send(const std::wstring& command)
{
    const MCIERROR error = mciSendStringW(command.c_str(), nullptr, 0, _notifiedWindow);
    if (error != 0) {
        wchar_t reason[MAXERRORLENGTH] = {};
        mciGetErrorStringW(error, reason, std::size(reason));
        logFailure(_track, toUtf8(reason));
    }
    return error == 0;
}

std::wstring SimpleAudioEngine::getMode() const
{
    wchar_t mode[32] = {};
    if (_open)
        mciSendStringW(L"status music mode", mode, std::size(mode), nullptr);
    return mode;
}

} // namespace engine
