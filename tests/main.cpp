#include "engine/net/Socket.h"

#include <gmock/gmock.h>

namespace {

/// The window, the Lua state and the configuration exist once in a process, as they do in the program.
class OneTestOnly : public testing::Environment {
    void SetUp() override
    {
        ASSERT_EQ(testing::UnitTest::GetInstance()->test_to_run_count(), 1)
            << "Each test needs a process of its own: run them with scripts/test.";
    }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    testing::AddGlobalTestEnvironment(new OneTestOnly);
    const engine::WinsockSession winsock;
    return RUN_ALL_TESTS();
}
