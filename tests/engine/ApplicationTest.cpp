#include "engine/core/Application.h"
#include "app/win32/SimulatorWindow.h"
#include "tests/support/Client.h"
#include "tests/support/WindowTest.h"

#include <thread>

using namespace engine;

namespace {

struct TestApplication : Application {
    bool onLaunchFinished() override
    {
        launch();
        return true;
    }
    void onEnterBackground() override {}
    void onEnterForeground() override {}

    std::function<void()> launch;
};

using FrameLoop = WindowTest;

} // namespace

TEST_F(FrameLoop, ServesTheQueueFromTheFirstSceneOnAlsoWhenMinimisedAndNeverAfterItsEnd)
{
    Scheduler* scheduler = director->getScheduler();
    TestApplication application;
    RefPtr<Scene> first;
    application.launch = [&] {
        openWindow();
        director->getConsole()->listenOnTCP(consolePort);
        scheduler->postToMainThread([&] {
            EXPECT_EQ(director->getRunningScene(), first);
            ShowWindow(window, SW_MINIMIZE);
            scheduler->postToMainThread([&] {
                EXPECT_TRUE(IsIconic(window));
                closeSimulatorWindow();
                scheduler->postToMainThread([] { ADD_FAILURE() << "ran after the close"; });
            });
        });
        first = Scene::create();
        director->runWithScene(first);
    };
    EXPECT_EQ(application.run(), 1);

    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(Client(consolePort).isConnected());
    const auto witness = std::make_shared<int>();
    std::thread([&] { Director::getInstance()->getScheduler()->postToMainThread([witness] {}); }).join();
    EXPECT_EQ(witness.use_count(), 1) << "a late function is dropped at once";
    EXPECT_EQ(Director::getInstance(), director);
}
