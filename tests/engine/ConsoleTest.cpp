/*
 * Runs a real console on a local port and talks to it through socket clients, comparing the exact
 * bytes that come back, prompts included. The fixture adds two commands: one echoes its argument,
 * the other hands the test the socket and a hold on the connection. The tests cover splitting
 * input into lines, refusing HTTP requests, clients that leave or never read, and stopping.
 */
#include "engine/net/Console.h"
#include "tests/support/Client.h"
#include "tests/support/WindowTest.h"

#include <future>

using engine::Console;
using testing::HasSubstr;

namespace {

class ConsoleTest : public testing::Test {
protected:
    ConsoleTest()
    {
        console.addCommand({"echo", "says it again", [this](SOCKET socket, const std::string& argument) {
                                console.send(socket, '[' + argument + ']');
                            }});
        console.addCommand({"hold", "", [this](SOCKET socket, const std::string&) {
                                held.set_value({socket, console.holdConnection(socket)});
                            }});
        EXPECT_TRUE(console.listenOnTCP(consolePort));
    }

    // Closing the sending side marks the end of the input, on which the console runs a last line
    // without a line feed and closes; without it readToEnd would have no end to wait for.
    static std::string converse(const std::string& input)
    {
        Client client(consolePort);
        client.send(input);
        client.endSending();
        return client.readToEnd();
    }

    // Declared before the console so that it is destroyed after it, as the hold command writes to
    // it. A promise takes one value, so a test can send hold just once.
    std::promise<std::pair<SOCKET, Console::Hold>> held;
    Console console;
};

} // namespace

TEST_F(ConsoleTest, ReadsLinesAndCommands)
{
    Client idle(consolePort);
    // The command word and its space take 5 characters, so a line with this text is one short of
    // the limit. The extra y in a case below reaches the limit, and what follows it is then run as
    // a line of its own.
    const std::string full(Console::maxLineLength - 6, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {"echo  a   b \r\n\necho\n", "> [a   b]> > []> "},
        {"echo no line feed", "> [no line feed]> "},
        {"echo " + full + "\n", "> [" + full + "]> "},
        {"echo " + full + "yecho rest\n", "> [" + full + "y]> [rest]> "},
        {"echo /a\necho / HTTP/1.1\n", "> [/a]> [/ HTTP/1.1]> "},
        {"echo \"a HTTP/1.1\"\n", "> [\"a HTTP/1.1\"]> "},
        {"ec\x01ho\n", "> Unknown command 'ec\\1ho'. Type 'help' for a list.\n> "},
    };
    for (const auto& [input, output] : cases)
        EXPECT_EQ(converse(input), output);
    EXPECT_THAT(converse("help\n"), HasSubstr("echo          says it again\n"));
}

TEST_F(ConsoleTest, ClosesAConnectionThatOpensAsAnHttpRequest)
{
    std::atomic<int> runs = 0;
    console.addCommand({"run", "", [&](SOCKET, const std::string&) { ++runs; }});
    const std::string filler(5000, 'x');
    std::vector<std::string> openings = {"POST /", "run /", "POST http://" + filler, filler + " /"};
    for (size_t length = 490; length < 515; ++length) // The line is cut at each byte of its version.
        openings.push_back("POST /" + filler.substr(0, length));

    for (const std::string& opening : openings) {
        Client browser(consolePort);
        EXPECT_EQ(browser.read(2), "> ");
        browser.send(opening.substr(0, 2));
        // The body is itself a valid command line of 4 bytes. If the console read on past the
        // request line, it would run and the counter would not stay 0.
        browser.send(opening.substr(2) + " HTTP/1.1\r\nContent-Length: 4\r\n\r\nrun\n");
        ASSERT_EQ(browser.read(1), "") << opening;
    }
    EXPECT_EQ(runs, 0);
}

TEST_F(ConsoleTest, AHeldConnectionKeepsItsNumberAfterTheClientHasGone)
{
    Client leaving(consolePort);
    leaving.send("hold\n");
    const auto [socket, hold] = held.get_future().get();
    leaving.reset();
    converse("\n"); // By now the console has seen the reset.

    // While the hold lives, the socket number must not be given to a new connection. Otherwise
    // this client could receive it and read the text meant for the one that left.
    Client next(consolePort);
    EXPECT_EQ(next.read(2), "> ");
    console.send(socket, "for the one who left");
    next.endSending();
    EXPECT_EQ(next.readToEnd(), "");
}

TEST_F(ConsoleTest, AClientThatNeverReadsIsShutAndCostsNoMoreTime)
{
    Client deaf(consolePort);
    deaf.send("hold\n");
    const auto [socket, hold] = held.get_future().get();
    // Were each of these to wait for the time limit, the test would be stopped long before the last.
    const std::string block(1 << 20, 'x');
    // This offers 500 MiB to a client that reads nothing. It must end up with less than 100 MiB,
    // which shows that its connection was shut on the way.
    for (int i = 0; i < 500; ++i)
        console.send(socket, block);
    EXPECT_EQ(converse("echo on\n"), "> [on]> ");
    EXPECT_LT(deaf.readToEnd().size(), 100 * block.size());
}

TEST_F(ConsoleTest, StopsTwiceWithClientsConnectedAndReportsATakenPort)
{
    // The fixture's console already listens on this port, so a second one has to fail and say so
    // in the log.
    EXPECT_THAT(logOf([] { EXPECT_FALSE(Console().listenOnTCP(consolePort)); }),
                HasSubstr("cannot listen on port 6010"));

    Client client(consolePort);
    client.send("ech");
    EXPECT_EQ(client.read(2), "> ");
    console.stop();
    // A second stop must do no harm. The unfinished command sent above is dropped, so the client
    // reads nothing after its prompt.
    console.stop();
    EXPECT_EQ(client.readToEnd(), "");
    EXPECT_FALSE(Client(consolePort).isConnected());
}
