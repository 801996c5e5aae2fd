#pragma once

#include <chrono>
#include <string>

namespace engine {

enum class Platform { Windows };

class ApplicationProtocol {
public:
    virtual ~ApplicationProtocol() = default;

    /// Called once, before the first frame. False ends the program without a frame.
    virtual bool onLaunchFinished() = 0;
    /// A desktop window is never sent to the background, so nothing calls these two on Windows.
    virtual void onEnterBackground() = 0;
    virtual void onEnterForeground() = 0;

    virtual void setAnimationInterval(double seconds) = 0;
    /// The user's language by its English name ("German") and by its ISO 639 code ("de").
    virtual std::string getCurrentLanguage() const = 0;
    virtual std::string getCurrentLanguageCode() const = 0;
    virtual Platform getTargetPlatform() const = 0;
};

/// The process's one application, and the frame loop.
class Application : public ApplicationProtocol {
public:
    static constexpr int launchFailed = 0;
    static constexpr int windowClosed = 1;

    Application();
    ~Application() override;
    /// Null while none exists.
    static Application* getInstance();

    /// Launches, runs frames until the window is closed, and shuts the director down.
    /// Returns `launchFailed` or `windowClosed`.
    int run();

    void setAnimationInterval(double seconds) override;
    std::string getCurrentLanguage() const override;
    std::string getCurrentLanguageCode() const override;
    Platform getTargetPlatform() const override { return Platform::Windows; }

private:
    void runFrames();

    std::chrono::duration<double> _frameInterval{1.0 / 60.0};
};

} // namespace engine
