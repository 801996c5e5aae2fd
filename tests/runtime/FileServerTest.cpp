#include "runtime/FileServer.h"
#include "engine/base/File.h"
#include "engine/base/Text.h"
#include "runtime/FileStore.h"
#include "runtime/Requests.h"
#include "runtime/ResourceRoot.h"
#include "tests/support/Client.h"
#include "tests/support/WindowTest.h"

#include <thread>

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class FilePush : public testing::Test {
protected:
    FilePush()
    {
        folder.write("root/old.txt", "the good bytes");
        folder.write("root/fileinfo_debug.json", oldStore);
        resourceRoot = folder.path("root/");
        loadFileInfo();
        EXPECT_EQ(logOf([&] { EXPECT_TRUE(server.startListening(pushPort)); }),
                  "Console: listening on  0.0.0.0 : 6020\n");
    }

    std::string store() const { return folder.read("root/fileinfo_debug.json"); }

    void expectNothingChanged()
    {
        EXPECT_THAT(folder.files(), ElementsAre("root/fileinfo_debug.json", "root/old.txt"));
        EXPECT_EQ(folder.read("root/old.txt"), "the good bytes");
        EXPECT_EQ(store(), oldStore);
        EXPECT_EQ(toCompactJson(fileInfo), oldStore);
    }

    /// A push of "old.txt" whose body the server has begun to receive.
    Client stalledPush()
    {
        Client client(pushPort);
        client.send(pushHeader("old.txt", "new") + "half of it");
        EXPECT_TRUE(eventually([&] { return folder.files().size() == 3; }));
        return client;
    }

    /// Opens a file of the root for reading, as a virus scanner does.
    std::shared_ptr<void> hold(const std::string& name, DWORD sharing = FILE_SHARE_READ) const
    {
        const HANDLE file = CreateFileW(engine::toWide(resourceRoot + name).c_str(), GENERIC_READ, sharing,
                                        nullptr, OPEN_ALWAYS, 0, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE) << name;
        return {file, CloseHandle};
    }

    /// Ends a hold after a scanner's while. Before that it does what a frame may do: were that to wait
    /// for the push, the hold would outlast the push.
    void endSoon(std::shared_ptr<void>& held) const
    {
        constexpr DWORD scanMilliseconds = 200;
        Sleep(scanMilliseconds);
        EXPECT_EQ(store().front(), '{');
        removeFileInfo("no such name");
        held.reset();
    }

    const std::string oldStore = R"({"old.txt":"0"})";
    TempFolder folder;
    FileServer server;
};

} // namespace

TEST_F(FilePush, WritesRecordsAndAnswers)
{
    std::string bytes(1'000'003, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 31 + i / 1024);
    const std::string output = logOf([&] { EXPECT_EQ(push("res\\日本/a.bin", bytes, "12:00"), "finish\n"); });
    EXPECT_EQ(output, "recv fullfilename = " + resourceRoot + "res/日本/a.bin\n");
    EXPECT_TRUE(folder.read("root/res/日本/a.bin") == bytes);

    EXPECT_EQ(push("old.txt", "", "2"), "finish\n");
    EXPECT_EQ(folder.read("root/old.txt"), "");
    EXPECT_EQ(pushMessage(withLength(R"({"filename":"untimed","lastmodifytime":3})"), "x"), "finish\n");
    EXPECT_EQ(folder.read("root/untimed"), "x");
    EXPECT_EQ(store(), R"({"res\\日本/a.bin":"12:00","old.txt":"2"})");
    EXPECT_EQ(folder.files().size(), 4u);
}

TEST_F(FilePush, TakesPathsOfAnyLength)
{
    std::string name;
    while (name.size() < 1100)
        name += std::string(60, 'd') + "/";
    EXPECT_EQ(push(name + "f", "deep"), "finish\n");
    EXPECT_EQ(folder.read("root/" + name + "f"), "deep");
}

TEST_F(FilePush, ReadsTheLengthFieldLikeANumberAtTheStartOfAText)
{
    const std::string header = R"({"filename":"a"})" + std::string(26, '\0');
    for (const std::string& field : {"0042"s, "42\0\0"s, "42ab"s, " \t42"s, "+42."s}) {
        EXPECT_EQ(pushMessage(field + header, field), "finish\n");
        EXPECT_EQ(folder.read("root/a"), field);
    }

    Client slow(pushPort);
    for (const char byte : "0042" + header + "slow")
        slow.send({&byte, 1});
    slow.endSending();
    EXPECT_EQ(slow.readToEnd(), "finish\n");
    EXPECT_EQ(folder.read("root/a"), "slow");
}

TEST_F(FilePush, AHeaderWithoutAUsableNameIsAnsweredAtOnceAndTheConnectionStays)
{
    Client client(pushPort);
    for (const std::string& header : {"{}"s, R"({"filename":7})"s, R"({"filename":"a"} x)"s,
                                      R"([{"filename":"a"}])"s, std::string(9999, '[')}) {
        client.send(withLength(header));
        EXPECT_EQ(client.read(7), "finish\n");
    }
    expectNothingChanged();
    client.send(pushHeader("a") + "body");
    client.endSending();
    EXPECT_EQ(client.readToEnd(), "finish\n");
    EXPECT_EQ(folder.read("root/a"), "body");
}

TEST_F(FilePush, BadFramingAndRefusedNamesDropTheConnectionInSilence)
{
    for (const std::string& message :
         {""s, "00"s, "0000{}"s, "-002{}"s, "x002{}"s, R"(0099{"filename":"a"})"s, pushHeader("../out"),
          pushHeader("new\\..\\..\\out"), pushHeader("old.txt\0x"s), pushHeader("old.txt."),
          pushHeader("nul"), pushHeader(""), pushHeader("\xb2\xbb.lua")})
        EXPECT_EQ(logOf([&] { EXPECT_EQ(pushMessage(message, ""), "") << message; }), "");
    expectNothingChanged();
}

TEST_F(FilePush, AFileThatCannotBeWrittenIsLoggedAndNeitherRecordedNorAnswered)
{
    std::filesystem::create_directory(folder.path("root/folder"));
    const auto expectFailure = [](const std::string& name) {
        EXPECT_THAT(logOf([&] { EXPECT_EQ(push(name, "new"), "") << name; }), HasSubstr("Cannot "));
    };
    for (const std::string& name : {"folder"s, "folder/"s, "old.txt/below"s, "what?"s, std::string(300, 'n')})
        expectFailure(name);

    const std::wstring path = engine::toWide(folder.path("root/old.txt"));
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    expectFailure("old.txt");
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);

    const auto held = hold("old.txt");
    expectFailure("old.txt");
    expectNothingChanged();
}

TEST_F(FilePush, AFileThatIsOpenForReadingIsWrittenOver)
{
    const engine::File reader = engine::openFile(folder.path("root/old.txt"), "rb");
    for (const std::string& body : {std::string(600'000, 'x'), "short"s}) {
        EXPECT_EQ(push("old.txt", body), "finish\n");
        EXPECT_TRUE(folder.read("root/old.txt") == body);
    }
    EXPECT_EQ(folder.files().size(), 2u);
}

TEST_F(FilePush, AShortHoldOnTheTargetTheStoreOrATemporaryFileCostsOnlyAWait)
{
    for (const std::string name :
         {"old.txt", "fileinfo_debug.json", ".brindlemoor-push.tmp", ".brindlemoor-store.tmp"}) {
        auto held = hold(name);
        Client client(pushPort);
        client.send(pushHeader("old.txt", name) + name);
        client.endSending();
        endSoon(held);
        EXPECT_EQ(client.readToEnd(), "finish\n") << name;
        EXPECT_EQ(folder.read("root/old.txt"), name);
        EXPECT_EQ(store(), R"({"old.txt":")" + name + R"("})");
        EXPECT_EQ(folder.files().size(), 2u) << name;
    }
}

TEST_F(FilePush, AShortHoldOnAHalfWrittenTemporaryFileLeavesNothingBehindAndNothingWrittenOver)
{
    const TempFolder elsewhere; // A write in place would show under the file's second name too.
    ASSERT_TRUE(CreateHardLinkW(engine::toWide(elsewhere.path("link")).c_str(),
                                engine::toWide(folder.path("root/old.txt")).c_str(), nullptr));
    for (const bool completed : {false, true}) {
        Client client = stalledPush();
        auto held = hold(".brindlemoor-push.tmp", FILE_SHARE_READ | FILE_SHARE_WRITE);
        completed ? client.endSending() : client.reset();
        endSoon(held);
        EXPECT_EQ(pushMessage(withLength("{}"), ""), "finish\n"); // By now the push is over.
        EXPECT_EQ(folder.read("root/old.txt"), completed ? "half of it" : "the good bytes");
        ASSERT_EQ(folder.files().size(), 2u);
    }
    EXPECT_EQ(elsewhere.read("link"), "the good bytes");
}

TEST_F(FilePush, AFileThatIsReadWhileItIsPushedIsAlwaysWhole)
{
    const std::string versions[] = {std::string(300'000, 'a'), std::string(200'000, 'b')};
    folder.write("root/old.txt", versions[0]);
    const auto expectWholeReadsDuring = [&](int pushes) {
        std::atomic<bool> done = false;
        std::jthread pusher([&] {
            for (int i = 1; i <= pushes; ++i)
                EXPECT_EQ(push("old.txt", versions[i % 2]), "finish\n");
            done = true;
        });
        int damaged = 0;
        while (!done)
            damaged += std::ranges::count(versions, folder.read("root/old.txt")) == 0;
        EXPECT_EQ(damaged, 0);
    };
    expectWholeReadsDuring(200);
    const engine::File reader = engine::openFile(folder.path("root/old.txt"), "rb");
    expectWholeReadsDuring(4); // These are written in place.
}

TEST_F(FilePush, ARemoveDoesNotComeBetweenAFileAndItsRecord)
{
    std::unique_lock storeLock(fileInfoMutex); // Keeps the push between the two.
    Client client(pushPort);
    client.send(pushHeader("a"));
    client.endSending();
    ASSERT_TRUE(eventually([&] { return engine::isRegularFile(folder.path("root/a")); }));

    std::thread remover(executeRequest, R"({"cmd":"remove","files":["a"]})", INVALID_SOCKET);
    Sleep(200); // Its chance to go wrong: nothing shows that it is waiting.
    EXPECT_TRUE(engine::isRegularFile(folder.path("root/a")));
    storeLock.unlock();
    remover.join();
    EXPECT_EQ(client.readToEnd(), "finish\n");
    expectNothingChanged();
}

TEST_F(FilePush, AResetLeavesTheOldFile)
{
    stalledPush().reset();
    EXPECT_EQ(pushMessage(withLength("{}"), ""), "finish\n");
    expectNothingChanged();
}

TEST_F(FilePush, AStopEndsAStalledPushAndLeavesTheOldFile)
{
    Client client = stalledPush();
    server.stopServing();
    server.stopServing();
    EXPECT_EQ(client.readToEnd(), "");
    expectNothingChanged();
    EXPECT_FALSE(Client(pushPort).isConnected());
}

TEST_F(FilePush, ConnectionsBeyondTheLimitAreServedInOrderAsRoomFrees)
{
    std::vector<Client> watched;
    for (int i = 0; i < 63; ++i) {
        watched.emplace_back(pushPort).send(withLength("{}"));
        ASSERT_EQ(watched.back().read(7), "finish\n");
    }
    std::vector<Client> parked;
    for (const char* name : {"first", "second"}) {
        parked.emplace_back(pushPort).send(pushHeader(name));
        parked.back().endSending();
    }
    for (int pass = 0; pass < 4; ++pass) { // Enough for both to have been served, were they watched.
        watched[0].send(withLength("{}"));
        ASSERT_EQ(watched[0].read(7), "finish\n");
    }
    expectNothingChanged();

    watched.pop_back();
    for (Client& client : parked)
        EXPECT_EQ(client.readToEnd(), "finish\n");
    EXPECT_EQ(store(), R"({"old.txt":"0","first":"1","second":"1"})");
}

TEST_F(FilePush, ATakenPortIsReportedAndNotLoggedAsListening)
{
    FileServer second;
    testing::internal::CaptureStderr();
    EXPECT_EQ(logOf([&] { EXPECT_FALSE(second.startListening(pushPort)); }), "");
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::StartsWith("net_listen:: "));
    second.stopServing();
    EXPECT_EQ(push("a", ""), "finish\n");
}
