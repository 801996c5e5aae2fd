/*
 * Tests the preparation of the resource root, the check of names that are to stay below it, and
 * the creation of directories. The first test works on the global resourceRoot and the shared
 * search paths, which setUpResourceRoot reads and rewrites. The others pass names and paths in and
 * look at the answers.
 */
#include "runtime/ResourceRoot.h"
#include "app/AppDirectory.h"
#include "engine/base/FileUtils.h"
#include "runtime/MakeDirectories.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

using engine::FileUtils;
using namespace std::string_literals;

TEST(ResourceRoot, GetsSlashesAndGoesFirstInTheSearchPaths)
{
    std::string directory = appDirectory();
    // An empty root becomes a directory two levels above the application's. Parts such as ".." are
    // kept as written; only slashes change and one is added at the end.
    const std::pair<std::string, std::string> cases[] = {
        {"", replaceEveryOccurrence(directory, "\\", "/") + "/../../"},
        {"res\\assets", "res/assets/"},
        {"C:/game/res/", "C:/game/res/"},
        {"C:\\game/..\\res", "C:/game/../res/"},
    };
    for (const auto& [given, expected] : cases) {
        // Starting from the same two paths in each round leaves just one root in front of them at
        // the end.
        FileUtils::getInstance()->setSearchPaths({"D:/a/", "D:/b/"});
        resourceRoot = given;
        EXPECT_TRUE(setUpResourceRoot());
        EXPECT_EQ(resourceRoot, expected);
    }
    EXPECT_THAT(FileUtils::getInstance()->getSearchPaths(),
                testing::ElementsAre("C:/game/../res/", "D:/a/", "D:/b/"));
}

TEST(ResourceRoot, RefusesNamesThatLeaveItOrAreNoOrdinaryFiles)
{
    // "a/../b" is refused although it leads back inside. Windows drops dots and spaces at the end
    // of a name, so "a." would open another file than it says. Device names count with an
    // extension too, and bytes that are not valid UTF-8 are refused.
    for (const std::string& name : {""s,         ".."s,           "../x"s,
                                    "a/../b"s,   "a\\..\\b"s,     "a/.."s,
                                    ".. /x"s,    "..."s,          "a./b"s,
                                    "a /b"s,     "a."s,           "C:/x"s,
                                    "a:stream"s, "a\0b"s,         "a\nb"s,
                                    "nul"s,      "a/Con.txt"s,    "aux .a.b"s,
                                    "COM1/x"s,   "lpt9.lua"s,     "com¹"s,
                                    "CONOUT$"s,  "\xb2\xbb.lua"s, "a\xe6\x97"s,
                                    "\xc0\xae"s, "\xed\xb0\x80"s, "./.Brindlemoor-Push.tmp"s})
        EXPECT_FALSE(staysInsideResourceRoot(name)) << name;
    // These come close to the refused names: "com10" has one digit too many, and in "a.nul" the
    // device name is only the extension.
    for (const char* name : {"a", "./a", "a//b", "/a", "a\\b", "..a", "a..b", ".hidden", " a", "console.lua",
                             "com10", "a.nul", "日本", "\U0001f41d", "\ufffd"})
        EXPECT_TRUE(staysInsideResourceRoot(name)) << name;
}

TEST(MakeDirectories, CreatesOnlyWhatIsMissing)
{
    TempFolder folder;
    folder.write("file", "");
    // As in a network path, the first levels of a device path neither exist nor can be created.
    for (const std::string& path :
         {folder.path("a/b//c/"), folder.path("d/./e"), "//./" + folder.path("f/g")}) {
        EXPECT_TRUE(makeDirectories(path)) << path;
        // Cuts off the "//./" prefix, so that the check sees an ordinary path.
        EXPECT_TRUE(std::filesystem::is_directory(path.substr(path.find(folder.path())))) << path;
    }
    EXPECT_TRUE(makeDirectories(""));

    testing::internal::CaptureStderr();
    EXPECT_FALSE(makeDirectories(folder.path("file/below")));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::StartsWith("mkdir   error: "));
}
