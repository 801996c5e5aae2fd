/*
 * Checks that lines logged by two threads at once never mix, and that a file lookup tries the
 * search paths in order, remembers a hit and forgets a miss.
 */
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "tests/support/WindowTest.h"

#include <thread>

using engine::FileUtils;

TEST(Log, LongLinesFromSeveralThreadsStayWhole)
{
    const std::string a(100000, 'a'), b(100000, 'b');
    const std::string output = logOf([&] {
        std::jthread other([&] { engine::log("%s", a.c_str()); });
        engine::log("%s", b.c_str());
    });
    EXPECT_TRUE(output == a + "\n" + b + "\n" || output == b + "\n" + a + "\n");
}

TEST(FileUtils, SearchesInOrderAndCachesOnlyWhatItFound)
{
    TempFolder folder;
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({folder.path("first"), folder.path("second")});
    EXPECT_FALSE(files->isFileExist("ä.txt"));

    folder.write("second/ä.txt", "second");
    EXPECT_EQ(files->getStringFromFile("ä.txt"), "second");
    // The hit in the second folder is remembered, so this file, though earlier in the order, stays
    // unseen until the entries are purged.
    folder.write("first/ä.txt", "first");
    EXPECT_EQ(files->getStringFromFile("ä.txt"), "second");
    files->purgeCachedEntries();
    EXPECT_EQ(files->getStringFromFile("ä.txt"), "first");

    EXPECT_FALSE(files->isFileExist(folder.path("first"))) << "a folder is no file";
}
