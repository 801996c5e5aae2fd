/*
 * Checks a JSON store of names and values that lives in memory as fileInfo and is saved to one
 * file below resourceRoot. The fixture points resourceRoot at a temporary folder. From there
 * loadFrom plants the file's text and loads it, and saved writes the store out and returns the
 * text for comparison.
 */
#include "runtime/FileStore.h"
#include "engine/base/Text.h"
#include "runtime/ResourceRoot.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <windows.h>

namespace {

class FileStore : public testing::Test {
protected:
    FileStore() { resourceRoot = folder.path(); }

    void loadFrom(const std::string& text)
    {
        folder.write(storeName, text);
        loadFileInfo();
    }

    std::string saved()
    {
        EXPECT_TRUE(saveFileInfo());
        return folder.read(storeName);
    }

    TempFolder folder;
    const std::string storeName = "fileinfo_debug.json";
};

} // namespace

TEST_F(FileStore, AnythingButOneObjectLoadsAsEmpty)
{
    loadFileInfo();
    EXPECT_EQ(saved(), "{}");
    // The length 8 keeps the NUL behind the seven characters of {"a":1}, which a plain literal
    // would lose. The half million brackets would exhaust the stack of a parser that recurses once
    // per bracket.
    for (const std::string& text :
         {std::string("[1]"), std::string("7"), std::string(R"({"a":"1")"), std::string(R"({"a":"1"} x)"),
          std::string("{\"a\":1}\0", 8), std::string(500'000, '[')}) {
        loadFrom(text);
        EXPECT_EQ(saved(), "{}") << text.substr(0, 20);
    }
}

TEST_F(FileStore, KeepsForeignValuesAndTheOrderOfMembers)
{
    loadFrom("{\r\n  \"a\": \"1\",\r\n  \"b\": 2.5,\r\n  \"c\": [{}]\r\n}\r\n");
    EXPECT_EQ(saved(), R"({"a":"1","b":2.5,"c":[{}]})");
    recordFileInfo("a", "new");
    recordFileInfo("x\\ä", "\"");
    // Replacing a value moves its name to the end, and the last member fills the gap: a, b, c
    // becomes c, b, a.
    EXPECT_EQ(saved(), R"({"c":[{}],"b":2.5,"a":"new","x\\ä":"\""})");
    removeFileInfo("c");
    // Names are compared exactly, so the slash does not match the recorded backslash and nothing
    // is removed.
    removeFileInfo("x/ä");
    EXPECT_EQ(saved(), R"({"x\\ä":"\"","b":2.5,"a":"new"})");
}

TEST_F(FileStore, AFailedSaveSaysSoAndLeavesTheFile)
{
    loadFrom(R"({"a":"1"})");
    recordFileInfo("b", "2");
    const std::wstring path = engine::toWide(folder.path(storeName));
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(saveFileInfo());
    EXPECT_EQ(folder.read(storeName), R"({"a":"1"})");
    EXPECT_THAT(folder.files(), testing::ElementsAre(storeName));

    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(saved(), R"({"a":"1","b":"2"})");
}

TEST_F(FileStore, RecordingTheSameNamesAgainDoesNotGrowIt)
{
    loadFrom(R"({"kept":1.5})");
    for (int i = 0; i < 20'000; ++i)
        recordFileInfo("src/a/rather/long/name.lua", "2026-01-01 00:00:00 " + std::to_string(i));
    // Keeping each replaced value of about 25 characters would take some 500 KB after 20,000
    // rounds.
    EXPECT_LT(fileInfo.GetAllocator().Size(), 64u * 1024);
    EXPECT_EQ(saved(), R"({"kept":1.5,"src/a/rather/long/name.lua":"2026-01-01 00:00:00 19999"})");
}
